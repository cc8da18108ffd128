// The drawing locks: the copies' records and names, the line texture
// animator, the staged pattern lock's stages, clue, strokes and closing
// rules, the connect-all-dots lock's strokes, one success per lock, and
// every copy solved by strokes in its own view scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "level/hub/property.h"
#include "platform/core/registry.h"
#include "platform/draw/effects.h"
#include "puzzles/pattern_lock/pattern_lock.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/level_play.h"

namespace er::test {
namespace {

constexpr float kFrame = 1.0f / 30.0f;

std::size_t exact_lines(const std::string& text) {
  std::size_t n = 0;
  for (const LogLine& l : log::lines()) n += l.text == text;
  return n;
}

// Nothing logged above information.
bool quiet_levels() {
  for (const LogLine& l : log::lines())
    if (l.level != LogLevel::Info) {
      ADD_FAILURE() << l.text;
      return false;
    }
  return true;
}

template <class Rec>
bool has_fault(const std::vector<std::string>& faults, const std::string& part) {
  return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(part) != std::string::npos; });
}

// "b4b1b2" -> 4, 1, 2.
std::vector<int> stroke_of(const std::string& s) {
  std::vector<int> out;
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) out.push_back(s[i + 1] - '0');
  return out;
}

// ------------------------------------------------------------ records

TEST(PatternLockCopies, EveryLockAndAnimatorIsRegisteredAndBadRecordsAreRefused) {
  register_pattern_lock_components();
  EXPECT_EQ(pattern_lock_copies().size(), 24u);
  EXPECT_EQ(dots_lock_copies().size(), 9u);
  EXPECT_EQ(line_texture_names().size(), 35u);
  for (const PatternLockData& d : pattern_lock_copies()) {
    EXPECT_TRUE(pattern_lock_faults(d).empty()) << d.name;
    EXPECT_TRUE(component_registry().has(d.name)) << d.name;
  }
  for (const DotsLockData& d : dots_lock_copies()) {
    EXPECT_TRUE(dots_lock_faults(d).empty()) << d.name;
    EXPECT_TRUE(component_registry().has(d.name)) << d.name;
  }
  for (const std::string& n : line_texture_names()) EXPECT_TRUE(component_registry().has(n)) << n;

  const PatternLockData good = pattern_lock_copies().front();
  struct Case {
    const char* what;
    void (*spoil)(PatternLockData&);
  } cases[] = {
      {"total_object 10 outside", [](PatternLockData& d) { d.total_object = 10; }},
      {"1 stages", [](PatternLockData& d) { d.stages.resize(1); }},
      {"stage 2 answer \"b2b6\"", [](PatternLockData& d) { d.stages[1] = "b2b6"; }},
      {"stage 1 answer \"b4b4\"", [](PatternLockData& d) { d.stages[0] = "b4b4"; }},
      {"stage 3 answer \"b1-b2\"", [](PatternLockData& d) { d.stages[2] = "b1-b2"; }},
  };
  for (const Case& c : cases) {
    PatternLockData d = good;
    c.spoil(d);
    EXPECT_TRUE(has_fault<PatternLockData>(pattern_lock_faults(d), c.what)) << c.what;
  }
  DotsLockData bad = dots_lock_copies().front();
  bad.end_dot = "b9";
  EXPECT_TRUE(has_fault<DotsLockData>(dots_lock_faults(bad), "end dot b9"));
  bad.total_object = 1;
  EXPECT_TRUE(has_fault<DotsLockData>(dots_lock_faults(bad), "total_object 1 outside"));
}

// ------------------------------------------------------------ the animator

class LineTexture : public PuzzleScene {
 protected:
  // A line with an animator in view 1, the view open.
  line_texture1* open(const Json& fields, const std::string& cls = "line_texture22_G0_L0") {
    register_pattern_lock_components();
    h.set_dt(kFrame);
    Json anim = fields;
    anim["type"] = cls;
    Json o = {{"name", "trail"},
              {"components", Json::array({Json{{"type", "LineRenderer"}, {"texture", "start"}}, anim})}};
    if (!load_level(o)) return nullptr;
    open_view(1);
    line = find("Canvas/zoom_container/zoom1/trail")->get_component<LineRenderer>();
    return find("Canvas/zoom_container/zoom1/trail")->get_component<line_texture1>();
  }
  LineRenderer* line = nullptr;
};

