#include "platform/core/world.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace er {
namespace {
World* g_current = nullptr;
}

World::World() : previous_current_(g_current) {
  g_current = this;
}

World::~World() {
  unload_all();
  for (auto& r : routines_) r.routine.reset();
  routines_.clear();
  flush_destroyed();
  dead_objects_.clear();
  dead_components_.clear();
  dead_scenes_.clear();
  for (auto it = service_order_.rbegin(); it != service_order_.rend(); ++it) {
    // Gone from the slots before its destructor runs, as from the map.
    std::replace(slots_.begin(), slots_.end(), *it, static_cast<Service*>(nullptr));
    for (auto s = services_.begin(); s != services_.end(); ++s)
      if (s->second.get() == *it) {
        services_.erase(s);
        break;
      }
  }
  if (g_current == this) g_current = previous_current_;
}

World& World::current() { return *g_current; }
bool World::has_current() { return g_current != nullptr; }

// ---------------------------------------------------------------- scenes

Scene& World::create_scene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name)));
  Scene& s = *scenes_.back();
  if (!active_scene_) active_scene_ = &s;
  return s;
}

Scene* World::find_scene(std::string_view name) const {
  for (auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

void World::unload_scene(Scene* scene) {
  auto entry = [&] { return std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; }); };
  if (entry() == scenes_.end() || scene->unloading_) return;
  scene->unloading_ = true;
  // Roots that teardown hooks make are born destroyed and go with the scene.
  for (;;) {
    GameObject* next = nullptr;
    for (auto r = scene->roots_.rbegin(); r != scene->roots_.rend() && !next; ++r)
      if (!(*r)->destroyed_) next = r->get();
    if (!next) break;
    destroy_object_now(next);
  }
  // The hooks above may have loaded scenes: find the entry again.
  auto it = entry();
  dead_scenes_.push_back(std::move(*it));
  scenes_.erase(it);
  if (active_scene_ == scene) active_scene_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

void World::unload_all() {
  while (!scenes_.empty()) unload_scene(scenes_.back().get());
}

// --------------------------------------------------------------- objects

GameObject& World::create_object(std::string name, GameObject* parent, Scene* scene) {
  auto o = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *o;
  if (parent) {
    o->parent_ = parent;
    o->scene_ = parent->scene_;
    // Below an object that is being torn down: born destroyed, freed with it.
    if (parent->destroyed_) o->mark_destroyed();
    parent->children_.push_back(std::move(o));
  } else {
    Scene* s = scene ? scene : active_scene_;
    if (!s) s = &create_scene("Untitled");
    o->scene_ = s;
    if (s->unloading_) o->mark_destroyed();
    s->roots_.push_back(std::move(o));
  }
  return ref;
}

std::vector<GameObject*> World::all_objects() const {
  std::vector<GameObject*> out;
  for (auto& s : scenes_)
    for (auto& r : s->roots_) r->collect_subtree(out, false);
  return out;
}

GameObject* World::find_object(std::string_view name) const {
  for (auto& s : scenes_)
    for (auto& r : s->roots_) {
      if (r->destroyed()) continue;
      if (r->name() == name) return r.get();
      if (GameObject* d = r->find_descendant(name)) return d;
    }
  return nullptr;
}

GameObject* World::find_path(std::string_view path) const {
  for (auto& s : scenes_)
    if (GameObject* o = s->find(path)) return o;
  return nullptr;
}

void World::adopt_orphan(std::unique_ptr<GameObject> o) { dead_objects_.push_back(std::move(o)); }

// ------------------------------------------------------------ life cycle

void World::component_added(Component* c) {
  if (loading_ > 0) return;
  refresh_component(c);
}

void World::refresh_component(Component* c) {
  if (c->destroyed_ || loading_ > 0) return;
  GameObject* o = c->owner_;
  bool active = o->active_in_hierarchy();
  if (!active && c->routine_count_ > 0) stop_routines_of(c);
  if (active && !c->awoken_) {
    c->awoken_ = true;
    c->awake();
    if (c->destroyed_) return;
    active = o->active_in_hierarchy();
  }
  bool want = active && c->enabled_;
  if (want && !c->live_) {
    c->live_ = true;
    c->live_index_ = static_cast<int>(live_.size());
    live_.push_back(c);
    if (c->updates_ < 0) {
      // Only a component of exactly the described class is known by its description.
      const ClassDesc& d = c->own_class_desc();
      c->updates_ = !(d.empty_update && d.type && typeid(*c) == *d.type);
    }
    if (c->updates_) {
      c->update_index_ = static_cast<int>(updating_.size());
      updating_.push_back(c);
    }
    if (!c->started_) {
      if (!c->start_queued_) {
        c->start_queued_ = true;
        ++pending_starts_;
      }
      c->enable_frame_ = time_.frame_count;
    }
    c->on_enable();
  } else if (!want && c->live_) {
    take_off_live(c);
  }
}

void World::destroy(GameObject* o, float delay) {
  if (!o || o->destroyed()) return;
  pending_destroy_.push_back({o, nullptr, time_.time + delay, delay <= 0});
}

void World::destroy(Component* c, float delay) {
  if (!c || c->destroyed()) return;
  pending_destroy_.push_back({nullptr, c, time_.time + delay, delay <= 0});
}

void World::destroy_immediate(GameObject* o) {
  if (o) destroy_object_now(o);
}

void World::destroy_immediate(Component* c) {
  if (c) destroy_component_now(c);
}

void World::notify_destroyed(Component& c) {
  std::erase_if(pending_destroy_, [&](const PendingDestroy& d) { return d.component == &c; });
  for (Service* s : service_order_) s->on_component_destroyed(c);
}

void World::notify_destroyed(GameObject& o) {
  std::erase_if(pending_destroy_, [&](const PendingDestroy& d) { return d.object == &o; });
  for (Service* s : service_order_) s->on_object_destroyed(o);
}

// Ends a live component's enabled state: off the update list (and the start
// queue, until it is enabled again), then on_disable.
void World::take_off_live(Component* c) {
  c->live_ = false;
  if (c->live_index_ >= 0) live_[c->live_index_] = nullptr;
  c->live_index_ = -1;
  if (c->update_index_ >= 0) updating_[c->update_index_] = nullptr;
  c->update_index_ = -1;
  live_dirty_ = true;
  if (c->start_queued_) {
    c->start_queued_ = false;
    --pending_starts_;
  }
  c->on_disable();
}

// Drops everything the world keeps for a destroyed component.
void World::forget_component(Component* c) {
  if (c->start_queued_) {
    c->start_queued_ = false;
    --pending_starts_;
  }
  cancel_invokes(c);
  stop_routines_of(c);
  notify_destroyed(*c);
}

// Teardown marks first and runs hooks after: a destroyed component or object
// is never made live again, whatever its on_disable and on_destroy do, and
// anything a hook adds to it is born destroyed.
void World::destroy_component_now(Component* c) {
  if (c->destroyed_) return;
  c->mark_destroyed();
  if (c->live_) take_off_live(c);
  if (c->awoken_) c->on_destroy();
  forget_component(c);
  GameObject* o = c->owner_;
  auto it = std::find_if(o->components_.begin(), o->components_.end(), [&](auto& u) { return u.get() == c; });
  if (it != o->components_.end()) {
    dead_components_.push_back(std::move(*it));
    o->components_.erase(it);
  }
}

void World::destroy_object_now(GameObject* o) {
  if (o->destroyed_) return;
  // Parts already being torn down (a hook of theirs destroyed o, an ancestor)
  // are left to the teardown that marked them.
  std::vector<GameObject*> sub;
  o->collect_subtree(sub, false);
  std::erase_if(sub, [](const GameObject* g) { return g->destroyed_; });
  for (GameObject* g : sub) {
    g->mark_destroyed();
    for (auto& c : g->components_) c->mark_destroyed();
  }
  // Hooks may add components (born destroyed) to these objects: index walks.
  for (GameObject* g : sub)
    for (std::size_t i = 0; i < g->components_.size(); ++i)
      if (Component* c = g->components_[i].get(); c->live_) take_off_live(c);
  for (GameObject* g : sub)
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->awoken_) c->on_destroy();
      forget_component(c);
    }
  for (GameObject* g : sub) notify_destroyed(*g);

  std::unique_ptr<GameObject> self = o->detach_from_owner();
  for (GameObject* g : sub) g->scene_ = nullptr;
  if (self) dead_objects_.push_back(std::move(self));
}

