#pragma once
// The loop buttons that solve each slot-cycle board, kept as data so that
// the kind's test and a test over every view scene press the same.
#include <map>
#include <string>
#include <vector>

#include "tests/support/garden_moves.h"

namespace er::test {

// A press order that solves each copy from the start arrangement (the
// shortest where a short one is known), each state before the last press
// unsolved.
inline const std::map<std::string, std::vector<int>>& slot_cycle_presses() {
  static const std::map<std::string, std::vector<int>> s = {
      {"move_puzzle1", {12, 4, 12, 3, 11, 9, 11, 1, 6, 11, 8, 4, 4, 2, 4, 6, 1, 2, 12, 7}},
      {"move_puzzle1_G1_L16", {1, 2, 3, 1, 1, 2, 3}},
      {"move_puzzle1_G3_L9", {7, 11, 12, 3}},
      {"move_puzzle1_G4_L1", {1, 2, 2, 7, 8, 7, 5, 5}},
      {"move_puzzle1_G4_L2", {1, 1, 2, 2, 3, 3, 4}},
      {"move_puzzle1_G5_L1", {2, 3, 3, 1, 1, 4, 3, 4, 2, 4, 2}},
      {"move_puzzle1_G5_L2", {3, 4, 4, 2, 1, 4, 4, 3, 1, 3}},
      {"move_puzzle1_G5_L11", {2, 5, 3, 1, 1, 6, 8}},
      {"move_puzzle1_G5_L19", {1, 3, 5, 3, 4, 2, 5, 3, 4, 2, 5, 3, 4, 2, 5, 2, 5, 1, 2,
                               5, 1, 2, 5, 1, 3, 5, 3, 5, 5, 4, 5, 5, 5, 5, 5, 5, 5}},
      {"move_puzzle1_G6_L2", garden::kLoopsG6L2},
      {"move_puzzle1_G8_L9", {1, 2, 7, 4, 7, 5, 7}},
      {"move_puzzle1_G1_L2", {2, 4, 1, 1, 4}},
      {"move_puzzle1_G1_L4", {4, 1, 3, 4, 1, 3, 1}},
      {"move_puzzle1_G1_L5", {3, 2, 2, 7, 6, 1, 5, 5, 7, 1, 1}},
      {"move_puzzle1_G1_L6", {3, 5, 4, 3, 5, 3, 5, 2, 1, 5, 2, 5, 4, 2, 5, 1, 1, 5, 5, 5, 4, 5, 5}},
      {"move_puzzle1_G1_L7", {1, 3, 5, 5, 4, 2, 3, 1, 3, 4, 4, 5, 5}},
      {"move_puzzle1_G1_L9", {1, 1, 2, 3, 1}},
      {"move_puzzle1_G1_L13", {1, 3, 3, 3, 1, 2, 2, 2, 3, 2, 3, 3, 1, 3, 3, 2}},
      {"move_puzzle1_G1_L14", {1, 3, 3, 3, 2, 1, 1, 1, 3, 3, 2, 2, 3, 2, 2, 2, 2, 2, 3, 1, 1, 2, 2, 2, 2, 2, 3}},
      {"move_puzzle1_G1_L20", {9, 8, 2, 7, 3, 6, 9, 1, 2, 8, 2, 4, 4, 4, 2, 8, 4, 2, 2, 2, 8}},
      {"move_puzzle1_G3_L18", {3, 7, 4, 5, 3, 6, 6, 1, 1, 8, 1, 1, 6, 4, 1, 1, 1}},
      {"move_puzzle1_G5_L6", {4, 4, 5, 8, 4, 1, 2, 3, 3, 6, 3, 5, 5, 5, 1, 1, 2}},
      {"move_puzzle1_G5_L7", {3, 3, 2, 3, 2, 1, 3, 3, 3, 3, 3}},
      {"move_puzzle1_G5_L10", {1, 5, 4, 4, 4, 5, 5, 2, 3, 3, 3, 5, 5, 1, 1}},
      {"move_puzzle1_G5_L13", {5, 4, 2, 2, 1, 1, 3, 3, 2, 3, 3, 5, 2, 5, 3, 1, 4, 3, 3, 3, 4, 5, 3, 3, 3, 5, 3, 3, 3, 5}},
      {"move_puzzle4_color_G1_L2", {1, 1, 4, 4, 4, 5, 5, 4, 5, 5, 4, 5, 4, 2, 4, 2, 4}},
      {"move_puzzle4_color_G1_L5", {1, 1, 1, 4, 1, 4, 2, 4, 4, 1, 2, 5, 2, 3, 5, 3, 3, 3}},
      {"move_puzzle4_color_G0_L0", {5, 5, 3, 2, 1, 4, 4, 4, 5, 2, 3, 1, 1, 1, 1, 3, 3, 1, 5}},
  };
  return s;
}

}  // namespace er::test
