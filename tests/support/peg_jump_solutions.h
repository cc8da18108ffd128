#pragma once
// Jumps (from, into) that leave a peg board's remaining count, kept as data
// so that a board's test and a level's test jump the same pegs, and the
// search that finds them for the other boards.
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "puzzles/peg_jump/peg_jump.h"

namespace er::test {

inline std::vector<std::pair<int, int>> peg_jump_solution(std::string_view copy) {
  if (copy == "Swap_Puzzle2_G2_L2")
    return {{13, 25}, {15, 13}, {2, 14},  {3, 15},  {5, 3},   {7, 19},  {11, 9},  {15, 13}, {3, 15},  {16, 14},
            {13, 15}, {18, 16}, {15, 17}, {23, 11}, {12, 10}, {21, 23}, {19, 21}, {24, 22}, {21, 23}, {29, 17},
            {27, 29}, {25, 27}, {30, 28}, {33, 21}, {35, 33}, {32, 34}, {34, 22}, {21, 23}, {23, 11}, {10, 12}};
  return {};
}

// Jumps (from, into) that leave the board's remaining count, found by a
// depth-first search with the dead positions remembered.
inline std::vector<std::pair<int, int>> peg_jump_search(const Swap_Puzzle2& b) {
  const int n = b.total_objects;
  std::uint64_t start = 0;
  for (int q = 1; q <= n; ++q)
    if (b.is_peg(b.at(q))) start |= std::uint64_t{1} << q;
  std::unordered_set<std::uint64_t> dead;
  std::vector<std::pair<int, int>> path;
  std::function<bool(std::uint64_t, int)> go = [&](std::uint64_t s, int pegs) {
    if (dead.count(s)) return false;
    for (int a = 1; a <= n; ++a) {
      if (!(s >> a & 1)) continue;
      const auto& ts = b.targets(a);
      const auto& ms = b.middles(a);
      for (std::size_t i = 0; i < ts.size(); ++i) {
        const int t = ts[i], m = ms[i];
        if ((s >> t & 1) || !(s >> m & 1)) continue;
        path.emplace_back(a, t);
        if (pegs - 1 == b.remining_count) return true;
        const std::uint64_t next = (s & ~(std::uint64_t{1} << a) & ~(std::uint64_t{1} << m)) | (std::uint64_t{1} << t);
        if (go(next, pegs - 1)) return true;
        path.pop_back();
      }
    }
    dead.insert(s);
    return false;
  };
  int pegs = 0;
  for (int q = 1; q <= n; ++q) pegs += static_cast<int>(start >> q & 1);
  if (pegs <= b.remining_count || !go(start, pegs)) return {};
  return path;
}

}  // namespace er::test
