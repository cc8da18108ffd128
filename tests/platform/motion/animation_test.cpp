// Animation clips from scene data: tracks, events, play control, bad data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/motion/animation.h"
#include "platform/headless.h"
#include "platform/core/registry.h"
#include "platform/draw/sprite.h"

namespace er {
namespace {

// Shared by all listeners and filled in call order, so one comparison checks which events fired,
// in what order and on which frame.
std::vector<std::string> g_calls;

// Receives clip events. Its two operations are registered under the names that the scene's events
// use, and an event finds its target by that name.
class Listener : public Component {
  ER_COMPONENT(Listener, Component)
 public:
  static void describe(Describe<Listener>& d) { d.op("hit", &Listener::hit).op("hold", &Listener::hold); }
  void hit(const std::string& a) {
    g_calls.push_back(a + "@" + std::to_string(world().time().frame_count));
  }
  // Stops the clip at this event and keeps the time it read.
  void hold(const std::string&) {
    auto* a = get_component<Animation>();
    // Must be read before the stop, which sets the clip's time back to 0.
    held_at = a->time("open");
    a->stop();
    g_calls.push_back("hold@" + std::to_string(world().time().frame_count));
  }
  // Negative until an event has stored a time, since clip times start at 0.
  float held_at = -1;
};

// A power of two, so adding it up has no rounding: 32 steps are exactly 0.5 s and events land on
// predictable frames.
constexpr float kDt = 1.0f / 64.0f;

// Keys come in both accepted forms, pairs and objects with time and value. The events of "open"
// are listed out of time order on purpose of the checks: they must still fire by time.
const char* kScene = R"({"objects": [{"name": "door", "components": [
  {"type": "Listener"},
  {"type": "Animation", "play_automatically": false, "clips": [
    {"name": "open", "length": 1,
     "tracks": [
       {"path": "panel", "property": "position", "keys": [[0, [0, 0]], [1, [0, 2]]]},
       {"path": "panel", "property": "rotation.z", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 90}]},
       {"path": "panel/glow", "property": "active", "keys": [[0, false], [0.5, true]]},
       {"path": "panel", "property": "alpha", "keys": [[0, 1], [1, 0.25]]},
       {"path": "panel", "property": "sprite", "keys": [[0, "closed"], [0.75, "open"]]},
       {"path": "panel", "property": "SpriteRenderer.sorting_order", "keys": [[0, 0], [1, 10]]}
     ],
     "events": [{"time": 0.5, "function": "hit", "arg": "half"}, {"time": 0, "function": "hit", "arg": "start"},
                {"time": 1, "function": "hit", "arg": "end"}]},
    {"name": "blink", "length": 0.25, "wrap": "loop",
     "events": [{"time": 0.125, "function": "hit", "arg": "blink"}]}
  ]}],
  "children": [{"name": "panel", "components": [{"type": "SpriteRenderer"}],
                "children": [{"name": "glow", "active": false}]}]}]})";

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the scene is loaded, which looks the component up by its type name.
    component_registry().add<Listener>();
    g_calls.clear();
    log::clear();
    ASSERT_TRUE(h.load_json(kScene));
    anim = w.find_path("door")->get_component<Animation>();
    panel = w.find_path("door/panel");
    ASSERT_NE(anim, nullptr);
  }
  Headless h{1280, 640, kDt};
  // Refers into the headless host, so the host has to be declared first.
  World& w = h.world();
  Animation* anim = nullptr;
  GameObject* panel = nullptr;
};

