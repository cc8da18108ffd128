/*
 * Holds the rules of the light grid without touching scene objects: which cells are open, whether
 * a board's numbers fit together, and which cells a piece lights. Cells are numbered from 1, row
 * after row, while col_arr starts at 0.
 */
#include "puzzles/drag_light/light_board.h"

#include <algorithm>

namespace er {

namespace {
constexpr int kMaxRow = 32;
constexpr int kMaxCells = 1024;
}  // namespace

bool LightBoard::open(int i) const {
  // The size test covers a col_arr shorter than the board; cells without an entry count as
  // blocked.
  return has_cell(i) && static_cast<std::size_t>(i) <= col_arr.size() && col_arr[static_cast<std::size_t>(i - 1)] == 1;
}

int LightBoard::open_cells() const {
  return static_cast<int>(std::count(col_arr.begin(), col_arr.end(), 1));
}

std::vector<std::string> light_board_faults(const LightBoard& b) {
  std::vector<std::string> out;
  if (b.row_count < 1 || b.row_count > kMaxRow) {
    out.push_back("row_count " + std::to_string(b.row_count) + " outside 1.." + std::to_string(kMaxRow));
    // Stops here because the checks below divide by row_count.
    return out;
  }
  // light_of walks at most row_count - 1 steps each way, so a taller board would be lit only in
  // part: with 6 columns and 8 rows, a piece in the top row would miss rows 7 and 8.
  if (b.total_boxes < b.row_count || b.total_boxes > kMaxCells || b.total_boxes % b.row_count != 0)
    out.push_back("total_boxes " + std::to_string(b.total_boxes) + " is not a whole number of rows");
  else if (b.total_boxes / b.row_count > b.row_count)
    out.push_back("more rows than columns");
  if (static_cast<int>(b.col_arr.size()) != b.total_boxes)
    out.push_back("col_arr has " + std::to_string(b.col_arr.size()) + " entries for " + std::to_string(b.total_boxes) +
                  " cells");
  for (std::size_t i = 0; i < b.col_arr.size(); ++i)
    if (b.col_arr[i] != 0 && b.col_arr[i] != 1) {
      out.push_back("col_arr entry " + std::to_string(i) + " is neither 0 nor 1");
      break;
    }
  const int open = b.open_cells();
  if (b.total_objects < 1 || b.total_objects > open)
    out.push_back("total_objects " + std::to_string(b.total_objects) + " outside 1.." + std::to_string(open));
  if (b.ans_chk_cnt < 1 || b.ans_chk_cnt > open)
    out.push_back("ans_chk_cnt " + std::to_string(b.ans_chk_cnt) + " outside 1.." + std::to_string(open));
  return out;
}

// Lists each cell once, which the counting in give_light needs. In drag_hit_puzzle_G3_L12, cell 8
// lights itself, 9 to 11, 2, 14, 20, 26 and 32; blocks at 7 and 12 end the row.
std::vector<int> light_of(const LightBoard& b, int c, std::vector<int>* looked_up) {
  std::vector<int> out;
  if (!b.open(c) || b.row_count < 1) return out;
  out.push_back(c);
  const int rc = b.row_count;
  const int row = (c - 1) / rc;
  const int steps[4] = {1, -1, -rc, rc};
  for (int w = 0; w < 4; ++w)
    for (int s = 1; s < rc; ++s) {
      const int n = c + s * steps[w];
      if (w == 2 && looked_up) looked_up->push_back(n);
      // Going on instead of stopping lets looked_up receive the numbers beyond the edge too.
      if (!b.has_cell(n)) continue;
      if (!b.open(n)) break;
      // Along the row the walk ends where the row does; along the column it
      // never leaves the column.
      if (w < 2 && (n - 1) / rc != row) break;
      out.push_back(n);
    }
  return out;
}

}  // namespace er
