#include "platform/motion/tween.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/log.h"

namespace er {
namespace {

constexpr double kEps = 1e-5;
constexpr float kPi = std::numbers::pi_v<float>;

float bounce_out(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

struct EaseName {
  const char* name;
  Ease ease;
};
constexpr EaseName kEaseNames[] = {
    {"linear", Ease::Linear},        {"insine", Ease::InSine},         {"outsine", Ease::OutSine},
    {"inoutsine", Ease::InOutSine},  {"inquad", Ease::InQuad},         {"outquad", Ease::OutQuad},
    {"inoutquad", Ease::InOutQuad},  {"incubic", Ease::InCubic},       {"outcubic", Ease::OutCubic},
    {"inoutcubic", Ease::InOutCubic}, {"inexpo", Ease::InExpo},        {"outexpo", Ease::OutExpo},
    {"inoutexpo", Ease::InOutExpo},  {"inback", Ease::InBack},         {"outback", Ease::OutBack},
    {"inoutback", Ease::InOutBack},  {"inbounce", Ease::InBounce},     {"outbounce", Ease::OutBounce},
    {"inoutbounce", Ease::InOutBounce}, {"flash", Ease::Flash},
};

Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

}  // namespace

// ------------------------------------------------------------------ eases

float default_overshoot(Ease e) { return e == Ease::Flash ? 1.0f : 1.70158f; }

float ease_value(Ease e, float t, float s) {
  if (t <= 0) return 0;
  if (t >= 1) {
    if (e != Ease::Flash) return 1;
    int n = std::max(1, static_cast<int>(std::lround(s)));
    return n % 2 ? 1.0f : 0.0f;
  }
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::InExpo: return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: {
      float u = t - 1;
      return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
      float s2 = s * 1.525f;
      if (t < 0.5f) return (2 * t) * (2 * t) * ((s2 + 1) * 2 * t - s2) / 2;
      float u = 2 * t - 2;
      return (u * u * ((s2 + 1) * u + s2) + 2) / 2;
    }
    case Ease::InBounce: return 1 - bounce_out(1 - t);
    case Ease::OutBounce: return bounce_out(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - bounce_out(1 - 2 * t)) / 2 : (1 + bounce_out(2 * t - 1)) / 2;
    case Ease::Flash: {
      int n = std::max(1, static_cast<int>(std::lround(s)));
      float x = t * static_cast<float>(n);
      float k = std::floor(x);
      float f = x - k;
      return static_cast<int>(k) % 2 == 0 ? f : 1 - f;
    }
  }
  return t;
}

bool parse_ease(std::string_view name, Ease& out) {
  std::string key;
  std::string_view n = name;
  if (n.substr(0, 5) == "Ease.") n.remove_prefix(5);
  for (char ch : n)
    if (ch != '_') key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
  for (const auto& e : kEaseNames)
    if (key == e.name) {
      out = e.ease;
      return true;
    }
  log_error("tween: unknown ease \"" + std::string(name) + "\"");
  return false;
}

bool FieldCodec<Ease>::load(Ease& v, const Json& j, LoadContext&) {
  return j.is_string() && parse_ease(j.get_ref<const std::string&>(), v);
}

Json FieldCodec<Ease>::save(const Ease& v) {
  for (const auto& e : kEaseNames)
    if (e.ease == v) return e.name;
  return nullptr;
}

// ------------------------------------------------------------------- core

double TweenCore::full_duration() const {
  int n = loops < 0 ? 1 : std::max(loops, 1);
  return delay + static_cast<double>(length) * n;
}

void TweenCore::collect_targets(std::vector<const void*>& out) const {
  if (target) out.push_back(target);
  if (object && static_cast<const void*>(object) != target) out.push_back(object);
}

bool TweenCore::go_to(double t) {
  elapsed = t;
  if (t < delay - kEps) {
    if (started) seek(0);
    return false;
  }
  if (!started) {
    started = true;
    capture();
  }
  double tl = std::max(0.0, t - delay);
  int n = loops == 0 ? 1 : loops;
  int k;
  double pos;
  bool done = false;
  if (length <= 0) {
    k = n > 0 ? n - 1 : 0;
    pos = length;
    done = true;
  } else if (n > 0 && tl >= static_cast<double>(length) * n - kEps) {
    k = n - 1;
    pos = length;
    done = true;
  } else {
    k = static_cast<int>(std::floor(tl / length));
    pos = tl - static_cast<double>(k) * length;
  }
  auto mirrored = [&](int loop) { return loop_type == LoopType::Yoyo && loop % 2 == 1; };
  if (k > loop_index) {
    // Finish the loop we were in, then begin the new one.
    seek(mirrored(loop_index) ? 0 : length);
    for (int i = loop_index; i < k; ++i)
      if (step_fn) step_fn();
    loop_index = k;
    if (loop_type == LoopType::Restart) loop_restarted();
  } else if (k < loop_index) {
    loop_index = k;
  }
  seek(mirrored(k) ? length - pos : pos);
  if (done && step_fn && !completed) {
    auto fn = step_fn;
    fn();
  }
  return done;
}

void TweenCore::finish() {
  if (loops < 0) {
    if (!started) {
      started = true;
      capture();
    }
    seek(loop_type == LoopType::Yoyo && loop_index % 2 == 1 ? 0 : length);
    return;
  }
  go_to(full_duration());
}

void TweenCore::rewind_state() {
  if (started) {
    if (loop_type == LoopType::Restart && loop_index > 0) loop_restarted();
    seek(0);
  }
  elapsed = 0;
  loop_index = 0;
  completed = false;
}

namespace {

// A value driven through a getter and a setter.
template <class V>
class ValueCore : public TweenCore {
 public:
  std::function<V()> get;
  std::function<void(V)> set;
  // Adjusts the path after the start value is read (rotation the short way).
  std::function<void(const V& start, V& end)> adjust;
  V given{}, start{}, end{}, final_end{};

