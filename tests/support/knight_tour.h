#pragma once
// The knight's tour of a knight walk board, searched, so that the kind's
// test and a test over every view scene land on the same cells.
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "level/hub/property.h"
#include "puzzles/knight_walk/knight_walk.h"

namespace er::test {

// A landing order that lights every cell once, by the knight's moves; no
// move leads out of a block cell, so it can only come last.
inline std::vector<int> knight_tour(int n, int per_row, int start, const std::set<int>& blocks) {
  using Cells = std::vector<int>;
  auto row = [per_row](int i) { return (i - 1) / per_row; };
  auto jumps = [&](int a) {
    Cells out;
    if (blocks.count(a)) return out;
    for (auto [dr, dc] : {std::pair{-2, 1}, {-2, -1}, {2, -1}, {2, 1}, {-1, 2}, {-1, -2}, {1, -2}, {1, 2}}) {
      const int t = a + dr * per_row + dc;
      if (t >= 1 && t <= n && row(t) == row(a) + dr) out.push_back(t);
    }
    return out;
  };
  Cells path;
  std::set<int> lit;
  std::function<bool(int)> go = [&](int at) {
    if (static_cast<int>(lit.size()) == n) return true;
    for (int t : jumps(at)) {
      if (lit.count(t)) continue;
      lit.insert(t);
      path.push_back(t);
      if (go(t)) return true;
      lit.erase(t);
      path.pop_back();
    }
    return false;
  };
  go(start);
  return path;
}

// The board's block cells, by their cells' ids.
inline std::set<int> knight_blocks(const ches_swapp_many_posible& w) {
  std::set<int> blocks;
  for (int i = 1; i <= w.total_objects; ++i)
    if (w.cell_prop(i)->id == "block") blocks.insert(i);
  return blocks;
}

}  // namespace er::test
