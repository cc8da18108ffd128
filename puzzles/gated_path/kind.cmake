set(kind_register register_gated_path_components)
set(kind_uses puzzles/button_move)
