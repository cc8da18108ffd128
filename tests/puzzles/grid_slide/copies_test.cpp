// Every grid slide copy in its own view scene: the board laid out as its
// record says (walls drawn as walls, blocks on their starts, each target
// marked in its block's colour), then solved by taps in its default mode,
// with the success steps and the hand-over seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "level/hub/property.h"
#include "platform/draw/sprite.h"
#include "puzzles/common/grid.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/grid_slide/grid_slide.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/grid_slide_moves.h"

namespace er::test {
namespace {

using Move = GridSlideMove;
using Copy = GridSlideMoves;

// ------------------------------------------------------------ search

// The cell one step from c toward d (1 left, 2 right, 3 up, 4 down), 0 off
// the board, across a row's end or into a wall.
int step(const GridSlideData& r, int c, int d) {
  const int t = c + (d == 1 ? -1 : d == 2 ? 1 : d == 3 ? -r.row_count : r.row_count);
  if (t < 1 || t > r.total_boxes) return 0;
  if (d <= 2 && (t - 1) / r.row_count != (c - 1) / r.row_count) return 0;
  return std::find(r.walls.begin(), r.walls.end(), t) == r.walls.end() ? t : 0;
}

// The blocks' cells and, on a pinning board, which blocks are pinned; no
// allocation per state, so the searches stay quick in a sanitizer build.
constexpr std::size_t kMost = 6;
struct State {
  std::array<int, kMost> at{};
  std::size_t n = 0;
  unsigned pinned = 0;
  bool taken(int c) const { return std::find(at.begin(), at.begin() + static_cast<long>(n), c) != at.begin() + static_cast<long>(n); }
};

// Where a block on c stops: as far as the free cells reach, or one cell.
int stop(const GridSlideData& r, const State& s, int c, int d, bool one) {
  const std::vector<int> path = straight_walk(
      c, [&](int t) { return step(r, t, d); }, [&](int t) { return !s.taken(t); }, one ? 1 : r.total_boxes);
  return path.empty() ? 0 : path.back();
}

// Breadth first from the start to every block on its target; `next` gives
// the moves from a state and the states they lead to.
template <class Next>
std::vector<Move> fewest_moves(const GridSlideData& r, Next next) {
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
std::vector<Move> tilt_search(const GridSlideData& r, bool one, bool pin) {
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

// ------------------------------------------------------------ the copies

const std::vector<Copy>& copies() { return grid_slide_moves(); }

const GridSlideData& record(const std::string& name) {
  for (const auto* v : {&slide_board_copies(), &tilt_board_copies(), &one_row_copies()})
    for (const auto& d : *v)
      if (d.name == name) return d;
  static const GridSlideData none;
  ADD_FAILURE() << "no record " << name;
  return none;
}

class GridSlideCopy : public KindViewWithParam<register_grid_slide_components, Copy> {
 protected:
  std::string sprite(const std::string& rel) {
    auto* s = part(rel)->get_component<SpriteRenderer>();
    return s ? s->sprite : "";
  }
  Vec3 cell_at(int n) { return part(numbered("h", n))->local_position(); }
};

TEST_P(GridSlideCopy, SolvesByTapsInItsOwnScene) {
  const Copy& c = GetParam();
  const GridSlideData& r = record(c.name);
  const bool slide = c.name.find("Arrow") != std::string::npos;
  const bool rotor = c.name.find("One_Row") != std::string::npos;
  open_copy(c.name);
  auto* b = board_as<Grid_Slide>();
  ASSERT_NE(b, nullptr);
  if (auto* tilt = dynamic_cast<Move_Row_Col_Multi1*>(b)) {
    EXPECT_EQ(tilt->move_one, c.move_one);
    EXPECT_EQ(tilt->pos_fixed, c.pos_fixed);
  }
  // The layout: walls drawn as walls, blocks home, targets marked.
  for (int n = 1; n <= r.total_boxes; ++n) {
    const bool wall = std::find(r.walls.begin(), r.walls.end(), n) != r.walls.end();
    EXPECT_EQ(sprite(numbered("h", n)), wall ? "walk_block" : "walk_tile") << n;
  }
  const int blocks = b->total_objects;
  for (int k = 1; k <= blocks; ++k) {
    const auto i = static_cast<std::size_t>(k);
    EXPECT_EQ(part(numbered("b", k))->local_position(), cell_at(r.b_pos_arr[i])) << k;
    const std::string mark = numbered(slide || rotor ? "goal" : "hint", k);
    EXPECT_EQ(part(mark)->local_position(), cell_at(r.ans_pos_arr[i])) << mark;
    const std::string colour = sprite(numbered("b", k)).substr(4);  // gem_<colour>
    EXPECT_EQ(sprite(mark), "socket_" + colour + "_ring") << k;
  }
  EXPECT_EQ(part("arrow_mc")->active_self(), !slide);
  if (rotor) {
    EXPECT_EQ(sprite("round"), "wheel_btn");
    EXPECT_EQ(sprite("b1/glow"), "gem_halo");
  }

  const std::vector<Move> moves =
      !c.kept.empty() ? c.kept : tilt_search(r, c.move_one, c.pos_fixed);
  ASSERT_EQ(moves.size(), c.fewest);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "solved before move " << i;
    const std::string btn = numbered("arrow_mc/btn", moves[i].d);
    if (moves[i].block) tap_part(numbered("b", moves[i].block));
    ASSERT_TRUE(part(btn)->active_in_hierarchy()) << "move " << i;
    tap_part(btn);
    h.run_seconds(rotor && i + 1 < moves.size() ? 1.25f : 0.5f);
  }
  for (int k = 1; k <= blocks; ++k) EXPECT_EQ(b->block_cell(k), r.ans_pos_arr[static_cast<std::size_t>(k)]) << k;
  EXPECT_TRUE(log::contains("cnt..." + std::to_string(blocks)));
  expect_solved_and_handed_over();
}

INSTANTIATE_TEST_SUITE_P(Copies, GridSlideCopy, ::testing::ValuesIn(copies()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace er::test
