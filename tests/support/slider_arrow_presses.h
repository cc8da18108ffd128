#pragma once
// The linked-slider arrow lock searched for the fewest presses that drop
// every arrow, from what its board shows, so that the kind's test and a
// test over every view scene press the same.
#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "puzzles/slider_arrow_lock/slider_arrow_lock.h"

namespace er::test {

// The lock as the search sees it: each slider's height (0 top, 1 middle,
// 2 bottom) and the arrows down.
struct LockState {
  std::array<int, 4> h{};
  std::array<bool, 3> down{};
  // By hand: libc++ 14 (the browser build's) has no <=> for std::array.
  bool operator<(const LockState& o) const { return std::tie(h, down) < std::tie(o.h, o.down); }
  bool operator==(const LockState& o) const { return h == o.h && down == o.down; }
};
// A press: a slider (1..4) or an arrow (-1..-3).
using Press = int;

inline std::optional<LockState> pressed(LockState s, Press p) {
  if (p > 0) {
    for (int n : Arrow_Puzzle::links()[static_cast<std::size_t>(p - 1)])
      s.h[static_cast<std::size_t>(n - 1)] = (s.h[static_cast<std::size_t>(n - 1)] + 1) % 3;
    return s;
  }
  const int v = -p;
  if (s.down[static_cast<std::size_t>(v - 1)]) return std::nullopt;
  for (int hgt : s.h)
    if (hgt != v - 1) return std::nullopt;
  s.down[static_cast<std::size_t>(v - 1)] = true;
  return s;
}

inline std::vector<Press> drop_all(LockState from) {
  std::map<LockState, std::pair<LockState, Press>> came{{from, {from, 0}}};
  std::deque<LockState> q{from};
  while (!q.empty()) {
    LockState s = q.front();
    q.pop_front();
    if (s.down == std::array<bool, 3>{true, true, true}) {
      std::vector<Press> path;
      for (LockState t = s; !(t == from); t = came[t].first) path.insert(path.begin(), came[t].second);
      return path;
    }
    for (Press p : {1, 2, 3, 4, -1, -2, -3})
      if (auto n = pressed(s, p); n && came.emplace(*n, std::pair{s, p}).second) q.push_back(*n);
  }
  return {};
}

// What the lock's board shows: each slider by its height (-1 between
// heights), each arrow down where it has dropped.
inline LockState lock_shows(const GameObject& board) {
  LockState s;
  for (int n = 1; n <= 4; ++n) {
    const float y = board.find_child("b" + std::to_string(n))->local_position().y;
    s.h[static_cast<std::size_t>(n - 1)] = y == Arrow_Puzzle::kTop      ? 0
                                           : y == Arrow_Puzzle::kMiddle ? 1
                                           : y == Arrow_Puzzle::kBottom ? 2
                                                                        : -1;
  }
  for (int n = 1; n <= 3; ++n)
    s.down[static_cast<std::size_t>(n - 1)] =
        board.find_child("Arrow" + std::to_string(n))->local_position().y == Arrow_Puzzle::kDropped;
  return s;
}

}  // namespace er::test
