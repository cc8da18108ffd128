#pragma once
// The board of the drag-and-light grid as data: cells numbered row by row,
// open or block, and the light of a piece standing on a cell (the cell and
// its row and column outwards up to the nearest block or the edge).
#include <string>
#include <vector>

namespace er {

struct LightBoard {
  int row_count = 0;      // cells in a row
  int total_objects = 0;  // pieces
  int total_boxes = 0;    // cells, a whole number of rows
  int ans_chk_cnt = 0;    // lit cells that solve the board
  std::vector<int> col_arr;  // entry i - 1: cell i is open (1) or a block (0)

  bool has_cell(int i) const { return i >= 1 && i <= total_boxes; }
  bool open(int i) const;
  int open_cells() const;
};

// Faults of a board's data; empty when it is sound (no board has more rows
// than columns, so every walk of a light reaches the edge).
std::vector<std::string> light_board_faults(const LightBoard& b);

// The light of a piece on open cell c, in walk order: c, the row to higher
// numbers, the row to lower numbers, the column to lower numbers, the column
// to higher numbers. `looked_up` (when given) gets every number the walk to
// lower numbers in the column looks at. Empty for a cell that is not open.
std::vector<int> light_of(const LightBoard& b, int c, std::vector<int>* looked_up = nullptr);

}  // namespace er
