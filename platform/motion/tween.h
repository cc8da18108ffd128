#pragma once
// Tweens: values driven from their current state to an end value over time,
// updated once per frame in Phase::Tweens on scaled time.
//
//   Tweens& tw = tweens();
//   tw.move_local(piece, {1, 2, 0}, 0.3f).set_ease(Ease::Linear).on_complete([&] { ... });
//   tw.fade(sprite, 0, 0.5f).set_loops(-1, LoopType::Yoyo);
//   Sequence s = tw.sequence();
//   s.append(tw.scale(btn, 0.9f, 0.1f)).append(tw.scale(btn, 1.0f, 0.1f)).append_callback([] { ... });
//   tw.kill(piece);                 // every tween on piece and its components
//
// Rules:
// - A tween reads its start value on its first update (after its delay) and
//   advances by that frame's scaled delta time, also in the frame it was made
//   (one made inside a tween callback starts with the next frame).
// - Its last step assigns the end value exactly (the start value when an even
//   yoyo loop count, or an ease that ends at 0 such as an even Flash, brings it back).
// - Time scale 0 freezes every tween that is not set unscaled.
// - Tweens keep running while their object is inactive; they die when killed,
//   on completion (unless auto-kill is off), or when their target is destroyed.
// - Tweens update in the order they were made, so when two drive the same
//   property the one made later wins.
// - A tween placed in a sequence is driven by that sequence only: set its
//   delay and loops before placing it (they fix its span in the sequence);
//   kill, pause and restart act on the sequence, not on the placed tween;
//   endless loops count once there.
// - kill(target) matches a tween's target, its object (so an object's kill
//   takes the tweens of its components too) and sequences holding either.
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/world.h"

namespace er {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  // Goes to 1 and back `overshoot` times (rounded, at least 1); ends at 1 for
  // an odd count and at 0 for an even one.
  Flash,
};

// Eased progress for t in [0, 1]; `overshoot` is the Back ease's overshoot
// (default 1.70158) or the Flash ease's flash count.
float ease_value(Ease e, float t, float overshoot);
float default_overshoot(Ease e);
// "Linear", "OutBack", "InOutSine", "Flash"... (case and '_' ignored). Unknown
// names log an error and return false.
bool parse_ease(std::string_view name, Ease& out);

// Scene fields of an ease kind: a name as parse_ease reads it.
template <>
struct FieldCodec<Ease> {
  static constexpr const char* type_name = "ease";
  static bool load(Ease& v, const Json& j, LoadContext& ctx);
  static void copy(Ease& d, const Ease& s, const CloneContext&) { d = s; }
  static Json save(const Ease& v);
};

enum class LoopType { Restart, Yoyo };
// Fast: to the absolute target the shortest way per axis. Full: from the
// current angle to the target value as given (may turn more than 360).
enum class RotateMode { Fast, Full };

class Tweens;
// The running tweens of one Tweens service, shared with the handles so that a
// handle that outlives its world reads as dead instead of dangling.
class TweenPool;

// Handle to a tween or sequence: a slot of its pool and that slot's
// generation. An empty or dead handle ignores every call.
class Tween {
 public:
  Tween() = default;

  Tween& set_ease(Ease e);
  Tween& set_ease(Ease e, float overshoot);
  // Unknown name: logged, the ease stays as it was.
  Tween& set_ease(std::string_view name);
  Tween& set_delay(float seconds);
  // count -1: endless.
  Tween& set_loops(int count, LoopType type = LoopType::Restart);
  // false: kept (paused, complete) after the last step, to be restarted or killed.
  Tween& set_auto_kill(bool on);
  // The end value is an offset from the start value.
  Tween& set_relative(bool on = true);
  // Runs on unscaled time (ignores the time scale).
  Tween& set_unscaled(bool on = true);
  Tween& on_complete(std::function<void()> fn);
  Tween& on_update(std::function<void()> fn);
  Tween& on_step_complete(std::function<void()> fn);
  Tween& on_kill(std::function<void()> fn);

  // complete: jump to the end first (end value, completion callback).
  void kill(bool complete = false);
  void complete();
  void pause();
  void play();
  // Back to the start value and playing again (a kept tween can be replayed).
  void restart();
  // Back to the start value, paused.
  void rewind();

  bool valid() const { return pool_ != nullptr; }
  bool is_active() const;    // not killed
  bool is_playing() const;   // active, not paused, not complete
  bool is_complete() const;
  float elapsed() const;     // seconds into the tween, delay included
  float duration() const;    // one loop, without delay

 protected:
  friend class Tweens;
  friend class TweenPool;
  Tween(std::shared_ptr<TweenPool> pool, std::uint32_t slot, std::uint32_t gen)
      : pool_(std::move(pool)), slot_(slot), gen_(gen) {}

