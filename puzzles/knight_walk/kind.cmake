set(kind_register register_knight_walk_components)
set(kind_uses puzzles/path_walk)
