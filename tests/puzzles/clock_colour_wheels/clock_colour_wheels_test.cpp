// The clock and colour wheels: the two-hand clock (steps, the fold past a full turn, the
// winning pairs, the clue gate, the skip), the colour code wheel (the fold,
// the lamps in order, the clue, bad steps) and the code clock (the hand's
// values, the entries with and without the bar), each closed mid-turn and
// covered by an item close-up, and each copy solved by taps in its scene.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/draw/ui.h"
#include "platform/motion/tween.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/clock_colour_wheels/clock_colour_wheels.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/clock_wheel_presses.h"

namespace er::test {
namespace {

constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";

// Degrees between two orientations about z.
float turn_between(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }

// Shared by the board tests here. Constructs one board in view 1 and drives it by taps. The step
// is fixed at 1/60 s so that the waits land where meant: 0.45 s falls just before a half-second
// check and 0.55 s just after it.
class ClockColourWheels : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    h.set_dt(1.0f / 60.0f);
    register_clock_colour_wheels_components();
  }
  // Loads `board` into view 1 and opens it, its clue seen or not.
  template <class T>
  T* open_board(const Json& board, bool clue = false) {
    if (!load_level(board)) return nullptr;
    // Set before the view opens, because the opening decides whether the skip is offered; several
    // tests read skip_offered() straight after this call.
    Global::seen_arr[1] = clue;
    open_view(1);
    return find(kBoard)->get_component<T>();
  }
  GameObject* part(const std::string& rel) const { return find(std::string(kBoard) + "/" + rel); }
  void press(const std::string& rel) { tap(part(rel)); }
  float angle(const GameObject* o) const { return o->euler_angles().z; }
  float angle(const std::string& rel) const { return angle(part(rel)); }
  bool skip_offered() const { return find("Canvas/Menu/skip")->active_self(); }
  bool tweening(const GameObject* o) { return h.world().service<Tweens>().is_tweening(o); }
};

// ------------------------------------------------------------ two-hand clock

using Clock = Clock_two_sides;
constexpr const char* kL12 = "Clock_two_sides_G3_L12";
constexpr const char* kL14 = "Clock_two_sides_G3_L14";

TEST(ClockColourWheelCopies, RecordsWithStepsOffTheWheelAreRefused) {
  EXPECT_EQ(two_hand_clock_faults({"X", {}, 7, {}}).size(), 2u);  // hand 1 off the dial, none for hand 2
  EXPECT_EQ(two_hand_clock_faults({"X", {}, 1, {0, -1}}).size(), 1u);
  // The wheel has ten positions, 0 to 9, so 10 is off it. The list holds a leading 0 and one
  // position per lamp, which is why the three-entry list below is refused as well.
  EXPECT_EQ(colour_code_faults({"X", {}, {0, 2, 4, 1, 10, 6}}).size(), 1u);
  EXPECT_EQ(colour_code_faults({"X", {}, {0, 2, 4}}).size(), 1u);
}

class TwoHandClock : public ClockColourWheels {
 protected:
  Clock* open(const std::string& copy, bool clue = false) {
    c = open_board<Clock>(view_board(copy), clue);
    return c;
  }
  // Taps in quick succession, so every check they schedule sees the last.
  void taps(int hand1, int hand2) {
    // The whole burst has to fit into the half second before the first check falls due, otherwise
    // a pair passed on the way would be tested. With 7/6, hand 1 shows 1 at its first tap and
    // again at its last, as 7 folds to 1.
    for (int i = 0; i < hand2; ++i) press("btn2");
    for (int i = 0; i < hand1; ++i) press("btn1");
  }
  Clock* c = nullptr;
};