  void capture() override {
    start = get();
    end = relative ? start + given : given;
    final_end = end;
    if (adjust) adjust(start, end);
  }
  void seek(double pos) override {
    float p = length > 0 ? static_cast<float>(pos / length) : 1.0f;
    float e = ease_value(ease, p, overshoot);
    if (e == 1.0f) set(final_end);
    else if (e == 0.0f) set(start);
    else set(lerp(start, end, e));
  }
};

// Moves the local position along random offsets and back to its start.
class ShakeCore : public TweenCore {
 public:
  GameObject* obj = nullptr;
  Vec3 strength;
  int vibrato = 10;
  float randomness = 90;
  bool fade_out = true;
  std::mt19937* rng = nullptr;
  Vec3 base;
  std::vector<Vec3> points;

  void capture() override {
    base = obj->local_position();
    int moves = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato) * length)));
    std::uniform_real_distribution<float> spread(-randomness, randomness);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    points.assign(1, Vec3{});
    float angle = std::uniform_real_distribution<float>(0, 360)(*rng);
    for (int i = 1; i < moves; ++i) {
      float fall = fade_out ? 1.0f - static_cast<float>(i) / static_cast<float>(moves) : 1.0f;
      float rad = angle * kPi / 180.0f;
      points.push_back({std::cos(rad) * strength.x * fall, std::sin(rad) * strength.y * fall,
                        unit(*rng) * strength.z * fall});
      angle += 180.0f + spread(*rng);
    }
    points.push_back(Vec3{});
  }
  void seek(double pos) override {
    if (points.size() < 2) return;
    double p = length > 0 ? pos / length : 1.0;
    if (p <= 0 || p >= 1) {
      obj->set_local_position(base);
      return;
    }
    double x = p * static_cast<double>(points.size() - 1);
    auto i = static_cast<std::size_t>(x);
    float f = static_cast<float>(x - static_cast<double>(i));
    obj->set_local_position(base + lerp(points[i], points[i + 1], f));
  }
};

