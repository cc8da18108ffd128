// The gated path board: its tables and gates searched whole (the one
// shortest solution, dead ends), presses through gates and refused, closing
// and covering the view mid-move, the skip, and both copies solved by taps
// in their own view scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>

#include "level/hub/global.h"
#include "platform/motion/tween.h"
#include "puzzles/gated_path/gated_path.h"
#include "puzzles/common/scene_values.h"
#include "tests/puzzles/button_move/arrows.h"
#include "tests/puzzles/view_scene.h"

namespace er::test {
namespace {

using P = Path_Based_Btn_Move;

// A position: the piece's node and the gate angles (bit k - 1 set: gate k at 90).
struct Pos {
  int node;
  int gates;
};
int start_gates() {
  int g = 0;
  for (int k = 1; k <= P::kGates; ++k)
    if (P::btn_pro_arr()[static_cast<std::size_t>(k)] == 90) g |= 1 << (k - 1);
  return g;
}
// The press of button b (1..4), or nothing when it is refused or has no move.
bool press(Pos& p, int b) {
  const int t = node_move::target(P::move_table(), p.node, b - 1);
  if (t == 0) return false;
  const int g = node_move::target(P::gate_table(), p.node, b - 1);
  if (g != 0) {
    const bool at90 = p.gates & (1 << (g - 1));
    if (at90 != (b == 2 || b == 4)) return false;
    p.gates ^= 1 << (g - 1);
  }
  p.node = t;
  return true;
}
int code(Pos p) { return p.node * (1 << P::kGates) + p.gates; }

TEST(GatedPathTables, MovesGatesAndTheOneShortestSolution) {
  int moves = 0, gated = 0;
  for (int k = 1; k <= 36; ++k)
    for (int j = 0; j < 4; ++j) {
      const int t = node_move::target(P::move_table(), k, j);
      const int g = node_move::target(P::gate_table(), k, j);
      moves += t != 0;
      gated += t != 0 && g != 0;
      EXPECT_GE(g, 0);
      EXPECT_LE(g, P::kGates);
    }
  EXPECT_EQ(moves, 86);
  EXPECT_EQ(gated, 43);
  EXPECT_TRUE(node_move::table_faults(P::move_table()).empty());
  // Breadth first from the start, counting shortest ways, never leaving node 35
  // (positions on it count as reached).
  const int n = 37 * (1 << P::kGates);
  std::vector<int> dist(static_cast<std::size_t>(n), -1), from(static_cast<std::size_t>(n), -1);
  std::vector<long> ways(static_cast<std::size_t>(n), 0);
  const Pos s{1, start_gates()};
  std::deque<Pos> q{s};
  dist[static_cast<std::size_t>(code(s))] = 0;
  ways[static_cast<std::size_t>(code(s))] = 1;
  int reached = 0, stuck = 0, best = -1, best_code = -1;
  std::vector<Pos> all;
  while (!q.empty()) {
    const Pos p = q.front();
    q.pop_front();
    const int c = code(p);
    ++reached;
    if (p.node == P::end_position) {
      if (best < 0) best = dist[static_cast<std::size_t>(c)], best_code = c;
      continue;
    }
    all.push_back(p);
    bool any = false;
    for (int b = 1; b <= 4; ++b) {
      Pos to = p;
      if (!press(to, b)) continue;
      any = true;
      const auto d = static_cast<std::size_t>(code(to));
      if (dist[d] < 0) {
        dist[d] = dist[static_cast<std::size_t>(c)] + 1;
        from[d] = c * 4 + b - 1;
        q.push_back(to);
      }
      if (dist[d] == dist[static_cast<std::size_t>(c)] + 1) ways[d] += ways[static_cast<std::size_t>(c)];
    }
    stuck += !any;
  }
  EXPECT_EQ(reached, 15830);
  EXPECT_EQ(stuck, 588);
  ASSERT_EQ(best, 23);
  long shortest = 0;
  for (int g = 0; g < (1 << P::kGates); ++g) {
    const auto c = static_cast<std::size_t>(code({P::end_position, g}));
    if (dist[c] == 23) shortest += ways[c];
  }
  EXPECT_EQ(shortest, 1);
  std::vector<int> buttons;
  for (int c = best_code; c != code(s); c = from[static_cast<std::size_t>(c)] / 4)
    buttons.insert(buttons.begin(), from[static_cast<std::size_t>(c)] % 4 + 1);
  EXPECT_EQ(buttons, (std::vector<int>{3, 2, 1, 4, 4, 3, 3, 2, 2, 1, 4, 3, 3, 4, 3, 3, 2, 2, 1, 4, 3, 4, 3}));
  // Positions from which node 35 is out of reach: search back from each.
  int lost = 0;
  for (const Pos& p : all) {
    std::vector<char> seen(static_cast<std::size_t>(n), 0);
    std::vector<Pos> stack{p};
    seen[static_cast<std::size_t>(code(p))] = 1;
    bool found = false;
    while (!stack.empty() && !found) {
      const Pos at = stack.back();
      stack.pop_back();
      for (int b = 1; b <= 4 && !found; ++b) {
        Pos to = at;
        if (!press(to, b)) continue;
        found = to.node == P::end_position;
        auto& f = seen[static_cast<std::size_t>(code(to))];
        if (!f) f = 1, stack.push_back(to);
      }
    }
    lost += !found;
  }
  EXPECT_EQ(lost, 1854);
}

const std::vector<int> kShortest = {3, 2, 1, 4, 4, 3, 3, 2, 2, 1, 4, 3, 3, 4, 3, 3, 2, 2, 1, 4, 3, 4, 3};
constexpr float kMove = 0.5f;

class GatedPathScene : public KindView<register_gated_path_components> {
 protected:
  P* open(const std::string& copy = "Path_Based_Btn_Move_G3_L17") {
    open_copy(copy);
    return board_as<P>();
  }
  Property* prop(const std::string& rel) { return part(rel)->get_component<Property>(); }
  int piece_node() { return prop("c1")->val; }
  bool piece_on(int k) {
    return piece_node() == k && prop(numbered("b", k))->pro == 1 &&
           part("c1")->local_position() == part(numbered("b", k))->local_position();
  }
  // Gate k's angle, in its Property and shown.
  bool gate_at(int k, int angle) {
    const float z = part(numbered("a", k))->local_euler_angles().z;
    return prop(numbered("a", k))->pro == angle && std::abs(std::remainder(z - angle, 360.0f)) < 0.01f;
  }
  bool gates_at_start() {
    for (int k = 1; k <= P::kGates; ++k)
      if (!gate_at(k, P::btn_pro_arr()[static_cast<std::size_t>(k)])) return false;
    return true;
  }
  void presses(const std::vector<int>& buttons) {
    for (int b : buttons) {
      tap_part(numbered("btn", b));
      h.run_seconds(kMove + 0.05f);
    }
  }
};

class GatedPathCopy : public GatedPathScene, public ::testing::WithParamInterface<std::string> {};

TEST_P(GatedPathCopy, TheShortestSolutionSolvesItsScene) {
  P* p = open(GetParam());
  ASSERT_NE(p, nullptr);
  for (int k = 1; k <= 36; ++k) ASSERT_NE(part(numbered("b", k)), nullptr) << k;
  for (int k = 1; k <= P::kGates; ++k) ASSERT_NE(part(numbered("a", k)), nullptr) << k;
  EXPECT_TRUE(piece_on(1));
  EXPECT_TRUE(gates_at_start());
  expect_arrows_match(
      P::move_table(), [this](int k) { return part(numbered("b", k))->local_position(); },
      [this](int j) { return part(numbered("btn", j))->local_euler_angles().z; }, 0);
  Global::seen_arr[4] = false;
  presses(kShortest);
  EXPECT_TRUE(piece_on(P::end_position));
  EXPECT_TRUE(Global::seen_arr[4]);
  expect_solved_and_handed_over();
}
INSTANTIATE_TEST_SUITE_P(Copies, GatedPathCopy,
                         ::testing::Values("Path_Based_Btn_Move_G3_L17", "Path_Based_Btn_Move_G5_L18"),
                         [](const auto& info) { return info.param; });

TEST_F(GatedPathScene, PressesPassAndTurnGatesOrAreRefused) {
  P* p = open();
  ASSERT_NE(p, nullptr);
  log::clear();
  presses({1, 2, 4});  // nothing from node 1 but button 3
  tap_part("c1");      // the piece takes no taps
  EXPECT_TRUE(log::lines().empty());
  EXPECT_TRUE(piece_on(1));
  tap_part("btn3");
  EXPECT_TRUE(log::contains("..poss...1"));
  EXPECT_TRUE(log::contains("comee2222"));
  EXPECT_TRUE(log::contains("comeeee2"));
  EXPECT_FALSE(p->move);
  tap_part("btn2");  // during the move: ignored
  h.run_seconds(kMove + 0.05f);
  EXPECT_TRUE(p->move);
  EXPECT_TRUE(piece_on(2));
  EXPECT_TRUE(gate_at(1, 90));
  presses({1});  // back through gate 1, now turned
  EXPECT_TRUE(log::contains("return...1"));
  EXPECT_TRUE(piece_on(2));
  EXPECT_TRUE(gate_at(1, 90));
  presses({2});
  EXPECT_TRUE(piece_on(3));
  // Into node 13 with gates 3, 5 and 8 against every way on.
  presses({1, 4, 4, 3, 3, 1});
  EXPECT_TRUE(piece_on(13));
  log::clear();
  presses({1, 2, 3, 4});
  EXPECT_TRUE(piece_on(13));
  EXPECT_TRUE(log::contains("return...1"));
  EXPECT_TRUE(log::contains("return...2"));
  EXPECT_EQ(log::count("comee2222"), 0u);
  // The skip leads on: solved 0.1 s later where the piece stands.
  tap_now("Canvas/Menu/skip");
  EXPECT_FALSE(Global::mouse_enabled);
  h.run_seconds(0.15f);
  expect_solved_and_handed_over();
}

TEST_F(GatedPathScene, ClosingMidMoveResetsPieceAndGatesAndCoveringKeepsThem) {
  P* p = open();
  ASSERT_NE(p, nullptr);
  presses({3, 2});
  tap_part("btn1");  // to node 4, cut short
  h.run_seconds(0.2f);
  tap_now("Canvas/zoom_container/zoom_close");
  h.run_seconds(kMove + 0.2f);
  EXPECT_EQ(log::count("sucesss"), 0u);
  tap_now(kHotspot);
  h.step(2);
  ASSERT_TRUE(shown(view(1)));
  EXPECT_TRUE(piece_on(1));
  EXPECT_EQ(part("c1")->local_scale(), prop("c1")->scale);
  EXPECT_TRUE(gates_at_start());
  EXPECT_TRUE(p->move);
  presses({3});
  EXPECT_TRUE(piece_on(2));
  // An item close-up over the view keeps the board.
  Global::inner_open = true;
  obj(view(1))->set_active(false);
  h.step(2);
  Global::inner_open = false;
  obj(view(1))->set_active(true);
  h.step(2);
  EXPECT_TRUE(piece_on(2));
  EXPECT_TRUE(gate_at(1, 90));
  presses({2});
  EXPECT_TRUE(piece_on(3));
}

}  // namespace
}  // namespace er::test
