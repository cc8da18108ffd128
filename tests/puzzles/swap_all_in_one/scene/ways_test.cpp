// The configurable swap board in a level, driven by taps in its three ways
// of play: no empty cell, one hole, several empty cells.
#include <gtest/gtest.h>

#include "tests/puzzles/swap_all_in_one/swap_board_scene.h"

namespace er::test {
namespace {

class SwapWays : public SwapBoardScene {
 protected:
  // 2 x 2 grid: slots 1-2, 1-3, 2-4, 3-4 joined.
  Swap_Board* open_grid(Json fields) {
    fields["rows"] = 2;
    fields["columns"] = 2;
    return open_board(swap_board_json("Swap_All_in_One", 4, 2, fields));
  }
};

TEST_F(SwapWays, NoEmptyCellSelectThenSwapAJoinedPiece) {
  Swap_Board* b = open_grid({{"answer", "2,1,3,4"}});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->how_many_empty, 0);
  tap_slot(1);
  EXPECT_TRUE(played("clk_snd"));
  EXPECT_EQ(b->mclip1, 1);
  EXPECT_EQ(order(1), prop(1)->sort_order + 5);
  run(0.25f);
  EXPECT_GT(piece(1)->local_scale().x, prop(1)->scale.x);  // the pulse
  tap_slot(1);                                              // the selected piece again: nothing
  EXPECT_FALSE(played("clk_snd"));
  EXPECT_EQ(b->mclip1, 1);

  // Not joined: wrong sound and shake, the selection dropped, taps stay on.
  const Vec3 root = find("Canvas")->local_position();
  tap_slot(4);
  EXPECT_TRUE(played("wrong_clk_snd"));
  h.step(2);
  EXPECT_NE(find("Canvas")->local_position(), root);
  EXPECT_EQ(b->mclip1, 0);
  EXPECT_EQ(order(1), prop(1)->sort_order);
  EXPECT_EQ(order(4), prop(4)->sort_order);
  EXPECT_EQ(piece(1)->local_scale(), prop(1)->scale);
  EXPECT_TRUE(b->move);
  EXPECT_TRUE(Global::mouse_enabled);

  tap_slot(1);
  tap_slot(2);
  EXPECT_TRUE(played("move_btn_snd"));
  EXPECT_FALSE(b->move);
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_EQ(order(2), prop(1)->sort_order + 5);
  run(0.3f);
  EXPECT_FALSE(log::contains("cnt..."));  // the check comes 0.4 s after the tap
  run(0.15f);
  EXPECT_EQ(vals(4), (std::vector<int>{2, 1, 3, 4}));
  EXPECT_EQ(piece(1)->local_position(), prop(2)->position);
  EXPECT_EQ(piece(2)->local_position(), prop(1)->position);
  EXPECT_EQ(order(1), prop(1)->sort_order);
  EXPECT_EQ(order(2), prop(2)->sort_order);
  EXPECT_EQ(b->mclip1, 0);
  EXPECT_EQ(b->mclip2, 0);
  EXPECT_TRUE(log::contains("2,1,3,4,"));
  EXPECT_TRUE(log::contains("cnt...4"));
  // Success: the view marked and saved, the hand-over 0.3 s later, no door sound.
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_FALSE(Global::mouse_enabled);
  ASSERT_TRUE(saved().has_value());
  EXPECT_TRUE(saved()->code_arr[1]);
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
  run(0.35f);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(played("Dooropen_snd"));
}

TEST_F(SwapWays, OneHolePiecesJoinedToItSlideIn) {
  Swap_Board* b = open_grid({{"answer", "2,4,3,1"}, {"empty_numbers", "4"}});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->how_many_empty, 1);
  EXPECT_EQ(b->mclip2, 4);
  EXPECT_EQ(prop(4)->id, "empty");
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(prop(i)->pro, 1);
  tap_slot(4);  // the hole: nothing
  EXPECT_FALSE(played("clk_snd"));
  EXPECT_TRUE(Global::mouse_enabled);