// A callback after a delay.
class CallCore : public TweenCore {
 public:
  void seek(double) override {}
};

// Tweens and callbacks placed at times.
class SequenceCore : public TweenCore {
 public:
  struct Entry {
    double at;
    std::shared_ptr<TweenCore> tween;  // null: a callback
    std::function<void()> call;
  };
  std::vector<Entry> entries;
  double last_start = 0;
  double prev = -1;

  void seek(double pos) override {
    bool fwd = pos >= prev;
    if (fwd) {
      for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        if (!e.tween) {
          if (prev + kEps < e.at && e.at <= pos + kEps) {
            auto fn = e.call;
            fn();
            if (killed) return;
          }
          continue;
        }
        TweenCore& c = *e.tween;
        double end = e.at + c.full_duration();
        if (pos + kEps < e.at || prev > end) continue;
        bool done = c.go_to(std::min(pos - e.at, c.full_duration()));
        if (c.update_fn) c.update_fn();
        if (done && !c.completed) {
          c.completed = true;
          if (c.complete_fn) {
            auto fn = c.complete_fn;
            fn();
            if (killed) return;
          }
        }
      }
    } else {
      for (std::size_t i = entries.size(); i-- > 0;) {
        Entry& e = entries[i];
        if (!e.tween) continue;
        TweenCore& c = *e.tween;
        double end = e.at + c.full_duration();
        if (pos > end || prev < e.at) continue;
        c.completed = false;
        c.go_to(std::max(pos - e.at, 0.0));
        if (c.update_fn) c.update_fn();
      }
    }
    prev = pos;
  }
  void loop_restarted() override {
    seek(0);
    prev = -1;
    for (Entry& e : entries)
      if (e.tween) e.tween->completed = false;
  }
  void rewind_state() override {
    TweenCore::rewind_state();
    prev = -1;
    for (Entry& e : entries)
      if (e.tween) e.tween->completed = false;
  }
  bool matches(const void* t) const override {
    if (TweenCore::matches(t)) return true;
    for (const Entry& e : entries)
      if (e.tween && e.tween->matches(t)) return true;
    return false;
  }
  void collect_targets(std::vector<const void*>& out) const override {
    TweenCore::collect_targets(out);
    for (const Entry& e : entries)
      if (e.tween) e.tween->collect_targets(out);
  }
  void mark_killed() override {
    killed = true;
    for (Entry& e : entries)
      if (e.tween) e.tween->mark_killed();
  }
};

SequenceCore* as_sequence(TweenCore* c) { return dynamic_cast<SequenceCore*>(c); }

}  // namespace

// ----------------------------------------------------------------- handle

Tween& Tween::set_ease(Ease e) {
  if (core_) {
    core_->ease = e;
    core_->overshoot = default_overshoot(e);
  }
  return *this;
}

Tween& Tween::set_ease(Ease e, float overshoot) {
  if (core_) {
    core_->ease = e;
    core_->overshoot = overshoot;
  }
  return *this;
}

Tween& Tween::set_ease(std::string_view name) {
  Ease e;
  if (core_ && parse_ease(name, e)) set_ease(e);
  return *this;
}

Tween& Tween::set_delay(float s) {
  if (core_) core_->delay = std::max(0.0f, s);
  return *this;
}

Tween& Tween::set_loops(int count, LoopType type) {
  if (core_) {
    core_->loops = count < 0 ? -1 : std::max(count, 1);
    core_->loop_type = type;
  }
  return *this;
}

