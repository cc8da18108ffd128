#pragma once
// The moves that solve each grid slide board, kept as data so that the
// kind's test and a test over every view scene play the same;
// grid_slide_search.h searches those of the boards kept empty here.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace er::test {

// A move: block k by button d on the slide boards; a press of button d (k 0)
// on the tilt boards.
struct GridSlideMove {
  int block, d;
};

struct GridSlideMoves {
  std::string name;
  std::size_t fewest;
  // The slides were found once by a search too slow for a test (tens of
  // thousands to millions of placements), as were the presses of the tilt
  // board of game 3 level 7; empty: grid_slide_search.h searches the presses.
  std::vector<GridSlideMove> kept;
  bool move_one = false, pos_fixed = false;
};

inline const std::vector<GridSlideMoves>& grid_slide_moves() {
  auto slides = [](std::initializer_list<std::pair<int, int>> v) {
    std::vector<GridSlideMove> out;
    for (const auto& m : v) out.push_back({m.first, m.second});
    return out;
  };
  auto presses = [](const std::string& buttons) {
    std::vector<GridSlideMove> out;
    for (char c : buttons) out.push_back({0, c - '0'});
    return out;
  };
  static const std::vector<GridSlideMoves> v = {
      {"Move_Row_Col_Arrow_G1_L3", 10,
       slides({{3, 4}, {2, 2}, {2, 4}, {1, 2}, {4, 4}, {2, 2}, {1, 4}, {3, 2}, {4, 2}, {3, 4}})},
      {"Move_Row_Col_Arrow_G1_L5", 18,
       slides({{1, 4}, {4, 4}, {3, 2}, {2, 2}, {2, 4}, {2, 2}, {4, 1}, {1, 3}, {1, 2}, {1, 4}, {2, 1}, {3, 4}, {3, 2},
               {3, 4}, {3, 1}, {3, 3}, {4, 3}, {3, 2}})},
      {"Move_Row_Col_Arrow_G1_L8", 16,
       slides({{1, 4}, {3, 4}, {4, 4}, {2, 2}, {2, 4}, {1, 2}, {2, 3}, {2, 1}, {2, 4}, {2, 2}, {2, 3}, {1, 1}, {2, 4},
               {1, 2}, {1, 3}, {2, 3}})},
      {"Move_Row_Col_Arrow_G1_L9", 8,
       slides({{1, 3}, {2, 1}, {3, 4}, {3, 1}, {4, 1}, {4, 4}, {2, 2}, {2, 3}})},
      {"Move_Row_Col_Arrow_G1_L10", 16,
       slides({{1, 4}, {3, 3}, {3, 2}, {3, 4}, {4, 4}, {1, 2}, {4, 3}, {1, 3}, {1, 2}, {4, 1}, {4, 4}, {3, 2}, {3, 4},
               {3, 2}, {4, 1}, {2, 3}})},
      {"Move_Row_Col_Arrow_G1_L11", 17,
       slides({{5, 4}, {5, 1}, {2, 4}, {1, 2}, {2, 2}, {1, 4}, {1, 2}, {5, 2}, {5, 3}, {1, 1}, {5, 1}, {3, 1}, {3, 4},
               {3, 2}, {4, 1}, {4, 4}, {5, 2}})},
      {"Move_Row_Col_Arrow_G1_L12", 23,
       slides({{3, 2}, {2, 3}, {3, 4}, {2, 2}, {1, 3}, {3, 1}, {2, 4}, {1, 2}, {2, 2}, {1, 4}, {3, 4}, {1, 1}, {3, 2},
               {1, 4}, {1, 2}, {4, 4}, {4, 1}, {4, 4}, {4, 1}, {4, 4}, {2, 1}, {4, 2}, {2, 4}})},
      {"Move_Row_Col_Arrow_G1_L13", 18,
       slides({{4, 2}, {2, 3}, {4, 1}, {2, 4}, {4, 3}, {3, 2}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {1, 2}, {1, 3}, {1, 2},
               {2, 1}, {2, 4}, {2, 1}, {3, 4}, {4, 2}})},
      {"Move_Row_Col_Arrow_G1_L14", 14,
       slides({{1, 1}, {3, 4}, {1, 4}, {1, 2}, {1, 3}, {1, 1}, {4, 2}, {3, 3}, {4, 3}, {2, 1}, {2, 4}, {2, 1}, {2, 3},
               {3, 1}})},
      {"Move_Row_Col_Arrow_G1_L15", 17,
       slides({{1, 1}, {2, 2}, {3, 3}, {1, 2}, {1, 4}, {1, 2}, {4, 2}, {4, 3}, {4, 1}, {4, 4}, {4, 1}, {4, 4}, {3, 2},
               {3, 4}, {3, 1}, {2, 3}, {2, 1}})},
      {"Move_Row_Col_Arrow_G1_L16", 13,
       slides({{1, 1}, {1, 3}, {4, 3}, {3, 2}, {3, 3}, {4, 1}, {4, 4}, {3, 1}, {1, 4}, {4, 1}, {1, 3}, {2, 2}, {3, 4}})},
      {"Move_Row_Col_Arrow_G3_L1", 12,
       slides({{3, 1}, {4, 2}, {2, 4}, {2, 1}, {3, 3}, {1, 2}, {1, 4}, {3, 1}, {5, 3}, {4, 3}, {4, 2}, {5, 2}})},
      {"Move_Row_Col_Arrow_G3_L9", 19,
       slides({{3, 4}, {3, 1}, {2, 4}, {2, 2}, {4, 4}, {4, 1}, {1, 4}, {1, 2}, {1, 4}, {1, 2}, {3, 3}, {1, 1}, {2, 1},
               {3, 4}, {3, 2}, {4, 2}, {3, 4}, {3, 1}, {4, 4}})},
      {"Move_Row_Col_Arrow_G3_L11", 11,
       slides({{4, 2}, {3, 2}, {2, 2}, {1, 2}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {3, 2}, {4, 3}, {3, 1}})},
      {"Move_Row_Col_Arrow_G5_L4", 16,
       slides({{1, 2}, {1, 4}, {1, 2}, {3, 1}, {3, 4}, {3, 1}, {4, 4}, {4, 1}, {4, 3}, {5, 3}, {3, 2}, {1, 4}, {2, 1},
               {2, 3}, {2, 2}, {2, 4}})},
      {"Move_Row_Col_Arrow_G8_L2", 13,
       slides({{1, 2}, {3, 1}, {2, 4}, {2, 2}, {1, 3}, {4, 3}, {4, 1}, {3, 4}, {3, 2}, {2, 3}, {2, 1}, {1, 1}, {4, 4}})},
      {"Move_Row_Col_Multi1_G1_L7", 9, {}, true, false},
      {"Move_Row_Col_Multi1_G3_L7", 17, presses("22443223441144443"), true, false},
      {"Move_Row_Col_Multi1_G5_L20", 15, {}, false, false},
      {"Move_Row_Col_Multi1_G5_L6", 25, {}, false, true},
      {"Move_Row_Col_Multi1_G8_L3", 18, {}, false, true},
      // Played press by press, each press's moves, checks and turn done first.
      {"Move_One_Row_G1_L15", 11, presses("12111132111")},
  };
  return v;
}

}  // namespace er::test
