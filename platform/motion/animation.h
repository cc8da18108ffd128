#pragma once
// Animation clips defined in scene data, played by an Animation component in
// Phase::Animations on scaled time.
//
//   {"type": "Animation", "clip": "open", "play_automatically": false,
//    "clips": [{"name": "open", "length": 1, "wrap": "once",
//               "tracks": [{"path": "panel", "property": "position", "keys": [[0, [0, 0]], [1, [0, 2]]]},
//                          {"path": "panel", "property": "active", "keys": [[0.9, false]]}],
//               "events": [{"time": 0.5, "function": "open_fun", "arg": "2"}]}]}
//
// Tracks act on the animated object or a descendant by path ("" is the object
// itself). Properties: "position", "rotation" (local Euler degrees), "scale",
// each also per axis ("position.x", "rotation.z", "scale.y"); "active";
// "color" and "alpha" (the first component with a "color" field); "sprite"
// (the first component with a "sprite" field); and any declared field as
// "<Type>.<field>" ("SpriteRenderer.sorting_order"). Keys are [time, value]
// or {"time": t, "value": v}. Numbers, vectors and colours are interpolated
// linearly between keys; other values (bool, text) hold from their key on.
//
// Events call a named operation with a text argument on every component of
// the animated object that has it (an error is logged when none has it). An
// event fires once each time play passes its time; one at 0 fires when play
// starts. Inside an event, time() reads the event's time. A looping clip
// fires the events of the loop a step begins in and of the one it ends in;
// loops a long step passes over whole fire none. Wrap modes: "once" (stops
// at the end, holding the last values;
// the time goes back to 0), "loop", "pingpong", "clamp" (keeps playing on
// the last values).
//
// Play advances the clip by that frame's delta time in the frame it was
// called, like tweens. Bad clip data is a logged error that skips the clip,
// track, key or event concerned.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/class_desc.h"
#include "platform/core/component.h"
#include "platform/core/world.h"

namespace er {

enum class WrapMode { Once, Loop, PingPong, Clamp };

struct AnimationKey {
  float time = 0;
  std::vector<float> num;  // numeric values (1..4)
  Json value;              // as written (used for held values)
};

struct AnimationTrack {
  std::string path;
  std::string property;
  std::vector<AnimationKey> keys;  // by time
  bool numeric = true;
};

struct AnimationEvent {
  float time = 0;
  std::string function;
  std::string arg;
};

struct AnimationClip {
  std::string name;
  float length = 0;
  WrapMode wrap = WrapMode::Once;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // by time
};

template <>
struct FieldCodec<AnimationClip> {
  static constexpr const char* type_name = "clip";
  static bool load(AnimationClip& v, const Json& j, LoadContext& ctx);
  static void copy(AnimationClip& d, const AnimationClip& s, const CloneContext&) { d = s; }
  static Json save(const AnimationClip& v);
};

class Animation : public Component {
  ER_COMPONENT(Animation, Component)
 public:
  std::vector<AnimationClip> clips;
  std::string clip;               // the default clip (the first one when empty)
  bool play_automatically = true; // the default clip plays each time the object is enabled
  float speed = 1;

  static void describe(Describe<Animation>& d);

  // Plays a clip. A clip that is playing goes on; a stopped one plays from
  // its time (0, unless set since it stopped). Unknown name: logged, false.
  bool play();
  bool play(std::string_view name);
  // Stops; the picture holds and the time goes back to 0.
  void stop();
  // Back to time 0 (sampled at once); keeps playing if it was.
  void rewind();
  bool is_playing() const { return playing_; }
  bool is_playing(std::string_view name) const;
  const std::string& current_clip() const { return current_; }
  // Seconds into the current clip; setting it skips the events in between.
  float time() const { return time_; }
  void set_time(float t);
  // The same for a clip by name (setting it makes that clip current).
  float time(std::string_view name) const { return name == current_ ? time_ : 0.0f; }
  void set_time(std::string_view name, float t);
  // Applies the current clip at its current time.
  void sample();
  // Length of a clip by name (0 and logged when unknown).
  float length(std::string_view name) const;
  // Length of the default clip (0 without clips).
  float default_length() const;
  const AnimationClip* find_clip(std::string_view name) const;
  const std::string& default_clip() const;

  void on_enable() override;
  void on_disable() override;
  // One step of dt seconds (called by the Animations phase).
  void advance(float dt);

 private:
  void play_op(const std::string& name);
  // The clip, or nullptr with a logged error.
  const AnimationClip* need_clip(std::string_view name) const;
  void apply(const AnimationClip& c, float t);
  void fire_events(const AnimationClip& c, float from, float to);

  std::string current_;
  float time_ = 0;
  float prev_ = -1;   // last time events were fired up to
  bool playing_ = false;
  std::set<std::string> warned_;  // missing track objects already logged
};

// Drives the live Animation components.
class Animations : public Service {
 public:
  explicit Animations(World& w);
  void add(Animation* a);
  void remove(Animation* a);
  void step();
  void on_component_destroyed(Component& c) override;

 private:
  World& world_;
  std::vector<Animation*> list_;
};

}  // namespace er
