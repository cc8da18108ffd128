/*
 * Plays boards where a button press pushes pieces along the path of cells that button owns. Set-up
 * checks the scene values, collects cells, buttons and pieces, books each piece on its start cell
 * and fills the path table. A press updates the occupant in each cell's `pro` and the cell
 * recorded on the piece, starts the tweens, and schedules the check for their end. The check goes
 * by the recorded cells, not by positions on screen. Arrow_Move4 swaps in another move and keeps a
 * piece's cell in `val` instead of `pos`, so shared code goes through piece_cell and book_piece.
 */
#include "puzzles/conveyor/conveyor.h"

#include <algorithm>
#include <set>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

// Seconds for one glide; the check is invoked with the same delay so that it follows the movement.
constexpr float kMove = 0.3f;
constexpr int kMaxCells = 1000;
// path() returns a reference, so its empty answer has to outlive the call.
const std::vector<int> kNoPath;

using PathTable = std::vector<std::vector<int>>;

}  // namespace

// Entry 0 counts toward the size, so a full table has 50 entries. An empty table passes, since the
// board then builds its own paths.
std::vector<std::string> conveyor_faults(const ConveyorData& d) {
  std::vector<std::string> f;
  if (d.fixed_paths.size() > static_cast<std::size_t>(kConveyorPaths) + 1)
    f.push_back(std::to_string(d.fixed_paths.size() - 1) + " fixed paths: at most " + std::to_string(kConveyorPaths));
  for (std::size_t k = 1; k < d.fixed_paths.size(); ++k) {
    // A new set for each path: two paths may cross in a cell, but one path may not visit it twice.
    std::set<int> seen;
    for (int c : d.fixed_paths[k])
      if (c < 1 || c > kMaxCells)
        f.push_back("path " + std::to_string(k) + ": cell " + std::to_string(c) + " outside 1.." +
                    std::to_string(kMaxCells));
      else if (!seen.insert(c).second)
        f.push_back("path " + std::to_string(k) + ": cell " + std::to_string(c) + " given twice");
  }
  if (!d.fixed_paths.empty() && !d.fixed_paths[0].empty()) f.push_back("path 0 is no button's");
  return f;
}

// With 2 rows of 3 cells, button 1 gets {1,2,3}, button 3 the same row reversed {3,2,1}, button 5
// the first column {1,4} and button 8 that column reversed {4,1}. The order decides the direction
// of travel, because the first cell is the head.
std::vector<std::vector<int>> conveyor_paths(int rows, int cols, int buttons) {
  PathTable t(static_cast<std::size_t>(kConveyorPaths) + 1);
  if (rows < 1 || cols < 1) return t;
  for (int k = 1; k <= buttons && k <= kConveyorPaths; ++k) {
    auto& p = t[static_cast<std::size_t>(k)];
    if (k <= rows) {
      for (int c = 1; c <= cols; ++c) p.push_back((k - 1) * cols + c);
    } else if (k <= 2 * rows) {
      for (int c = cols; c >= 1; --c) p.push_back((k - rows - 1) * cols + c);
    } else if (k <= 2 * rows + cols) {
      for (int r = 0; r < rows; ++r) p.push_back(k - 2 * rows + r * cols);
    } else if (k <= 2 * rows + 2 * cols) {
      for (int r = rows - 1; r >= 0; --r) p.push_back(k - 2 * rows - cols + r * cols);
    }
  }
  return t;
}

// Walks from head to tail and frees each cell at once, so the piece behind can follow in the same
// pass while no piece moves twice. Occupants {7,0,8,9} along a path become {7,8,9,0}; walking from
// the tail would move only the 8.
std::vector<ConveyorStep> conveyor_pass(const std::vector<int>& path, std::vector<int>& occupant) {
  std::vector<ConveyorStep> moves;
  auto at = [&](int c) -> int* {
    // Fixed paths may name cells up to 1000 on a smaller board; a pair with such a cell is
    // skipped.
    return c >= 0 && c < static_cast<int>(occupant.size()) ? &occupant[static_cast<std::size_t>(c)] : nullptr;
  };
  for (std::size_t i = 1; i < path.size(); ++i) {
    int* front = at(path[i - 1]);
    int* back = at(path[i]);
    if (!front || !back || *front != 0 || *back == 0) continue;
    moves.push_back({*back, path[i], path[i - 1]});
    *front = *back;
    *back = 0;
  }
  return moves;
}