TEST_F(AnimationTest, EventsFireOnceAtTheirTimeAndTracksLandOnLastKeys) {
  h.step();  // frame 1: nothing plays
  ASSERT_TRUE(anim->play("open"));
  EXPECT_FLOAT_EQ(anim->length("open"), 1.0f);
  // The first step goes from 0 to 1/64 and fires the event at 0 on frame 2. Halfway, the position
  // is at 1 of 2 and the sorting order at 5 of 10, while the sprite name cannot be blended and
  // stays "closed" until its key at 0.75.
  h.step(32);  // frames 2..33: t = 0.5 at frame 33
  EXPECT_EQ(g_calls, (std::vector<std::string>{"start@2", "half@33"}));
  EXPECT_FLOAT_EQ(panel->local_position().y, 1.0f);
  EXPECT_EQ(panel->local_euler_angles().z, 90.0f);
  EXPECT_TRUE(w.find_path("door/panel/glow")->active_self());
  EXPECT_EQ(panel->get_component<SpriteRenderer>()->sprite, "closed");
  EXPECT_EQ(panel->get_component<SpriteRenderer>()->sorting_order, 5);
  EXPECT_TRUE(anim->is_playing("open"));
  h.step(32);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"start@2", "half@33", "end@65"}));
  EXPECT_FALSE(anim->is_playing());
  EXPECT_EQ(panel->local_position(), (Vec3{0, 2, 0}));
  EXPECT_EQ(panel->get_component<SpriteRenderer>()->color.a, 0.25f);
  EXPECT_EQ(panel->get_component<SpriteRenderer>()->sprite, "open");
  EXPECT_EQ(panel->get_component<SpriteRenderer>()->sorting_order, 10);
  // The time returns to 0 at the end, but the object keeps the values of the last keys.
  EXPECT_FLOAT_EQ(anim->time(), 0.0f);
  h.step(20);
  EXPECT_EQ(g_calls.size(), 3u);
  EXPECT_FLOAT_EQ(anim->default_length(), 1.0f);
}

TEST_F(AnimationTest, LoopsFireEachLoopAndTimeSpeedStopControlPlay) {
  anim->play("blink");
  h.step(64);  // 4 loops of 0.25 s
  EXPECT_EQ(g_calls.size(), 4u);
  anim->stop();
  h.step(64);
  EXPECT_EQ(g_calls.size(), 4u);

  g_calls.clear();
  anim->play("open");
  anim->set_time(0.75f);  // skips the events before
  anim->speed = 2;
  h.step(8);
  // Eight steps at double speed cover 0.25 s, from 0.75 to the end. Frame 136 is the 128 frames
  // before plus 8.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"end@136"}));
  EXPECT_EQ(panel->local_position().y, 2.0f);
  // Puts the first keys in place at once, without waiting for a step.
  anim->rewind();
  EXPECT_EQ(panel->local_position().y, 0.0f);
  EXPECT_FLOAT_EQ(anim->time(), 0.0f);

  // Pause at a mark and go on from there later.
  g_calls.clear();
  anim->speed = 1;
  anim->play("open");
  h.step(16);
  float saved = anim->time("open");
  EXPECT_FLOAT_EQ(saved, 0.25f);
  anim->stop();
  EXPECT_FLOAT_EQ(anim->time(), 0.0f);
  h.step(16);
  // Set before playing, which continues from the stored time and does not go back to 0. The event
  // at 0 therefore does not fire a second time.
  anim->set_time("open", saved);
  anim->play("open");
  h.step(16);
  EXPECT_FLOAT_EQ(anim->time(), 0.5f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"start@137", "half@184"}));

  // Frames still go by, but no clip time passes.
  w.set_time_scale(0);
  h.step(10);
  EXPECT_FLOAT_EQ(anim->time(), 0.5f);
}

TEST_F(AnimationTest, AnEventThatStopsTheClipReadsItsOwnTimeAndPlayGoesOnPastIt) {
  ASSERT_TRUE(h.load_json(R"({"objects": [{"name": "cut", "components": [{"type": "Listener"},
    {"type": "Animation", "play_automatically": false, "clips": [{"name": "open", "length": 1,
     "events": [{"time": 0.3, "function": "hold"}, {"time": 0.5, "function": "hit", "arg": "half"}]}]}]}]})"));
  auto* a = w.find_path("cut")->get_component<Animation>();
  auto* l = w.find_path("cut")->get_component<Listener>();
  a->play("open");
  h.step(24);  // frame 20 passes 0.3
  // The step ends at 20/64 = 0.3125, yet the listener must see the event's own time, 0.3.
  EXPECT_FLOAT_EQ(l->held_at, 0.3f);
  EXPECT_FALSE(a->is_playing());
  // Resuming at exactly 0.3 must not fire that event again. The next one is 0.2 s away, or 12.8
  // steps, so it comes on the 13th step after frame 24.
  a->set_time("open", l->held_at);
  a->play("open");
  h.step(24);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"hold@20", "half@37"}));
}

