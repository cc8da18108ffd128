// The swap board's move effects (trail, ease, turns, exchanged rotations,
// shine orders), and what hiding its view in the middle of a move leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/puzzles/swap_all_in_one/swap_board_scene.h"

namespace er::test {
namespace {

class SwapMotion : public SwapBoardScene {
 protected:
  // A row of `n` pieces, b1 turned by 30 degrees in the scene.
  Json row(int n, Json fields, const std::vector<PieceSpec>& specs = {}) {
    fields["rows"] = 1;
    fields["columns"] = n;
    Json b = swap_board_json("Swap_All_in_One", n, n, fields, specs);
    b["children"][0]["rotation"] = {0, 0, 30};
    return b;
  }
  std::vector<GameObject*> trail_copies() const {
    std::vector<GameObject*> out;
    GameObject* b = find(board_path());
    for (std::size_t i = 0; i < b->child_count(); ++i)
      if (b->child(i)->name() == "trail" && !b->child(i)->destroyed()) out.push_back(b->child(i));
    return out;
  }
};

TEST_F(SwapMotion, TrailEaseExchangedRotationsAndShine) {
  Swap_Board* b = open_board(row(2, {{"answer", "2,1"}, {"local_rotation", true}, {"_moveEffect", "Linear"},
                                     {"_moveDuration", 0.6}},
                                 {{"", true, true}}));
  ASSERT_NE(b, nullptr);
  GameObject* shine = piece(1)->find_child("shine");
  auto shine_order = [&] { return shine->get_component<SpriteRenderer>()->sorting_order; };
  tap_slot(1);
  EXPECT_EQ(shine_order(), order(1) + 1);  // above the raised piece
  tap_slot(2);
  // A linear move: equal steps while it runs; a trail of fading copies of the moving piece.
  std::vector<float> xs;
  bool saw_trail = false;
  for (int f = 0; f < 12; ++f) {
    h.step();
    xs.push_back(piece(1)->local_position().x);
    for (GameObject* c : trail_copies()) {
      auto* sr = c->get_component<SpriteRenderer>();
      saw_trail = true;
      EXPECT_TRUE(c->active_self());
      EXPECT_LE(sr->color.a, 0.5f);
      EXPECT_EQ(sr->sorting_order, prop(1)->sort_order + 5 - 1);
      EXPECT_EQ(sr->size, piece(1)->get_component<SpriteRenderer>()->size);
    }
  }
  EXPECT_TRUE(saw_trail);
  for (std::size_t i = 3; i + 1 < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], xs[2] - xs[1], 0.05f) << i;
  run(0.6f);
  EXPECT_EQ(vals(2), (std::vector<int>{2, 1}));
  EXPECT_NEAR(piece(1)->local_euler_angles().z, 0, 1e-3f);  // the two rotations exchanged
  EXPECT_NEAR(piece(2)->local_euler_angles().z, 30, 1e-3f);
  EXPECT_EQ(shine_order(), prop(1)->sort_order + 1);
  EXPECT_TRUE(trail_copies().empty());
}

// Pieces whose orders in the scene are at the int limit: loaded as the top
// sorting order (logged), then raised, trailed and shone above it and back.
TEST_F(SwapMotion, OrdersAtTheIntLimitAreClampedAndRaisedWithinRange) {
  Json b = row(2, {{"answer", "2,1"}, {"_moveEffect", "Linear"}, {"_moveDuration", 0.6}}, {{"", true, true}});
  for (Json& piece : b["children"]) {
    piece["components"][0]["sorting_order"] = 2147483647;
    if (piece.contains("children"))
      for (Json& kid : piece["children"])
        if (kid["name"] == "shine") kid["components"][0]["sorting_order"] = -2147483648LL;
  }
  ASSERT_NE(open_board(b), nullptr);
  std::string logged;
  for (const LogLine& l : log::lines())
    if (l.level == LogLevel::Error) logged += l.text + "\n";
  EXPECT_NE(logged.find("board/b1: SpriteRenderer.sorting_order: the sorting order 2147483647 is outside "
                        "-32768..32767; it is taken as 32767"),
            std::string::npos)
      << logged;
  EXPECT_NE(logged.find("b1/shine: SpriteRenderer.sorting_order: the sorting order -2147483648 is outside "
                        "-32768..32767; it is taken as -32768"),
            std::string::npos)
      << logged;
  GameObject* shine = piece(1)->find_child("shine");
  EXPECT_EQ(order(1), 32767);
  tap_slot(1);
  EXPECT_EQ(order(1), 32767 + 5);
  EXPECT_EQ(shine->get_component<SpriteRenderer>()->sorting_order, 32767 + 6);
  tap_slot(2);
  bool saw_trail = false;
  for (int f = 0; f < 6; ++f) {
    h.step();
    for (GameObject* c : trail_copies()) {
      saw_trail = true;
      EXPECT_EQ(c->get_component<SpriteRenderer>()->sorting_order, 32767 + 5 - 1);
    }
  }
  EXPECT_TRUE(saw_trail);
  run(0.6f);
  EXPECT_EQ(vals(2), (std::vector<int>{2, 1}));
  EXPECT_EQ(order(1), 32767);
  EXPECT_EQ(order(2), 32767);
}

TEST_F(SwapMotion, BothPiecesTurnOnceAndRestAsTheyWere) {
  Swap_Board* b = open_board(row(2, {{"answer", "2,1"}, {"move_with_rot", true}, {"move_effect", false}}));
  ASSERT_NE(b, nullptr);
  tap_slot(1);
  tap_slot(2);
  bool turned = false;
  for (int f = 0; f < 8; ++f) {
    h.step();
    turned = turned || std::abs(piece(2)->local_euler_angles().z - 180) < 60;
  }
  EXPECT_TRUE(turned);
  EXPECT_TRUE(trail_copies().empty());
  run(0.4f);
  EXPECT_NEAR(piece(1)->local_euler_angles().z, 30, 1e-3f);
  EXPECT_NEAR(piece(2)->local_euler_angles().z, 0, 1e-3f);
}

// Closed to the room in the middle of a move: every piece back on its
// recorded start, input back, nothing of the move acting later, and the
// board plays on when it opens again.
TEST_F(SwapMotion, ClosingMidMoveLeavesTheBoardSound) {
  struct Case {
    const char* what;
    Json fields;
    std::function<void()> interrupted;
    std::function<void()> afterwards;
  };
  auto taps = [this](std::vector<int> slots, float then) {
    return [this, slots, then] {
      for (int s : slots) tap_slot(s);
      run(then);
    };
  };
  const Case cases[] = {
      {"a selection pulse", {{"answer", "2,1,3,4"}}, taps({1}, 0.3f), taps({1, 2}, 0.45f)},
      {"a swap with turns and exchanged rotations",
       {{"answer", "2,1,3,4"}, {"move_with_rot", true}, {"local_rotation", true}}, taps({1, 2}, 0.1f),
       taps({1, 2}, 0.45f)},
      {"a slide into the hole", {{"answer", "1,4,3,2"}, {"empty_numbers", "4"}}, taps({2}, 0.1f), taps({2}, 0.45f)},
      {"a refused slide", {{"answer", "1,4,3,2"}, {"empty_numbers", "4"}}, taps({1}, 0.05f), taps({2}, 0.45f)},
      {"a move onto an empty cell", {{"answer", "3,2,1,4"}, {"empty_numbers", "3,4"}}, taps({1, 3}, 0.1f),
       taps({1, 3}, 0.45f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    register_swap_all_in_one_components();
    h.set_dt(1.0f / 30.0f);
    Json f = c.fields;
    f["rows"] = 2;
    f["columns"] = 2;
    Json board = swap_board_json("Swap_All_in_One", 4, 2, f);
    board["children"][0]["rotation"] = {0, 0, 30};
    Swap_Board* b = open_board(board);
    ASSERT_NE(b, nullptr);
    c.interrupted();
    close_view();
    expect_start_layout(4);
    EXPECT_EQ(b->mclip1, 0);
    EXPECT_EQ(b->mclip2, b->how_many_empty == 1 ? 4 : 0);
    EXPECT_TRUE(b->move);
    EXPECT_TRUE(Global::mouse_enabled);
    run(1.0f);
    EXPECT_FALSE(log::contains("cnt..."));
    EXPECT_TRUE(Global::mouse_enabled);
    open_view(1);
    expect_start_layout(4);
    c.afterwards();
    EXPECT_EQ(log::count("cnt..."), 1u);
    EXPECT_EQ(log::count("sucesss"), 1u);
  }
}

// A swap already checked is undone by the close too: each piece is back on
// its own slot in the books.
TEST_F(SwapMotion, ClosingAfterACheckedSwapPutsEachPieceOnItsOwnSlot) {
  h.set_dt(1.0f / 30.0f);
  Swap_Board* b =
      open_board(swap_board_json("Swap_All_in_One", 4, 2, {{"answer", "3,4,1,2"}, {"rows", 2}, {"columns", 2}}));
  ASSERT_NE(b, nullptr);
  tap_slot(1);
  tap_slot(2);
  run(0.6f);
  ASSERT_TRUE(log::contains("cnt..."));
  ASSERT_EQ(prop(1)->val, 2);
  close_view();
  expect_start_layout(4);
}

// Stepping back to an enclosing view keeps the board; the check of a move
// under way waits until the board shows again and marks the board's own view.
TEST_F(SwapMotion, SteppingBackKeepsTheBoardAndItsCheckWaits) {
  Json doc = level_doc({swap_board_json("Swap_All_in_One", 4, 2,
                                        {{"answer", "3,2,1,4"}, {"empty_numbers", "3,4"}, {"rows", 2}, {"columns", 2}})});
  ASSERT_NE(load_doc(doc), nullptr);
  Global::seen_arr[1] = true;
  open_view(2);
  open_view(1, true);  // the board's view, opened from view 2
  Swap_Board* b = board();
  tap_slot(1);
  tap_slot(3);
  EXPECT_FALSE(Global::mouse_enabled);  // the room's close button takes no tap now
  // Back to view 2 all the same (as an item close-up or a scripted step would).
  Global::zoom_arr.pop_back();
  Global::current_zoom = 2;
  view(1)->set_active(false);
  view(2)->set_active(true);
  run(1.0f);
  EXPECT_FALSE(log::contains("cnt..."));
  EXPECT_FALSE(Global::code_arr[2]);
  EXPECT_EQ(piece(1)->local_position(), prop(3)->position);  // the move itself ran on
  EXPECT_EQ(prop(1)->val, 1);
  open_view(1, true);
  EXPECT_EQ(log::count("cnt..."), 1u);
  EXPECT_EQ(vals(4), (std::vector<int>{3, 2, 1, 4}));
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_FALSE(Global::code_arr[2]);
  EXPECT_EQ(b->mclip1, 1);
}

}  // namespace
}  // namespace er::test
