#pragma once
// The walk over the fixed 35-cell graph that marks every cell and ends on
// cell 35 (from cell 1), kept as data so that the kind's test and a test
// over every view scene step the same cells.
#include <vector>

namespace er::test {

inline const std::vector<int>& graph_walk_path() {
  static const std::vector<int> v = {2,  3,  4,  5,  7,  8,  11, 10, 9,  6,  13, 12, 31, 21, 20, 19, 22,
                                     30, 29, 28, 23, 25, 18, 16, 14, 15, 17, 24, 26, 27, 33, 32, 34, 35};
  return v;
}

}  // namespace er::test
