/*
 * Changes transforms, members and getter/setter values over time, alone or arranged in sequences,
 * from one pool of records stepped in the Tweens phase of the world. The Tweens methods append a
 * record and return a handle, whose setters adjust that record. When the delay is over the start
 * value is read once; after that, elapsed time is turned into a loop number and a place in the
 * loop, eased, and written to the object, member or setter. A sequence is itself a record, and it
 * moves its nested records along the same path. Killing marks records dead, and a later update
 * removes them.
 */
#include "platform/motion/tween.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <unordered_map>

#include "platform/core/log.h"

namespace er {
namespace {

// Slack in seconds for time comparisons, so that rounding in the summed frame times does not hold
// back an end or a callback by a frame.
constexpr double kEps = 1e-5;
constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas joined end to end, each shifted to its own centre. They meet because n is d
// squared: at t = 1 / d the first gives 1, and the second gives 0.25 + 0.75.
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
// Names are lower case and without underscores, since parse_ease reduces its input to that form
// before comparing.
constexpr EaseName kEaseNames[] = {
    {"linear", Ease::Linear},        {"insine", Ease::InSine},         {"outsine", Ease::OutSine},
    {"inoutsine", Ease::InOutSine},  {"inquad", Ease::InQuad},         {"outquad", Ease::OutQuad},
    {"inoutquad", Ease::InOutQuad},  {"incubic", Ease::InCubic},       {"outcubic", Ease::OutCubic},
    {"inoutcubic", Ease::InOutCubic}, {"inexpo", Ease::InExpo},        {"outexpo", Ease::OutExpo},
    {"inoutexpo", Ease::InOutExpo},  {"inback", Ease::InBack},         {"outback", Ease::OutBack},
    {"inoutback", Ease::InOutBack},  {"inbounce", Ease::InBounce},     {"outbounce", Ease::OutBounce},
    {"inoutbounce", Ease::InOutBounce}, {"flash", Ease::Flash},
};

// The eases, inlined into the frame loop.
[[gnu::always_inline]] inline float ease_at(Ease e, float t, float s) {
  // The ends are returned as exact 0 and 1, which value_at compares against to show the exact
  // start and end values.
  if (t <= 0) return 0;
  if (t >= 1) {
    if (e != Ease::Flash) return 1;
    // For Flash, s is the number of passes between start and end. An odd number finishes at the
    // end value, an even one back at the start.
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
    // Here s is the overshoot: the curve is below 0 until t reaches s / (s + 1), about 0.63 for
    // the default.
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
      // Even passes rise and odd ones fall. With n = 2 and t = 0.75, x is 1.5, so the second pass
      // is half done and the result is 0.5.
      int n = std::max(1, static_cast<int>(std::lround(s)));
      float x = t * static_cast<float>(n);
      float k = std::floor(x);
      float f = x - k;
      return static_cast<int>(k) % 2 == 0 ? f : 1 - f;
    }
  }
  return t;
}

}  // namespace

// ------------------------------------------------------------------ eases

float default_overshoot(Ease e) { return e == Ease::Flash ? 1.0f : 1.70158f; }

float ease_value(Ease e, float t, float s) { return ease_at(e, t, s); }

// "Ease.InOut_Quad" is looked up as "inoutquad". The prefix must match in case, the rest need not.
// On failure the name is logged and `out` keeps its value.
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
  // A value that is not a string fails without a log line; an unknown name is logged by
  // parse_ease.
  return j.is_string() && parse_ease(j.get_ref<const std::string&>(), v);
}

Json FieldCodec<Ease>::save(const Ease& v) {
  for (const auto& e : kEaseNames)
    if (e.ease == v) return e.name;
  // A value missing from the table is saved as null, which load refuses.
  return nullptr;
}

// ------------------------------------------------------------------- pool
//
// Running tweens are records in one array, in the order they were made; the
// frame loop walks it with no allocation and no indirect call for the common
// kinds (transform and member values). Handles name a slot, which maps to the
// record's place in the array and carries a generation, so a handle whose
// tween is gone (and whose slot was reused) reads as dead. Callbacks,
// getter/setter values, shakes and sequences keep their data in a side
// record. User code run from here may make or kill tweens: records are named
// by index and looked up again after every call out, and the array is only
// compacted at the end of a frame's update, when nothing else is running.

namespace tween_detail {

// The order matters: dims looks sizes up by position, and add gives a side record to the kinds
// from GetFloat on.
enum class Kind : std::uint8_t {
  LocalPos, LocalPosX, LocalPosY, Pos, PosX, PosY, Scale, ScaleX, ScaleY, Rot, LocalRot,
  FloatField, ColorField,    // a member written in place
  GetFloat, GetVec, GetColor,  // through a getter and a setter
  Shake, Call, Seq,
};

enum : std::uint16_t {
  kKilled = 1,
  kPaused = 2,
  kCompleted = 4,
  kNested = 8,     // driven by a sequence
  kStarted = 16,   // start value read
  kRelative = 32,
  kUnscaled = 64,
  kKeep = 128,     // auto-kill off
  kShortWay = 256, // rotation the short way
  kSlow = 512,     // has a side record (callbacks, getter, shake, sequence)
};
// Records with one of these flags are not advanced by update itself; nested ones move when their
// sequence does.
constexpr std::uint16_t kIdle = kKilled | kPaused | kCompleted | kNested;
constexpr std::uint32_t kNoSlot = UINT32_MAX;

// One item on a sequence's timeline, `at` seconds from its start. It names a slot and not an
// index, because compact moves records.
struct Entry {
  double at;
  std::uint32_t slot;  // kNoSlot: a callback
  std::function<void()> call;
};

// Reached through a pointer, so its address stays the same when the record array grows or is
// compacted. seek_sequence relies on this while outside code runs.
struct Extra {
  std::function<void()> complete_fn, update_fn, step_fn, kill_fn;
  std::function<float()> get_f;
  std::function<void(float)> set_f;
  std::function<Vec3()> get_v;
  std::function<void(Vec3)> set_v;
  std::function<Color()> get_c;
  std::function<void(Color)> set_c;
  // Shake.
  Vec3 strength;
  int vibrato = 10;
  float randomness = 90;
  bool fade_out = true;
  // Offsets from the start position, filled by capture; the first and last are zero, so a shake
  // begins and ends in place.
  std::vector<Vec3> points;
  // Sequence.
  std::vector<Entry> entries;
  // Start of the tween placed last, which is where join puts the next one.
  double last_start = 0;
  // Position the sequence was last moved to. -1 means not played yet, so that a callback at 0
  // still counts as ahead.
  double prev = -1;
};

struct Rec {
  double elapsed = 0;  // delay included
  void* out = nullptr; // the GameObject, or the member of a field tween
  float delay = 0;
  float length = 0;    // one loop
  float overshoot = 1.70158f;
  // -1 repeats without end.
  int loops = 1;
  int loop_index = 0;
  Kind kind = Kind::Call;
  Ease ease = Ease::OutQuad;
  LoopType loop_type = LoopType::Restart;
  std::uint16_t flags = 0;
  // Values (1, 3 or 4 floats used); `end` holds the given end until the
  // start is read; `fin` is the end as given (before the short way).
  float start[4]{}, end[4]{}, fin[4]{};
  const void* target = nullptr;  // what kill(target) matches
  GameObject* object = nullptr;  // the object whose tweens these are
  std::uint32_t slot = 0;
  std::unique_ptr<Extra> extra;
};

// The fixed point a handle refers to while its record moves. The generation rises on reuse, which
// tells old handles from new ones.
struct Slot {
  std::uint32_t index;  // kNoSlot: released
  std::uint32_t gen;
  bool completed;       // of the released tween
};

// Floats of a kind's value.
inline int dims(Kind k) {
  // One entry per Kind, in the order of the enum; a kind added there needs its size at the same
  // place here.
  static constexpr std::uint8_t kDims[] = {3, 1, 1, 3, 1, 1, 3, 1, 1, 3, 3, 1, 4, 1, 3, 4, 3, 0, 0};
  return kDims[static_cast<int>(k)];
}

// Minus zero is refused because its sign would carry through the products and break the
// bit-for-bit match.
inline bool plus_zero(float a) { return a == 0 && !std::signbit(a); }

// Quat::from_euler, bit for bit, with the work of the zero x and y turns
// skipped: the identity times the turn about z, written out.
[[gnu::always_inline]] inline Quat euler_quat(Vec3 e) {
  if (!plus_zero(e.x) || !plus_zero(e.y)) return Quat::from_euler(e);
  const float h = e.z * (kPi / 180.0f) * 0.5f;
  const float s = std::sin(h), c = std::cos(h);
  // The products with 0 and with the identity stay written out: they decide the signs of zeros in
  // the result.
  const Quat q{0 * s, 0 * s, 1 * s, c};
  const Quat id{};
  return {id.w * q.x + id.x * q.w + id.y * q.z - id.z * q.y, id.w * q.y - id.x * q.z + id.y * q.w + id.z * q.x,
          id.w * q.z + id.x * q.y - id.y * q.x + id.z * q.w, id.w * q.w - id.x * q.x - id.y * q.y - id.z * q.z};
}

inline Vec3 v3(const float* v) { return {v[0], v[1], v[2]}; }
inline void put(float* d, float v) { d[0] = v; }
inline void put(float* d, Vec3 v) { d[0] = v.x; d[1] = v.y; d[2] = v.z; }
inline void put(float* d, Color c) { d[0] = c.r; d[1] = c.g; d[2] = c.b; d[3] = c.a; }

// Rewrites the end angles to the equivalent ones nearest the start. From 350 to 10 the difference
// of -340 becomes 20, so the end is 370. An exact half turn goes in the positive direction.
void shortest_way(const float* s, float* e) {
  for (int i = 0; i < 3; ++i) {
    float d = std::fmod(e[i] - s[i], 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    e[i] = s[i] + d;
  }
}

}  // namespace tween_detail

using namespace tween_detail;

// Shared by the service and its handles, so a handle can still look its slot up after the service
// is gone. It has to be owned by a shared_ptr for `handle` to work.
class TweenPool : public std::enable_shared_from_this<TweenPool> {
 public:
  bool alive = true;  // false once its service is gone
  std::vector<Rec> recs;
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free_slots;
  // Lets kill, is_tweening and the destruction hooks skip the walk over the records when nothing
  // names the target.
  std::unordered_map<const void*, int> targets;  // tweens alive per target (nested included)
  // The seed is fixed, so the same order of draws gives the same numbers in every run. Tweens::rng
  // hands out this same generator.
  std::mt19937 rng{12345};
  int busy = 0;          // calls in progress that name records by index
  std::size_t dead = 0;  // killed records not yet removed