// The value runs from 1 to 6 and folds on the step after 6, so a full turn reads 6 and not 0. The
// seventh tap logs 420 degrees but leaves the value at 1 and the hand at 60.
TEST_F(TwoHandClock, AHandStepsASixthAndFoldsPastAFullTurnByWayOf360) {
  ASSERT_NE(open(kL14), nullptr);  // the clue unseen: no step can solve
  // A button's Property on an object not named "btn...": nothing happens.
  part("btn1")->set_name("knob");
  press("knob");
  // Longer than the half second a check waits, so a check scheduled by the ignored tap would have
  // logged by now.
  run(0.55f);
  EXPECT_EQ(c->rot_val, 0);
  EXPECT_FALSE(log::contains("ans..."));
  part("knob")->set_name("btn1");
  for (int k = 1; k <= 6; ++k) {
    press("btn1");
    if (k == 1) {
      run(0.4f);
      EXPECT_GT(turn_between(angle("hand1"), 60.0f), 1.0f);  // a half-second turn
    }
    // The first tap has already run 0.4 s for the mid-turn look; 0.15 s more brings it to the same
    // 0.55 s as the others.
    run(k == 1 ? 0.15f : 0.55f);
    EXPECT_EQ(c->rot_val, k);
    EXPECT_LT(turn_between(angle("hand1"), 60.0f * k), 0.01f) << k;
  }
  EXPECT_TRUE(log::contains("6..b.....rotation360"));
  press("btn1");
  EXPECT_TRUE(log::contains("7..b.....rotation420"));
  EXPECT_EQ(c->rot_val, 1);
  run(0.2f);
  EXPECT_LT(turn_between(angle("hand1"), 0.0f), 0.5f);  // held at 360 for the first half
  run(0.35f);
  EXPECT_LT(turn_between(angle("hand1"), 60.0f), 0.01f);
  EXPECT_EQ(c->rot_val2, 0);
  EXPECT_LT(turn_between(angle("hand2"), 0.0f), 0.01f);
  EXPECT_TRUE(c->move);
}

TEST_F(TwoHandClock, EachCopyOpensAtItsOwnPair) {
  struct Case {
    const char* copy;
    int hand1, hand2;
    bool clue, solves;
  };
  // Level 12 wants hand 1 on 1 and hand 2 upright, which is either 0 or 6. Level 14 wants 2/4 in
  // that order, so 4/2 fails, and 8/4 passes because 8 folds to 2. The last case has the right
  // hands but lacks the clue.
  for (const Case& k : {Case{kL12, 1, 0, false, true}, Case{kL12, 1, 6, false, true}, Case{kL12, 1, 3, false, false},
                        Case{kL12, 2, 0, false, false}, Case{kL12, 7, 6, false, true}, Case{kL14, 2, 4, true, true},
                        Case{kL14, 8, 4, true, true}, Case{kL14, 4, 2, true, false}, Case{kL14, 2, 4, false, false}}) {
    SCOPED_TRACE(testing::Message() << k.copy << " " << k.hand1 << "/" << k.hand2 << (k.clue ? " seen" : ""));
    ASSERT_NE(open(k.copy, k.clue), nullptr);
    // Offered at the opening unless the clue gate holds it back.
    EXPECT_EQ(skip_offered(), k.clue || std::string(k.copy) == kL12);
    taps(k.hand1, k.hand2);
    run(0.6f);
    EXPECT_EQ(log::count("sucesss"), k.solves ? 1u : 0u);
    // On level 14 a check made with the clue unseen logs this even when the hands are right; level
    // 12 has no such gate.
    EXPECT_EQ(log::contains("hint_false"), !k.clue && std::string(k.copy) == kL14);
    run(0.35f);
    EXPECT_EQ(FakeZoomTouch::calls.size(), k.solves ? 1u : 0u);
    EXPECT_EQ(played("Dooropen_snd"), k.solves);
    fresh();
  }
}

