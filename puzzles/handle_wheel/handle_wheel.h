#pragma once
// Handle wheel locks. Handles "b1".."bN" are each off or on, shown by where
// their child "handle" stands; a press on a handle flips every handle of its
// toggle list, and the lock opens with every handle on. The sliding variant
// moves its handles sideways, takes presses without the view flag, never
// offers the skip button and switches scene objects on success.
#include <string>
#include <vector>

#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

// Entry k: the handles a press on handle k flips, in order (entry 0 unused).
using ToggleLists = std::vector<std::vector<int>>;

struct HandleWheelData {
  std::string name;
  PuzzleClue clue;
  int handles = 10;
  ToggleLists lists;
  bool sliding = false;
};

// Faults of a record (handle count, toggle lists); empty when sound.
std::vector<std::string> handle_wheel_faults(const HandleWheelData& d);

// The copies' records.
const std::vector<HandleWheelData>& handle_wheel_copies();

// States of handles 1..n (entry 0 unused) after a press on handle k.
void wheel_press(std::vector<int>& states, const ToggleLists& lists, int k);

class Wheel_puzzle : public Puzzle {
  ER_COMPONENT(Wheel_puzzle, Puzzle)
 public:
  explicit Wheel_puzzle(const HandleWheelData& d);

  const int total_objects;
  const bool sliding;
  // The list being applied.
  std::vector<int> temp_arr;

  static void describe(Describe<Wheel_puzzle>& d);
  void check_fun() override;

  GameObject* handle(int k) const;
  Property* prop(int k) const;
  // Where a handle's child stands when off and on.
  float off_place() const { return sliding ? 0.0f : 2.5f; }
  float on_place() const { return sliding ? 1.0f : 1.5f; }
  // The handle child's coordinate that shows its state (local x or y).
  float place_of(int k) const;

 protected:
  void setup() override;
  bool takes(const GameObject& hit) const override;
  void click_fun() override;
  void reset_board() override;

 private:
  const ToggleLists& lists_;
};

// The sliding variant's scene fields: what its success shows and hides.
class Wheel_puzzle_slide : public Wheel_puzzle {
  ER_COMPONENT(Wheel_puzzle_slide, Wheel_puzzle)
 public:
  using Wheel_puzzle::Wheel_puzzle;
  static void describe(Describe<Wheel_puzzle_slide>& d);
};

// Registers every copy under its own name; safe to call more than once.
void register_handle_wheel_components();

}  // namespace er
