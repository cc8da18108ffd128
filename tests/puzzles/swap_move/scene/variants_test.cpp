// The variants' own rules in a level: markers, the ring's angles, levers and
// the conveyor, the wheel's two graphs and the waypoint swap.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/puzzles/swap_move/scene/swap_scene.h"

namespace er::test {
namespace {

class SwapVariants : public SwapScene {
 protected:
  bool lit(const std::string& rel) const {
    GameObject* o = find(path(1) + "/" + rel);
    return o && o->active_self();
  }
  // Every marker below the board that is on, as "b<i>/glow1" or "glow/<n>".
  std::vector<std::string> lit_markers(int pieces, const char* piece_marker) const {
    std::vector<std::string> out;
    for (int i = 1; i <= pieces; ++i) {
      const std::string a = numbered("b", i) + "/" + piece_marker;
      if (lit(a)) out.push_back(a);
    }
    for (int n = 1; n <= pieces; ++n) {
      const std::string a = "glow/" + std::to_string(n);
      if (lit(a)) out.push_back(a);
    }
    return out;
  }
  float angle(int i) const { return piece(i)->euler_angles().z; }
  static float slot_angle(int s) { return std::fmod(30.0f * static_cast<float>(s), 360.0f); }
};

using Marks = std::vector<std::string>;

TEST_F(SwapVariants, RingTurnsCarriedPiecesAndLightsMarkers) {
  ASSERT_NE(open_board("Hand_Rot_Swap_Move_G0_L0", false), nullptr);
  find(path(1) + "/b3/glow1")->set_active(true);  // put out by the next button tap
  tap(path(1) + "/btn1");
  EXPECT_EQ(lit_markers(14, "glow1"), Marks{});
  run(0.55f);
  EXPECT_EQ(lit_markers(14, "glow1"), (Marks{"b12/glow1", "glow/1"}));
  for (int i = 1; i <= 12; ++i) EXPECT_NEAR(angle(i), slot_angle(prop(i)->val), 0.01f) << i;
  // Twelve taps in all bring the ring back; only piece 6 stands right then.
  for (int t = 1; t < 12; ++t) {
    tap(path(1) + "/btn1");
    run(0.55f);
  }
  EXPECT_EQ(lit_markers(14, "glow1"), (Marks{"b6/glow1", "glow/6"}));
  for (int i = 1; i <= 12; ++i) EXPECT_NEAR(angle(i), slot_angle(i), 0.01f) << i;
  tap(path(1) + "/btn2");
  run(0.55f);
  EXPECT_EQ(lit_markers(14, "glow1"), Marks{});
  // A swap into a pocket carries no turn; its check sets the markers again.
  tap_slot(4);
  tap_slot(13);
  run(0.35f);
  EXPECT_NEAR(angle(13), slot_angle(13), 0.01f);
  // The view closed to the room: start slots, recorded angles, markers out.
  close_view();
  for (int i = 1; i <= 14; ++i) {
    EXPECT_EQ(prop(i)->val, i);
    EXPECT_NEAR(angle(i), slot_angle(i), 0.01f);
  }
  EXPECT_EQ(lit_markers(14, "glow1"), Marks{});
}

TEST_F(SwapVariants, RingSkipChangesNoMarker) {
  ASSERT_NE(open_board("Hand_Rot_Swap_Move_G0_L0", false), nullptr);
  tap(path(1) + "/btn1");
  run(0.6f);
  tap("Canvas/Menu/skip");
  EXPECT_TRUE(log::contains("sucesss"));
  EXPECT_EQ(lit_markers(14, "glow1"), (Marks{"b12/glow1", "glow/1"}));
}

TEST_F(SwapVariants, ARingWithoutMarkersPlaysTheSame) {
  const auto* d = swap_move::find_level("Hand_Rot_Swap_Move_G0_L0");
  Json board = board_json(*d, false);
  Json kept = Json::array();
  for (Json& c : board["children"])
    if (c["name"] != "glow") {
      c.erase("children");
      kept.push_back(c);
    }
  board["children"] = kept;
  ASSERT_NE(load_level(board), nullptr);
  open_view(1);
  tap(path(1) + "/btn1");
  run(0.6f);
  EXPECT_TRUE(log::contains("cnt...1"));
  EXPECT_FALSE(log::contains("", LogLevel::Error));
}

TEST_F(SwapVariants, MarkersShowExactlyThePiecesThatStandRight) {
  Swap_Move* b = open_board("Swap_Move_G4_L3", false);
  ASSERT_NE(b, nullptr);
  auto r = swap_move::search::find({"Swap_Move_G4_L3", false, swap_move::search::Plan::Hub});
  for (std::size_t m = 0; m < 12 && m < r.moves.size(); ++m) {
    play(r.moves[m]);
    for (int i = 1; i <= 16; ++i)
      EXPECT_EQ(lit(numbered("b", i) + "/glow"), i <= 12 && b->board().stands_right(i)) << m << " b" << i;
  }
  close_view();
  for (int i = 1; i <= 16; ++i) EXPECT_FALSE(lit(numbered("b", i) + "/glow"));
}

class LeverBoard : public SwapVariants {
 protected:
  void SetUp() override {
    SwapVariants::SetUp();
    b = open_board("Swap_Moveauto_G4_L2", false);
    ASSERT_NE(b, nullptr);
  }
  Property* lever(int n) const { return find(path(1) + "/bg/a" + std::to_string(n))->get_component<Property>(); }
  float arm(int n, const char* which) const {
    return find(path(1) + "/bg/a" + std::to_string(n) + "/" + which)->local_euler_angles().z;
  }
  std::vector<int> vals() const {
    std::vector<int> v;
    for (int i = 1; i <= 16; ++i) v.push_back(prop(i)->val);
    return v;
  }
  Swap_Move* b = nullptr;
};

TEST_F(LeverBoard, LiftExchangesThenTheConveyorRuns) {
  tap(path(1) + "/bg/a1");
  EXPECT_TRUE(played("move_btn_snd"));
  EXPECT_FALSE(b->move);
  run(0.85f);
  EXPECT_EQ(prop(1)->val, 10);  // came down to slot 9 and rode on one slot
  EXPECT_EQ(prop(9)->val, 1);
  EXPECT_EQ(lever(1)->pro, 1);
  EXPECT_NEAR(arm(1, "l"), 310, 0.01f);
  EXPECT_NEAR(arm(1, "r"), 310, 0.01f);
  EXPECT_TRUE(b->move);
  EXPECT_EQ(log::count("cnt..."), 2u);  // the exchange's check, then the run's
  EXPECT_TRUE(log::contains("cnt...1"));
}

TEST_F(LeverBoard, RefusedLeversChangeNothing) {
  // A lift needs a shown piece on the conveyor slot: hide b11 under lever 3.
  piece(11)->get_component<SpriteRenderer>()->set_enabled(false);
  const auto before = vals();
  tap(path(1) + "/bg/a3");
  EXPECT_TRUE(played("wrong_clk_snd"));
  EXPECT_TRUE(b->move);
  run(1);
  EXPECT_EQ(vals(), before);
  EXPECT_EQ(lever(3)->pro, 0);
  EXPECT_FALSE(log::contains("cnt..."));
  // A lowering needs a hidden piece on the conveyor slot; slot 9 holds a shown one.
  lever(2)->pro = 1;
  tap(path(1) + "/bg/a2");
  EXPECT_FALSE(played("wrong_clk_snd"));
  EXPECT_TRUE(b->move);
  run(1);
  EXPECT_EQ(vals(), before);
  // "view" does nothing on this board.
  tap(path(1) + "/view");
  run(1);
  EXPECT_EQ(vals(), before);
}

TEST_F(LeverBoard, ConveyorButtonRunsTheConveyorAlone) {
  const auto start = vals();
  tap(path(1) + "/btn1");
  EXPECT_TRUE(played("numclk_snd"));
  run(0.55f);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(prop(i)->val, i);
  EXPECT_EQ(prop(16)->val, 9);
  for (int t = 1; t < 8; ++t) {
    tap(path(1) + "/btn1");
    run(0.55f);
  }
  EXPECT_EQ(vals(), start);
  EXPECT_FALSE(log::contains("000000000000"));  // the conveyor's walk logs nothing
}

TEST_F(LeverBoard, SkipChecksAfterATenthAndTheHandOverOpensTheDoor) {
  tap("Canvas/Menu/skip");
  EXPECT_FALSE(log::contains("sucesss"));
  run(0.15f);
  EXPECT_TRUE(log::contains("sucesss"));
  run(0.35f);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(played("Dooropen_snd"));
}

TEST_F(LeverBoard, OnlyAnItemCloseUpKeepsTheBoard) {
  tap(path(1) + "/bg/a1");
  run(0.85f);
  const auto moved = vals();
  cover();
  uncover();
  EXPECT_EQ(vals(), moved);
  EXPECT_EQ(lever(1)->pro, 1);
  // A nested view hides it with the view flag still set: reset all the same.
  open_view(2, true);
  run(0.2f);
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(prop(i)->val, i);
  EXPECT_EQ(lever(1)->pro, 0);
  EXPECT_NEAR(arm(1, "l"), 330, 0.01f);
  EXPECT_NEAR(arm(1, "r"), 305, 0.01f);
}

class WheelBoard : public SwapVariants {
 protected:
  void SetUp() override {
    SwapVariants::SetUp();
    b = open_board("swap_path_move_G5_L11", false);
    ASSERT_NE(b, nullptr);
  }
  void turn() {
    tap(path(1) + "/btn1");
    run(0.25f);
  }
  Property* wheel() const { return find(path(1) + "/btn1")->get_component<Property>(); }
  Swap_Move* b = nullptr;
};

TEST_F(WheelBoard, TheGraphInForceFollowsTheWheel) {
  struct Case {
    int turns;
    int other;  // slot tapped after slot 1
    bool swaps;
  };
  const Case cases[] = {{0, 4, true}, {0, 6, false}, {1, 6, true}, {1, 4, false}};
  int done = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.turns) + " " + std::to_string(c.other));
    for (; done < c.turns; ++done) turn();
    played("move_btn_snd");
    tap_slot(1);
    tap_slot(c.other);
    EXPECT_EQ(played("move_btn_snd"), c.swaps);
    EXPECT_EQ(played("wrong_clk_snd"), !c.swaps);
    run(0.65f);
    if (c.swaps) {  // and back
      tap_slot(1);
      tap_slot(c.other);
      run(0.65f);
    }
    EXPECT_EQ(prop(1)->val, 1);
  }
  EXPECT_TRUE(log::contains("id1"));
}

