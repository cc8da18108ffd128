#pragma once
// Boards of cells numbered row by row from the top left, 1..n, `width` to a
// row (the last row may be shorter): a cell's row and column, and a step
// from a cell to its neighbour in a direction, off the board or into a wall
// giving no cell.
#include <functional>
#include <vector>

namespace er {

struct GridCell {
  int row = 0;  // 1-based
  int col = 0;  // 1-based
};

enum class GridDir { Up, Right, Down, Left };

// The four directions in the order boards list their neighbours.
inline constexpr GridDir kGridDirs[4] = {GridDir::Up, GridDir::Right, GridDir::Down, GridDir::Left};

// Row and column of cell i; {0, 0} when width < 1 or i < 1.
GridCell grid_cell(int i, int width);

// The cell number at a row and column; 0 outside the board of n cells.
int grid_index(GridCell c, int width, int n);

// The neighbour of cell i one step in d, or 0: off the board of n cells, from
// or to a cell `wall` names (when given).
int grid_step(int i, GridDir d, int width, int n, const std::function<bool(int)>& wall = {});

// The cells a straight slide from `from` passes, in order: each the `next` of
// the one before (0: none), while `free` holds it, at most `limit` of them.
std::vector<int> straight_walk(int from, const std::function<int(int)>& next, const std::function<bool(int)>& free,
                               int limit);

}  // namespace er
