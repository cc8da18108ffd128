/*
 * Runs a board of numbered pieces in rows, where a button shifts one row by a cell and the board
 * is solved when the token count of each column meets its target. Start-up checks the scene
 * values, records where each piece stands and builds a walking list per button and a cell list per
 * column. A tap picks a list, refuses the shift if a token would wrap, and otherwise moves the
 * pieces and schedules the check. Pieces keep their index for good; Property::val holds the cell a
 * piece is on, and the other steps read the layout from it.
 */
#include "puzzles/row_shifter/row_shifter.h"

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/pieces.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

// The empty list that cycle() and column() return by reference for a bad index; it has to outlive
// the call, so it cannot be a local there.
const std::vector<int> kNone;

// The object's place, scale, angles and sorting order, as a reset puts them back.
void record(Property& p) {
  // Values are local, so they stay right if the board itself is moved. For a piece they also serve
  // as the geometry of the cell with its number: move_fun reads the destination from them, so
  // recording again after a shift would misplace cells. Without a SpriteRenderer the sorting order
  // is left as it was.
  GameObject& o = p.game_object();
  p.position = o.local_position();
  p.scale = o.local_scale();
  p.rotation = o.local_euler_angles();
  if (auto* sr = o.get_component<SpriteRenderer>()) p.sort_order = sr->sorting_order;
}

}  // namespace

Swap_Move10::Swap_Move10(const RowShifterData& d) {
  set_clue(d.clue);
  // The skip leaves Global.mouse_enabled alone; a refused skip stays paid
  // until the board resets; board_enable follows the hand-over's reset.
  rules_.gate = PuzzleRules::Gate::SelfPuzzle;
  rules_.low_coin_arg = "star";
  rules_.skip_clears_mouse = false;
  rules_.skip_check_delay = 0.1f;
  rules_.keep_refused_skip = true;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
  // This string must match the op name in describe and the invoke in check_fun; a rename has to
  // touch all three.
  rules_.outlive_reset = {"board_enable"};
}

void Swap_Move10::describe(Describe<Swap_Move10>& d) {
  d.field("answer", &Swap_Move10::answer)
      .field("total_objects", &Swap_Move10::total_objects)
      .field("row_cnt", &Swap_Move10::row_cnt)
      .field("selfpuzzle", &Puzzle::self_puzzle)
      .field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions)
      .field("click_eff", &Swap_Move10::click_eff)
      .op("click_fun", &Swap_Move10::click_fun)
      .op("set_path", &Swap_Move10::set_path)
      .op("board_enable", &Swap_Move10::board_enable);
}

GameObject* Swap_Move10::piece(int i) const {
  // Slot 0 is a null placeholder so that b1 sits at index 1. An index out of range and a piece
  // missing from the scene both give null, which callers test for.
  return i >= 1 && i < static_cast<int>(pieces_.size()) ? pieces_[static_cast<std::size_t>(i)].get() : nullptr;
}

Property* Swap_Move10::prop(int i) const {
  GameObject* o = piece(i);
  return o ? o->get_component<Property>() : nullptr;
}

// Reads the sprite as it is now, while Property::pos keeps the token flag taken at start-up. The
// wrap test uses this reading and the column sums use pos.
bool Swap_Move10::is_token(int i) const {
  GameObject* o = piece(i);
  auto* sr = o ? o->get_component<SpriteRenderer>() : nullptr;
  return sr && sr->enabled();
}

const std::vector<int>& Swap_Move10::cycle(int k) const {
  return k >= 1 && k < static_cast<int>(cycles_.size()) ? cycles_[static_cast<std::size_t>(k)] : kNone;
}

const std::vector<int>& Swap_Move10::column(int c) const {
  return c >= 1 && c < static_cast<int>(columns_.size()) ? columns_[static_cast<std::size_t>(c)] : kNone;
}

// ------------------------------------------------------------ start-up