// Only a reference to the record is kept, so the record must outlive the board: set-up reads its
// paths and collider choice later.
Arrow_Move2::Arrow_Move2(const ConveyorData& d) : data_(d) {
  set_clue(d.clue);
  // The skip is shown directly and takes only `move`; the check follows
  // 0.1 s after it, and a skip the clue gate refuses stays paid for the
  // first check after the clue is seen; the door opens 0.3 s after success;
  // an item close-up keeps the board.
  rules_.skip_offer = PuzzleRules::SkipOffer::Direct;
  rules_.gate = PuzzleRules::Gate::SelfPuzzle;
  rules_.low_coin_arg = "star";
  rules_.skip_clears_mouse = false;
  rules_.skip_check_delay = 0.1f;
  rules_.keep_refused_skip = true;
  rules_.success_delay = 0.3f;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

// Both versions of move_fun invoke the check by the string "chk_fun", so the op name and those
// calls must change together.
void Arrow_Move2::describe(Describe<Arrow_Move2>& d) {
  d.field("answer", &Arrow_Move2::answer)
      .field("start_position", &Arrow_Move2::start_position)
      .field("total_objects", &Arrow_Move2::total_objects)
      .field("total_boxes", &Arrow_Move2::total_boxes)
      .field("h_row_count", &Arrow_Move2::h_row_count)
      .field("total_buttons", &Arrow_Move2::total_buttons)
      .field("selfpuzzle", &Puzzle::self_puzzle)
      .field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions)
      .op("chk_fun", &Puzzle::held<&Arrow_Move2::check_fun>)
      .op("set_path", &Arrow_Move2::set_path);
}

GameObject* Arrow_Move2::piece(int k) const {
  return k >= 1 && k < static_cast<int>(pieces_.size()) ? pieces_[static_cast<std::size_t>(k)].get() : nullptr;
}

Property* Arrow_Move2::piece_prop(int k) const {
  GameObject* o = piece(k);
  return o ? o->get_component<Property>() : nullptr;
}

// Cells start at 1 and targets are checked to be at least 1, so the 0 of a missing piece can never
// match a target.
int Arrow_Move2::piece_cell(int k) const {
  const Property* p = piece_prop(k);
  return p ? p->pos : 0;
}

GameObject* Arrow_Move2::button(int k) const {
  return k >= 1 && k < static_cast<int>(buttons_.size()) ? buttons_[static_cast<std::size_t>(k)].get() : nullptr;
}

const std::vector<int>& Arrow_Move2::path(int k) const {
  const auto& t = class_wide<PathTable>(*this);
  return k >= 1 && k < static_cast<int>(t.size()) ? t[static_cast<std::size_t>(k)] : kNoPath;
}

// ------------------------------------------------------------ start-up

// Reads and checks the board's values; a fault is logged and stops play.
bool Arrow_Move2::read_scene(const std::string& me) {
  bool ok = true;
  // Logs and carries on, so one start can report several wrong values together.
  auto fault = [&](const std::string& text) {
    log_error(me + text);
    ok = false;
  };
  const auto ans = parse_int_list(answer);
  const auto start = parse_int_list(start_position);
  ans_arr.assign(1, 0);
  pos_arr.assign(1, 0);
  if (h_row_count < 1) fault("h_row_count " + std::to_string(h_row_count) + ": a row needs at least one cell");
  // Whole rows matter only when paths are built from the grid. h_row_count is tested again before
  // the modulo to avoid dividing by zero; 12 cells at 5 to a row leave 2 over and are refused.
  if (total_boxes < 1 || total_boxes > kMaxCells)
    fault("total_boxes " + std::to_string(total_boxes) + " outside 1.." + std::to_string(kMaxCells));
  else if (data_.fixed_paths.empty() && h_row_count >= 1 && total_boxes % h_row_count != 0)
    fault(std::to_string(total_boxes) + " cells are no whole number of rows of " + std::to_string(h_row_count));
  if (total_buttons < 0 || total_buttons > kConveyorPaths)
    fault("total_buttons " + std::to_string(total_buttons) + " outside 0.." + std::to_string(kConveyorPaths));
  if (total_objects < 1 || total_objects > kMaxCells) fault("total_objects " + std::to_string(total_objects) + " outside 1.." + std::to_string(kMaxCells));
  if (!ans || !start) {
    fault("answer \"" + answer + "\" and start_position \"" + start_position + "\" must be lists of cell numbers");
    return false;
  }
  // The loop below reads both lists with one index, so unequal lengths must leave here.
  if (ans->size() != start->size() || static_cast<int>(ans->size()) != total_objects) {
    fault("answer has " + std::to_string(ans->size()) + " entries and start_position " +
          std::to_string(start->size()) + " for " + std::to_string(total_objects) + " pieces");
    return false;
  }
  if (!ok) return false;
  // A cell's `pro` holds a single piece number, so two pieces cannot start on the same cell.
  std::set<int> starts;
  for (std::size_t k = 1; k <= ans->size(); ++k) {
    const int a = (*ans)[k - 1], s = (*start)[k - 1];
    const std::string of = " of piece " + std::to_string(k);
    if (a < 1 || a > total_boxes) fault("target " + std::to_string(a) + of + " is off the board");
    if (s < 1 || s > total_boxes)
      fault("start " + std::to_string(s) + of + " is off the board");
    else if (!starts.insert(s).second)
      fault("start " + std::to_string(s) + of + " holds another piece already");
    ans_arr.push_back(a);
    pos_arr.push_back(s);
  }
  return ok;
}