void World::flush_destroyed() {
  // Memory of destroyed things is freed only here, outside every hook.
  dead_components_.clear();
  dead_objects_.clear();
  dead_scenes_.clear();
}

// ----------------------------------------------------------- frame loop

void World::add_phase_hook(Phase p, PhaseFn fn) { hooks_[static_cast<std::size_t>(p)].push_back(std::move(fn)); }

std::size_t World::slot_of(std::type_index type) {
  static std::mutex mu;
  static std::unordered_map<std::type_index, std::size_t> slots;
  std::lock_guard lock(mu);
  return slots.emplace(type, slots.size()).first->second;
}

void World::run_hooks(Phase p) {
  // By index: a hook may add hooks to its own phase.
  const std::vector<PhaseFn>& hooks = hooks_[static_cast<std::size_t>(p)];
  for (std::size_t i = 0; i < hooks.size(); ++i) hooks[i]();
}

void World::step(float dt) {
  in_frame_ = true;
  ++time_.frame_count;
  time_.unscaled_delta_time = dt;
  time_.delta_time = dt * time_.time_scale;
  time_.unscaled_time += dt;
  time_.time += time_.delta_time;

  run_hooks(Phase::Input);
  run_start_phase();
  run_hooks(Phase::Start);
  run_hooks(Phase::Pointer);
  run_update_phase();
  run_hooks(Phase::Update);
  run_invoke_phase();
  run_hooks(Phase::Delayed);
  run_routine_phase(false);
  run_hooks(Phase::Routines);
  run_hooks(Phase::Tweens);
  run_hooks(Phase::Animations);
  run_hooks(Phase::Triggers);
  run_hooks(Phase::Render);
  run_routine_phase(true);
  run_hooks(Phase::EndOfFrame);

  // Destruction asked for during the frame (or due by now). Destroying one
  // thing drops the pending entries of everything below it, and its hooks
  // may ask for more, so take the due entries out in rounds.
  for (;;) {
    std::vector<PendingDestroy> due;
    std::erase_if(pending_destroy_, [&](const PendingDestroy& d) {
      if (!d.end_of_frame && time_.time < d.due) return false;
      due.push_back(d);
      return true;
    });
    if (due.empty()) break;
    for (const PendingDestroy& d : due) {
      if (d.object && !d.object->destroyed()) destroy_object_now(d.object);
      if (d.component && !d.component->destroyed()) destroy_component_now(d.component);
    }
  }
  in_frame_ = false;
  flush_destroyed();
}