// Pins the timeline of a solve: the check comes half a second after the tap, and the hand-over
// about 0.3 s after the success. Input stays off between the two, while the solved flag is set at
// the success itself.
TEST_F(TwoHandClock, OneTapSolvesGame3Level12AtItsCheckAndHandsOverAfter) {
  ASSERT_NE(open(kL12), nullptr);
  press("btn1");
  run(0.45f);
  EXPECT_EQ(log::count("sucesss"), 0u);
  run(0.1f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.2f);
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
  run(0.1f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(Global::zoom);
}

TEST_F(TwoHandClock, APaidSkipSolvesWhateverTheHandsShowAndARefusedOneWaitsForTheClue) {
  ASSERT_NE(open(kL12), nullptr);
  refused_then_paid_skip(
      [&] {
        EXPECT_TRUE(c->move);
        EXPECT_FALSE(c->skip_val);
      },
      [&] {
        // Leaves the hands at 0/1, which does not open level 12, so the success counted below can
        // come from the skip alone.
        press("btn2");
        run(0.6f);
      });
  // The board stops taking taps as soon as the skip is paid, though the success follows a tenth of
  // a second later: none after 0.05 s, one after 0.15 s.
  EXPECT_FALSE(c->move);
  run(0.05f);
  EXPECT_EQ(log::count("sucesss"), 0u);
  run(0.1f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  fresh();

  // Game 3 level 14, its clue unseen: the skip is refused but stays paid.
  ASSERT_NE(open(kL14), nullptr);
  EXPECT_FALSE(skip_offered());
  // Called directly because no skip is on offer to tap. The refusal has to give input back, or the
  // player could not go and find the clue.
  c->skip_fun();
  run(0.15f);
  EXPECT_TRUE(log::contains("hint_false"));
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_TRUE(c->move);
  EXPECT_TRUE(Global::mouse_enabled);
  Global::seen_arr[1] = true;
  // Hand 2 on 1 is far from the pair 2/4; the check of this tap succeeds because the refused skip
  // was kept and the clue is now seen.
  press("btn2");
  run(0.55f);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

// Hand 2 lies outside the board here: its turn ends with the reset too.
TEST_F(TwoHandClock, ClosingMidTurnPutsBothHandsBackAndACloseUpKeepsThem) {
  Json board = view_board(kL12);
  Json hand2;
  for (auto it = board["children"].begin(); it != board["children"].end(); ++it)
    if ((*it)["name"] == "hand2") {
      // Copied before the erase, which destroys the element; the loop stops right after it because
      // the iterator is no longer valid.
      hand2 = *it;
      board["children"].erase(it);
      break;
    }
  board["components"][0]["rot_mc2"] = "Canvas/zoom_container/zoom1/hand2";
  Json doc = level_doc({board});
  // This chain of indexes must end at zoom1, beside the board, to agree with the path given to
  // rot_mc2 above. If the document's layout changes, the lookup of hand2 below finds nothing.
  doc["objects"][1]["children"].back()["children"][0]["children"].push_back(hand2);
  ASSERT_NE(load_doc(doc), nullptr);
  open_view(1);
  c = find(kBoard)->get_component<Clock>();
  GameObject* h2 = find("Canvas/zoom_container/zoom1/hand2");
  ASSERT_NE(h2, nullptr);
  taps(0, 2);
  run(0.2f);
  close_view();
  EXPECT_EQ(c->rot_val2, 0);
  EXPECT_FALSE(tweening(h2));
  EXPECT_LT(turn_between(angle(h2), 0.0f), 0.01f);
  // Runs past the time at which both taps' checks were due. The missing log line shows that
  // closing cancels the checks as well as the turn.
  run(0.6f);
  EXPECT_FALSE(log::contains("ans..."));
  EXPECT_LT(turn_between(angle(h2), 0.0f), 0.01f);

  open_view(1);
  taps(0, 1);
  run(0.6f);
  cover();
  run(0.5f);
  uncover();
  EXPECT_EQ(c->rot_val2, 1);
  EXPECT_LT(turn_between(angle(h2), 60.0f), 0.01f);
  // Hand 2 kept its 1 under the close-up, so five more taps make 6, and one tap of hand 1
  // completes the pair 1/6. Had the close-up reset it, hand 2 would stop at 5 and nothing would
  // open.
  taps(1, 5);  // hand 2 round to 360
  run(0.6f);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

// ------------------------------------------------------------ colour wheel

using Code = Rotate_Colour;
constexpr const char* kColour = "Rotate_Colour_G3_L3";

class ColourCode : public ClockColourWheels {
 protected:
  Code* open(bool clue = true, Json extra_buttons = Json::array()) {
    Json b = view_board(kColour);
    for (const Json& x : extra_buttons) b["children"].push_back(x);
    w = open_board<Code>(b, clue);
    return w;
  }
  int step_of(const std::string& btn) const { return part(btn)->get_component<Property>()->val; }
  // Quick taps of +1 up to position p, then the rest for the checks.
  void stop_at(int p) {
    // The loop below relies on a step of 1, which reaches a position from 0 to 9 in at most nine
    // taps; another step could skip p for ever. When the wheel already stands on p there is no
    // tap, and so no new check.
    ASSERT_EQ(step_of("btn1"), 1);
    while (w->rot_val != p) press("btn1");
    run(0.55f);
  }
  std::vector<bool> lamps() const {
    std::vector<bool> v;
    for (int i = 1; i <= Code::kLamps; ++i) v.push_back(w->lit(i));
    return v;
  }
  Code* w = nullptr;
};

// A step beyond ten turns to 360 first and then on to the folded position: 9 + 3 = 12 gives
// position 2 at 72 degrees. A step to exactly ten, 7 + 3, folds to 0 but turns straight there.
TEST_F(ColourCode, StepsPastTheTenthPositionTurnByWayOf360AndFold) {
  struct Case {
    int from;
    const char* btn;
    bool by_360;
    int pos, end;
  };
  for (const Case& k : {Case{9, "btn2", true, 2, 72}, Case{5, "btn3", true, 4, 144}, Case{7, "btn2", false, 0, 0},
                        Case{0, "btn1", false, 1, 36}}) {
    SCOPED_TRACE(testing::Message() << "from " << k.from << " by " << k.btn);
    ASSERT_NE(open(), nullptr);
    // The value and the picture are set together, since a turn starts from the angle the wheel
    // shows while the sum starts from rot_val.
    w->rot_val = k.from;
    part("rot_mc")->set_euler_angles({0, 0, 36.0f * static_cast<float>(k.from)});
    press(k.btn);
    EXPECT_EQ(w->rot_val, k.pos);
    EXPECT_TRUE(log::contains("rot...val.." + std::to_string(k.pos)));
    run(0.2f);
    // At 0.2 s a turn by way of 360 is near the end of its first part, so it shows about 360. A
    // direct turn is still well short of its end.
    if (k.by_360)
      EXPECT_LT(turn_between(angle("rot_mc"), 360.0f), 8.0f);
    else
      EXPECT_GT(turn_between(angle("rot_mc"), static_cast<float>(k.end)), 8.0f);
    run(0.35f);
    EXPECT_LT(turn_between(angle("rot_mc"), static_cast<float>(k.end)), 0.01f);
    fresh();
  }
}

// The code is 2, 4, 1, 8, 6. A stop counts for the next unlit lamp alone, and a wrong stop leaves
// the lit lamps as they are.
TEST_F(ColourCode, StopsOnTheCodeInOrderLightTheLampsAndSolveOnce) {
  ASSERT_NE(open(), nullptr);
  Global::inv_arr = {13};
  using L = std::vector<bool>;
  stop_at(4);  // before 2: nothing
  EXPECT_EQ(lamps(), (L{false, false, false, false, false}));
  stop_at(1);
  press("btn1");  // to 2: its check half a second later lights lamp 1
  run(0.45f);
  EXPECT_EQ(lamps(), (L{false, false, false, false, false}));
  run(0.1f);
  EXPECT_EQ(lamps(), (L{true, false, false, false, false}));
  stop_at(3);  // outside the code
  // Position 1 belongs to the code, but lamp 2 is still waiting for 4, so this stop changes
  // nothing. The same stop lights lamp 3 once 4 has been made.
  stop_at(1);  // lamp 3's, out of turn
  EXPECT_EQ(lamps(), (L{true, false, false, false, false}));
  stop_at(4);
  stop_at(1);
  EXPECT_EQ(lamps(), (L{true, true, true, false, false}));
  // Passing 6 on the way to 8 in quick taps tests no stop between.
  stop_at(8);
  EXPECT_EQ(lamps(), (L{true, true, true, true, false}));
  EXPECT_EQ(log::count("sucesss"), 0u);
  // Eight quick taps round to 6: eight checks, all at 6; the first solves.
  for (int i = 0; i < 8; ++i) press("btn1");
  // Less than half a second is enough, because the eight taps take time themselves and the first
  // tap's check is due half a second after that tap. The wheel stands at 8 + 8 = 16, folded to 6.
  run(0.3f);
  EXPECT_EQ(lamps(), (L{true, true, true, true, true}));
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(log::contains("5...cnt...0"));
  // Lets the other seven checks fall due on the solved board; neither they nor the hand-over may
  // run the success again.
  run(1.0f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(Global::inv_arr.empty());  // item 13 went
}

// Here the clue gate is silent for ordinary stops, even for the full code in order, and logs its
// refusal for a skip alone.
TEST_F(ColourCode, WithTheClueUnseenNoLampLightsAndARefusedSkipWaits) {
  ASSERT_NE(open(false), nullptr);
  EXPECT_FALSE(skip_offered());
  for (int p : {2, 4, 1, 8, 6}) stop_at(p);
  EXPECT_EQ(lamps(), std::vector<bool>(5, false));
  EXPECT_FALSE(log::contains("hint_false"));
  // This wheel answers a skip within the call, with no delay to wait out, unlike the two clocks.
  w->skip_fun();  // at once
  EXPECT_TRUE(log::contains("hint_false"));
  EXPECT_TRUE(w->move);
  EXPECT_TRUE(Global::mouse_enabled);
  Global::seen_arr[1] = true;
  press("btn1");
  run(0.55f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(lamps(), std::vector<bool>(5, false));  // the kept skip counts no lamps
}

TEST_F(ColourCode, ASkipWithTheClueSeenSolvesAtOnce) {
  ASSERT_NE(open(), nullptr);
  Global::inv_arr = {13};
  EXPECT_TRUE(skip_offered());
  tap("Canvas/Menu/skip");
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(log::contains("0...cnt...0"));
  run(0.6f);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(Global::inv_arr.empty());
}

TEST_F(ColourCode, StepsOutsideOneToTenAreLoggedAndIgnored) {
  // A button needs both parts: the collider to receive the tap and the Property to carry the step.
  // The two are placed 100 apart with 60 wide colliders, so a tap on one cannot land on the other.
  auto btn = [](const char* name, int val, int x) {
    return Json{{"name", name},
                {"position", {x, -260, 0}},
                {"components",
                 {{{"type", "BoxCollider2D"}, {"size", {60, 60}}},
                  {{"type", "Property"}, {"id", "button"}, {"val", val}}}}};
  };
  ASSERT_NE(open(true, Json::array({btn("btn_zero", 0, -500), btn("btn_big", 11, -400)})), nullptr);
  for (const char* b : {"btn_zero", "btn_big"}) {
    press(b);
    EXPECT_TRUE(log::contains(std::string("button ") + b + " steps by"));
  }
  run(0.6f);
  EXPECT_EQ(w->rot_val, 0);
  // Besides leaving the wheel alone, a refused step schedules no check; the run above would have
  // let one log.
  EXPECT_FALSE(log::contains("...cnt..."));
}

TEST_F(ColourCode, ClosingMidTurnPutsTheLampsOutAndACloseUpKeepsThem) {
  ASSERT_NE(open(), nullptr);
  stop_at(2);
  press("btn2");
  run(0.2f);
  close_view();
  EXPECT_EQ(lamps(), std::vector<bool>(5, false));
  EXPECT_EQ(w->rot_val, 0);
  EXPECT_LT(turn_between(angle("rot_mc"), 0.0f), 0.01f);
  // Lets the time of the interrupted turn and its check go by, to show that the wheel does not
  // move on from 0 after the reset.
  run(0.6f);
  EXPECT_LT(turn_between(angle("rot_mc"), 0.0f), 0.01f);
  open_view(1);
  stop_at(2);
  cover();
  run(0.3f);
  uncover();
  EXPECT_TRUE(w->lit(1));
  EXPECT_EQ(w->rot_val, 2);
}

// ------------------------------------------------------------ code clock

using Dial = Clock_rotate;
constexpr const char* kDial = "Clock_rotate_G5_L19";

Json dial_part(const std::string& name, int x, Json comps = Json::array(), bool active = true) {
  return {{"name", name}, {"active", active}, {"position", {x, 0, 0}}, {"components", comps}};
}

// A code clock: hand, rotate button "rot" (turned by 30 degrees in the
// scene), enter button, glows h0 and h1, and the bar.
Json dial_board(const std::string& answer, int rot_angle, bool loader, int pos = 0) {
  // A val of 1 makes the rotate button and 2 the enter button. pos is the angle after which the
  // hand wraps, with 0 for the full circle.
  auto button = [](int val, int pos) {
    return Json::array({{{"type", "BoxCollider2D"}, {"size", {60, 60}}},
                        {{"type", "Property"}, {"id", "button"}, {"val", val}, {"pos", pos}}});
  };
  Json rot = dial_part("rot", 200, button(1, pos));
  // Differs from 0 so that a reset of the button's own rotation can be told from a button left
  // alone.
  rot["rotation"] = 30;
  Json bg = dial_part("bg", 0);
  bg["children"] = {{{"name", "h0"}, {"children", {dial_part("glow", 0, Json::array(), false)}}},
                    {{"name", "h1"}, {"children", {dial_part("glow", 0, Json::array(), false)}}},
                    dial_part("loader", 0,
                              Json::array({{{"type", "Canvas"}},
                                           {{"type", "Image"}, {"fill_method", "horizontal"}, {"fill_amount", 0}}}))};
  return {{"name", "board"},
          {"components",
           {{{"type", kDial},
             {"answer", answer},
             {"rot_angle", rot_angle},
             {"loader", loader},
             {"rot_mc", std::string(kBoard) + "/hand"}}}},
          {"children", {dial_part("hand", -200), rot, dial_part("enter", 400, button(2, 0)), bg}}};
}

class CodeClock : public ClockColourWheels {
 protected:
  Dial* open(const Json& board, bool clue = true) {
    d = open_board<Dial>(board, clue);
    return d;
  }
  // Rotate taps until the hand's value is `a` (a bounded number of them).
  void turn_to(int a) {
    // Forty taps are more than three rounds at 30 degrees a tap. A value the hand cannot reach
    // then fails the assertion instead of looping without end.
    for (int i = 0; i < 40 && d->current_val != a; ++i) press("rot");
    ASSERT_EQ(d->current_val, a);
  }
  void enter() { press("enter"); }
  // The amount drawn, which glides towards the bar's rot_val; rot_val itself changes at the entry.
  // Tests of the two therefore need different waits.
  float fill() const { return part("bg/loader")->get_component<Image>()->fill_amount; }
  Dial* d = nullptr;
};

TEST_F(CodeClock, RotateTapsTurnTheHandOnWrapAtTheLimitAndLightTheGlowOfTheTurn) {
  struct Case {
    int rot_angle, pos;
    std::vector<int> values;
    std::size_t button_reset;  // the tap that set the button's own rotation to 0; 0: none
  };
  // With no limit, 90-degree steps wrap at exactly 360 to 0. With the limit 270, the tap after 270
  // gives 90, skipping 0. Steps of 50 miss 360, so 350 goes on to 400 unfolded.
  for (const Case& k : {Case{90, 0, {90, 180, 270, 0, 90}, 0}, Case{90, 270, {90, 180, 270, 90}, 4},
                        Case{50, 0, {50, 100, 150, 200, 250, 300, 350, 400}, 0}}) {
    SCOPED_TRACE(testing::Message() << k.rot_angle << " up to " << k.pos);
    ASSERT_NE(open(dial_board("0,", k.rot_angle, false, k.pos)), nullptr);
    EXPECT_EQ(d->total_buttons, 360 / k.rot_angle);
    for (std::size_t i = 0; i < k.values.size(); ++i) {
      press("rot");
      if (i == 0) {
        run(0.1f);
        EXPECT_GT(turn_between(part("hand")->local_euler_angles().z, static_cast<float>(k.values[0])), 1.0f);
      }
      // The value is right at the tap, before the hand has finished turning, so entering mid-turn
      // records the new angle.
      EXPECT_EQ(d->current_val, k.values[i]) << "tap " << i + 1;
      EXPECT_EQ(part("rot")->get_component<Property>()->pro, k.values[i]);
      const bool reset = k.button_reset && i + 1 >= k.button_reset;
      EXPECT_LT(turn_between(part("rot")->local_euler_angles().z, reset ? 0.0f : 30.0f), 0.01f);
      run(0.25f);
      EXPECT_LT(turn_between(part("hand")->local_euler_angles().z, static_cast<float>(k.values[i])), 0.01f);
    }
    enter();
    // The glow is picked by whole turns: 90 / 360 = 0 lights h0, and 400 / 360 = 1 lights h1. The
    // other one has to be dark.
    const int n = k.values.back() / 360;
    EXPECT_TRUE(part("bg/h" + std::to_string(n) + "/glow")->active_self());
    EXPECT_FALSE(part("bg/h" + std::to_string(1 - n) + "/glow")->active_self());
    fresh();
  }
}

// The code has three angles, so a right entry adds a third to the bar. A wrong one empties the
// list and the bar, and the code must be entered from its first angle again.
TEST_F(CodeClock, TheBarFillsByAPartPerRightEntryAndEmptiesOnAWrongOne) {
  ASSERT_NE(open(dial_board("90,300,0,", 30, true)), nullptr);
  Global::inv_arr = {11};
  Property* bar = d->bar();
  ASSERT_NE(bar, nullptr);
  turn_to(90);
  enter();
  EXPECT_NEAR(bar->rot_val, 1.0f / 3, 1e-5);
  run(0.55f);
  EXPECT_NEAR(fill(), 1.0f / 3, 1e-5);
  EXPECT_FALSE(log::contains("answer..."));  // no check for an incomplete code
  turn_to(180);
  enter();
  EXPECT_TRUE(d->val_arr().empty());
  EXPECT_EQ(bar->rot_val, 0.0f);
  // The bar's value is 0 at once, but the drawn amount drains over about half a second: still
  // above 0 here and gone 0.3 s later.
  run(0.25f);
  EXPECT_GT(fill(), 0.0f);
  run(0.3f);
  EXPECT_EQ(fill(), 0.0f);
  for (int a : {90, 300, 0}) {
    turn_to(a);
    enter();
  }
  EXPECT_NEAR(bar->rot_val, 1.0f, 1e-5);
  EXPECT_TRUE(log::contains("str...90,300,0,"));
  EXPECT_TRUE(log::contains("answer...True"));
  run(0.45f);
  EXPECT_EQ(log::count("sucesss"), 0u);
  run(0.1f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_FALSE(Global::mouse_enabled);  // the bar's input call fell due before the success
  run(0.35f);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(Global::mouse_enabled);
  run(0.3f);
  EXPECT_TRUE(Global::inv_arr.empty());  // item 11 went
}

// Without the bar a check follows each entry, complete or not, and logs the total_buttons line;
// counting that line counts the checks.
TEST_F(CodeClock, WithoutTheBarEveryEntryIsCheckedAndOnlyTheWholeCodeSolves) {
  ASSERT_NE(open(dial_board("0,90,", 90, false)), nullptr);
  enter();  // before any rotate tap: 0
  EXPECT_EQ(d->val_arr(), std::vector<int>{0});
  run(0.55f);
  EXPECT_EQ(log::count("total_buttons...4"), 1u);
  turn_to(90);
  enter();
  // Comes before the check of the completing entry is due. That check reads the list as it is half
  // a second later, now empty, so both checks run, three in total, and neither solves.
  enter();  // past the complete code: rejected, the list emptied
  EXPECT_TRUE(d->val_arr().empty());
  EXPECT_TRUE(log::contains("answer...False"));
  run(0.6f);
  EXPECT_EQ(log::count("total_buttons...4"), 3u);
  EXPECT_EQ(log::count("sucesss"), 0u);
  turn_to(0);
  enter();
  turn_to(90);
  enter();
  run(0.55f);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

// The hand stands on 0 and the answer is 0, so the entry would be right; the unseen clue alone
// makes it fail, without a hint_false line.
TEST_F(CodeClock, WithTheClueUnseenEveryEntryIsRejected) {
  ASSERT_NE(open(dial_board("0,", 90, false), false), nullptr);
  EXPECT_FALSE(skip_offered());
  enter();
  EXPECT_TRUE(d->val_arr().empty());
  run(0.55f);
  EXPECT_FALSE(log::contains("hint_false"));
  EXPECT_EQ(log::count("sucesss"), 0u);
}

// Scene values that cannot work are reported at start-up; the board still
// takes taps, and nothing it records can match.
TEST_F(CodeClock, AnUnusableAnswerOrTurnIsReportedAndNothingCanBeEntered) {
  // The first answer lacks its final comma and the second has a space in it. The last two answers
  // are well formed, but their turn is zero or out of range.
  struct Case {
    const char* answer;
    int rot_angle;
    const char* error;
  };
  for (const Case& k : {Case{"0", 90, "answer \"0\" is not angles each followed by a comma"},
                        Case{"0, 90,", 90, "answer \"0, 90,\" is not angles"}, Case{"90,", 0, "rot_angle is 0"},
                        Case{"90,", 2000000000, "rot_angle 2000000000 is outside -360..360"}}) {
    SCOPED_TRACE(k.answer);
    ASSERT_NE(open(dial_board(k.answer, k.rot_angle, false)), nullptr);
    EXPECT_TRUE(log::contains(k.error, LogLevel::Error));
    press("rot");
    press("rot");
    // A faulty answer does not stop the hand: two taps of 90 make 180. With a faulty turn the
    // value stays at 0 however often it is tapped.
    EXPECT_EQ(d->current_val, k.rot_angle == 90 ? 180 : 0);
    enter();
    EXPECT_TRUE(d->val_arr().empty());
    run(0.55f);
    EXPECT_EQ(log::count("sucesss"), 0u);
    fresh();
  }
}

TEST_F(CodeClock, ClosingResetsTheCodeTheHandItsValueAndTheBarAndACloseUpKeepsThem) {
  ASSERT_NE(open(dial_board("0,90,", 30, true)), nullptr);
  enter();
  ASSERT_NEAR(d->bar()->rot_val, 0.5f, 1e-5);
  // Gives the hand a scale other than 1, so that the check after closing proves the scale is reset
  // along with the angle.
  part("hand")->set_local_scale({2, 2, 1});
  press("rot");
  run(0.1f);
  close_view();
  EXPECT_TRUE(d->val_arr().empty());
  EXPECT_EQ(part("hand")->local_euler_angles().z, 0.0f);
  EXPECT_EQ(part("hand")->local_scale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(part("rot")->get_component<Property>()->pro, 0);
  EXPECT_EQ(d->bar()->rot_val, 0.0f);
  EXPECT_EQ(fill(), 0.0f);
  EXPECT_EQ(d->current_val, 0);
  run(0.3f);
  EXPECT_EQ(part("hand")->local_euler_angles().z, 0.0f);
  open_view(1);
  enter();  // records the hand as it now stands
  EXPECT_EQ(d->val_arr(), std::vector<int>{0});
  turn_to(90);
  enter();
  // Covered straight after the completing entry, while its check is still pending. The 0.6 s spent
  // covered does not run it; it comes within two frames of the view's return.
  cover();
  run(0.6f);
  EXPECT_EQ(log::count("sucesss"), 0u);  // the check waits for the view
  uncover();
  EXPECT_EQ(d->val_arr(), (std::vector<int>{0, 90}));
  EXPECT_LT(turn_between(part("hand")->local_euler_angles().z, 90.0f), 0.01f);
  h.step(2);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(CodeClock, APaidSkipSolvesAfterATenthOfASecond) {
  ASSERT_NE(open(dial_board("90,", 90, false)), nullptr);
  EXPECT_TRUE(skip_offered());
  tap("Canvas/Menu/skip");
  run(0.05f);
  EXPECT_EQ(log::count("sucesss"), 0u);
  run(0.1f);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

// ------------------------------------------------------------ in their scenes

using ClockColourWheelScene = KindView<register_clock_colour_wheels_components>;

TEST_F(ClockColourWheelScene, TheTwoHandClocksOpenByTheirButtons) {
  open_copy(kL12);
  for (const std::string& b : two_hand_clock_taps().at(kL12)) {
    tap_part(b);
    h.run_seconds(0.55f);
  }
  expect_solved_and_handed_over();

  // The second copy needs its own world and counters within the same test, so the first scene is
  // unloaded and the fixture is taken down and set up again by hand.
  h.world().unload_all();
  h.step();
  TearDown();
  SetUp();
  open_copy(kL14, 2);
  for (const std::string& b : two_hand_clock_taps().at(kL14)) {
    // Checked before each tap, so a clock that opens before the last tap of its list fails here.
    ASSERT_EQ(log::count("sucesss"), 0u);
    tap_part(b);
    h.run_seconds(0.55f);
  }
  expect_solved_and_handed_over();
}

TEST_F(ClockColourWheelScene, TheColourWheelOpensByItsCode) {
  open_copy(kColour, 2);
  Global::inv_arr.push_back(13);
  auto* w = board_as<Code>();
  ASSERT_NE(w, nullptr);
  std::vector<std::string> names;
  std::vector<int> steps;
  for (const char* b : {"btn1", "btn2", "btn3"}) {
    names.push_back(b);
    // The steps are read from the scene's own buttons, so the presses worked out below follow the
    // scene if its values change.
    steps.push_back(part(b)->get_component<Property>()->val);
  }
  // The fewest presses from each code position to the next, each press
  // waiting for its check.
  const auto presses = colour_code_presses(steps, colour_code_copies()[0].frame_arr);
  ASSERT_EQ(presses.size(), static_cast<std::size_t>(Code::kLamps)) << "a lamp's position cannot be reached";
  for (int lamp = 1; lamp <= Code::kLamps; ++lamp) {
    for (std::size_t b : presses[static_cast<std::size_t>(lamp - 1)]) {
      ASSERT_EQ(log::count("sucesss"), 0u);
      tap_part(names[b]);
      // Unlike the quick taps above, each press here waits for its check, so the stops in between
      // are tested too and must not disturb the lamps already lit.
      h.run_seconds(0.55f);
    }
    EXPECT_TRUE(w->lit(lamp)) << lamp;
  }
  expect_solved_and_handed_over();
}

TEST_F(ClockColourWheelScene, TheCodeClockOpensByItsAnswer) {
  open_copy(kDial, 2);
  Global::inv_arr.push_back(11);
  auto* d = board_as<Dial>();
  ASSERT_NE(d, nullptr);
  // The answer ends with a comma, which is cut off before parsing so that no empty last item is
  // left.
  const auto angles = parse_int_list(std::string_view(d->answer).substr(0, d->answer.size() - 1));
  ASSERT_TRUE(angles.has_value());
  for (int a : *angles) {
    ASSERT_EQ(log::count("sucesss"), 0u);
    // Twelve taps are one full round at 30 degrees a tap; an angle not met by then is reported as
    // out of reach.
    for (int i = 0; i < 12 && d->current_val != a; ++i) tap_part("rot");
    ASSERT_EQ(d->current_val, a) << "angle " << a << " cannot be reached";
    tap_part("enter");
    h.run_seconds(0.55f);
  }
  expect_solved_and_handed_over();
}

}  // namespace
}  // namespace er::test