void Arrow_Move2::setup() {
  const std::string me = type_name() + ": ";
  // Settled before anything else: taps, the check and reset all test playing_, and the division
  // below needs a nonzero h_row_count.
  playing_ = read_scene(me);
  if (!playing_) {
    log_error(me + "the board does not play");
    return;
  }
  // h_row_count is the number of cells in a row, so this is the number of rows: 12 cells at 4 to a
  // row give 3.
  h_col_count = total_boxes / h_row_count;
  cells_.collect(board_root(), total_boxes, [](int n) { return "hits/" + numbered("h", n); }, me);
  buttons_.assign(static_cast<std::size_t>(total_buttons) + 1, Ref<GameObject>{});
  GameObject* group = find_in_view("buttons");
  if (!group && total_buttons > 0) log_error(me + "no buttons");
  for (int k = 1; k <= total_buttons && group; ++k) {
    const std::string name = "buttons/" + numbered("btn", k);
    GameObject* b = group->find_child(numbered("btn", k));
    if (!b) {
      log_error(me + "no button " + name);
      continue;
    }
    buttons_[static_cast<std::size_t>(k)] = b;
    if (k > total_boxes) {
      // The scene equips the buttons past the cells itself.
      Property* p = b->get_component<Property>();
      if (!p || !b->get_component<Collider2D>()) log_error(me + name + " needs its own Property and collider");
      continue;
    }
    Property* p = b->get_or_add_component<Property>();
    p->val = k;
    if (!data_.own_colliders || !b->get_component<BoxCollider2D>()) b->add_component<BoxCollider2D>();
    // Buttons past the cell count never reach this hook. In Arrow_Move4 their step count is
    // therefore the `pos` of the Property the scene gave them.
    setup_button(k, *p);
  }
  pieces_.assign(static_cast<std::size_t>(total_objects) + 1, Ref<GameObject>{});
  for (int k = 1; k <= total_objects; ++k) {
    GameObject* o = board_root().find_child(numbered("b", k));
    if (!o) {
      log_error(me + "no piece " + numbered("b", k));
      continue;
    }
    pieces_[static_cast<std::size_t>(k)] = o;
    o->get_or_add_component<Property>();
  }
  // Must follow the loop above, since a piece without an object or Property is skipped in placing.
  place_pieces();
  if (data_.fixed_paths.empty()) {
    set_path();
  } else {
    PathTable t = data_.fixed_paths;
    // Pads to the size of a built table; buttons without a fixed path get an empty one.
    t.resize(static_cast<std::size_t>(kConveyorPaths) + 1);
    class_wide<PathTable>(*this) = std::move(t);
  }
}

// The field written here must be the one piece_cell reads, so a class overriding one has to
// override the other.
void Arrow_Move2::book_piece(Property& p, int k, int n) {
  p.val = k;
  p.pos = n;
}

// Every piece on its start cell at once, every other cell empty.
void Arrow_Move2::place_pieces() {
  // All cells are cleared before any piece is booked; this also drops the occupants left by
  // earlier play when the board resets.
  for (int n = 1; n <= total_boxes; ++n)
    if (Property* c = cell_prop(n)) c->pro = 0;
  for (int k = 1; k <= total_objects; ++k) {
    Property* p = piece_prop(k);
    if (!p) continue;
    const int n = pos_arr[static_cast<std::size_t>(k)];
    book_piece(*p, k, n);
    if (Property* c = cell_prop(n)) c->pro = k;
    if (GameObject* c = cell(n)) piece(k)->set_local_position(c->local_position());
  }
}

