// The letter ring: turns, lifts and insertions on the slot list, presses it
// ignores, the check and its clue gate, the skip, closing mid-lift against
// an item close-up, a scene without its rotator, and the scene solved by taps.
#include <gtest/gtest.h>

#include <cmath>

#include "level/hub/property.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/letter_ring/letter_ring.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/letter_ring_moves.h"

namespace er::test {
namespace {

using Ring = Letter_Arrange_G3_L10;
using Ints = std::vector<int>;
constexpr const char* kCopy = "Letter_Arrange_G3_L10";
constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";

class LetterRing : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_letter_ring_components();
    h.set_dt(1.0f / 30.0f);
  }
  Ring* open(const Json& board = view_board(kCopy)) {
    if (!load_level(board)) return nullptr;
    open_view(1);
    return ring();
  }
  Ring* ring() const {
    GameObject* o = find(kBoard);
    return o ? o->get_component<Ring>() : nullptr;
  }
  GameObject* part(const std::string& rel) const { return find(std::string(kBoard) + "/" + rel); }
  void press(const std::string& rel) { tap(part(rel)); }
  // Moves the ball at slot `from` to `to` and lets the check come.
  void move_ball(int from, int to) {
    test::move_ball([this](const std::string& rel) { press(rel); }, *ring(), from, to);
    run(0.55f);
  }
  Ints start() const { return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}; }
};

TEST_F(LetterRing, TurnsWrapAroundTheShortWay) {
  Ring* r = open();
  ASSERT_NE(r, nullptr);
  ASSERT_TRUE(r->playing());
  press("rot_btn2");
  EXPECT_EQ(r->rotator_slot(), 9);
  run(0.55f);
  EXPECT_NEAR(std::remainder(part("rotator")->local_euler_angles().z - 324.0f, 360.0f), 0.0f, 0.01f);
  press("rot_btn1");
  run(0.2f);
  // Half-way back from 324 to 0 goes through 342, not through 162.
  const float z = part("rotator")->local_euler_angles().z;
  EXPECT_LT(std::abs(std::remainder(z, 360.0f)), 36.0f);
  EXPECT_EQ(r->rotator_slot(), 0);
}

TEST_F(LetterRing, ALiftAndAnInsertionCloseTheRingUp) {
  struct Case {
    const char* what;
    int from, to;
    Ints order;
  };
  const Case cases[] = {
      {"forwards", 2, 5, {0, 1, 3, 4, 5, 2, 6, 7, 8, 9}},
      {"backwards", 7, 1, {0, 7, 1, 2, 3, 4, 5, 6, 8, 9}},
      {"the last slot appends", 0, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}},
      {"the same slot", 4, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    register_letter_ring_components();
    Ring* r = open();
    ASSERT_NE(r, nullptr);
    test::move_ball([this](const std::string& rel) { press(rel); }, *r, c.from, c.to);
    EXPECT_EQ(r->pos_arr(), c.order);
    EXPECT_FALSE(r->move);
    EXPECT_TRUE(log::contains(std::to_string(c.to) + "insert_pos..." + std::to_string(c.from) + "mclip..nameb" +
                              std::to_string(c.from)));
    run(0.55f);
    EXPECT_EQ(shown_order(*r), c.order);
    for (int s = 0; s < 10; ++s) {
      const GameObject* b = r->ball(c.order[static_cast<std::size_t>(s)]);
      EXPECT_EQ(b->local_position(), r->ball(s)->get_component<Property>()->position) << s;
      EXPECT_TRUE(b->active_self());
    }
    EXPECT_TRUE(log::contains("cnt..."));
    EXPECT_TRUE(r->move);
    EXPECT_EQ(r->mclip1.get(), nullptr);
  }
}

