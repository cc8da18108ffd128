#pragma once
// The colour walk's steps to the goals, searched, so that the kind's test
// and a test over every view scene make the same steps.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "puzzles/colour_walk/colour_walk.h"

namespace er::test {

// Token `token` stepped onto cell `cell`.
struct ColourStep {
  int token, cell;
};

// Best first over tokens and colours, by the kind's tables, towards the
// fewest steps left if colours did not matter (weighted, so it stays small).
inline std::vector<ColourStep> colour_walk_steps() {
  using Board = color_based_move_G3_L14;
  std::vector<std::pair<int, int>> at(Board::total_boxes + 1);
  int n = 0;
  for (int r = 0; r < 13; ++r)
    for (int i = 0; i < Board::row_sizes[static_cast<std::size_t>(r)]; ++i)
      at[static_cast<std::size_t>(++n)] = {r, 5 - Board::row_sizes[static_cast<std::size_t>(r)] + 2 * i};
  auto dist = [&](int a, int b) {
    const int dr = std::abs(at[static_cast<std::size_t>(a)].first - at[static_cast<std::size_t>(b)].first);
    const int dh = std::abs(at[static_cast<std::size_t>(a)].second - at[static_cast<std::size_t>(b)].second);
    return std::max(dr, (dr + dh) / 2);
  };
  // State: three token cells, then 55 colours.
  using State = std::string;
  auto left = [&](const State& s) {
    int h = 0;
    for (int k = 0; k < 3; ++k) h += dist(s[static_cast<std::size_t>(k)], Board::answer_arr[static_cast<std::size_t>(k)]);
    return h;
  };
  State start;
  for (int k = 1; k <= 3; ++k) start += static_cast<char>(Board::start_pos_arr[static_cast<std::size_t>(k)]);
  for (int c : Board::col_arr) start += static_cast<char>(c);
  std::map<State, std::pair<State, ColourStep>> from;
  std::map<State, int> cost;
  using Item = std::pair<int, State>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  cost[start] = 0;
  open.push({3 * left(start), start});
  while (!open.empty()) {
    const State s = open.top().second;
    open.pop();
    if (left(s) == 0) {
      std::vector<ColourStep> out;
      for (State c = s; c != start; c = from[c].first) out.insert(out.begin(), from[c].second);
      return out;
    }
    for (int k = 0; k < 3; ++k) {
      const int p = s[static_cast<std::size_t>(k)];
      for (int m : Board::main_arr()[static_cast<std::size_t>(p)]) {
        if (s[static_cast<std::size_t>(2 + m)] != k + 1) continue;
        State t = s;
        t[static_cast<std::size_t>(k)] = static_cast<char>(m);
        if (p < 53) t[static_cast<std::size_t>(2 + p)] = static_cast<char>(s[static_cast<std::size_t>(2 + p)] % 3 + 1);
        const int c = cost[s] + 1;
        auto it = cost.find(t);
        if (it != cost.end() && it->second <= c) continue;
        cost[t] = c;
        from[t] = {s, {k + 1, m}};
        open.push({c + 3 * left(t), t});
      }
    }
  }
  return {};
}

}  // namespace er::test