TEST_F(AnimationTest, LoopWrapsInOneStepAtATinyLengthOrAHugeSpeed) {
  ASSERT_TRUE(h.load_json(R"({"objects": [{"name": "tiny", "components": [{"type": "Listener"},
    {"type": "Animation", "clip": "spin", "clips": [{"name": "spin", "length": 1e-10, "wrap": "loop",
      "events": [{"time": 0, "function": "hit", "arg": "t"}]}]}]}]})",
                          "tiny"));
  auto* a = w.find_path("tiny")->get_component<Animation>();
  // One step spans over a hundred million loops, so the time has to wrap by arithmetic and not
  // loop by loop.
  h.step(3);
  EXPECT_LT(a->time(), 1e-10f);
  EXPECT_LE(g_calls.size(), 6u);  // at most the loop each step begins in and the one it ends in
  // A step is now about 4.7e36 s. Divided by the length that gives about 4.7e46 loops, more than a
  // float can hold, and the time must still end inside the clip.
  a->speed = 3e38f;
  h.step(3);
  EXPECT_GE(a->time(), 0.0f);
  EXPECT_LT(a->time(), 1e-10f);
}

TEST_F(AnimationTest, PlaysAutomaticallyWhenEnabledAndStopsWhileInactive) {
  anim->play_automatically = true;
  anim->clip = "blink";
  GameObject* door = w.find_path("door");
  // Automatic play starts on becoming active, so the object is switched off and on after the
  // settings change.
  door->set_active(false);
  door->set_active(true);
  EXPECT_TRUE(anim->is_playing("blink"));
  // Eight steps are 0.125 s, just enough for the one event of the first loop.
  h.step(8);
  EXPECT_EQ(g_calls.size(), 1u);
  door->set_active(false);
  h.step(64);
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(AnimationTest, BadClipDataIsLoggedAndSkipped) {
  // Good and bad entries share one clip, to show that a bad one is dropped alone and the rest
  // still plays. The clip also gives no length.
  ASSERT_TRUE(h.load_json(R"({"objects": [{"name": "bad", "components": [
    {"type": "Listener"},
    {"type": "Animation", "clips": [
      {"name": "c", "wrap": "sideways",
       "tracks": [{"property": "wobble", "keys": [[0, 1]]},
                  {"property": "position.x", "keys": [[-1, 3], "x", [0, 0], [0.5, 4]]},
                  {"path": "nobody", "property": "scale", "keys": [[0, 2]]}],
       "events": [{"time": 0.25}, {"time": 0.25, "function": "missing"}, {"time": 0.5, "function": "hit", "arg": 7}]}
    ]}]}]})",
                          "bad"));
  EXPECT_TRUE(log::contains("unknown track property \"wobble\"", LogLevel::Error));
  EXPECT_TRUE(log::contains("bad key [-1,3]", LogLevel::Error));
  EXPECT_TRUE(log::contains("bad wrap \"sideways\"", LogLevel::Error));
  EXPECT_TRUE(log::contains("bad event {\"time\":0.25}", LogLevel::Error));
  auto* a = w.find_path("bad")->get_component<Animation>();
  ASSERT_EQ(a->clips.size(), 1u);
  EXPECT_FLOAT_EQ(a->clips[0].length, 0.5f);  // from its last key and event
  EXPECT_TRUE(a->is_playing());
  h.step(32);
  EXPECT_EQ(w.find_path("bad")->local_position().x, 4.0f);
  // The track is tried on every step, but the missing object is reported once.
  EXPECT_EQ(log::count("no object at \"nobody\"", LogLevel::Error), 1u);
  EXPECT_TRUE(log::contains("event \"missing\" of clip \"c\" has no receiver", LogLevel::Error));
  // The number 7 reaches the listener as text.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"7@32"}));
  EXPECT_FALSE(a->play("nope"));
  EXPECT_TRUE(log::contains("no clip named \"nope\"", LogLevel::Error));
}

}  // namespace
}  // namespace er