TEST_F(LetterRing, PressesTheRingDoesNotTakeChangeNothing) {
  Ring* r = open();
  ASSERT_NE(r, nullptr);
  press("b3");  // not the rotator's slot
  EXPECT_EQ(r->mclip1.get(), nullptr);
  EXPECT_FALSE(part("rotator/ball")->active_self());
  // The display with nothing lifted: no insertion, no check.
  r->current_target = part("rotator/ball");
  r->insert_ball_fun();
  EXPECT_TRUE(r->move);
  run(0.6f);
  EXPECT_FALSE(log::contains("cnt..."));
  EXPECT_EQ(r->pos_arr(), start());
  // Lifted: no second lift, from any slot.
  press("b0");
  ASSERT_EQ(r->mclip1.get(), part("b0"));
  EXPECT_FALSE(part("b0")->active_self());
  EXPECT_TRUE(part("rotator/ball/0")->active_self());
  EXPECT_EQ(r->pos_arr(), (Ints{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  press("rot_btn1");
  press("b1");
  EXPECT_EQ(r->mclip1.get(), part("b0"));
  EXPECT_TRUE(part("b1")->active_self());
  EXPECT_FALSE(played("wrong_clk_snd"));
}

TEST_F(LetterRing, TheAnswerOrderWaitsForTheClueAndThenSolves) {
  Ring* r = open();
  ASSERT_NE(r, nullptr);
  // The answer read by slot, built slot by slot from the left.
  const Ints& answer = letter_ring_answer();
  for (int s = 0; s < 10; ++s) {
    const Ints now = shown_order(*r);
    int from = s;
    while (now[static_cast<std::size_t>(from)] != answer[static_cast<std::size_t>(s)]) ++from;
    if (from != s) move_ball(from, s);
  }
  EXPECT_EQ(shown_order(*r), answer);
  EXPECT_TRUE(log::contains("6,1,7,9,8,0,4,2,3,5,"));
  EXPECT_TRUE(log::contains("cnt...10"));
  EXPECT_TRUE(log::contains("hint_false", LogLevel::Info));
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_TRUE(r->move);
  // Clue seen: lifting a ball and setting it back in place tests again.
  Global::seen_arr[1] = true;
  Global::mouse_enabled = false;  // presses do not wait for it
  Global::code_arr[17] = true;    // the removal's condition: item 18, not held here
  move_ball(3, 3);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_FALSE(r->move);
  run(0.5f);
  EXPECT_TRUE(log::contains("inventry obj remove problem....18"));
  EXPECT_TRUE(played("Dooropen_snd"));
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

TEST_F(LetterRing, ASkipKeepsTheLiftAndStaysPaidUntilTheClueIsSeen) {
  Ring* r = open();
  ASSERT_NE(r, nullptr);
  refused_then_paid_skip(*r, [&] { EXPECT_FALSE(r->skip_val); }, [&] { press("b0"); });
  EXPECT_TRUE(r->skip_val);
  EXPECT_FALSE(r->move);
  EXPECT_TRUE(Global::mouse_enabled);
  run(0.15f);
  EXPECT_TRUE(log::contains("hint_false"));
  EXPECT_TRUE(r->move);
  EXPECT_EQ(r->mclip1.get(), part("b0"));  // still lifted
  EXPECT_FALSE(log::contains("cnt..."));
  // Paid through a close; with the clue seen the next insertion solves,
  // whatever the order, and the view closes half a second after the check.
  close_view();
  EXPECT_TRUE(r->skip_val);
  Global::seen_arr[1] = true;
  open_view(1);
  move_ball(2, 6);
  EXPECT_EQ(log::count("sucesss"), 1u);
  run(0.5f);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

TEST_F(LetterRing, ClosingMidLiftPutsTheRingBackUnlessAnItemCoversIt) {
  Ring* r = open();
  ASSERT_NE(r, nullptr);
  move_ball(2, 5);
  press("rot_btn1");
  press("b6");  // the ball at slot 6
  run(0.2f);    // the display half risen
  cover();
  uncover();
  EXPECT_EQ(r->mclip1.get(), part("b6"));
  EXPECT_EQ(r->rotator_slot(), 6);
  close_view();
  EXPECT_EQ(r->mclip1.get(), nullptr);
  EXPECT_EQ(r->pos_arr(), start());
  EXPECT_EQ(shown_order(*r), start());
  EXPECT_EQ(r->rotator_slot(), 0);
  EXPECT_FALSE(part("rotator/ball")->active_self());
  EXPECT_FALSE(part("rotator/ball/6")->active_self());
  EXPECT_EQ(part("rotator/ball")->local_position(), part("rotator/pos1")->local_position());
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(r->ball(i)->active_self()) << i;
    EXPECT_EQ(r->ball(i)->local_position(), r->ball(i)->get_component<Property>()->position) << i;
  }
  // The ring plays on from the start order.
  open_view(1);
  move_ball(2, 5);
  EXPECT_EQ(shown_order(*r), (Ints{0, 1, 3, 4, 5, 2, 6, 7, 8, 9}));
}

TEST_F(LetterRing, ASceneWithoutItsRotatorIsALoggedErrorThatTakesNoPress) {
  Json board = view_board(kCopy);
  Json kids = Json::array();
  for (const Json& k : board["children"])
    if (k["name"] != "rotator") kids.push_back(k);
  board["children"] = kids;
  board["components"][0].erase("rotator");
  Ring* r = open(board);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(log::contains("no rotator", LogLevel::Error));
  EXPECT_FALSE(r->playing());
  press("rot_btn1");
  press("b0");
  EXPECT_EQ(r->mclip1.get(), nullptr);
  close_view();
}

using LetterRingScene = KindView<register_letter_ring_components>;

TEST_F(LetterRingScene, ThePosterShowsTheWordAndTapsSpellIt) {
  open_copy(kCopy);
  see_clue_and_reopen();
  auto* r = board_as<Ring>();
  ASSERT_NE(r, nullptr);
  const Ints& answer = letter_ring_answer();
  auto press = [this](const std::string& rel) { tap(std::string(kBoard) + "/" + rel); };
  for (int s = 0; s < 10; ++s) {
    const Ints now = shown_order(*r);
    int from = s;
    while (now[static_cast<std::size_t>(from)] != answer[static_cast<std::size_t>(s)]) ++from;
    if (from == s) continue;
    ASSERT_EQ(log::count("sucesss"), 0u);
    move_ball(press, *r, from, s);
    h.run_seconds(0.55f);
  }
  expect_solved_and_handed_over();
}

}  // namespace
}  // namespace er::test
