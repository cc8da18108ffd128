#pragma once
// The rules of a slot-graph swap board without any engine: which piece stands
// on which slot, the selection, the neighbour swap, the loop walk, the check,
// and the lever and wheel rules of the variants. The component drives one of
// these and shows what it does.
#include <array>
#include <cstdint>
#include <vector>

#include "puzzles/common/loop_walk.h"
#include "puzzles/swap_move/board_data.h"

namespace er::swap_move {

class Board {
 public:
  Board(const BoardData& d, bool empty_mode);

  const BoardData& data() const { return *d_; }
  int pieces() const { return d_->total_objects; }
  bool empty_mode() const { return empty_mode_; }
  void set_empty_mode(bool on) { empty_mode_ = on; }
  bool is_empty(int piece) const { return piece > d_->total_objects - d_->how_many_empty; }
  bool valid_piece(int piece) const { return piece >= 1 && piece <= d_->total_objects; }

  // The slot a piece stands on (its `val`), and its loop-walk mark (`pro`).
  int slot_of(int piece) const { return valid_piece(piece) ? val_[piece] : 0; }
  int mark(int piece) const { return valid_piece(piece) ? pro_[piece] : 0; }
  // The first piece (1..N) standing on `slot`, 0 when none.
  int piece_on(int slot) const;
  // Neighbours of a slot in the graph in force; empty for a slot out of range.
  const std::vector<int>& neighbours(int slot) const;

  // Selection: mclip1 (the selected piece) and mclip2 (the second piece of a
  // swap under way); 0 when none.
  int selected() const { return mclip1_; }
  int second() const { return mclip2_; }
  void clear_selection() { mclip1_ = mclip2_ = 0; }

  enum class TapKind {
    Selected,  // first tap: the piece is now selected
    Swap,      // second tap: the two pieces exchange places; commit() records it
    Refused,   // second tap on a piece that is not a neighbour; selection dropped
    Wrong,     // tap that fits no rule; selection dropped
    Ignored,   // tap that does nothing (the wheel board in empty-piece mode)
  };
  struct Tap {
    TapKind kind;
    int selected;  // the selected piece before the tap, 0 when none
    int tapped;
  };
  Tap tap_piece(int piece);

  // Records a swap under way: the two pieces exchange slots and the selection
  // is cleared. Returns false when no swap was under way.
  bool commit();

  // One loop walk: every piece is marked 1, then each piece of loop k (1..K)
  // moves one slot on. False when k is out of range or a step finds no piece
  // (the steps done so far stay in `steps`).
  using Step = LoopStep;
  bool loop_walk(int k, std::vector<Step>& steps);
  bool loop_walk(int k) {
    std::vector<Step> s;
    return loop_walk(k, s);
  }

  // Check.
  bool stands_right(int piece) const;
  int count() const;
  bool solved() const { return count() >= d_->tested; }

  // Every piece back on its start slot; the selection cleared. Marks stay.
  void reset();
  // Puts piece i on slots[i - 1]; refused (false, nothing changed) unless
  // `slots` is a permutation of 1..N.
  bool set_layout(const std::vector<int>& slots);

  // Levers: lever n (1..N/2) joins lever slot n with the slot linked to it.
  // A lever is down (0) or up (1); a piece is shown or hidden.
  enum class LeverKind { Lift, Lower, RefusedLift, RefusedLower, Other, Bad };
  struct LeverTap {
    LeverKind kind;
    int lever_piece;     // the piece on the lever slot (mclip1 when accepted)
    int conveyor_piece;  // the piece on the linked slot (mclip2 when accepted)
  };
  // An accepted lift or lowering leaves the pair under way (commit() records
  // it), turns the lever and marks every piece 1.
  LeverTap lever(int n);
  int lever_state(int n) const { return n >= 1 && n < kLevers ? lever_[n] : 0; }
  // Lever states other than 0 and 1 are kept as 2 (a lever that does nothing).
  void set_lever_state(int n, int state) {
    if (n >= 1 && n < kLevers) lever_[n] = static_cast<std::uint8_t>(state == 0 || state == 1 ? state : 2);
  }
  void reset_levers() { lever_.fill(0); }
  bool shown(int piece) const { return valid_piece(piece) && shown_[piece]; }
  void set_shown(int piece, bool on) {
    if (valid_piece(piece)) shown_[piece] = on;
  }

  // Wheel: each turn adds rot_angle to the wheel angle and switches the
  // graph in force.
  struct Wheel {
    int angle = 0;     // degrees (the button's `pro`)
    int turns = 0;     // turns since the last full circle (`have_box`)
    int bound = 0;     // `pos`; 0: none
  };
  struct WheelTurn {
    bool turned;          // false when rot_angle is 0
    bool zero_button;     // the bound was passed: the button's own rotation goes to zero
    int angle;            // the wheel's new angle
  };
  WheelTurn turn_wheel();
  const Wheel& wheel() const { return wheel_; }
  void set_wheel(const Wheel& w);
  int current_angle() const { return current_angle_; }

 private:
  static constexpr int kLevers = kMaxSlots / 2 + 1;
  const BoardData* d_;
  bool empty_mode_;
  // Small cells: boards are copied freely (tests search over them).
  std::array<std::uint8_t, kMaxSlots + 1> val_{};
  std::array<std::uint8_t, kMaxSlots + 1> pro_{};
  std::array<bool, kMaxSlots + 1> shown_{};
  std::array<std::uint8_t, kLevers> lever_{};
  std::uint8_t mclip1_ = 0;
  std::uint8_t mclip2_ = 0;
  Wheel wheel_;
  int current_angle_ = 0;
};

}  // namespace er::swap_move