void World::run_start_phase() {
  if (pending_starts_ == 0) return;
  // Post-order: an object's children (in sibling order) before the object.
  // Queued components are live, so inactive subtrees hold none.
  std::vector<Component*> due;
  std::vector<std::pair<GameObject*, std::size_t>> stack;
  for (auto& s : scenes_)
    for (auto& r : s->roots_) {
      if (!r->active_) continue;
      stack.push_back({r.get(), 0});
      while (!stack.empty()) {
        auto& [o, next] = stack.back();
        if (next < o->children_.size()) {
          GameObject* ch = o->children_[next++].get();
          if (ch->active_) stack.push_back({ch, 0});
          continue;
        }
        for (auto& c : o->components_)
          if (c->start_queued_ && c->live_ && c->enable_frame_ < time_.frame_count) due.push_back(c.get());
        stack.pop_back();
      }
    }
  for (Component* c : due) {
    if (c->destroyed_ || !c->live_ || c->started_) continue;
    c->started_ = true;
    c->start_queued_ = false;
    --pending_starts_;
    c->start();
  }
}

namespace {
// Closes the gaps in a list of components, keeping its order and each one's slot.
void compact(std::vector<Component*>& list, int Component::*index) {
  std::size_t w = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]) {
      list[i]->*index = static_cast<int>(w);
      list[w++] = list[i];
    }
  list.resize(w);
}
}  // namespace

void World::run_update_phase() {
  std::size_t n = updating_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updating_[i];
    if (c && c->started_ && c->live_) c->update();
  }
  if (live_dirty_) {
    compact(live_, &Component::live_index_);
    compact(updating_, &Component::update_index_);
    live_dirty_ = false;
  }
}

void World::send_application_pause(bool paused) {
  std::vector<Component*> snapshot(live_.begin(), live_.end());
  for (Component* c : snapshot)
    if (c && c->live_) c->on_application_pause(paused);
}

void World::send_application_focus(bool focused) {
  std::vector<Component*> snapshot(live_.begin(), live_.end());
  for (Component* c : snapshot)
    if (c && c->live_) c->on_application_focus(focused);
}

// --------------------------------------------------------- delayed calls

void World::schedule_invoke(Component* c, std::string op, float delay, float period, std::string arg) {
  if (!c || c->destroyed()) return;
  if (delay < 0) delay = 0;
  invokes_.push_back({c, std::move(op), std::move(arg), time_.time + delay, period, ++invoke_seq_, time_.frame_count});
}

void World::cancel_invokes(const Component* c, std::string_view op, bool all) {
  std::erase_if(invokes_, [&](const Invocation& i) { return i.target == c && (all || i.op == op); });
}