void Arrow_Move2::set_path() {
  // Despite the names, h_col_count is the number of rows and h_row_count the length of each. A
  // stopped board passes length 0 and gets only empty paths.
  class_wide<PathTable>(*this) = conveyor_paths(h_col_count, playing_ ? h_row_count : 0, total_buttons);
}

// ------------------------------------------------------------ taps

void Arrow_Move2::click_fun() {
  GameObject* t = current_target.get();
  if (!t || !playing_ || t->name().find("btn") == std::string::npos) return;
  Property* p = t->get_component<Property>();
  if (!p) return;
  // Has to come before move_fun: Arrow_Move4 takes the step count of this press here.
  before_press(*p);
  move = false;
  Global::Play_Sound("clk_snd");
  // The default skip drops "btn", so "btn12" gives 12. An unreadable tail gives 0, whose path is
  // empty, so nothing moves.
  st = number_after_prefix(t->name());
  move_fun();
}

void Arrow_Move2::tween_to_cell(int k, int n) {
  GameObject* o = piece(k);
  GameObject* c = cell(n);
  if (!o || !c) return;
  // A second press within 0.3 s can find the piece still gliding; the old tween is ended so that
  // two do not pull it to different cells.
  tweens().kill(o);
  tweens().move_local(o, c->local_position(), kMove);
}

void Arrow_Move2::move_fun() {
  temp_arr = path(st);
  std::vector<int> occupant(static_cast<std::size_t>(total_boxes) + 1, -1);
  for (int n = 1; n <= total_boxes; ++n)
    if (const Property* c = cell_prop(n)) occupant[static_cast<std::size_t>(n)] = c->pro;
  // The moves must be applied in the order returned, head first. With 5 on cell 2 and 6 on cell 3,
  // the first move frees cell 2 and the second puts 6 there; reversed, clearing cell 2 would erase
  // the 6 just written.
  for (const ConveyorStep& m : conveyor_pass(temp_arr, occupant)) {
    Property* p = piece_prop(m.piece);
    if (!p) continue;
    cell_prop(m.to)->pro = m.piece;
    cell_prop(m.from)->pro = 0;
    p->pos = m.to;
    tween_to_cell(m.piece, m.to);
  }
  // Invoked even when nothing moved, so each press leads to a check.
  invoke("chk_fun", kMove);
}

// ------------------------------------------------------------ the check

void Arrow_Move2::check_fun() {
  // Old glows go first, so a piece that has left its target does not stay lit.
  for (int k = 1; k <= total_objects; ++k)
    if (GameObject* o = piece(k)) show(o->find_child("glow"), false);
  const bool glows = clue_holds();
  auto glow = [&](int k) {
    if (GameObject* o = piece(k); o && glows) show(o->find_child("glow"), true);
  };
  int count = 0;
  std::string at;
  for (int l = 1; l <= total_objects && playing_; ++l) {
    const Property* p = piece_prop(l);
    const std::string id = p ? p->id : std::string();
    const int target = ans_arr[static_cast<std::size_t>(l)];
    // An exempt piece counts wherever it stands, and gets no glow from this branch.
    if (id == "no") {
      ++count;
      log_info("This is not check...........b" + std::to_string(l));
    } else if (p && piece_cell(l) == target) {
      ++count;
      glow(l);
      log_info("This is ans correct...........b" + std::to_string(l));
    } else if (!id.empty() && id != "0") {
      for (int i = 1; i <= total_objects; ++i) {
        const Property* q = piece_prop(i);
        if (q && q->id == id && piece_cell(i) == target) {
          ++count;
          glow(i);
          log_info("This is ans id based...........b" + std::to_string(l));
          break;
        }
      }
    }
  }
  for (int k = 1; k <= total_objects && playing_; ++k) at += std::to_string(piece_cell(k)) + ",";
  log_info("ans..." + at);
  log_info("cnt..." + std::to_string(count));
  // Entry 0 of ans_arr is filler, so size less one is the number of pieces.
  finish_check(playing_ && count >= static_cast<int>(ans_arr.size()) - 1);
}

// ------------------------------------------------------------ reset

