// The six-segment colour wheel: stepped and direct turns, the flip and the
// marks, bad button values, the skip, one success per solve, closing and
// covering the view, and a solve by taps in its scene.
#include <gtest/gtest.h>

#include <cmath>

#include "puzzles/colour_wheel/colour_wheel.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/colour_wheel_presses.h"

namespace er::test {
namespace {

using Wheel = Rotate_Colour_arrow_G3_L10;

// Each turn adds its value to the position, takes off 6 when the sum passes 6, and flips segment
// position % 6 + 1. A value sharing a factor with 6 never reaches some segments: 2 visits
// positions 2, 4, 6, so just segments 3, 5 and 1 flip, while 5 visits 5, 4, 3, 2, 1, 6. An empty
// path means no solution here, since the starting state is not itself solved.
TEST(ColourWheelBoards, OnlyValuesPrimeToSixShowBothMarks) {
  // Together 2 and 3 reach every position, though neither solves the wheel alone.
  EXPECT_EQ(shortest_presses({2, 3}, {}, solved_state).size(), 10u);
  for (int v : {2, 3, 4, 6}) EXPECT_TRUE(shortest_presses({v}, {}, solved_state).empty()) << v;
  EXPECT_FALSE(shortest_presses({1}, {}, solved_state).empty());
  EXPECT_FALSE(shortest_presses({5}, {}, solved_state).empty());
}

// Degrees between two orientations about z.
float turn_between(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }

Json button(const std::string& name, int val, int x) {
  return {{"name", name},
          {"position", {x, -260, 0}},
          {"components",
           {{{"type", "SpriteRenderer"}, {"size", {60, 60}}, {"sorting_order", 30}},
            {{"type", "BoxCollider2D"}, {"size", {60, 60}}},
            {{"type", "Property"}, {"id", "button"}, {"val", val}}}}};
}

class ColourWheel : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    h.set_dt(1.0f / 60.0f);
    // Has to come before any board loads, because the level names its components by type.
    register_colour_wheel_components();
  }
  // The shipped board plus direct-turn buttons btnhh0..btnhh6 and
  // out-of-range ones, in view 1.
  void open_board(bool skip = true) {
    Json b = view_board("Rotate_Colour_arrow_G3_L10");
    b["components"][0]["Skip"] = skip;
    // The 80 spacing leaves gaps between these 60-wide buttons, so a tap at the centre of one
    // cannot land on its neighbour.
    for (int v = 0; v <= 6; ++v) b["children"].push_back(button("btnhh" + std::to_string(v), v, -560 + 80 * v));
    b["children"].push_back(button("btnhh_big", 7, 20));
    b["children"].push_back(button("btn1_neg", -1, 100));
    // Carries a value that differs from the single step btn1 shows, so a test can tell the
    // animation from the value added.
    b["children"].push_back(button("btn1_three", 3, 180));
    ASSERT_NE(load_level(b), nullptr);
    open_view(1);
    w = find("Canvas/zoom_container/zoom1/board")->get_component<Wheel>();
    ASSERT_NE(w, nullptr);
  }
  GameObject* part(const std::string& rel) { return find("Canvas/zoom_container/zoom1/board/" + rel); }
  void press(const std::string& btn) { tap(part(btn)); }
  float angle() { return part("rot_mc")->local_euler_angles().z; }
  WheelState shows() {
    WheelState s;
    // Read raw: between a press and its check the position may still be an unfolded sum such as 7.
    s.pos = w->rot_val;
    for (int n = 1; n <= 6; ++n) {
      const bool one = part("rot_mc/b" + std::to_string(n) + "/1")->active_self();
      const bool two = part("rot_mc/b" + std::to_string(n) + "/2")->active_self();
      // Exactly one of a segment's two pictures may be active; a half-done flip fails here,
      // whichever test asked.
      EXPECT_NE(one, two) << "segment " << n;
      s.two[static_cast<std::size_t>(n - 1)] = two;
    }
    s.red = part("red")->active_self();
    s.blue = part("blue")->active_self();
    return s;
  }
  // Plays presses of btnhh<v> (each waits for its check).
  void play(const std::vector<int>& vals, const std::vector<std::size_t>& presses) {
    // Entries are indices into vals, not button values: with vals 1 to 6, index 2 presses btnhh3.
    for (std::size_t i : presses) {
      press("btnhh" + std::to_string(vals[i]));
      run(0.55f);
    }
  }
  Wheel* w = nullptr;
};

