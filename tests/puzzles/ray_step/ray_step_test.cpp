// The turret-ray step mover: the arrows at the borders and the wall, the
// turrets' poses by step, a hit and its reset, the goal at a safe and a lit
// pose, the skip, closing mid-step and a reset due under an item close-up,
// and the copy solved by taps in its scene.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <queue>

#include "level/hub/property.h"
#include "platform/draw/effects.h"
#include "platform/motion/tween.h"
#include "puzzles/common/grid.h"
#include "puzzles/ray_step/ray_step.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/ray_step_presses.h"

namespace er::test {
namespace {

using Board = Move_Without_Path2_1;
constexpr const char* kCopy = "Move_Without_Path2_1";
constexpr float kFrame = 1.0f / 30.0f;

// Fixture that loads the copy as a one-board level, opens view 1 and keeps the board component in
// b. Tests then press the arrow buttons, advance time with run() and read the result from the
// board's fields, the scene objects and the log.
class RayStep : public PuzzleScene {
 protected:
  Board* open() {
    register_ray_step_components();
    // The fixed frame makes run() a set number of steps: 0.9 s is 27 frames, so the time windows
    // below hold on every machine.
    h.set_dt(kFrame);
    if (!load_level(view_board(kCopy))) return nullptr;
    open_view(1);
    b = find(kBoard)->get_component<Board>();
    return b;
  }
  GameObject* part(const std::string& rel) const { return find(std::string(kBoard) + "/" + rel); }
  GameObject* button(int k) const { return part("man_mc/arrow_mc/btn" + std::to_string(k)); }
  std::array<bool, 4> arrows() const {
    return {button(1)->active_self(), button(2)->active_self(), button(3)->active_self(), button(4)->active_self()};
  }
  // Puts the figure on cell n, as if it had walked there.
  void stand_on(int n) {
    // The old cell is cleared first, while figure_cell() still names it; once pos holds n, the old
    // cell could no longer be found and would keep its mark 3. The arrows are worked out last,
    // from the finished state.
    part("b1 (" + std::to_string(b->figure_cell()) + ")")->get_component<Property>()->pro = 0;
    part("man_mc")->get_component<Property>()->pos = n;
    part("b1 (" + std::to_string(n) + ")")->get_component<Property>()->pro = 3;
    b->move_availability();
  }
  // A beam counts as shown only if both its own flag and that of the pose above it are on, because
  // active_self() does not look at parents. A Ray left on under a hidden pose therefore reads as
  // off.
  bool pose(const char* turret, int k, bool beam = false) const {
    GameObject* o = part(std::string(turret) + "/" + std::to_string(k) + (beam ? "/Ray" : ""));
    return o->active_self() && (!beam || o->parent()->active_self());
  }
  static constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";
  Board* b = nullptr;
};

TEST_F(RayStep, ArrowsOpenOnlyOntoFreeCellsOfTheRowOrColumn) {
  ASSERT_NE(open(), nullptr);
  EXPECT_EQ(b->figure_cell(), 53);
  EXPECT_EQ(arrows(), (std::array<bool, 4>{true, true, true, true}));
  // Cells are numbered along rows of ten, so from 53 the sideways neighbours are 52 and 54, and up
  // and down are 53 - 10 = 43 and 53 + 10 = 63.
  EXPECT_EQ((std::array<int, 4>{b->candidate(1), b->candidate(2), b->candidate(3), b->candidate(4)}),
            (std::array<int, 4>{52, 54, 43, 63}));
  struct Case {
    int at;
    std::array<bool, 4> shown;
  } cases[] = {
      {10, {true, false, false, true}},  // column 10, row 1
      {61, {false, true, true, false}},  // column 1, row 7
      {8, {false, true, false, true}},   // the wall on 7 to the left
      {17, {true, true, false, true}},   // the wall above
      {6, {true, false, false, true}},   // the wall to the right
  };
  // stand_on() frees the cell of the previous case each time, so no case leaves a mark that could
  // close an arrow in the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    stand_on(c.at);
    EXPECT_EQ(arrows(), c.shown);
  }
}

TEST_F(RayStep, EachStepTurnsBothTurretsAndASafeCheckPutsTheBeamsOut) {
  ASSERT_NE(open(), nullptr);
  // The count wraps to 0 after the fourth step while the poses run 1 to 4, so step s = 3 shows
  // pose 4 with a count of 0. Pose 0 is the resting one and does not come back by stepping.
  const int expected_count[] = {1, 2, 3, 0, 1};
  for (int s = 0; s < 5; ++s) {
    SCOPED_TRACE(s);
    const int shown_pose = s % 4 + 1;
    tap(button(s % 2 == 0 ? 2 : 1));  // 53 -> 54 -> 53 ...: never lit
    EXPECT_EQ(b->figure_cell(), s % 2 == 0 ? 54 : 53);
    EXPECT_EQ(b->Ray_Count, expected_count[s]);
    for (const char* t : {"Danger", "Danger2"})
      for (int k = 0; k < 5; ++k) {
        // All five poses are checked, not just the expected one, so a pose left on from the step
        // before fails here.
        EXPECT_EQ(pose(t, k), k == shown_pose) << t << " pose " << k;
        EXPECT_EQ(pose(t, k, true), k == shown_pose) << t << " beam " << k;
      }
    // A press during the check is not taken.
    const int at = b->figure_cell();
    // Up from 53 or 54 is on the board, so the figure stays put here because the step is still
    // being checked, not because an edge stops it.
    tap(button(3));
    EXPECT_EQ(b->figure_cell(), at);
    run(1.0f);
    EXPECT_TRUE(log::contains("hitted" + std::to_string(expected_count[s]) + "..pos..." + std::to_string(at)));
    // A safe check puts out the beam but leaves the turret in its pose; only a reset turns it back
    // to pose 0.
    EXPECT_TRUE(pose("Danger", shown_pose));
    EXPECT_FALSE(pose("Danger", shown_pose, true));
    EXPECT_FALSE(pose("Danger2", shown_pose, true));
    EXPECT_TRUE(b->move);
  }
  EXPECT_EQ(log::count("cnt...-10"), 5u);
  EXPECT_TRUE(log::contains("53...54"));
  EXPECT_EQ(log::count("sucesss"), 0u);
}

// Follows one hit along its timeline, counted from the end of the second tap: the effect starts
// between 0.9 and 1.05 s, the figure is gone by 1.35 s, and the board is reset by 2.05 s.
TEST_F(RayStep, AHitDestroysTheFigureAndResetsTheBoard) {
  ASSERT_NE(open(), nullptr);
  tap(button(4));  // 53 -> 63 at pose 1: safe
  run(1.0f);
  tap(button(2));  // 63 -> 64 at pose 2: row 7 is lit
  GameObject* man = part("man_mc");
  GameObject* eff = part("desroy_eff");
  run(0.9f);
  EXPECT_FALSE(eff->active_self());
  run(0.15f);
  EXPECT_TRUE(eff->active_self());
  EXPECT_EQ(eff->get_component<ParticleSystem>()->play_count(), 1);
  // The effect has to be moved to the figure, which by now stands on 64 and not on its start cell.
  EXPECT_EQ(eff->local_position(), man->local_position());
  EXPECT_TRUE(man->active_self());
  EXPECT_FALSE(b->move);
  run(0.3f);
  EXPECT_FALSE(man->active_self());
  // The beam that hit stays lit until the reset, unlike after a safe check.
  EXPECT_TRUE(pose("Danger2", 2, true));
  run(0.7f);
  EXPECT_TRUE(man->active_self());
  EXPECT_FALSE(eff->active_self());
  EXPECT_EQ(b->figure_cell(), 53);
  EXPECT_EQ(man->local_position(), part("b1 (53)")->local_position());
  // The cell of the hit must be freed as well, or it would still be marked as taken in the next
  // try.
  EXPECT_EQ(part("b1 (64)")->get_component<Property>()->pro, 0);
  EXPECT_EQ(b->Ray_Count, 0);
  for (const char* t : {"Danger", "Danger2"})
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(pose(t, k), k == 0);
      EXPECT_FALSE(pose(t, k, true));
    }
  EXPECT_EQ(arrows(), (std::array<bool, 4>{true, true, true, true}));
  EXPECT_TRUE(b->move);
  // The one line comes from the safe first step; a step that ends in a hit logs no count.
  EXPECT_EQ(log::count("cnt..."), 1u);
}

