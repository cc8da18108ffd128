#pragma once
// The grid walk boards' rules as a search, so that the kind's test and a
// test over every view scene walk the same path.
#include <set>
#include <vector>

namespace er::test {

// The walks that solve a board by the rules: steps up, right, down, left
// within the board, never onto a blocked or visited cell; arriving, the walk
// is solved when every count matches, and otherwise ends at the end cell, at
// a dead end and on cell 30.
struct GridRules {
  int n, r;
  int start, end;
  std::set<int> blocks;
  std::vector<int> answer;

  std::vector<int> neighbours(int a) const {
    std::vector<int> out;
    if (blocks.count(a)) return out;
    const int row = (a - 1) / r, col = (a - 1) % r;
    for (int k : {a - r, a + 1, a + r, a - 1}) {
      if (k < 1 || k > n || blocks.count(k)) continue;
      const bool same_col = (k - 1) % r == col, same_row = (k - 1) / r == row;
      if (((k == a - r || k == a + r) && same_col) || ((k == a + 1 || k == a - 1) && same_row)) out.push_back(k);
    }
    return out;
  }
  std::vector<int> counts(const std::set<int>& v) const {
    const int rows = n / r;
    std::vector<int> c(static_cast<std::size_t>(rows + r), 0);
    for (int i : v) {
      ++c[static_cast<std::size_t>((i - 1) / r)];
      ++c[static_cast<std::size_t>(rows + (i - 1) % r)];
    }
    return c;
  }
  bool over(const std::vector<int>& c) const {
    for (std::size_t i = 0; i < c.size(); ++i)
      if (c[i] > answer[i]) return true;
    return false;
  }
  // Depth first; the first solving walk, without its start.
  bool solve(std::vector<int>& path, std::set<int>& seen) const {
    const int b = path.back();
    for (int k : neighbours(b)) {
      if (seen.count(k)) continue;
      seen.insert(k);
      path.push_back(k);
      const auto c = counts(seen);
      if (c == answer) return true;
      bool goes_on = !over(c) && k != end && k != 30;
      if (goes_on) {
        goes_on = false;
        for (int t : neighbours(k)) goes_on = goes_on || !seen.count(t);
      }
      if (goes_on && solve(path, seen)) return true;
      seen.erase(k);
      path.pop_back();
    }
    return false;
  }
};

}  // namespace er::test
