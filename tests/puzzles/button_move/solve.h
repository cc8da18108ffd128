#pragma once
// A breadth-first search over the placements of a button-move board's
// pieces: fewest moves from the start (piece i on node i) to the answer, one
// shortest solution, and how many placements the start reaches.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "puzzles/button_move/node_table.h"

namespace er::test {

struct Move {
  int piece;   // 1..N
  int button;  // 1..4
};

constexpr int kMaxPieces = 6;

struct Search {
  int fewest = -1;  // -1: the answer is out of reach
  std::vector<Move> solution;
  long reached = 0;
};

// `allowed` filters moves (node, button) when given.
inline Search search_board(const node_move::Table& t, const std::vector<int>& answer,
                           const std::function<bool(int, int)>& allowed = {}) {
  const int h = static_cast<int>(t.size()), n = static_cast<int>(answer.size());
  if (n < 1 || n > kMaxPieces) return {};
  std::int64_t states = 1;
  for (int i = 0; i < n; ++i) states *= h;
  // Piece i's node at i; at most kMaxPieces pieces.
  using Places = std::array<int, kMaxPieces>;
  auto code = [h, n](const Places& at) {
    std::int64_t c = 0;
    for (int i = n - 1; i >= 0; --i) c = c * h + (at[static_cast<std::size_t>(i)] - 1);
    return c;
  };
  auto decode = [h, n](std::int64_t c) {
    Places at{};
    for (int i = 0; i < n; ++i, c /= h) at[static_cast<std::size_t>(i)] = static_cast<int>(c % h) + 1;
    return at;
  };
  Places start{}, goal_at{};
  for (int i = 0; i < n; ++i) {
    start[static_cast<std::size_t>(i)] = i + 1;
    goal_at[static_cast<std::size_t>(i)] = answer[static_cast<std::size_t>(i)];
  }
  // parent * 32 + piece * 4 + button - 1, or -1 when not reached
  std::vector<std::int64_t> from(static_cast<std::size_t>(states), -1);
  std::vector<std::int64_t> layer{code(start)}, next;
  from[static_cast<std::size_t>(layer[0])] = 0;
  const std::int64_t goal = code(goal_at);
  Search s;
  for (int depth = 0; !layer.empty(); ++depth) {
    s.reached += static_cast<long>(layer.size());
    for (std::int64_t c : layer) {
      if (c == goal && s.fewest < 0) s.fewest = depth;
      Places at = decode(c);
      for (int p = 0; p < n; ++p)
        for (int b = 1; b <= node_move::kButtons; ++b) {
          const int node = at[static_cast<std::size_t>(p)];
          const int to = node_move::target(t, node, b - 1);
          if (to == 0 || (allowed && !allowed(node, b))) continue;
          bool taken = false;
          for (int q = 0; q < n; ++q) taken = taken || at[static_cast<std::size_t>(q)] == to;
          if (taken) continue;
          at[static_cast<std::size_t>(p)] = to;
          const std::int64_t d = code(at);
          at[static_cast<std::size_t>(p)] = node;
          if (from[static_cast<std::size_t>(d)] >= 0) continue;
          from[static_cast<std::size_t>(d)] = c * 32 + p * 4 + (b - 1);
          next.push_back(d);
        }
    }
    layer.swap(next);
    next.clear();
  }
  if (s.fewest >= 0)
    for (std::int64_t c = goal; c != code(start);) {
      const std::int64_t f = from[static_cast<std::size_t>(c)];
      s.solution.insert(s.solution.begin(), Move{static_cast<int>((f % 32) / 4) + 1, static_cast<int>(f % 4) + 1});
      c = f / 32;
    }
  return s;
}

}  // namespace er::test
