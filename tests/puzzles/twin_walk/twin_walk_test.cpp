// The mirrored twin walkers: the arrows round a tapped token, the mirrored
// steps, a fall on a danger cell and its reset, goals that belong to their
// tokens, the skip, closing mid-step and a fall under an item close-up, and
// the copy solved by taps in its scene.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <queue>

#include "level/hub/property.h"
#include "platform/motion/tween.h"
#include "puzzles/twin_walk/twin_walk.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/twin_walk_presses.h"

namespace er::test {
namespace {

using Board = Move_Red_Blue_G3_L14;
using Arrows = std::array<bool, 4>;
using Cells = std::pair<int, int>;
constexpr const char* kCopy = "Move_Red_Blue_G3_L14";

// Holds the shipped board inside the small puzzle level. Cells run in rows of ten: left and right
// change the number by 1, up and down by 10. Token 1 starts on 20 and token 2 on 72.
class TwinWalk : public PuzzleScene {
 protected:
  // Registration sits here rather than in SetUp so that a test calling fresh() and then open()
  // again registers the components for the new level too.
  Board* open() {
    register_twin_walk_components();
    h.set_dt(1.0f / 30.0f);
    if (!load_level(view_board(kCopy))) return nullptr;
    open_view(1);
    b = find(kBoard)->get_component<Board>();
    return b;
  }
  GameObject* part(const std::string& rel) const { return find(std::string(kBoard) + "/" + rel); }
  GameObject* button(int k) const { return part("arrow_mc/btn" + std::to_string(k)); }
  // Buttons 1 to 4 stand for left, right, up and down. This reads each button's own flag, so a
  // button can count as on while its parent arrow_mc is hidden.
  Arrows arrows() const {
    return {button(1)->active_self(), button(2)->active_self(), button(3)->active_self(), button(4)->active_self()};
  }
  Cells cells() const { return {b->token_cell(1), b->token_cell(2)}; }
  // Token k straight onto cell n.
  void place(int k, int n) {
    GameObject* t = part("b" + std::to_string(k));
    auto* p = t->get_component<Property>();
    // The old cell is freed through p->pos, so this must run before pos is overwritten. Cell id,
    // pos and position have to change together, or the board would see a token on one cell and
    // draw it on another.
    part("h" + std::to_string(p->pos))->get_component<Property>()->id = "empty";
    part("h" + std::to_string(n))->get_component<Property>()->id = std::to_string(k);
    p->pos = n;
    t->set_local_position(part("h" + std::to_string(n))->local_position());
  }
  // The token is tapped first because that gathers the arrows round it; the button then moves that
  // token, and the other one takes the opposite step.
  void press(int token, int k) {
    tap(part("b" + std::to_string(token)));
    tap(button(k));
  }
  static constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";
  Board* b = nullptr;
};

TEST_F(TwinWalk, ArrowsGatherRoundTheTappedTokenWhereItCanStep) {
  ASSERT_NE(open(), nullptr);
  EXPECT_FALSE(part("arrow_mc")->active_self());
  tap(part("b1"));
  EXPECT_TRUE(part("arrow_mc")->active_self());
  EXPECT_EQ(arrows(), (Arrows{true, false, true, true}));  // 21 lies in the next row
  EXPECT_EQ(part("arrow_mc")->local_position(), part("b1")->local_position());
  EXPECT_TRUE(log::contains("20"));
  tap(part("b2"));
  EXPECT_EQ(arrows(), (Arrows{true, true, true, false}));  // no cell 82
  EXPECT_EQ(part("arrow_mc")->local_position(), part("b2")->local_position());
  // Blocked cells and the other token close steps.
  place(1, 16);  // 17 blocked to the right
  place(2, 26);  // below 16
  tap(part("b1"));
  EXPECT_EQ(arrows(), (Arrows{true, false, true, false}));
}

// The closed step is judged per token: from 20 and 72, b1 up reaches 10 while b2 would need 82, so
// b2 stays and b1 still moves.
TEST_F(TwinWalk, PressesMirrorTheOtherTokenAndAClosedStepLeavesItStanding) {
  struct Case {
    const char* what;
    int token, button;
    Cells to;
  } cases[] = {
      {"b1 left, b2 right", 1, 1, {19, 73}},
      {"b1 up, b2 has no cell 82", 1, 3, {10, 72}},
      {"b2 left, b1 right into the next row stays", 2, 1, {20, 71}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    ASSERT_NE(open(), nullptr);
    press(c.token, c.button);
    // The cell numbers change at the press itself, while the glide runs on; move stays false until
    // the glide has ended.
    EXPECT_EQ(cells(), c.to);
    EXPECT_FALSE(b->move);
    run(0.5f);
    EXPECT_TRUE(b->move);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_EQ(part("b1")->local_position(), part("h" + std::to_string(c.to.first))->local_position());
    EXPECT_EQ(part("b1_mc")->local_position().x, part("b1")->local_position().x);
  }
  EXPECT_TRUE(log::contains("b1....pos...20"));
  EXPECT_TRUE(log::contains("b2....pos...71"));
  EXPECT_TRUE(log::contains("cnt...0"));
  // Toward each other with one free cell between: the tapped token takes it.
  fresh();
  ASSERT_NE(open(), nullptr);
  place(2, 74);
  place(1, 76);
  // Both tokens want cell 75, b1 from 76 and b2 from 74. The tapped b1 is served first, so b2
  // finds the cell taken and stays.
  press(1, 1);
  EXPECT_EQ(cells(), (Cells{75, 74}));
}

// The fall runs in stages from the press: the step ends after 0.4 s, both tokens are shrinking at
// 0.55 s, the cells are back at the start by 1.0 s with the tokens still small, and by 1.55 s they
// have full size and input returns.
TEST_F(TwinWalk, ADangerCellDropsBothAndResetsTheBoard) {
  ASSERT_NE(open(), nullptr);
  const Vec3 normal = part("b1_mc")->local_scale();
  press(1, 4);  // b1 to 30, b2 onto 62
  EXPECT_EQ(cells(), (Cells{30, 62}));
  run(0.4f);
  EXPECT_EQ(part("b2_mc")->local_scale(), normal);
  run(0.15f);
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_LT(part("b2_mc")->local_scale().x, normal.x);
  EXPECT_FALSE(log::contains("cnt..."));
  run(0.45f);
  EXPECT_EQ(cells(), (Cells{20, 72}));
  // The cell ids must be reset along with the tokens; a stale id on 62 would keep that cell closed
  // to later steps.
  EXPECT_EQ(part("h62")->get_component<Property>()->id, "empty");
  EXPECT_EQ(part("h20")->get_component<Property>()->id, "1");
  EXPECT_LT(part("b1_mc")->local_scale().x, normal.x);
  EXPECT_FALSE(b->move);
  run(0.55f);
  EXPECT_EQ(part("b1_mc")->local_scale(), normal);
  EXPECT_TRUE(b->move);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FLOAT_EQ(find("Canvas/Menu/skip")->local_position().x, -700);  // slid away
}

TEST_F(TwinWalk, GoalsBelongToTheirTokensAndBothAtOnceSolveOnce) {
  ASSERT_NE(open(), nullptr);
  // From 61 b2 steps down to 71 while b1 goes from 20 up to 10. Token 1's goal is 71 and token 2's
  // is 10, so the count stays 0.
  place(2, 61);
  press(2, 4);  // b2 down to 71, b1 up to 10: each on the other's goal
  EXPECT_EQ(cells(), (Cells{10, 71}));
  run(0.5f);
  EXPECT_TRUE(log::contains("cnt...0"));
  EXPECT_EQ(log::count("sucesss"), 0u);

  fresh();
  ASSERT_NE(open(), nullptr);
  // Token 1 has to leave 20 before token 2 is placed there. The other way round, place(1, 61)
  // would mark cell 20 empty underneath token 2.
  place(1, 61);
  place(2, 20);
  press(1, 4);
  EXPECT_EQ(cells(), (Cells{71, 10}));
  run(0.5f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  run(0.3f);
  EXPECT_TRUE(played("Dooropen_snd"));
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

TEST_F(TwinWalk, ASkipSolvesOrAlertsOnLowCoins) {
  ASSERT_NE(open(), nullptr);
  run(0.05f);
  EXPECT_TRUE(find("Canvas/Menu/skip")->active_self());
  // The callback checks that the board still accepts moves at the point where the helper calls it;
  // after the paid skip, move is false and a tapped token shows no arrows.
  refused_then_paid_skip([&] { EXPECT_TRUE(b->move); });
  EXPECT_FALSE(b->move);
  tap(part("b1"));
  EXPECT_FALSE(part("arrow_mc")->active_self());
  run(0.1f);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(TwinWalk, ClosingMidStepOrMidFallLeavesASoundBoard) {
  ASSERT_NE(open(), nullptr);
  const Vec3 normal = part("b1_mc")->local_scale();
  press(1, 1);
  run(0.2f);
  close_view();
  EXPECT_EQ(cells(), (Cells{20, 72}));
  EXPECT_EQ(part("b1")->local_position(), part("h20")->local_position());
  EXPECT_FALSE(tweens().is_tweening(part("b1")));
  EXPECT_FALSE(button(1)->active_self());
  EXPECT_TRUE(b->move);
  // Waits past the moment the broken-off step would have ended: its check must not run on the
  // reset board, so no count is logged.
  run(0.5f);
  EXPECT_FALSE(log::contains("cnt..."));

  // Closed while the tokens shrink: whole again, and the room's input back.
  open_view(1);
  press(1, 4);
  // 0.7 s falls between the start of the shrinking and the reset of the cells, so closing has to
  // restore the scale, the input and the cells itself.
  run(0.7f);
  close_view();
  EXPECT_EQ(part("b1_mc")->local_scale(), normal);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_EQ(cells(), (Cells{20, 72}));

  // A fall under an item close-up resets once the close-up is gone.
  open_view(1);
  press(1, 4);
  run(0.55f);
  cover();
  // Without the close-up the reset would have come about 1.0 s after the press. Here 1.55 s have
  // passed and the cells are still 30 and 62; the first frame after uncover() resets them.
  run(1.0f);
  EXPECT_EQ(cells(), (Cells{30, 62}));
  uncover();
  h.step();
  EXPECT_EQ(cells(), (Cells{20, 72}));
  run(0.6f);
  EXPECT_TRUE(b->move);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_EQ(part("b1_mc")->local_scale(), normal);
}

// ------------------------------------------------------------ the copy

using TwinWalkCopy = KindView<register_twin_walk_components>;

// Replays the stored presses on the shipped scene. Success must not be logged before the last
// press, and both tokens must end on their own goals.
TEST_F(TwinWalkCopy, SolvesByTapsInItsScene) {
  open_copy(kCopy);
  auto* board = board_as<Board>();
  ASSERT_NE(board, nullptr);
  const std::vector<TwinPress> presses = twin_walk_presses();
  EXPECT_EQ(presses.size(), 28u);
  for (std::size_t i = 0; i < presses.size(); ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "before press " << i;
    tap_part("b" + std::to_string(presses[i].token));
    const std::string arrow = "arrow_mc/btn" + std::to_string(presses[i].button);
    // A hidden arrow means the stored presses and the board have drifted apart; stopping here
    // names the press where it happened.
    ASSERT_TRUE(part(arrow)->active_self()) << "press " << i;
    tap_part(arrow);
    // Lets the step and its check finish, which takes up to 0.5 s, since the board refuses moves
    // until then.
    h.run_seconds(0.55f);
  }
  EXPECT_EQ(board->token_cell(1), Board::ans_pos_arr[1]);
  EXPECT_EQ(board->token_cell(2), Board::ans_pos_arr[2]);
  expect_solved_and_handed_over();
}

}  // namespace
}  // namespace er::test
