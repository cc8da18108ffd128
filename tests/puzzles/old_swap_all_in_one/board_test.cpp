// The listed-path swap board in a level: one-way lists in its three ways of
// play, the neighbour flip, its own check and skip, and data that stops its
// start-up.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/puzzles/swap_all_in_one/swap_board_scene.h"

namespace er::test {
namespace {

class ListedBoard : public SwapBoardScene {
 protected:
  // A row of one piece per list entry, the last `empty` of them empty cells.
  Swap_Board* open_lists(const std::vector<std::string>& lists, int empty, Json fields = Json::object()) {
    fields["path_arr"] = lists;
    fields["how_many_empty"] = empty;
    const int n = static_cast<int>(lists.size());
    return open_board(swap_board_json("Old_Swap_All_in_One", n, std::max(n, 1), fields));
  }
  void again() {
    fresh();
    register_old_swap_all_in_one_components();
    h.set_dt(1.0f / 30.0f);
  }
  // Whether piece i turns about half a turn and back (0.7 s) within the next 0.8 s.
  bool flips(int i) {
    bool half = false;
    for (int f = 0; f < 24; ++f) {
      h.step();
      half = half || std::abs(piece(i)->local_euler_angles().z - 180) < 45;
    }
    return half;
  }
};

TEST_F(ListedBoard, ListsAreOneWay) {
  Swap_Board* b = open_lists({"2", "3", "1"}, 0, {{"answer", "2,1,3"}});
  ASSERT_NE(b, nullptr);
  tap_slot(2);
  tap_slot(1);  // slot 2 lists only 3
  EXPECT_TRUE(played("wrong_clk_snd"));
  EXPECT_EQ(b->mclip1, 0);
  tap_slot(1);
  tap_slot(2);  // slot 1 lists 2
  EXPECT_TRUE(played("move_btn_snd"));
  run(0.45f);
  EXPECT_EQ(vals(3), (std::vector<int>{2, 1, 3}));
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(ListedBoard, TheLastPieceIsTheHole) {
  Swap_Board* b = open_lists({"2", "1,3", "2"}, 1, {{"answer", "2,3"}});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->mclip2, 3);
  EXPECT_EQ(prop(3)->id, "");
  tap_slot(1);  // the hole is at slot 3, slot 1 lists only 2
  EXPECT_TRUE(played("wrong_clk_snd"));
  run(0.25f);
  tap_slot(2);
  run(0.45f);
  EXPECT_EQ(vals(3), (std::vector<int>{1, 3, 2}));
  tap_slot(1);  // the hole now stands at slot 2
  run(0.45f);
  EXPECT_EQ(vals(3), (std::vector<int>{2, 3, 1}));
  EXPECT_TRUE(log::contains("2,3,"));  // the hole is not tested
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(ListedBoard, SeveralEmptyCellsAreTheLastPieces) {
  Swap_Board* b = open_lists({"4", "5", "4", "1", "2"}, 2, {{"answer", "4,2,3"}});
  ASSERT_NE(b, nullptr);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(prop(i)->pro, i <= 3 ? 1 : 0);
  tap_slot(1);
  tap_slot(4);
  run(0.45f);
  EXPECT_TRUE(log::contains("4,2,3,"));  // b4 and b5 are not compared
  EXPECT_EQ(log::count("sucesss"), 1u);
}

// A view already marked solved: neither a move nor a skip ends the puzzle.
TEST_F(ListedBoard, AViewAlreadySolvedTakesNoSolve) {
  ASSERT_NE(load_board(swap_board_json("Old_Swap_All_in_One", 2, 2, {{"path_arr", {"2", "1"}}, {"answer", "2,1"}})),
            nullptr);
  Global::seen_arr[1] = Global::code_arr[1] = true;
  open_view(1);
  tap_slot(1);
  tap_slot(2);
  run(0.45f);
  EXPECT_TRUE(log::contains("cnt...2"));
  EXPECT_TRUE(board()->move);
  EXPECT_TRUE(Global::mouse_enabled);
  run(0.2f);
  tap("Canvas/Menu/skip");
  EXPECT_TRUE(log::contains("cnt...0"));  // at once, in the tap's frame
  EXPECT_FALSE(log::contains("sucesss"));
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(board()->move);
}

TEST_F(ListedBoard, TheSkipChecksAtOnce) {
  open_lists({"2", "1"}, 0, {{"answer", "2,1"}});
  run(0.6f);
  tap("Canvas/Menu/skip");
  EXPECT_EQ(log::count("sucesss"), 1u);
}

// "view", and in testing mode every new selection, turns over the pieces on
// the selected piece's listed slots.
TEST_F(ListedBoard, NeighbourFlip) {
  open_lists({"2,3", "1", "1"}, 0, {{"answer", "1,2,3"}});
  tap_view();  // nothing selected
  EXPECT_FALSE(flips(2));
  tap_slot(1);
  EXPECT_FALSE(flips(2));  // not in testing mode
  tap_view();
  EXPECT_TRUE(flips(2));
  EXPECT_NEAR(piece(2)->local_euler_angles().z, 0, 1e-3f);
  EXPECT_NEAR(piece(3)->local_euler_angles().z, 0, 1e-3f);

  again();
  open_lists({"2,3", "1", "1"}, 0, {{"answer", "1,2,3"}});
  hub->testing = true;
  tap_slot(1);
  h.step(4);
  EXPECT_GT(piece(3)->local_euler_angles().z, 10);  // turning over
  close_view();
  expect_start_layout(3);
  open_view(1);
  tap_slot(1);
  EXPECT_TRUE(flips(2));

  again();
  open_lists({"x", "y"}, 0, {{"answer", "2,1"}, {"path_available", false}});
  tap_slot(1);
  tap_view();  // without lists, nothing
  EXPECT_FALSE(flips(2));
  tap_slot(2);
  run(0.45f);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(ListedBoard, DataErrorsLeaveOnlyTheSkip) {
  struct Case {
    std::vector<std::string> lists;
    int pieces;
    Json fields;
    const char* error;
  };
  const std::vector<std::string> eighty(80, "1");
  const Case cases[] = {
      {{"2", "1"}, 2, {{"how_many_empty", 3}}, "how_many_empty 3 is outside 0..2"},
      {{"2", "1"}, 2, {{"how_many_empty", -1}}, "how_many_empty -1 is outside 0..2"},
      {{"2", "1", "1"}, 2, {}, "path_arr lists 3 slots but there is no piece b3"},
      {{"2", "1,"}, 2, {}, "path_arr entry 1 item \"\" is not a whole number"},
      {{"2", "1"}, 2, {{"answer", "2"}}, "answer names 1 slots for 2 tested pieces"},
      {eighty, 80, {}, "80 path_arr entries are above 79"},
      {std::vector<std::string>(101, "x"), 101, {{"path_available", false}}, "101 path_arr entries are above 100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    again();
    Json f = c.fields;
    f["path_arr"] = c.lists;
    if (!f.contains("answer")) f["answer"] = "2,1";
    Swap_Board* b = open_board(swap_board_json("Old_Swap_All_in_One", c.pieces, 10, f));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(log::contains(c.error, LogLevel::Error));
    EXPECT_TRUE(b->broken());
    tap(piece(1));
    tap(piece(2));
    run(0.5f);
    EXPECT_FALSE(played("clk_snd") || played("move_btn_snd"));
    b->check_fun();
    EXPECT_FALSE(log::contains("sucesss"));
    tap("Canvas/Menu/skip");
    EXPECT_EQ(log::count("sucesss"), 1u);
  }
}

}  // namespace
}  // namespace er::test
