// The linked-slider arrow lock: the links, the heights and the arrows'
// tests, refusals, drops in any order, the skip, a solved view, closing and
// returning to the enclosing view (a check due then waits for the lock's
// view), and a solve by taps in its scene.
#include <gtest/gtest.h>

#include <array>

#include "level/hub/property.h"
#include "platform/motion/tween.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/slider_arrow_lock/slider_arrow_lock.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/slider_arrow_presses.h"

namespace er::test {
namespace {

using Lock = Arrow_Puzzle;
// Indexed by the height codes in LockState::h: 0 top, 1 middle, 2 bottom. set_heights relies on
// this order.
constexpr std::array<float, 3> kHeights = {Lock::kTop, Lock::kMiddle, Lock::kBottom};

// Four sliders with three heights each give 3^4 = 81 starts; every one is searched and the longest
// count of slider presses kept.
TEST(SliderLinks, AnyStartDropsAllThreeArrowsInAtMostElevenSliderPresses) {
  int worst = 0;
  for (int code = 0; code < 81; ++code) {
    LockState s;
    // Reads code as base-three digits, lowest first: code 5 gives heights {2, 1, 0, 0}, code 80
    // gives {2, 2, 2, 2}.
    for (int i = 0, c = code; i < 4; ++i, c /= 3) s.h[static_cast<std::size_t>(i)] = c % 3;
    const auto path = drop_all(s);
    // An empty path would count as zero slides and slip under the bound, so it has to fail here.
    ASSERT_FALSE(path.empty()) << code;
    int slides = 0;
    // A positive Press is a slider's number and a negative one an arrow's, so arrow taps are not
    // counted.
    for (Press p : path) slides += p > 0;
    worst = std::max(worst, slides);
  }
  EXPECT_LE(worst, 11);
}

class SliderLock : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    h.set_dt(1.0f / 60.0f);
    register_slider_arrow_lock_components();
  }
  // The shipped lock in view `k` (2: nested in view 1).
  void open_lock(int k = 1) {
    Json b = view_board("Arrow_Puzzle");
    // View 2 needs a board in view 1 first, so the lock comes second in the list when nested.
    ASSERT_NE(load_level(k == 1 ? std::vector<Json>{b} : std::vector<Json>{Json{{"name", "outer"}}, b}), nullptr);
    if (k == 2) open_view(1);
    open_view(k, k == 2);
    // Ends in a slash so that piece() can append a name; looking up the board itself cuts that
    // slash off again.
    board_path = "Canvas/zoom_container/zoom" + std::to_string(k) + "/board/";
    lock = find(board_path.substr(0, board_path.size() - 1))->get_component<Lock>();
    ASSERT_NE(lock, nullptr);
    // The untouched arrangement, which the reset and skip tests compare with later.
    start = shows();
  }
  GameObject* piece(const std::string& name) { return find(board_path + name); }
  GameObject* slider(int n) { return piece(numbered("b", n)); }
  GameObject* arrow(int n) { return piece(numbered("Arrow", n)); }
  LockState shows() { return lock_shows(*find(board_path.substr(0, board_path.size() - 1))); }
  // Places the sliders directly, with no press, so no linked slider follows; hs[0] is slider 1.
  // Only y changes.
  void set_heights(const std::array<int, 4>& hs) {
    for (int n = 1; n <= 4; ++n) {
      Vec3 p = slider(n)->local_position();
      p.y = kHeights[static_cast<std::size_t>(hs[static_cast<std::size_t>(n - 1)])];
      slider(n)->set_local_position(p);
    }
  }
  // Plays presses, each waiting for input to come back.
  void play(const std::vector<Press>& presses) {
    for (Press p : presses) {
      tap(p > 0 ? slider(p) : arrow(-p));
      // A slider gives input back after 0.5 s, but a dropped arrow is counted only after that, so
      // it gets a full second.
      run(p > 0 ? 0.5f : 1.0f);
    }
  }
  // The close button with two views open: back to the enclosing view.
  void back_to_parent() {
    // Global::zoom stays true and zoom_arr keeps the parent, unlike a close to the room, which
    // clears both and resets the pieces.
    Global::zoom_arr.pop_back();
    view(Global::current_zoom)->set_active(false);
    Global::current_zoom = Global::zoom_arr.back();
    view(Global::current_zoom)->set_active(true);
    h.step();
  }
  std::string board_path;
  Lock* lock = nullptr;
  LockState start;
};

