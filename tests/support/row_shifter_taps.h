#pragma once
// The row shifter's button taps that solve a board, searched, so that the
// kind's test and a test over every view scene tap the same buttons.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/draw/sprite.h"
#include "puzzles/row_shifter/row_shifter.h"

namespace er::test {

// How far each row's tokens slide (right positive) so that every column holds
// its target; a row's tokens stay inside the row.
inline std::vector<int> row_shifts(const std::vector<std::vector<bool>>& rows, const std::vector<int>& targets) {
  const int cols = static_cast<int>(targets.size());
  std::vector<int> shift(rows.size(), 0);
  std::vector<int> sums(static_cast<std::size_t>(cols), 0);
  std::function<bool(std::size_t)> go = [&](std::size_t r) {
    if (r == rows.size()) return sums == targets;
    int lo = cols, hi = -1;
    for (int c = 0; c < cols; ++c)
      if (rows[r][static_cast<std::size_t>(c)]) lo = std::min(lo, c), hi = std::max(hi, c);
    if (hi < 0) return go(r + 1);
    for (int s = -lo; s < cols - hi; ++s) {
      for (int c = lo; c <= hi; ++c)
        if (rows[r][static_cast<std::size_t>(c)]) ++sums[static_cast<std::size_t>(c + s)];
      shift[r] = s;
      if (go(r + 1)) return true;
      for (int c = lo; c <= hi; ++c)
        if (rows[r][static_cast<std::size_t>(c)]) --sums[static_cast<std::size_t>(c + s)];
    }
    return false;
  };
  return go(0) ? shift : std::vector<int>{};
}

// The buttons to tap, in order, from the board's drawn tokens and answer:
// button r slides row r forward, button rows + r back; empty when no
// shifts solve it.
inline std::vector<int> row_shifter_taps(const Swap_Move10& b) {
  const int cols = b.row_cnt, rows = b.colmn_cnt;
  std::vector<std::vector<bool>> tokens(static_cast<std::size_t>(rows));
  for (int i = 1; i <= b.total_objects; ++i)
    tokens[static_cast<std::size_t>((i - 1) / cols)].push_back(b.piece(i)->get_component<SpriteRenderer>()->enabled());
  const std::vector<int> targets(b.ans_arr.begin() + 1, b.ans_arr.end());
  const std::vector<int> shifts = row_shifts(tokens, targets);
  std::vector<int> taps;
  if (static_cast<int>(shifts.size()) != rows) return taps;
  for (int r = 1; r <= rows; ++r) {
    const int s = shifts[static_cast<std::size_t>(r - 1)];
    taps.insert(taps.end(), static_cast<std::size_t>(std::abs(s)), s > 0 ? r : rows + r);
  }
  return taps;
}

}  // namespace er::test