TEST_F(LineTexture, StepsFromTheSecondFrameAtMostOncePerFrame) {
  line_texture1* a = open({{"textures", {"t0", "t1", "t2"}}, {"fps", 10}});
  ASSERT_NE(a, nullptr);
  log::clear();
  std::vector<std::string> shown;
  std::vector<int> frames;
  int last = line->texture_changes();
  for (int i = 0; i < 40; ++i) {
    h.step();
    if (line->texture_changes() != last) {
      shown.push_back(line->texture);
      frames.push_back(i);
    }
    last = line->texture_changes();
  }
  // 10 steps a second at 30 frames a second: every third frame at most.
  ASSERT_GE(shown.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
            (std::vector<std::string>{"t1", "t2", "t0", "t1"}));
  for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_GE(frames[i] - frames[i - 1], 3) << i;

  // Paused, nothing moves; after a while inactive it goes on from where it was.
  const std::string at = line->texture;
  const int step = a->animationStep;
  h.world().set_time_scale(0);
  h.step(10);
  EXPECT_EQ(line->texture, at);
  h.world().set_time_scale(1);
  view(1)->set_active(false);
  h.step(10);
  view(1)->set_active(true);
  h.step(4);
  EXPECT_EQ(a->animationStep, (step + 1) % 3);
  EXPECT_TRUE(quiet_levels());
}