TEST_F(SliderLock, EachSliderMovesItsLinksOneHeightDown) {
  struct Case {
    int press;
    std::array<int, 4> before, after;
  };
  // Slider 2 moves 2, 3 and 4; slider 1 moves 1 and 4; slider 4 moves 3 and 4; slider 3 moves 1, 2
  // and 3. A bottom slider wraps to the top: pressing 2 on {0, 0, 1, 2} takes slider 4 from 2 to
  // 0.
  for (const Case& c : {Case{2, {0, 0, 1, 2}, {0, 1, 2, 0}}, Case{1, {0, 0, 1, 2}, {1, 0, 1, 0}},
                        Case{4, {0, 0, 1, 2}, {0, 0, 2, 0}}, Case{3, {2, 1, 0, 0}, {0, 2, 1, 0}}}) {
    SCOPED_TRACE(c.press);
    open_lock();
    set_heights(c.before);
    tap(slider(c.press));
    EXPECT_TRUE(log::contains("222"));
    EXPECT_TRUE(played("clk_snd"));
    EXPECT_FALSE(lock->move);
    // The sliders have landed by 0.45 s, yet input stays off until 0.5 s.
    run(0.45f);
    EXPECT_EQ(shows().h, c.after);
    EXPECT_FALSE(lock->move);
    run(0.05f);
    EXPECT_TRUE(lock->move);
    fresh();
  }
}

// Any y from 0 to 1 moves as the middle; only y exactly 0 passes Arrow2.
TEST_F(SliderLock, ASliderBetweenHeightsCountsAsMiddleButFailsArrowTwo) {
  open_lock();
  // With every slider in the middle, slider 1 moved to 0.5 is the one thing that can make Arrow2
  // refuse.
  set_heights({1, 1, 1, 1});
  Vec3 p = slider(1)->local_position();
  p.y = 0.5f;
  slider(1)->set_local_position(p);
  tap(arrow(2));
  run(0.5f);
  EXPECT_NE(arrow(2)->local_position().y, Lock::kDropped);
  tap(slider(1));
  run(0.5f);
  // One height below the middle is the bottom, so 0.5 was taken as the middle.
  EXPECT_EQ(slider(1)->local_position().y, Lock::kBottom);
}

TEST_F(SliderLock, ARefusedArrowShakesAloneAndIgnoresPressesForHalfASecond) {
  open_lock();
  // Arrow1 needs all four sliders at the top; slider 4 alone is off.
  set_heights({0, 0, 0, 1});
  const Vec3 rest = arrow(1)->local_position();
  tap(arrow(1));
  EXPECT_TRUE(log::contains("111"));
  EXPECT_FALSE(played("wrong_clk_snd"));
  EXPECT_FALSE(played("clk_snd"));
  EXPECT_TRUE(h.world().service<Tweens>().is_tweening(arrow(1)));
  tap(slider(1));  // ignored
  run(0.4f);
  EXPECT_FALSE(log::contains("222"));
  run(0.1f);
  EXPECT_EQ(arrow(1)->local_position(), rest);
  tap(slider(4));
  EXPECT_TRUE(log::contains("222"));
}

TEST_F(SliderLock, ArrowsDropInAnyOrderAndTheThirdSolvesWithoutADoorSound) {
  open_lock();
  set_heights({2, 2, 2, 2});
  tap(arrow(3));
  run(0.5f);
  // The arrow is well on its way down at 0.5 s, but the count is logged only once the drop is
  // over.
  EXPECT_LT(arrow(3)->local_position().y, -2.0f);
  EXPECT_FALSE(log::contains("cnt..."));
  run(0.5f);
  EXPECT_TRUE(log::contains("cnt...1"));
  EXPECT_EQ(arrow(3)->local_position().y, Lock::kDropped);
  EXPECT_TRUE(lock->move);
  // Searches on from the lock as it stands, with Arrow3 already down, so only the remaining
  // presses come back.
  const auto rest = drop_all(shows());
  ASSERT_FALSE(rest.empty());
  play(rest);
  EXPECT_TRUE(log::contains("cnt...2"));
  EXPECT_TRUE(log::contains("cnt...3"));
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.35f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_FALSE(played("Dooropen_snd"));
  EXPECT_TRUE(Global::mouse_enabled);
  // The close after success keeps the dropped arrows.
  EXPECT_EQ(shows().down, (std::array<bool, 3>{true, true, true}));
}