TEST_F(ColourWheel, DirectTurnsAnimateFoldAndFlipTheNewPosition) {
  struct Case {
    int from, val;
    float mid;  // angle a quarter second in (< 0: not pinned)
    int pos, segment, angle;
  };
  // 6 + 1 = 7 folds to 1, but 5 + 1 stays at 6 and does not become 0. The last case shows that a
  // turn by nothing still flips segment 1.
  for (const Case& c : {Case{6, 1, 360, 1, 2, 60}, Case{1, 3, 180, 4, 5, 240}, Case{1, 2, -1, 3, 4, 180},
                        Case{5, 1, -1, 6, 1, 360}, Case{0, 0, -1, 0, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " by " << c.val);
    open_board();
    // Position and angle are set together, as if the wheel had already turned there, but with no
    // segment flipped on the way.
    w->rot_val = c.from;
    part("rot_mc")->set_local_euler_angles({0, 0, static_cast<float>(Wheel::rot_arr[static_cast<std::size_t>(c.from)])});
    press("btnhh" + std::to_string(c.val));
    EXPECT_TRUE(w->move);  // a direct turn takes further presses
    // Logged at the press itself, before folding, so from 6 by 1 it reads 7 and rot_arr needs an
    // entry for that sum.
    EXPECT_TRUE(log::contains(std::to_string(c.from + c.val) + "..b.....rotation" +
                              std::to_string(Wheel::rot_arr[static_cast<std::size_t>(c.from + c.val)])));
    run(0.23f);
    if (c.mid >= 0) {
      EXPECT_LT(turn_between(angle(), c.mid), 12.0f);
    }
    run(0.3f);
    WheelState want;
    want.pos = c.pos;
    want.two[static_cast<std::size_t>(c.segment - 1)] = true;
    EXPECT_EQ(shows(), want);
    // Compared modulo a full turn, so position 6 passes whether the angle reads 360 or 0.
    EXPECT_LT(turn_between(angle(), static_cast<float>(c.angle)), 0.01f);
    // One flip on a new board: five segments on the first picture, one on the second.
    EXPECT_TRUE(log::contains("5...cnt...1"));
    fresh();
  }
}

// A stepped button shows its own steps whatever its value, blocks presses
// until its check, and the check sets the true angle.
TEST_F(ColourWheel, SteppedTurnsBlockUntilTheirCheckAndEndOnTheTrueAngle) {
  open_board();
  press("btn1_three");
  EXPECT_FALSE(w->move);
  // The position moves on at the press; the flip and the fold wait for the check.
  EXPECT_EQ(w->rot_val, 3);
  run(0.5f);
  // Half a second in, the wheel shows btn1's single 60 degree step although the position is
  // already 3.
  EXPECT_LT(turn_between(angle(), 60.0f), 15.0f);
  press("btn2");  // ignored: the turn runs
  tap("Canvas/Menu/skip");
  // Had btn2 been accepted, its value 3 would have made this 6.
  EXPECT_EQ(w->rot_val, 3);
  run(0.45f);
  EXPECT_TRUE(w->move);
  EXPECT_LT(turn_between(angle(), 180.0f), 0.01f);
  WheelState want;
  want.pos = 3;
  want.two[3] = true;
  EXPECT_EQ(shows(), want);
  // btn2 (value 3) animates three steps and checks 1.5 s later.
  press("btn2");
  run(1.4f);
  // Still the first turn's count. The readings at 1.4 s and 1.55 s bracket the second check.
  EXPECT_EQ(log::count("...cnt..."), 1u);
  run(0.15f);
  EXPECT_EQ(log::count("...cnt..."), 2u);
  EXPECT_EQ(w->rot_val, 6);
  EXPECT_TRUE(shows().two[0]);
}

TEST_F(ColourWheel, ButtonValuesOutsideZeroToSixAreLoggedAndDoNothing) {
  open_board();
  for (const char* b : {"btnhh_big", "btn1_neg"}) {
    press(b);
    // Outlasts a btn1 check, so a turn wrongly started would have logged its count by now.
    run(1.1f);
    EXPECT_TRUE(log::contains(std::string("button ") + b + " turns by"));
    EXPECT_EQ(shows(), WheelState{});
    EXPECT_TRUE(w->move);
    EXPECT_FALSE(log::contains("...cnt..."));
  }
}

TEST_F(ColourWheel, SkipFlipsTheCurrentSegmentAndSolvesWithoutCounting) {
  open_board();
  tap("Canvas/Menu/skip");
  // No time has run since the tap: a skip succeeds at once, without a turn's delay.
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_FALSE(log::contains("...cnt..."));
  EXPECT_TRUE(shows().two[0]);
  EXPECT_TRUE(Global::code_arr[1]);
  // Input stays off from the success until the hand-over, which the next 0.35 s covers.
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.35f);
  EXPECT_TRUE(played("Dooropen_snd"));
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(Global::mouse_enabled);
}