  // Counts a running call for the length of a scope. update holds one itself, so a count of 1
  // there means it was not entered from another call.
  struct Busy {
    TweenPool& p;
    explicit Busy(TweenPool& pool) : p(pool) { ++p.busy; }
    ~Busy() { --p.busy; }
  };

  // The record of a handle: its index, or -1 (empty, released, other pool).
  static long index_of(const Tween& t) {
    // The bounds check comes first, and then the generation, since the slot may by now serve
    // another tween.
    if (!t.pool_ || t.slot_ >= t.pool_->slots.size()) return -1;
    const Slot& s = t.pool_->slots[t.slot_];
    return s.gen == t.gen_ && s.index != kNoSlot ? static_cast<long>(s.index) : -1;
  }
  static Rec* of(const Tween& t) {
    // The pointer holds until a record is added or the array is compacted; do not keep it across a
    // call to outside code.
    long i = index_of(t);
    return i < 0 ? nullptr : &t.pool_->recs[static_cast<std::size_t>(i)];
  }
  // Handles of nested tweens act on nothing: their sequence drives them.
  static bool controllable(const Tween& t) {
    const Rec* r = of(t);
    return r && t.pool_->alive && !(r->flags & (kKilled | kNested));
  }
  static bool same_pool(const Tween& a, const Tween& b) { return a.pool_ == b.pool_; }
  static Extra& extra(Rec& r) {
    if (!r.extra) {
      r.extra = std::make_unique<Extra>();
      // kSlow takes the record off the short path of update, so its callbacks are seen by frame.
      r.flags |= kSlow;
    }
    return *r.extra;
  }

  Tween add(Kind k, Ease ease, float d, const void* target, GameObject* object, void* out);
  Tween handle(std::size_t i) {
    const std::uint32_t s = recs[i].slot;
    return Tween(shared_from_this(), s, slots[s].gen);
  }

  // Delay plus the loops, with an endless tween counted as one loop. Delay 0.5, length 2 and 3
  // loops make 6.5.
  static double full_duration(const Rec& r) {
    int n = r.loops < 0 ? 1 : std::max(r.loops, 1);
    return r.delay + static_cast<double>(r.length) * n;
  }
  template <bool Plain = false>
  bool go_to(std::size_t i, double t);
  void seek(std::size_t i, double pos);
  void capture(std::size_t i);
  void finish(std::size_t i);
  void rewind_state(std::size_t i);
  void loop_restarted(std::size_t i);
  void seek_shake(std::size_t i, double pos);
  void seek_sequence(std::size_t i, double pos);
  void clear_nested_completed(std::size_t i);
  // Calls one of the record's callbacks (a copy: it may replace itself).
  void call(std::size_t i, std::function<void()> Extra::*fn) {
    Extra* x = recs[i].extra.get();
    // Both a missing side record and an unset callback are fine here and do nothing.
    if (!x || !(x->*fn)) return;
    auto f = x->*fn;
    f();
  }

  bool matches(std::size_t i, const void* t) const;
  void collect_targets(std::size_t i, std::vector<const void*>& out) const;
  void track(std::size_t i);
  void untrack(std::size_t i);
  void mark_killed(std::size_t i);
  void kill_core(std::size_t i, bool complete);
  int kill(const void* target, bool complete);

