/*
 * Runs the select-and-slide board: a tap on a block stores its cell in clip_pos and brings up the
 * arrows, and an arrow press slides the block from that cell and schedules the check. The tap must
 * come first, since the press knows the block only by clip_pos.
 */
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "puzzles/common/arrow_set.h"
#include "puzzles/grid_slide/grid_slide.h"

namespace er {

namespace {
constexpr float kCheck = 0.5f;
}  // namespace

Move_Row_Col_Arrow::Move_Row_Col_Arrow(const GridSlideData& d) : Grid_Slide(d) {}

void Move_Row_Col_Arrow::describe(Describe<Move_Row_Col_Arrow>& d) {
  d.op("move_enab_fun", &Move_Row_Col_Arrow::move_enab_fun);
}

// The arrows come to the tapped block, each where it has a free neighbour.
void Move_Row_Col_Arrow::block_tapped(GameObject& b) {
  if (!arrow_mc) return;
  const Property* p = b.get_component<Property>();
  arrow_mc->set_active(true);
  clip_pos = p->pos;
  arrow_mc->set_local_position(b.local_position());
  log_info(std::to_string(clip_pos));
  show_arrow_buttons(arrow_mc.get(), 4, [this](int d) { return free_cell(neighbour(clip_pos, d)); });
}

void Move_Row_Col_Arrow::button_pressed(int d) {
  if (arrow_mc) arrow_mc->set_active(false);
  // With a block on cell 4 of a 7-wide row and cells 5 to 7 free, right gives 7.
  const int to = destination(clip_pos, d, false);
  if (to == 0 || move_block(clip_pos, to) == 0) return;
  invoke("check_fun", kCheck);
}

void Move_Row_Col_Arrow::check_fun() {
  // A skip leaves the count at 0 without looking at the blocks.
  const int count = skip_val ? 0 : count_on_target(total_objects);
  finish_check(count >= total_objects);
}

void Move_Row_Col_Arrow::move_enab_fun() { move = true; }

// The arrows wait for the next selection.
void Move_Row_Col_Arrow::reset_board() {
  show_arrow_buttons(arrow_mc.get(), 4, [](int) { return false; });
  Grid_Slide::reset_board();
}

}  // namespace er
