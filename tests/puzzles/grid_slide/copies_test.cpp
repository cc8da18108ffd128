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
#include "puzzles/common/scene_values.h"
#include "puzzles/grid_slide/grid_slide.h"
#include "tests/puzzles/view_scene.h"

namespace er::test {
namespace {

// A move: block k by button d on the slide boards; a press of button d (k 0)
// on the tilt boards.
struct Move {
  int block, d;
};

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
  int to = 0;
  for (int t = step(r, c, d); t && !s.taken(t); t = step(r, t, d)) {
    to = t;
    if (one) break;
  }
  return to;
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
    for (int d = 1; d <= 4; ++d) {
      std::array<int, kMost> order{};
      for (int k = 0; k < n; ++k) order[static_cast<std::size_t>(k)] = k;
      auto key = [&](int k) {
        const int c = s.at[static_cast<std::size_t>(k)];
        return d <= 2 ? (c - 1) % r.row_count : c;
      };
      const auto end = order.begin() + n;
      for (int i = 1; i < n; ++i)  // stable: equal keys keep block order
        for (int j = i; j > 0 && key(order[static_cast<std::size_t>(j) - 1]) > key(order[static_cast<std::size_t>(j)]); --j)
          std::swap(order[static_cast<std::size_t>(j) - 1], order[static_cast<std::size_t>(j)]);
      if (d == 2 || d == 4) std::reverse(order.begin(), end);
      State t = s;
      bool moved = false;
      for (auto it = order.begin(); it != end; ++it) {
        const int k = *it;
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

std::vector<Move> slides(std::initializer_list<std::pair<int, int>> v) {
  std::vector<Move> out;
  for (auto [k, d] : v) out.push_back({k, d});
  return out;
}
std::vector<Move> presses(const std::string& buttons) {
  std::vector<Move> out;
  for (char c : buttons) out.push_back({0, c - '0'});
  return out;
}

struct Copy {
  std::string name;
  std::size_t fewest;
  // The slides were found once by a search too slow for a test (tens of
  // thousands to millions of placements), as were the presses of the tilt
  // board of game 3 level 7; empty: the presses are searched here.
  std::vector<Move> kept;
  bool move_one = false, pos_fixed = false;
};

const std::vector<Copy>& copies() {
  static const std::vector<Copy> v = {
      {"Move_Row_Col_Arrow_G1_L3", 10,
       slides({{3, 4}, {2, 2}, {2, 4}, {1, 2}, {4, 4}, {2, 2}, {1, 4}, {3, 2}, {4, 2}, {3, 4}})},
      {"Move_Row_Col_Arrow_G1_L5", 18,
       slides({{1, 4}, {4, 4}, {3, 2}, {2, 2}, {2, 4}, {2, 2}, {4, 1}, {1, 3}, {1, 2}, {1, 4}, {2, 1}, {3, 4}, {3, 2},
               {3, 4}, {3, 1}, {3, 3}, {4, 3}, {3, 2}})},
      {"Move_Row_Col_Arrow_G1_L8", 16,
       slides({{1, 4}, {3, 4}, {4, 4}, {2, 2}, {2, 4}, {1, 2}, {2, 3}, {2, 1}, {2, 4}, {2, 2}, {2, 3}, {1, 1}, {2, 4},
               {1, 2}, {1, 3}, {2, 3}})},
      {"Move_Row_Col_Arrow_G1_L9", 8,
       slides({{1, 3}, {2, 1}, {3, 4}, {3, 1}, {4, 1}, {4, 4}, {2, 2}, {2, 3}})},
      {"Move_Row_Col_Arrow_G1_L10", 16,
       slides({{1, 4}, {3, 3}, {3, 2}, {3, 4}, {4, 4}, {1, 2}, {4, 3}, {1, 3}, {1, 2}, {4, 1}, {4, 4}, {3, 2}, {3, 4},
               {3, 2}, {4, 1}, {2, 3}})},
      {"Move_Row_Col_Arrow_G1_L11", 17,
       slides({{5, 4}, {5, 1}, {2, 4}, {1, 2}, {2, 2}, {1, 4}, {1, 2}, {5, 2}, {5, 3}, {1, 1}, {5, 1}, {3, 1}, {3, 4},
               {3, 2}, {4, 1}, {4, 4}, {5, 2}})},
      {"Move_Row_Col_Arrow_G1_L12", 23,
       slides({{3, 2}, {2, 3}, {3, 4}, {2, 2}, {1, 3}, {3, 1}, {2, 4}, {1, 2}, {2, 2}, {1, 4}, {3, 4}, {1, 1}, {3, 2},
               {1, 4}, {1, 2}, {4, 4}, {4, 1}, {4, 4}, {4, 1}, {4, 4}, {2, 1}, {4, 2}, {2, 4}})},
      {"Move_Row_Col_Arrow_G1_L13", 18,
       slides({{4, 2}, {2, 3}, {4, 1}, {2, 4}, {4, 3}, {3, 2}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {1, 2}, {1, 3}, {1, 2},
               {2, 1}, {2, 4}, {2, 1}, {3, 4}, {4, 2}})},
      {"Move_Row_Col_Arrow_G1_L14", 14,
       slides({{1, 1}, {3, 4}, {1, 4}, {1, 2}, {1, 3}, {1, 1}, {4, 2}, {3, 3}, {4, 3}, {2, 1}, {2, 4}, {2, 1}, {2, 3},
               {3, 1}})},
      {"Move_Row_Col_Arrow_G1_L15", 17,
       slides({{1, 1}, {2, 2}, {3, 3}, {1, 2}, {1, 4}, {1, 2}, {4, 2}, {4, 3}, {4, 1}, {4, 4}, {4, 1}, {4, 4}, {3, 2},
               {3, 4}, {3, 1}, {2, 3}, {2, 1}})},
      {"Move_Row_Col_Arrow_G1_L16", 13,
       slides({{1, 1}, {1, 3}, {4, 3}, {3, 2}, {3, 3}, {4, 1}, {4, 4}, {3, 1}, {1, 4}, {4, 1}, {1, 3}, {2, 2}, {3, 4}})},
      {"Move_Row_Col_Arrow_G3_L1", 12,
       slides({{3, 1}, {4, 2}, {2, 4}, {2, 1}, {3, 3}, {1, 2}, {1, 4}, {3, 1}, {5, 3}, {4, 3}, {4, 2}, {5, 2}})},
      {"Move_Row_Col_Arrow_G3_L9", 19,
       slides({{3, 4}, {3, 1}, {2, 4}, {2, 2}, {4, 4}, {4, 1}, {1, 4}, {1, 2}, {1, 4}, {1, 2}, {3, 3}, {1, 1}, {2, 1},
               {3, 4}, {3, 2}, {4, 2}, {3, 4}, {3, 1}, {4, 4}})},
      {"Move_Row_Col_Arrow_G3_L11", 11,
       slides({{4, 2}, {3, 2}, {2, 2}, {1, 2}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {3, 2}, {4, 3}, {3, 1}})},
      {"Move_Row_Col_Arrow_G5_L4", 16,
       slides({{1, 2}, {1, 4}, {1, 2}, {3, 1}, {3, 4}, {3, 1}, {4, 4}, {4, 1}, {4, 3}, {5, 3}, {3, 2}, {1, 4}, {2, 1},
               {2, 3}, {2, 2}, {2, 4}})},
      {"Move_Row_Col_Arrow_G8_L2", 13,
       slides({{1, 2}, {3, 1}, {2, 4}, {2, 2}, {1, 3}, {4, 3}, {4, 1}, {3, 4}, {3, 2}, {2, 3}, {2, 1}, {1, 1}, {4, 4}})},
      {"Move_Row_Col_Multi1_G1_L7", 9, {}, true, false},
      {"Move_Row_Col_Multi1_G3_L7", 17, presses("22443223441144443"), true, false},
      {"Move_Row_Col_Multi1_G5_L20", 15, {}, false, false},
      {"Move_Row_Col_Multi1_G5_L6", 25, {}, false, true},
      {"Move_Row_Col_Multi1_G8_L3", 18, {}, false, true},
      // Played press by press, each press's moves, checks and turn done first.
      {"Move_One_Row_G1_L15", 11, presses("12111132111")},
  };
  return v;
}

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
