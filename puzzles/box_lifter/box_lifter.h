#pragma once
// The linked box lifter: five boxes "bg/b1".."bg/b5" stand at one of five
// levels; buttons 1..5 raise their box (Property.have_box) one level and
// 6..10 lower it, and each press also moves a linked box as the link table
// says. Solved with every box at the copy's target level.
#include <array>
#include <string>
#include <vector>

#include "puzzles/common/puzzle.h"

namespace er {

class Property;

struct BoxLifterData {
  std::string name;
  PuzzleClue clue;
  int target_level = 0;
};

class Box_Move : public Puzzle {
  ER_COMPONENT(Box_Move, Puzzle)
 public:
  explicit Box_Move(const BoxLifterData& d);

  static constexpr int total_objects = 5;
  static constexpr int kLevels = 5;
  static constexpr int kButtons = 10;
  // Local y of each level, bottom first.
  static constexpr std::array<float, kLevels> val_arr = {-1.28f, -0.651f, 0.0f, 0.62f, 1.25f};
  // Per button 0..10: the linked box (0: none) and its direction (1 up, -1 down).
  struct Link {
    int box;
    int dir;
  };
  static const std::array<Link, kButtons + 1> connection_arr;

  int target_level() const { return target_; }
  // The level box i (1..5) stands at; -1 outside the boxes.
  int level_of(int i) const;

  static void describe(Describe<Box_Move>& d);

  void check_fun() override;
  // Moves the first ball whose level boxes 1..4 all stand at, then checks.
  void ball_fun();

 protected:
  void setup() override;
  bool takes(const GameObject& hit) const override;
  void click_fun() override;
  void reset_board() override;

 private:
  GameObject* box(int i) const;
  Property* box_prop(int i) const;
  void step_box(int i, int dir);

  int target_;
  std::vector<Ref<GameObject>> boxes_;  // index 1..5
};

// Registers both copies; safe to call more than once.
void register_box_lifter_components();

}  // namespace er
