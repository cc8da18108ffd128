// The configurable swap board's check after one swap, with groups, the ids
// "no" and "empty", a partial test, the clue gate and the glows; and boards
// whose data stops their start-up.
#include <gtest/gtest.h>

#include "tests/puzzles/swap_all_in_one/swap_board_scene.h"

namespace er::test {
namespace {

class SwapCheckScene : public SwapBoardScene {
 protected:
  // A fresh level with a row of three pieces (slots 1-2-3) in view 1, not yet opened.
  Swap_Board* load_row(Json fields, const std::vector<PieceSpec>& specs = {}) {
    fresh();
    register_swap_all_in_one_components();
    h.set_dt(1.0f / 30.0f);
    fields["rows"] = 1;
    fields["columns"] = 3;
    return load_board(swap_board_json("Swap_All_in_One", 3, 3, fields, specs));
  }
};

// A row of three (slots 1-2-3); b1 and b2 trade places, then the check runs.
TEST_F(SwapCheckScene, CountsGatesAndGlows) {
  struct Case {
    const char* what;
    Json fields;
    std::vector<PieceSpec> specs;
    bool clue_seen;
    bool view_solved;
    int count;
    bool solved;
    std::vector<bool> glows;
    const char* gate_line;  // the refused gate's error line, when solved but refused
  };
  const Case cases[] = {
      {"exact", {{"answer", "2,1,3"}}, {}, true, false, 3, true, {true, true, true}, nullptr},
      {"a group of two", {{"answer", "1,2,3"}}, {{"red"}, {"red"}}, true, false, 3, true, {true, true, true}, nullptr},
      {"\"no\" anywhere", {{"answer", "2,1,1"}}, {{}, {}, {"no"}}, true, false, 3, true, {true, true, false}, nullptr},
      {"b1 and b2 tested", {{"answer", "2,1"}, {"check_value_only", 2}}, {}, true, false, 2, true,
       {true, true, false}, nullptr},
      {"one right of three", {{"answer", "2,3,1"}}, {}, true, false, 1, false, {true, false, false}, nullptr},
      {"an empty answer", {{"answer", ""}}, {}, true, false, 0, false, {false, false, false}, nullptr},
      {"clue unseen", {{"answer", "2,1,3"}}, {}, false, false, 3, false, {false, false, false},
       "TruePlease Watch Hint....1"},
      {"clue unseen, self_puzzle", {{"answer", "2,1,3"}, {"self_puzzle", true}}, {}, false, false, 3, true,
       {true, true, true}, nullptr},
      {"need_conditions unmet", {{"answer", "2,1,3"}, {"need_conditions", "code5"}}, {}, true, false, 3, false,
       {true, true, true}, "FalsePlease Watch Hint....1"},
      {"view already solved", {{"answer", "2,1,3"}}, {}, true, true, 3, false, {true, true, true}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Swap_Board* b = load_row(c.fields, c.specs);
    ASSERT_NE(b, nullptr);
    Global::seen_arr[1] = c.clue_seen;
    Global::code_arr[1] = c.view_solved;
    open_view(1);
    tap_slot(1);
    tap_slot(2);
    run(0.45f);
    EXPECT_TRUE(log::contains("cnt..." + std::to_string(c.count)));
    EXPECT_EQ(log::count("sucesss"), c.solved ? 1u : 0u);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(glowing(i), c.glows[static_cast<std::size_t>(i - 1)]) << "b" << i;
    if (c.gate_line) {
      EXPECT_TRUE(log::contains(c.gate_line, LogLevel::Error));
    }
    if (!c.solved) {
      EXPECT_TRUE(b->move);
      EXPECT_TRUE(Global::mouse_enabled);
    }
    if (!c.solved && !c.gate_line) {
      // The skip ends it, a view already marked solved included.
      tap("Canvas/Menu/skip");
      run(0.15f);
      EXPECT_EQ(log::count("sucesss"), 1u);
      EXPECT_TRUE(log::contains("cnt...0"));
    }
  }
}

// Data that stops start-up is a logged error; the board then takes no move
// and no check ever solves it; only the skip ends it.
TEST_F(SwapCheckScene, DataErrorsLeaveOnlyTheSkip) {
  struct Case {
    Json fields;
    const char* error;
  };
  const Case cases[] = {
      {{{"answer", "1,,2"}}, "answer item \"\" is not a whole number"},
      {{{"answer", "1,2,3,,"}}, "answer item \"\" is not a whole number"},
      {{{"empty_numbers", " "}}, "empty_numbers item \" \" is not a whole number"},
      {{{"answer", "2,1"}}, "answer names 2 slots for 3 tested pieces"},
      {{{"answer", "2,1,3"}, {"check_value_only", 4}}, "check_value_only 4 is outside 0..3"},
      {{{"answer", "2,1,3"}, {"check_value_only", -1}}, "check_value_only -1 is outside 0..3"},
      {{{"answer", "2,1,3"}, {"empty_numbers", "2,7"}}, "empty_numbers names b7, which is none of b1..b3"},
      {{{"answer", "2,1,3"}, {"empty_numbers", "0"}}, "empty_numbers names b0, which is none of b1..b3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    Swap_Board* b = load_row(c.fields);
    ASSERT_NE(b, nullptr);
    Global::seen_arr[1] = true;
    open_view(1);
    EXPECT_TRUE(log::contains(c.error, LogLevel::Error));
    EXPECT_TRUE(log::contains("the board takes no move", LogLevel::Error));
    EXPECT_TRUE(b->broken());
    EXPECT_EQ(b->total_objects, 0);
    for (int i : {1, 2, 3}) tap(piece(i));
    run(0.5f);
    EXPECT_FALSE(played("clk_snd") || played("move_btn_snd"));
    EXPECT_EQ(b->mclip1, 0);
    b->check_fun();  // even a check run by name does not count N = 0 as solved
    EXPECT_FALSE(log::contains("sucesss"));
    tap("Canvas/Menu/skip");
    run(0.15f);
    EXPECT_EQ(log::count("sucesss"), 1u);
  }
}

// A bad edit entry stops the edits, not the board.
TEST_F(SwapCheckScene, BadEditEntryKeepsTheBoardPlaying) {
  Swap_Board* b = open_board(swap_board_json(
      "Swap_All_in_One", 3, 3,
      {{"answer", "3,2,1"}, {"PathsToAdd", {"1,3", "2,"}}, {"PathsToRemove", {"1,2"}}, {"rows", 1}, {"columns", 3}}));
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(log::contains("PathsToAdd entry \"2,\" is not two whole numbers", LogLevel::Error));
  EXPECT_FALSE(b->broken());
  auto* board = dynamic_cast<Swap_All_in_One*>(b);
  EXPECT_TRUE(board->IsPathAvailable(1, 2));  // the removal after it was not made
  tap_slot(1);
  tap_slot(3);  // joined by the addition
  run(0.45f);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

}  // namespace
}  // namespace er::test