TEST_F(WheelBoard, SwapsPassTheWaypointAndInputReturnsFirst) {
  tap_slot(4);  // selected first: the waypoint still names the smaller slot first
  tap_slot(1);
  const Vec3 way = find(path(1) + "/m14")->local_position();
  const double t0 = h.world().time().time - h.dt();  // the frame of the second tap
  float near1 = 1e9f, near4 = 1e9f;
  double input_back = -1;
  for (int f = 0; f < 25; ++f) {
    h.step();
    near1 = std::min(near1, (piece(1)->local_position() - way).length());
    near4 = std::min(near4, (piece(4)->local_position() - way).length());
    if (input_back < 0 && b->move) input_back = h.world().time().time - t0;
  }
  EXPECT_LT(near1, 1.0f);
  EXPECT_LT(near4, 1.0f);
  // Input is back 0.3 s after the swap started, while the pieces still travel.
  EXPECT_NEAR(input_back, 0.3, 0.04);
  EXPECT_EQ(piece(1)->local_position(), prop(4)->position);
  EXPECT_EQ(piece(4)->local_position(), prop(1)->position);
}

TEST_F(WheelBoard, EightTurnsCloseTheCircleAndTheWheelOutlivesTheView) {
  tap_slot(1);
  turn();
  EXPECT_EQ(b->mclip1, piece(1));  // a selection survives a turn
  EXPECT_EQ(wheel()->pro, -45);
  EXPECT_EQ(wheel()->have_box, 1);
  EXPECT_NEAR(find(path(1) + "/h1")->local_euler_angles().z, 315, 0.01f);
  tap_slot(6);  // judged on the second graph
  run(0.65f);
  EXPECT_EQ(prop(1)->val, 6);
  close_view();
  open_view(1);
  EXPECT_EQ(prop(1)->val, 1);  // pieces back; the wheel stays
  EXPECT_EQ(wheel()->pro, -45);
  EXPECT_EQ(b->board().current_angle(), 1);
  for (int t = 1; t < 8; ++t) turn();
  EXPECT_EQ(wheel()->pro, 0);
  EXPECT_EQ(wheel()->have_box, 0);
  EXPECT_EQ(b->board().current_angle(), 0);
  EXPECT_NEAR(find(path(1) + "/h1")->local_euler_angles().z, 0, 0.01f);
}

}  // namespace
}  // namespace er::test
