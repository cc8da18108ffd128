/*
 * Keeps the state of a swap board and decides which moves its rules allow. A swap takes two calls:
 * tap_piece or lever picks the pair and holds it in mclip1_ and mclip2_, then commit exchanges
 * their slots. The loop walk and set_layout change slots without that second call. turn_wheel
 * leaves the pieces on their slots and changes which neighbour graph later taps consult.
 */
#include "puzzles/swap_move/board.h"

#include <algorithm>

namespace er::swap_move {
namespace {

// References to this list are handed to callers, so it needs static lifetime; a local vector would
// leave them dangling.
const std::vector<int> kNone;

const std::vector<int>& line_of(const std::vector<Neighbours>& lines, int slot) {
  for (const auto& l : lines)
    if (l.slot == slot) return l.next;
  return kNone;
}

}  // namespace

// Only the address of d is kept, so the data must outlive this board and its copies.
Board::Board(const BoardData& d, bool empty_mode) : d_(&d), empty_mode_(empty_mode) {
  shown_.fill(true);
  reset();
}

int Board::piece_on(int slot) const {
  for (int i = 1; i <= pieces(); ++i)
    if (val_[i] == slot) return i;
  return 0;
}

const std::vector<int>& Board::neighbours(int slot) const {
  if (slot < 1 || slot > pieces()) return kNone;
  if (d_->variant == Variant::Wheel && current_angle_ % 2 == 1) return line_of(d_->neighbours_alt, slot);
  return line_of(d_->neighbours, slot);
}

Board::Tap Board::tap_piece(int piece) {
  const int p = mclip1_;
  if (!valid_piece(piece)) return {TapKind::Ignored, p, piece};
  const bool wheel_empty_mode = d_->variant == Variant::Wheel && empty_mode_;
  if (p == 0) {
    if (!neighbours(val_[piece]).empty() && !(empty_mode_ && is_empty(piece))) {
      mclip1_ = static_cast<std::uint8_t>(piece);
      return {TapKind::Selected, 0, piece};
    }
    return {wheel_empty_mode ? TapKind::Ignored : TapKind::Wrong, 0, piece};
  }
  if (wheel_empty_mode) return {TapKind::Ignored, p, piece};
  if (piece != p && (!empty_mode_ || is_empty(piece))) {
    mclip2_ = static_cast<std::uint8_t>(piece);
    const auto& l = neighbours(val_[p]);
    const bool next = std::find(l.begin(), l.end(), val_[piece]) != l.end();
    // The slots are still unchanged here, and the pair stays held until commit. With
    // move_condition false the graph is not consulted for the second tap, but in empty mode that
    // piece must still be an empty one.
    if (next || !d_->move_condition) return {TapKind::Swap, p, piece};
    clear_selection();
    return {TapKind::Refused, p, piece};
  }
  clear_selection();
  return {TapKind::Wrong, p, piece};
}

bool Board::commit() {
  if (mclip1_ == 0 || mclip2_ == 0) return false;
  std::swap(val_[mclip1_], val_[mclip2_]);
  clear_selection();
  return true;
}

bool Board::loop_walk(int k, std::vector<Step>& steps) {
  if (k < 1 || k > static_cast<int>(d_->loops.size())) return false;
  return er::loop_walk(val_, pro_, pieces(), d_->loops[static_cast<std::size_t>(k - 1)], steps);
}

bool Board::stands_right(int piece) const {
  if (!valid_piece(piece)) return false;
  if (d_->variant == Variant::Levers) return pro_[piece] == 2;
  return er::stands_right(d_->ans_arr, d_->groups, piece, val_[piece]);
}

int Board::count() const {
  int c = 0;
  for (int i = 1; i <= d_->tested; ++i) c += stands_right(i) ? 1 : 0;
  return c;
}

void Board::reset() {
  for (int i = 0; i <= kMaxSlots; ++i) val_[i] = static_cast<std::uint8_t>(i);
  clear_selection();
}

bool Board::set_layout(const std::vector<int>& slots) {
  const int n = pieces();
  if (static_cast<int>(slots.size()) != n) return false;
  // The whole list is tested before val_ is written, so a refusal leaves the board as it was: with
  // N = 3, the list 2,2,1 fails at the second 2.
  std::array<bool, kMaxSlots + 1> used{};
  for (int s : slots) {
    if (s < 1 || s > n || used[s]) return false;
    used[s] = true;
  }
  for (int i = 1; i <= n; ++i) val_[i] = static_cast<std::uint8_t>(slots[i - 1]);
  clear_selection();
  return true;
}

Board::LeverTap Board::lever(int n) {
  if (n < 1 || n > pieces() / 2 || neighbours(n).empty()) return {LeverKind::Bad, 0, 0};
  const int p = piece_on(n);
  const int q = piece_on(neighbours(n).front());
  const int state = lever_[n];
  bool accept = false;
  LeverKind kind = LeverKind::Other;
  // Lifting needs the linked slot's piece shown and the lever slot's piece hidden; lowering needs
  // the reverse. State 2 enters neither branch and stays Other.
  if (state == 0) {
    accept = shown(q) && !shown(p);
    kind = accept ? LeverKind::Lift : LeverKind::RefusedLift;
  } else if (state == 1) {
    accept = shown(p) && !shown(q);
    kind = accept ? LeverKind::Lower : LeverKind::RefusedLower;
  }
  if (accept) {
    mclip1_ = static_cast<std::uint8_t>(p);
    mclip2_ = static_cast<std::uint8_t>(q);
    lever_[n] = state == 0 ? 1 : 0;
    // In the Levers variant a piece is right only with mark 2, so an accepted move brings count()
    // to 0.
    for (int i = 1; i <= pieces(); ++i) pro_[i] = 1;
  }
  return {kind, p, q};
}

Board::WheelTurn Board::turn_wheel() {
  const int rot = d_->rot_angle;
  if (rot == 0) return {false, false, wheel_.angle};
  bool zero = false;
  wheel_.angle += rot;
  wheel_.turns += 1;
  // Passing the bound restarts the angle but not the turn count: with rot_angle 45 and bound 90
  // the angles run 45, 90, 45 while turns reaches 3, so the graphs keep alternating.
  if (wheel_.bound != 0 && wheel_.angle > wheel_.bound) {
    zero = true;
    wheel_.angle = rot;
  }
  if (wheel_.angle % 360 == 0) {
    wheel_.angle = 0;
    wheel_.turns = 0;
  }
  set_wheel(wheel_);
  return {true, zero, wheel_.angle};
}

void Board::set_wheel(const Wheel& w) {
  wheel_ = w;
  // The graph index follows the turn count, kept within the eight wheel positions.
  current_angle_ = ((w.turns % 8) + 8) % 8;
}

}  // namespace er::swap_move
