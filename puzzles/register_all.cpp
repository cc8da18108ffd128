#include "puzzles/register_all.h"

#include "puzzles/arrow_graph_tour/arrow_graph_tour.h"
#include "puzzles/colour_wheel/colour_wheel.h"
#include "puzzles/graph_walk/graph_walk.h"
#include "puzzles/grid_walk/grid_walk.h"
#include "puzzles/knight_walk/knight_walk.h"
#include "puzzles/old_swap_all_in_one/old_swap_all_in_one.h"
#include "puzzles/row_shifter/row_shifter.h"
#include "puzzles/slider_arrow_lock/slider_arrow_lock.h"
#include "puzzles/swap_all_in_one/swap_board.h"
#include "puzzles/swap_move/swap_move.h"

namespace er {

void register_puzzle_components() {
  register_swap_move_components();
  register_swap_all_in_one_components();
  register_old_swap_all_in_one_components();
  register_grid_walk_components();
  register_graph_walk_components();
  register_knight_walk_components();
  register_row_shifter_components();
  register_slider_arrow_lock_components();
  register_arrow_graph_tour_components();
  register_colour_wheel_components();
}

}  // namespace er