TEST_F(ColourWheel, WithoutSkipTheButtonStaysHidden) {
  open_board(false);
  EXPECT_FALSE(find("Canvas/Menu/skip")->active_self());
}

// Direct turns still pending when a check solves: one success, one hand-over.
TEST_F(ColourWheel, PendingChecksAfterASolveDoNotSucceedAgain) {
  open_board();
  const std::vector<int> vals = {1, 2, 3, 4, 5, 6};
  auto path = shortest_presses(vals, {}, solved_state);
  ASSERT_FALSE(path.empty());
  const std::size_t last = path.back();
  // Holding back the last press leaves the board one turn short; the path is the shortest, so no
  // earlier press can have solved it.
  path.pop_back();
  play(vals, path);
  ASSERT_EQ(log::count("sucesss"), 0u);
  // The solving turn, then two turns by nothing whose checks are still due.
  press("btnhh" + std::to_string(vals[last]));
  // Possible because direct turns leave move set. Each zero turn has a check of its own that would
  // flip the same segment again, so the solving check must come first.
  press("btnhh0");
  press("btnhh0");
  run(0.5f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  run(1.0f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(Global::mouse_enabled);
}

// The marks survive closing the view; the segments and the wheel start over.
TEST_F(ColourWheel, ClosingResetsTheWheelButKeepsTheMarks) {
  open_board();
  const std::vector<int> vals = {1, 2, 3, 4, 5, 6};
  // Stops with just one mark lit, so that closing has something to keep and the puzzle still needs
  // solving.
  play(vals, shortest_presses(vals, {}, [](const WheelState& s) { return s.blue && !s.red; }));
  ASSERT_TRUE(shows().blue);
  press("btn1");  // mid-turn
  run(0.3f);
  close_view();
  WheelState fresh_blue;
  fresh_blue.blue = true;
  EXPECT_EQ(shows(), fresh_blue);
  EXPECT_LT(turn_between(angle(), 0.0f), 0.01f);
  // Runs past the moment btn1's check was due; the position must still be 0.
  run(1.5f);
  EXPECT_EQ(w->rot_val, 0);
  open_view(1);
  EXPECT_TRUE(w->move);
  // Planned from the kept blue mark with the wheel back at 0, the state the reopened board must
  // really be in for these presses to solve it.
  auto rest = shortest_presses(vals, fresh_blue, solved_state);
  ASSERT_FALSE(rest.empty());
  play(vals, rest);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(ColourWheel, AnItemCloseUpKeepsTheWheel) {
  open_board();
  press("btnhh2");
  run(0.2f);
  cover();
  // The check would have come due in this time had the board stayed uncovered.
  run(0.5f);
  EXPECT_FALSE(log::contains("...cnt..."));  // held while covered
  uncover();
  // Two frames are enough: the overdue check runs on return instead of starting its wait again.
  h.step(2);
  WheelState want;
  want.pos = 2;
  want.two[2] = true;
  EXPECT_EQ(shows(), want);
}

using ColourWheelScene = KindView<register_colour_wheel_components>;

TEST_F(ColourWheelScene, TheButtonsSolveItsScene) {
  open_copy("Rotate_Colour_arrow_G3_L10");
  auto* w = board_as<Wheel>();
  ASSERT_NE(w, nullptr);
  std::vector<std::string> names;
  std::vector<int> vals;
  std::vector<float> waits;
  for (const char* b : {"btn1", "btn2"}) {
    names.push_back(b);
    // Taken from the scene, so the planned path follows the board's own data.
    vals.push_back(part(b)->get_component<Property>()->val);
    // Each wait slightly exceeds that button's check, about 1 s for btn1 and 1.5 s for btn2. A tap
    // before then would be ignored and the rest of the path would go astray.
    waits.push_back(b == std::string("btn1") ? 1.05f : 1.55f);
  }
  const auto path = shortest_presses(vals, {}, solved_state);
  ASSERT_FALSE(path.empty());
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Success before the last press would mean the planner and the board disagree about the rules.
    ASSERT_EQ(log::count("sucesss"), 0u) << "before press " << i;
    tap_part(names[path[i]]);
    h.run_seconds(waits[path[i]]);
  }
  expect_solved_and_handed_over();
}

}  // namespace
}  // namespace er::test
