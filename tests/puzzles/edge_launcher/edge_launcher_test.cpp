// The edge launcher board on its own scene: the launchers' lines, shots that
// pass over tiles and stop at blocks, the flight and its sorting order, the
// success with launchers still clicking, the skip, the reset on closing or
// covering the view (mid-flight too), and the board solved by taps.
#include <gtest/gtest.h>

#include <cmath>

#include "level/hub/property.h"
#include "platform/draw/sprite.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/edge_launcher/edge_launcher.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/edge_launcher_solutions.h"

namespace er::test {
namespace {

constexpr const char* kCopy = "Swap_Move3_G2_L1";
using Ints = std::vector<int>;

const Ints kSolution = edge_launcher_solution(kCopy);

class EdgeLauncher : public KindView<register_edge_launcher_components> {
 protected:
  void SetUp() override {
    KindView::SetUp();
    open_copy(kCopy);
    b = board_as<Swap_Move3>();
    ASSERT_NE(b, nullptr);
  }
  void fire(int k) { tap_part(numbered("b", k)); }
  bool tile(int n) { return b->cell(n)->get_component<SpriteRenderer>()->enabled(); }
  Ints tiles() {
    Ints out;
    for (int n = 1; n <= 16; ++n)
      if (tile(n)) out.push_back(n);
    return out;
  }
  int shots(int k) { return b->launcher(k)->get_component<Property>()->pro; }
  // The number of the one marker shown, 0 for none.
  int marker(int k) {
    int shown_one = 0;
    GameObject* l = b->launcher(k);
    for (std::size_t i = 0; i < l->child_count(); ++i)
      if (l->child(i)->active_self()) shown_one = shown_one ? -1 : static_cast<int>(i) + 1;
    return shown_one;
  }
  Swap_Move3* b = nullptr;
};

TEST_F(EdgeLauncher, EveryLauncherFiresAlongItsLine) {
  struct Case {
    int border;
    Ints cells;
  };
  const Case cases[] = {{1, {1, 5, 9, 13}},   {4, {4, 8, 12, 16}},   {5, {1, 2, 3, 4}},     {8, {13, 14, 15, 16}},
                        {10, {8, 7, 6, 5}},   {12, {16, 15, 14, 13}}, {13, {13, 9, 5, 1}}, {15, {15, 11, 7, 3}},
                        {16, {16, 12, 8, 4}}, {17, {}},               {0, {}}};
  for (const Case& c : cases) EXPECT_EQ(b->line(c.border), c.cells) << c.border;
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(marker(k), shots(k)) << k;
  EXPECT_EQ(b->cell(5)->get_component<Property>()->id, "block");
  EXPECT_EQ(b->cell(6)->get_component<Property>()->id, "");
}

TEST_F(EdgeLauncher, AShotPassesOverTilesAndFliesFromTheLastOne) {
  fire(4);
  h.run_seconds(0.6f);
  fire(4);
  h.run_seconds(0.6f);
  EXPECT_EQ(tiles(), (Ints{4, 8}));
  EXPECT_EQ(marker(4), 1);
  fire(4);
  GameObject* c12 = b->cell(12);
  // The third tile starts where cell 8 stands and flies home to 12.
  const Vec3 start = b->cell(8)->local_position(), home = c12->get_component<Property>()->position;
  EXPECT_LT(std::abs(c12->local_position().y - start.y), std::abs(home.y - start.y));
  EXPECT_TRUE(log::contains("current position.................bg/h12"));
  EXPECT_TRUE(log::contains("countiue.................True"));
  EXPECT_EQ(c12->get_component<SpriteRenderer>()->sorting_order, 4);
  h.run_seconds(0.6f);
  EXPECT_EQ(c12->local_position(), home);
  EXPECT_EQ(c12->get_component<SpriteRenderer>()->sorting_order, 5);
  EXPECT_EQ(shots(4), 0);
  EXPECT_EQ(marker(4), 0);
}

TEST_F(EdgeLauncher, ShotsThatCannotLandAreKept) {
  // b9 (up column 3) once 15 holds a tile meets the block 11.
  fire(5);  // 13
  h.run_seconds(0.6f);
  fire(7);  // 16
  h.run_seconds(0.6f);
  fire(7);  // 15
  h.run_seconds(0.6f);
  fire(9);
  EXPECT_EQ(tiles(), (Ints{13, 15, 16}));
  EXPECT_EQ(shots(9), 1);
  EXPECT_EQ(marker(9), 1);
  // b2 twice fills 2 and 6; a third tap only clicks.
  fire(2);
  h.run_seconds(0.2f);
  fire(2);
  h.run_seconds(0.6f);
  fire(2);
  EXPECT_EQ(tiles(), (Ints{2, 6, 13, 15, 16}));
  EXPECT_EQ(shots(2), 0);
  // Two shots within 0.5 s: the earlier cell stays at 4.
  EXPECT_EQ(b->cell(2)->get_component<SpriteRenderer>()->sorting_order, 4);
  EXPECT_EQ(b->cell(6)->get_component<SpriteRenderer>()->sorting_order, 5);
  EXPECT_EQ(log::count("sucesss"), 0u);
}

// A shot along a line with no free cell lands nowhere and is kept.
TEST_F(EdgeLauncher, AShotAlongAFullLineIsKept) {
  for (int k : {7, 9, 5}) {  // 16, 15, 13
    fire(k);
    h.run_seconds(0.6f);
  }
  b->cell(14)->get_component<Property>()->pro = 1;  // no launcher of this board reaches 14 first
  ASSERT_EQ(shots(7), 1);
  fire(7);
  h.run_seconds(0.6f);
  EXPECT_EQ(shots(7), 1);
  EXPECT_EQ(marker(7), 1);
  EXPECT_EQ(tiles(), (Ints{13, 15, 16}));
}

TEST_F(EdgeLauncher, ClosingOrCoveringTheViewMidFlightEmptiesTheBoard) {
  for (bool cover : {false, true}) {
    SCOPED_TRACE(cover ? "an item close-up" : "the close button");
    fire(4);
    fire(2);
    h.run_seconds(0.2f);
    if (cover) {
      Global::inner_open = true;
      obj(view(1))->set_active(false);
      h.run_seconds(0.6f);
      EXPECT_FLOAT_EQ(obj("Canvas/Menu/skip")->local_position().x, -700.0f);
      Global::inner_open = false;
      obj(view(1))->set_active(true);
    } else {
      tap_now("Canvas/zoom_container/zoom_close");
      h.run_seconds(0.6f);
      EXPECT_FALSE(shown(view(1)));
      tap(kHotspot);
    }
    h.step(2);
    ASSERT_TRUE(shown(view(1)));
    EXPECT_TRUE(tiles().empty());
    for (int n = 1; n <= 16; ++n)
      EXPECT_EQ(b->cell(n)->local_position(), b->cell(n)->get_component<Property>()->position) << n;
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(marker(k), shots(k)) << k;
    EXPECT_EQ(shots(4), 3);
    EXPECT_TRUE(b->move);
  }
  h.run_seconds(0.6f);
  fire(4);
  EXPECT_EQ(tiles(), (Ints{4}));
}

TEST_F(EdgeLauncher, TheSkipSolvesAfterATenth) {
  tap_now("Canvas/Menu/skip");
  EXPECT_FALSE(b->move);
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_TRUE(log::contains("skip fun"));
  fire(1);
  EXPECT_TRUE(tiles().empty());
  h.run_seconds(0.1f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
}

// The skip by name, for a control in the scene, tests no coins and leaves input on.
TEST_F(EdgeLauncher, TheNamedSkipHasNoCoinTest) {
  Global::Skip_need_Coin = 5;
  Global::Coin = 0;
  b->call("skip_fun");
  EXPECT_TRUE(b->move);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(log::contains("Low..Coin"));
  h.run_seconds(0.1f);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(EdgeLauncher, SolvesItsSceneByTaps) {
  for (std::size_t i = 0; i < kSolution.size(); ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "before shot " << i;
    fire(kSolution[i]);
    if (i + 1 < kSolution.size()) h.run_seconds(0.6f);
  }
  EXPECT_EQ(tiles().size(), 13u);
  // Until the view closes a launcher tap changes nothing.
  fire(4);
  EXPECT_EQ(tiles().size(), 13u);
  EXPECT_EQ(log::count("sucesss"), 1u);
  expect_solved_and_handed_over();
}

TEST_F(EdgeLauncher, CellsAndLaunchersDestroyedUnderTheBoardReadAsGone) {
  h.world().destroy_immediate(part("bg/h8"));
  h.world().destroy_immediate(part("b9"));
  EXPECT_EQ(b->cell(8), nullptr);
  EXPECT_EQ(b->launcher(9), nullptr);
  fire(4);
  h.run_seconds(0.6f);
  fire(4);  // over the tile on 4 into the missing cell 8
  h.run_seconds(0.6f);
  EXPECT_TRUE(log::contains("the shot meets no cell bg/h8", LogLevel::Error));
  EXPECT_EQ(shots(4), 2);
  tap_now("Canvas/zoom_container/zoom_close");
  h.run_seconds(0.6f);
  EXPECT_FALSE(tile(4));
}

}  // namespace
}  // namespace er::test
