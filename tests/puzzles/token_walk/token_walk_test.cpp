// The one-stroke token walk: its lists, what restarts a walk, removed cells
// named badly, bad boards, the clue gate, the skip, closing mid-step, and
// every copy solved by taps in its own scene.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "puzzles/token_walk/token_walk.h"
#include "tests/puzzles/path_walk/walk_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/garden_moves.h"

namespace er::test {
namespace {

//  1 2 3
//  4 5 6
//  7 8 9     start 1, goal 9: 1,2,3,6,5,4,7,8,9 solves it.
WalkBoard board(Json fields = Json::object(), const char* kind = "start_to_end_G1_L2") {
  Json f = {{"total_objects", 9}, {"row_count", 3}, {"start_pos", 1}, {"ans_pos", 9}};
  f.update(fields);
  return {kind, 9, 3, {}, f};
}
const std::vector<int> kSolution = {2, 3, 6, 5, 4, 7, 8, 9};
constexpr float kCheck = 0.6f;

class TokenWalk : public WalkScene {
 protected:
  void SetUp() override {
    WalkScene::SetUp();
    register_token_walk_components();
  }
  start_to_end* open(const WalkBoard& w, bool clue_seen = true) {
    return dynamic_cast<start_to_end*>(open_walk(w, clue_seen));
  }
};

using Cells = std::vector<int>;

TEST_F(TokenWalk, ListsGoUpRightDownLeftAndSkipRemovedCells) {
  start_to_end* w = open(board());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->moves(1), (Cells{2, 4}));
  EXPECT_EQ(w->moves(3), (Cells{6, 2}));
  EXPECT_EQ(w->moves(5), (Cells{2, 6, 8, 4}));
  EXPECT_EQ(w->moves(7), (Cells{4, 8}));
  EXPECT_EQ(w->moves(9), (Cells{6, 8}));
  EXPECT_EQ(w->target(), 9);

  fresh();
  register_token_walk_components();
  h.set_dt(1.0f / 30.0f);
  w = open(board({{"delete_path", {5}}, {"ans_pos", 3}}));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->moves(5), Cells{});
  EXPECT_EQ(w->moves(2), (Cells{3, 1}));
  EXPECT_EQ(w->moves(4), (Cells{1, 7}));
  EXPECT_FALSE(cell(5)->active_self());
  EXPECT_EQ(cell(5)->get_component<Property>()->id, "block");
  EXPECT_EQ(w->target(), 8);
}

TEST_F(TokenWalk, EarlyGoalAndDeadEndRestartTheWalk) {
  start_to_end* w = open(board());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(glows(), (Cells{2, 4}));
  walk_path({2, 3}, kCheck);
  EXPECT_EQ(marks(), (Cells{1, 2, 3}));
  EXPECT_EQ(glows(), Cells{6});
  // The goal with cells left: its line, and the token glides back.
  walk_path({6, 9}, kCheck);
  EXPECT_TRUE(log::contains("Till box are remining....b9"));
  EXPECT_TRUE(log::contains("cnt...0"));
  EXPECT_EQ(marks(), Cells{});
  EXPECT_EQ(glows(), (Cells{2, 4}));
  run(0.2f);
  EXPECT_TRUE(ball_on(1));
  EXPECT_TRUE(w->move);
  EXPECT_TRUE(Global::mouse_enabled);

  // 1,4,5,2,3,6: from 6 only 9 is left, the goal; 1,2,5,4,7,8: 9 left as
  // well. A dead end: 1,4,5,6,3,2 has nowhere to go.
  walk_path({4, 5, 6, 3, 2}, kCheck);
  EXPECT_EQ(marks(), Cells{});
  EXPECT_EQ(glows(), (Cells{2, 4}));
  EXPECT_TRUE(w->move);

  // Taps off the lit cells do nothing.
  const auto taps = log::count("current..zoom...");
  for (int c : {1, 5, 9}) tap_cell(c);
  EXPECT_EQ(log::count("current..zoom..."), taps);
  walk_path(kSolution, kCheck);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(log::contains("cnt...9"));
}

// A removed cell named twice, or outside the board, is logged and does not
// lower what the walk must visit.
TEST_F(TokenWalk, BadRemovedCellsDoNotLowerTheTarget) {
  start_to_end* w = open(board({{"delete_path", {5, 5, 12, 0}}, {"ans_pos", 3}}));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(log::contains("delete_path names cell 5 twice"));
  EXPECT_TRUE(log::contains("delete_path names 12, outside 1..9"));
  EXPECT_TRUE(log::contains("delete_path names 0, outside 1..9"));
  EXPECT_EQ(w->target(), 8);
  // 1,4,7,8,9,6,3 enters the goal with 7 of 8 cells: a restart.
  walk_path({4, 7, 8, 9, 6, 3}, kCheck);
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_TRUE(log::contains("Till box are remining....b3"));
  walk_path({2}, kCheck);
  EXPECT_TRUE(ball_on(2));
}

