// The dial locks: the capped step, the knob's angles and the entry line;
// the meter dials (pair turns, limits, shutters, faults, closing, the
// skip); the segments (limits and the refused swing, the clue, the kept
// skip, closing); the knob (drag, limits, snap, label, entry, closing
// mid-glide); the keypad (both modes, the press feedback, closing within
// it); and each played in its own view scene.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "puzzles/dial_locks/dial_locks.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/dial_lock_solutions.h"

namespace er::test {
namespace {

using dial::AtCap;
using dial::Cap;

constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";

float turn_between(float a, float b) { return std::fabs(std::remainder(a - b, 360.0f)); }

// ------------------------------------------------------------ engine-free

TEST(DialSteps, CappedStepByRule) {
  struct Case {
    int from, by;
    Cap<int> cap;
    int value;
    bool capped;
  };
  for (const Case& c : {
           Case{10, 20, {}, 30, false},
           Case{170, 20, {AtCap::Clamp, 0, 180}, 180, true},
           Case{5, -20, {AtCap::Clamp, 0, 180}, 0, true},
           Case{2, 1, {AtCap::Refuse, 3, 3}, 2, true},     // would land on the limit
           Case{-2, -1, {AtCap::Refuse, -3, -3}, -2, true},
           Case{4, 1, {AtCap::Refuse, 3, 3}, 5, false},    // only landing on it is refused
           Case{180, 90, {AtCap::Restart, 0, 180}, 90, true},  // past the cap: the step alone
           Case{90, 90, {AtCap::Restart, 0, 180}, 180, false},
       }) {
    const auto s = dial::capped_step(c.from, c.by, c.cap);
    EXPECT_EQ(s.value, c.value) << c.from << " by " << c.by;
    EXPECT_EQ(s.capped, c.capped) << c.from << " by " << c.by;
  }
}

TEST(DialSteps, AnglesTakeTheShortWayAndCountFromStraightUp) {
  EXPECT_FLOAT_EQ(dial::delta_angle(10, 350), -20);
  EXPECT_FLOAT_EQ(dial::delta_angle(350, 10), 20);
  EXPECT_FLOAT_EQ(dial::delta_angle(0, 180), 180);
  EXPECT_FLOAT_EQ(dial::repeat_angle(-30), 330);
  EXPECT_NEAR(dial::angle_around(0, 0, 0, 5), 0, 1e-4);     // above
  EXPECT_NEAR(dial::angle_around(0, 0, -5, 0), 90, 1e-4);   // left: counter-clockwise
  EXPECT_NEAR(dial::angle_around(0, 0, 5, 0), 270, 1e-4);
  EXPECT_NEAR(dial::angle_around(0, 0, 0, -5), 180, 1e-4);
}

TEST(DialSteps, EntryLineCountsCharactersNotBytes) {
  dial::EntryLine e;
  EXPECT_FALSE(e.remove_last());
  e.append("a\xC3\xA9");  // "aé"
  EXPECT_EQ(e.length(), 2u);
  EXPECT_TRUE(e.due(2));
  EXPECT_TRUE(e.remove_last());
  EXPECT_EQ(e.text(), "a");
  e.append("");
  EXPECT_TRUE(e.matches("a"));
}

// ------------------------------------------------------------ the small level

class DialLocks : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    h.set_dt(1.0f / 60.0f);
    register_dial_lock_components();
  }
  // Loads the board into view 1, marks the view's clue, and opens it.
  template <class T>
  T* open(const Json& board, bool clue_seen = true) {
    if (!load_level(board)) return nullptr;
    Global::seen_arr[1] = clue_seen;
    open_view(1);
    return find(kBoard)->get_component<T>();
  }
  GameObject* part(const std::string& rel) const { return find(std::string(kBoard) + "/" + rel); }
  Property* prop(const std::string& rel) const {
    GameObject* o = part(rel);
    return o ? o->get_component<Property>() : nullptr;
  }
  float z(const std::string& rel) const { return part(rel)->local_euler_angles().z; }
  static Json& child(Json& b, const std::string& name) {
    for (Json& c : b["children"])
      if (c["name"] == name) return c;
    ADD_FAILURE() << "no child " << name;
    return b;
  }
  GameObject* skip_btn() const { return find("Canvas/Menu/skip"); }
};