Tween& Tween::set_auto_kill(bool on) {
  if (core_) core_->auto_kill = on;
  return *this;
}
Tween& Tween::set_relative(bool on) {
  if (core_) core_->relative = on;
  return *this;
}
Tween& Tween::set_unscaled(bool on) {
  if (core_) core_->unscaled = on;
  return *this;
}
Tween& Tween::on_complete(std::function<void()> fn) {
  if (core_) core_->complete_fn = std::move(fn);
  return *this;
}
Tween& Tween::on_update(std::function<void()> fn) {
  if (core_) core_->update_fn = std::move(fn);
  return *this;
}
Tween& Tween::on_step_complete(std::function<void()> fn) {
  if (core_) core_->step_fn = std::move(fn);
  return *this;
}
Tween& Tween::on_kill(std::function<void()> fn) {
  if (core_) core_->kill_fn = std::move(fn);
  return *this;
}

namespace {
// Handles of nested tweens act on nothing: their sequence drives them.
bool controllable(const std::shared_ptr<TweenCore>& c) { return c && c->owner && !c->killed && !c->nested; }
}  // namespace

void Tween::kill(bool complete) {
  if (!controllable(core_)) return;
  core_->owner->kill_core(*core_, complete);
}

void Tween::complete() {
  if (!controllable(core_) || core_->completed) return;
  core_->finish();
  core_->completed = true;
  core_->playing = false;
  if (core_->complete_fn) {
    auto fn = core_->complete_fn;
    fn();
  }
  if (core_->auto_kill && core_->completed) kill();
}

void Tween::pause() {
  if (controllable(core_)) core_->playing = false;
}
void Tween::play() {
  if (controllable(core_) && !core_->completed) core_->playing = true;
}
void Tween::restart() {
  if (!controllable(core_)) return;
  core_->rewind_state();
  core_->playing = true;
}
void Tween::rewind() {
  if (!controllable(core_)) return;
  core_->rewind_state();
  core_->playing = false;
}

bool Tween::is_active() const { return core_ && !core_->killed; }
bool Tween::is_playing() const { return is_active() && core_->playing && !core_->completed; }
bool Tween::is_complete() const { return core_ && core_->completed; }
float Tween::elapsed() const { return core_ ? static_cast<float>(core_->elapsed) : 0.0f; }
float Tween::duration() const { return core_ ? core_->length : 0.0f; }

// --------------------------------------------------------------- sequence

namespace {
bool placeable(SequenceCore* s, const Tween& t) {
  if (!s || s->killed) return false;
  if (!t.valid() || t.core()->killed || t.core()->nested || t.core() == s) {
    log_error("sequence: a tween that is empty, killed or already placed cannot be added");
    return false;
  }
  return true;
}

void place(SequenceCore* s, double at, const Tween& t) {
  TweenCore& c = *t.core();
  c.nested = true;
  if (c.loops < 0) c.loops = 1;
  c.playing = true;
  s->entries.push_back({at, t.shared(), nullptr});
  s->last_start = at;
  s->length = static_cast<float>(std::max(static_cast<double>(s->length), at + c.full_duration()));
}
}  // namespace

Sequence& Sequence::append(Tween t) {
  auto* s = as_sequence(core_.get());
  if (placeable(s, t)) place(s, s->length, t);
  return *this;
}

Sequence& Sequence::join(Tween t) {
  auto* s = as_sequence(core_.get());
  if (placeable(s, t)) place(s, s->last_start, t);
  return *this;
}

Sequence& Sequence::insert(float at, Tween t) {
  auto* s = as_sequence(core_.get());
  if (placeable(s, t)) place(s, std::max(0.0f, at), t);
  return *this;
}

