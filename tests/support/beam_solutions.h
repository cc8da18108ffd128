#pragma once
// The tiles of each beam board tapped in an order that leads the beam to its
// end, kept as data so that a board's test and a level's test tap the same.
#include <string_view>
#include <vector>

namespace er::test {

inline std::vector<int> beam_solution(std::string_view copy) {
  if (copy == "laser_light_puzzle") return {11, 11, 13, 23, 23, 23, 25, 25, 37, 41, 41};
  if (copy == "laser_light_puzzle_G2_L2") return {21, 44, 44, 42, 26, 48, 21, 44};
  if (copy == "laser_light_puzzle_G1_L12") return {7, 9, 9, 22};
  return {};
}

}  // namespace er::test