// ------------------------------------------------------------ meter dials

using Meter = metter_puzzle_G0_L0;

class MeterDials : public DialLocks {
 protected:
  Meter* open_meter(Json b, bool seen = true) {
    m = open<Meter>(b, seen);
    if (m) dials = {prop("b1"), prop("b2"), prop("b3")};
    return m;
  }
  std::array<int, 3> pro() const { return {dials[0]->pro, dials[1]->pro, dials[2]->pro}; }
  Meter* m = nullptr;
  std::array<Property*, 3> dials{};
};

TEST_F(MeterDials, ATapTurnsTheDialAndItsPartnerByTheSelectedLight) {
  struct Case {
    const char* what;
    std::vector<std::string> rot_arr;
    int rot_angle;
    std::vector<std::string> taps;
    std::array<int, 3> pro;
    const char* ans_log;
  };
  for (const Case& c : {
           Case{"partner", {"1=0,3=90,1=0"}, 90, {"b2"}, {0, 90, 90}, "ans..0,90,90,"},
           Case{"self as partner", {"1=0,3=90,1=0"}, 90, {"b2", "b1"}, {90, 90, 90}, "ans..90,90,90,"},
           Case{"light 2, negative", {"1=0,2=0,3=0", "3=-30,1=0,2=0"}, 90, {"light2", "b1"}, {90, 0, -30},
                "ans..90,0,330,"},
           Case{"no step", {"2=0,2=0,3=0"}, 0, {"b1"}, {0, 0, 0}, "ans.."},
       }) {
    SCOPED_TRACE(c.what);
    Json b = view_board("metter_puzzle_G0_L0");
    b["components"][0]["rot_arr"] = c.rot_arr;
    b["components"][0]["rot_angle"] = c.rot_angle;
    ASSERT_NE(open_meter(b, false), nullptr);
    for (const std::string& t : c.taps) tap(part(t));
    EXPECT_EQ(pro(), c.pro);
    EXPECT_TRUE(log::contains(c.ans_log));
    run(0.25f);
    for (int n = 0; n < 3; ++n)
      EXPECT_LT(turn_between(z("b" + std::to_string(n + 1)), static_cast<float>(c.pro[static_cast<std::size_t>(n)])),
                0.01f);
    fresh();
  }
}

TEST_F(MeterDials, TheLimitRestartsTheDialFromZero) {
  Json b = view_board("metter_puzzle_G0_L0");
  b["components"][0]["rot_arr"] = {"2=0,2=0,3=0"};
  child(b, "b1")["components"].push_back({{"type", "Property"}, {"pos", 180}});
  ASSERT_NE(open_meter(b, false), nullptr);
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    tap(part("b1"));
    seen.push_back(dials[0]->pro);
    if (i == 2) {
      EXPECT_LT(z("b1"), 45.0f);  // set back to 0 at once, then turned
    }
    run(0.25f);
  }
  EXPECT_EQ(seen, (std::vector<int>{90, 180, 90}));
  EXPECT_FLOAT_EQ(z("b1"), 90.0f);
}

