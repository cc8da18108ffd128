/*
 * Keeps the tree of objects and their components. A parent owns its children and a scene its
 * roots, while parent_ and scene_ point back, so moving an object means moving its owning pointer
 * from one list to another. Poses are stored relative to the parent, and world values are worked
 * out by walking the chain. Changes of activity or parent compare the activity in the hierarchy
 * before and after, and only a difference sends the subtree's components to the world for a
 * refresh.
 */
#include "platform/core/game_object.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace er {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
GameObject::~GameObject() = default;

bool GameObject::active_in_hierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_ || o->destroyed_) return false;
  return true;
}

void GameObject::set_active(bool on) {
  if (destroyed_ || active_ == on) return;
  // Read before the flag is written. Below an inactive parent both readings are false, so the flag
  // changes and no component is refreshed.
  bool was = active_in_hierarchy();
  active_ = on;
  if (was != active_in_hierarchy()) run_activation(!was);
}

void GameObject::set_layer_recursive(int l) {
  layer_ = l;
  for (auto& c : children_) c->set_layer_recursive(l);
}

// Lists parents before their children. With active_only an inactive object drops its whole
// subtree, but the ancestors of the starting object are not looked at.
void GameObject::collect_subtree(std::vector<GameObject*>& out, bool active_only) {
  if (active_only && !active_) return;
  out.push_back(this);
  for (auto& c : children_) c->collect_subtree(out, active_only);
}

void GameObject::run_activation(bool /*becoming_active*/) {
  // Each component is brought to the state its object's activity asks for.
  // Hooks may change activity again (also of this subtree); every step
  // re-reads the current state, so nested changes stay paired.
  std::vector<GameObject*> objs;
  collect_subtree(objs, false);
  std::vector<Component*> comps;
  for (GameObject* o : objs) {
    if (o->destroyed_) continue;
    comps.clear();
    // A copy of the pointers, since a hook that adds a component could reallocate components_
    // during the loop.
    for (auto& c : o->components_) comps.push_back(c.get());
    for (Component* c : comps) world_->refresh_component(c);
  }
}

std::vector<std::unique_ptr<GameObject>>* GameObject::siblings() const {
  return parent_ ? &parent_->children_ : scene_ ? &scene_->roots_ : nullptr;
}

