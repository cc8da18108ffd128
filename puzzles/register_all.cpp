/*
 * Turns the registration of the puzzle folders' component types into one call. A program that
 * loads level scenes calls register_puzzle_components, which runs one register function from each
 * puzzle header included here, in a fixed sequence. It keeps no state and returns nothing, so the
 * result lies wherever the called functions store their types. A new puzzle folder takes part only
 * after its header joins the includes and its function joins the list.
 */
#include "puzzles/register_all.h"

#include "puzzles/align_fragments/align_fragments.h"
#include "puzzles/arrow_graph_tour/arrow_graph_tour.h"
#include "puzzles/beam_board/beam_board.h"
#include "puzzles/box_lifter/box_lifter.h"
#include "puzzles/button_move/button_move.h"
#include "puzzles/colour_walk/colour_walk.h"
#include "puzzles/colour_wheel/colour_wheel.h"
#include "puzzles/conveyor/conveyor.h"
#include "puzzles/crate_push/crate_push.h"
#include "puzzles/dial_locks/dial_locks.h"
#include "puzzles/cupboard_lock/cupboard_lock.h"
#include "puzzles/dice_board/dice_board.h"
#include "puzzles/drag_light/drag_light.h"
#include "puzzles/edge_launcher/edge_launcher.h"
#include "puzzles/frog_jump/frog_jump.h"
#include "puzzles/flyer/flyer.h"
#include "puzzles/gated_path/gated_path.h"
#include "puzzles/graph_walk/graph_walk.h"
#include "puzzles/grid_slide/grid_slide.h"
#include "puzzles/grid_rotator/grid_rotator.h"
#include "puzzles/grid_walk/grid_walk.h"
#include "puzzles/knight_walk/knight_walk.h"
#include "puzzles/lamp_drum/lamp_drum.h"
#include "puzzles/light_locks/light_locks.h"
#include "puzzles/memory_pairs/memory_pairs.h"
#include "puzzles/line_draw/line_draw.h"
#include "puzzles/letter_ring/letter_ring.h"
#include "puzzles/old_swap_all_in_one/old_swap_all_in_one.h"
#include "puzzles/pattern_lock/pattern_lock.h"
#include "puzzles/peg_jump/peg_jump.h"
#include "puzzles/photo_swap/photo_swap.h"
#include "puzzles/piece_fit/piece_fit.h"
#include "puzzles/ray_step/ray_step.h"
#include "puzzles/row_shifter/row_shifter.h"
#include "puzzles/slot_cycle/slot_cycle.h"
#include "puzzles/slide_light/slide_light.h"
#include "puzzles/spot_difference/spot_difference.h"
#include "puzzles/slider_arrow_lock/slider_arrow_lock.h"
#include "puzzles/stick_tiles/stick_tiles.h"
#include "puzzles/swap_all_in_one/swap_board.h"
#include "puzzles/swap_move/swap_move.h"
#include "puzzles/symbol_stages/symbol_stages.h"
#include "puzzles/token_walk/token_walk.h"
#include "puzzles/tv_clue/tv_clue.h"
#include "puzzles/twin_walk/twin_walk.h"
#include "puzzles/clock_colour_wheels/clock_colour_wheels.h"
#include "puzzles/handle_wheel/handle_wheel.h"
#include "puzzles/wave_match/wave_match.h"

namespace er {

// Call this before loading a scene that uses these puzzles, because classes are created by name
// and a name that was never registered yields no object. The slide_light board shows the effect:
// it asks the component registry for its drag-in class during start-up, and on a null answer it
// logs an error and leaves the piece without one.
void register_puzzle_components() {
  register_swap_move_components();
  // Comes from swap_board.h, the one puzzle header here that is not named after its folder.
  register_swap_all_in_one_components();
  register_old_swap_all_in_one_components();
  register_grid_walk_components();
  register_graph_walk_components();
  register_knight_walk_components();
  // The row_shifter and slide_light functions do their work inside register_once, and the ray_step
  // header allows repeated calls, so these three do not depend on being called a single time.
  register_row_shifter_components();
  register_edge_launcher_components();
  register_dice_board_components();
  register_peg_jump_components();
  register_slot_cycle_components();
  register_slider_arrow_lock_components();
  register_arrow_graph_tour_components();
  register_colour_wheel_components();
  register_button_move_components();
  register_gated_path_components();
  register_token_walk_components();
  register_grid_rotator_components();
  register_box_lifter_components();
  register_ray_step_components();
  register_twin_walk_components();
  register_drag_light_components();
  register_colour_walk_components();
  register_grid_slide_components();
  register_slide_light_components();
  register_conveyor_components();
  register_crate_push_components();
  register_photo_swap_components();
  // The function name has "lock" where the folder is light_locks; dial_locks differs in the same
  // way, so a search for the folder name misses both calls.
  register_light_lock_components();
  register_pattern_lock_components();
  register_clock_colour_wheels_components();
  register_handle_wheel_components();
  register_dial_lock_components();
  register_spot_difference_components();
  register_memory_pairs_components();
  register_tv_clue_components();
  register_beam_board_components();
  register_line_draw_components();
  register_letter_ring_components();
  register_symbol_stages_components();
  register_frog_jump_components();
  register_piece_fit_components();
  register_stick_tiles_components();
  register_cupboard_lock_components();
  register_align_fragments_components();
  register_lamp_drum_components();
  register_wave_match_components();
  register_flyer_components();
}

}  // namespace er
