// The arrow-graph tour: the one complete tour, wiped tours, refused presses,
// the "view" flip, the skip, one success per solve, closing and covering
// the view, and the tour played by taps in its scene.
#include <gtest/gtest.h>

#include <cmath>

#include "level/hub/property.h"
#include "puzzles/arrow_graph_tour/arrow_graph_tour.h"
#include "platform/motion/tween.h"
#include "puzzles/common/scene_values.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/arrow_tour.h"

namespace er::test {
namespace {

using Tour = arrow_puzzle_G5_L4;
using Nodes = std::vector<int>;
const Nodes& kTour = arrow_tour();

// A depth-first search from each of the twelve nodes counts the paths that visit every node once
// and end on kGoal. It reads the board's own successor table, so a changed arrow that adds a
// second tour or breaks the expected one fails here.
TEST(ArrowGraph, TheTableAllowsExactlyOneCompleteTour) {
  int tours = 0;
  Nodes found;
  Nodes path;
  // Thirteen entries, so that nodes 1 to 12 index it directly; the successor table starts at 0 and
  // needs n - 1.
  std::vector<bool> seen(13, false);
  // The lambda gets itself as an argument, since it can't name itself to recurse.
  auto walk = [&](auto&& self, int n) -> void {
    path.push_back(n);
    seen[static_cast<std::size_t>(n)] = true;
    if (path.size() == 12 && n == Tour::kGoal) {
      ++tours;
      found = path;
    }
    for (int s : Tour::successors()[static_cast<std::size_t>(n - 1)])
      if (!seen[static_cast<std::size_t>(s)]) self(self, s);
    // Undone on the way back, so that other branches can pass through this node.
    seen[static_cast<std::size_t>(n)] = false;
    path.pop_back();
  };
  for (int n = 1; n <= 12; ++n) walk(walk, n);
  EXPECT_EQ(tours, 1);
  EXPECT_EQ(found, kTour);
}

// Loads one board, opens its view and plays it by taps. The tests read the state from the marks
// under each node: "3" is shown on visited nodes, "2" on those the current node can reach next,
// and "1" on all twelve before a tour starts.
class ArrowTour : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    h.set_dt(1.0f / 60.0f);
    // Registered before the level loads, so that the board's type name can be resolved.
    register_arrow_graph_tour_components();
    Json b = view_board("arrow_puzzle_G5_L4");
    b["children"].push_back({{"name", "view"},
                             {"position", {560, -280, 0}},
                             {"components", {{{"type", "BoxCollider2D"}, {"size", {50, 50}}}}}});
    ASSERT_NE(load_level(b), nullptr);
    open_view(1);
    t = find("Canvas/zoom_container/zoom1/board")->get_component<Tour>();
    ASSERT_NE(t, nullptr);
  }
  GameObject* node(int k) { return find("Canvas/zoom_container/zoom1/board/" + numbered("b", k)); }
  void press(int k) { tap(node(k)); }
  void press_all(const Nodes& ns) {
    for (int k : ns) press(k);
  }
  // Nodes whose mark `m` is shown.
  Nodes marked(const char* m) {
    Nodes out;
    for (int k = 1; k <= 12; ++k)
      if (node(k)->find_child(m)->active_self()) out.push_back(k);
    return out;
  }
  bool fresh_board() {
    return marked("1").size() == 12 && marked("2").empty() && marked("3").empty() && !t->mclip1 && t->move;
  }
  Tour* t = nullptr;
};