// The caller receives sole ownership and must store it, or the object is freed. parent_ and scene_
// still name the old place; null means no list holds this object.
std::unique_ptr<GameObject> GameObject::detach_from_owner() {
  auto* owner = siblings();
  if (!owner) return nullptr;
  auto it = std::find_if(owner->begin(), owner->end(), [&](auto& u) { return u.get() == this; });
  if (it == owner->end()) return nullptr;
  std::unique_ptr<GameObject> self = std::move(*it);
  owner->erase(it);
  return self;
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

void GameObject::set_parent(GameObject* p, bool keep_world) {
  // A null parent is let through even for a root, which moves it to the end of its scene's roots.
  if (destroyed_ || (p == parent_ && p != nullptr)) return;
  // A cycle would make every walk along parent_ endless.
  if (p && (p == this || p->is_child_of(this))) {
    log_error("set_parent: " + path() + " cannot go below its own subtree");
    return;
  }
  if (p && p->destroyed_) {
    log_error("set_parent: " + path() + " cannot go below " + p->path() + ", which is destroyed");
    return;
  }
  // The world pose depends on the old chain of parents, so it is taken before the links change.
  Vec3 wpos = position();
  Quat wrot = rotation();
  Vec3 wscale = lossy_scale();
  bool was = active_in_hierarchy();

  std::unique_ptr<GameObject> self = detach_from_owner();
  if (!self) {
    log_error("set_parent: " + name_ + " has no owner");
    return;
  }
  parent_ = p;
  ++sibling_clock_;
  if (p) {
    std::vector<GameObject*> sub;
    collect_subtree(sub, false);
    // Each object stores its own scene pointer, so the whole subtree is rewritten, not just its
    // top.
    for (GameObject* o : sub) o->scene_ = p->scene_;
    p->children_.push_back(std::move(self));
  } else {
    Scene* s = scene_ ? scene_ : world_->active_scene();
    std::vector<GameObject*> sub;
    collect_subtree(sub, false);
    for (GameObject* o : sub) o->scene_ = s;
    if (s) s->roots_.push_back(std::move(self));
    else world_->adopt_orphan(std::move(self));
  }
  if (keep_world) {
    set_position(wpos);
    set_rotation(wrot);
    Vec3 ps = p ? p->lossy_scale() : Vec3::one();
    // World scale is the product along the chain, so the parent's share is divided out: 6 below a
    // parent of 2 gives 3. A zero axis gives 0 instead of a division by zero.
    local_scale_ = {ps.x != 0 ? wscale.x / ps.x : 0, ps.y != 0 ? wscale.y / ps.y : 0, ps.z != 0 ? wscale.z / ps.z : 0};
  }
  touch();
  // Left until last so that hooks see the finished links and pose.
  if (was != active_in_hierarchy()) run_activation(!was);
}

int GameObject::sibling_index() const {
  const auto* v = siblings();
  if (!v) return 0;
  const auto hint = static_cast<std::size_t>(sibling_hint_);
  // The hint counts only if that slot still holds this object, so changes to the list need not
  // reset it. A negative hint turns into a huge unsigned value and fails the bounds test.
  if (hint < v->size() && (*v)[hint].get() == this) return sibling_hint_;
  // Stale (the list changed): note every sibling's place while walking it.
  int found = 0;
  for (std::size_t i = 0; i < v->size(); ++i) {
    GameObject* s = (*v)[i].get();
    s->sibling_hint_ = static_cast<int>(i);
    if (s == this) found = static_cast<int>(i);
  }
  return found;
}

void GameObject::set_sibling_index(int i) {
  auto* v = siblings();
  if (!v || v->empty()) return;
  int cur = sibling_index();
  int n = static_cast<int>(v->size());
  int target = std::clamp(i, 0, n - 1);
  if (target == cur) return;
  ++sibling_clock_;
  auto self = std::move((*v)[cur]);
  v->erase(v->begin() + cur);
  // The target is the place in the finished list, hence erase before insert. Moving A from 0 to 2
  // in A B C D leaves B C D, then gives B C A D.
  v->insert(v->begin() + target, std::move(self));
}

void GameObject::set_as_last_sibling() {
  auto* v = siblings();
  if (v) set_sibling_index(static_cast<int>(v->size()) - 1);
}

GameObject* GameObject::find_child(std::string_view n) const {
  for (auto& c : children_)
    if (!c->destroyed_ && c->name_ == n) return c.get();
  return nullptr;
}

// Empty parts are skipped, so "/a//b" finds the same object as "a/b", and an empty path returns
// this object.
GameObject* GameObject::find(std::string_view path) const {
  const GameObject* o = this;
  while (!path.empty() && o) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    o = o->find_child(part);
  }
  return const_cast<GameObject*>(o);
}

// Searches depth first: a match deep below the first child wins over a second child of that name.
GameObject* GameObject::find_descendant(std::string_view n) const {
  for (auto& c : children_) {
    if (c->destroyed_) continue;
    if (c->name_ == n) return c.get();
    if (GameObject* d = c->find_descendant(n)) return d;
  }
  return nullptr;
}