void Swap_Move10::setup() {
  // A bad size clears playing_, which leaves no rows, buttons or pieces and makes click_fun return
  // at once. Missing pieces, missing buttons or a bad answer are only logged, and the rest of the
  // board still works.
  const std::string me = type_name() + ": ";
  playing_ = true;
  if (row_cnt < 1) {
    log_error(me + "row_cnt " + std::to_string(row_cnt) + ": a row needs at least one piece");
    playing_ = false;
  } else if (total_objects < 1 || total_objects > kMaxPieces) {
    log_error(me + "total_objects " + std::to_string(total_objects) + " outside 1.." + std::to_string(kMaxPieces));
    playing_ = false;
  }
  // colmn_cnt holds the number of rows. With 12 pieces and row_cnt 4 it is 3, giving 6 buttons;
  // with 14 pieces the division still gives 3, and b13 and b14 belong to no row.
  colmn_cnt = playing_ ? total_objects / row_cnt : 0;
  total_buttons = 2 * colmn_cnt;
  if (playing_ && (total_buttons > kMaxButtons || row_cnt > kMaxButtons)) {
    log_error(me + std::to_string(total_buttons) + " buttons and " + std::to_string(row_cnt) +
              " columns: at most " + std::to_string(kMaxButtons) + " of each");
    playing_ = false;
    colmn_cnt = total_buttons = 0;
  }
  if (playing_ && total_objects % row_cnt != 0)
    log_error(me + "total_objects " + std::to_string(total_objects) + " is not whole rows of " +
              std::to_string(row_cnt) + "; the last " + std::to_string(total_objects % row_cnt) +
              " pieces never move");

  // The leading 0 puts the target of column c at index c: targets 2, 1, 3 are stored as 0, 2, 1,
  // 3. Targets beyond row_cnt are accepted and never read.
  const auto parsed = parse_int_list(answer);
  ans_arr.assign(1, 0);
  if (parsed) ans_arr.insert(ans_arr.end(), parsed->begin(), parsed->end());
  answer_ok_ = false;
  if (!parsed)
    log_error(me + "answer \"" + answer + "\" is not a list of numbers; the board never solves");
  else if (playing_ && static_cast<int>(parsed->size()) < row_cnt)
    log_error(me + "answer has " + std::to_string(parsed->size()) + " targets for " + std::to_string(row_cnt) +
              " columns; the board never solves");
  else
    answer_ok_ = playing_;

  const int n = playing_ ? total_objects : 0;
  pieces_.assign(static_cast<std::size_t>(n) + 1, nullptr);
  for (int p = 1; p <= n; ++p) {
    GameObject* o = game_object().find_child(numbered("b", p));
    if (!o) {
      log_error(me + "no piece b" + std::to_string(p));
      continue;
    }
    pieces_[static_cast<std::size_t>(p)] = o;
    // val is the cell the piece is on and starts as its own number; row and col are its starting
    // place. With row_cnt 4, piece 6 gets row 2 and column 2.
    Property* pr = o->get_or_add_component<Property>();
    pr->row = (p - 1) / row_cnt + 1;
    pr->col = (p - 1) % row_cnt + 1;
    pr->val = p;
    record(*pr);
    if (is_token(p)) pr->pos = 1;
  }
  buttons_.assign(static_cast<std::size_t>(total_buttons) + 1, nullptr);
  for (int k = 1; k <= total_buttons; ++k) {
    const std::string name = numbered("btn", k);
    GameObject* b = find_in_view(name);
    if (!b) {
      log_error(me + "no button " + name);
      continue;
    }
    buttons_[static_cast<std::size_t>(k)] = b;
    record(number_piece(*b, k));
    if (click_eff && !b->find_child("btn_glow")) log_error(me + name + " has no btn_glow");
  }
  // Has to come after the pieces are collected, because the column lists take in only cells whose
  // piece exists.
  set_path();
}

// Row r: btn<r> walks 0, c1..cn, c1 and btn<R+r> 0, c1, cn..c2, c1; column c
// lists c, c+C, ... row 1 first.
void Swap_Move10::set_path() {
  // With 3 rows of 4, row 2 spans cells 5 to 8. Button 2 gets 0, 5, 6, 7, 8, 5 and button 5 gets
  // 0, 5, 8, 7, 6, 5. Each neighbouring pair after the 0 is one move, from a cell to the next, so
  // a row of n cells yields n moves.
  const int rows = colmn_cnt, cols = playing_ ? row_cnt : 0;
  cycles_.assign(static_cast<std::size_t>(2 * rows) + 1, {});
  columns_.assign(static_cast<std::size_t>(cols) + 1, {});
  for (int r = 1; r <= rows; ++r) {
    const int c1 = (r - 1) * cols + 1, cn = r * cols;
    auto& fwd = cycles_[static_cast<std::size_t>(r)];
    fwd.push_back(0);
    for (int c = c1; c <= cn; ++c) fwd.push_back(c);
    fwd.push_back(c1);
    auto& back = cycles_[static_cast<std::size_t>(rows + r)];
    back.push_back(0);
    back.push_back(c1);
    for (int c = cn; c > c1; --c) back.push_back(c);
    back.push_back(c1);
  }
  // With 3 rows of 4, column 2 lists cells 2, 6 and 10.
  for (int c = 1; c <= cols; ++c)
    for (int r = 0; r < rows; ++r)
      if (piece(c + r * cols)) columns_[static_cast<std::size_t>(c)].push_back(c + r * cols);
}

