#pragma once
// The twin walkers' fewest presses, searched, so that the kind's test and a
// test over every view scene press the same arrows.
#include <map>
#include <queue>
#include <utility>
#include <vector>

#include "puzzles/twin_walk/twin_walk.h"

namespace er::test {

// Token `token` tapped, then its arrow `button` (1 left, 2 right, 3 up, 4 down).
struct TwinPress {
  int token, button;
};

// Breadth first over the two cells: the fewest presses to both goals that
// never leave a token on a danger cell, by the kind's tables.
inline std::vector<TwinPress> twin_walk_presses() {
  using Board = Move_Red_Blue_G3_L14;
  using Cells = std::pair<int, int>;
  auto open = [](int from, int by, int other) {
    const int t = from + by;
    if (t < 1 || t > Board::total_boxes || Board::col_arr[static_cast<std::size_t>(t - 1)] == 0 || t == other) return 0;
    if ((by == 1 || by == -1) && (t - 1) / 10 != (from - 1) / 10) return 0;
    return t;
  };
  auto danger = [](int c) {
    for (int d : Board::danger_arr)
      if (d == c) return true;
    return false;
  };
  const int by[5] = {0, -1, 1, -10, 10};
  const Cells start{Board::b_pos_arr[1], Board::b_pos_arr[2]};
  const Cells goal{Board::ans_pos_arr[1], Board::ans_pos_arr[2]};
  std::map<Cells, std::pair<Cells, TwinPress>> from;
  std::queue<Cells> q;
  from[start] = {start, {0, 0}};
  q.push(start);
  while (!q.empty() && !from.count(goal)) {
    const Cells s = q.front();
    q.pop();
    for (int token = 1; token <= 2; ++token)
      for (int k = 1; k <= 4; ++k) {
        int mine = token == 1 ? s.first : s.second;
        int other = token == 1 ? s.second : s.first;
        const int t = open(mine, by[k], other);
        if (t == 0) continue;  // the arrow is not shown
        mine = t;
        if (const int u = open(other, -by[k], mine)) other = u;
        const Cells next = token == 1 ? Cells{mine, other} : Cells{other, mine};
        if (danger(next.first) || danger(next.second)) continue;
        if (from.emplace(next, std::make_pair(s, TwinPress{token, k})).second) q.push(next);
      }
  }
  std::vector<TwinPress> out;
  if (!from.count(goal)) return out;
  for (Cells c = goal; c != start; c = from[c].first) out.insert(out.begin(), from[c].second);
  return out;
}

}  // namespace er::test