bool World::has_invoke(const Component* c, std::string_view op, bool any) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const Invocation& i) { return i.target == c && (any || i.op == op); });
}

void World::run_invoke_phase() {
  // A time scale of 0 freezes every delayed call, also those made for 0 s.
  if (time_.time_scale <= 0 || invokes_.empty()) return;
  // In the order due (to the microsecond, so that float noise does not
  // reorder equal times); the order made decides between equal times.
  std::vector<std::pair<long long, std::uint64_t>> due;
  for (auto& i : invokes_)
    if (i.due <= time_.time + 1e-5 && i.made_frame < time_.frame_count)
      due.push_back({std::llround(i.due * 1e6), i.seq});
  std::sort(due.begin(), due.end());
  // invokes_ stays sorted by seq, for the lookups below.
  for (const auto& d : due) {
    const std::uint64_t seq = d.second;
    auto it = std::lower_bound(invokes_.begin(), invokes_.end(), seq,
                               [](const Invocation& i, std::uint64_t s) { return i.seq < s; });
    if (it == invokes_.end() || it->seq != seq) continue;  // cancelled meanwhile
    Component* target = it->target;
    std::string op = it->op;
    std::string arg = it->arg;
    if (it->period >= 0) {
      it->due += it->period > 0 ? it->period : 0;
      it->made_frame = time_.frame_count;
    } else {
      invokes_.erase(it);
    }
    if (!target->destroyed()) target->call(op, arg);
  }
}

// -------------------------------------------------------------- routines

namespace {
bool wait_over(RoutinePromise& p, const Time& t, bool eof);

// Resumes a routine whose wait is over; a child routine is driven from its parent.
void drive(Routine::Handle h, const Time& t, bool eof) {
  RoutinePromise& p = h.promise();
  if (p.wait == WaitKind::Child) {
    Routine::Handle ch = p.child.handle();
    if (ch && !ch.done() && wait_over(ch.promise(), t, eof)) drive(ch, t, eof);
    if (ch && !ch.done()) return;
    p.child.reset();
    p.wait = WaitKind::None;
    h.resume();
    return;
  }
  if (wait_over(p, t, eof)) {
    p.wait = WaitKind::None;
    h.resume();
  }
}

bool wait_over(RoutinePromise& p, const Time& t, bool eof) {
  switch (p.wait) {
    case WaitKind::None: return !eof;
    case WaitKind::Seconds: return !eof && t.frame_count > p.frame && t.time + 1e-5 >= p.until;
    case WaitKind::Frame: return !eof && t.frame_count > p.frame;
    case WaitKind::EndOfFrame: return eof;
    case WaitKind::Until: return !eof && t.frame_count > p.frame && (!p.predicate || p.predicate());
    case WaitKind::Child: return true;
  }
  return false;
}
}  // namespace

RoutineHandle World::start_routine(Component* owner, Routine r) {
  if (!owner || owner->destroyed() || !owner->game_object().active_in_hierarchy()) {
    log_error("routine could not be started: " + (owner ? owner->game_object().path() : std::string("?")) +
              " is inactive");
    return {};
  }
  if (!r.valid()) return {};
  // Listed before its first run, so that hiding or destroying its object
  // before the first wait stops it like any other.
  std::uint64_t id = ++routine_seq_;
  Routine::Handle h = r.handle();
  ++owner->routine_count_;
  routines_.push_back({id, owner, std::move(r)});
  h.resume();  // runs to its first wait
  if (h.done()) stop_routine(RoutineHandle{id});
  return RoutineHandle{id};
}

void World::stop_routine(RoutineHandle handle) {
  for (auto& e : routines_)
    if (e.id == handle.id && e.owner) {
      --e.owner->routine_count_;
      e.owner = nullptr;
    }
}

void World::stop_routines_of(const Component* c) {
  for (auto& e : routines_)
    if (e.owner == c) {
      --e.owner->routine_count_;
      e.owner = nullptr;
    }
}

std::size_t World::routine_count() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return e.owner != nullptr; }));
}

void World::run_routine_phase(bool eof) {
  std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!routines_[i].owner) continue;
    Routine::Handle h = routines_[i].routine.handle();
    if (!h || h.done()) continue;
    drive(h, time_, eof);
    if (h.done() && routines_[i].owner) {
      --routines_[i].owner->routine_count_;
      routines_[i].owner = nullptr;
    }
  }
  // Stopped and finished routines are freed outside of any resume.
  std::erase_if(routines_, [](const RoutineEntry& e) { return e.owner == nullptr; });
}

}  // namespace er
