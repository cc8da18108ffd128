// The grid walk with row and column counts: steps and their trail, what ends
// a walk, bad scene values, the clue gate, the skip, closing mid-step, and
// every copy solved by taps in its own scene.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "puzzles/grid_walk/grid_walk.h"
#include "puzzles/common/scene_values.h"
#include "tests/puzzles/path_walk/walk_scene.h"
#include "tests/puzzles/view_scene.h"

namespace er::test {
namespace {

//  1  2  3  4
//  5  6  7  8
//  9 10 11 12     start 1, end 12; 1,2,6,7,3,4,8,12 solves "4,3,1,1,2,2,3".
WalkBoard small_board(Json fields = Json::object()) {
  Json f = {{"total_objects", 12}, {"row_count", 4}, {"start_position", 1}, {"end_position", 12},
            {"answer", "4,3,1,1,2,2,3"}};
  f.update(fields);
  return {"swapp_many_posible1_G1_L2", 12, 4, {}, f};
}
const std::vector<int> kSmallSolution = {2, 6, 7, 3, 4, 8, 12};
constexpr float kCheck = 0.3f;

class GridWalk : public WalkScene {
 protected:
  void SetUp() override {
    WalkScene::SetUp();
    register_grid_walk_components();
  }
};

using Cells = std::vector<int>;

TEST_F(GridWalk, StepsLeaveATrailAndTakeOnlyGlowingCells) {
  Path_Walk* w = open_walk(small_board());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(marks(), Cells{1});
  EXPECT_EQ(glows(), (Cells{2, 5}));
  EXPECT_TRUE(ball_on(1));
  // Not next to the ball, visited, the ball itself: nothing at all.
  for (GameObject* o : {cell(3), cell(1), ball()}) tap(o);
  EXPECT_FALSE(log::contains("current..zoom..."));
  EXPECT_TRUE(w->move);

  tap_cell(2);
  EXPECT_TRUE(log::contains("current..zoom...1"));
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_FALSE(w->move);
  EXPECT_EQ(glows(), Cells{});
  run(0.2f);
  EXPECT_EQ(ball()->local_position(), cell(2)->local_position());
  EXPECT_FALSE(log::contains("cnt..."));
  EXPECT_FALSE(played("puzzle_btn_move"));
  run(0.15f);
  EXPECT_TRUE(played("puzzle_btn_move"));
  EXPECT_TRUE(log::contains("2,0,0,1,1,0,0,"));
  EXPECT_TRUE(log::contains("7...cnt...1"));
  EXPECT_TRUE(log::contains("vallll2"));
  EXPECT_EQ(marks(), (Cells{1, 2}));
  EXPECT_EQ(glows(), (Cells{3, 6}));
  EXPECT_TRUE(ball_on(2));
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(w->move);
}

// A cell destroyed under the board reads as gone: steps, checks and the reset pass it by.
TEST_F(GridWalk, ACellDestroyedUnderTheBoardReadsAsGone) {
  Path_Walk* w = open_walk(small_board());
  ASSERT_NE(w, nullptr);
  h.world().destroy_immediate(cell(5));
  EXPECT_EQ(w->cell(5), nullptr);
  tap_cell(2);
  run(0.35f);
  EXPECT_TRUE(ball_on(2));
  close_view();
  open_view(1);
  EXPECT_TRUE(ball_on(1));
}

// What a step's check does on arriving: reset at the end cell, at a dead end
// and on cell 30; success wherever the counts all match.
TEST_F(GridWalk, WhatEndsAWalk) {
  // A 6 x 5 board: cell 30 is the corner at the bottom right.
  auto wide = [](const char* answer) {
    return WalkBoard{"swapp_many_posible1_G5_L10",
                     30,
                     6,
                     {},
                     {{"total_objects", 30}, {"row_count", 6}, {"start_position", 1}, {"end_position", 0},
                      {"answer", answer}}};
  };
  struct Case {
    const char* what;
    WalkBoard board;
    Cells path;
    bool solves;
    const char* line;
  };
  const Case cases[] = {
      {"the end cell, counts off", small_board(), {5, 9, 10, 11, 12}, false, "end_position"},
      {"a dead end", small_board(), {5, 6, 2, 3, 7, 11, 10, 9}, false, "vallll9"},
      {"cell 30 with a way on", wide("6,1,1,1,2,1,1,1,1,2,5"), {2, 3, 4, 5, 6, 12, 18, 24, 30}, false, "vallll30"},
      {"counts matched on cell 30", wide("6,1,1,1,1,1,1,1,1,1,5"), {2, 3, 4, 5, 6, 12, 18, 24, 30}, true,
       "11...cnt...11"},
      {"counts matched before the end", small_board({{"answer", "3,0,0,1,1,1,0"}}), {2, 3}, true, "7...cnt...7"},
      {"the whole walk", small_board(), kSmallSolution, true, "7...cnt...7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    register_grid_walk_components();
    h.set_dt(1.0f / 30.0f);
    ASSERT_NE(open_walk(c.board), nullptr);
    walk_path(c.path, kCheck);
    EXPECT_TRUE(log::contains(c.line));
    EXPECT_EQ(log::count("sucesss"), c.solves ? 1u : 0u);
    if (c.solves) {
      EXPECT_TRUE(ball_on(c.path.back()));
      continue;
    }
    run(0.15f);  // the ball's way back
    EXPECT_EQ(marks(), Cells{1});
    EXPECT_EQ(glows(), (Cells{2, c.board.per_row + 1}));
    EXPECT_TRUE(ball_on(1));
    EXPECT_TRUE(walk()->move);
  }
}

TEST_F(GridWalk, BadScenesAreLoggedAndOnlyTheSkipSolves) {
  struct Case {
    const char* what;
    Json fields;
    const char* error;
  };
  const Case cases[] = {
      {"no cells per row", {{"row_count", 0}}, "row_count 0"},
      {"an answer too short", {{"answer", "4,3,1,1,2,2"}}, "answer has 6 counts"},
      {"an answer with an empty piece", {{"answer", "4,3,,1,1,2,2,3"}}, "is not a list of numbers"},
      {"a start off the board", {{"start_position", 13}}, "start_position 13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    register_grid_walk_components();
    h.set_dt(1.0f / 30.0f);
    Path_Walk* w = open_walk(small_board(c.fields));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(log::contains(c.error, LogLevel::Error));
    walk_path(kSmallSolution, kCheck);
    EXPECT_FALSE(log::contains("sucesss"));
    tap("Canvas/Menu/skip");
    run(0.15f);
    EXPECT_EQ(log::count("sucesss"), 1u);
  }
}

TEST_F(GridWalk, ClueUnseenRefusesTheSolvedWalkAndGivesInputBack) {
  Path_Walk* w = open_walk(small_board({{"selfpuzzle", false}}), false);
  ASSERT_NE(w, nullptr);
  run(0.6f);
  EXPECT_EQ(find("Canvas/Menu/skip")->local_position().x, -700);
  walk_path(kSmallSolution, kCheck);
  EXPECT_TRUE(log::contains("Please Watch Hint....1", LogLevel::Error));
  EXPECT_FALSE(log::contains("sucesss"));
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(w->move);
  EXPECT_TRUE(ball_on(12));
  EXPECT_EQ(glows(), Cells{});
}

TEST_F(GridWalk, SkipSucceedsATenthLaterAndTheDoorFollows) {
  ASSERT_NE(open_walk(small_board()), nullptr);
  tap_cell(2);
  run(kCheck + 0.05f);
  tap("Canvas/Menu/skip");
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_FALSE(log::contains("sucesss"));
  run(0.1f);
  EXPECT_TRUE(log::contains("7...cnt...0"));
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  run(0.35f);
  EXPECT_TRUE(played("Dooropen_snd"));
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

TEST_F(GridWalk, ClosingMidStepResetsAndAnItemCloseUpKeeps) {
  Path_Walk* w = open_walk(small_board());
  ASSERT_NE(w, nullptr);
  walk_path({2}, kCheck);
  tap_cell(6);
  close_view();
  EXPECT_TRUE(Global::mouse_enabled);  // the step had taken it
  EXPECT_TRUE(ball_on(1));
  EXPECT_FALSE(tweens().is_tweening(ball()));
  EXPECT_EQ(marks(), Cells{1});
  EXPECT_EQ(glows(), (Cells{2, 5}));
  const auto checks = log::count("cnt...");
  run(0.5f);
  EXPECT_EQ(log::count("cnt..."), checks);
  open_view(1);
  EXPECT_TRUE(w->move);
  walk_path({2}, kCheck);
  EXPECT_TRUE(ball_on(2));

  // Under an item close-up the walk keeps its trail; a check due meanwhile
  // waits for the view.
  tap_cell(6);
  cover();
  run(0.5f);
  EXPECT_EQ(log::count("cnt..."), checks + 1);
  uncover();
  h.step(2);
  EXPECT_EQ(log::count("cnt..."), checks + 2);
  EXPECT_EQ(marks(), (Cells{1, 2, 6}));
  EXPECT_TRUE(ball_on(6));
}

// ------------------------------------------------------------ the copies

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

using GridWalkCopies = KindView<register_grid_walk_components>;

TEST_F(GridWalkCopies, EveryCopySolvesByTapsInItsScene) {
  for (const char* copy : {"swapp_many_posible1_G1_L2", "swapp_many_posible1_G1_L7", "swapp_many_posible1_G5_L2",
                           "swapp_many_posible1_G5_L10", "swapp_many_posible1_G8_L3"}) {
    SCOPED_TRACE(copy);
    restart();
    open_copy(copy);
    auto* w = board_as<swapp_many_posible1>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->type_name(), copy);
    EXPECT_LE(w->colmn_cnt, w->row_count);
    GridRules rules{w->total_objects, w->row_count, w->start_position, w->end_position, {}, w->ans_arr};
    for (int i = 1; i <= w->total_objects; ++i)
      if (w->cell_prop(i)->id == "block") rules.blocks.insert(i);
    std::vector<int> path{w->start_position};
    std::set<int> seen{w->start_position};
    ASSERT_TRUE(rules.solve(path, seen));
    for (std::size_t i = 1; i < path.size(); ++i) {
      ASSERT_EQ(log::count("sucesss"), 0u) << "before step " << i;
      tap_part(numbered("b", path[i]));
      h.run_seconds(0.35f);
    }
    expect_solved_and_handed_over();
  }
}

}  // namespace
}  // namespace er::test