// Unseen, taps turn but compare nothing; once seen, each tap slides the
// shutters, and the full match solves 0.5 s later, handing over at once.
TEST_F(MeterDials, MatchedDialsOpenTheirShuttersAndSolve) {
  ASSERT_NE(open_meter(view_board("metter_puzzle_G0_L0"), false), nullptr);
  EXPECT_FALSE(skip_btn()->active_self());
  const Vec3 shut1 = part("bg/steelclose1")->local_position();
  tap(part("light2"));
  EXPECT_TRUE(part("light2/glow")->active_self());
  EXPECT_FALSE(part("light1/glow")->active_self());
  tap(part("b2"));
  EXPECT_EQ(pro(), (std::array<int, 3>{-90, 90, 0}));
  run(0.8f);
  EXPECT_FALSE(log::contains("Matched"));
  EXPECT_EQ(part("bg/steelclose1")->local_position(), shut1);
  Global::seen_arr[1] = true;
  tap(part("b3"));
  EXPECT_EQ(pro(), (std::array<int, 3>{-90, 0, 90}));
  EXPECT_TRUE(log::contains("Matched............270.......answer_arr......270"));
  EXPECT_FALSE(m->move);
  tap(part("b1"));  // ignored: the check is on its way
  EXPECT_EQ(pro()[0], -90);
  run(0.4f);
  EXPECT_EQ(log::count("sucesss"), 0u);
  run(0.15f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(played("Dooropen_snd"));
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(Global::code_arr[1]);
  const Vec3 open1 = part("bg/steelopen1")->get_component<Property>()->position;
  EXPECT_FLOAT_EQ(part("bg/steelclose1")->local_position().y, open1.y);
}

// Without the clue gate (self_puzzle) the condition string still gates the
// offer and the comparing.
TEST_F(MeterDials, TheConditionStringHoldsEvenWithoutTheClueGate) {
  Json b = view_board("metter_puzzle_G0_L0");
  b["components"][0]["self_puzzle"] = true;
  b["components"][0]["need_conditions"] = "door5";
  ASSERT_NE(open_meter(b, false), nullptr);
  EXPECT_FALSE(skip_btn()->active_self());
  tap(part("light2"));
  tap(part("b2"));
  EXPECT_TRUE(log::contains("ans..270,90,0,"));
  EXPECT_FALSE(log::contains("Matched"));
  Global::door_arr[5] = true;
  tap(part("b3"));
  EXPECT_TRUE(log::contains("Matched"));
  run(0.55f);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(MeterDials, ScenesThatCannotBeSolvedSaySoOrNeverMatch) {
  struct Case {
    const char* what;
    std::function<void(Json&)> edit;
    const char* error;  // nullptr: none
  };
  for (const Case& c : {
           Case{"no tables", [](Json& b) { b["components"][0]["rot_arr"] = Json::array(); },
                "rot_arr is empty or not assigned."},
           Case{"bad table", [](Json& b) { b["components"][0]["rot_arr"] = {"1=0,2=x,3=0", "a", "b"}; },
                "is not a list of dial=angle pairs"},
           Case{"bad answer", [](Json& b) { b["components"][0]["answer"] = "270,zero,90"; },
                "is not one whole number per dial"},
           Case{"no shutter marker", [](Json& b) {
                  Json& bg = child(b, "bg")["children"];
                  for (std::size_t i = 0; i < bg.size(); ++i)
                    if (bg[i]["name"] == "steelopen2") bg.erase(bg.begin() + static_cast<long>(i));
                }, nullptr},
       }) {
    SCOPED_TRACE(c.what);
    Json b = view_board("metter_puzzle_G0_L0");
    c.edit(b);
    ASSERT_NE(open_meter(b), nullptr);
    if (c.error) {
      EXPECT_TRUE(log::contains(c.error));
    }
    for (const char* t : {"light2", "b2", "b3"}) tap(part(t));
    run(1.0f);
    EXPECT_EQ(log::count("sucesss"), 0u);
    EXPECT_TRUE(m->move);
    fresh();
  }
}

// Closing resets the dials even under an item close-up, cancels a match's
// check, and the board plays again from its start.
TEST_F(MeterDials, ClosingResetsTheDialsAndDropsAPendingCheck) {
  ASSERT_NE(open_meter(view_board("metter_puzzle_G0_L0")), nullptr);
  tap(part("light2"));
  tap(part("b2"));  // mid-turn
  cover();
  EXPECT_EQ(pro(), (std::array<int, 3>{0, 0, 0}));
  EXPECT_FLOAT_EQ(z("b1"), 0.0f);
  EXPECT_FLOAT_EQ(z("b2"), 0.0f);
  uncover();
  tap(part("b2"));
  tap(part("b3"));
  ASSERT_FALSE(m->move);  // matched, check due in 0.5 s
  close_view();
  run(1.0f);
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_EQ(pro(), (std::array<int, 3>{0, 0, 0}));
  open_view(1);
  EXPECT_TRUE(m->move);
  tap(part("b2"));
  tap(part("b3"));
  run(0.6f);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(MeterDials, TheSkipNeedsTheClueAndGivesInputBackOnASolvedView) {
  ASSERT_NE(open_meter(view_board("metter_puzzle_G0_L0")), nullptr);
  ASSERT_TRUE(skip_btn()->active_self());
  // The view was marked solved before: the paid check resets and hands input back.
  Global::code_arr[1] = true;
  tap(part("b1"));
  tap(skip_btn());
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.15f);
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(m->move);
  EXPECT_EQ(pro(), (std::array<int, 3>{0, 0, 0}));
  Global::code_arr[1] = false;
  tap(skip_btn());
  run(0.15f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

// ------------------------------------------------------------ segments

using Segments = Deer_Puzzle_G0_L0;

class SegmentTurns : public DialLocks {
 protected:
  Segments* open_segments(Json b, bool seen = true) {
    s = open<Segments>(b, seen);
    return s;
  }
  int count(int seg) { return prop("seg" + std::to_string(seg))->val; }
  // A button tap and the time its check takes.
  void turn(int seg, const char* side) {
    tap(part("seg" + std::to_string(seg) + "/rot_btns/" + side));
    run(0.35f);
  }
  Segments* s = nullptr;
};

TEST_F(SegmentTurns, ButtonsTurnWithinTheirLimitsAndARefusedTurnSwingsBack) {
  Json b = view_board("Deer_Puzzle_G0_L0");
  b["components"][0]["init_rotation"] = {0, 60, 350};
  ASSERT_NE(open_segments(b, false), nullptr);
  turn(1, "left");
  turn(1, "left");
  EXPECT_EQ(count(1), 2);
  EXPECT_LT(turn_between(z("seg1"), 60), 0.01f);
  EXPECT_NEAR(part("seg1/rot_btns")->euler_angles().z, 0.0f, 0.01f);  // the buttons stay upright
  tap(part("seg1/rot_btns/left"));  // to 3: refused
  EXPECT_FALSE(Global::mouse_enabled);
  float peak = 0;
  for (int f = 0; f < 12; ++f) {
    h.step();
    peak = std::max(peak, z("seg1"));
  }
  EXPECT_NEAR(peak, 100.0f, 0.01f);  // past the refused 90 by 10
  tap(part("seg1/rot_btns/right"));  // input is closed
  run(0.2f);
  EXPECT_LT(turn_between(z("seg1"), 60), 0.01f);
  EXPECT_EQ(count(1), 2);
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.12f);  // 0.5 s after the tap
  EXPECT_TRUE(Global::mouse_enabled);
  for (int i = 0; i < 4; ++i) turn(1, "right");
  EXPECT_EQ(count(1), -2);
  turn(1, "right");
  run(0.2f);
  EXPECT_EQ(count(1), -2);
  // 350 turned left is tweened to 380, which reads 20.
  turn(3, "left");
  EXPECT_LT(turn_between(z("seg3"), 20), 0.01f);
  EXPECT_TRUE(log::contains("-2,0,1,"));
}

TEST_F(SegmentTurns, RightCountsSolveOnlyOnceTheClueIsSeen) {
  ASSERT_NE(open_segments(view_board("Deer_Puzzle_G0_L0"), false), nullptr);
  EXPECT_TRUE(skip_btn()->active_self());  // offered without the clue
  turn(1, "left");
  turn(1, "left");
  turn(2, "right");
  turn(3, "left");
  EXPECT_TRUE(log::contains("2,-1,1,"));
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_TRUE(Global::mouse_enabled);
  Global::seen_arr[1] = true;
  turn(2, "right");
  EXPECT_EQ(log::count("sucesss"), 0u);
  turn(2, "left");
  EXPECT_EQ(log::count("sucesss"), 1u);
  run(0.3f);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_FALSE(played("Dooropen_snd"));
  EXPECT_TRUE(Global::mouse_enabled);
}

// A skip paid before the clue stays paid through a reset: the first check
// once the clue is seen succeeds whatever the counts.
TEST_F(SegmentTurns, ASkipRefusedByTheClueStaysPaid) {
  ASSERT_NE(open_segments(view_board("Deer_Puzzle_G0_L0"), false), nullptr);
  tap(skip_btn());
  EXPECT_TRUE(log::contains("Please Watch Hint....1"));
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(s->skip_val);
  close_view();
  open_view(1);
  Global::seen_arr[1] = true;
  turn(3, "right");
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(SegmentTurns, ClosingMidTurnStartsOverButAnEnclosedViewKeepsTheTurn) {
  ASSERT_NE(open_segments(view_board("Deer_Puzzle_G0_L0")), nullptr);
  tap(part("seg2/rot_btns/left"));
  run(0.1f);
  close_view();
  EXPECT_EQ(count(2), 0);
  EXPECT_FLOAT_EQ(z("seg2"), 60.0f);
  EXPECT_NEAR(part("seg2/rot_btns")->euler_angles().z, 0.0f, 0.01f);
  EXPECT_TRUE(Global::mouse_enabled);
  run(0.5f);
  EXPECT_FALSE(log::contains("0,1,0,"));  // its check went with the reset
  open_view(1);
  tap(part("seg2/rot_btns/left"));
  run(0.1f);
  open_view(2, true);  // on to a view inside this one: Global.zoom stays set
  run(0.5f);
  EXPECT_EQ(count(2), 1);
  EXPECT_FALSE(log::contains("0,1,0,"));  // held while hidden
}

// ------------------------------------------------------------ knob

using Knob = RotatorWithStops;

class KnobTurns : public DialLocks {
 protected:
  Knob* open_knob(Json b, bool seen = true) {
    k = open<Knob>(b, seen);
    return k;
  }
  // The screen point at angle `deg` around the knob (0 above, counter-clockwise).
  Vec2 around(float deg) const {
    const Vec3 c = Camera::main()->world_to_screen(part("knob")->position());
    const float r = 100.0f, a = deg * 3.14159265f / 180.0f;
    return {c.x - r * std::sin(a), c.y + r * std::cos(a)};
  }
  Input& in() { return h.world().service<Input>(); }
  void press_at(float deg) {
    in().press(around(deg));
    h.step();
  }
  // Moves the pointer round in small steps, one a frame.
  void sweep(float from, float to) {
    const int n = std::max(1, static_cast<int>(std::ceil(std::fabs(to - from) / 5.0f)));
    for (int i = 1; i <= n; ++i) {
      in().move_to(around(from + (to - from) * static_cast<float>(i) / static_cast<float>(n)));
      h.step();
    }
  }
  void release() {
    in().release();
    h.step();
  }
  float knob_z() const { return z("knob"); }
  std::string label() const { return k->type_txt->text; }
  Knob* k = nullptr;
};

TEST_F(KnobTurns, DragsTurnWithinTheLimitsAndReleasesSnapToTheNearestStop) {
  struct Case {
    const char* what;
    std::vector<float> stops;
    float start;     // the knob's angle before the press
    float from, to;  // the pointer's sweep
    float dragged;   // the knob's angle before the release
    float rest;      // where it glides to
  };
  for (const Case& c : {
           Case{"to the nearest", {0, 45, 90, 135, 180}, 0, 0, 60, 60, 45},
           Case{"across the top", {0, 45, 90, 135, 180}, 0, 20, -10, 180, 180},
           Case{"press and release", {0, 45, 90, 135, 180}, 100, 30, 30, 100, 90},
           Case{"a tie goes to the earlier", {90, 0}, 45, 10, 10, 45, 90},
           Case{"placed past the limit", {0, 45, 90, 135, 180}, 270, 30, 30, 180, 180},
           Case{"backwards through 0", {350, 90}, 0, 0, 10, 10, 350},
       }) {
    SCOPED_TRACE(c.what);
    Json b = view_board("RotatorWithStops");
    b["components"][0]["stopAngles"] = c.stops;
    b["components"][0]["stopText"] = {"P", "Q", "R", "S", "T"};
    child(b, "knob")["rotation"] = c.start;
    ASSERT_NE(open_knob(b), nullptr);
    press_at(c.from);
    sweep(c.from, c.to);
    EXPECT_TRUE(k->isDragging);
    EXPECT_LT(turn_between(knob_z(), c.dragged), 0.05f);
    release();
    EXPECT_EQ(k->isSnapping, c.rest != c.dragged);
    if (std::string(c.what) == "backwards through 0") {
      EXPECT_LT(k->currentAngle, 10.0f);
    }
    run(1.5f);
    EXPECT_FALSE(k->isSnapping);
    EXPECT_FLOAT_EQ(k->currentAngle, c.rest);
    EXPECT_LT(turn_between(knob_z(), c.rest), 0.001f);
    fresh();
  }
}

// A frame of a tenth of a second or more glides all the way and no further.
TEST_F(KnobTurns, AGlideOfATenthOfASecondOrMoreEndsInOneFrame) {
  for (float dt : {0.1f, 0.25f, 1.0f}) {
    SCOPED_TRACE(dt);
    fresh();
    ASSERT_NE(open_knob(view_board("RotatorWithStops")), nullptr);
    h.set_dt(dt);
    press_at(0);
    sweep(0, 30);
    release();  // the release frame glides all the way
    EXPECT_FALSE(k->isSnapping);
    EXPECT_FLOAT_EQ(k->currentAngle, 45.0f);
    EXPECT_LT(turn_between(knob_z(), 45.0f), 0.001f);
  }
}

TEST_F(KnobTurns, TheLabelShowsAStopWithinFiveDegreesAndKeepsItBetween) {
  ASSERT_NE(open_knob(view_board("RotatorWithStops")), nullptr);
  EXPECT_EQ(label(), "A");
  press_at(0);
  sweep(0, 38);
  EXPECT_EQ(label(), "A");
  sweep(38, 41);
  EXPECT_EQ(label(), "B");
  sweep(41, 84);
  EXPECT_EQ(label(), "B");
  sweep(84, 87);
  EXPECT_EQ(label(), "C");
  release();
  // Exactly five degrees off still counts.
  k->CheckNearStopPoint(140.0f);
  EXPECT_EQ(label(), "D");
  k->CheckNearStopPoint(174.9f);
  EXPECT_EQ(label(), "D");
}

TEST_F(KnobTurns, FourEnteredTextsAreComparedWithTheAnswer) {
  ASSERT_NE(open_knob(view_board("RotatorWithStops"), false), nullptr);
  auto enter = [&](const std::string& letters) {
    for (char ch : letters) {
      k->type_txt->text = std::string(1, ch);
      k->call("text_entry");
    }
  };
  enter("DACB");
  EXPECT_EQ(k->ans_txt->text, "DACB");
  EXPECT_EQ(k->ans_txt->color, (Color{1, 0, 0, 1}));
  enter("D");
  EXPECT_EQ(k->ans_txt->text, "D");
  EXPECT_EQ(k->ans_txt->color, Color::white());
  enter("ACE");  // right, but the clue is unseen
  EXPECT_TRUE(log::contains("TruePlease Watch Hint....1"));
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_EQ(k->ans_txt->text, "DACE");
  Global::seen_arr[1] = true;
  k->call("check_fun");
  EXPECT_EQ(log::count("sucesss"), 1u);
  run(0.35f);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_FALSE(played("Dooropen_snd"));
}

// The opening leaves the skip button as it was; closing hides it and
// resets nothing: a glide cut short by closing ends once the view shows.
TEST_F(KnobTurns, ClosingMidGlideKeepsTheKnobAndTheEntry) {
  ASSERT_TRUE(load_level(view_board("RotatorWithStops")));
  Global::seen_arr[1] = true;
  hub->skip_btn_show_hide("show");
  run(0.6f);
  open_view(1);
  k = find(kBoard)->get_component<Knob>();
  run(0.6f);
  EXPECT_FLOAT_EQ(skip_btn()->local_position().x, -600.0f);
  k->type_txt->text = "E";
  k->call("text_entry");
  press_at(0);
  sweep(0, 80);
  release();
  h.step();
  close_view();
  const float mid = knob_z();
  EXPECT_GT(mid, 80.0f);
  EXPECT_LT(mid, 89.0f);
  run(1.0f);
  EXPECT_FLOAT_EQ(knob_z(), mid);
  EXPECT_FLOAT_EQ(skip_btn()->local_position().x, -700.0f);
  open_view(1);
  run(1.5f);
  EXPECT_FLOAT_EQ(knob_z(), 90.0f);
  EXPECT_EQ(k->ans_txt->text, "E");
  EXPECT_EQ(label(), "C");
}

// ------------------------------------------------------------ keypad

class Keypad : public DialLocks {
 protected:
  Text_Puzzle* open_keypad(Json b, bool seen = true) {
    t = open<Text_Puzzle>(b, seen);
    return t;
  }
  std::string display() const { return part("Text")->get_component<Text>()->text; }
  // Keys by their text; each press waits out the press feedback.
  void type(const std::string& digits) {
    for (char ch : digits) {
      tap(part(key_of(ch)));
      run(0.35f);
    }
  }
  static std::string key_of(char ch) { return ch == '0' ? "b10" : std::string("b") + ch; }
  Text_Puzzle* t = nullptr;
};

TEST_F(Keypad, AutoCheckComparesAtTheAnswersLengthAndWipesAWrongEntry) {
  Json b = view_board("Text_Puzzle");
  b["components"][0]["enter_button"] = false;
  for (Json& c : b["children"])
    if (c["name"] == "b2") c["components"][1]["id"] = "";
  ASSERT_NE(open_keypad(b), nullptr);
  EXPECT_TRUE(skip_btn()->active_self());
  type("407");
  tap(part("b9"));
  EXPECT_EQ(display(), "4079");
  run(0.05f);
  EXPECT_FALSE(log::contains("str..."));
  run(0.05f);
  EXPECT_TRUE(log::contains("str...4079"));
  EXPECT_EQ(display(), "");
  run(0.3f);
  type("407");
  played("clk_snd");
  tap(part("b2"));  // types nothing
  EXPECT_TRUE(played("clk_snd"));
  EXPECT_EQ(display(), "407");
  run(0.35f);
  EXPECT_EQ(log::count("str..."), 1u);
  type("1");
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(display(), "");
  EXPECT_TRUE(Global::seen_arr[4]);
  run(0.1f);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(played("Dooropen_snd"));
}

TEST_F(Keypad, EnterModeComparesOnEnterOnlyAndTheClueDecides) {
  ASSERT_NE(open_keypad(view_board("Text_Puzzle"), false), nullptr);
  EXPECT_FALSE(skip_btn()->active_self());  // offered only with the clue
  tap(part("remove"));  // nothing to take away
  EXPECT_FALSE(log::contains("value........"));
  run(0.35f);
  type("40711");
  EXPECT_EQ(log::count("str..."), 0u);
  tap(part("enter"));
  run(0.35f);
  EXPECT_TRUE(log::contains("str...40711"));
  EXPECT_EQ(display(), "40711");
  tap(part("remove"));
  run(0.35f);
  EXPECT_EQ(display(), "4071");
  tap(part("enter"));
  run(0.35f);
  EXPECT_TRUE(log::contains("Please Watch Hint....1"));
  EXPECT_EQ(display(), "4071");
  EXPECT_EQ(log::count("sucesss"), 0u);
  Global::seen_arr[1] = true;
  tap(part("enter"));
  run(0.1f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::zoom);  // until the room's hand-over
  run(0.3f);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

// A pulsing press closes input for 0.3 s: presses then type and click but
// do not pulse; the feedback ends on the key that pulsed. Closing within it
// gives input back.
TEST_F(Keypad, PressFeedbackClosesInputBrieflyAndClosingGivesItBack) {
  ASSERT_NE(open_keypad(view_board("Text_Puzzle")), nullptr);
  const Vec3 s4 = part("b4")->local_scale();
  const Vec3 s7 = part("b7")->local_scale();
  tap(part("b4"));
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_TRUE(part("b4/glow")->active_self());
  run(0.05f);
  EXPECT_LT(part("b4")->local_scale().x, s4.x);
  played("clk_snd");
  tap(part("b7"));
  EXPECT_TRUE(played("clk_snd"));
  EXPECT_EQ(display(), "47");
  EXPECT_EQ(part("b7")->local_scale(), s7);
  EXPECT_FALSE(part("b7/glow")->active_self());
  run(0.25f);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_EQ(part("b4")->local_scale(), s4);
  // Closing within a press's feedback.
  tap(part("b1"));
  ASSERT_FALSE(Global::mouse_enabled);
  run(0.05f);
  close_view();
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_EQ(part("b1")->local_scale(), s4);
  open_view(1);
  EXPECT_EQ(display(), "");
  EXPECT_TRUE(t->output.empty());
}

TEST_F(Keypad, WithoutPressEffectsInputNeverCloses) {
  Json b = view_board("Text_Puzzle");
  b["components"][0]["click_eff"] = false;
  ASSERT_NE(open_keypad(b), nullptr);
  const Vec3 s4 = part("b4")->local_scale();
  tap(part("b4"));
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_EQ(part("b4")->local_scale(), s4);
  EXPECT_TRUE(played("clk_snd"));
}

// ------------------------------------------------------------ view scenes

using DialLockScenes = KindView<register_dial_lock_components>;

TEST_F(DialLockScenes, TheMetersSolveTheirScene) {
  open_copy("metter_puzzle_G0_L0", 2);
  for (const std::string& p : dial_lock_taps().at("metter_puzzle_G0_L0")) {
    ASSERT_EQ(log::count("sucesss"), 0u);
    tap_part(p);
    h.run_seconds(0.25f);
  }
  h.run_seconds(0.3f);
  // The hand-over comes at once, door sound and all, before the helper listens.
  EXPECT_TRUE(playing("Dooropen_snd"));
  EXPECT_FALSE(shown(view(1)));
  expect_solved_and_handed_over(false);
}

TEST_F(DialLockScenes, TheSegmentsSolveTheirScene) {
  open_copy("Deer_Puzzle_G0_L0", 2);
  for (const std::string& p : dial_lock_taps().at("Deer_Puzzle_G0_L0")) {
    ASSERT_EQ(log::count("sucesss"), 0u);
    tap_part(p);
    h.run_seconds(0.4f);
  }
  expect_solved_and_handed_over(false);
}

TEST_F(DialLockScenes, TheKnobSolvesItsSceneByDrags) {
  open_copy("RotatorWithStops", 2);
  auto* k = board_as<Knob>();
  ASSERT_NE(k, nullptr);
  float at = 0;
  // Each a drag on the knob from where it rests, then Enter.
  for (float stop : knob_stops()) {
    ASSERT_EQ(log::count("sucesss"), 0u);
    drag_knob(h, *part("knob"), at, stop);
    h.run_seconds(1.0f);
    EXPECT_FLOAT_EQ(k->currentAngle, stop);
    at = stop;
    tap_part("enter");
  }
  expect_solved_and_handed_over(false);
}

TEST_F(DialLockScenes, TheKeypadSolvesItsScene) {
  open_copy("Text_Puzzle", 2);
  for (const std::string& p : dial_lock_taps().at("Text_Puzzle")) {
    ASSERT_EQ(log::count("sucesss"), 0u);
    tap_part(p);
    h.run_seconds(p == "enter" ? 0.1f : 0.35f);
  }
  expect_solved_and_handed_over();
}

}  // namespace
}  // namespace er::test
