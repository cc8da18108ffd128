#pragma once
// The grid slide boards whose moves grid_slide_moves.h keeps empty,
// searched, so that the kind's test and a test over every view scene play
// the same moves.
#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "puzzles/common/grid.h"
#include "puzzles/grid_slide/grid_slide.h"
#include "tests/support/grid_slide_moves.h"

namespace er::test {
namespace grid_slide_search {

using Move = GridSlideMove;

// The cell one step from c toward d (1 left, 2 right, 3 up, 4 down), 0 off
// the board, across a row's end or into a wall.
inline int step(const GridSlideData& r, int c, int d) {
  const int t = c + (d == 1 ? -1 : d == 2 ? 1 : d == 3 ? -r.row_count : r.row_count);
  if (t < 1 || t > r.total_boxes) return 0;
  if (d <= 2 && (t - 1) / r.row_count != (c - 1) / r.row_count) return 0;
  return std::find(r.walls.begin(), r.walls.end(), t) == r.walls.end() ? t : 0;
}

// The blocks' cells and, on a pinning board, which blocks are pinned; no
// allocation per state, so the searches stay quick in a sanitizer build.
inline constexpr std::size_t kMost = 6;
struct State {
  std::array<int, kMost> at{};
  std::size_t n = 0;
  unsigned pinned = 0;
  bool taken(int c) const { return std::find(at.begin(), at.begin() + static_cast<long>(n), c) != at.begin() + static_cast<long>(n); }
};

// Where a block on c stops: as far as the free cells reach, or one cell.
inline int stop(const GridSlideData& r, const State& s, int c, int d, bool one) {
  const std::vector<int> path = straight_walk(
      c, [&](int t) { return step(r, t, d); }, [&](int t) { return !s.taken(t); }, one ? 1 : r.total_boxes);
  return path.empty() ? 0 : path.back();
}

// Breadth first from the start to every block on its target; `next` gives
// the moves from a state and the states they lead to.
template <class Next>
inline std::vector<Move> fewest_moves(const GridSlideData& r, Next next) {
  const std::size_t n = r.b_pos_arr.size() - 1;
  const auto cells = static_cast<std::uint64_t>(r.total_boxes);
  auto code = [&](const State& s) {
    std::uint64_t c = s.pinned;
    for (std::size_t k = n; k-- > 0;) c = c * cells + static_cast<std::uint64_t>(s.at[k] - 1);
    return c;
  };
  auto decode = [&](std::uint64_t c) {
    State s;
    s.n = n;
    for (std::size_t k = 0; k < n; ++k, c /= cells) s.at[k] = static_cast<int>(c % cells) + 1;
    s.pinned = static_cast<unsigned>(c);
    return s;
  };
  // The state a state was reached from, times 32, plus its move.
  std::unordered_map<std::uint64_t, std::int64_t> from;
  auto reached = [&](std::uint64_t c) { return &from.try_emplace(c, -1).first->second; };
  State start, goal;
  start.n = goal.n = n;
  for (std::size_t k = 0; k < n; ++k) start.at[k] = r.b_pos_arr[k + 1], goal.at[k] = r.ans_pos_arr[k + 1];
  const std::uint64_t first = code(start);
  *reached(first) = 0;
  std::vector<std::uint64_t> layer{first}, more;
  while (!layer.empty()) {
    for (std::uint64_t c : layer) {
      const State s = decode(c);
      if (s.at == goal.at) {
        std::vector<Move> out;
        for (std::uint64_t at = c; at != first;) {
          const std::int64_t link = *reached(at);
          out.insert(out.begin(), Move{static_cast<int>(link % 32) / 4, static_cast<int>(link % 4) + 1});
          at = static_cast<std::uint64_t>(link / 32);
        }
        return out;
      }
      next(s, [&](Move m, const State& t) {
        std::int64_t* link = reached(code(t));
        if (*link >= 0) return;
        *link = static_cast<std::int64_t>(c) * 32 + m.block * 4 + m.d - 1;
        more.push_back(code(t));
      });
    }
    layer.swap(more);
    more.clear();
  }
  return {};
}

// A press moves every unpinned block front first; with pinning, a check
// pins what it finds on its target.
inline std::vector<Move> tilt_search(const GridSlideData& r, bool one, bool pin) {
  return fewest_moves(r, [&r, one, pin](const State& s, const auto& emit) {
    const int n = static_cast<int>(s.n);
    const std::vector<int> cells(s.at.begin(), s.at.begin() + n);
    for (int d = 1; d <= 4; ++d) {
      // The board's own order of a press.
      const std::vector<int> order = tilt_order(cells, d, [&r](int c) { return (c - 1) % r.row_count + 1; });
      State t = s;
      bool moved = false;
      for (int block : order) {
        const int k = block - 1;
        if (t.pinned >> k & 1u) continue;
        const auto i = static_cast<std::size_t>(k);
        if (const int to = stop(r, t, t.at[i], d, one)) t.at[i] = to, moved = true;
      }
      if (!moved) continue;
      for (int k = 0; pin && k < n; ++k)
        if (t.at[static_cast<std::size_t>(k)] == r.ans_pos_arr[static_cast<std::size_t>(k) + 1]) t.pinned |= 1u << k;
      emit({0, d}, t);
    }
  });
}

}  // namespace grid_slide_search

// A copy's record, or null.
inline const GridSlideData* grid_slide_record(const std::string& name) {
  for (const auto* v : {&slide_board_copies(), &tilt_board_copies(), &one_row_copies()})
    for (const auto& d : *v)
      if (d.name == name) return &d;
  return nullptr;
}

// The copy's moves: those kept, or else the tilt presses searched.
inline std::vector<GridSlideMove> grid_slide_solution(const GridSlideMoves& c) {
  if (!c.kept.empty()) return c.kept;
  const GridSlideData* r = grid_slide_record(c.name);
  return r ? grid_slide_search::tilt_search(*r, c.move_one, c.pos_fixed) : std::vector<GridSlideMove>{};
}

}  // namespace er::test