TEST_F(TokenWalk, BadBoardsAreLoggedAndOnlyTheSkipSolves) {
  struct Case {
    Json fields;
    const char* error;
  } cases[] = {
      {{{"ans_pos", 1}}, "start_pos and ans_pos are both cell 1"},
      {{{"delete_path", {1}}}, "start_pos 1 is a removed cell"},
      {{{"ans_pos", 10}}, "ans_pos 10 outside 1..9"},
      {{{"total_objects", 50}}, "total_objects 50 outside 1..49"},
      {{{"row_count", 0}}, "row_count 0: a row needs at least one cell"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    fresh();
    register_token_walk_components();
    h.set_dt(1.0f / 30.0f);
    start_to_end* w = open(board(c.fields));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(log::contains(c.error));
    EXPECT_FALSE(w->playing());
    tap_cell(2);
    run(kCheck + 0.1f);
    EXPECT_FALSE(log::contains("cnt..."));
    tap("Canvas/Menu/skip");
    run(0.15f);
    EXPECT_EQ(log::count("sucesss"), 1u);
  }
}

TEST_F(TokenWalk, ClueUnseenRefusesTheWalkAndTheSkipButtonStaysHidden) {
  start_to_end* w = open(board({{"selfpuzzle", false}}), false);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(find("Canvas/Menu/skip")->active_self());
  walk_path(kSolution, kCheck);
  EXPECT_TRUE(log::contains("Please Watch Hint....1"));
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_TRUE(w->move);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_EQ(glows(), Cells{});
  // Closing resets; with the clue seen the skip shows and solves.
  close_view();
  Global::seen_arr[1] = true;
  open_view(1);
  run(0.05f);
  EXPECT_TRUE(find("Canvas/Menu/skip")->active_self());
  EXPECT_EQ(glows(), (Cells{2, 4}));
  tap("Canvas/Menu/skip");
  EXPECT_FALSE(w->move);
  run(0.15f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
}

TEST_F(TokenWalk, ClosingMidStepResetsAndAnItemCloseUpKeeps) {
  start_to_end* w = open(board());
  ASSERT_NE(w, nullptr);
  walk_path({2}, kCheck);
  tap_cell(3);
  close_view();
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(ball_on(1));
  EXPECT_EQ(marks(), Cells{});
  EXPECT_EQ(glows(), (Cells{2, 4}));
  const auto checks = log::count("cnt...");
  run(0.7f);
  EXPECT_EQ(log::count("cnt..."), checks);
  open_view(1);
  EXPECT_TRUE(w->move);
  walk_path({2, 3}, kCheck);
  cover();
  uncover();
  EXPECT_EQ(marks(), (Cells{1, 2, 3}));
  EXPECT_TRUE(ball_on(3));
  walk_path({6, 5, 4, 7, 8, 9}, kCheck);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

// ------------------------------------------------------------ the copies

// Depth first over the walk's own lists: the first walk that enters every
// open cell once and ends on the goal, without its start.
bool one_stroke(const start_to_end& w, std::vector<int>& path, std::set<int>& seen) {
  const int b = path.back();
  if (b == w.ans_pos) return static_cast<int>(seen.size()) == w.target();
  for (int k : w.moves(b)) {
    if (seen.count(k)) continue;
    seen.insert(k);
    path.push_back(k);
    if (one_stroke(w, path, seen)) return true;
    seen.erase(k);
    path.pop_back();
  }
  return false;
}

using TokenWalkCopies = KindView<register_token_walk_components>;

TEST_F(TokenWalkCopies, EveryCopySolvesByTapsInItsScene) {
  for (const char* copy : {"start_to_end_G1_L18", "start_to_end_G1_L2", "start_to_end_G5_L4", "start_to_end_G5_L15",
                           "start_to_end_G6_L1"}) {
    SCOPED_TRACE(copy);
    restart();
    open_copy(copy);
    auto* w = board_as<start_to_end>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->type_name(), copy);
    ASSERT_TRUE(w->playing());
    std::vector<int> path{w->start_pos};
    std::set<int> seen{w->start_pos};
    // The level's walk plays its stored stroke; the others are searched.
    if (std::string(copy) == "start_to_end_G6_L1") {
      path.insert(path.end(), garden::kWalkG6L1.begin(), garden::kWalkG6L1.end());
    } else {
      ASSERT_TRUE(one_stroke(*w, path, seen));
    }
    for (std::size_t i = 1; i < path.size(); ++i) {
      ASSERT_EQ(log::count("sucesss"), 0u) << "before step " << i;
      tap_part(numbered("b", path[i]));
      h.run_seconds(kCheck + 0.05f);
    }
    expect_solved_and_handed_over();
  }
}

}  // namespace
}  // namespace er::test