  // Not joined to the hole: refused, and taps come back after 0.2 s.
  tap_slot(1);
  EXPECT_TRUE(played("clk_snd"));
  EXPECT_TRUE(played("wrong_clk_snd"));
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_FALSE(b->move);
  EXPECT_EQ(b->mclip1, 0);
  run(0.25f);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(b->move);

  tap_slot(2);  // into the hole at slot 4
  EXPECT_TRUE(played("move_btn_snd"));
  run(0.45f);
  EXPECT_EQ(vals(4), (std::vector<int>{1, 4, 3, 2}));
  EXPECT_EQ(b->mclip1, 0);
  EXPECT_EQ(b->mclip2, 4);  // the hole stays
  EXPECT_TRUE(log::contains("cnt...3"));  // the hole counts as right
  tap_slot(1);  // now joined to the hole at slot 2
  run(0.45f);
  EXPECT_EQ(vals(4), (std::vector<int>{2, 4, 3, 1}));
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(SwapWays, SeveralEmptyCellsTheMovedPieceStaysSelected) {
  Swap_Board* b = open_grid({{"answer", "3,4,1,2"}, {"empty_numbers", "3,4"}});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->how_many_empty, 2);
  EXPECT_EQ(prop(3)->id, "empty");
  EXPECT_EQ(prop(3)->pro, 0);
  EXPECT_EQ(prop(1)->pro, 1);
  tap_slot(3);  // an empty cell with nothing selected
  EXPECT_FALSE(played("clk_snd"));
  tap_slot(1);
  EXPECT_TRUE(played("clk_snd"));
  EXPECT_EQ(b->mclip1, 1);

  // An empty cell not joined: refused, the piece stays selected.
  tap_slot(4);
  EXPECT_TRUE(played("wrong_clk_snd"));
  EXPECT_EQ(b->mclip1, 1);
  EXPECT_EQ(b->mclip2, 0);
  EXPECT_FALSE(b->move);
  EXPECT_TRUE(Global::mouse_enabled);
  run(0.25f);
  EXPECT_TRUE(b->move);

  tap_slot(3);
  EXPECT_TRUE(played("move_btn_snd"));
  EXPECT_FALSE(b->move);
  EXPECT_FALSE(Global::mouse_enabled);  // taken until the check
  run(0.45f);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_EQ(vals(4), (std::vector<int>{3, 2, 1, 4}));
  EXPECT_EQ(b->mclip1, 1);
  EXPECT_EQ(b->mclip2, 0);
  const float s = piece(1)->local_scale().x;
  run(0.2f);
  EXPECT_NE(piece(1)->local_scale().x, s);  // still pulsing

  tap_slot(2);  // another selection, then its move onto the empty cell at slot 4
  EXPECT_EQ(b->mclip1, 2);
  tap_slot(4);
  run(0.45f);
  EXPECT_EQ(vals(4), (std::vector<int>{3, 4, 1, 2}));
  EXPECT_EQ(log::count("sucesss"), 1u);
}

// Without path_available any two pieces trade places, and any piece slides
// into the hole.
TEST_F(SwapWays, WithoutPathsAnyMoveIsLegal) {
  for (const char* empty : {"", "4"}) {
    SCOPED_TRACE(empty);
    fresh();
    register_swap_all_in_one_components();
    h.set_dt(1.0f / 30.0f);
    Swap_Board* b = open_grid({{"answer", "4,2,3,1"}, {"empty_numbers", empty}, {"path_available", false}});
    ASSERT_NE(b, nullptr);
    if (b->how_many_empty == 0) tap_slot(4);
    tap_slot(1);
    EXPECT_FALSE(played("wrong_clk_snd"));
    run(0.45f);
    EXPECT_EQ(vals(4), (std::vector<int>{4, 2, 3, 1}));
    EXPECT_EQ(log::count("sucesss"), 1u);
  }
}

TEST_F(SwapWays, PiecesAboveAHundredTakeNoPart) {
  Swap_Board* b = open_board(swap_board_json("Swap_All_in_One", 101, 20, {{"answer", ""}}));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->total_objects, 100);
  EXPECT_NE(piece(100)->get_component<Property>(), nullptr);
  EXPECT_EQ(piece(101)->get_component<Property>(), nullptr);
}

}  // namespace
}  // namespace er::test
