#pragma once
// The one stroke that draws every edge of the shipped line drawing, kept as
// data so that the kind's test and a test over every view scene draw the same.
#include <vector>

namespace er::test {

// The nodes of an Euler path of the Line_Puzzle board, in drawing order.
inline const std::vector<int>& line_draw_stroke() {
  static const std::vector<int> s = {3, 4, 8, 3, 7, 8, 12, 11, 7, 6, 2, 1, 5, 6, 10, 5, 9, 10};
  return s;
}

}  // namespace er::test