// ------------------------------------------------------------ taps

void Swap_Move10::click_fun() {
  if (!current_target || !playing_) return;
  const std::string& name = current_target->name();
  if (name.find("btn") == std::string::npos) return;
  const int k = number_after_prefix(name);
  if (k < 1 || k > total_buttons) {
    log_error(type_name() + ": " + name + " is no row button");
    return;
  }
  // Skips the 0 at the head of the list. count1 is a member that move_fun advances, so each tap
  // must set it back.
  count1 = 1;
  Global::Play_Sound("clk_snd");
  // pro 1 means not yet moved in this shift; move_fun sets 2 on each piece it carries.
  for (int i = 1; i <= total_objects; ++i)
    if (Property* p = prop(i)) p->pro = 1;
  // The end cell's piece wraps to the other end: a token there refuses the shift.
  const auto& list = cycle(k);
  // A forward list ends with the repeated first cell, so the wrapping cell is the one before it: 8
  // in 0, 5, 6, 7, 8, 5. A backward list starts its walk at the first cell, which wraps to the far
  // end, and its last entry is that cell: 5 in 0, 5, 8, 7, 6, 5.
  const int end = k <= colmn_cnt ? list[list.size() - 2] : list.back();
  for (int i = 1; i <= total_objects; ++i)
    if (Property* p = prop(i); p && p->val == end) {
      // A refused shift has already played the click sound, but moves nothing and schedules no
      // check.
      if (is_token(i)) return;
      break;
    }
  move_fun(k);
}

// One shift: every piece of the row one cell along the list, all at once.
void Swap_Move10::move_fun(int k) {
  if (GameObject* b = buttons_[static_cast<std::size_t>(k)].get(); b && click_eff) press_effect(*b);
  move = false;
  const auto& list = cycle(k);
  const int last = static_cast<int>(list.size()) - 1;
  auto& tw = tweens();
  while (count1 < last) {
    const int from = list[static_cast<std::size_t>(count1)];
    // Finds the piece by the cell it is on. Once 5 has moved to 6, two pieces have val 6, and pro
    // 1 singles out the one still to go. An i past total_objects means none was found.
    int i = 1;
    while (i <= total_objects && !(prop(i) && prop(i)->val == from && prop(i)->pro == 1)) ++i;
    // Advance before the error test below, or its continue would repeat the same cell forever.
    count1 += 1;
    const int to = list[static_cast<std::size_t>(count1)];
    // The Property of piece number `to` holds the recorded place of cell `to`, wherever that piece
    // has gone since.
    Property* dest = prop(to);
    if (i > total_objects || !dest) {
      log_error(type_name() + ": no piece to carry from cell " + std::to_string(from));
      continue;
    }
    Property* p = prop(i);
    // The logical cell changes at once while the sprite takes 0.5 s to arrive, so the layout does
    // not depend on the tween.
    p->val = to;
    p->pro = 2;
    tw.move_local(piece(i), Vec3{dest->position.x, dest->position.y, 0}, 0.5f);
    tw.rotate(piece(i), dest->rotation, 0.5f, RotateMode::Fast);
  }
  log_info("2222222222222");
  // Same length as the slide, so the check falls when the pieces arrive.
  invoke("check_fun", 0.5f);
}