  std::shared_ptr<TweenPool> pool_;
  std::uint32_t slot_ = 0;
  std::uint32_t gen_ = 0;
};

class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(Tween t) : Tween(std::move(t)) {}
  // After everything placed so far.
  Sequence& append(Tween t);
  // At the start time of the last appended (or joined) tween.
  Sequence& join(Tween t);
  Sequence& insert(float at, Tween t);
  Sequence& append_interval(float seconds);
  Sequence& prepend_interval(float seconds);
  Sequence& append_callback(std::function<void()> fn);
  Sequence& insert_callback(float at, std::function<void()> fn);
  float total_duration() const;
};

class Tweens : public Service {
 public:
  explicit Tweens(World& w);
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // Transform tweens (target: the object).
  Tween move(GameObject* o, Vec3 to, float d);
  Tween move_x(GameObject* o, float to, float d);
  Tween move_y(GameObject* o, float to, float d);
  Tween move_local(GameObject* o, Vec3 to, float d);
  Tween move_local_x(GameObject* o, float to, float d);
  Tween move_local_y(GameObject* o, float to, float d);
  Tween scale(GameObject* o, Vec3 to, float d);
  Tween scale(GameObject* o, float uniform, float d);
  Tween scale_x(GameObject* o, float to, float d);
  Tween scale_y(GameObject* o, float to, float d);
  // Euler angles in degrees, world or local.
  Tween rotate(GameObject* o, Vec3 to, float d, RotateMode mode = RotateMode::Fast);
  Tween local_rotate(GameObject* o, Vec3 to, float d, RotateMode mode = RotateMode::Fast);
  // About z only, keeping x and y.
  Tween rotate_z(GameObject* o, float to, float d, RotateMode mode = RotateMode::Fast);
  Tween local_rotate_z(GameObject* o, float to, float d, RotateMode mode = RotateMode::Fast);
  // Shakes the local position and returns to it. strength per axis; vibrato:
  // moves per second; randomness: degrees (0..180) a move's direction may
  // turn; fade_out: strength falls to 0 over the tween.
  Tween shake_position(GameObject* o, float d, Vec3 strength, int vibrato = 10, float randomness = 90,
                       bool fade_out = true);
  // Strength on x and y (z stays).
  Tween shake_position(GameObject* o, float d, float strength, int vibrato = 10, float randomness = 90,
                       bool fade_out = true);

  // Any value through a getter and a setter; target and object for kill and
  // for the death of the object.
  Tween to(std::function<float()> get, std::function<void(float)> set, float end, float d,
           const void* target = nullptr, GameObject* object = nullptr);
  Tween to(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float d,
           const void* target = nullptr, GameObject* object = nullptr);
  Tween to(std::function<Color()> get, std::function<void(Color)> set, Color end, float d,
           const void* target = nullptr, GameObject* object = nullptr);

  // Colour, alpha and fill of any component with a `color` (Color) or
  // `fill_amount` (float) member: sprites, UI images, text.
  template <class T>
  Tween color(T* c, Color to, float d) {
    return field(&c->color, to, d, c, &c->game_object());
  }
  template <class T>
  Tween fade(T* c, float alpha, float d) {
    return field(&c->color.a, alpha, d, c, &c->game_object());
  }
  template <class T>
  Tween fill(T* c, float amount, float d) {
    return field(&c->fill_amount, amount, d, c, &c->game_object());
  }

  // Calls fn after `delay` seconds (a tween without a value).
  Tween delayed_call(float delay, std::function<void()> fn, const void* target = nullptr);
  Sequence sequence(const void* target = nullptr);

  // Kills every tween on the target; for an object also those on its
  // components, and sequences that hold any of them. Returns how many.
  int kill(const void* target, bool complete = false);
  // The same for the object and everything below it.
  int kill_tree(GameObject* root, bool complete = false);
  int kill_all(bool complete = false);
  bool is_tweening(const void* target) const;
  std::size_t live_count() const;

  // Ease of tweens that set none (sequences are linear).
  Ease default_ease = Ease::OutQuad;

  // Service plumbing.
  void update();
  void on_object_destroyed(GameObject& o) override;
  void on_component_destroyed(Component& c) override;
  std::mt19937& rng();

 private:
  // A float or colour member of a component, written in place.
  Tween field(float* f, float to, float d, const void* target, GameObject* object);
  Tween field(Color* f, Color to, float d, const void* target, GameObject* object);

  World& world_;
  std::shared_ptr<TweenPool> pool_;
};

// The current world's tweens.
Tweens& tweens();

}  // namespace er
