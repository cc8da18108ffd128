#pragma once
// The box lifter's fewest presses, searched, so that the kind's test and a
// test over every view scene press the same buttons.
#include <array>
#include <map>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "level/hub/property.h"
#include "puzzles/box_lifter/box_lifter.h"

namespace er::test {

// The press button n's object: u1..u5 raise, d6..d10 lower.
inline std::string box_lifter_button(int n) { return (n <= 5 ? "u" : "d") + std::to_string(n); }

// Breadth first over the levels: the fewest presses that bring every box
// to the target, by the copy's own link table and the buttons' boxes.
inline std::vector<int> box_lifter_presses(const std::map<int, int>& have_box, int target) {
  using Levels = std::array<int, 5>;
  auto press = [&](Levels l, int n) {
    auto step = [&l](int box, int dir) {
      int& v = l[static_cast<std::size_t>(box - 1)];
      if (v + dir >= 0 && v + dir < Box_Move::kLevels) v += dir;
    };
    step(have_box.at(n), n <= 5 ? 1 : -1);
    const auto& link = Box_Move::connection_arr[static_cast<std::size_t>(n)];
    if (link.box) step(link.box, link.dir);
    return l;
  };
  std::map<Levels, std::pair<Levels, int>> from;
  std::queue<Levels> q;
  const Levels start{};
  from[start] = {start, 0};
  q.push(start);
  const Levels goal{target, target, target, target, target};
  while (!q.empty()) {
    const Levels l = q.front();
    q.pop();
    if (l == goal) break;
    for (const auto& [n, box] : have_box) {
      const Levels next = press(l, n);
      if (from.emplace(next, std::make_pair(l, n)).second) q.push(next);
    }
  }
  std::vector<int> out;
  if (!from.count(goal)) return out;
  for (Levels l = goal; l != start; l = from[l].first) out.insert(out.begin(), from[l].second);
  return out;
}

// The same from the board's own buttons (their Property.have_box); empty
// when a button is missing.
inline std::vector<int> box_lifter_presses(const GameObject& board, const Box_Move& b) {
  std::map<int, int> have_box;
  for (int n = 1; n <= Box_Move::kButtons; ++n) {
    const GameObject* o = board.find_child(box_lifter_button(n));
    if (!o || !o->get_component<Property>()) return {};
    have_box[n] = o->get_component<Property>()->have_box;
  }
  return box_lifter_presses(have_box, b.target_level());
}

}  // namespace er::test