// Shrinks the button to 0.8 of its width and height and back in 0.2 s, with the glow fading in and
// out alongside. The glow is switched on first because check_fun hides it after each shift. A
// button without a glow sprite still shrinks.
void Swap_Move10::press_effect(GameObject& button) {
  auto& tw = tweens();
  const Vec3 s = button.local_scale();
  Sequence press = tw.sequence(&button);
  press.append(tw.scale(&button, Vec3{s.x * 0.8f, s.y * 0.8f, s.z}, 0.1f)).append(tw.scale(&button, s, 0.1f));
  GameObject* glow = button.find_child("btn_glow");
  auto* sr = glow ? glow->get_component<SpriteRenderer>() : nullptr;
  if (!sr) return;
  glow->set_active(true);
  Sequence flash = tw.sequence(glow);
  flash.append(tw.fade(sr, 1.0f, 0.1f)).append(tw.fade(sr, 0.0f, 0.1f));
}

// ------------------------------------------------------------ the check

void Swap_Move10::check_fun() {
  if (current_target) show(current_target->find_child("btn_glow"), false);
  // Counts the columns that match. On a skip the counting is left out and it stays 0.
  int k = 0;
  if (!skip_val) {
    for (int i = 1; i <= 8; ++i)
      if (GameObject* o = piece(i)) show(o->find_child("glow"), false);
    // Rebuilt from val on each check, so a shift has no counts to maintain. If tokens stand on
    // cells 2 and 10 of a board 4 wide, column 2 sums to 2.
    arr.assign(static_cast<std::size_t>(total_objects) + 1, 0);
    for (int i = 1; i <= total_objects; ++i)
      if (Property* p = prop(i); p && p->val >= 1 && p->val <= total_objects)
        arr[static_cast<std::size_t>(p->val)] = p->pos;
    for (int c = 1; c < static_cast<int>(columns_.size()); ++c) {
      int sum = 0;
      for (int cell : column(c)) sum += arr[static_cast<std::size_t>(cell)];
      const bool has = c < static_cast<int>(ans_arr.size());
      const int target = has ? ans_arr[static_cast<std::size_t>(c)] : 0;
      log_info("arr" + std::to_string(c) + "....temp..............data.." + std::to_string(sum) +
               "......result....." + (has ? std::to_string(target) : std::string()));
      if (answer_ok_ && sum == target) ++k;
    }
  }
  log_info("");
  log_info("cnt..." + std::to_string(k));
  // Remembered so that a check on a board already solved does not schedule board_enable again.
  const bool before = solved();
  finish_check(answer_ok_ && k >= row_cnt);
  if (before || !solved()) return;
  // Input stays on while the view waits to close.
  Global::mouse_enabled = true;
  invoke("board_enable", 1.05f);
}

// Run by name 1.05 s after the check that solves the board; reset_board does not undo it.
void Swap_Move10::board_enable() {
  show(game_object().find("bg/board10"), true);
  show(game_object().find("bg/head/top"), false);
}

// ------------------------------------------------------------ reset

// Every piece back on its own cell, as recorded (angles too).
void Swap_Move10::reset_board() {
  // Setting val back matters as much as the transform, since shifts and checks read only val. The
  // token flag pos never changes after start-up, and pro is rewritten by the next accepted tap, so
  // neither is restored.
  for (int p = 1; p <= total_objects; ++p) {
    GameObject* o = piece(p);
    Property* pr = prop(p);
    if (!o || !pr) continue;
    show(o->find_child("glow"), false);
    o->set_local_position(pr->position);
    o->set_local_scale(pr->scale);
    o->set_local_euler_angles(pr->rotation);
    pr->val = p;
    if (auto* sr = o->get_component<SpriteRenderer>()) sr->sorting_order = pr->sort_order;
  }
  // Slot 0 and buttons missing from the scene are null, hence the test.
  for (const Ref<GameObject>& b : buttons_)
    if (b) show(b->find_child("btn_glow"), false);
}

// Buttons may stand beside the board in its view.
void Swap_Move10::outside_pieces(std::vector<GameObject*>& out) const {
  for (const Ref<GameObject>& b : buttons_)
    if (b) out.push_back(b.get());
}

// The single record names the class copy for one level; sizes and targets come from the scene
// fields listed in describe. The list is static, so it outlives this call.
void register_row_shifter_components() {
  register_once([] {
    register_puzzle_common();
    static const std::vector<RowShifterData> copies = [] {
      RowShifterData d{"Swap_Move10_G5_L17", {}};
      d.clue.self_puzzle = true;
      d.clue.iobj_conditions = "";
      return std::vector<RowShifterData>{d};
    }();
    register_copies(copies, copies_of<Swap_Move10, RowShifterData>("Swap_Move10"));
  });
}

}  // namespace er
