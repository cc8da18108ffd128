#pragma once
// The buttons of the gated path boards' shortest solution (both copies share
// the board), kept as data so that the kind's test and a test over every view
// scene press the same.
#include <vector>

namespace er::test {

inline const std::vector<int>& gated_path_shortest() {
  static const std::vector<int> v = {3, 2, 1, 4, 4, 3, 3, 2, 2, 1, 4, 3, 3, 4, 3, 3, 2, 2, 1, 4, 3, 4, 3};
  return v;
}

}  // namespace er::test