Sequence& Sequence::append_interval(float seconds) {
  if (auto* s = as_sequence(core_.get())) s->length += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::prepend_interval(float seconds) {
  auto* s = as_sequence(core_.get());
  if (!s || seconds <= 0) return *this;
  for (auto& e : s->entries) e.at += seconds;
  s->last_start += seconds;
  s->length += seconds;
  return *this;
}

Sequence& Sequence::append_callback(std::function<void()> fn) {
  if (auto* s = as_sequence(core_.get())) s->entries.push_back({s->length, nullptr, std::move(fn)});
  return *this;
}

Sequence& Sequence::insert_callback(float at, std::function<void()> fn) {
  if (auto* s = as_sequence(core_.get())) {
    at = std::max(0.0f, at);
    s->entries.push_back({at, nullptr, std::move(fn)});
    s->length = std::max(s->length, at);
  }
  return *this;
}

float Sequence::total_duration() const { return core_ ? static_cast<float>(core_->full_duration()) : 0.0f; }

// ---------------------------------------------------------------- service

Tweens::Tweens(World& w) : world_(w) {
  w.add_phase_hook(Phase::Tweens, [this] { update(); });
}

Tweens::~Tweens() {
  // Handles may outlive the world: leave them dead, not dangling.
  for (auto& c : list_) {
    c->mark_killed();
    c->owner = nullptr;
  }
}

Tweens& tweens() { return World::current().service<Tweens>(); }

void Tweens::track(TweenCore& c) {
  std::vector<const void*> ts;
  c.collect_targets(ts);
  for (const void* t : ts) ++targets_[t];
}

void Tweens::untrack(TweenCore& c) {
  std::vector<const void*> ts;
  c.collect_targets(ts);
  for (const void* t : ts) {
    auto it = targets_.find(t);
    if (it != targets_.end() && --it->second <= 0) targets_.erase(it);
  }
}

Tween Tweens::add(std::shared_ptr<TweenCore> c) {
  c->owner = this;
  c->ease = default_ease;
  c->overshoot = default_overshoot(default_ease);
  track(*c);
  list_.push_back(c);
  return Tween(std::move(c));
}

template <class V>
Tween Tweens::make(std::function<V()> get, std::function<void(V)> set, V end, float d, const void* target,
                   GameObject* object) {
  auto c = std::make_shared<ValueCore<V>>();
  c->get = std::move(get);
  c->set = std::move(set);
  c->given = end;
  c->length = std::max(0.0f, d);
  c->target = target;
  c->object = object;
  return add(std::move(c));
}

namespace {
bool check_object(GameObject* o, const char* what) {
  if (o && !o->destroyed()) return true;
  log_error(std::string("tween ") + what + ": no object");
  return false;
}

void shortest_way(const Vec3& s, Vec3& e) {
  auto wrap = [](float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return from + d;
  };
  e = {wrap(s.x, e.x), wrap(s.y, e.y), wrap(s.z, e.z)};
}
}  // namespace

Tween Tweens::vec_tween(GameObject* o, Vec3Get get, Vec3Set set, Vec3 to, float d, const char* what) {
  if (!check_object(o, what)) return {};
  return make<Vec3>([o, get] { return (o->*get)(); }, [o, set](Vec3 v) { (o->*set)(v); }, to, d, o, o);
}

Tween Tweens::axis_tween(GameObject* o, Vec3Get get, Vec3Set set, float Vec3::*axis, float to, float d,
                         const char* what) {
  if (!check_object(o, what)) return {};
  return make<float>([o, get, axis] { return (o->*get)().*axis; },
                     [o, get, set, axis](float v) {
                       Vec3 p = (o->*get)();
                       p.*axis = v;
                       (o->*set)(p);
                     },
                     to, d, o, o);
}

Tween Tweens::move(GameObject* o, Vec3 to, float d) {
  return vec_tween(o, &GameObject::position, &GameObject::set_position, to, d, "move");
}
Tween Tweens::move_x(GameObject* o, float to, float d) {
  return axis_tween(o, &GameObject::position, &GameObject::set_position, &Vec3::x, to, d, "move_x");
}
Tween Tweens::move_y(GameObject* o, float to, float d) {
  return axis_tween(o, &GameObject::position, &GameObject::set_position, &Vec3::y, to, d, "move_y");
}
Tween Tweens::move_local(GameObject* o, Vec3 to, float d) {
  return vec_tween(o, &GameObject::local_position, &GameObject::set_local_position, to, d, "move_local");
}
Tween Tweens::move_local_x(GameObject* o, float to, float d) {
  return axis_tween(o, &GameObject::local_position, &GameObject::set_local_position, &Vec3::x, to, d,
                    "move_local_x");
}
Tween Tweens::move_local_y(GameObject* o, float to, float d) {
  return axis_tween(o, &GameObject::local_position, &GameObject::set_local_position, &Vec3::y, to, d,
                    "move_local_y");
}
Tween Tweens::scale(GameObject* o, Vec3 to, float d) {
  return vec_tween(o, &GameObject::local_scale, &GameObject::set_local_scale, to, d, "scale");
}
Tween Tweens::scale(GameObject* o, float uniform, float d) { return scale(o, Vec3{uniform, uniform, uniform}, d); }
Tween Tweens::scale_x(GameObject* o, float to, float d) {
  return axis_tween(o, &GameObject::local_scale, &GameObject::set_local_scale, &Vec3::x, to, d, "scale_x");
}
Tween Tweens::scale_y(GameObject* o, float to, float d) {
  return axis_tween(o, &GameObject::local_scale, &GameObject::set_local_scale, &Vec3::y, to, d, "scale_y");
}

Tween Tweens::rotate(GameObject* o, Vec3 to, float d, RotateMode mode) {
  Tween t = vec_tween(o, &GameObject::euler_angles, &GameObject::set_euler_angles, to, d, "rotate");
  if (t.valid() && mode == RotateMode::Fast) static_cast<ValueCore<Vec3>*>(t.core())->adjust = shortest_way;
  return t;
}

Tween Tweens::local_rotate(GameObject* o, Vec3 to, float d, RotateMode mode) {
  Tween t = vec_tween(o, &GameObject::local_euler_angles, &GameObject::set_local_euler_angles, to, d, "local_rotate");
  if (t.valid() && mode == RotateMode::Fast) static_cast<ValueCore<Vec3>*>(t.core())->adjust = shortest_way;
  return t;
}

Tween Tweens::rotate_z(GameObject* o, float to, float d, RotateMode mode) {
  if (!check_object(o, "rotate_z")) return {};
  Vec3 e = o->euler_angles();
  return rotate(o, {e.x, e.y, to}, d, mode);
}

Tween Tweens::local_rotate_z(GameObject* o, float to, float d, RotateMode mode) {
  if (!check_object(o, "local_rotate_z")) return {};
  Vec3 e = o->local_euler_angles();
  return local_rotate(o, {e.x, e.y, to}, d, mode);
}

Tween Tweens::shake_position(GameObject* o, float d, Vec3 strength, int vibrato, float randomness, bool fade_out) {
  if (!check_object(o, "shake_position")) return {};
  auto c = std::make_shared<ShakeCore>();
  c->obj = o;
  c->strength = strength;
  c->vibrato = std::max(1, vibrato);
  c->randomness = std::clamp(randomness, 0.0f, 180.0f);
  c->fade_out = fade_out;
  c->rng = &rng_;
  c->length = std::max(0.0f, d);
  c->target = o;
  c->object = o;
  Tween t = add(std::move(c));
  t.set_ease(Ease::Linear);
  return t;
}

Tween Tweens::shake_position(GameObject* o, float d, float strength, int vibrato, float randomness, bool fade_out) {
  return shake_position(o, d, Vec3{strength, strength, 0}, vibrato, randomness, fade_out);
}

Tween Tweens::to(std::function<float()> get, std::function<void(float)> set, float end, float d, const void* target,
                 GameObject* object) {
  return make<float>(std::move(get), std::move(set), end, d, target, object);
}
Tween Tweens::to(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float d, const void* target,
                 GameObject* object) {
  return make<Vec3>(std::move(get), std::move(set), end, d, target, object);
}
Tween Tweens::to(std::function<Color()> get, std::function<void(Color)> set, Color end, float d, const void* target,
                 GameObject* object) {
  return make<Color>(std::move(get), std::move(set), end, d, target, object);
}

Tween Tweens::delayed_call(float delay, std::function<void()> fn, const void* target) {
  auto c = std::make_shared<CallCore>();
  c->target = target;
  Tween t = add(std::move(c));
  t.set_delay(delay).on_complete(std::move(fn));
  return t;
}

Sequence Tweens::sequence(const void* target) {
  auto c = std::make_shared<SequenceCore>();
  c->target = target;
  add(c);
  c->ease = Ease::Linear;
  return Sequence(std::move(c));
}

void Tweens::kill_core(TweenCore& c, bool complete) {
  if (c.killed) return;
  if (complete && !c.completed) {
    c.finish();
    c.completed = true;
    if (c.complete_fn) {
      auto fn = c.complete_fn;
      fn();
    }
    if (c.killed) return;
  }
  untrack(c);
  c.mark_killed();
  c.playing = false;
  if (c.kill_fn) {
    auto fn = c.kill_fn;
    fn();
  }
}

int Tweens::kill(const void* target, bool complete) {
  if (!target || !targets_.count(target)) return 0;
  int n = 0;
  for (std::size_t i = 0; i < list_.size(); ++i) {
    TweenCore* c = list_[i].get();
    if (c->killed || c->nested || !c->matches(target)) continue;
    kill_core(*c, complete);
    ++n;
  }
  return n;
}

int Tweens::kill_tree(GameObject* root, bool complete) {
  if (!root) return 0;
  std::vector<const void*> objs;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (targets_.count(o)) objs.push_back(o);
    for (std::size_t i = 0; i < o->child_count(); ++i) stack.push_back(o->child(i));
  }
  int n = 0;
  for (const void* o : objs) n += kill(o, complete);
  return n;
}

