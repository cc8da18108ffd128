/*
 * Moves all blocks of a tilt board on one press and, on the rotor board, turns the middle four
 * cells afterwards. A press fixes the visiting order, then each block finds its destination, books
 * it and schedules a delayed call by name. That call is the check, or on the rotor board the turn,
 * which hands input back through move_enab_fun. The cell and block Properties are the shared
 * state, so a block sees the moves already booked in the same press.
 */
#include <algorithm>

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/motion/tween.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/grid_slide/grid_slide.h"

namespace er {

namespace {

constexpr float kCheck = 0.5f;
// Longer than the 0.5 s slide, so the blocks have arrived when the rotor takes them.
constexpr float kTurnAfter = 0.6f;
constexpr float kTurn = 0.5f;
// Counted from the start of the turn, so it runs out 0.1 s after the turn ends.
constexpr float kInputAfterTurn = 0.6f;

bool sideways(int d) { return d == 1 || d == 2; }

}  // namespace

// ------------------------------------------------------------ the tilt

std::vector<int> tilt_order(const std::vector<int>& cells, int d, const std::function<int(int)>& col_of) {
  std::vector<int> order;
  for (int k = 1; k <= static_cast<int>(cells.size()); ++k) order.push_back(k);
  auto key = [&](int k) {
    const int at = cells[static_cast<std::size_t>(k) - 1];
    return sideways(d) ? col_of(at) : at;
  };
  std::stable_sort(order.begin(), order.end(), [&key](int a, int b) { return key(a) < key(b); });
  // Reversing flips ties too: blocks 1 to 4 in columns 5, 6, 6, 6 go 1, 2, 3, 4 on a left press
  // and 4, 3, 2, 1 on a right one. Blocks tied sideways stand in different rows, so their order
  // cannot make one obstruct another.
  if (d == 2 || d == 4) std::reverse(order.begin(), order.end());
  return order;
}

std::vector<int> Tilt_Board::press_order(int d) const {
  std::vector<int> cells;
  for (int k = 1; k <= total_objects; ++k) cells.push_back(block_cell(k));
  return tilt_order(cells, d, [this](int at) {
    const Property* c = cell_prop(at);
    return c ? c->col : 0;
  });
}

// Each block's move is booked before the next block's turn, so a block
// follows into the cell the one before it has just left.
void Tilt_Board::button_pressed(int d) {
  // The order is taken once, before any move changes a cell. With blocks 1 to 4 on cells 1 to 4 of
  // an open 7-wide row, a full right tilt sends 4 to 7, 3 to 6, 2 to 5 and 1 to 4; starting with
  // block 1 would leave it stuck behind block 2.
  const std::vector<int> order = press_order(d);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int k = order[i];
    visiting(static_cast<int>(i) + 1, k, d);
    if (!held_in_place(k)) b_move_fun(k, d);
  }
}

// ------------------------------------------------------------ all blocks

Move_Row_Col_Multi1::Move_Row_Col_Multi1(const GridSlideData& d) : Tilt_Board(d), chk_pos(total_objects) {}

void Move_Row_Col_Multi1::describe(Describe<Move_Row_Col_Multi1>& d) {
  d.field("move_one", &Move_Row_Col_Multi1::move_one)
      .field("pos_fixed", &Move_Row_Col_Multi1::pos_fixed)
      .op("move_enab_fun", &Move_Row_Col_Multi1::move_enab_fun);
}

// Marker k goes onto the target of block k.
void Move_Row_Col_Multi1::setup_before_cell(int i) {
  // The hook runs per cell, but there is one marker per block.
  if (i > total_objects) return;
  GameObject* target = cell(ans_pos_arr[static_cast<std::size_t>(i)]);
  GameObject* marker = board_root().find_child(numbered("hint", i));
  if (!marker || !target) {
    log_error(type_name() + ": no target marker " + numbered("hint", i) + " or its cell");
    return;
  }
  marker->set_local_position(target->local_position());
}

void Move_Row_Col_Multi1::setup_block(int k) {
  log_info(std::to_string(k) + ".." + std::to_string(b_pos_arr[static_cast<std::size_t>(k)]));
}

// The mark is set by check_fun, so a block is pinned only once a check finds it home, not while it
// slides past. Its cell keeps its number, and other blocks still stop against it.
bool Move_Row_Col_Multi1::held_in_place(int k) const {
  const Property* p = block_prop(k);
  return p && p->id == "fixed";
}

bool Move_Row_Col_Multi1::b_move_fun(int k, int d) {
  clip_pos = block_cell(k);
  const int to = destination(clip_pos, d, move_one);
  if (to == 0 || move_block(clip_pos, to) == 0) return false;
  invoke("check_fun", kCheck);
  return true;
}

void Move_Row_Col_Multi1::check_fun() {
  int count = 0;
  if (!skip_val)
    count = count_on_target(chk_pos, [this](int k, bool on) {
      if (on && pos_fixed) block_prop(k)->id = "fixed";
    });
  finish_check(count >= chk_pos);
}

void Move_Row_Col_Multi1::move_enab_fun() { move = true; }

