#pragma once
// The frog exchange: seven places in a row hold the frogs b1..b3 of one side,
// the empty place b4 and the frogs b5..b7 of the other. A tapped frog steps
// into the empty place or hops over one frog into it, the first side only
// towards higher slots, the other only towards lower ones. Solved when the
// sides have changed ends.
#include <array>
#include <vector>

#include "platform/core/math.h"
#include "platform/motion/tween.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

using FrogJumpData = CopyRecord;

class Frog_Puzzle_G5_L15 : public Puzzle {
  ER_COMPONENT(Frog_Puzzle_G5_L15, Puzzle)
 public:
  explicit Frog_Puzzle_G5_L15(const FrogJumpData& d);
  static void describe(Describe<Frog_Puzzle_G5_L15>& d);

  static constexpr int total_objects = 7;
  static constexpr int empty_val = 4;

  // The frog being moved, and the empty place.
  Ref<GameObject> mclip1;
  Ref<GameObject> mclip2;
  Sequence scale_Sequence;

  // Row s: the slots the piece in slot s may move to (one or two away).
  static const std::vector<int>& moves_from(int slot);
  bool playing() const { return playing_; }
  GameObject* piece(int i) const;

  void check_fun() override;
  void move_enab_fun() { move = true; }

 protected:
  void setup() override;
  void click_fun() override;
  void reset_board() override;

 private:
  Property* prop(const GameObject* o) const;
  void refuse(GameObject& p, float pause);

  std::array<Ref<GameObject>, 8> pieces_{};  // index 1..7
  bool playing_ = false;
};

void register_frog_jump_components();

}  // namespace er
