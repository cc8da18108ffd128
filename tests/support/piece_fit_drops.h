#pragma once
// The drops that fit every piece of the shipped piece fitting board, kept as
// data so that the kind's test and a test over every view scene drop the same.
#include <utility>
#include <vector>

namespace er::test {

// Each piece and the cell its anchor goes on (cells c1..c25 row by row).
inline const std::vector<std::pair<int, int>>& piece_fit_drops() {
  static const std::vector<std::pair<int, int>> s = {{1, 1}, {2, 4}, {3, 7}, {4, 11}, {5, 10}, {6, 18}, {7, 20}};
  return s;
}

}  // namespace er::test
