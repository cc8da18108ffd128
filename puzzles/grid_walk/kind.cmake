set(kind_register register_grid_walk_components)
set(kind_uses puzzles/path_walk)
