set(kind_register register_token_walk_components)
set(kind_uses puzzles/path_walk)
