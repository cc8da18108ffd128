#pragma once
// The loop walk of the boards whose buttons move every piece on a closed loop
// of slots one slot on, all at once, and the check of such a loop. Engine
// free and header only, so board models without the engine use it too.
#include <set>
#include <string>
#include <vector>

namespace er {

// One piece carried by a loop walk.
struct LoopStep {
  int piece;
  int from;
  int to;
};

// A closed loop (s1 ... sn s1) over `slots` slots: at least two slots, each
// in 1..slots and named once, the first repeated at the end. Faults are
// texts prefixed by `what`; empty when the loop is sound.
inline std::vector<std::string> loop_faults(const std::vector<int>& loop, int slots, const std::string& what) {
  std::vector<std::string> out;
  if (loop.size() < 3 || loop.front() != loop.back()) {
    out.push_back(what + " not closed");
    return out;
  }
  std::set<int> seen;
  for (std::size_t j = 0; j + 1 < loop.size(); ++j) {
    if (loop[j] < 1 || loop[j] > slots) out.push_back(what + " names slot " + std::to_string(loop[j]));
    if (!seen.insert(loop[j]).second) out.push_back(what + " names slot " + std::to_string(loop[j]) + " twice");
  }
  return out;
}

// One walk of a closed loop: every piece 1..pieces is marked unmoved (1),
// then, for each slot of the loop in order, the first unmoved piece on it
// goes to the next slot and is marked moved (2), so the piece on s1 ends on
// s2, ..., the piece on sn on s1. `val` and `pro` are indexed by piece
// (1..pieces). False when a step finds no piece (the steps done so far stay
// done and listed in `steps`).
template <class Cells>
bool loop_walk(Cells& val, Cells& pro, int pieces, const std::vector<int>& loop, std::vector<LoopStep>& steps) {
  for (int i = 1; i <= pieces; ++i) pro[i] = 1;
  for (std::size_t j = 0; j + 1 < loop.size(); ++j) {
    int found = 0;
    for (int i = 1; i <= pieces && !found; ++i)
      if (static_cast<int>(val[i]) == loop[j] && static_cast<int>(pro[i]) == 1) found = i;
    if (!found) return false;
    val[found] = static_cast<typename Cells::value_type>(loop[j + 1]);
    pro[found] = 2;
    steps.push_back({found, loop[j], loop[j + 1]});
  }
  return true;
}

}  // namespace er
