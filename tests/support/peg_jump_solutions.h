#pragma once
// Jumps (from, into) that leave a peg board's remaining count, kept as data
// so that a board's test and a level's test jump the same pegs. The moves are
// what the search of tests/puzzles/peg_jump/peg_jump_test.cpp finds.
#include <string_view>
#include <utility>
#include <vector>

namespace er::test {

inline std::vector<std::pair<int, int>> peg_jump_solution(std::string_view copy) {
  if (copy == "Swap_Puzzle2_G2_L2")
    return {{13, 25}, {15, 13}, {2, 14},  {3, 15},  {5, 3},   {7, 19},  {11, 9},  {15, 13}, {3, 15},  {16, 14},
            {13, 15}, {18, 16}, {15, 17}, {23, 11}, {12, 10}, {21, 23}, {19, 21}, {24, 22}, {21, 23}, {29, 17},
            {27, 29}, {25, 27}, {30, 28}, {33, 21}, {35, 33}, {32, 34}, {34, 22}, {21, 23}, {23, 11}, {10, 12}};
  return {};
}

}  // namespace er::test
