// Tweens: end values, timings, loops, sequences, kill rules.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/draw/sprite.h"
#include "platform/motion/tween.h"

namespace er {
namespace {

// dt = 1/64 s is exact in binary, so frame counts below are exact.
constexpr float kDt = 1.0f / 64.0f;

// A component type defined only here. The colour test passes it to fill and fade by pointer and
// reads the results back from fill_amount and color.a.
struct Gauge : Component {
  ER_COMPONENT(Gauge, Component)
 public:
  float fill_amount = 0;
  Color color = Color::white();
};

// A new fixture, and so a new world, is built for each test, which is why the checks that
// live_count() is 0 count only that test's own tweens. The references below are bound from h, so h
// has to stay declared before them.
class TweenTest : public ::testing::Test {
 protected:
  // The log outlives a single test, and the last test searches it for an error message. A leftover
  // entry from earlier would let that search pass wrongly.
  void SetUp() override { log::clear(); }
  Headless h{1280, 640, kDt};
  World& w = h.world();
  Tweens& tw = w.service<Tweens>();
  GameObject& obj = w.create_object("obj");
};

// One row of the table below: how to build a tween on a new object, and what to read when it ends.
struct EndCase {
  const char* name;
  std::function<Tween(Tweens&, GameObject&)> make;
  // Delay plus duration times loops, in frames of 1/64 s: three loops of 0.25 s give 48, and a
  // delay of 0.25 s before 0.25 s gives 32. A zero duration still takes one frame.
  int frames_to_end;  // the last step lands on this frame
  std::function<float(GameObject&)> read;
  float start, end;
};

// Each case runs to one frame before its end, then takes the last frame alone, so a tween that
// finishes early or late fails. All cases share one world and run one after another.
TEST_F(TweenTest, LandsExactlyOnEndValueOnLastStep) {
  const std::vector<EndCase> cases = {
      {"move_local_x", [](Tweens& t, GameObject& o) { return t.move_local_x(&o, 0.3f, 0.5f); }, 32,
       [](GameObject& o) { return o.local_position().x; }, 0, 0.3f},
      {"move_y world", [](Tweens& t, GameObject& o) { return t.move_y(&o, -600.0f, 0.5f); }, 32,
       [](GameObject& o) { return o.position().y; }, 0, -600},
      {"scale uniform out_back",
       [](Tweens& t, GameObject& o) { return t.scale(&o, 0.9f, 0.25f).set_ease(Ease::OutBack); }, 16,
       [](GameObject& o) { return o.local_scale().x; }, 1, 0.9f},
      {"scale_y in_out_sine",
       [](Tweens& t, GameObject& o) { return t.scale_y(&o, 0.0f, 0.5f).set_ease("InOutSine"); }, 32,
       [](GameObject& o) { return o.local_scale().y; }, 1, 0},
      {"delay then move",
       [](Tweens& t, GameObject& o) { return t.move_local(&o, {2, 0, 0}, 0.25f).set_delay(0.25f); }, 32,
       [](GameObject& o) { return o.local_position().x; }, 0, 2},
      {"rotate z 90", [](Tweens& t, GameObject& o) { return t.local_rotate_z(&o, 90, 0.5f); }, 32,
       [](GameObject& o) { return o.local_euler_angles().z; }, 0, 90},
      {"yoyo x2 back to start",
       [](Tweens& t, GameObject& o) { return t.move_local_x(&o, 5, 0.25f).set_loops(2, LoopType::Yoyo); }, 32,
       [](GameObject& o) { return o.local_position().x; }, 0, 0},
      {"yoyo x3 ends at end",
       [](Tweens& t, GameObject& o) { return t.move_local_x(&o, 5, 0.25f).set_loops(3, LoopType::Yoyo); }, 48,
       [](GameObject& o) { return o.local_position().x; }, 0, 5},
      {"restart x2 ends at end",
       [](Tweens& t, GameObject& o) { return t.move_local_x(&o, 5, 0.25f).set_loops(2); }, 32,
       [](GameObject& o) { return o.local_position().x; }, 0, 5},
      {"relative move", [](Tweens& t, GameObject& o) { return t.move_local_x(&o, 1.5f, 0.5f).set_relative(); }, 32,
       [](GameObject& o) { return o.local_position().x; }, 0, 1.5f},
      {"zero duration", [](Tweens& t, GameObject& o) { return t.move_local_y(&o, 7, 0); }, 1,
       [](GameObject& o) { return o.local_position().y; }, 0, 7},
      {"flash x2 ends at start",
       [](Tweens& t, GameObject& o) { return t.scale_x(&o, 0, 0.5f).set_ease(Ease::Flash, 2); }, 32,
       [](GameObject& o) { return o.local_scale().x; }, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case keeps values left by the previous one out of the start value.
    GameObject& o = w.create_object(c.name);
    int completions = 0;
    Tween t = c.make(tw, o).on_complete([&] { ++completions; });
    h.step(c.frames_to_end - 1);
    EXPECT_TRUE(t.is_playing());
    EXPECT_EQ(completions, 0);
    // Cases that return to their start are skipped, since being away from the end value would show
    // nothing about their progress there.
    if (c.frames_to_end > 1 && c.start != c.end) {
      EXPECT_NE(c.read(o), c.end);
    }
    h.step();
    // Compared exactly, with no tolerance: the last step must give the end value itself and not an
    // interpolation that comes close to it.
    EXPECT_EQ(c.read(o), c.end);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.is_active());
    // Further frames show that completion is reported once and that the finished tween no longer
    // runs.
    h.step(10);
    EXPECT_EQ(completions, 1);
  }
  EXPECT_EQ(tw.live_count(), 0u);
}

// At 60 frames a second the frame sums drift; each tween still ends on the
// frame its duration names.
TEST(TweenTiming, SixtyFpsEndsOnTheDueFrame) {
  Headless h;  // dt = 1/60
  Tweens& tw = h.world().service<Tweens>();
  struct Case {
    float delay, d;
    // The due frame is (delay + d) * 60, for example (0.2 + 0.3) * 60 = 30. Frames count from 1
    // for the first step.
    int frame;
  };
  const std::vector<Case> cases = {{0, 0.1f, 6}, {0, 0.3f, 18}, {0, 0.5f, 30}, {0, 1, 60}, {0.2f, 0.3f, 30}, {0.5f, 0.5f, 60}};
  std::vector<int> done(cases.size(), 0);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    GameObject& o = h.world().create_object("o");
    // The callback takes i by value because the loop variable is gone by the time it runs; done
    // and h are outlived by the stepping below, so references do.
    tw.move_local_x(&o, 1, cases[i].d).set_delay(cases[i].delay).on_complete([&, i] {
      done[i] = static_cast<int>(h.world().time().frame_count);
    });
  }
  // Runs past the longest case, 60 frames, so a late completion is recorded with its wrong frame
  // instead of staying 0.
  h.step(70);
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(done[i], cases[i].frame) << "case " << i;

