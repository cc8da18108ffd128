#pragma once
// Slot-cycle shifters: pieces b1..bN on fixed slots (where each piece stood
// at start), buttons btn1..btnM each carrying every piece on its loop one
// slot on, all at once; solved by the record's answer rule. move_puzzle1
// and its per-level copies take input through Global.mouse_enabled and close
// the view without a sound; move_puzzle4_color lights a glow on the pressed
// button until the check, and plays the door sound.
#include <string>
#include <vector>

#include "platform/motion/tween.h"
#include "puzzles/common/puzzle.h"
#include "puzzles/slot_cycle/board.h"

namespace er {

class Property;

class move_puzzle1 : public Puzzle {
  ER_COMPONENT(move_puzzle1, Puzzle)
 public:
  explicit move_puzzle1(const slot_cycle::BoardData& d);

  bool press = false;  // the current press has shifted; its check is pending
  int count1 = 1;      // steps of the current press done, plus one
  int st = 1;          // the button pressed last

  static void describe(Describe<move_puzzle1>& d);

  void check_fun() override;

  const slot_cycle::Board& board() const { return board_; }
  GameObject* piece(int i) const;
  GameObject* button(int k) const;

 protected:
  void setup() override;
  void click_fun() override;
  void reset_board() override;
  // The named check a completed shift schedules.
  virtual const char* check_name() const { return "check_fun"; }
  virtual void pressed() {}
  // Count and log; true when the rule is met.
  bool count_and_log();

 private:
  Property* prop(int i) const;
  void sync();
  void press_button(int k);

  const slot_cycle::BoardData& data_;
  slot_cycle::Board board_;
  std::vector<Ref<GameObject>> pieces_;  // index 1..N
  std::vector<Ref<GameObject>> buttons_;  // index 1..M
};

class move_puzzle4_color : public move_puzzle1 {
  ER_COMPONENT(move_puzzle4_color, move_puzzle1)
 public:
  explicit move_puzzle4_color(const slot_cycle::BoardData& d);

  // Scene field: a press lights the pressed button's glow until the check.
  bool path_glow = true;

  static void describe(Describe<move_puzzle4_color>& d);

  void check_fun() override;
  GameObject* glow(int k) const;

 protected:
  const char* check_name() const override { return "chk_fun"; }
  void pressed() override;
  void reset_board() override;
};

void register_slot_cycle_components();

}  // namespace er