bool GameObject::is_child_of(const GameObject* ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

std::string GameObject::path() const {
  std::size_t n = 0;
  for (const GameObject* o = this; o; o = o->parent_) n += o->name_.size() + 1;
  // Filled with slashes, then names are written from the back. For "Root/Arm/Hand" n starts at 14
  // and the text has 13 characters; Hand goes to 9, Arm to 5, Root to 0.
  std::string out(n - 1, '/');
  for (const GameObject* o = this; o; o = o->parent_) {
    n -= o->name_.size() + 1;
    out.replace(n, o->name_.size(), o->name_);
  }
  return out;
}

Vec3 GameObject::lossy_scale() const {
  Vec3 s = local_scale_;
  for (const GameObject* o = parent_; o; o = o->parent_) s = s.scaled(o->local_scale_);
  return s;
}

Quat GameObject::rotation() const {
  Quat q = local_rotation_;
  // Parents multiply from the left, so the object's own turn applies first and the root's last.
  for (const GameObject* o = parent_; o; o = o->parent_) q = o->local_rotation_ * q;
  return q;
}

Vec3 GameObject::transform_point(Vec3 local) const {
  Vec3 p = local;
  for (const GameObject* o = this; o; o = o->parent_)
    p = o->local_rotation_.rotate(p.scaled(o->local_scale_)) + o->local_position_;
  return p;
}

Vec3 GameObject::position() const {
  return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

// Undoes transform_point in reverse: ancestors first through the recursion, then position,
// rotation and scale. An axis scaled to 0 cannot be inverted and yields 0.
Vec3 GameObject::inverse_transform_point(Vec3 world) const {
  Vec3 p = parent_ ? parent_->inverse_transform_point(world) : world;
  p = local_rotation_.inverse().rotate(p - local_position_);
  return {local_scale_.x != 0 ? p.x / local_scale_.x : 0, local_scale_.y != 0 ? p.y / local_scale_.y : 0,
          local_scale_.z != 0 ? p.z / local_scale_.z : 0};
}

void GameObject::set_position(Vec3 world) {
  set_local_position(parent_ ? parent_->inverse_transform_point(world) : world);
}

void GameObject::set_rotation(Quat world) {
  set_local_rotation(parent_ ? parent_->rotation().inverse() * world : world);
}

Component* GameObject::add_component(std::unique_ptr<Component> c) {
  if (!c) return nullptr;
  Component* raw = c.get();
  // Set before component_added(), because the component's world() and name() go through the owner.
  raw->owner_ = this;
  if (destroyed_) raw->mark_destroyed();  // freed with its object, no hooks
  components_.push_back(std::move(c));
  ++Component::roster_clock_;
  world_->component_added(raw);
  return raw;
}

Component* GameObject::get_component(std::string_view type_name) const {
  // Exact names are tried on all components before base classes, so a later exact match beats an
  // earlier derived one.
  for (auto& c : components_)
    if (!c->destroyed() && (c->type_name() == type_name || c->own_class_desc().name == type_name)) return c.get();
  for (auto& c : components_) {
    if (c->destroyed()) continue;
    for (const ClassDesc* d = &c->own_class_desc(); d; d = d->base)
      if (d->name == type_name) return c.get();
  }
  return nullptr;
}

void GameObject::remove_component(Component* c) {
  // The component must have an owner, as game_object() dereferences it; one that belongs to
  // another object is ignored.
  if (c && &c->game_object() == this) world_->destroy_component_now(c);
}

bool unturned_world_rect(const GameObject& o, const Rect& local, Rect& out) {
  // The box stays axis-aligned: carry two corners up (multiplications only).
  float x0 = local.x, y0 = local.y, x1 = local.x + local.w, y1 = local.y + local.h;
  for (const GameObject* g = &o; g; g = g->parent()) {
    const Quat q = g->local_rotation();
    // Any turn in the chain, even a half turn, gives up here and leaves `out` untouched.
    if (q.x != 0 || q.y != 0 || q.z != 0) return false;
    const Vec3 s = g->local_scale(), p = g->local_position();
    x0 = x0 * s.x + p.x;
    x1 = x1 * s.x + p.x;
    y0 = y0 * s.y + p.y;
    y1 = y1 * s.y + p.y;
  }
  // A negative scale swaps the corners: x from 1 to 3 scaled by -2 becomes -2 and -6, giving a
  // left edge of -6 and a width of 4.
  out = {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
  return true;
}

Rect world_rect(const GameObject& o, const Rect& local) {
  Rect r;
  if (unturned_world_rect(o, local, r)) return r;
  float xs[2] = {local.x, local.x + local.w};
  float ys[2] = {local.y, local.y + local.h};
  // With a turn in the chain all four corners are needed, and the result is the box around them: a
  // unit square turned by 45 degrees comes out about 1.41 wide.
  float minx = INFINITY, miny = INFINITY, maxx = -INFINITY, maxy = -INFINITY;
  for (float x : xs)
    for (float y : ys) {
      Vec3 p = o.transform_point({x, y, 0});
      minx = std::min(minx, p.x);
      maxx = std::max(maxx, p.x);
      miny = std::min(miny, p.y);
      maxy = std::max(maxy, p.y);
    }
  return {minx, miny, maxx - minx, maxy - miny};
}

void show(GameObject* o, bool on) {
  if (o) o->set_active(on);
}

}  // namespace er
