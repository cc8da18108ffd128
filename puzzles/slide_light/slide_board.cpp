#include "puzzles/slide_light/slide_board.h"

#include <algorithm>

#include "puzzles/common/grid.h"

namespace er {

namespace {

constexpr int kMaxRow = 32;
constexpr int kMaxCells = 1024;

struct Place {
  int row = 0;  // 1-based; 0 outside the board
  int col = 0;  // 1-based place in the row
};

int row_length(const SlideBoard& b, int row) { return b.hexa() && row % 2 == 0 ? b.row_count2 : b.row_count; }

// Row and place of cell n by the rows' lengths alone (walls included).
Place place_of(const SlideBoard& b, int n) {
  if (!b.has_cell(n) || b.row_count < 1) return {};
  if (!b.hexa()) {
    const GridCell c = grid_cell(n, b.row_count);
    return {c.row, c.col};
  }
  int first = 1;
  for (int row = 1; first <= b.total_boxes; ++row) {
    const int len = row_length(b, row);
    if (n < first + len) return {row, n - first + 1};
    first += len;
  }
  return {};
}

// The cell at a row and place, or 0 outside the board.
int cell_at(const SlideBoard& b, Place p) {
  if (p.row < 1 || p.col < 1 || p.col > row_length(b, p.row)) return 0;
  int first = 1;
  for (int row = 1; row < p.row; ++row) first += row_length(b, row);
  const int n = first + p.col - 1;
  return b.has_cell(n) ? n : 0;
}

int hexa_step(const SlideBoard& b, int n, int button) {
  const Place p = place_of(b, n);
  if (p.row == 0) return 0;
  // A short row sits half a cell to the right: its place j touches places
  // j and j + 1 of the long rows above and below.
  const bool short_row = p.row % 2 == 0;
  const int lean_right = short_row ? 1 : 0;  // the upper and lower right neighbour's shift
  Place t = p;
  switch (button) {
    case 1: t = {p.row - 1, p.col + lean_right}; break;       // up-right
    case 2: t = {p.row, p.col + 1}; break;                    // right
    case 3: t = {p.row + 1, p.col + lean_right}; break;       // down-right
    case 4: t = {p.row + 1, p.col + lean_right - 1}; break;   // down-left
    case 5: t = {p.row, p.col - 1}; break;                    // left
    case 6: t = {p.row - 1, p.col + lean_right - 1}; break;   // up-left
    default: return 0;
  }
  return cell_at(b, t);
}

}  // namespace

bool SlideBoard::wall(int n) const {
  return has_cell(n) && static_cast<std::size_t>(n) <= col_arr.size() && col_arr[static_cast<std::size_t>(n - 1)] == 0;
}

int SlideBoard::open_cells() const {
  return static_cast<int>(std::count_if(col_arr.begin(), col_arr.end(), [](int c) { return c != 0; }));
}

SlideCell slide_cell(const SlideBoard& b, int n) {
  const Place p = place_of(b, n);
  if (p.row == 0 || static_cast<std::size_t>(n) > b.col_arr.size()) return {};
  const int type = b.hexa() ? (p.row % 2 == 0 ? 2 : 1) : 0;
  if (b.wall(n)) return {0, 0, type};
  return {p.row, b.col_arr[static_cast<std::size_t>(n - 1)], type};
}

int slide_step(const SlideBoard& b, int n, int button) {
  if (!b.has_cell(n) || b.wall(n)) return 0;
  int t = 0;
  if (b.hexa()) {
    t = hexa_step(b, n, button);
  } else {
    static constexpr GridDir kDir[5] = {GridDir::Up, GridDir::Left, GridDir::Right, GridDir::Up, GridDir::Down};
    if (button < 1 || button > 4) return 0;
    t = grid_step(n, kDir[button], b.row_count, b.total_boxes);
  }
  return t != 0 && !b.wall(t) ? t : 0;
}

std::vector<int> slide_path(const SlideBoard& b, int from, int button, const std::function<bool(int)>& free) {
  // The limit holds only on a board whose steps go round in a circle.
  return straight_walk(from, [&](int n) { return slide_step(b, n, button); }, free, b.total_boxes);
}

std::vector<std::string> slide_board_faults(const SlideBoard& b) {
  std::vector<std::string> out;
  if (b.row_count < 1 || b.row_count > kMaxRow || b.row_count2 < 0 || b.row_count2 > kMaxRow) {
    out.push_back("row lengths " + std::to_string(b.row_count) + "/" + std::to_string(b.row_count2) + " outside 1.." +
                  std::to_string(kMaxRow));
    return out;
  }
  if (b.total_boxes < 1 || b.total_boxes > kMaxCells) {
    out.push_back("total_boxes " + std::to_string(b.total_boxes) + " outside 1.." + std::to_string(kMaxCells));
    return out;
  }
  const Place last = place_of(b, b.total_boxes);
  if (last.col != row_length(b, last.row)) out.push_back("total_boxes " + std::to_string(b.total_boxes) + " ends inside a row");
  if (static_cast<int>(b.col_arr.size()) != b.total_boxes) {
    out.push_back("col_arr has " + std::to_string(b.col_arr.size()) + " entries for " + std::to_string(b.total_boxes) +
                  " cells");
    return out;
  }
  for (int n = 1; n <= b.total_boxes; ++n) {
    const int c = b.col_arr[static_cast<std::size_t>(n - 1)];
    if (c != 0 && c != place_of(b, n).col) {
      out.push_back("col_arr gives cell " + std::to_string(n) + " column " + std::to_string(c));
      break;
    }
  }
  const int open = b.open_cells();
  if (b.ans_chk_cnt < 1 || b.ans_chk_cnt > open)
    out.push_back("ans_chk_cnt " + std::to_string(b.ans_chk_cnt) + " outside 1.." + std::to_string(open));
  return out;
}

}  // namespace er