// ------------------------------------------------------------ the rotor

Move_One_Row_G1_L15::Move_One_Row_G1_L15(const GridSlideData& d) : Tilt_Board(d) { rules_.low_coin_arg = "Coin"; }

void Move_One_Row_G1_L15::describe(Describe<Move_One_Row_G1_L15>& d) {
  d.op("rot_fun", &Puzzle::held<&Move_One_Row_G1_L15::rot_fun>)
      .op("move_enab_fun", &Puzzle::held<&Move_One_Row_G1_L15::move_enab_fun>);
}

bool Move_One_Row_G1_L15::on_rotor(int c) const { return std::find(std::begin(kRotor), std::end(kRotor), c) != std::end(kRotor); }

void Move_One_Row_G1_L15::button_pressed(int d) {
  // Stored before the blocks move. The turn reads it when it starts, so a second sideways press
  // made before then decides the way.
  if (sideways(d)) rot_dir = d;
  Tilt_Board::button_pressed(d);
}

void Move_One_Row_G1_L15::visiting(int i, int k, int d) {
  if (d == 3) log_info(std::to_string(i) + "..vall...arr" + std::to_string(k));
}

// One cell; a sideways move that leaves a block on the rotor turns it,
// unless a turn is already on its way: then, and after up and down, the
// move's check follows.
bool Move_One_Row_G1_L15::b_move_fun(int k, int d) {
  clip_pos = block_cell(k);
  const int to = destination(clip_pos, d, true);
  if (to == 0 || move_block(clip_pos, to) == 0) return false;
  bool loaded = false;
  // Any block on the rotor counts, not just the one that moved. The first such move in a press
  // asks for the turn, and the later ones find rot_start set and ask for the check.
  for (int j = 1; j <= total_objects; ++j) loaded = loaded || on_rotor(block_cell(j));
  if (sideways(d) && loaded && !rot_start) {
    rot_start = true;
    invoke("rot_fun", kTurnAfter);
  } else {
    invoke("check_fun", kCheck);
  }
  return true;
}

// A quarter turn of the blocks on the rotor, the way of the latest
// sideways press; the cells are cleared first so no block overwrites another.
void Move_One_Row_G1_L15::rot_fun() {
  // The blocks may have left the rotor since the turn was requested. This path never schedules
  // move_enab_fun, so it must reset both flags itself.
  if (std::all_of(std::begin(kRotor), std::end(kRotor), [this](int c) { return free_cell(c); })) {
    move = true;
    rot_start = false;
    return;
  }
  const bool left = rot_dir == 1;
  log_info(left ? "rott111" : "rott222");
  // Next cell of 15, 16, 21, 22 (in that order) for each way.
  static constexpr int kLeft[4] = {21, 15, 22, 16};
  // The slot in kRotor picks the entry: a block on 16 has slot 1, so left takes it to 15 and right
  // to 22. Left runs counterclockwise, right clockwise.
  static constexpr int kRight[4] = {16, 22, 15, 21};
  const int* next = left ? kLeft : kRight;
  // This would wipe a wall as well, so the four cells must be open in the record.
  for (int c : kRotor)
    if (Property* p = cell_prop(c)) p->id = "empty";
  std::vector<int> turned;
  for (int k = 1; k <= total_objects; ++k) {
    const int at = block_cell(k);
    const auto* i = std::find(std::begin(kRotor), std::end(kRotor), at);
    if (i == std::end(kRotor)) continue;
    const int to = next[i - std::begin(kRotor)];
    block_prop(k)->pos = to;
    if (Property* p = cell_prop(to)) p->id = std::to_string(k);
    turned.push_back(k);
  }
  for (int k : turned) show_block_move(k);
  if (GameObject* round = board_root().find_child("round")) {
    // The old tween has to go before the angle is read, because the new end angle is measured from
    // it.
    tweens().kill(round, true);
    const float z = round->local_euler_angles().z;
    tweens().local_rotate_z(round, left ? z + 45 : z - 45, kTurn);
  } else {
    log_error(type_name() + ": no round");
  }
  invoke("move_enab_fun", kInputAfterTurn);
}

void Move_One_Row_G1_L15::move_enab_fun() {
  move = true;
  rot_start = false;
}

void Move_One_Row_G1_L15::show_glow(int k, bool on) {
  GameObject* b = block(k);
  if (GameObject* glow = b ? b->find_child("glow") : nullptr)
    glow->set_active(on);
  else
    log_error(type_name() + ": no " + numbered("b", k) + "/glow");
}

void Move_One_Row_G1_L15::check_fun() {
  int count = 0;
  if (!skip_val) count = count_on_target(total_objects, [this](int k, bool on) { show_glow(k, on); });
  const bool enough = count >= total_objects;
  if (!enough && !skip_val && !solved()) rot_start = false;
  finish_check(enough);
}

// The turn the close cancelled must not hold back the next one.
void Move_One_Row_G1_L15::reset_board() {
  rot_start = false;
  Tilt_Board::reset_board();
}

void Move_One_Row_G1_L15::reset_block(int k) { show_glow(k, false); }

}  // namespace er
