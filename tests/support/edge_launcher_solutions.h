#pragma once
// The launchers of each edge launcher board in an order that fills every open
// cell, kept as data so that a board's test and a level's test fire the same
// shots.
#include <string_view>
#include <vector>

namespace er::test {

inline std::vector<int> edge_launcher_solution(std::string_view copy) {
  if (copy == "Swap_Move3_G2_L1") return {5, 8, 1, 2, 2, 3, 4, 4, 4, 6, 9, 7, 7};
  return {};
}

}  // namespace er::test
