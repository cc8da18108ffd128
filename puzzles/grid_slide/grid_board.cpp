/*
 * The common part of the sliding block boards: data checks, layout, moves and the count of blocks
 * on target. A block's place is held twice, as the block's number in the id of its cell and as the
 * cell's number in the block's pos; lay_out and move_block write both and must keep them in step.
 * click_fun sorts a tap into block_tapped or button_pressed, destination finds how far a block can
 * go, and move_block carries the move out.
 */
#include <set>

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/arrow_set.h"
#include "puzzles/common/grid.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/common/pieces.h"
#include "puzzles/grid_slide/grid_slide.h"

namespace er {

namespace {

constexpr float kMove = 0.5f;
constexpr int kMaxCells = 1000;
// Directions count from 1, so slot 0 is only a filler; neighbour turns away 0 before it reads this
// table.
constexpr GridDir kDir[5] = {GridDir::Left, GridDir::Left, GridDir::Right, GridDir::Up, GridDir::Down};

// The column of cell i at i-1, with 0 for a wall. Three columns, six cells and a wall on 5 give 1,
// 2, 3, 1, 0, 3. Unusable sizes give an empty list, and walls outside the board are passed over
// here and reported by grid_slide_faults.
std::vector<int> columns(const GridSlideData& d) {
  std::vector<int> c;
  if (d.row_count < 1 || d.total_boxes < 1 || d.total_boxes > kMaxCells) return c;
  for (int i = 1; i <= d.total_boxes; ++i) c.push_back(grid_cell(i, d.row_count).col);
  for (int w : d.walls)
    if (w >= 1 && w <= d.total_boxes) c[static_cast<std::size_t>(w - 1)] = 0;
  return c;
}

}  // namespace

std::vector<std::string> grid_slide_faults(const GridSlideData& d) {
  std::vector<std::string> f;
  if (d.row_count < 1 || d.total_boxes < 4 || d.total_boxes > kMaxCells || d.total_boxes % d.row_count != 0) {
    f.push_back(std::to_string(d.total_boxes) + " cells are no whole number of rows of " + std::to_string(d.row_count));
    return f;
  }
  std::set<int> walls;
  for (int w : d.walls)
    if (w < 1 || w > d.total_boxes)
      f.push_back("wall " + std::to_string(w) + " outside 1.." + std::to_string(d.total_boxes));
    else
      walls.insert(w);
  // The sizes are tested before slot 0 is read. That slot is a filler, so {0, 3, 7} means block 1
  // on cell 3 and block 2 on cell 7.
  if (d.b_pos_arr.size() < 2 || d.b_pos_arr.size() != d.ans_pos_arr.size() || d.b_pos_arr[0] != 0 ||
      d.ans_pos_arr[0] != 0) {
    f.push_back("starts and targets need one entry per block after a 0");
    return f;
  }
  for (const auto* cells : {&d.b_pos_arr, &d.ans_pos_arr}) {
    const char* what = cells == &d.b_pos_arr ? "start" : "target";
    // A new set for each list: two blocks may not share a start or share a target, but a start may
    // be the same cell as a target.
    std::set<int> seen;
    for (std::size_t k = 1; k < cells->size(); ++k) {
      const int c = (*cells)[k];
      const std::string of = std::string(what) + " " + std::to_string(c) + " of block " + std::to_string(k);
      if (c < 1 || c > d.total_boxes)
        f.push_back(of + " outside 1.." + std::to_string(d.total_boxes));
      else if (walls.count(c))
        f.push_back(of + " is a wall");
      else if (!seen.insert(c).second)
        f.push_back(of + " given twice");
    }
  }
  return f;
}

std::vector<std::string> one_row_faults(const GridSlideData& d) {
  std::vector<std::string> f = grid_slide_faults(d);
  bool open = d.row_count == 6 && d.total_boxes >= 24;
  // With 6 columns, 24 cells make the 4 rows the rotor needs. One wall on a rotor cell turns open
  // false for good, so the fault is reported once however many walls are in the way.
  for (int w : d.walls)
    for (int r : Move_One_Row_G1_L15::kRotor) open = open && w != r;
  if (!open) f.push_back("the rotor needs 6 columns, 4 rows and its 4 cells open");
  return f;
}

Grid_Slide::Grid_Slide(const GridSlideData& d)
    : total_objects(static_cast<int>(d.b_pos_arr.size()) - 1),
      total_boxes(d.total_boxes),
      row_count(d.row_count),
      ans_pos_arr(d.ans_pos_arr),
      b_pos_arr(d.b_pos_arr),
      col_arr(columns(d)) {
  set_clue(d.clue);
  // The skip is offered after 0 s and checked 0.1 s after; the hand-over
  // opens the door 0.3 s after success; an item close-up keeps the board.
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
  rules_.success_delay = 0.3f;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

GameObject* Grid_Slide::block(int k) const {
  return k >= 1 && k < static_cast<int>(blocks_.size()) ? blocks_[static_cast<std::size_t>(k)].get() : nullptr;
}

Property* Grid_Slide::block_prop(int k) const {
  GameObject* b = block(k);
  return b ? b->get_component<Property>() : nullptr;
}

int Grid_Slide::block_cell(int k) const {
  const Property* p = block_prop(k);
  return p ? p->pos : 0;
}

void Grid_Slide::setup() {
  const std::string me = type_name() + ": ";
  arrow_mc = board_root().find_child("arrow_mc");
  if (!arrow_mc) {
    log_error(me + "no arrow_mc");
    return;
  }
  setup_arrow_buttons(arrow_mc.get(), 4, type_name());
  // The cells are collected before lay_out, which reads them, and blocks_ gets one slot more than
  // there are blocks so that block k sits at k.
  cells_.collect(board_root(), total_boxes, [](int n) { return numbered("h", n); }, me);
  blocks_.assign(static_cast<std::size_t>(total_objects) + 1, Ref<GameObject>{});
  lay_out(false);
}

void Grid_Slide::reset_board() { lay_out(true); }

// Serves both the start (home false), where blocks are looked up and setup hooks run, and the
// reset (home true), where blocks go back to the position kept in their Property. The cells must
// all be rewritten before the blocks are placed, or the first loop would wipe the block numbers
// that the second one writes into the cells.
void Grid_Slide::lay_out(bool home) {
  const bool starting = !home;
  for (int i = 1; i <= total_boxes; ++i) {
    if (starting) setup_before_cell(i);
    Property* p = cell_prop(i);
    if (!p) return;  // logged when the cells were looked up
    const int col = col_arr[static_cast<std::size_t>(i - 1)];
    p->val = i;
    p->col = col;
    p->row = col == 0 ? 0 : grid_cell(i, row_count).row;
    p->id = col == 0 ? "block" : "empty";
  }
  for (int k = 1; k <= total_objects; ++k) {
    const auto slot = static_cast<std::size_t>(k);
    if (starting) {
      blocks_[slot] = board_root().find_child(numbered("b", k));
      if (!blocks_[slot]) {
        log_error(type_name() + ": no block " + numbered("b", k));
        return;
      }
      blocks_[slot]->get_or_add_component<Property>();
      if (blocks_take_taps()) give_tap_area(*blocks_[slot]);
    }
    GameObject* b = block(k);
    if (!b) return;
    Property* p = b->get_component<Property>();
    if (home) b->set_local_position(p->position);
    const int start = b_pos_arr[slot];
    p->id = "b_mc";
    p->val = k;
    p->pos = start;
    // Occupies the cell: with b_pos_arr {0, 3, 7}, cell 3 gets the id "1" and cell 7 the id "2".
    // The start must be a cell of the board, which grid_slide_faults checks.
    cell_prop(start)->id = std::to_string(k);
    if (home)
      reset_block(k);
    else
      setup_block(k);
  }
}

bool Grid_Slide::takes(const GameObject& hit) const {
  if (hit.name() == "skip") return true;
  const Property* p = hit.get_component<Property>();
  return p && (p->id == "b_mc" || p->id == "button");
}

void Grid_Slide::click_fun() {
  GameObject* t = current_target.get();
  const Property* p = t ? t->get_component<Property>() : nullptr;
  if (!p) return;
  if (p->id == "b_mc")
    block_tapped(*t);
  else if (p->id == "button" && p->val >= 1 && p->val <= 4)
    button_pressed(p->val);
}

// Gives 0 for a direction outside 1..4. The test handed to grid_step is true for walls, which
// columns marked with column 0.
int Grid_Slide::neighbour(int c, int d) const {
  if (d < 1 || d > 4) return 0;
  return grid_step(c, kDir[d], row_count, total_boxes,
                   [this](int i) { return col_arr[static_cast<std::size_t>(i - 1)] == 0; });
}

bool Grid_Slide::free_cell(int n) const {
  const Property* p = cell_prop(n);
  return p && p->id == "empty";
}

// Only looks ahead and moves nothing. The walk goes through free cells in one direction, at most
// one of them when one_step is set, and 0 means that the block cannot move.
int Grid_Slide::destination(int c, int d, bool one_step) const {
  const std::vector<int> path = straight_walk(
      c, [&](int n) { return neighbour(n, d); }, [&](int n) { return free_cell(n); }, one_step ? 1 : total_boxes);
  return path.empty() ? 0 : path.back();
}

// Moves the block standing on `from` and returns its number, or 0 if cell and block disagree about
// where it is. It does not test that `to` is free, so the caller picks a free cell, as destination
// does. Moving block 2 from cell 3 to 6 leaves cell 6 with "2", the block's pos at 6 and cell 3
// "empty".
int Grid_Slide::move_block(int from, int to) {
  Property* src = cell_prop(from);
  Property* dst = cell_prop(to);
  if (!src || !dst) return 0;
  const int k = number_after_prefix(src->id, 0);
  Property* bp = block_prop(k);
  if (!bp || bp->pos != from) return 0;
  dst->id = src->id;
  bp->pos = to;
  // Comes after the id has been copied to the new cell, so `from` and `to` must differ or the
  // block's own cell would end up empty. pos is already set, as show_block_move reads its goal
  // from there.
  src->id = "empty";
  show_block_move(k);
  return k;
}

// A block still on its way goes on from where it is to its final cell.
void Grid_Slide::show_block_move(int k) {
  GameObject* b = block(k);
  GameObject* c = cell(block_cell(k));
  if (!b || !c) return;
  tweens().kill(b);
  tweens().move_local(b, c->local_position(), kMove);
}

// Looks at blocks 1..upto, which must stay within ans_pos_arr, and reports each one through
// on_target if a callback is given. A block that was not found has cell 0, which is no valid
// target.
int Grid_Slide::count_on_target(int upto, const std::function<void(int, bool)>& on_target) {
  int count = 0;
  for (int k = 1; k <= upto; ++k) {
    const int at = block_cell(k);
    log_info("b" + std::to_string(k) + "....pos..." + std::to_string(at));
    const bool on = at == ans_pos_arr[static_cast<std::size_t>(k)];
    if (on_target) on_target(k, on);
    count += on;
  }
  log_info("cnt..." + std::to_string(count));
  return count;
}

void register_grid_slide_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(slide_board_copies(),
                    copies_of<Move_Row_Col_Arrow, GridSlideData>("Move_Row_Col_Arrow", grid_slide_faults));
    register_copies(tilt_board_copies(),
                    copies_of<Move_Row_Col_Multi1, GridSlideData>("Move_Row_Col_Multi1", grid_slide_faults));
    // one_row_faults runs the checks of grid_slide_faults too and adds those for the rotor, so
    // this board needs no second check function.
    register_copies(one_row_copies(), copies_of<Move_One_Row_G1_L15, GridSlideData>("Move_One_Row", one_row_faults));
  });
}

}  // namespace er
