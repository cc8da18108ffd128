// The walk over the fixed 35-cell graph: its start, the one-way edges, dead
// ends, the skip, closing mid-move, and the one solving walk played in its scene.
#include <gtest/gtest.h>

#include "puzzles/graph_walk/graph_walk.h"
#include "puzzles/common/scene_values.h"
#include "tests/puzzles/path_walk/walk_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/graph_walk_path.h"

namespace er::test {
namespace {

using Cells = std::vector<int>;
constexpr float kCheck = 0.6f;

const Cells& kSolution = graph_walk_path();

class GraphWalk : public WalkScene {
 protected:
  void SetUp() override {
    WalkScene::SetUp();
    register_graph_walk_components();
    w = open_walk({"swapp_many_posible", 35, 7, {}, Json::object()});
    ASSERT_NE(w, nullptr);
  }
  Path_Walk* w = nullptr;
};

TEST_F(GraphWalk, StartsOnCellOneAndTheOneWayEdgesHold) {
  EXPECT_TRUE(ball_on(1));
  EXPECT_EQ(marks(), Cells{});
  EXPECT_EQ(glows(), Cells{2});
  EXPECT_EQ(w->moves(1), Cells{2});
  EXPECT_EQ(w->moves(2), Cells{3});
  EXPECT_EQ(w->moves(5), (Cells{4, 7}));
  EXPECT_EQ(w->moves(7), (Cells{8, 9}));
  EXPECT_EQ(w->moves(34), (Cells{32, 35}));
  EXPECT_EQ(w->moves(35), (Cells{32, 35}));
  tap_cell(2);
  const double t0 = h.world().time().time - h.dt();  // the press frame
  EXPECT_TRUE(log::contains("mclip2...1"));
  EXPECT_EQ(marks(), Cells{1});  // the cell left is marked at once
  // The check 0.6 s after the tap.
  while (h.world().time().time < t0 + 0.55) h.step();
  EXPECT_FALSE(log::contains("cnt..."));
  while (h.world().time().time < t0 + 0.65) h.step();
  EXPECT_TRUE(log::contains("cnt...2"));
  EXPECT_EQ(marks(), (Cells{1, 2}));
  EXPECT_EQ(glows(), Cells{3});
  EXPECT_TRUE(ball_on(2));
}

// Cell 35 reached early is a dead end like any other: back to the start
// without a wrong sound or a shake.
TEST_F(GraphWalk, DeadEndsGoBackQuietly) {
  walk_path({2, 3, 14, 15, 17, 24, 25, 27, 28, 32, 35}, kCheck);
  EXPECT_TRUE(log::contains("cnt...12"));
  EXPECT_TRUE(log::contains("vallll35"));
  EXPECT_FALSE(log::contains("sucesss"));
  EXPECT_FALSE(played("wrong_click"));
  EXPECT_FALSE(tweens().is_tweening(hub->game_object().root()));
  run(0.15f);
  EXPECT_TRUE(ball_on(1));
  EXPECT_EQ(marks(), Cells{});
  EXPECT_EQ(glows(), Cells{2});
  EXPECT_TRUE(w->move);
  EXPECT_TRUE(Global::mouse_enabled);
}

TEST_F(GraphWalk, SkipSucceedsAtOnce) {
  tap("Canvas/Menu/skip");
  EXPECT_TRUE(log::contains("cnt...0"));
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(marks(), Cells{});
  run(0.35f);
  EXPECT_TRUE(played("Dooropen_snd"));
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

TEST_F(GraphWalk, ClosingMidMoveGoesBackToTheStart) {
  walk_path({2, 3}, kCheck);
  tap_cell(4);
  run(0.2f);
  close_view();
  EXPECT_TRUE(ball_on(1));
  EXPECT_EQ(marks(), Cells{});
  EXPECT_EQ(glows(), Cells{2});
  run(0.6f);
  EXPECT_FALSE(log::contains("cnt...4"));
  open_view(1);
  walk_path({2}, kCheck);
  EXPECT_TRUE(ball_on(2));
}

using GraphWalkScene = KindView<register_graph_walk_components>;

TEST_F(GraphWalkScene, TheOneWalkSolvesItsScene) {
  open_copy("swapp_many_posible");
  for (std::size_t i = 0; i < kSolution.size(); ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "before step " << i;
    tap_part(numbered("b", kSolution[i]));
    h.run_seconds(kCheck + 0.05f);
  }
  EXPECT_TRUE(log::contains("cnt...35"));
  expect_solved_and_handed_over();
}

}  // namespace
}  // namespace er::test
