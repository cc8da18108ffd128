#pragma once
// The letter ring's moves: a ball taken from its slot and put back at
// another, by the presses a player makes, and the slot list that solves the
// shipped ring, so that the kind's test and a test over every view scene
// play the same.
#include <string>
#include <vector>

#include "level/hub/property.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/letter_ring/letter_ring.h"

namespace er::test {

// The balls slot by slot once the ring spells its word.
inline const std::vector<int>& letter_ring_answer() {
  static const std::vector<int> s = {5, 1, 7, 8, 6, 9, 0, 2, 4, 3};
  return s;
}

// The slot list the balls show: entry s is the ball whose slot is s.
inline std::vector<int> shown_order(const Letter_Arrange_G3_L10& r) {
  std::vector<int> order(10, -1);
  for (int i = 0; i < 10; ++i) {
    const int v = r.ball(i)->get_component<Property>()->val;
    if (v >= 0 && v < 10) order[static_cast<std::size_t>(v)] = i;
  }
  return order;
}

// Presses on the turn buttons (the shorter way), the ball and the display
// that move the ball at slot `from` to slot `to`.
template <class Tap>
void move_ball(Tap&& tap, const Letter_Arrange_G3_L10& r, int from, int to) {
  auto turn_to = [&](int slot) {
    while (r.rotator_slot() != slot) tap((slot - r.rotator_slot() + 10) % 10 <= 5 ? "rot_btn1" : "rot_btn2");
  };
  turn_to(from);
  tap(numbered("b", shown_order(r)[static_cast<std::size_t>(from)]));
  turn_to(to);
  tap("rotator/ball");
}

}  // namespace er::test
