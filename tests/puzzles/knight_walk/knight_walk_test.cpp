// The knight's tour walk: move lists from the board's size, landings that
// light and unlight, dead ends that hide the ball, wrong taps, closing
// mid-move, and the tour found by a search played in its scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "platform/draw/sprite.h"
#include "puzzles/knight_walk/knight_walk.h"
#include "puzzles/common/scene_values.h"
#include "tests/puzzles/path_walk/walk_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/knight_tour.h"

namespace er::test {
namespace {

using Cells = std::vector<int>;
constexpr const char* kKind = "ches_swapp_many_posible_G4_L2";
constexpr float kCheck = 0.5f;

WalkBoard knight_board(int n, int per_row, int start, Cells blocks = {}) {
  return {kKind, n, per_row, blocks, {{"total_objects", n}, {"row_count", per_row}, {"start_pos", start}}};
}

class KnightWalk : public WalkScene {
 protected:
  void SetUp() override {
    WalkScene::SetUp();
    register_knight_walk_components();
  }
  bool ball_shown() const { return ball()->get_component<SpriteRenderer>()->enabled(); }
};

TEST_F(KnightWalk, MoveListsFollowTheBoardsSize) {
  struct Case {
    int n, per_row;
    std::vector<std::pair<int, Cells>> lists;
  };
  const Case cases[] = {
      {25, 5, {{1, {12, 8}}, {5, {14, 8}}, {13, {4, 2, 22, 24, 10, 6, 16, 20}}, {25, {14, 18}}}},
      {10, 4, {{1, {10, 7}}, {4, {6}}, {10, {3, 1, 8}}}},
      {9, 3, {{5, {}}, {1, {8, 6}}, {6, {1, 7}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    fresh();
    register_knight_walk_components();
    Path_Walk* w = open_walk(knight_board(c.n, c.per_row, 1));
    ASSERT_NE(w, nullptr);
    for (const auto& [cell, list] : c.lists) EXPECT_EQ(w->moves(cell), list) << "cell " << cell;
    if (c.n != 9) continue;
    for (int a = 1; a <= c.n; ++a) EXPECT_EQ(std::count(w->moves(a).begin(), w->moves(a).end(), 5), 0) << a;
  }
}

// The 3 x 3 board's moves are one ring: 1-6-7-2-9-4-3-8-1, cell 5 alone.
TEST_F(KnightWalk, LandingsToggleAndADeadEndHidesTheBallUntilAWayOpens) {
  Path_Walk* w = open_walk(knight_board(9, 3, 1));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(marks(), Cells{});
  EXPECT_EQ(glows(), (Cells{6, 8}));
  EXPECT_TRUE(log::contains("........index..0......data.....8"));
  walk_path({6, 7, 6}, kCheck);  // on, on, off again
  EXPECT_EQ(marks(), Cells{7});
  EXPECT_TRUE(log::contains("cnt...1"));
  walk_path({1, 6}, kCheck);  // 6 sees only lit cells: 1 and 7
  EXPECT_EQ(marks(), (Cells{1, 6, 7}));
  EXPECT_FALSE(ball_shown());
  EXPECT_EQ(glows(), (Cells{1, 7}));
  EXPECT_TRUE(w->move);
  walk_path({7}, kCheck);  // unlit again; 2 is a way on
  EXPECT_EQ(marks(), (Cells{1, 6}));
  EXPECT_TRUE(ball_shown());
  EXPECT_EQ(glows(), (Cells{2, 6}));
}

TEST_F(KnightWalk, WrongTapsAndBlockCellsRestartTheWalk) {
  Path_Walk* w = open_walk(knight_board(9, 3, 1, {6}));
  ASSERT_NE(w, nullptr);
  walk_path({8, 3}, kCheck);
  // Not a knight move away: the wrong sound, the shake, the start at once.
  tap_cell(5);
  EXPECT_TRUE(played("wrong_click"));
  EXPECT_TRUE(tweens().is_tweening(hub->game_object().root()));
  EXPECT_EQ(marks(), Cells{});
  EXPECT_TRUE(w->move);
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.25f);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(ball_on(1));
  // Landing on the block: no move leads on; the next tap starts again.
  walk_path({6}, kCheck);
  EXPECT_EQ(glows(), Cells{});
  EXPECT_FALSE(ball_shown());
  tap_cell(7);
  EXPECT_TRUE(played("wrong_click"));
  EXPECT_TRUE(ball_shown());
  EXPECT_EQ(glows(), (Cells{6, 8}));
  EXPECT_EQ(marks(), Cells{});
}

TEST_F(KnightWalk, ClosingMidMoveResetsTheWalkAndShowsTheBall) {
  Path_Walk* w = open_walk(knight_board(9, 3, 1));
  ASSERT_NE(w, nullptr);
  walk_path({6, 7, 6, 1}, kCheck);
  tap_cell(6);  // the landing that hides the ball, cut short
  run(0.2f);
  close_view();
  EXPECT_TRUE(ball_on(1));
  EXPECT_TRUE(ball_shown());
  EXPECT_EQ(marks(), Cells{});
  EXPECT_EQ(glows(), (Cells{6, 8}));
  const auto checks = log::count("cnt...");
  run(0.6f);
  EXPECT_EQ(log::count("cnt..."), checks);
  open_view(1);
  EXPECT_TRUE(w->move);
}

// The opening step calls no Global.test_fun: the hub's testing panel stays up.
TEST_F(KnightWalk, TheOpeningStepLeavesTheTestingPanelAlone) {
  Json doc = level_doc({walk_board_json(knight_board(9, 3, 1))});
  Json& canvas = doc["objects"][1];
  canvas["children"].push_back({{"name", "testing"}});
  canvas["components"][0]["testing_mc"] = "Canvas/testing";
  ASSERT_NE(load_doc(doc), nullptr);
  find("Canvas/testing")->set_active(true);
  open_view(1);
  run(0.1f);
  ASSERT_NE(walk(), nullptr);
  EXPECT_TRUE(find("Canvas/testing")->active_self());
}

// ------------------------------------------------------------ the copy

using KnightWalkScene = KindView<register_knight_walk_components>;

TEST_F(KnightWalkScene, TheTourSolvesItsScene) {
  open_copy(kKind);
  auto* w = board_as<ches_swapp_many_posible>();
  ASSERT_NE(w, nullptr);
  const std::set<int> blocks = knight_blocks(*w);
  EXPECT_LE(blocks.size(), 1u);
  const Cells tour = knight_tour(w->total_objects, w->row_count, w->start_pos, blocks);
  ASSERT_EQ(static_cast<int>(tour.size()), w->total_objects);
  for (std::size_t i = 0; i < tour.size(); ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "before landing " << i;
    tap_part(numbered("b", tour[i]));
    h.run_seconds(kCheck + 0.05f);
  }
  EXPECT_TRUE(log::contains("cnt..." + std::to_string(w->total_objects)));
  expect_solved_and_handed_over();
}

}  // namespace
}  // namespace er::test