  // The handle is declared outside the block so that it outlives the world that made its tween.
  Tween stale;
  {
    Headless other;
    GameObject& o = other.world().create_object("o");
    stale = other.world().service<Tweens>().move_local_x(&o, 1, 1);
  }
  EXPECT_FALSE(stale.is_active());
  stale.kill(true);  // its world is gone: nothing happens
  stale.restart();
}

// Callbacks run in the middle of a frame make tweens (enough to move the
// running ones in memory), kill one not yet updated and destroy a target.
TEST_F(TweenTest, CallbacksMakeKillAndDestroyMidFrame) {
  GameObject& late = w.create_object("late");
  GameObject& doomed = w.create_object("doomed");
  GameObject& after = w.create_object("after");
  std::vector<GameObject*> made;
  for (int i = 0; i < 64; ++i) made.push_back(&w.create_object("m" + std::to_string(i)));
  // Declared before the callback that captures it by reference, and assigned only after that
  // callback's tween exists. The killer is thus created first and acts before the victim has moved
  // at all.
  Tween victim;
  // A duration of one frame makes this callback run inside the first step, while the other tweens
  // are still being updated.
  tw.move_local_x(&obj, 1, kDt).on_complete([&] {
    for (GameObject* m : made) tw.move_local_x(m, 1, 4 * kDt).set_ease(Ease::Linear);
    victim.kill();
    w.destroy_immediate(&doomed);
  });
  victim = tw.move_local_x(&late, 1, 1);
  Tween on_doomed = tw.move_local_y(&doomed, 1, 1);
  Tween moved = tw.move_local_x(&after, 1, 4 * kDt).set_ease(Ease::Linear);

  GameObject& seq_obj = w.create_object("seq");
  Sequence s = tw.sequence();
  // The callback sits at time 0, ahead of the move, so the sequence itself is in the middle of its
  // update when 64 more tweens are added.
  s.append_callback([&] {
     for (GameObject* m : made) tw.scale(m, 2.0f, kDt);
   }).append(tw.move_local_x(&seq_obj, 1, 2 * kDt).set_ease(Ease::Linear));

  h.step();
  EXPECT_EQ(late.local_position().x, 0.0f);
  EXPECT_FALSE(victim.is_active());
  EXPECT_FALSE(on_doomed.is_active());
  // One frame of four gives 0.25, and one of two gives 0.5 for the sequence: neither loses its
  // place when the callbacks add tweens.
  EXPECT_FLOAT_EQ(after.local_position().x, 0.25f);
  EXPECT_FLOAT_EQ(seq_obj.local_position().x, 0.5f);
  for (GameObject* m : made) EXPECT_EQ(m->local_position().x, 0.0f);  // from the next frame on
  h.step();
  for (GameObject* m : made) {
    EXPECT_FLOAT_EQ(m->local_position().x, 0.25f);
    // The scale tweens last one frame, so they are already at their end while the four-frame moves
    // have done a quarter.
    EXPECT_EQ(m->local_scale().x, 2.0f);
  }
  EXPECT_EQ(seq_obj.local_position().x, 1.0f);
  EXPECT_FLOAT_EQ(after.local_position().x, 0.5f);
  EXPECT_TRUE(moved.is_active());
}

// Both tweens reach half way in 16 of 32 frames. The 100 frames at scale 0 then finish only the
// unscaled one, and the scaled one resumes where it stopped, needing just 16 more.
TEST_F(TweenTest, TimeScaleZeroFreezesAndUnscaledRuns) {
  Tween scaled = tw.move_local_x(&obj, 1, 0.5f).set_ease(Ease::Linear);
  GameObject& other = w.create_object("other");
  Tween unscaled = tw.move_local_x(&other, 1, 0.5f).set_ease(Ease::Linear).set_unscaled();
  h.step(16);
  EXPECT_FLOAT_EQ(obj.local_position().x, 0.5f);
  w.set_time_scale(0);
  h.step(100);
  EXPECT_FLOAT_EQ(obj.local_position().x, 0.5f);
  EXPECT_EQ(other.local_position().x, 1.0f);
  w.set_time_scale(1);
  h.step(16);
  EXPECT_EQ(obj.local_position().x, 1.0f);
}

// A plain kill leaves the value where it is, here a quarter of 4, and calls on_kill but not
// on_complete. Killing with true first jumps to the end value and reports completion.
TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  GameObject& b = w.create_object("b");
  int done_a = 0, done_b = 0, killed_a = 0;
  tw.move_local_x(&obj, 4, 1).set_ease(Ease::Linear).on_complete([&] { ++done_a; }).on_kill([&] { ++killed_a; });
  tw.scale(&b, 2.0f, 1).on_complete([&] { ++done_b; });
  h.step(16);
  EXPECT_EQ(tw.kill(&obj), 1);
  EXPECT_FLOAT_EQ(obj.local_position().x, 1.0f);
  EXPECT_EQ(done_a, 0);
  EXPECT_EQ(killed_a, 1);
  EXPECT_EQ(tw.kill(&b, true), 1);
  EXPECT_EQ(b.local_scale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(done_b, 1);
  // Well past the one-second durations, so a tween that had survived its kill would show up as
  // movement.
  h.step(100);
  EXPECT_FLOAT_EQ(obj.local_position().x, 1.0f);
  EXPECT_EQ(tw.live_count(), 0u);
}

TEST_F(TweenTest, KillByObjectTakesItsComponentsAndSequencesHoldingIt) {
  auto* sr = obj.add_component<SpriteRenderer>();
  GameObject& other = w.create_object("other");
  tw.fade(sr, 0, 1);
  Sequence s = tw.sequence();
  // The sequence also moves other, yet killing obj ends the whole sequence, not just the step that
  // targets obj.
  s.append(tw.move_local_x(&other, 1, 0.5f)).append(tw.move_local_x(&obj, 1, 0.5f));
  Tween keep = tw.move_local_y(&other, 1, 0.5f);
  EXPECT_TRUE(tw.is_tweening(&obj));
  // The count is 2: the fade, whose target is a component of obj, and the sequence, counted once.
  // The separate move on other is left alone.
  EXPECT_EQ(tw.kill(&obj), 2);
  EXPECT_FALSE(s.is_active());
  EXPECT_TRUE(keep.is_active());
  EXPECT_FALSE(tw.is_tweening(&obj));

  GameObject& board = w.create_object("board");
  // The piece sits two levels below the board, so kill_tree must go deeper than direct children to
  // reach a count of 2.
  GameObject& piece = w.create_object("piece", &w.create_object("row", &board));
  tw.move_local_x(&piece, 1, 1);
  tw.scale(&board, 2.0f, 1);
  EXPECT_EQ(tw.kill_tree(&board), 2);
  EXPECT_TRUE(keep.is_active());
}

// The tween's target is the child while the parent is what gets deactivated and destroyed, so both
// effects have to carry down the hierarchy.
TEST_F(TweenTest, KeepsRunningOnInactiveObjectsAndDiesWithIt) {
  GameObject& child = w.create_object("child", &obj);
  tw.move_local_x(&child, 1, 0.25f);
  obj.set_active(false);
  h.step(16);
  EXPECT_EQ(child.local_position().x, 1.0f);
  Tween t = tw.move_local_x(&child, 3, 1);
  h.step(2);
  w.destroy(&obj);
  h.step(2);
  EXPECT_FALSE(t.is_active());
  EXPECT_EQ(tw.live_count(), 0u);
}

// Neither tween cancels the other; both write each frame and the later one writes last. It ends at
// frame 32, so from frame 33 the first is the only writer, and it finishes at frame 64.
TEST_F(TweenTest, LaterTweenOnSamePropertyWins) {
  tw.move_local_x(&obj, 10, 1);
  tw.move_local_x(&obj, -3, 0.5f);
  h.step(32);
  EXPECT_EQ(obj.local_position().x, -3.0f);
  h.step(1);
  EXPECT_NE(obj.local_position().x, -3.0f);  // the first one still runs and now drives it
  h.step(40);
  EXPECT_EQ(obj.local_position().x, 10.0f);
}

TEST_F(TweenTest, RotationShortestWayAndFull) {
  obj.set_local_euler_angles({0, 0, 350});
  // From 350 to 10 the short way is +20 degrees, so half way is 360, which reads as 0. Plain
  // interpolation of the numbers would pass through 180.
  tw.local_rotate_z(&obj, 10, 0.5f).set_ease(Ease::Linear);
  h.step(16);
  EXPECT_NEAR(obj.local_euler_angles().z, 0.0f, 1e-3f);  // through 0, not 180
  h.step(16);
  EXPECT_EQ(obj.local_euler_angles().z, 10.0f);

  GameObject& g = w.create_object("g");
  // Full keeps whole turns: a quarter of 720 is 180 after 16 frames, and the end, two turns, reads
  // back as 0.
  tw.local_rotate(&g, {0, 0, 720}, 1, RotateMode::Full).set_ease(Ease::Linear);
  h.step(16);
  EXPECT_NEAR(g.local_euler_angles().z, 180.0f, 1e-3f);
  h.step(48);
  EXPECT_EQ(g.local_euler_angles().z, 0.0f);

  GameObject& p = w.create_object("p");
  p.set_local_euler_angles({0, 0, 90});
  GameObject& c = w.create_object("c", &p);
  // The target angle is in world space. Under a parent turned by 90, a world angle of 180 means a
  // local angle of 90.
  tw.rotate_z(&c, 180, 0.5f);
  h.step(32);
  EXPECT_NEAR(c.euler_angles().z, 180.0f, 1e-3f);
  EXPECT_NEAR(c.local_euler_angles().z, 90.0f, 1e-3f);
}

TEST_F(TweenTest, ColourFadeAndFillThroughAnyComponent) {
  auto* g = obj.add_component<Gauge>();
  tw.fill(g, 1, 0.5f);
  tw.fade(g, 0.25f, 0.25f);
  tw.color(obj.add_component<SpriteRenderer>(), Color{1, 0, 0, 1}, 0.5f);
  h.step(32);
  EXPECT_EQ(g->fill_amount, 1.0f);
  EXPECT_EQ(g->color.a, 0.25f);
  EXPECT_EQ(obj.get_component<SpriteRenderer>()->color, (Color{1, 0, 0, 1}));
  float v = 0;
  // The generic form works through a getter and a setter. Both refer to the local v, so the tween
  // has to finish before the test returns, which 16 frames ensure.
  tw.to([&] { return v; }, [&](float x) { v = x; }, 3, 0.25f);
  h.step(16);
  EXPECT_EQ(v, 3.0f);
}

TEST_F(TweenTest, YoyoStepCountsAndEndlessLoops) {
  int steps = 0;
  // Four passes of 16 frames: forward, back, forward, back. The step callback runs at the end of
  // each pass, the final one included, and an even count ends at the start value.
  tw.move_local_x(&obj, 1, 0.25f).set_loops(4, LoopType::Yoyo).on_step_complete([&] { ++steps; });
  h.step(8);
  EXPECT_GT(obj.local_position().x, 0.0f);
  h.step(8);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(obj.local_position().x, 1.0f);
  h.step(48);
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(obj.local_position().x, 0.0f);

  GameObject& e = w.create_object("e");
  Tween t = tw.scale(&e, 2.0f, 0.25f).set_loops(-1, LoopType::Yoyo).set_ease(Ease::Linear);
  // 328 frames are 20.5 passes of 16. Twenty whole passes bring it back to the start, so the next
  // runs forward and is half way from 1 to 2.
  h.step(64 * 5 + 8);
  EXPECT_TRUE(t.is_playing());
  EXPECT_FLOAT_EQ(e.local_scale().x, 1.5f);
  // An endless tween has no last pass, so completing it lands on the end value of the tween, 2,
  // and not on its start.
  t.kill(true);
  EXPECT_EQ(e.local_scale().x, 2.0f);
}

// Timeline in seconds: move x 0 to 0.25, joined scale 0 to 0.5, gap to 0.75, "cb" at 0.75, move y
// 0.75 to 1. The inserted move runs from 0.125 to 0.25 and "half" fires at 0.5. Inserts use
// absolute times and do not shift what was appended.
TEST_F(TweenTest, SequenceAppendJoinInsertIntervalsCallbacks) {
  GameObject& b = w.create_object("b");
  std::vector<std::string> log_;
  Sequence s = tw.sequence();
  s.append(tw.move_local_x(&obj, 1, 0.25f).on_complete([&] { log_.push_back("a done"); }))
      .join(tw.scale(&obj, 2.0f, 0.5f))
      .append_interval(0.25f)
      .append_callback([&] { log_.push_back("cb"); })
      .append(tw.move_local_y(&b, 3, 0.25f))
      .insert(0.125f, tw.move_local_x(&b, -1, 0.125f))
      .insert_callback(0.5f, [&] { log_.push_back("half"); });
  s.on_complete([&] { log_.push_back("seq done"); });
  EXPECT_FLOAT_EQ(s.total_duration(), 1.0f);
  h.step(16);
  EXPECT_EQ(obj.local_position().x, 1.0f);
  EXPECT_EQ(b.local_position().x, -1.0f);
  EXPECT_EQ(log_, (std::vector<std::string>{"a done"}));
  h.step(16);
  EXPECT_EQ(obj.local_scale().x, 2.0f);
  EXPECT_EQ(log_, (std::vector<std::string>{"a done", "half"}));
  h.step(16);
  EXPECT_EQ(log_.back(), "cb");
  EXPECT_EQ(b.local_position().y, 0.0f);
  // Stops at frame 63 of 64, so the next single step must both land the last move and report the
  // sequence as done.
  h.step(15);
  EXPECT_NE(b.local_position().y, 3.0f);
  h.step(1);
  EXPECT_EQ(b.local_position().y, 3.0f);
  EXPECT_EQ(log_, (std::vector<std::string>{"a done", "half", "cb", "seq done"}));
  EXPECT_FALSE(s.is_active());
  EXPECT_EQ(tw.live_count(), 0u);
}

TEST_F(TweenTest, EndlessYoyoSequenceSwingsBetweenEnds) {
  obj.set_local_euler_angles({0, 0, 0});
  Sequence s = tw.sequence();
  // The second turn starts from the 30 left by the first and takes the short way, -60 degrees, to
  // -30, which reads as 330. One pass is 32 frames, and the way back visits 30 and then 0.
  s.append(tw.local_rotate_z(&obj, 30, 0.25f)).append(tw.local_rotate_z(&obj, 330, 0.25f));
  s.set_loops(-1, LoopType::Yoyo);
  h.step(32);
  EXPECT_NEAR(obj.local_euler_angles().z, 330.0f, 1e-3f);
  h.step(16);
  EXPECT_NEAR(obj.local_euler_angles().z, 30.0f, 1e-3f);
  h.step(16);
  EXPECT_NEAR(obj.local_euler_angles().z, 0.0f, 1e-3f);
  h.step(32);
  EXPECT_NEAR(obj.local_euler_angles().z, 330.0f, 1e-3f);
  EXPECT_TRUE(s.is_playing());
}

// With auto-kill off, a completed tween stays active but is no longer playing, so its handle can
// be used again until an explicit kill.
TEST_F(TweenTest, KeptTweenRestartsAndRewinds) {
  int done = 0;
  Tween t = tw.move_local_x(&obj, 2, 0.25f).set_auto_kill(false).on_complete([&] { ++done; });
  h.step(16);
  EXPECT_TRUE(t.is_active());
  EXPECT_TRUE(t.is_complete());
  EXPECT_FALSE(t.is_playing());
  // Restart puts the start value back at once, before any frame is stepped, and completion is
  // reported again on the second run.
  t.restart();
  EXPECT_EQ(obj.local_position().x, 0.0f);
  h.step(16);
  EXPECT_EQ(obj.local_position().x, 2.0f);
  EXPECT_EQ(done, 2);
  // Rewind, unlike restart, does not play: five frames later the object is still at the start.
  t.rewind();
  h.step(5);
  EXPECT_EQ(obj.local_position().x, 0.0f);
  t.kill();
  EXPECT_FALSE(t.is_active());
}

// The bound is checked on each axis for 31 of the 32 frames, with 1e-3 of slack for float rounding
// near 600. The last frame must restore the position exactly.
TEST_F(TweenTest, ShakeStaysWithinStrengthAndReturnsExactly) {
  obj.set_local_position({-600, 40, 0});
  tw.shake_position(&obj, 0.5f, 0.1f, 10, 90, true);
  bool moved = false;
  for (int i = 0; i < 31; ++i) {
    h.step();
    Vec3 p = obj.local_position();
    EXPECT_LE(std::fabs(p.x + 600), 0.1f + 1e-3f);
    EXPECT_LE(std::fabs(p.y - 40), 0.1f + 1e-3f);
    EXPECT_EQ(p.z, 0.0f);
    moved |= p != Vec3{-600, 40, 0};
  }
  // Without this, a shake that never moved the object would pass every check above.
  EXPECT_TRUE(moved);
  h.step();
  EXPECT_EQ(obj.local_position(), (Vec3{-600, 40, 0}));
}

TEST_F(TweenTest, DelayedCallAndEaseNames) {
  int n = 0;
  tw.delayed_call(0.25f, [&] { ++n; });
  h.step(15);
  EXPECT_EQ(n, 0);
  h.step();
  EXPECT_EQ(n, 1);

  Ease e = Ease::Linear;
  EXPECT_TRUE(parse_ease("OutBack", e));
  EXPECT_EQ(e, Ease::OutBack);
  EXPECT_TRUE(parse_ease("in_out_quad", e));
  EXPECT_EQ(e, Ease::InOutQuad);
  // A name that is not known returns false and logs an error; both CamelCase and snake_case
  // spellings are accepted above.
  EXPECT_FALSE(parse_ease("Wobble", e));
  EXPECT_TRUE(log::contains("unknown ease \"Wobble\"", LogLevel::Error));
  tw.move_local_x(&obj, 1, 0.5f).set_ease("Wobble");  // keeps the default ease
  h.step(16);
  // Half way through the tween, its value must match the default ease at 0.5, which shows that the
  // bad name changed nothing.
  EXPECT_FLOAT_EQ(obj.local_position().x, ease_value(tw.default_ease, 0.5f, 0));

  // With parameter 2, Flash rises to 1 at the middle, which fits the table case that ends back at
  // its start value. OutBack overshoots on the way: about 1.08 at 0.7.
  EXPECT_FLOAT_EQ(ease_value(Ease::Flash, 0.25f, 2), 0.5f);
  EXPECT_FLOAT_EQ(ease_value(Ease::Flash, 0.5f, 2), 1.0f);
  EXPECT_GT(ease_value(Ease::OutBack, 0.7f, 1.70158f), 1.0f);
}

}  // namespace
}  // namespace er
