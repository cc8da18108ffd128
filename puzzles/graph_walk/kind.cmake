set(kind_register register_graph_walk_components)
set(kind_uses puzzles/path_walk)