TEST_F(ArrowTour, TheCompleteTourSolvesAndHandsOverASecondLater) {
  EXPECT_TRUE(fresh_board());
  press_all(kTour);
  // The eleven presses before the last log a count of 0; the last one logs the full length, 12.
  EXPECT_EQ(log::count("cnt...0"), 11u);
  EXPECT_TRUE(log::contains("cnt...12"));
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  ASSERT_TRUE(saved().has_value());
  EXPECT_TRUE(saved()->code_arr[1]);
  // Presses in the second before the hand-over change nothing, the skip too.
  tap("Canvas/Menu/skip");
  press(1);
  // The two runs straddle the one-second delay: nothing at 0.85 s, the hand-over by 1 s.
  run(0.85f);
  EXPECT_FALSE(played("Dooropen_snd"));
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
  run(0.15f);
  EXPECT_TRUE(played("Dooropen_snd"));
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_EQ(FakeZoomTouch::calls[0].view, 1);
  EXPECT_TRUE(Global::mouse_enabled);
  // Long enough for a second hand-over to show, had the presses above started one.
  run(1.5f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

TEST_F(ArrowTour, DeadEndsAndEarlyArrivalsWipeTheTourASecondLater) {
  struct Case {
    Nodes presses;
    std::string count;
  };
  // Arriving at 12 logs the nodes visited so far, 1 or 4 here, which is too few. After 11 and 10
  // no arrow leads on, and the count stays 0.
  for (const Case& c : {Case{{12}, "cnt...1"}, Case{{11, 10}, "cnt...0"}, Case{{7, 3, 2, 12}, "cnt...4"}}) {
    SCOPED_TRACE(c.count);
    press_all(c.presses);
    EXPECT_TRUE(log::contains(c.count));
    EXPECT_FALSE(t->move);
    // The visited marks stay up until the wipe, one for each press.
    EXPECT_EQ(marked("3").size(), c.presses.size());
    // Ignored while the wipe is due, the skip included.
    tap("Canvas/Menu/skip");
    press(7);
    EXPECT_FALSE(log::contains("sucesss"));
    run(0.85f);
    EXPECT_FALSE(fresh_board());
    run(0.15f);
    EXPECT_TRUE(fresh_board());
    fresh();
  }
  // The scene's binding gives presses back while the wipe is due.
  press_all({12});
  EXPECT_FALSE(t->move);
  ASSERT_TRUE(t->call("move_enab_fun"));
  EXPECT_TRUE(t->move);
}

TEST_F(ArrowTour, OnlyReachableNodesTakeALaterPress) {
  press(3);
  EXPECT_EQ(marked("2"), (Nodes{1, 2, 12}));
  // A refused press logs nothing, so an unchanged number of lines shows that it was ignored.
  const std::size_t lines = log::lines().size();
  press(7);  // open, but no arrow from 3
  press(3);  // the current node
  EXPECT_EQ(log::lines().size(), lines);
  press(1);
  EXPECT_EQ(marked("3"), (Nodes{1, 3}));
  // The open marks move with the current node: 2 and 12, reachable from 3, are closed again once 1
  // is current.
  EXPECT_EQ(marked("2"), (Nodes{4, 8}));
  press(3);  // visited
  // Both new lines come from the press on 1; the one on visited 3 adds none.
  EXPECT_EQ(log::lines().size(), lines + 2);
}

TEST_F(ArrowTour, ViewTurnsTheSuccessorsHalfATurnAndBack) {
  tap("Canvas/zoom_container/zoom1/board/view");
  // No node is current before the first press, so there are no successors to turn.
  for (int k = 1; k <= 12; ++k) EXPECT_FALSE(h.world().service<Tweens>().is_tweening(node(k))) << k;
  press(3);
  press(1);  // 1 is visited now: it turns with 4 and 8 when 1 is current
  tap("Canvas/zoom_container/zoom1/board/view");
  // Short enough to catch the turn under way; the 0.6 s below lets it finish.
  run(0.15f);
  for (int k : {4, 8}) EXPECT_TRUE(h.world().service<Tweens>().is_tweening(node(k))) << k;
  for (int k : {1, 2, 3, 12}) EXPECT_FALSE(h.world().service<Tweens>().is_tweening(node(k))) << k;
  run(0.6f);
  // The remainder brings the angle near 0 from either side, so 359.995 counts as -0.005 and
  // passes.
  for (int k : {4, 8}) EXPECT_LT(std::fabs(std::remainder(node(k)->local_euler_angles().z, 360.0f)), 0.01f);
  EXPECT_EQ(marked("3"), (Nodes{1, 3}));
}

TEST_F(ArrowTour, SkipSolvesAtOnceWithoutTheCoinTest) {
  // With 5 coins needed and none held, a coin test would refuse the skip and log "Low..Coin".
  Global::Skip_need_Coin = 5;
  Global::Coin = 0;
  press(7);
  tap("Canvas/Menu/skip");
  EXPECT_TRUE(log::contains("cnt...0"));
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_FALSE(log::contains("Low..Coin"));
  run(1.05f);
  EXPECT_TRUE(played("Dooropen_snd"));
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

TEST_F(ArrowTour, AnItemCloseUpKeepsTheTourAndClosingWipesIt) {
  press_all({7, 3});
  cover();
  run(0.6f);
  EXPECT_NEAR(find("Canvas/Menu/skip")->local_position().x, -700.0f, 1.0f);  // the button went
  uncover();
  EXPECT_EQ(marked("3"), (Nodes{3, 7}));
  // 1 is reachable from 3, so taking this press shows that the current node survived the close-up
  // as well as the marks.
  press(1);
  EXPECT_EQ(marked("3"), (Nodes{1, 3, 7}));
  close_view();
  EXPECT_TRUE(fresh_board());
  // A wipe due when the view closes is dropped with it.
  open_view(1);
  press(12);
  run(0.5f);
  close_view();
  open_view(1);
  press(7);
  // The dropped wipe had half a second left when the view closed. Had it survived, it would fall
  // due in this run and clear the mark on 7.
  run(1.0f);
  EXPECT_EQ(marked("3"), Nodes{7});
}

TEST_F(ArrowTour, AWipeDueUnderAnItemCloseUpWaitsForTheView) {
  press(12);
  run(0.5f);
  cover();
  // By now 1.5 s have passed since the press, well over the delay, yet the mark on 12 is still
  // there.
  run(1.0f);
  EXPECT_EQ(marked("3"), Nodes{12});
  uncover();
  // Two frames are enough: the overdue wipe comes at once and doesn't start its second again.
  h.step(2);
  EXPECT_TRUE(fresh_board());
}

using ArrowTourScene = KindView<register_arrow_graph_tour_components>;

TEST_F(ArrowTourScene, TheTourSolvesItsScene) {
  open_copy("arrow_puzzle_G5_L4");
  for (std::size_t i = 0; i < kTour.size(); ++i) {
    // Checked before every tap, so that only the twelfth can be the one that solves.
    ASSERT_EQ(log::count("sucesss"), 0u) << "before step " << i;
    tap_part(numbered("b", kTour[i]));
  }
  EXPECT_TRUE(log::contains("cnt...12"));
  // The hand-over comes a second after the solve.
  h.run_seconds(0.6f);
  expect_solved_and_handed_over();
}

}  // namespace
}  // namespace er::test