TEST_F(SliderLock, SkipSolvesATenthLaterOrNotAtAllWithoutCoins) {
  open_lock();
  refused_then_paid_skip([&] {
    EXPECT_TRUE(lock->move);
    EXPECT_FALSE(lock->skip_val);
  });
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_FALSE(log::contains("sucesss"));
  run(0.1f);
  // The skip solves with no arrow down, and the pieces stay where they were.
  EXPECT_TRUE(log::contains("cnt...0"));
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(shows(), start);
}

TEST_F(SliderLock, ASolvedViewRefusesTheCheckAndGivesInputBack) {
  open_lock();
  Global::code_arr[1] = true;
  tap("Canvas/Menu/skip");
  // Long enough to pass the 0.1 s after which a paid skip makes its check.
  run(0.15f);
  EXPECT_FALSE(log::contains("sucesss"));
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(lock->move);
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
}

TEST_F(SliderLock, ClosingToTheRoomResetsAndReturningToTheParentKeeps) {
  open_lock(2);
  set_heights({0, 0, 0, 0});
  tap(arrow(1));
  run(1.0f);
  ASSERT_TRUE(shows().down[0]);
  const LockState kept = shows();
  back_to_parent();
  EXPECT_TRUE(Global::zoom);
  open_view(2, true);
  EXPECT_EQ(shows(), kept);
  // Mid-move, then to the room: every piece back at its start, unrotated.
  tap(slider(2));
  run(0.2f);
  // The zoom state is cleared before the view is hidden, so that the lock finds the room, not a
  // parent view, when it closes.
  Global::zoom = false;
  Global::zoom_arr.clear();
  view(2)->set_active(false);
  h.step();
  EXPECT_EQ(shows(), start);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(arrow(n)->local_euler_angles().z, 0.0f);
  // Outlasts the interrupted move, to show that nothing left of it shifts the pieces after the
  // reset.
  run(0.5f);
  EXPECT_EQ(shows(), start);
  EXPECT_TRUE(lock->move);
}

// A drop's check due after the player went back to the enclosing view
// neither marks nor closes that view: it runs when the lock shows again.
TEST_F(SliderLock, ACheckDueInTheEnclosingViewWaitsForTheLock) {
  open_lock(2);
  for (int v = 1; v <= 2; ++v) {
    // Arrow 1 needs all sliders at height 0 and arrow 2 all at height 1, hence v - 1.
    set_heights({v - 1, v - 1, v - 1, v - 1});
    tap(arrow(v));
    run(1.0f);
  }
  ASSERT_TRUE(log::contains("cnt...2"));
  set_heights({2, 2, 2, 2});
  tap(arrow(3));
  // Leaves while the third arrow is still dropping, before its check is due.
  run(0.3f);
  back_to_parent();
  run(1.5f);
  EXPECT_FALSE(log::contains("sucesss"));
  EXPECT_FALSE(Global::code_arr[1]);
  EXPECT_FALSE(Global::code_arr[2]);
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
  open_view(2, true);
  // No time is run after the opening: the waiting check is made as the view shows.
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[2]);
  EXPECT_FALSE(Global::code_arr[1]);
  run(0.35f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_EQ(FakeZoomTouch::calls[0].view, 2);
  // Closing the solved lock returns to the parent view, not to the room.
  EXPECT_EQ(Global::current_zoom, 1);
  EXPECT_TRUE(Global::zoom);
}

using SliderLockScene = KindView<register_slider_arrow_lock_components>;

TEST_F(SliderLockScene, ThePressesSolveItsScene) {
  open_copy("Arrow_Puzzle");
  const auto path = drop_all(lock_shows(*board()));
  ASSERT_FALSE(path.empty());
  for (std::size_t i = 0; i < path.size(); ++i) {
    // A solve before the last press would mean that the search and the scene disagree on the
    // rules.
    ASSERT_EQ(log::count("sucesss"), 0u) << "before press " << i;
    tap_part(path[i] > 0 ? numbered("b", path[i]) : numbered("Arrow", -path[i]));
    h.run_seconds(path[i] > 0 ? 0.5f : 1.0f);
  }
  EXPECT_TRUE(log::contains("cnt...3"));
  expect_solved_and_handed_over(false);  // the lock opens without the door sound
}

}  // namespace
}  // namespace er::test
