#pragma once
// The presses that solve the clock and colour wheels in their view scenes,
// kept as data (or searched from the copy's record) so that the kind's test
// and a test over every view scene press the same.
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace er::test {

// The buttons that bring each two-hand clock's hands to their pair, in order.
inline const std::map<std::string, std::vector<std::string>>& two_hand_clock_taps() {
  static const std::map<std::string, std::vector<std::string>> s = {
      {"Clock_two_sides_G3_L12", {"btn1"}},
      {"Clock_two_sides_G3_L14", {"btn1", "btn1", "btn2", "btn2", "btn2", "btn2"}},
  };
  return s;
}

// The fewest presses (indexes into `steps`, each button's step round the
// ten positions) from position 0 to each lamp's position frame_arr[1..] in
// turn, one list a lamp; empty when some position cannot be reached.
inline std::vector<std::vector<std::size_t>> colour_code_presses(const std::vector<int>& steps,
                                                                 const std::vector<int>& frame_arr) {
  std::vector<std::vector<std::size_t>> out;
  int at = 0;
  for (std::size_t lamp = 1; lamp < frame_arr.size(); ++lamp) {
    const int goal = frame_arr[lamp];
    std::map<int, std::pair<int, std::size_t>> came{{at, {at, 0}}};
    std::deque<int> q{at};
    while (!q.empty() && !came.count(goal)) {
      const int p = q.front();
      q.pop_front();
      for (std::size_t b = 0; b < steps.size(); ++b) {
        const int n = (p + steps[b]) % 10;
        if (came.emplace(n, std::pair{p, b}).second) q.push_back(n);
      }
    }
    if (!came.count(goal)) return {};
    std::vector<std::size_t> path;
    for (int p = goal; p != at; p = came[p].first) path.insert(path.begin(), came[p].second);
    out.push_back(std::move(path));
    at = goal;
  }
  return out;
}

}  // namespace er::test
