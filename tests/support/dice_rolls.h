#pragma once
// The dice board's rolls to the goal, searched, so that the kind's test and
// a test over every view scene tap the same dice.
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "level/hub/property.h"
#include "puzzles/dice_board/dice_board.h"

namespace er::test {

// The dice to tap from the start to the goal, by a breadth-first search over
// (cell, set).
inline std::vector<int> dice_rolls(const Swap_Move2_ludo& b) {
  using State = std::pair<int, int>;
  std::map<int, std::vector<int>> sets;
  for (int k = 1; k <= b.total_objects; ++k) sets[b.die(k)->get_component<Property>()->pro].push_back(k);
  const State start{1, b.total_category};
  std::map<State, std::pair<State, int>> from;
  std::deque<State> todo{start};
  from[start] = {start, 0};
  while (!todo.empty()) {
    const State s = todo.front();
    todo.pop_front();
    for (int die : sets[s.second]) {
      int n = s.first + die;
      State next{1, b.total_category};
      if (b.track(n)) {
        n += b.jump_of(n);
        if (n == b.ans) {
          std::vector<int> rolls{die};
          for (State at = s; at != start; at = from[at].first) rolls.insert(rolls.begin(), from[at].second);
          return rolls;
        }
        next = {n, s.second < b.total_category ? s.second + 1 : 1};
      }
      if (from.emplace(next, std::make_pair(s, die)).second) todo.push_back(next);
    }
  }
  return {};
}

}  // namespace er::test