TEST_F(LineTexture, FrameListsFpsAndFaults) {
  struct Case {
    const char* what;
    Json fields;
    // The texture in each of the three frames after the two that open the
    // view ("start": the line's own).
    std::vector<std::string> after_3;
    const char* error;
  } cases[] = {
      {"the default 30 steps each frame", {{"textures", {"a", "b"}}}, {"b", "a", "b"}, ""},
      {"fix_line takes the other list", {{"textures", {"a", "b"}}, {"fix_textures", {"x", "y", "z"}}, {"fix_line", true}},
       {"x", "y", "z"}, ""},
      {"one texture every step", {{"textures", {"only"}}}, {"only", "only", "only"}, ""},
      {"fps 0 never steps", {{"textures", {"a", "b"}}, {"fps", 0}}, {"start", "start", "start"}, ""},
      {"an empty list is an error", {{"textures", {"a"}}, {"fix_line", true}}, {"start", "start", "start"},
       "fix_textures is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    ASSERT_NE(open(c.fields, "line_texture1_G5_L3"), nullptr);
    for (const std::string& t : c.after_3) {
      h.step();
      EXPECT_EQ(line->texture, t);
    }
    if (*c.error) {
      EXPECT_EQ(log::count(c.error, LogLevel::Error), 1u);
    } else {
      EXPECT_TRUE(quiet_levels());
    }
  }
}

// ------------------------------------------------------------ the locks on a small level

class DrawingLock : public PuzzleScene {
 protected:
  static constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";

  void open(const std::string& copy) {
    register_pattern_lock_components();
    h.set_dt(kFrame);
    ASSERT_NE(load_level(view_board(copy)), nullptr);
    open_view(1);
    log::clear();
  }
  GameObject* dot(int n, int v = 1) const {
    return find("Canvas/zoom_container/zoom" + std::to_string(v) + "/board/b" + std::to_string(n));
  }
  bool lamp(int k) const { return find(std::string(kBoard) + "/light" + std::to_string(k))->active_self(); }
  std::vector<bool> lamps(int stages) const {
    std::vector<bool> v;
    for (int k = 1; k <= stages; ++k) v.push_back(lamp(k));
    return v;
  }
  bool circle(int n) const { return dot(n)->find_child("circle")->active_self(); }
  int val(int n) const { return dot(n)->get_component<Property>()->val; }
  LineRenderer* line(int n) const { return dot(n)->get_component<LineRenderer>(); }
  StrokeLock* lock(int n = 1) const { return dot(n)->get_component<StrokeLock>(); }
  DotStroke& state() const { return lock()->stroke(); }
  std::vector<int> marked(int total) const {
    std::vector<int> out;
    for (int n = 1; n <= total; ++n)
      if (circle(n) || val(n) != 0) out.push_back(n);
    return out;
  }
  // Every dot free, every segment of zero length on its dot.
  void expect_wiped(int total) {
    EXPECT_TRUE(marked(total).empty());
    for (int n = 1; n <= total; ++n) {
      const LineRenderer* l = line(n);
      if (l->position_count() < 2) continue;
      EXPECT_EQ(l->get_position(0), l->get_position(1)) << "b" << n;
      EXPECT_FLOAT_EQ(l->get_position(0).x, dot(n)->position().x) << "b" << n;
      EXPECT_FLOAT_EQ(l->get_position(0).z, -10.0f) << "b" << n;
    }
  }
  Vec2 screen(Vec3 w) const {
    const Vec3 s = Camera::main()->world_to_screen(w);
    return {s.x, s.y};
  }
  // One dot spacing beyond b1, away from b2: on no dot.
  Vec3 beside() const { return dot(1)->position() * 2.0f - dot(2)->position(); }
  void stroke(const std::vector<int>& ns) {
    std::vector<GameObject*> objs;
    for (int n : ns) objs.push_back(dot(n));
    LevelPlay(h).stroke_through(objs);
  }
  void stroke(const char* s) { stroke(stroke_of(s)); }
  // A stroke jumping from dot to dot, one frame each, released in this frame.
  void draw(const std::vector<int>& ns, bool release_beside = false) {
    press(ns.front());
    for (std::size_t i = 1; i < ns.size(); ++i) move_to(dot(ns[i])->position());
    if (release_beside) move_to(beside());
    release();
  }
  void press(int n) {
    h.world().service<Input>().press(screen(dot(n)->position()));
    h.step();
  }
  void move_to(Vec3 w) {
    h.world().service<Input>().move_to(screen(w));
    h.step();
  }
  void release() {
    h.world().service<Input>().release();
    h.step();
  }
};

// Stages in order, exact strings, a repeated stage, and the solve 1 s after
// the last release with the stroke left on screen.
TEST_F(DrawingLock, StagesGoInOrderOneStrokeEach) {
  open("Pattern_Lock_G5_L7");
  stroke("b4b3b2b1");  // stage 2 out of turn
  EXPECT_EQ(lamps(3), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(exact_lines("ans...b4b3b2b1"), 1u);
  expect_wiped(5);
  stroke("b1b3b5");
  EXPECT_EQ(lamps(3), (std::vector<bool>{true, false, false}));
  expect_wiped(5);
  stroke("b1b3b5");
  EXPECT_EQ(state().solved_num, 1);
  stroke("b4b3b2b1");
  EXPECT_EQ(lamps(3), (std::vector<bool>{true, true, false}));
  // An earlier stage drawn again keeps the stage reached.
  stroke("b1b3b5");
  EXPECT_EQ(state().solved_num, 2);
  EXPECT_EQ(lamps(3), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(log::count("sucesss"), 0u);
  draw({5, 3, 4, 2});
  EXPECT_EQ(lamps(3), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(exact_lines("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_EQ(marked(5), (std::vector<int>{2, 3, 4, 5}));
  run(0.95f);
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
  run(0.15f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(played("Dooropen_snd"));
  EXPECT_TRUE(Global::mouse_enabled);
}

TEST_F(DrawingLock, OnlyTheWholeStringInItsDirectionCounts) {
  struct Case {
    const char* copy;
    int total;
    std::vector<int> dots;
  } cases[] = {
      {"Pattern_Lock_G1_L18", 5, {4, 1, 2}},
      {"Pattern_Lock_G1_L18", 5, {5, 4, 1, 2, 3}},
      {"Pattern_Lock_G4_L1", 4, {3, 4, 2, 1}},  // stage 2's dots, stage 1's set
      {"Pattern_Lock_G4_L1", 4, {4}},           // one dot alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copy);
    fresh();
    open(c.copy);
    Global::seen_arr[1] = true;
    stroke(c.dots);
    EXPECT_FALSE(lamp(1));
    EXPECT_EQ(state().solved_num, 0);
    EXPECT_TRUE(state().touch_str.empty());
    expect_wiped(c.total);
  }
}

// The clue gate on stage 1, and on the last stage: "hint_false", the stroke
// wiped, the stage kept, solved by the next release once the clue is seen.
TEST_F(DrawingLock, TheClueGatesTheFirstAndTheLastStage) {
  open("Pattern_Lock_G4_L6");
  stroke("b3b5b4b1b6b2");
  EXPECT_FALSE(lamp(1));
  EXPECT_EQ(log::count("hint_false"), 0u);
  Global::seen_arr[1] = true;
  stroke("b3b5b4b1b6b2");
  EXPECT_TRUE(lamp(1));
  Global::seen_arr[1] = false;
  stroke("b2b3b4b1b6b5");
  EXPECT_TRUE(lamp(2));
  EXPECT_EQ(log::count("hint_false", LogLevel::Info), 1u);
  EXPECT_EQ(exact_lines("hint_false"), 1u);
  EXPECT_FALSE(lock()->solved());
  expect_wiped(6);
  Global::seen_arr[1] = true;
  stroke({1});
  EXPECT_EQ(exact_lines("sucesss"), 1u);
}

// Game 4 level 6 takes item 11 on its solve only once view 9 is solved.
TEST_F(DrawingLock, Game4Level6TakesItsItemOnlyWhenView9IsSolved) {
  for (bool view9 : {false, true}) {
    SCOPED_TRACE(view9 ? "view 9 solved" : "view 9 open");
    fresh();
    open("Pattern_Lock_G4_L6");
    Global::seen_arr[1] = true;
    Global::code_arr[9] = view9;
    Global::inv_arr = {11, 0, 0, 0, 0};
    stroke("b3b5b4b1b6b2");
    stroke("b2b3b4b1b6b5");
    ASSERT_EQ(exact_lines("sucesss"), 1u);
    run(0.6f);
    EXPECT_EQ(Global::inv_arr.front() == 11, !view9);
  }
}

// Steps only onto dots that admit the last dot and are free; a drag's free
// end follows the pointer; the first segment is drawn without a drag before.
TEST_F(DrawingLock, AStrokeStepsOnlyWhereTheDotsAdmitIt) {
  open("Pattern_Lock_G5_L7");
  // b1 reaches b3 only: crossing b4 (not admitted from b1) changes nothing.
  press(1);
  move_to(dot(4)->position());
  EXPECT_EQ(state().touch_str, "b1");
  EXPECT_FLOAT_EQ(line(1)->get_position(1).x, dot(4)->position().x);
  EXPECT_FLOAT_EQ(line(1)->get_position(1).z, 0.0f);
  move_to(dot(3)->position());
  EXPECT_EQ(state().touch_str, "b1b3");
  EXPECT_EQ(line(1)->get_position(1), (Vec3{dot(3)->position().x, dot(3)->position().y, -10}));
  // b4 admits b3; back onto b3, visited, nothing.
  move_to(dot(4)->position());
  move_to(dot(3)->position());
  EXPECT_EQ(state().touch_str, "b1b3b4");
  release();
  EXPECT_EQ(exact_lines("ans...b1b3b4"), 1u);
  expect_wiped(5);

  // A jump onto the next dot in one frame fixes the first segment at once.
  press(1);
  ASSERT_EQ(line(1)->position_count(), 2);  // collapsed by the wipe
  line(1)->set_position_count(1);
  move_to(dot(3)->position());
  EXPECT_EQ(state().touch_str, "b1b3");
  ASSERT_EQ(line(1)->position_count(), 2);
  EXPECT_EQ(line(1)->get_position(1), (Vec3{dot(3)->position().x, dot(3)->position().y, -10}));
  EXPECT_TRUE(quiet_levels());
  // Released beside the lock: still the release of the stroke.
  move_to(beside());
  release();
  EXPECT_EQ(exact_lines("ans...b1b3"), 1u);
  expect_wiped(5);

  // A press beside the dots starts nothing, even dragged over them.
  h.world().service<Input>().press(screen(beside()));
  h.step();
  move_to(dot(1)->position());
  move_to(dot(3)->position());
  release();
  EXPECT_TRUE(marked(5).empty());
  EXPECT_EQ(log::count("comeee..down.."), 2u);
}

TEST_F(DrawingLock, AnItemCloseUpKeepsTheLockAndClosingResetsItMidStroke) {
  open("Pattern_Lock_G5_L7");
  GameObject* skip = find("Canvas/Menu/skip");
  stroke("b1b3b5");
  press(4);
  move_to(dot(3)->position());
  // The skip button goes out whenever the dots hide, though the lock never shows it.
  skip->set_local_position({-600, skip->local_position().y, skip->local_position().z});
  cover();
  run(0.6f);
  EXPECT_FLOAT_EQ(skip->local_position().x, -700.0f);
  uncover();
  EXPECT_TRUE(lamp(1));
  EXPECT_EQ(state().touch_str, "b4b3");
  move_to(dot(2)->position());
  move_to(dot(1)->position());
  release();
  EXPECT_TRUE(lamp(2));

  // Closed mid-stroke: stage 0, lamps dark, no stroke under way; once.
  press(5);
  move_to(dot(3)->position());
  log::clear();
  close_view();
  EXPECT_EQ(exact_lines("comeee...reset..board"), 5u);
  release();
  EXPECT_FALSE(state().connect_click);
  EXPECT_TRUE(state().touch_str.empty());
  EXPECT_EQ(state().solved_num, 0);
  open_view(1);
  EXPECT_EQ(lamps(3), (std::vector<bool>{false, false, false}));
  expect_wiped(5);
  move_to(dot(4)->position());
  EXPECT_TRUE(marked(5).empty());
  stroke("b1b3b5");
  EXPECT_TRUE(lamp(1));
}

// The dots are one lock: a second stroke released before the hand-over adds
// no success, one hand-over, and the close resets once.
TEST_F(DrawingLock, ALockSucceedsHandsOverAndResetsOnce) {
  open("Pattern_Lock_G5_L11");
  stroke("b1b3b2b5b4");
  stroke("b5b2b1b4");
  stroke("b2b1b3b4b5");
  EXPECT_EQ(exact_lines("sucesss"), 1u);
  log::clear();
  stroke({4, 1, 2});
  stroke({3});
  run(1.1f);
  EXPECT_EQ(exact_lines("sucesss"), 0u);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_EQ(exact_lines("comeee...reset..board"), 5u);  // the close after the hand-over
  ASSERT_TRUE(saved().has_value());
  EXPECT_TRUE(saved()->code_arr[1]);
}

// Game 5 level 13 keeps its stage while Global.zoom is set (a step back to
// the enclosing view); a later play of the level starts from stage 0.
TEST_F(DrawingLock, Game5Level13KeepsItsStageWhileAViewIsOpenAndReplaysFresh) {
  open("Pattern_Lock_G5_L13");
  Global::seen_arr[1] = true;
  stroke("b1b2b5");
  ASSERT_TRUE(lamp(1));
  // Stepped back from the lock to the view below it.
  Global::zoom_arr = {2, 1};
  view(1)->set_active(false);
  Global::current_zoom = 2;
  view(2)->set_active(true);
  h.step();
  view(2)->set_active(false);
  Global::current_zoom = 1;
  view(1)->set_active(true);
  h.step();
  EXPECT_TRUE(lamp(1));
  stroke("b4b3b5b2");
  stroke("b1b3b5b2b4");
  EXPECT_EQ(exact_lines("sucesss"), 1u);
  run(1.1f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);

  // The same level again in this run: stage 0, solved by the stage strings.
  h.world().unload_all();
  h.step();
  ASSERT_NE(load_level(view_board("Pattern_Lock_G5_L13")), nullptr);
  open_view(1);
  log::clear();
  EXPECT_EQ(state().solved_num, 0);
  Global::seen_arr[1] = true;
  stroke("b1b2b5");
  EXPECT_TRUE(lamp(1));
  stroke("b4b3b5b2");
  stroke("b1b3b5b2b4");
  EXPECT_EQ(exact_lines("sucesss"), 1u);
  EXPECT_EQ(log::count("hint_false"), 0u);
}

// The connect-all-dots lock of game 5 level 3: dots 1 2 3 / 6 5 4 / 7 8 9,
// linked along rows and columns.
TEST_F(DrawingLock, ConnectAllDotsWantsEveryDotFromB1ToTheEndDot) {
  open("Pattern_Lock2_G5_L3");
  EXPECT_EQ(state().touch_str, "1");
  struct Case {
    const char* what;
    std::vector<int> dots;
    const char* log;
  } cases[] = {
      {"b1 alone", {1}, "b1ans...1b1"},
      {"a press on another dot", {2, 3}, ""},
      {"every dot, ending on b7", {1, 2, 3, 4, 9, 8, 5, 6, 7}, "b7ans...b1b2b3b4b9b8b5b6b7"},
      {"ending on b9, dots missing", {1, 2, 3, 4, 9}, "cnt..5"},
      {"a diagonal is no link", {1, 5, 2}, "b2ans...b1b2"},
      {"every dot, the clue unseen", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "cnt..9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log::clear();
    stroke(c.dots);
    if (*c.log) {
      EXPECT_EQ(exact_lines(c.log), 1u);
    }
    EXPECT_FALSE(lock()->solved());
    expect_wiped(9);
    EXPECT_TRUE(quiet_levels());
  }
  // The clue seen, each stroke breaks one rule, with a dot's links changed for it.
  Global::seen_arr[1] = true;
  struct Rule {
    const char* what;
    std::vector<int> dots;
    int dot = 0;  // the dot given `links`
    const char* links = "";
  } rules[] = {
      {"every dot, ending on b7", {1, 2, 3, 4, 9, 8, 5, 6, 7}},
      {"ending on b9, dots missing", {1, 2, 3, 4, 9}},
      {"every dot to b9 over two diagonals", {1, 2, 6, 7, 8, 5, 3, 4, 9}},
      {"b2 linked from 13, not from 1", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 2, ",13,5,"},
      {"every dot to b9 from b3, b1 linked from 2 and 6", {3, 2, 1, 6, 7, 8, 5, 4, 9}, 1, ",2,6,"},
  };
  for (const Rule& r : rules) {
    SCOPED_TRACE(r.what);
    std::string kept;
    if (r.dot) kept = std::exchange(dot(r.dot)->get_component<StrokeLock>()->available_paths, r.links);
    stroke(r.dots);
    if (r.dot) dot(r.dot)->get_component<StrokeLock>()->available_paths = kept;
    EXPECT_FALSE(lock()->solved());
    EXPECT_FALSE(Global::code_arr[1]);
    expect_wiped(9);
  }
  EXPECT_TRUE(quiet_levels());
  draw({1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(exact_lines("b8ans...b1b2b3b4b5b6b7b8"), 1u);
  // Released beside the board, the stroke still counts.
  draw({1, 2, 3, 4, 5, 6, 7, 8, 9}, true);
  EXPECT_EQ(exact_lines("sucesss"), 1u);
  EXPECT_EQ(marked(9).size(), 9u);
  run(0.15f);
  draw({1, 2});
  EXPECT_EQ(marked(9).size(), 9u);  // solved: the drawing stays
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
  run(0.1f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(played("Dooropen_snd"));
  // Hidden, it wipes: the view reopens free.
  open_view(1);
  expect_wiped(9);
}

// ------------------------------------------------------------ the copies in their scenes

// Each staged lock's stage strings, in order.
const std::map<std::string, std::vector<std::string>>& stage_strings() {
  static const std::map<std::string, std::vector<std::string>> s = {
      {"Pattern_Lock_G1_L18", {"b4b1b2b3", "b2b5b3b4", "b1b2b3b4b5"}},
      {"Pattern_Lock_G1_L2", {"b1b2b7b3b4b5b6", "b6b7b1b2b3b5b4", "b1b6b7b5b4b3b2"}},
      {"Pattern_Lock_G1_L20", {"b1b2b3b4b5b9b8b7b6", "b1b6b5b9b4b3b2b7b8"}},
      {"Pattern_Lock_G1_L3", {"b1b2b3b4b8b7b6b5b9", "b9b5b1b2b3b4b8b7b6", "b1b5b6b7b9b8b4b3b2"}},
      {"Pattern_Lock_G1_L5", {"b8b6b2b1b3b7b4b5", "b6b8b7b3b1b2b5b4", "b8b6b5b2b1b4b3b7"}},
      {"Pattern_Lock_G1_L8", {"b2b3b4b1b7b8b5b6", "b2b3b4b1b7b6b5b8", "b2b1b7b8b5b3b4"}},
      {"Pattern_Lock_G3_L14", {"b1b5b3", "b4b2b6"}},
      {"Pattern_Lock_G3_L15", {"b1b6b7b5b4b2", "b6b1b2b3b5b4", "b2b1b4b5b3b7b6"}},
      {"Pattern_Lock_G3_L16", {"b7b6b5b4", "b4b5b2", "b5b3b2"}},
      {"Pattern_Lock_G3_L20", {"b3b1b6", "b4b5b1b3", "b4b2b1b3b6"}},
      {"Pattern_Lock_G3_L3", {"b2b7b6b3b4b1b5", "b5b2b6b4b3b1b7"}},
      {"Pattern_Lock_G4_L1", {"b4b1b3b2", "b3b4b2b1"}},
      {"Pattern_Lock_G4_L10", {"b1b7b4b5b3b2b6", "b6b7b5b4b3b2b1", "b2b3b4b7b1b5b6"}},
      {"Pattern_Lock_G4_L3", {"b4b1b7b3b5b6b2", "b6b1b3b7b5b2b4"}},
      {"Pattern_Lock_G4_L6", {"b3b5b4b1b6b2", "b2b3b4b1b6b5"}},
      {"Pattern_Lock_G5_L10", {"b5b3b2b1b4b7b8b9", "b7b4b1b5b9b6b3", "b5b6b3b2b1b4b7b8b9"}},
      {"Pattern_Lock_G5_L11", {"b1b3b2b5b4", "b5b2b1b4", "b2b1b3b4b5"}},
      {"Pattern_Lock_G5_L13", {"b1b2b5", "b4b3b5b2", "b1b3b5b2b4"}},
      {"Pattern_Lock_G5_L15", {"b2b8b4b6", "b4b8b2b6b1"}},
      {"Pattern_Lock_G1_L10", {"b3b1b5", "b5b4b2b6", "b5b4b3b1"}},
      {"Pattern_Lock_G1_L11", {"b2b3b6b5b1b7b8b4", "b8b7b1b2b3b4b6b5", "b2b7b8b3b4b6b5b1"}},
      {"Pattern_Lock_G5_L4", {"b3b5b1b4", "b2b3b5b4", "b4b2b5b1"}},
      {"Pattern_Lock_G5_L7", {"b1b3b5", "b4b3b2b1", "b5b3b4b2"}},
      {"Pattern_Lock_G1_L14", {"b1b5b2b7b8b3b6b4", "b4b3b8b2b7b1b5b6", "b1b2b5b3b4b8b7"}},
  };
  return s;
}

class DrawingLockScenes : public KindView<register_pattern_lock_components> {
 protected:
  void stroke(const std::vector<int>& ns) {
    std::vector<GameObject*> objs;
    for (int n : ns) objs.push_back(part("b" + std::to_string(n)));
    LevelPlay(h).stroke_through(objs);
  }
};

TEST_F(DrawingLockScenes, EveryPatternLockSolvesByItsStagesInItsScene) {
  for (const PatternLockData& d : pattern_lock_copies()) {
    SCOPED_TRACE(d.name);
    restart();
    // The poster (view 2) first where the lock needs its clue.
    open_copy(d.name, d.clue.seen_val != 0 ? 2 : 0);
    EXPECT_EQ(Global::seen_arr[1], d.clue.seen_val != 0);
    // The player holds the item the solve takes, where no condition holds it back.
    const int item = d.clue.iobj_conditions.empty() && !d.clue.iobj_remove.empty() ? std::stoi(d.clue.iobj_remove) : 0;
    if (item) Global::inv_arr.push_back(item);
    ASSERT_EQ(stage_strings().count(d.name), 1u);
    const std::vector<std::string>& stages = stage_strings().at(d.name);
    for (std::size_t k = 0; k < stages.size(); ++k) {
      ASSERT_EQ(log::count("sucesss"), 0u) << "before stage " << k + 1;
      stroke(stroke_of(stages[k]));
      ASSERT_TRUE(part("light" + std::to_string(k + 1))->active_self()) << "stage " << k + 1;
    }
    h.run_seconds(0.7f);
    EXPECT_TRUE(shown(view(1)));
    expect_solved_and_handed_over();
    if (item) {
      EXPECT_EQ(std::count(Global::inv_arr.begin(), Global::inv_arr.end(), item), 0);
    }
  }
}

TEST_F(DrawingLockScenes, EveryConnectAllDotsLockSolvesByOneStrokeInItsScene) {
  for (const DotsLockData& d : dots_lock_copies()) {
    SCOPED_TRACE(d.name);
    restart();
    open_copy(d.name, 2);
    EXPECT_TRUE(Global::seen_arr[1]);
    std::vector<int> all;
    for (int n = 1; n <= d.total_object; ++n) all.push_back(n);
    stroke(all);
    expect_solved_and_handed_over();
  }
}

}  // namespace
}  // namespace er::test
