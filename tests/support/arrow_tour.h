#pragma once
// The one complete tour of the arrow graph, kept as data so that the kind's
// test and a test over every view scene press the same nodes.
#include <vector>

namespace er::test {

inline const std::vector<int>& arrow_tour() {
  static const std::vector<int> v = {7, 3, 1, 8, 4, 6, 10, 11, 9, 5, 2, 12};
  return v;
}

}  // namespace er::test