TEST_F(RayStep, TheGoalSolvesAtAnUnlitPoseAndDestroysAtPoseFour) {
  ASSERT_NE(open(), nullptr);
  stand_on(59);
  // The pose shown is the count before the step plus one, so 3 gives pose 4 and the count wraps to
  // 0.
  b->Ray_Count = 3;  // the next step shows pose 4: column 10 lit
  tap(button(2));
  run(1.05f);
  EXPECT_TRUE(part("desroy_eff")->active_self());
  EXPECT_EQ(log::count("sucesss"), 0u);
  run(1.0f);
  EXPECT_EQ(b->figure_cell(), 53);

  // The reset put the count back to 0, so the same press onto the same cell now shows pose 1,
  // which does not light it.
  stand_on(59);
  tap(button(2));  // pose 1
  run(1.05f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  // Input is off between the success and the hand-over, and is on again once the zoom call has
  // been made.
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_FALSE(b->move);
  run(0.3f);
  EXPECT_TRUE(played("Dooropen_snd"));
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(Global::mouse_enabled);
}

TEST_F(RayStep, ASkipStartsNoRayAndSolvesOrAlertsOnLowCoins) {
  ASSERT_NE(open(), nullptr);
  EXPECT_TRUE(find("Canvas/Menu/skip")->active_self());
  // These checks run between the refused tap and the paid one: a refusal must leave the board
  // playable and its count untouched.
  refused_then_paid_skip([&] {
    EXPECT_FALSE(b->skip_val);
    EXPECT_TRUE(b->move);
    EXPECT_EQ(b->Ray_Count, 0);
  });
  EXPECT_TRUE(b->skip_val);
  EXPECT_FALSE(b->move);
  tap(button(2));
  EXPECT_EQ(b->figure_cell(), 53);
  EXPECT_EQ(b->Ray_Count, 0);
  run(0.1f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  // The skip reaches the success without the count line that a safe step logs.
  EXPECT_FALSE(log::contains("cnt..."));
}

TEST_F(RayStep, ClosingMidStepResetsAndAResetDueUnderAnItemCloseUpWaits) {
  ASSERT_NE(open(), nullptr);
  const Vec3 start = part("man_mc")->local_position();
  tap(button(1));
  // Short enough that the figure is still moving and its check is still to come when the view
  // closes.
  run(0.1f);
  close_view();
  EXPECT_EQ(b->figure_cell(), 53);
  EXPECT_EQ(part("man_mc")->local_position(), start);
  // A tween left running would carry the figure off its start cell again after the reset had put
  // it there.
  EXPECT_FALSE(tweens().is_tweening(part("man_mc")));
  EXPECT_EQ(b->Ray_Count, 0);
  EXPECT_TRUE(pose("Danger", 0));
  EXPECT_FALSE(pose("Danger", 1));
  EXPECT_TRUE(b->move);
  // Runs past the moment the check would have come; its missing log line shows that the close
  // dropped it.
  run(1.0f);
  EXPECT_FALSE(log::contains("hitted"));

  // A hit, then an item close-up before the reset falls due.
  open_view(1);
  tap(button(4));
  run(1.0f);
  tap(button(2));
  run(1.05f);
  ASSERT_TRUE(part("desroy_eff")->active_self());
  cover();
  // 1.05 + 1.5 s is well past the 2.05 s by which an uncovered board has reset, yet the figure
  // must still be on 64. The first step after uncovering then carries out the overdue reset.
  run(1.5f);
  EXPECT_EQ(b->figure_cell(), 64);
  uncover();
  h.step();
  EXPECT_EQ(b->figure_cell(), 53);
  EXPECT_TRUE(part("man_mc")->active_self());
  EXPECT_TRUE(b->move);
  EXPECT_EQ(arrows(), (std::array<bool, 4>{true, true, true, true}));
}

// ------------------------------------------------------------ the copy

using RayStepCopy = KindView<register_ray_step_components>;

TEST_F(RayStepCopy, SolvesByTapsInItsScene) {
  open_copy(kCopy);
  auto* board = board_as<Board>();
  ASSERT_NE(board, nullptr);
  const std::vector<int> presses = ray_step_presses();
  EXPECT_EQ(presses.size(), 9u);
  for (std::size_t i = 0; i < presses.size(); ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "before press " << i;
    ASSERT_TRUE(part("man_mc/arrow_mc/btn" + std::to_string(presses[i]))->active_self());
    tap_part("man_mc/arrow_mc/btn" + std::to_string(presses[i]));
    // Long enough for the check to finish and for a hit to show its effect, so the next line can
    // tell a safe step from a hit.
    h.run_seconds(1.05f);
    ASSERT_FALSE(part("desroy_eff")->active_self()) << "hit after press " << i;
  }
  EXPECT_EQ(board->figure_cell(), Board::kGoal);
  expect_solved_and_handed_over();
}

}  // namespace
}  // namespace er::test
