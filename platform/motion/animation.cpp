/*
 * Reads clips from JSON, writes them back, and plays them on a component's object and its
 * descendants. The service's step, hooked to the Animations phase, calls advance on each listed
 * component; advance moves the time, fires the events passed since prev_, then applies the tracks.
 * Loading sorts keys and events by time and drops tracks without keys, and playback relies on
 * both. Event receivers may stop playback or destroy the component, so advance checks for that
 * again before it applies the tracks.
 */
#include "platform/motion/animation.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/game_object.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace er {
namespace {

// Accepts a number or a list of one to four numbers. False makes load_track hold the track's
// values instead of interpolating them.
bool numbers(const Json& v, std::vector<float>& out) {
  out.clear();
  float f;
  if (v.is_number()) {
    if (!json_float(v, f)) return false;
    out.push_back(f);
    return true;
  }
  if (v.is_array() && !v.empty() && v.size() <= 4) {
    for (auto& e : v) {
      if (!json_float(e, f)) return false;
      out.push_back(f);
    }
    return true;
  }
  return false;
}

bool parse_wrap(const Json& j, WrapMode& w) {
  if (!j.is_string()) return false;
  std::string s = j.get<std::string>();
  if (s == "once") w = WrapMode::Once;
  else if (s == "loop") w = WrapMode::Loop;
  else if (s == "pingpong") w = WrapMode::PingPong;
  else if (s == "clamp") w = WrapMode::Clamp;
  else return false;
  return true;
}

const char* wrap_name(WrapMode w) {
  switch (w) {
    case WrapMode::Once: return "once";
    case WrapMode::Loop: return "loop";
    case WrapMode::PingPong: return "pingpong";
    case WrapMode::Clamp: return "clamp";
  }
  return "once";
}

bool known_property(const std::string& p) {
  static const char* fixed[] = {"position", "position.x", "position.y", "position.z", "rotation", "rotation.x",
                                "rotation.y", "rotation.z", "scale",   "scale.x",    "scale.y",    "scale.z",
                                "active",   "color",      "alpha",      "sprite"};
  for (const char* f : fixed)
    if (p == f) return true;
  // Any other name passes if its first dot has text on both sides. Whether such a component and
  // field exist shows only when apply looks them up.
  auto dot = p.find('.');
  return dot != std::string::npos && dot > 0 && dot + 1 < p.size();
}

bool load_track(AnimationTrack& t, const Json& j, const std::string& where) {
  if (!j.is_object() || !j.contains("property") || !j["property"].is_string()) {
    log_error(where + ": a track needs a \"property\"");
    return false;
  }
  t.property = j["property"].get<std::string>();
  if (!known_property(t.property)) {
    log_error(where + ": unknown track property \"" + t.property + "\"");
    return false;
  }
  if (j.contains("path")) {
    if (!j["path"].is_string()) {
      log_error(where + ": track path is not text");
      return false;
    }
    t.path = j["path"].get<std::string>();
  }
  if (!j.contains("keys") || !j["keys"].is_array()) {
    log_error(where + ": track " + t.property + " has no \"keys\" list");
    return false;
  }
  // These two are never interpolated: each value holds until the next key's time.
  bool held = t.property == "active" || t.property == "sprite";
  for (auto& k : j["keys"]) {
    AnimationKey key;
    const Json* tv = nullptr;
    const Json* vv = nullptr;
    if (k.is_array() && k.size() == 2) {
      tv = &k[0];
      vv = &k[1];
    } else if (k.is_object() && k.contains("time") && k.contains("value")) {
      tv = &k["time"];
      vv = &k["value"];
    }
    // A key in neither accepted shape leaves tv null and is dropped here, before vv is used.
    if (!tv || !json_float(*tv, key.time) || key.time < 0) {
      log_error(where + ": track " + t.property + ": bad key " + json_excerpt(k));
      continue;
    }
    key.value = *vv;
    // One value that is not numeric turns off interpolation for the whole track, not just for this
    // key.
    if (!held && !numbers(*vv, key.num)) t.numeric = false;
    // apply reads these values with get<bool>() and no check of its own, so anything else must be
    // dropped here.
    if (t.property == "active" && !vv->is_boolean()) {
      log_error(where + ": track active: key value is not a bool: " + json_excerpt(k));
      continue;
    }
    t.keys.push_back(std::move(key));
  }
  if (held) t.numeric = false;
  // apply takes keys[0] and the length calculation takes keys.back(), so a track without keys must
  // not get through.
  if (t.keys.empty()) {
    log_error(where + ": track " + t.property + " has no usable keys");
    return false;
  }
  // Stable, so keys with equal times keep their written order. apply picks the last of them once t
  // gets there, which makes two keys at one time a jump.
  std::stable_sort(t.keys.begin(), t.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  return true;
}

Json numbers_json(const std::vector<float>& v) {
  // One value becomes a bare number, even if the key wrote it as a list of one.
  if (v.size() == 1) return v[0];
  Json a = Json::array();
  for (float f : v) a.push_back(f);
  return a;
}

// The first component on o that declares the field.
Component* with_field(GameObject& o, std::string_view type, std::string_view field, const FieldDesc*& f) {
  for (auto& c : o.components()) {
    if (c->destroyed()) continue;
    // An empty type matches any component, which is how "color", "alpha" and "sprite" find their
    // target.
    if (!type.empty() && c->type_name() != type && c->own_class_desc().name != type) continue;
    for (const FieldDesc* d : c->own_class_desc().all_fields())
      if (d->name == field) {
        f = d;
        return c.get();
      }
  }
  return nullptr;
}

bool set_field(Component& c, const FieldDesc& f, const Json& v) {
  LoadContext ctx(nullptr);
  return f.read(c, v, ctx);
}

}  // namespace

bool FieldCodec<AnimationClip>::load(AnimationClip& c, const Json& j, LoadContext& ctx) {
  std::string where = ctx.where();
  if (where.empty()) where = "animation clip";
  if (!j.is_object()) return false;
  // Resets the clip first, so nothing from its earlier contents survives in fields the data leaves
  // out.
  c = AnimationClip{};
  if (j.contains("name") && j["name"].is_string()) c.name = j["name"].get<std::string>();
  else log_error(where + ": a clip without a \"name\"");
  where += " \"" + c.name + "\"";
  if (j.contains("length")) {
    float len;
    if (json_float(j["length"], len) && len >= 0) c.length = len;
    else log_error(where + ": bad length " + json_excerpt(j["length"]));
  }
  if (j.contains("wrap") && !parse_wrap(j["wrap"], c.wrap)) log_error(where + ": bad wrap " + json_excerpt(j["wrap"]));
  if (j.contains("tracks")) {
    if (!j["tracks"].is_array()) {
      log_error(where + ": \"tracks\" is not a list");
    } else {
      for (auto& tj : j["tracks"]) {
        AnimationTrack t;
        if (load_track(t, tj, where)) c.tracks.push_back(std::move(t));
      }
    }
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) {
      log_error(where + ": \"events\" is not a list");
    } else {
      for (auto& ej : j["events"]) {
        AnimationEvent e;
        if (!ej.is_object() || !ej.contains("time") || !json_float(ej["time"], e.time) || !ej.contains("function") ||
            !ej["function"].is_string()) {
          log_error(where + ": bad event " + json_excerpt(ej));
          continue;
        }
        e.function = ej["function"].get<std::string>();
        if (ej.contains("arg")) {
          if (ej["arg"].is_string()) e.arg = ej["arg"].get<std::string>();
          else if (ej["arg"].is_number()) e.arg = ej["arg"].dump();
          else log_error(where + ": event " + e.function + ": bad arg " + json_excerpt(ej["arg"]));
        }
        c.events.push_back(std::move(e));
      }
      // fire_events walks the list in order, so this sort is what makes the events of one step
      // fire by time.
      std::stable_sort(c.events.begin(), c.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    }
  }
  // Without a length the clip lasts until its last key or event.
  if (!j.contains("length")) {
    for (auto& t : c.tracks) c.length = std::max(c.length, t.keys.back().time);
    for (auto& e : c.events) c.length = std::max(c.length, e.time);
  }
  return true;
}

Json FieldCodec<AnimationClip>::save(const AnimationClip& c) {
  Json j = {{"name", c.name}, {"length", c.length}, {"wrap", wrap_name(c.wrap)}};
  Json tracks = Json::array();
  for (auto& t : c.tracks) {
    Json keys = Json::array();
    // Writes the value as it was read rather than num, so text, bools and the written shape
    // survive a save and load.
    for (auto& k : t.keys) keys.push_back(Json::array({k.time, k.value}));
    tracks.push_back({{"path", t.path}, {"property", t.property}, {"keys", keys}});
  }
  Json events = Json::array();
  for (auto& e : c.events) events.push_back({{"time", e.time}, {"function", e.function}, {"arg", e.arg}});
  j["tracks"] = tracks;
  j["events"] = events;
  return j;
}

// -------------------------------------------------------------- component

void Animation::describe(Describe<Animation>& d) {
  d.field("clips", &Animation::clips)
      .field("clip", &Animation::clip)
      .field("play_automatically", &Animation::play_automatically)
      .field("speed", &Animation::speed)
      .op("Play", &Animation::play_op)
      .op("Stop", &Animation::stop)
      .op("Rewind", &Animation::rewind);
}

// The operation takes a text argument, so empty text stands for the default clip.
void Animation::play_op(const std::string& name) {
  if (name.empty()) play();
  else play(name);
}

const AnimationClip* Animation::find_clip(std::string_view name) const {
  for (auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

const AnimationClip* Animation::need_clip(std::string_view name) const {
  const AnimationClip* c = find_clip(name);
  if (!c) log_error("Animation on " + game_object().path() + ": no clip named \"" + std::string(name) + "\"");
  return c;
}

const std::string& Animation::default_clip() const {
  static const std::string none;
  // A name set in clip is returned without checking that such a clip exists; play reports a
  // missing one through need_clip.
  if (!clip.empty()) return clip;
  return clips.empty() ? none : clips.front().name;
}

float Animation::default_length() const {
  const AnimationClip* c = find_clip(default_clip());
  return c ? c->length : 0.0f;
}

bool Animation::play() {
  if (default_clip().empty()) {
    log_error("Animation on " + game_object().path() + ": no clips to play");
    return false;
  }
  return play(default_clip());
}

bool Animation::play(std::string_view name) {
  if (!need_clip(name)) return false;
  if (current_ == name) {
    playing_ = true;  // goes on, or resumes from its time
    return true;
  }
  current_ = std::string(name);
  warned_.clear();
  time_ = 0;
  // The range in fire_events excludes its start, so -1 rather than 0 lets an event at time 0 fire.
  prev_ = -1;
  playing_ = true;
  return true;
}

void Animation::stop() {
  playing_ = false;
  time_ = 0;
  prev_ = -1;
}

void Animation::rewind() {
  time_ = 0;
  prev_ = -1;
  sample();
}

bool Animation::is_playing(std::string_view name) const { return playing_ && current_ == name; }

void Animation::set_time(float t) {
  time_ = std::max(0.0f, t);
  // Above 0, events up to and including this time count as fired; at 0, an event there is still
  // due.
  prev_ = time_ > 0 ? time_ : -1;
}

void Animation::set_time(std::string_view name, float t) {
  if (!need_clip(name)) return;
  if (current_ != name) {
    current_ = std::string(name);
    warned_.clear();
    // A clip made current this way waits stopped. A later play(name) finds it current already and
    // so starts from the time set here instead of 0.
    playing_ = false;
  }
  set_time(t);
}

float Animation::length(std::string_view name) const {
  const AnimationClip* c = need_clip(name);
  return c ? c->length : 0.0f;
}

void Animation::sample() {
  // Fires no events, and does nothing when no clip has the current name.
  if (const AnimationClip* c = find_clip(current_)) apply(*c, time_);
}

void Animation::on_enable() {
  world().service<Animations>().add(this);
  if (play_automatically && !default_clip().empty()) {
    // Without this stop, play would find the default clip still current after a disable and resume
    // it at its old time.
    stop();
    play();
  }
}

// Only leaves the list: playing_ and time_ stay, so without play_automatically a component enabled
// again goes on from where it was.
void Animation::on_disable() { world().service<Animations>().remove(this); }

void Animation::fire_events(const AnimationClip& c, float from, float to) {
  for (const AnimationEvent& e : c.events) {
    // The start is excluded and the end included: a step from 0.4 to 0.5 fires an event at 0.5 but
    // not one at 0.4.
    if (!(e.time > from && e.time <= to + 1e-5f)) continue;
    // A receiver that reads the play time sees the event's own time, so a
    // clip stopped there and played again from it does not fire it twice.
    time_ = e.time;
    bool any = false;
    // A receiver may change the component list, so the calls run over a copy of the pointers. One
    // destroyed by an earlier receiver is skipped by its flag.
    std::vector<Component*> comps;
    for (auto& comp : game_object().components()) comps.push_back(comp.get());
    for (Component* comp : comps)
      if (!comp->destroyed() && comp->has_op(e.function)) {
        any = true;
        comp->call(e.function, e.arg);
      }
    if (!any)
      log_error("Animation on " + game_object().path() + ": event \"" + e.function + "\" of clip \"" + c.name +
                "\" has no receiver");
    // The receiver may have destroyed this component, stopped it or started another clip; the
    // remaining events of c are then dropped.
    if (destroyed() || !playing_ || current_ != c.name) return;
  }
}

void Animation::advance(float dt) {
  if (!playing_) return;
  const AnimationClip* c = find_clip(current_);
  // clips is a public field, so the current clip can be gone by now; playback then just ends.
  if (!c) {
    playing_ = false;
    return;
  }
  float len = c->length;
  float t = time_ + dt * speed;
  // A NaN would stay in time_ through every later addition, so a time that is not finite restarts
  // at 0.
  if (!std::isfinite(t)) t = 0;
  // Events up to t, wrapping as the clip does.
  if (c->wrap == WrapMode::Loop && len > 0) {
    if (t >= len) {
      // The rest of this loop, then on into the loop t falls in; loops
      // passed over whole within one step fire no events.
      fire_events(*c, prev_, len);
      // Those receivers may have ended this clip, and the next loop's events must not fire then.
      if (!playing_ || destroyed() || current_ != c->name) return;
      // With length 1, a step from 0.9 to 1.2 has just fired the events after 0.9 up to 1. Now t
      // becomes 0.2 and prev_ -1, so the next call covers 0 to 0.2, both ends included.
      t = std::fmod(t, len);
      prev_ = -1;
    }
    fire_events(*c, prev_, t);
    prev_ = t;
    time_ = t;
    if (playing_ && !destroyed()) apply(*c, time_);
    return;
  }
  if (c->wrap == WrapMode::PingPong && len > 0) {
    time_ = t;
    // A cycle is once forth and once back. With length 2, t = 5 gives cycle 1, which is forth at
    // 1; t = 3 gives cycle 3, which is back at 4 - 3 = 1.
    float cycle = std::fmod(t, 2 * len);
    bool forth = cycle <= len;
    float local = forth ? cycle : 2 * len - cycle;
    // Events fire on the way forth only.
    if (forth) fire_events(*c, prev_, local);
    // On the way back prev_ goes to -1, so the next way forth fires from its start, an event at 0
    // included.
    prev_ = forth ? local : -1;
    if (playing_ && !destroyed()) apply(*c, local);
    return;
  }
  // Once and Clamp clips come here, as do clips of length 0 in the other modes. The tolerance ends
  // a clip whose summed steps fall just short, and t is then set to the exact length so that the
  // last keys are reached. Clamp repeats this each frame, but with prev_ at the length an event
  // there does not fire again.
  bool end = t >= len - 1e-5f;
  if (end) t = len;
  fire_events(*c, prev_, t);
  if (!playing_ || destroyed() || current_ != c->name) return;
  prev_ = t;
  time_ = t;
  apply(*c, t);
  // Comes after apply, so the last values are on the object before the time goes back to 0.
  if (end && c->wrap == WrapMode::Once) stop();
}

void Animation::apply(const AnimationClip& c, float t) {
  for (const AnimationTrack& tr : c.tracks) {
    // Looked up again on each call, so a target may appear, move or vanish during play.
    GameObject* o = tr.path.empty() ? &game_object() : game_object().find(tr.path);
    if (!o) {
      if (!warned_.insert(c.name + "/" + tr.path).second) continue;  // once per play
      log_error("Animation on " + game_object().path() + ": clip \"" + c.name + "\": no object at \"" + tr.path +
                "\"");
      continue;
    }
    // The key at or before t (the first key before it starts).
    std::size_t i = 0;
    while (i + 1 < tr.keys.size() && tr.keys[i + 1].time <= t) ++i;
    // With keys at 0, 1 and 2, t = 1 gives the key at 1 and t = 5 the one at 2.
    const AnimationKey& k0 = tr.keys[i];
    const std::string& p = tr.property;
    if (p == "active") {
      o->set_active(k0.value.get<bool>());
      continue;
    }
    std::vector<float> v;
    Json jv;
    if (tr.numeric) {
      v = k0.num;
      if (i + 1 < tr.keys.size() && t > k0.time) {
        const AnimationKey& k1 = tr.keys[i + 1];
        // The search stopped at a next key later than t, and t is past k0, so the divisor is above
        // 0. Keys of 0 at time 0 and 10 at time 2 give f = 0.25 and a value of 2.5 at t = 0.5.
        // Parts that k1 lacks keep k0's value.
        float f = (t - k0.time) / (k1.time - k0.time);
        for (std::size_t n = 0; n < v.size() && n < k1.num.size(); ++n) v[n] = lerp(k0.num[n], k1.num[n], f);
      }
      jv = numbers_json(v);
    } else {
      jv = k0.value;
    }
    // Parts the key does not give keep the object's current value: [0, 2] sets x and y and leaves
    // z.
    auto vec = [&](Vec3 cur) {
      if (v.size() > 0) cur.x = v[0];
      if (v.size() > 1) cur.y = v[1];
      if (v.size() > 2) cur.z = v[2];
      return cur;
    };
    auto axis = [&](Vec3 cur, char a) {
      float x = v.empty() ? 0 : v[0];
      if (a == 'x') cur.x = x;
      else if (a == 'y') cur.y = x;
      else cur.z = x;
      return cur;
    };
    // "position.x" gives base "position" and ax 'x'; plain "position" gives ax 0, which selects
    // the whole vector. For a "<Type>.<field>" name ax is unused.
    std::string base = p.substr(0, p.find('.'));
    char ax = p.size() > base.size() + 1 ? p.back() : 0;
    bool transform = base == "position" || base == "rotation" || base == "scale";
    // Held values leave v empty, and axis would then write 0, so such tracks are refused here.
    if (transform && !tr.numeric) {
      log_error("Animation on " + game_object().path() + ": clip \"" + c.name + "\": " + p + " keys are not numbers");
      continue;
    }
    if (base == "position") {
      o->set_local_position(ax ? axis(o->local_position(), ax) : vec(o->local_position()));
    } else if (base == "rotation") {
      o->set_local_euler_angles(ax ? axis(o->local_euler_angles(), ax) : vec(o->local_euler_angles()));
    } else if (base == "scale") {
      o->set_local_scale(ax ? axis(o->local_scale(), ax) : vec(o->local_scale()));
    } else {
      std::string type, field = p;
      if (p == "alpha") field = "color";
      else if (p != "color" && p != "sprite") {
        type = p.substr(0, p.find('.'));
        field = p.substr(p.find('.') + 1);
      }
      const FieldDesc* f = nullptr;
      Component* comp = with_field(*o, type, field, f);
      if (!comp) {
        log_error("Animation on " + game_object().path() + ": clip \"" + c.name + "\": " + o->path() +
                  " has no component with \"" + field + "\"");
        continue;
      }
      if (p == "alpha") {
        // Only the whole colour can be set, so it is read back, its fourth entry replaced and the
        // result written, which keeps the other three as they are.
        Json col = f->save(*comp);
        if (!col.is_array() || col.size() < 4 || v.empty()) continue;
        col[3] = v[0];
        jv = col;
      } else if (f->type == "int" && jv.is_number() && std::fabs(jv.get<float>()) < 2e9f) {
        // Interpolation yields fractions, so an int field gets the nearest whole number: halfway
        // from 1 to 4, 2.5 becomes 3. The bound keeps the result within the range of a 32-bit int.
        jv = static_cast<int>(std::lround(jv.get<float>()));
      }
      if (!set_field(*comp, *f, jv))
        log_error("Animation on " + game_object().path() + ": clip \"" + c.name + "\": bad value " + json_excerpt(jv) +
                  " for " + p);
    }
  }
}

// ---------------------------------------------------------------- service

Animations::Animations(World& w) : world_(w) {
  // The hook captures this, so the service must live as long as the world runs its phases.
  w.add_phase_hook(Phase::Animations, [this] { step(); });
}

void Animations::add(Animation* a) {
  // A component listed twice would advance twice in a frame.
  if (std::find(list_.begin(), list_.end(), a) == list_.end()) list_.push_back(a);
}

// Empties the slot instead of erasing it, because an event fired from advance can disable
// components while step is walking the list. Erasing would shift later entries and make step miss
// one.
void Animations::remove(Animation* a) { std::replace(list_.begin(), list_.end(), a, static_cast<Animation*>(nullptr)); }

void Animations::on_component_destroyed(Component& c) {
  // If on_disable has already taken it off the list, this finds nothing to replace.
  if (auto* a = dynamic_cast<Animation*>(&c)) remove(a);
}

void Animations::step() {
  float dt = world_.time().delta_time;
  // While scaled time stands still nothing advances, so even an event at time 0 waits.
  if (dt > 0) {
    // Components added by events during the pass lie beyond n and first advance in the next step.
    // Indexing also stays valid when the list grows.
    std::size_t n = list_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (Animation* a = list_[i]) a->advance(dt);
  }
  // The slots emptied by remove are dropped only here, once the walk is over.
  std::erase(list_, nullptr);
}

}  // namespace er
