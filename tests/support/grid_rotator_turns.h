#pragma once
// The blocks turned in order that solve each grid rotator board, kept as
// data so that the kind's test and a test over every view scene turn the same.
#include <vector>

#include "tests/support/garden_moves.h"

namespace er::test {

// The turns that built each copy's answer from the start, block by block.
struct GridRotatorTurns {
  const char* copy;
  std::vector<int> turns;
};
inline const std::vector<GridRotatorTurns>& grid_rotator_turns() {
  static const std::vector<GridRotatorTurns> v = {
      {"move_puzzle2_G1_L17", {1, 4}},    {"move_puzzle2_G1_L6", {1, 1}},  {"move_puzzle2_G3_L1", {1, 2, 2}},
      {"move_puzzle2_G3_L20", {5, 1, 9}}, {"move_puzzle2_G5_L17", {2, 1}}, {"move_puzzle2_G6_L1", garden::kTurnsG6L1},
  };
  return v;
}

}  // namespace er::test
