#pragma once
// A token walk board's one stroke, searched, so that the kind's test and a
// test over every view scene walk the same path.
#include <set>
#include <vector>

#include "puzzles/token_walk/token_walk.h"

namespace er::test {

// Depth first over the walk's own lists: the first walk that enters every
// open cell once and ends on the goal, without its start.
inline bool token_walk_stroke(const start_to_end& w, std::vector<int>& path, std::set<int>& seen) {
  const int b = path.back();
  if (b == w.ans_pos) return static_cast<int>(seen.size()) == w.target();
  for (int k : w.moves(b)) {
    if (seen.count(k)) continue;
    seen.insert(k);
    path.push_back(k);
    if (token_walk_stroke(w, path, seen)) return true;
    seen.erase(k);
    path.pop_back();
  }
  return false;
}

}  // namespace er::test
