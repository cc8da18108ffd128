// The swap board in a level, driven by taps: selection, swaps, loops, wrong
// taps, the clue gate, the skip, and what hiding the view keeps or resets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/puzzles/swap_move/scene/swap_scene.h"

namespace er::test {
namespace {

class SwapBoard : public SwapScene {
 protected:
  Vec3 place(int slot) const { return prop(slot)->position; }
  void expect_start_layout(int n) {
    for (int i = 1; i <= n; ++i) {
      SCOPED_TRACE(numbered("b", i));
      EXPECT_EQ(prop(i)->val, i);
      EXPECT_EQ(piece(i)->local_position(), place(i));
      EXPECT_EQ(piece(i)->local_scale(), prop(i)->scale);
      EXPECT_EQ(order(i), prop(i)->sort_order);
    }
  }
};

TEST_F(SwapBoard, SelectThenSwapWithANeighbour) {
  Swap_Move* b = open_board("Swap_Move_G1_L18", false);
  ASSERT_NE(b, nullptr);
  tap_slot(1);
  EXPECT_TRUE(played("clk_snd"));
  EXPECT_EQ(b->mclip1, piece(1));
  EXPECT_EQ(order(1), prop(1)->sort_order + 5);
  run(0.25f);
  EXPECT_GT(piece(1)->local_scale().x, prop(1)->scale.x);  // the pulse
  tap_slot(6);
  EXPECT_TRUE(played("move_btn_snd"));
  EXPECT_FALSE(b->move);
  EXPECT_EQ(order(6), prop(1)->sort_order + 5);
  EXPECT_EQ(piece(1)->local_scale(), prop(1)->scale);
  tap_slot(2);  // dropped while the swap runs
  EXPECT_FALSE(played("clk_snd") || played("wrong_clk_snd"));
  run(0.3f);
  EXPECT_TRUE(b->move);
  EXPECT_EQ(prop(1)->val, 6);
  EXPECT_EQ(prop(6)->val, 1);
  EXPECT_EQ(piece(1)->local_position(), place(6));
  EXPECT_EQ(piece(6)->local_position(), place(1));
  EXPECT_EQ(order(1), prop(1)->sort_order);
  EXPECT_EQ(order(6), prop(6)->sort_order);
  EXPECT_EQ(b->mclip1, nullptr);
  EXPECT_TRUE(log::contains("6,2,3,4,5,1,7,8,"));
  EXPECT_TRUE(log::contains("cnt...1"));
}

TEST_F(SwapBoard, ViewTurnsTheSelectedPiecesNeighboursOver) {
  open_board("Swap_Move_G1_L18", false);
  tap("Canvas/zoom_container/zoom1/board/view");  // nothing selected: nothing
  run(0.5f);
  EXPECT_EQ(piece(6)->local_euler_angles().z, 0);
  tap_slot(1);
  tap("Canvas/zoom_container/zoom1/board/view");
  bool half = false;  // half a turn, and back
  for (int f = 0; f < 40; ++f) {
    h.step();
    half = half || std::abs(piece(6)->local_euler_angles().z - 180) < 0.01f;
  }
  EXPECT_TRUE(half);
  EXPECT_NEAR(piece(6)->local_euler_angles().z, 0, 0.01f);
  EXPECT_EQ(prop(6)->val, 6);
  EXPECT_EQ(piece(2)->local_euler_angles().z, 0);
}

TEST_F(SwapBoard, WrongTaps) {
  struct Case {
    const char* what;
    const char* board;
    bool empty_mode;
    std::vector<int> slots;
  };
  const Case cases[] = {
      {"the selected piece again", "Swap_Move_G1_L18", false, {1, 1}},
      {"a slot without neighbours", "Swap_Move_G1_L18", false, {2}},
      {"a piece that is no neighbour", "Swap_Move_G1_L18", false, {1, 2}},
      {"empty mode without empty pieces", "Swap_Move_G1_L18", true, {1, 6}},
      {"empty mode: an empty piece first", "Swap_Move2", true, {9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    register_swap_move_components();
    Swap_Move* b = open_board(c.board, c.empty_mode);
    ASSERT_NE(b, nullptr);
    const Vec3 root = find("Canvas")->local_position();
    for (int s : c.slots) tap_slot(s);
    EXPECT_TRUE(played("wrong_clk_snd"));
    h.step(2);
    EXPECT_NE(find("Canvas")->local_position(), root);  // the shake
    // The selection is dropped and shown as such; input is left alone.
    EXPECT_EQ(b->mclip1, nullptr);
    EXPECT_EQ(b->mclip2, nullptr);
    for (int s : c.slots) {
      EXPECT_EQ(order(s), prop(s)->sort_order);
      EXPECT_EQ(piece(s)->local_scale(), prop(s)->scale);
    }
    EXPECT_TRUE(b->move);
    EXPECT_TRUE(Global::mouse_enabled);
    run(0.6f);
    EXPECT_FALSE(log::contains("cnt..."));
  }
}

TEST_F(SwapBoard, LoopWalkKeepsTheSelectionAndChecksOnce) {
  Swap_Move* b = open_board("Swap_Move_G1_L18", false);
  tap_slot(6);
  tap("Canvas/zoom_container/zoom1/board/btn1");  // 5, 6, 7, 5
  EXPECT_TRUE(played("clk_snd"));
  EXPECT_FALSE(b->move);
  run(0.4f);
  EXPECT_FALSE(log::contains("cnt..."));
  run(0.15f);
  EXPECT_EQ(log::count("cnt..."), 1u);
  EXPECT_EQ(log::count("2222222222222"), 1u);
  EXPECT_EQ(prop(5)->val, 6);
  EXPECT_EQ(prop(6)->val, 7);
  EXPECT_EQ(prop(7)->val, 5);
  for (int i : {1, 2, 3, 4, 8}) EXPECT_EQ(prop(i)->val, i);
  EXPECT_EQ(piece(7)->local_position(), place(5));  // the last slot's piece to the first
  // The selection held through the walk; its new slot has no neighbours now.
  EXPECT_EQ(b->mclip1, piece(6));
  EXPECT_EQ(order(6), prop(6)->sort_order + 5);
  EXPECT_TRUE(b->move);
  tap_slot(1);
  EXPECT_TRUE(played("wrong_clk_snd"));
}

TEST_F(SwapBoard, AllRightButTheClueUnseen) {
  Swap_Move* b = open_board("Swap_Move_G1_L18", false, false);
  const auto moves = swap_move::search::stored_moves("Swap_Move_G1_L18", false);
  ASSERT_FALSE(moves.empty());
  for (const auto& m : moves) play(m);
  EXPECT_TRUE(log::contains("Please Watch Hint....1", LogLevel::Error));
  EXPECT_FALSE(log::contains("sucesss"));
  EXPECT_TRUE(b->move);
  EXPECT_EQ(b->board().count(), 8);  // left as it stands
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(prop(i)->val, b->board().slot_of(i));
}

TEST_F(SwapBoard, SkipWhileSelected) {
  Swap_Move* b = open_board("Swap_Move_G1_L18", false);
  run(0.6f);
  tap_slot(1);
  tap("Canvas/Menu/skip");
  EXPECT_TRUE(log::contains("sucesss"));
  EXPECT_TRUE(log::contains("cnt...0"));
  EXPECT_EQ(b->mclip1, piece(1));  // neither committed nor cleared
  EXPECT_EQ(prop(1)->val, 1);
  run(0.4f);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

TEST_F(SwapBoard, ClosingToTheRoomResetsAnItemCloseUpKeeps) {
  Swap_Move* b = open_board("Swap_Move_G1_L18", false);
  tap_slot(1);
  tap_slot(6);
  run(0.35f);
  tap("Canvas/zoom_container/zoom1/board/btn2");
  run(0.55f);
  tap_slot(6);  // a selection
  EXPECT_NE(b->mclip1, nullptr);
  GameObject* selected = b->mclip1;
  const Vec3 scale_before = selected->local_scale();
  // An item close-up over the view and back: all as it was, pulse included.
  std::vector<int> vals;
  for (int i = 1; i <= 8; ++i) vals.push_back(prop(i)->val);
  cover();
  run(0.3f);
  uncover();
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(prop(i)->val, vals[static_cast<std::size_t>(i - 1)]);
  EXPECT_EQ(b->mclip1, selected);
  run(0.2f);
  EXPECT_NE(selected->local_scale(), scale_before);  // still pulsing
  // Closed to the room and opened again: the start layout.
  close_view();
  expect_start_layout(8);
  EXPECT_EQ(b->mclip1, nullptr);
  open_view(1);
  expect_start_layout(8);
  EXPECT_TRUE(b->move);
}

// Closing to the room in the middle of a move: every tween of the board ends
// at its end (whole sequences) before the reset, so the board reopens
// exactly as recorded and what it keeps (the wheel) stands where its state says.
TEST_F(SwapBoard, ClosingMidMoveLeavesNothingHalfway) {
  struct Case {
    const char* what;
    const char* board;
    bool empty_mode;
    std::function<void()> move;
  };
  const Case cases[] = {
      {"a selection pulse and a neighbour flip", "Swap_Move_G1_L18", false,
       [this] {
         tap_slot(1);
         tap("Canvas/zoom_container/zoom1/board/view");
         run(0.1f);
       }},
      {"a swap", "Swap_Move_G1_L18", false, [this] { tap_slot(1), tap_slot(6); }},
      {"a loop walk", "Swap_Move_G1_L18", false, [this] { tap("Canvas/zoom_container/zoom1/board/btn2"); }},
      {"a ring turning its pieces", "Hand_Rot_Swap_Move_G0_L0", true,
       [this] { tap("Canvas/zoom_container/zoom1/board/btn1"); }},
      {"a lever lift", "Swap_Moveauto_G4_L2", false, [this] { tap("Canvas/zoom_container/zoom1/board/bg/a1"); }},
      {"a waypoint swap", "swap_path_move_G5_L11", false, [this] { tap_slot(1), tap_slot(4); }},
      {"a wheel turn", "swap_path_move_G5_L11", false, [this] { tap("Canvas/zoom_container/zoom1/board/btn1"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    register_swap_move_components();
    h.set_dt(1.0f / 30.0f);
    Swap_Move* b = open_board(c.board, c.empty_mode);
    ASSERT_NE(b, nullptr);
    const int n = b->board().pieces();
    c.move();
    close_view();
    for (int i = 1; i <= n; ++i) EXPECT_FALSE(tweens().is_tweening(piece(i))) << "b" << i;
    if (GameObject* hand = find(path(1) + "/h1")) {
      EXPECT_FALSE(tweens().is_tweening(hand));
      EXPECT_EQ(std::fmod(hand->local_euler_angles().z - static_cast<float>(b->board().wheel().angle), 360.0f), 0);
    }
    run(0.5f);  // the lever arms' own reset takes 0.1 s
    EXPECT_FALSE(log::contains("cnt..."));
    open_view(1);
    EXPECT_TRUE(b->move);
    EXPECT_EQ(b->mclip1, nullptr);
    for (int i = 1; i <= n; ++i) {
      SCOPED_TRACE(numbered("b", i));
      EXPECT_EQ(prop(i)->val, i);
      EXPECT_EQ(piece(i)->local_position(), place(i));
      EXPECT_EQ(piece(i)->local_scale(), prop(i)->scale);
      EXPECT_NEAR(piece(i)->local_euler_angles().z, prop(i)->rotation.z, 1e-3f);
      EXPECT_EQ(order(i), prop(i)->sort_order);
    }
    if (GameObject* arm = find(path(1) + "/bg/a1/l")) {
      EXPECT_EQ(arm->local_euler_angles().z, 330);
      EXPECT_EQ(find(path(1) + "/bg/a1/r")->local_euler_angles().z, 305);
    }
  }
}

// A board looks for its buttons under its own view only: a level with two
// boards never lets one take the other's.
TEST_F(SwapBoard, ButtonsAreFoundUnderTheBoardsOwnViewOnly) {
  Json first = board_json(*swap_move::find_level("Swap_Move_G1_L18"), false);
  Json& children = first["children"];
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i]["name"] == "btn2") children.erase(i);
  ASSERT_NE(load_level(std::vector<Json>{first, board_json(*swap_move::find_level("Swap_Move_G5_L3"), false)}),
            nullptr);
  open_view(1);
  EXPECT_TRUE(log::contains("Swap_Move_G1_L18: no button btn2", LogLevel::Error));
  EXPECT_EQ(find(path(2) + "/btn2")->get_component<Property>(), nullptr);
}

TEST_F(SwapBoard, ALoopThatDoesNotFitEndsTheWalkWithInputBack) {
  // A record no board is registered with: its loop names slot 9 of 8.
  static const BoardData bad = [] {
    BoardData d = *swap_move::find_level("Swap_Move_G1_L18");
    d.name = "Swap_Move_bad_loop";
    d.loops[0] = {5, 9, 7, 5};
    return d;
  }();
  EXPECT_FALSE(swap_move::validate(bad).empty());
  component_registry().add(bad.name, Swap_Move::class_desc(), [] { return std::make_unique<Swap_Move>(bad); });
  ASSERT_NE(load_level(board_json(bad, false)), nullptr);
  open_view(1);
  tap("Canvas/zoom_container/zoom1/board/btn1");
  EXPECT_TRUE(log::contains("loop 1 found no piece to carry", LogLevel::Error));
  EXPECT_FALSE(board()->move);
  run(0.6f);
  EXPECT_TRUE(board()->move);
}

TEST_F(SwapBoard, TwoBoardsOfOneLevelShareNothing) {
  const auto* p1 = swap_move::find_level("Swap_Move_G5_L12_P1");
  const auto* p2 = swap_move::find_level("Swap_Move_G5_L12_P2");
  ASSERT_NE(load_level(std::vector<Json>{board_json(*p1, false), board_json(*p2, false)}), nullptr);
  Global::seen_arr[1] = Global::seen_arr[2] = true;
  open_view(2);
  tap_slot(1, 2);  // one swap on the second board, then leave it under a covering view
  tap_slot(10, 2);
  run(0.35f);
  view(2)->set_active(false);
  open_view(1);
  auto r = swap_move::search::find({"Swap_Move_G5_L12_P1", false, swap_move::search::Plan::Hub});
  for (const auto& m : r.moves) play(m, 1);
  EXPECT_EQ(log::count("sucesss"), 1u);
  Swap_Move* second = board(2);
  EXPECT_FALSE(second->solved());
  EXPECT_TRUE(second->move);
  EXPECT_EQ(prop(1, 2)->val, 10);
  EXPECT_EQ(prop(10, 2)->val, 1);
  EXPECT_EQ(second->type_name(), "Swap_Move_G5_L12_P2");
}

}  // namespace
}  // namespace er::test