  void frame(std::size_t i, double t);
  void update(float sdt, float udt);
  void compact();
  void detach();

};

Tween TweenPool::add(Kind k, Ease ease, float d, const void* target, GameObject* object, void* out) {
  std::uint32_t s;
  if (!free_slots.empty()) {
    s = free_slots.back();
    free_slots.pop_back();
    // From here on, handles of the slot's former tween no longer match.
    ++slots[s].gen;
  } else {
    s = static_cast<std::uint32_t>(slots.size());
    slots.push_back({0, 0, false});
  }
  // Taken before the record is appended, so the size is the index it will get.
  slots[s].index = static_cast<std::uint32_t>(recs.size());
  slots[s].completed = false;
  Rec& r = recs.emplace_back();
  r.kind = k;
  r.ease = ease;
  r.overshoot = default_overshoot(ease);
  r.length = std::max(0.0f, d);
  r.target = target;
  r.object = object;
  r.out = out;
  r.slot = s;
  // These kinds are read through `extra` without a check elsewhere. It must exist before track,
  // which walks the entries of a sequence.
  if (k >= Kind::GetFloat) extra(r);
  track(recs.size() - 1);
  return handle(recs.size() - 1);
}

namespace tween_detail {

void read_value(Rec& r, float* v) {
  // Meaningful for the transform kinds only; the member and getter kinds below do not use it.
  auto* o = static_cast<GameObject*>(r.out);
  switch (r.kind) {
    case Kind::LocalPos: put(v, o->local_position()); break;
    case Kind::LocalPosX: v[0] = o->local_position().x; break;
    case Kind::LocalPosY: v[0] = o->local_position().y; break;
    case Kind::Pos: put(v, o->position()); break;
    case Kind::PosX: v[0] = o->position().x; break;
    case Kind::PosY: v[0] = o->position().y; break;
    case Kind::Scale: put(v, o->local_scale()); break;
    case Kind::ScaleX: v[0] = o->local_scale().x; break;
    case Kind::ScaleY: v[0] = o->local_scale().y; break;
    case Kind::Rot: put(v, o->euler_angles()); break;
    case Kind::LocalRot: put(v, o->local_euler_angles()); break;
    case Kind::FloatField: v[0] = *static_cast<float*>(r.out); break;
    case Kind::ColorField: put(v, *static_cast<Color*>(r.out)); break;
    case Kind::GetFloat: v[0] = r.extra->get_f(); break;
    case Kind::GetVec: put(v, r.extra->get_v()); break;
    case Kind::GetColor: put(v, r.extra->get_c()); break;
    case Kind::Shake: case Kind::Call: case Kind::Seq: break;
  }
}

// Component d of the value at eased progress e (built in registers: the
// frame loop must not go through a small array on the stack).
[[gnu::always_inline]] inline float value_at(const Rec& r, int d, float e) {
  // Shows the end exactly as it was given. A short-way turn from 350 to 10 runs up to 370 but
  // comes to rest at 10.
  if (e == 1.0f) return r.fin[d];
  if (e == 0.0f) return r.start[d];
  return r.start[d] + (r.end[d] - r.start[d]) * e;
}

[[gnu::always_inline]] inline Vec3 vec_at(const Rec& r, float e) {
  return {value_at(r, 0, e), value_at(r, 1, e), value_at(r, 2, e)};
}
[[gnu::always_inline]] inline Color color_at(const Rec& r, float e) {
  return {value_at(r, 0, e), value_at(r, 1, e), value_at(r, 2, e), value_at(r, 3, e)};
}
[[gnu::always_inline]] inline Vec3 with_axis(Vec3 p, int axis, float v) {
  (axis == 0 ? p.x : p.y) = v;
  return p;
}

// Shows eased progress e of a value tween (the kinds before Shake).
[[gnu::always_inline]] inline void apply_value(Rec& r, float e) {
  // The object is used unchecked. on_object_destroyed kills the tweens that name it, which keeps
  // this pointer good.
  auto* o = static_cast<GameObject*>(r.out);
  switch (r.kind) {
    case Kind::LocalPos: o->set_local_position(vec_at(r, e)); break;
    // The other components are read afresh on each write, so separate x and y tweens can run on
    // one object together.
    case Kind::LocalPosX: o->set_local_position(with_axis(o->local_position(), 0, value_at(r, 0, e))); break;
    case Kind::LocalPosY: o->set_local_position(with_axis(o->local_position(), 1, value_at(r, 0, e))); break;
    case Kind::Pos: o->set_position(vec_at(r, e)); break;
    case Kind::PosX: o->set_position(with_axis(o->position(), 0, value_at(r, 0, e))); break;
    case Kind::PosY: o->set_position(with_axis(o->position(), 1, value_at(r, 0, e))); break;
    case Kind::Scale: o->set_local_scale(vec_at(r, e)); break;
    case Kind::ScaleX: o->set_local_scale(with_axis(o->local_scale(), 0, value_at(r, 0, e))); break;
    case Kind::ScaleY: o->set_local_scale(with_axis(o->local_scale(), 1, value_at(r, 0, e))); break;
    case Kind::Rot: o->set_rotation(euler_quat(vec_at(r, e))); break;
    case Kind::LocalRot: o->set_local_rotation(euler_quat(vec_at(r, e))); break;
    case Kind::FloatField: *static_cast<float*>(r.out) = value_at(r, 0, e); break;
    case Kind::ColorField: *static_cast<Color*>(r.out) = color_at(r, e); break;
    case Kind::GetFloat: r.extra->set_f(value_at(r, 0, e)); break;
    case Kind::GetVec: r.extra->set_v(vec_at(r, e)); break;
    case Kind::GetColor: r.extra->set_c(color_at(r, e)); break;
    case Kind::Shake: case Kind::Call: case Kind::Seq: break;
  }
}

// A value tween at progress `p` (0..1) of one loop.
[[gnu::always_inline]] inline void show_value(Rec& r, float p) { apply_value(r, ease_at(r.ease, p, r.overshoot)); }

// The same at `pos` seconds into one loop.
[[gnu::always_inline]] inline void seek_value(Rec& r, double pos) {
  // A loop without length counts as finished, which also avoids dividing by zero.
  show_value(r, r.length > 0 ? static_cast<float>(pos / r.length) : 1.0f);
}

// The usual frame of a value tween without callbacks: started, inside the
// loop it was in, not at its end; `p` is then its progress in that loop.
// Anything else (false) takes go_to. Reads the record only.
[[gnu::always_inline]] inline bool steady_progress(const Rec& r, double t, float& p) {
  const double length = r.length;
  const double tl = t - r.delay;
  // Written as !(x > 0), the tests turn away NaN as well as unsuitable numbers.
  if (r.flags & (kIdle | kSlow) || !(r.flags & kStarted) || !(length > 0) || !(tl >= 0)) return false;
  const int n = r.loops == 0 ? 1 : r.loops;
  if (n > 0 && tl >= length * n - kEps) return false;
  const double q = tl / length;
  const int k = n == 1 ? 0 : static_cast<int>(q);  // q >= 0: the floor
  // Crossing into another loop needs go_to, which first shows the end of the old loop.
  if (k != r.loop_index) return false;
  // With delay 1, length 2 and t = 4.5, q is 1.75: loop 1 at 0.75. A yoyo tween runs that loop
  // backwards, so p is 0.25.
  const double f = q - k;  // of the loop: its position / length (up to the last bit of a double)
  p = static_cast<float>(r.loop_type == LoopType::Yoyo && k % 2 == 1 ? 1 - f : f);
  return true;
}

}  // namespace tween_detail

// Reads the start value at the first step past the delay, so a tween sets out from what the value
// is then, not from what it was when made. A rewind keeps kStarted, so this is not repeated and a
// relative end is not added twice.
void TweenPool::capture(std::size_t i) {
  Rec& r = recs[i];
  if (r.kind == Kind::Call || r.kind == Kind::Seq) return;
  if (r.kind == Kind::Shake) {
    auto* o = static_cast<GameObject*>(r.out);
    Extra& x = *r.extra;
    put(r.start, o->local_position());
    // Vibrato is moves per second, with at least two in total. 10 over half a second gives 5 moves
    // between 6 points.
    int moves = std::max(2, static_cast<int>(std::lround(static_cast<float>(x.vibrato) * r.length)));
    std::uniform_real_distribution<float> spread(-x.randomness, x.randomness);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    x.points.assign(1, Vec3{});
    float angle = std::uniform_real_distribution<float>(0, 360)(rng);
    for (int k = 1; k < moves; ++k) {
      // The swings shrink in even steps: with 5 moves the first has 0.8 of the strength and the
      // fourth 0.2.
      float fall = x.fade_out ? 1.0f - static_cast<float>(k) / static_cast<float>(moves) : 1.0f;
      float rad = angle * kPi / 180.0f;
      x.points.push_back({std::cos(rad) * x.strength.x * fall, std::sin(rad) * x.strength.y * fall,
                          unit(rng) * x.strength.z * fall});
      // About half a turn each time, so the object swings across its start position; randomness
      // widens or narrows that turn.
      angle += 180.0f + spread(rng);
    }
    x.points.push_back(Vec3{});
    return;
  }
  float v[4]{};
  read_value(r, v);  // a getter may make tweens: look the record up again
  Rec& q = recs[i];
  const int n = dims(q.kind);
  for (int d = 0; d < n; ++d) {
    q.start[d] = v[d];
    // From start 3, a relative end of 2 becomes 5.
    if (q.flags & kRelative) q.end[d] = v[d] + q.end[d];
    // Must come before shortest_way changes `end`, as `fin` is what the last frame shows.
    q.fin[d] = q.end[d];
  }
  if (q.flags & kShortWay) shortest_way(q.start, q.end);
}

void TweenPool::seek_shake(std::size_t i, double pos) {
  Rec& r = recs[i];
  const std::vector<Vec3>& pts = r.extra->points;
  // The points are made by capture; a shake that has not started has none.
  if (pts.size() < 2) return;
  auto* o = static_cast<GameObject*>(r.out);
  double p = r.length > 0 ? pos / r.length : 1.0;
  // At either end the exact start position is put back, so no offset stays behind.
  if (p <= 0 || p >= 1) {
    o->set_local_position(v3(r.start));
    return;
  }
  // With 6 points, p = 0.5 gives x = 2.5: halfway between points 2 and 3.
  double x = p * static_cast<double>(pts.size() - 1);
  auto k = static_cast<std::size_t>(x);
  float f = static_cast<float>(x - static_cast<double>(k));
  o->set_local_position(v3(r.start) + lerp(pts[k], pts[k + 1], f));
}

void TweenPool::seek(std::size_t i, double pos) {
  switch (recs[i].kind) {
    // A call has no value to show; its effect is its completion callback.
    case Kind::Call: return;
    case Kind::Shake: seek_shake(i, pos); return;
    case Kind::Seq: seek_sequence(i, pos); return;
    default: seek_value(recs[i], pos);
  }
}

// Plain: a value tween without callbacks, which runs no outside code.
template <bool Plain>
bool TweenPool::go_to(std::size_t i, double t) {
  // go_to moves a record to time t, delay included, and returns whether it is at its end. Setting
  // kCompleted and calling complete_fn are left to the callers, which do so in their own ways.
  auto show = [&](double pos) {
    if constexpr (Plain) seek_value(recs[i], pos);
    else seek(i, pos);
  };
  Rec* r = &recs[i];
  r->elapsed = t;
  if (t < r->delay - kEps) {
    // Moved back into its delay, a started tween shows its start value; before the start is read
    // there is nothing to show.
    if (r->flags & kStarted) show(0);
    return false;
  }
  if (!(r->flags & kStarted)) {
    // Set before capture, because a getter called from there may run code that comes back to this
    // record.
    r->flags |= kStarted;
    capture(i);
    r = &recs[i];
  }
  // The slack in the delay test lets t be slightly below the delay, so the difference is held at
  // 0.
  double tl = std::max(0.0, t - r->delay);
  const double length = r->length;
  int n = r->loops == 0 ? 1 : r->loops;
  int k;
  double pos;
  bool done = false;
  if (length <= 0) {
    // A tween without length ends on its last loop at once, even when it is set to repeat without
    // end.
    k = n > 0 ? n - 1 : 0;
    pos = length;
    done = true;
  } else if (n > 0 && tl >= length * n - kEps) {
    // At the end, the last loop stays the current one at its full length. Three loops of 2 seconds
    // give k = 2 and pos = 2 at 6 seconds, not a fourth loop at 0.
    k = n - 1;
    pos = length;
    done = true;
  } else {
    // With length 2, 5 seconds are loop 2 at 1 second.
    k = n == 1 ? 0 : static_cast<int>(std::floor(tl / length));
    pos = tl - k * length;
  }
  const bool yoyo = r->loop_type == LoopType::Yoyo;
  // Odd loops of a yoyo tween run from end to start.
  auto mirrored = [yoyo](int loop) { return yoyo && loop % 2 == 1; };
  if (k > r->loop_index) {
    // Finish the loop we were in, then begin the new one.
    const int from = r->loop_index;
    // One frame may jump past the end of a loop. Showing that end first lets a sequence play what
    // it had left in it.
    show(mirrored(from) ? 0 : length);
    if constexpr (!Plain)
      for (int j = from; j < k; ++j) call(i, &Extra::step_fn);
    // Showing the value or the step callbacks may have added records and moved this one.
    r = &recs[i];
    r->loop_index = k;
    if (!Plain && !yoyo) loop_restarted(i);
  } else if (k < r->loop_index) {
    r->loop_index = k;
  }
  show(mirrored(k) ? length - pos : pos);
  // The end of the last loop is a step too. kCompleted keeps it from being reported again when a
  // finished tween is moved to its end once more.
  if (!Plain && done && !(recs[i].flags & kCompleted)) call(i, &Extra::step_fn);
  return done;
}

void TweenPool::finish(std::size_t i) {
  Rec& r = recs[i];
  // An endless tween has no final time, so it goes to the end of the loop it is in: the start
  // value if that loop runs backwards.
  if (r.loops < 0) {
    if (!(r.flags & kStarted)) {
      r.flags |= kStarted;
      capture(i);
    }
    const Rec& q = recs[i];
    seek(i, q.loop_type == LoopType::Yoyo && q.loop_index % 2 == 1 ? 0 : q.length);
    return;
  }
  // Loops not yet played are passed on the way, so their step callbacks run.
  go_to(i, full_duration(r));
}

void TweenPool::clear_nested_completed(std::size_t i) {
  Rec& r = recs[i];
  if (r.kind != Kind::Seq) return;
  // Puts the sequence back to not played, and clearing the children's flags lets their completion
  // callbacks run again in the next pass.
  r.extra->prev = -1;
  for (const Entry& e : r.extra->entries)
    if (e.slot != kNoSlot && slots[e.slot].index != kNoSlot) recs[slots[e.slot].index].flags &= ~kCompleted;
}

void TweenPool::loop_restarted(std::size_t i) {
  if (recs[i].kind != Kind::Seq) return;
  // The seek must come first: it moves the children back from where they were. With prev already
  // reset to -1 it would be taken as a step forward.
  seek(i, 0);
  clear_nested_completed(i);
}

void TweenPool::rewind_state(std::size_t i) {
  Rec& r = recs[i];
  // A tween that has not started has changed nothing yet. kStarted stays set, so a restart reuses
  // the start value read the first time.
  if (r.flags & kStarted) {
    if (r.loop_type == LoopType::Restart && r.loop_index > 0) loop_restarted(i);
    seek(i, 0);
  }
  Rec& q = recs[i];
  q.elapsed = 0;
  q.loop_index = 0;
  q.flags &= ~kCompleted;
  clear_nested_completed(i);
}

// Moves the nested tweens to `pos` seconds into one loop, starting from the position shown before.
// Going forward, entries are visited in the order they were added and callbacks passed on the way
// are run; going back, the order is reversed and callbacks are left alone.
void TweenPool::seek_sequence(std::size_t i, double pos) {
  Extra* x = recs[i].extra.get();  // stays put while the sequence lives
  // The current index of an entry's tween, or -1 for a callback or a released tween. Looked up
  // each time, as outside code may run in between.
  auto child = [&](std::size_t k) -> long {
    const std::uint32_t s = x->entries[k].slot;
    return s == kNoSlot || slots[s].index == kNoSlot ? -1 : static_cast<long>(slots[s].index);
  };
  if (pos >= x->prev) {
    for (std::size_t k = 0; k < x->entries.size(); ++k) {
      const double at = x->entries[k].at;
      if (x->entries[k].slot == kNoSlot) {
        // A callback runs when its time lies after the last position and up to the new one. Moving
        // from 0.9 to 1.1 runs one at 1; the next step starts from 1.1 and leaves it out.
        if (x->prev + kEps < at && at <= pos + kEps) {
          // Copied first, since the callback may add entries and move the one it is stored in.
          auto fn = x->entries[k].call;
          fn();
          // If the callback killed the sequence, the remaining entries must not be touched.
          if (recs[i].flags & kKilled) return;
        }
        continue;
      }
      const long c = child(k);
      if (c < 0) continue;
      const auto ci = static_cast<std::size_t>(c);
      const double full = full_duration(recs[ci]);
      // Leaves out tweens still ahead and those over before the last position. One that ended in
      // between is still moved: at 1 with duration 2, going from 2.9 to 3.1 takes it to its end at
      // 2.
      if (pos + kEps < at || x->prev > at + full) continue;
      bool done = go_to(ci, std::min(pos - at, full));
      if (Extra* cx = recs[ci].extra.get(); cx && cx->update_fn) cx->update_fn();
      // The flag keeps the completion callback to one run per pass, though the tween may be moved
      // to its end again.
      if (done && !(recs[ci].flags & kCompleted)) {
        recs[ci].flags |= kCompleted;
        if (recs[ci].extra && recs[ci].extra->complete_fn) {
          call(ci, &Extra::complete_fn);
          if (recs[i].flags & kKilled) return;
        }
      }
    }
  } else {
    // In reverse, the first of several tweens on the same value writes last, so the value returns
    // to where the first one found it.
    for (std::size_t k = x->entries.size(); k-- > 0;) {
      const long c = child(k);
      if (c < 0) continue;
      const auto ci = static_cast<std::size_t>(c);
      const double at = x->entries[k].at;
      // Leaves out tweens that are still over at the new position and those that had not begun at
      // the old one.
      if (pos > at + full_duration(recs[ci]) || x->prev < at) continue;
      recs[ci].flags &= ~kCompleted;
      go_to(ci, std::max(pos - at, 0.0));
      if (Extra* cx = recs[ci].extra.get(); cx && cx->update_fn) cx->update_fn();
    }
  }
  x->prev = pos;
}

// A sequence matches when something nested in it does, so killing by the target of one nested
// tween takes the whole sequence.
bool TweenPool::matches(std::size_t i, const void* t) const {
  const Rec& r = recs[i];
  if (t && (r.target == t || r.object == t)) return true;
  if (r.kind != Kind::Seq) return false;
  for (const Entry& e : r.extra->entries)
    if (e.slot != kNoSlot && slots[e.slot].index != kNoSlot && matches(slots[e.slot].index, t)) return true;
  return false;
}

void TweenPool::collect_targets(std::size_t i, std::vector<const void*>& out) const {
  const Rec& r = recs[i];
  if (r.target) out.push_back(r.target);
  // An object that is also the target is listed once, so it is counted once.
  if (r.object && static_cast<const void*>(r.object) != r.target) out.push_back(r.object);
  if (r.kind != Kind::Seq) return;
  for (const Entry& e : r.extra->entries)
    if (e.slot != kNoSlot && slots[e.slot].index != kNoSlot) collect_targets(slots[e.slot].index, out);
}

void TweenPool::track(std::size_t i) {
  std::vector<const void*> ts;
  collect_targets(i, ts);
  for (const void* t : ts) ++targets[t];
}

// Takes back the counts made by track. A nested tween was counted when it was made, and is
// uncounted here together with its sequence.
void TweenPool::untrack(std::size_t i) {
  std::vector<const void*> ts;
  collect_targets(i, ts);
  for (const void* t : ts) {
    auto it = targets.find(t);
    // Removed at zero, so that the presence of a key alone tells whether a target has tweens.
    if (it != targets.end() && --it->second <= 0) targets.erase(it);
  }
}

// Nested tweens die with their sequence, but without their own kill callbacks. The records stay in
// place until compact, so indexes held by running calls remain good.
void TweenPool::mark_killed(std::size_t i) {
  Rec& r = recs[i];
  if (!(r.flags & kKilled)) ++dead;
  r.flags |= kKilled;
  if (r.kind != Kind::Seq) return;
  for (const Entry& e : r.extra->entries)
    if (e.slot != kNoSlot && slots[e.slot].index != kNoSlot) mark_killed(slots[e.slot].index);
}

void TweenPool::kill_core(std::size_t i, bool complete) {
  Busy b(*this);
  if (recs[i].flags & kKilled) return;
  if (complete && !(recs[i].flags & kCompleted)) {
    finish(i);
    // Set before the callback, so a completing kill made from inside it does not finish the tween
    // a second time.
    recs[i].flags |= kCompleted;
    call(i, &Extra::complete_fn);
    // The callback may have killed the tween itself; untracking it again would upset the counts.
    if (recs[i].flags & kKilled) return;
  }
  untrack(i);
  mark_killed(i);
  recs[i].flags |= kPaused;
  // Runs last, when the tween already counts as dead, so another kill from inside the callback
  // does nothing.
  call(i, &Extra::kill_fn);
}

int TweenPool::kill(const void* target, bool complete) {
  if (!target || !targets.count(target)) return 0;
  Busy b(*this);
  int n = 0;
  // The size is read anew each time: tweens that callbacks add for the same target during the walk
  // are killed too. A sequence counts as one.
  for (std::size_t i = 0; i < recs.size(); ++i) {
    if (recs[i].flags & (kKilled | kNested) || !matches(i, target)) continue;
    kill_core(i, complete);
    ++n;
  }
  return n;
}

// Every frame but the usual one of a value tween without callbacks: kept out
// of the frame loop so that the loop stays small enough to be inlined whole.
[[gnu::noinline]] void TweenPool::frame(std::size_t i, double t) {
  if (!recs[i].extra) {
    // No callbacks: nothing runs that could kill it.
    if (!go_to<true>(i, t)) return;
    Rec& r = recs[i];
    // With auto-kill off, the record stays, paused at its end, and can be restarted.
    r.flags |= kCompleted | kPaused;
    if (!(r.flags & kKeep)) kill_core(i, false);
    return;
  }
  const bool done = go_to(i, t);
  if (recs[i].flags & kKilled) return;
  if (recs[i].extra->update_fn) recs[i].extra->update_fn();
  // The update callback may have killed it, in which case it must not be reported as complete.
  if (!done || recs[i].flags & kKilled) return;
  recs[i].flags |= kCompleted | kPaused;
  call(i, &Extra::complete_fn);
  const Rec& r = recs[i];
  // A restart from the completion callback clears kCompleted, and the tween then lives on.
  if (!(r.flags & kKeep) && r.flags & kCompleted) kill_core(i, false);
}

void TweenPool::update(float sdt, float udt) {
  Busy b(*this);
  // Fixed before the walk, so tweens made during this frame take their first step in a later one.
  const std::size_t n = recs.size();
  // In batches: first the progress of the usual frames (reads only, so the
  // divisions of many records overlap), then every record in order. Outside
  // code run by one record may change the later ones: from there on the
  // batch is worked out record by record.
  constexpr std::size_t kBatch = 32;
  float prog[kBatch];
  double at[kBatch];  // the record's time after this frame; NaN: not steady
  for (std::size_t base = 0; base < n; base += kBatch) {
    const std::size_t count = std::min(kBatch, n - base);
    for (std::size_t j = 0; j < count; ++j) {
      const Rec& r = recs[base + j];
      const float dt = r.flags & kUnscaled ? udt : sdt;
      const double t = r.elapsed + dt;
      at[j] = dt > 0 && steady_progress(r, t, prog[j]) ? t : std::numeric_limits<double>::quiet_NaN();
    }
    bool outside = false;
    for (std::size_t j = 0; j < count; ++j) {
      const std::size_t i = base + j;
      Rec& r = recs[i];
      // NaN differs from itself, so this is false for records that are not steady.
      if (!outside && at[j] == at[j]) {  // nothing ran since the batch was worked out
        r.elapsed = at[j];
        show_value(r, prog[j]);
        continue;
      }
      if (r.flags & kIdle) continue;
      const float dt = r.flags & kUnscaled ? udt : sdt;
      // When scaled time stands still, tweens on it hold their value while those on unscaled time
      // go on.
      if (dt <= 0) continue;
      const double t = r.elapsed + dt;
      float p;
      if (!steady_progress(r, t, p)) {
        frame(i, t);
        outside = true;
        continue;
      }
      r.elapsed = t;
      show_value(r, p);
    }
  }
  // Removal has to wait while a call further out still names records by index.
  if (busy == 1 && dead > 0) compact();
}

void TweenPool::compact() {
  // Callbacks of dead tweens are destroyed last: their captures may do anything.
  std::vector<std::unique_ptr<Extra>> trash;
  std::size_t w = 0;
  for (std::size_t k = 0; k < recs.size(); ++k) {
    Rec& r = recs[k];
    if (r.flags & kKilled) {
      Slot& s = slots[r.slot];
      s.index = kNoSlot;
      // Kept in the slot so that is_complete can still answer for a removed tween, until the slot
      // is reused.
      s.completed = r.flags & kCompleted;
      free_slots.push_back(r.slot);
      if (r.extra) trash.push_back(std::move(r.extra));
      continue;
    }
    if (w != k) recs[w] = std::move(r);
    // The remaining records keep their order, and their slots are pointed at the new places so
    // that handles still find them.
    slots[recs[w].slot].index = static_cast<std::uint32_t>(w);
    ++w;
  }
  recs.erase(recs.begin() + static_cast<std::ptrdiff_t>(w), recs.end());
  dead = 0;
}

// The records stay, marked dead, for handles that are still around. Their side records are
// destroyed at the end of this call, not when the last handle lets go of the pool.
void TweenPool::detach() {
  alive = false;
  std::vector<std::unique_ptr<Extra>> trash;
  for (Rec& r : recs) {
    r.flags |= kKilled | kPaused;
    if (r.extra) trash.push_back(std::move(r.extra));
  }
  targets.clear();
}

// ----------------------------------------------------------------- handle

Tween& Tween::set_ease(Ease e) {
  if (Rec* r = TweenPool::of(*this)) {
    r->ease = e;
    // A change of ease also resets the overshoot; a custom one has to be given together with the
    // ease.
    r->overshoot = default_overshoot(e);
  }
  return *this;
}

Tween& Tween::set_ease(Ease e, float overshoot) {
  if (Rec* r = TweenPool::of(*this)) {
    r->ease = e;
    r->overshoot = overshoot;
  }
  return *this;
}

Tween& Tween::set_ease(std::string_view name) {
  Ease e;
  // A dead handle is tested first, so it does not log a bad name. `e` has a value only once
  // parsing succeeds.
  if (TweenPool::of(*this) && parse_ease(name, e)) set_ease(e);
  return *this;
}

Tween& Tween::set_delay(float s) {
  // Set delay and loops before placing a tween in a sequence: place works out the sequence's
  // length from them at that moment.
  if (Rec* r = TweenPool::of(*this)) r->delay = std::max(0.0f, s);
  return *this;
}

Tween& Tween::set_loops(int count, LoopType type) {
  if (Rec* r = TweenPool::of(*this)) {
    // Negative counts mean endless and become -1; 0 is raised to one loop.
    r->loops = count < 0 ? -1 : std::max(count, 1);
    r->loop_type = type;
  }
  return *this;
}

namespace {
void set_flag(const Tween& t, std::uint16_t flag, bool on) {
  if (Rec* r = TweenPool::of(t)) r->flags = on ? r->flags | flag : r->flags & ~flag;
}
void set_fn(const Tween& t, std::function<void()> Extra::*slot, std::function<void()> fn) {
  // Setting a callback gives the record a side record, and from then on it goes through frame.
  if (Rec* r = TweenPool::of(t)) TweenPool::extra(*r).*slot = std::move(fn);
}
}  // namespace

Tween& Tween::set_auto_kill(bool on) {
  set_flag(*this, kKeep, !on);
  return *this;
}
Tween& Tween::set_relative(bool on) {
  // Read by capture, so a change after the tween has started has no effect.
  set_flag(*this, kRelative, on);
  return *this;
}
Tween& Tween::set_unscaled(bool on) {
  set_flag(*this, kUnscaled, on);
  return *this;
}
Tween& Tween::on_complete(std::function<void()> fn) {
  set_fn(*this, &Extra::complete_fn, std::move(fn));
  return *this;
}
Tween& Tween::on_update(std::function<void()> fn) {
  set_fn(*this, &Extra::update_fn, std::move(fn));
  return *this;
}
Tween& Tween::on_step_complete(std::function<void()> fn) {
  set_fn(*this, &Extra::step_fn, std::move(fn));
  return *this;
}
Tween& Tween::on_kill(std::function<void()> fn) {
  set_fn(*this, &Extra::kill_fn, std::move(fn));
  return *this;
}

void Tween::kill(bool complete) {
  if (!TweenPool::controllable(*this)) return;
  pool_->kill_core(static_cast<std::size_t>(TweenPool::index_of(*this)), complete);
}

void Tween::complete() {
  // A tween already complete is left alone, so its completion callback does not run twice.
  if (!TweenPool::controllable(*this) || TweenPool::of(*this)->flags & kCompleted) return;
  TweenPool::Busy b(*pool_);
  auto i = static_cast<std::size_t>(TweenPool::index_of(*this));
  pool_->finish(i);
  pool_->recs[i].flags |= kCompleted | kPaused;
  pool_->call(i, &Extra::complete_fn);
  const Rec& r = pool_->recs[i];
  // As at a natural end: kept if auto-kill is off or if the callback restarted it.
  if (!(r.flags & kKeep) && r.flags & kCompleted) kill();
}

void Tween::pause() {
  if (TweenPool::controllable(*this)) TweenPool::of(*this)->flags |= kPaused;
}
void Tween::play() {
  // A finished tween stays paused; restart clears the completed flag and plays it again.
  if (TweenPool::controllable(*this) && !(TweenPool::of(*this)->flags & kCompleted))
    TweenPool::of(*this)->flags &= ~kPaused;
}
void Tween::restart() {
  if (!TweenPool::controllable(*this)) return;
  TweenPool::Busy b(*pool_);
  auto i = static_cast<std::size_t>(TweenPool::index_of(*this));
  // Elapsed time returns to 0, so the delay is waited for again.
  pool_->rewind_state(i);
  pool_->recs[i].flags &= ~kPaused;
}
void Tween::rewind() {
  if (!TweenPool::controllable(*this)) return;
  TweenPool::Busy b(*pool_);
  auto i = static_cast<std::size_t>(TweenPool::index_of(*this));
  pool_->rewind_state(i);
  pool_->recs[i].flags |= kPaused;
}

bool Tween::is_active() const {
  const Rec* r = TweenPool::of(*this);
  return r && !(r->flags & kKilled);
}
bool Tween::is_playing() const {
  const Rec* r = TweenPool::of(*this);
  return r && !(r->flags & (kKilled | kPaused | kCompleted));
}
// Also answers for a tween already removed, as long as its slot has not been taken by a new one.
bool Tween::is_complete() const {
  if (const Rec* r = TweenPool::of(*this)) return r->flags & kCompleted;
  // Released: its slot remembers until it is reused.
  if (!pool_ || slot_ >= pool_->slots.size()) return false;
  const Slot& s = pool_->slots[slot_];
  return s.gen == gen_ && s.completed;
}
float Tween::elapsed() const {
  const Rec* r = TweenPool::of(*this);
  // Includes the delay, while duration below is the length of one loop without it.
  return r ? static_cast<float>(r->elapsed) : 0.0f;
}
float Tween::duration() const {
  const Rec* r = TweenPool::of(*this);
  return r ? r->length : 0.0f;
}

// --------------------------------------------------------------- sequence

namespace {
Rec* sequence_of(const Tween& s) {
  Rec* r = TweenPool::of(s);
  return r && r->kind == Kind::Seq ? r : nullptr;
}

// The record to place, or null (logged).
Rec* placeable(const Tween& s, const Tween& t) {
  const Rec* q = sequence_of(s);
  if (!q || q->flags & kKilled) return nullptr;
  Rec* c = TweenPool::of(t);
  // Refuses a tween that is nested already, as two sequences would both drive it, and a sequence
  // placed in itself, which would make the walks over nested tweens endless.
  if (!c || !TweenPool::same_pool(s, t) || c->flags & (kKilled | kNested) || c == q) c = nullptr;
  if (!c) log_error("sequence: a tween that is empty, killed or already placed cannot be added");
  return c;
}

void place(const Tween& s, double at, Rec& c) {
  c.flags |= kNested;
  // A nested tween can no longer be resumed through its handle, so an earlier pause is lifted
  // here.
  c.flags &= ~kPaused;
  // An endless tween would give the sequence no end, so it plays a single loop.
  if (c.loops < 0) c.loops = 1;
  Rec& q = *sequence_of(s);
  q.extra->entries.push_back({at, c.slot, nullptr});
  q.extra->last_start = at;
  // The length reaches to the latest end so far: a 3-second tween placed at 1 in a sequence of
  // length 2 makes it 4.
  q.length = static_cast<float>(std::max(static_cast<double>(q.length), at + TweenPool::full_duration(c)));
}
}  // namespace

Sequence& Sequence::append(Tween t) {
  if (Rec* c = placeable(*this, t)) place(*this, sequence_of(*this)->length, *c);
  return *this;
}

Sequence& Sequence::join(Tween t) {
  // Starts together with the tween placed last, wherever that one was put. The sequence grows only
  // if the new tween ends later.
  if (Rec* c = placeable(*this, t)) place(*this, sequence_of(*this)->extra->last_start, *c);
  return *this;
}

Sequence& Sequence::insert(float at, Tween t) {
  if (Rec* c = placeable(*this, t)) place(*this, std::max(0.0f, at), *c);
  return *this;
}

Sequence& Sequence::append_interval(float seconds) {
  // The gap moves the place of the next append but not last_start, so a join after it still goes
  // beside the previous tween.
  if (Rec* s = sequence_of(*this)) s->length += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::prepend_interval(float seconds) {
  Rec* s = sequence_of(*this);
  if (!s || seconds <= 0) return *this;
  // Everything already placed moves later by the same amount, and last_start with it, so a
  // following join stays lined up.
  for (auto& e : s->extra->entries) e.at += seconds;
  s->extra->last_start += seconds;
  s->length += seconds;
  return *this;
}

Sequence& Sequence::append_callback(std::function<void()> fn) {
  // Takes no time and leaves last_start as it is, so join still refers to the last tween.
  if (Rec* s = sequence_of(*this)) s->extra->entries.push_back({s->length, kNoSlot, std::move(fn)});
  return *this;
}

Sequence& Sequence::insert_callback(float at, std::function<void()> fn) {
  if (Rec* s = sequence_of(*this)) {
    at = std::max(0.0f, at);
    s->extra->entries.push_back({at, kNoSlot, std::move(fn)});
    // A callback beyond the end lengthens the sequence; otherwise it would not be reached.
    s->length = std::max(s->length, at);
  }
  return *this;
}

float Sequence::total_duration() const {
  const Rec* r = TweenPool::of(*this);
  return r ? static_cast<float>(TweenPool::full_duration(*r)) : 0.0f;
}

// ---------------------------------------------------------------- service

Tweens::Tweens(World& w) : world_(w), pool_(std::make_shared<TweenPool>()) {
  // The hook holds a plain pointer to this service, so the service must still exist whenever the
  // phase runs.
  w.add_phase_hook(Phase::Tweens, [this] { update(); });
}

// Handles may outlive the world: leave them dead, not dangling.
Tweens::~Tweens() { pool_->detach(); }

Tweens& tweens() { return World::current().service<Tweens>(); }

std::mt19937& Tweens::rng() { return pool_->rng; }

namespace {
bool check_object(GameObject* o, const char* what) {
  // On failure the callers return an empty handle, on which chained setters do nothing.
  if (o && !o->destroyed()) return true;
  log_error(std::string("tween ") + what + ": no object");
  return false;
}

// A transform tween of `o` towards `to` (n floats).
Tween object_tween(TweenPool& p, Ease ease, Kind k, GameObject* o, const float* to, float d, const char* what) {
  if (!check_object(o, what)) return {};
  Tween t = p.add(k, ease, d, o, o, o);
  // add appends, so the new record is the last one as long as nothing else is added in between.
  Rec& r = p.recs.back();
  for (int i = 0; i < dims(k); ++i) r.end[i] = to[i];
  return t;
}
Tween object_tween(TweenPool& p, Ease ease, Kind k, GameObject* o, Vec3 to, float d, const char* what) {
  const float v[3] = {to.x, to.y, to.z};
  return object_tween(p, ease, k, o, v, d, what);
}
Tween object_tween(TweenPool& p, Ease ease, Kind k, GameObject* o, float to, float d, const char* what) {
  // One float is enough here, as the single-axis kinds have one component.
  return object_tween(p, ease, k, o, &to, d, what);
}
}  // namespace

Tween Tweens::move(GameObject* o, Vec3 to, float d) {
  return object_tween(*pool_, default_ease, Kind::Pos, o, to, d, "move");
}
Tween Tweens::move_x(GameObject* o, float to, float d) {
  return object_tween(*pool_, default_ease, Kind::PosX, o, to, d, "move_x");
}
Tween Tweens::move_y(GameObject* o, float to, float d) {
  return object_tween(*pool_, default_ease, Kind::PosY, o, to, d, "move_y");
}
Tween Tweens::move_local(GameObject* o, Vec3 to, float d) {
  return object_tween(*pool_, default_ease, Kind::LocalPos, o, to, d, "move_local");
}
Tween Tweens::move_local_x(GameObject* o, float to, float d) {
  return object_tween(*pool_, default_ease, Kind::LocalPosX, o, to, d, "move_local_x");
}
Tween Tweens::move_local_y(GameObject* o, float to, float d) {
  return object_tween(*pool_, default_ease, Kind::LocalPosY, o, to, d, "move_local_y");
}
Tween Tweens::scale(GameObject* o, Vec3 to, float d) {
  return object_tween(*pool_, default_ease, Kind::Scale, o, to, d, "scale");
}
Tween Tweens::scale(GameObject* o, float uniform, float d) { return scale(o, Vec3{uniform, uniform, uniform}, d); }
Tween Tweens::scale_x(GameObject* o, float to, float d) {
  return object_tween(*pool_, default_ease, Kind::ScaleX, o, to, d, "scale_x");
}
Tween Tweens::scale_y(GameObject* o, float to, float d) {
  return object_tween(*pool_, default_ease, Kind::ScaleY, o, to, d, "scale_y");
}

Tween Tweens::rotate(GameObject* o, Vec3 to, float d, RotateMode mode) {
  Tween t = object_tween(*pool_, default_ease, Kind::Rot, o, to, d, "rotate");
  // An empty handle means no record was added, and the last one would then belong to another
  // tween.
  if (t.valid() && mode == RotateMode::Fast) pool_->recs.back().flags |= kShortWay;
  return t;
}

Tween Tweens::local_rotate(GameObject* o, Vec3 to, float d, RotateMode mode) {
  Tween t = object_tween(*pool_, default_ease, Kind::LocalRot, o, to, d, "local_rotate");
  if (t.valid() && mode == RotateMode::Fast) pool_->recs.back().flags |= kShortWay;
  return t;
}

Tween Tweens::rotate_z(GameObject* o, float to, float d, RotateMode mode) {
  if (!check_object(o, "rotate_z")) return {};
  // The x and y angles aimed for are those at the time of this call, though the start is read
  // later, after any delay.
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
  // The ease has no effect on a shake: seek_shake goes by plain time.
  Tween t = pool_->add(Kind::Shake, Ease::Linear, d, o, o, o);
  Extra& x = TweenPool::extra(pool_->recs.back());
  x.strength = strength;
  x.vibrato = std::max(1, vibrato);
  // The widest spread a turn can have: at 180 a swing may go in any direction.
  x.randomness = std::clamp(randomness, 0.0f, 180.0f);
  x.fade_out = fade_out;
  return t;
}

Tween Tweens::shake_position(GameObject* o, float d, float strength, int vibrato, float randomness, bool fade_out) {
  // One strength shakes in the plane and leaves z alone.
  return shake_position(o, d, Vec3{strength, strength, 0}, vibrato, randomness, fade_out);
}

namespace {
// The getter and setter slots of a side record, by value type.
template <class V>
struct Access;
// Pairs a value type with its kind and with the members holding its functions, so getter_tween can
// be written once for the three types.
template <>
struct Access<float> {
  static constexpr Kind kind = Kind::GetFloat;
  static constexpr auto get = &Extra::get_f;
  static constexpr auto set = &Extra::set_f;
};
template <>
struct Access<Vec3> {
  static constexpr Kind kind = Kind::GetVec;
  static constexpr auto get = &Extra::get_v;
  static constexpr auto set = &Extra::set_v;
};
template <>
struct Access<Color> {
  static constexpr Kind kind = Kind::GetColor;
  static constexpr auto get = &Extra::get_c;
  static constexpr auto set = &Extra::set_c;
};

template <class V>
Tween getter_tween(TweenPool& p, Ease ease, std::function<V()> get, std::function<void(V)> set, V end, float d,
                   const void* target, GameObject* object) {
  // `out` stays null, as values pass through the two functions. The getter is not called here but
  // when the tween starts.
  Tween t = p.add(Access<V>::kind, ease, d, target, object, nullptr);
  Rec& r = p.recs.back();
  Extra& x = TweenPool::extra(r);
  x.*Access<V>::get = std::move(get);
  x.*Access<V>::set = std::move(set);
  put(r.end, end);
  return t;
}
}  // namespace

Tween Tweens::to(std::function<float()> get, std::function<void(float)> set, float end, float d, const void* target,
                 GameObject* object) {
  return getter_tween(*pool_, default_ease, std::move(get), std::move(set), end, d, target, object);
}
Tween Tweens::to(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float d, const void* target,
                 GameObject* object) {
  return getter_tween(*pool_, default_ease, std::move(get), std::move(set), end, d, target, object);
}
Tween Tweens::to(std::function<Color()> get, std::function<void(Color)> set, Color end, float d, const void* target,
                 GameObject* object) {
  return getter_tween(*pool_, default_ease, std::move(get), std::move(set), end, d, target, object);
}

Tween Tweens::field(float* f, float to, float d, const void* target, GameObject* object) {
  // The tween writes through `f`, which must outlive it. Naming the owner as target or object lets
  // the destruction hooks end the tween in time.
  Tween t = pool_->add(Kind::FloatField, default_ease, d, target, object, f);
  put(pool_->recs.back().end, to);
  return t;
}
Tween Tweens::field(Color* f, Color to, float d, const void* target, GameObject* object) {
  Tween t = pool_->add(Kind::ColorField, default_ease, d, target, object, f);
  put(pool_->recs.back().end, to);
  return t;
}

Tween Tweens::delayed_call(float delay, std::function<void()> fn, const void* target) {
  // A call has no length, so it ends as soon as its delay is over, and the function runs as its
  // completion callback. Killing it with `complete` set runs the function early.
  Tween t = pool_->add(Kind::Call, default_ease, 0, target, nullptr, nullptr);
  t.set_delay(delay).on_complete(std::move(fn));
  return t;
}

Sequence Tweens::sequence(const void* target) {
  Tween t = pool_->add(Kind::Seq, default_ease, 0, target, nullptr, nullptr);
  Rec& r = pool_->recs.back();
  TweenPool::extra(r);
  // Its length begins at 0 and grows as tweens, intervals and callbacks are added.
  r.ease = Ease::Linear;
  return Sequence(std::move(t));
}

int Tweens::kill(const void* target, bool complete) { return pool_->kill(target, complete); }

int Tweens::kill_tree(GameObject* root, bool complete) {
  if (!root) return 0;
  std::vector<const void*> objs;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // The tree is walked in full before anything is killed, because callbacks run by a kill may
    // change it.
    if (pool_->targets.count(o)) objs.push_back(o);
    for (std::size_t i = 0; i < o->child_count(); ++i) stack.push_back(o->child(i));
  }
  int n = 0;
  for (const void* o : objs) n += kill(o, complete);
  return n;
}

int Tweens::kill_all(bool complete) {
  TweenPool::Busy b(*pool_);
  int n = 0;
  // The size is read anew, so tweens that callbacks make during the walk are killed as well.
  // Nested ones go with their sequence.
  for (std::size_t i = 0; i < pool_->recs.size(); ++i) {
    if (pool_->recs[i].flags & (kKilled | kNested)) continue;
    pool_->kill_core(i, complete);
    ++n;
  }
  return n;
}

bool Tweens::is_tweening(const void* target) const {
  if (!target || !pool_->targets.count(target)) return false;
  for (std::size_t i = 0; i < pool_->recs.size(); ++i)
    if (!(pool_->recs[i].flags & kIdle) && pool_->matches(i, target)) return true;
  return false;
}

std::size_t Tweens::live_count() const {
  std::size_t n = 0;
  for (const Rec& r : pool_->recs)
    if (!(r.flags & (kKilled | kNested))) ++n;
  return n;
}

void Tweens::update() { pool_->update(world_.time().delta_time, world_.time().unscaled_delta_time); }

void Tweens::on_object_destroyed(GameObject& o) {
  // Killed without completing, so no end value is written to an object on its way out. The lookup
  // makes this cheap for objects without tweens.
  if (pool_->targets.count(&o)) kill(&o, false);
}

void Tweens::on_component_destroyed(Component& c) {
  if (pool_->targets.count(&c)) kill(&c, false);
}

}  // namespace er
