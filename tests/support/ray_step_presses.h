#pragma once
// The turret-ray board's fewest arrow presses, searched, so that the kind's
// test and a test over every view scene press the same arrows.
#include <map>
#include <queue>
#include <utility>
#include <vector>

#include "puzzles/common/grid.h"
#include "puzzles/ray_step/ray_step.h"

namespace er::test {

// Breadth first over (cell, ray counter): the fewest arrow presses from the
// start to a safe stand on the goal, by the kind's table and beams.
inline std::vector<int> ray_step_presses() {
  using Board = Move_Without_Path2_1;
  using State = std::pair<int, int>;
  auto lit = [](int cell, int count) {
    for (const auto* l : {&Board::ray_main_arr, &Board::secondray_main_arr})
      for (int c : (*l)[static_cast<std::size_t>(count)])
        if (c == cell) return true;
    return false;
  };
  const GridDir dirs[5] = {GridDir::Up, GridDir::Left, GridDir::Right, GridDir::Up, GridDir::Down};
  std::map<State, std::pair<State, int>> from;
  std::queue<State> q;
  const State start{Board::kStart, 0};
  from[start] = {start, 0};
  q.push(start);
  State goal{0, 0};
  while (!q.empty() && goal.first == 0) {
    const State s = q.front();
    q.pop();
    for (int k = 1; k <= 4; ++k) {
      const int to = grid_step(s.first, dirs[k], Board::row_count, Board::kCells,
                               [](int c) { return Board::level_arr[static_cast<std::size_t>(c - 1)] == 1; });
      const int count = (s.second + 1) % 4;
      if (to == 0 || lit(to, count)) continue;
      const State next{to, count};
      if (!from.emplace(next, std::make_pair(s, k)).second) continue;
      if (to == Board::kGoal) {
        goal = next;
        break;
      }
      q.push(next);
    }
  }
  std::vector<int> out;
  for (State s = goal; goal.first != 0 && s != start; s = from[s].first) out.insert(out.begin(), from[s].second);
  return out;
}

}  // namespace er::test
