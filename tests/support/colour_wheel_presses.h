#pragma once
// The six-segment colour wheel searched for the fewest presses to a state,
// so that the kind's test and a test over every view scene press the same.
#include <array>
#include <cstddef>
#include <deque>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "puzzles/colour_wheel/colour_wheel.h"

namespace er::test {

// What the board shows: the position, each segment's look (true: look 2)
// and the two marks.
struct WheelState {
  int pos = 0;
  std::array<bool, 6> two{};
  bool red = false, blue = false;
  // By hand: libc++ 14 (the browser build's) has no <=> for std::array.
  bool operator<(const WheelState& o) const { return std::tie(pos, two, red, blue) < std::tie(o.pos, o.two, o.red, o.blue); }
  bool operator==(const WheelState& o) const { return pos == o.pos && two == o.two && red == o.red && blue == o.blue; }
};

inline WheelState turned(WheelState s, int v) {
  s.pos += v;
  if (s.pos >= 7) s.pos -= 6;
  const int seg = Rotate_Colour_arrow_G3_L10::val_arr[static_cast<std::size_t>(s.pos)];
  s.two[static_cast<std::size_t>(seg - 1)] = !s.two[static_cast<std::size_t>(seg - 1)];
  int c2 = 0;
  for (bool b : s.two) c2 += b;
  if (c2 == 0)
    s.red = true;
  else if (c2 == 6)
    s.blue = true;
  return s;
}

// The shortest run of button presses (indexes into `vals`) from `from` to a
// state that `done` accepts.
template <class Done>
std::vector<std::size_t> shortest_presses(const std::vector<int>& vals, WheelState from, Done done) {
  std::map<WheelState, std::pair<WheelState, std::size_t>> came;
  std::deque<WheelState> q{from};
  came[from] = {from, 0};
  while (!q.empty()) {
    WheelState s = q.front();
    q.pop_front();
    if (done(s)) {
      std::vector<std::size_t> path;
      for (WheelState t = s; !(t == from); t = came[t].first) path.insert(path.begin(), came[t].second);
      return path;
    }
    for (std::size_t b = 0; b < vals.size(); ++b) {
      WheelState n = turned(s, vals[b]);
      if (came.emplace(n, std::pair{s, b}).second) q.push_back(n);
    }
  }
  return {};
}

inline bool solved_state(const WheelState& s) { return s.red && s.blue; }

}  // namespace er::test
