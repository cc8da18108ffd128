#pragma once
// The peg-jump board: peg solitaire on a row-major grid of cells b1..bN. A
// tapped peg pulses and lights the holes it can jump into; a tap on one of
// them jumps it over the peg between, which is removed. The board is solved
// with `remining_count` pegs left, and puts itself back to its start when
// more are left and no jump remains. Every level value is a scene value; the
// copies differ in name, defaults and class-wide state only.
#include <string>
#include <vector>

#include "platform/motion/tween.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

using PegJumpData = CopyRecord;

class Swap_Puzzle2 : public Puzzle {
  ER_COMPONENT(Swap_Puzzle2, Puzzle)
 public:
  explicit Swap_Puzzle2(const PegJumpData& d);

  // Scene values.
  int total_objects = 0;      // N cells
  std::vector<int> hiden_path;   // positions that start as holes
  std::vector<int> delete_path;  // positions left out of the board
  bool cross_path = false;    // diagonal jumps as well
  int row_count = 0;          // positions per row
  int remining_count = 1;     // pegs left on a solved board

  // The selected peg, the hole of the jump under way, the jumped peg.
  Ref<GameObject> mclip1;
  Ref<GameObject> mclip2;
  Ref<GameObject> mid_mc;
  Vec3 temp_pos1{}, temp_pos2{};
  Sequence scale_Sequence;

  static constexpr int kMaxCells = 49;

  static void describe(Describe<Swap_Puzzle2>& d);

  void check_fun() override;
  void glow_remove();
  void reset_fun();

  // Jump targets of position p in the order found, and the positions jumped
  // over beside them (empty off the board).
  const std::vector<int>& targets(int p) const;
  const std::vector<int>& middles(int p) const;
  // The cell object standing at position q (the first in name order), or null.
  GameObject* at(int q) const;
  GameObject* cell(int k) const;
  bool is_peg(const GameObject* o) const;
  bool is_blocked(int k) const;
  // Pegs on the board now, and the legal jumps of all of them.
  int peg_count() const;
  int legal_jumps() const;
  // The board data held together: no piece of it is used before it is checked.
  bool playing() const { return playing_; }

 protected:
  void setup() override;
  void click_fun() override;
  void reset_board() override;

 private:
  Property* prop(const GameObject* o) const;
  void set_path();
  void stop_pulse();
  void select(GameObject& peg);
  void jump_into(GameObject& hole);
  void spin_targets();

  std::vector<Ref<GameObject>> cells_{nullptr};  // index 1..N
  std::vector<std::vector<int>> arr_;        // index 0..N
  std::vector<std::vector<int>> mid_arr_;
  bool playing_ = false;
};

void register_peg_jump_components();

}  // namespace er
