#pragma once
// The frogs tapped in the shortest exchange of the frog board, kept as data
// so that the kind's test and a test over every view scene tap the same.
#include <vector>

namespace er::test {

// 15 moves: each tap takes its frog into the gap.
inline const std::vector<int>& frog_jump_taps() {
  static const std::vector<int> v = {3, 5, 6, 3, 2, 1, 5, 6, 7, 3, 2, 1, 6, 7, 1};
  return v;
}

}  // namespace er::test
