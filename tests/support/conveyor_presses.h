#pragma once
// The buttons that solve each conveyor board from its start, in order (each
// board's shortest solution), kept as data so that a board's test and a
// test over every view scene press the same.
#include <string>
#include <vector>

#include "tests/support/garden_moves.h"

namespace er::test {

struct ConveyorPresses {
  std::string name;
  std::vector<int> presses;
};

inline const std::vector<ConveyorPresses>& conveyor_presses() {
  static const std::vector<ConveyorPresses> v = {
      {"Arrow_Move2_G0_L0", {2, 6, 7, 2, 10, 5}},  // button 10 lies past the 9 cells
      {"Arrow_Move2_G3_L1", {6, 7, 8, 5, 8, 6, 8}},
      {"Arrow_Move2_G3_L7", {1, 1, 2, 2, 2, 7, 13, 13, 15}},
      {"Arrow_Move2_G4_L9", {1, 1, 4, 7, 11, 6, 16}},
      {"Arrow_Move2_G5_L14", {1, 11, 13, 4, 13, 17, 19}},
      {"Arrow_Move2_G5_L3", {2, 7, 11, 6, 10, 16, 2, 9}},
      {"Arrow_Move2_G5_L8", {3, 10, 12, 14, 2, 2}},
      {"Arrow_Move2_G6_L2", garden::kConveyorG6L2},
      {"Arrow_Move2_G8_L5", {1, 2, 10, 2, 2, 8, 13}},
      {"Arrow_Move4_G5_L2", {2, 9, 16, 3, 9, 7, 11}},
      {"Arrow_Move4_G8_L4", {5, 10, 12, 6, 16, 18, 2}},  // a step count per button
  };
  return v;
}

}  // namespace er::test