// Every piece back on its start cell; the buttons there keep their numbers.
void Arrow_Move2::reset_board() {
  if (!playing_) return;
  // Covers just the buttons set-up numbered itself. `pos` is left alone, so the step counts of
  // Arrow_Move4 survive a reset.
  for (int k = 1; k <= total_buttons && k <= total_boxes; ++k)
    if (GameObject* b = button(k))
      if (Property* p = b->get_component<Property>()) p->val = k;
  place_pieces();
}

// The buttons may stand beside the board in its view.
void Arrow_Move2::outside_pieces(std::vector<GameObject*>& out) const {
  for (const Ref<GameObject>& b : buttons_)
    if (b) out.push_back(b.get());
}

// ------------------------------------------------------------ gap closing

void Arrow_Move4::describe(Describe<Arrow_Move4>& d) {
  d.field("moveCount", &Arrow_Move4::moveCount).field("moveCounts", &Arrow_Move4::moveCounts);
}

std::vector<int> Arrow_Move4::ShiftZeros(const std::vector<int>& numbers, int shift) {
  std::vector<int> out = numbers;
  int zeros = 0;
  for (int v : numbers) zeros += v == 0;
  // Capped at the zeros present, so the search below always finds one before the end; a negative
  // shift runs no round.
  const int n = std::min(shift, zeros);
  std::size_t from = 0;
  for (int idx = 0; idx < n; ++idx) {
    while (out[from] != 0) ++from;
    out.erase(out.begin() + static_cast<long>(from));
    out.insert(out.begin() + idx, 0);
    // Steps past the slot just handled, or a zero already in front could be taken again. {5,0,6,0}
    // with shift 2 goes to {0,5,6,0}, then {0,0,5,6}.
    ++from;
  }
  return out;
}

int Arrow_Move4::piece_cell(int k) const {
  const Property* p = piece_prop(k);
  return p ? p->val : 0;
}

void Arrow_Move4::setup_button(int k, Property& p) {
  // moveCount applies only while the list is empty. With moveCount 2 and moveCounts {1,3}, button
  // 1 gets 1 step and button 3 gets none, which is logged.
  if (moveCounts.empty() && moveCount != 0) {
    p.pos = moveCount;
    return;
  }
  if (k <= static_cast<int>(moveCounts.size())) {
    p.pos = moveCounts[static_cast<std::size_t>(k - 1)];
    return;
  }
  p.pos = 0;
  log_error(type_name() + ": " + numbered("btn", k) + " has no step count (moveCount " + std::to_string(moveCount) +
            ", " + std::to_string(moveCounts.size()) + " moveCounts); it moves nothing");
}

// The piece number is not stored, because `val` holds the cell here; the cells' `pro` tells which
// piece stands where.
void Arrow_Move4::book_piece(Property& p, int /*k*/, int n) { p.val = n; }

void Arrow_Move4::before_press(Property& p) {
  current_rot = p.pos;
  log_info("Reming click..." + std::to_string(current_rot));
}

void Arrow_Move4::move_fun() {
  numbers_path.clear();
  numbers_pos.clear();
  temp_arr = path(st);
  // Read from the tail because ShiftZeros gathers zeros at the front. Path {1,2,3} holding {0,7,8}
  // reads as {8,7,0}; one step gives {0,8,7}, so 8 lands on cell 2, 7 on cell 1 and cell 3 is
  // free.
  for (auto it = temp_arr.rbegin(); it != temp_arr.rend(); ++it) {
    const Property* c = cell_prop(*it);
    // A missing cell is left out of both lists, which keeps them paired and lets the loop below
    // use cell_prop without a test.
    if (!c) continue;
    numbers_path.push_back(*it);
    numbers_pos.push_back(c->pro);
  }
  const std::vector<int> shifted = ShiftZeros(numbers_pos, current_rot);
  for (std::size_t i = 0; i < numbers_path.size(); ++i) {
    const int c = numbers_path[i], o = shifted[i];
    cell_prop(c)->pro = o;
    // Pieces that keep their cell are booked and tweened to it as well; a 0 marks a free cell and
    // has no piece to move.
    if (Property* p = o ? piece_prop(o) : nullptr) {
      p->val = c;
      tween_to_cell(o, c);
    }
  }
  invoke("chk_fun", kMove);
}

void register_conveyor_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(conveyor_copies(), copies_of<Arrow_Move2, ConveyorData>("Arrow_Move2", conveyor_faults));
    register_copies(gap_conveyor_copies(), copies_of<Arrow_Move4, ConveyorData>("Arrow_Move4", conveyor_faults));
  });
}

}  // namespace er
