/*
 * Converts between cell numbers and rows and columns, with 0 meaning no cell. A step goes from
 * number to coordinates, moves one of them and converts back, so grid_index alone judges the
 * board's edges.
 */
#include "puzzles/common/grid.h"

namespace er {

GridCell grid_cell(int i, int width) {
  if (width < 1 || i < 1) return {};
  return {(i - 1) / width + 1, (i - 1) % width + 1};
}

int grid_index(GridCell c, int width, int n) {
  if (width < 1 || c.row < 1 || c.col < 1 || c.col > width) return 0;
  // Computed in long long so a large row cannot overflow before the test against n. At width 4,
  // row 2 and column 3 give 7.
  const long long i = static_cast<long long>(c.row - 1) * width + c.col;
  return i <= n ? static_cast<int>(i) : 0;
}

int grid_step(int i, GridDir d, int width, int n, const std::function<bool(int)>& wall) {
  if (i < 1 || i > n) return 0;
  GridCell c = grid_cell(i, width);
  switch (d) {
    case GridDir::Up: --c.row; break;
    case GridDir::Right: ++c.col; break;
    case GridDir::Down: ++c.row; break;
    case GridDir::Left: --c.col; break;
  }
  const int t = grid_index(c, width, n);
  if (t == 0 || (wall && (wall(i) || wall(t)))) return 0;
  return t;
}

std::vector<int> straight_walk(int from, const std::function<int(int)>& next, const std::function<bool(int)>& free,
                               int limit) {
  std::vector<int> out;
  for (int n = next(from); n != 0 && free(n) && static_cast<int>(out.size()) < limit; n = next(n)) out.push_back(n);
  return out;
}

}  // namespace er