int Tweens::kill_all(bool complete) {
  int n = 0;
  for (std::size_t i = 0; i < list_.size(); ++i) {
    TweenCore* c = list_[i].get();
    if (c->killed || c->nested) continue;
    kill_core(*c, complete);
    ++n;
  }
  return n;
}

bool Tweens::is_tweening(const void* target) const {
  if (!target || !targets_.count(target)) return false;
  for (auto& c : list_)
    if (!c->killed && !c->nested && c->playing && !c->completed && c->matches(target)) return true;
  return false;
}

std::size_t Tweens::live_count() const {
  std::size_t n = 0;
  for (auto& c : list_)
    if (!c->killed && !c->nested) ++n;
  return n;
}

void Tweens::update() {
  const float sdt = world_.time().delta_time;
  const float udt = world_.time().unscaled_delta_time;
  const std::size_t n = list_.size();
  for (std::size_t i = 0; i < n; ++i) {
    TweenCore* c = list_[i].get();
    if (c->killed || c->nested || !c->playing || c->completed) continue;
    float dt = c->unscaled ? udt : sdt;
    if (dt <= 0) continue;
    bool done = c->go_to(c->elapsed + dt);
    if (c->killed) continue;
    if (c->update_fn) c->update_fn();
    if (!done || c->killed) continue;
    c->completed = true;
    c->playing = false;
    if (c->complete_fn) {
      auto fn = c->complete_fn;
      fn();
    }
    if (c->auto_kill && c->completed) kill_core(*c, false);
  }
  std::erase_if(list_, [](const std::shared_ptr<TweenCore>& c) { return c->killed || c->nested; });
}

void Tweens::on_object_destroyed(GameObject& o) {
  if (targets_.count(&o)) kill(&o, false);
}

void Tweens::on_component_destroyed(Component& c) {
  if (targets_.count(&c)) kill(&c, false);
}

}  // namespace er
