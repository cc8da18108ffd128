/*
 * Validates a level's cell numbers, prepares the board and judges the walk, leaving the stepping
 * itself to Path_Walk. board_sound() builds removed_cells_, which fill_lists() turns into blocked
 * cells and target() subtracts, so it has to run before either is used. During a walk the marked
 * cells are the visited ones. count() tallies them, and carry_on() decides between going on and
 * starting over.
 */
#include "puzzles/token_walk/token_walk.h"

#include <algorithm>

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/draw/sprite.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/register_once.h"

namespace er {

namespace {

// The copies differ in name alone; the board's numbers arrive through the fields bound in
// describe().
TokenWalkData copy(const char* name) {
  TokenWalkData d;
  d.name = name;
  d.clue.self_puzzle = true;
  d.clue.iobj_conditions = "";
  return d;
}

const std::vector<TokenWalkData>& copies() {
  static const std::vector<TokenWalkData> t = {copy("start_to_end_G1_L18"), copy("start_to_end_G1_L2"),
                                               copy("start_to_end_G5_L4"), copy("start_to_end_G5_L15"),
                                               copy("start_to_end_G6_L1")};
  return t;
}

}  // namespace

start_to_end::start_to_end(const TokenWalkData& d) : Path_Walk({0.5f, 0.6f}) {
  set_clue(d.clue);
  rules_.gate = PuzzleRules::Gate::SelfPuzzle;
  rules_.opening_test_fun = false;
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
}

void start_to_end::describe(Describe<start_to_end>& d) {
  d.field("total_objects", &start_to_end::total_objects)
      .field("row_count", &start_to_end::row_count)
      .field("start_pos", &start_to_end::start_pos)
      .field("ans_pos", &start_to_end::ans_pos)
      .field("delete_path", &start_to_end::delete_path)
      .field("selfpuzzle", &Puzzle::self_puzzle)
      .field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions);
}

// A removed cell named twice or outside the board is logged and counted
// once or not at all, so the walk's target never drops below the open cells.
bool start_to_end::board_sound() {
  const std::string me = type_name() + ": ";
  removed_cells_.clear();
  removed_ = 0;
  if (!grid_sound(total_objects, row_count, kMaxCells)) return false;
  // A bad entry here is dropped without failing the board. With 25 cells, {3, 3, 30} logs two
  // errors, keeps cell 3 and gives a target of 24.
  for (int c : delete_path) {
    if (c < 1 || c > total_objects)
      log_error(me + "delete_path names " + std::to_string(c) + ", outside 1.." + std::to_string(total_objects));
    else if (std::find(removed_cells_.begin(), removed_cells_.end(), c) != removed_cells_.end())
      log_error(me + "delete_path names cell " + std::to_string(c) + " twice");
    else
      removed_cells_.push_back(c);
  }
  removed_ = static_cast<int>(removed_cells_.size());
  bool ok = true;
  // Unlike a bad removed cell, a bad start or goal makes the board unsound. Both are checked
  // before returning, so one run logs both errors.
  auto open_cell = [&](int c, const char* what) {
    if (c < 1 || c > total_objects) {
      log_error(me + what + " " + std::to_string(c) + " outside 1.." + std::to_string(total_objects));
      ok = false;
    } else if (std::find(removed_cells_.begin(), removed_cells_.end(), c) != removed_cells_.end()) {
      log_error(me + what + " " + std::to_string(c) + " is a removed cell");
      ok = false;
    }
  };
  open_cell(start_pos, "start_pos");
  open_cell(ans_pos, "ans_pos");
  if (ok && start_pos == ans_pos) {
    log_error(me + "start_pos and ans_pos are both cell " + std::to_string(start_pos));
    ok = false;
  }
  return ok;
}

// The goal cell and the removed cells are marked on the board, then the
// lists are built.
void start_to_end::fill_lists() {
  // carry_on() recognises the goal by this value.
  if (Property* p = cell_prop(ans_pos)) p->pro = 1;
  for (int c : removed_cells_) {
    GameObject* o = cell(c);
    if (!o) continue;
    o->get_or_add_component<Property>()->id = "block";
    // count() goes over every number from 1 to N, removed cells included, so a mark left here
    // would be counted as a visit.
    set_marked(c, false);
    o->set_active(false);
  }
  append_grid_moves();
}

std::string start_to_end::tap_log() const { return "current..zoom..." + current_target->name(); }

// The cell left behind is visited.
void start_to_end::stepping(int /*c*/) { set_marked(ball_cell(), true); }

// Off the goal n stays 0, so a walk that has covered enough cells but stands elsewhere is not
// solved. With 25 cells and one removed, 24 marks are needed.
bool start_to_end::count(bool skipped) {
  int n = 0;
  if (!skipped) {
    // stepping() marks only the cell left behind. Without this line the cell the token stands on
    // would be missing and a full walk would come out one short.
    set_marked(ball_cell(), true);
    if (ball_cell() == ans_pos)
      for (int i = 1; i <= total_objects; ++i) n += marked(i);
  }
  log_info("");
  log_info("cnt..." + std::to_string(n));
  return n >= target();
}

void start_to_end::carry_on() {
  const Property* p = mclip2 ? mclip2->get_component<Property>() : nullptr;
  if (p && p->pro == 1) {
    log_info("Till box are remining...." + mclip2->name());
    reset_fun();
    return;
  }
  // A false result is taken as a dead end, and the walk restarts.
  if (!light_moves(true)) reset_fun();
}

void register_token_walk_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(copies(), copies_of<start_to_end, TokenWalkData>("start_to_end"));
  });
}

}  // namespace er
