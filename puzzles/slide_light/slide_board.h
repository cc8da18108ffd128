#pragma once
// The board of a slide-and-light grid as data: cells numbered row by row
// from the top left, walls among them, and the straight slides of a piece.
// A square board has `row_count` cells to a row and four directions; a
// hexagonal board has rows of `row_count` and `row_count2` cells in turn,
// the shorter rows set half a cell to the right, and six directions.
#include <functional>
#include <string>
#include <vector>

namespace er {

struct SlideBoard {
  int total_boxes = 0;
  int row_count = 0;   // cells in a row (hexagonal: the odd rows)
  int row_count2 = 0;  // hexagonal: cells in the even rows; 0 on a square board
  int ans_chk_cnt = 0;
  std::vector<int> col_arr;  // entry i - 1: 0 when cell i is a wall, else its column (place in its row)

  bool hexa() const { return row_count2 > 0; }
  // Arrow buttons: 4 on a square board (left, right, up, down), 6 on a
  // hexagonal one (up-right, right, down-right, down-left, left, up-left).
  int buttons() const { return hexa() ? 6 : 4; }
  bool has_cell(int n) const { return n >= 1 && n <= total_boxes; }
  bool wall(int n) const;
  int open_cells() const;
};

// Where a cell lies: its row (0 for a wall), its column (0 for a wall) and
// the type of its row (hexagonal: 1 for the long rows, 2 for the short ones;
// square: 0). {0, 0, 0} outside the board.
struct SlideCell {
  int row = 0;
  int col = 0;
  int type = 0;
};
SlideCell slide_cell(const SlideBoard& b, int n);

// The neighbour of cell n along arrow button `button`, or 0: off the board,
// past the end of a row, from or into a wall, or no such button.
int slide_step(const SlideBoard& b, int n, int button);

// The cells a slide from `from` along `button` passes, in order: it goes on
// while the next cell exists and `free` holds for it.
std::vector<int> slide_path(const SlideBoard& b, int from, int button, const std::function<bool(int)>& free);

// Faults of a board's data; empty when it is sound.
std::vector<std::string> slide_board_faults(const SlideBoard& b);

}  // namespace er
