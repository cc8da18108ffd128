// The linked box lifter: presses and their links at the bounds, success by a
// link move, buttons outside the table or the boxes, the clue gate and the
// skip, closing mid-press, and both copies solved by taps in their scenes.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <queue>

#include "level/hub/property.h"
#include "platform/motion/tween.h"
#include "puzzles/box_lifter/box_lifter.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/box_lifter_presses.h"

namespace er::test {
namespace {

using Levels = std::array<int, 5>;
constexpr float kCheck = 0.6f;

class BoxLifter : public PuzzleScene {
 protected:
  Box_Move* open(const char* copy = "Box_Move_G1_L19", bool clue_seen = true) {
    register_box_lifter_components();
    h.set_dt(1.0f / 30.0f);
    if (!load_level(view_board(copy))) return nullptr;
    Global::seen_arr[1] = clue_seen;
    open_view(1);
    return find(kBoard)->get_component<Box_Move>();
  }
  GameObject* box(int i) const { return find(std::string(kBoard) + "/bg/b" + std::to_string(i)); }
  GameObject* button(int n) const {
    return find(std::string(kBoard) + "/" + (n <= 5 ? "u" : "d") + std::to_string(n));
  }
  Levels levels(const Box_Move& b) const {
    Levels l{};
    for (int i = 1; i <= 5; ++i) l[static_cast<std::size_t>(i - 1)] = b.level_of(i);
    return l;
  }
  void set_levels(const Levels& l) {
    for (int i = 1; i <= 5; ++i) box(i)->get_component<Property>()->pos = l[static_cast<std::size_t>(i - 1)];
  }
  static constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";
};

TEST_F(BoxLifter, PressesMoveTheirBoxAndTheLinkedOneWithinTheBounds) {
  struct Case {
    const char* what;
    Levels from;
    int button;
    Levels to;
  } cases[] = {
      {"raise box 1, box 3 up", {0, 0, 0, 0, 0}, 1, {1, 0, 1, 0, 0}},
      {"box 1 at the top stays, box 3 still up", {4, 0, 0, 0, 0}, 1, {4, 0, 1, 0, 0}},
      {"box 4 up, linked box 2 at the bottom stays", {0, 0, 0, 0, 0}, 4, {0, 0, 0, 1, 0}},
      {"both at the bottom: nothing moves", {0, 0, 0, 0, 0}, 6, {0, 0, 0, 0, 0}},
      {"lower box 5, box 4 down", {0, 0, 0, 2, 3}, 10, {0, 0, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    Box_Move* b = open();
    ASSERT_NE(b, nullptr);
    set_levels(c.from);
    tap(button(c.button));
    EXPECT_FALSE(Global::mouse_enabled);
    EXPECT_EQ(levels(*b), c.to);
    run(kCheck);
    EXPECT_TRUE(log::contains("cnt..."));
    EXPECT_TRUE(Global::mouse_enabled);
  }
  // The tween takes the box to its level's height.
  fresh();
  Box_Move* b = open();
  tap(button(2));
  run(0.55f);
  EXPECT_FLOAT_EQ(box(2)->local_position().y, Box_Move::val_arr[1]);
  EXPECT_EQ(levels(*b), (Levels{0, 1, 0, 0, 0}));
}

TEST_F(BoxLifter, TheLastBoxReachingTheTargetByItsLinkSolves) {
  Box_Move* b = open();
  ASSERT_NE(b, nullptr);
  // Button 7 lowers box 2 and raises box 4: both land on level 3.
  set_levels({3, 4, 3, 2, 3});
  tap(button(7));
  EXPECT_EQ(levels(*b), (Levels{3, 3, 3, 3, 3}));
  run(kCheck);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.35f);
  EXPECT_TRUE(played("Dooropen_snd"));
  EXPECT_TRUE(Global::mouse_enabled);
}

// A button whose number lies outside the link table, or that names no box,
// moves nothing and gives the input straight back.
TEST_F(BoxLifter, ButtonsOutsideTheTableOrTheBoxesMoveNothing) {
  Box_Move* b = open();
  ASSERT_NE(b, nullptr);
  GameObject* u1 = button(1);
  for (const char* name : {"u11", "ux", "u"}) {
    u1->set_name(name);
    tap(u1);
    EXPECT_TRUE(log::contains(std::string("button ") + name + " is outside the link table", LogLevel::Error));
    EXPECT_TRUE(Global::mouse_enabled);
  }
  u1->set_name("u1");
  for (int have : {0, 6}) {
    u1->get_component<Property>()->have_box = have;
    tap(u1);
    EXPECT_TRUE(log::contains("button u1 moves no box (have_box " + std::to_string(have) + ")", LogLevel::Error));
    EXPECT_TRUE(Global::mouse_enabled);
  }
  EXPECT_EQ(levels(*b), (Levels{0, 0, 0, 0, 0}));
  run(kCheck + 0.1f);
  EXPECT_FALSE(log::contains("cnt..."));
}

TEST_F(BoxLifter, TheClueGateRefusesAndAPaidSkipWaitsForTheClue) {
  Box_Move* b = open("Box_Move_G3_L16", false);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->target_level(), 2);
  run(0.05f);
  EXPECT_FALSE(find("Canvas/Menu/skip")->active_self());
  // Button 9 lowers box 4 and raises box 2.
  set_levels({2, 1, 2, 3, 2});
  tap(button(9));
  run(kCheck);
  EXPECT_TRUE(log::contains("hint_false"));
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_EQ(levels(*b), (Levels{2, 2, 2, 2, 2}));

  // Too few coins: the alert, and no skip kept for later.
  refused_then_paid_skip(*b, [&] { EXPECT_FALSE(b->skip_val); });
  run(0.15f);
  EXPECT_TRUE(b->skip_val);
  EXPECT_EQ(log::count("hint_false"), 2u);
  EXPECT_TRUE(Global::mouse_enabled);
  // With the clue seen the next press's check succeeds on the kept skip.
  Global::seen_arr[1] = true;
  tap(button(1));
  run(kCheck);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(BoxLifter, ClosingMidPressResetsAndAnItemCloseUpKeeps) {
  Box_Move* b = open();
  ASSERT_NE(b, nullptr);
  const Vec3 start = box(1)->local_position();
  tap(button(1));
  run(0.2f);
  close_view();
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_EQ(levels(*b), (Levels{0, 0, 0, 0, 0}));
  EXPECT_EQ(box(1)->local_position(), start);
  EXPECT_FALSE(tweens().is_tweening(box(1)));
  run(kCheck);
  EXPECT_FALSE(log::contains("cnt..."));

  open_view(1);
  tap(button(1));
  run(kCheck);
  cover();
  uncover();
  EXPECT_EQ(levels(*b), (Levels{1, 0, 1, 0, 0}));
  EXPECT_FLOAT_EQ(box(3)->local_position().y, Box_Move::val_arr[1]);
}

// ------------------------------------------------------------ the copies

using BoxLifterCopies = KindView<register_box_lifter_components>;

TEST_F(BoxLifterCopies, BothCopiesSolveByTapsInTheirScenes) {
  for (const char* copy : {"Box_Move_G1_L19", "Box_Move_G3_L16"}) {
    SCOPED_TRACE(copy);
    restart();
    Global::seen_arr[20] = false;
    open_copy(copy);
    auto* b = board_as<Box_Move>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type_name(), copy);
    Global::seen_arr[1] = true;  // the clue of the view, for the gated copy
    for (int n = 1; n <= Box_Move::kButtons; ++n) ASSERT_NE(part(box_lifter_button(n)), nullptr) << n;
    const std::vector<int> presses = box_lifter_presses(*board(), *b);
    ASSERT_FALSE(presses.empty());
    for (std::size_t i = 0; i < presses.size(); ++i) {
      ASSERT_EQ(log::count("sucesss"), 0u) << "before press " << i;
      tap_part(box_lifter_button(presses[i]));
      h.run_seconds(kCheck + 0.05f);
    }
    expect_solved_and_handed_over();
  }
}

}  // namespace
}  // namespace er::test
