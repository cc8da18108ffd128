#pragma once
// Scene objects: name, activity, hierarchy, transform, tag, layer and the
// components attached to them.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace er {

class Component;
class Scene;
class World;

class GameObject : public Lifetime {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& world() const { return *world_; }
  Scene* scene() const { return scene_; }

  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool compare_tag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void set_layer(int l) { layer_ = l; }
  // Sets the layer of this object and everything below it.
  void set_layer_recursive(int l);

  // Activity. Changes run the hooks of the affected components before they return.
  bool active_self() const { return active_; }
  bool active_in_hierarchy() const;
  void set_active(bool on);
  // True from the moment the engine starts tearing it down (before the
  // on_disable and on_destroy hooks of its components run).
  bool destroyed() const { return destroyed_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  GameObject* root();
  // Moves this object below `p` (nullptr: to the scene's top level), as the
  // last child. With keep_world the world transform is kept.
  void set_parent(GameObject* p, bool keep_world = false);
  std::size_t child_count() const { return children_.size(); }
  GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // One compare while the list it is in has not changed around it.
  int sibling_index() const;
  void set_sibling_index(int i);
  void set_as_first_sibling() { set_sibling_index(0); }
  void set_as_last_sibling();
  // For caches of draw order: a clock that every move of an object to
  // another place among its siblings or to another parent advances (new
  // objects go last and leave the order of the others as it was).
  static std::uint64_t sibling_clock() { return sibling_clock_; }
  // Path below this object, "a/b/c"; empty path is this object. Inactive objects count.
  GameObject* find(std::string_view path) const;
  // Direct child by name.
  GameObject* find_child(std::string_view name) const;
  // First object of that name anywhere below (depth first), active or not.
  GameObject* find_descendant(std::string_view name) const;
  bool is_child_of(const GameObject* ancestor) const;
  // "Root/child/grandchild".
  std::string path() const;

  // Transform.
  Vec3 local_position() const { return local_position_; }
  // Setting the value a transform already holds (bit for bit) is no change:
  // the clock below stays, and so do the caches that read it.
  void set_local_position(Vec3 p) {
    if (same_bits(p, local_position_)) return;
    local_position_ = p;
    touch();
  }
  Quat local_rotation() const { return local_rotation_; }
  void set_local_rotation(Quat q) {
    if (same_bits(q, local_rotation_)) return;
    local_rotation_ = q;
    touch();
  }
  Vec3 local_euler_angles() const { return local_rotation_.euler(); }
  void set_local_euler_angles(Vec3 e) { set_local_rotation(Quat::from_euler(e)); }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_scale(Vec3 s) {
    if (same_bits(s, local_scale_)) return;
    local_scale_ = s;
    touch();
  }
  Vec3 position() const;
  void set_position(Vec3 world);
  Quat rotation() const;
  void set_rotation(Quat world);
  Vec3 euler_angles() const { return rotation().euler(); }
  void set_euler_angles(Vec3 e) { set_rotation(Quat::from_euler(e)); }
  Vec3 lossy_scale() const;
  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;
  // For caches of world values: a clock that every change of a local
  // transform or of a parent advances, and whether this object or one above
  // it changed after the clock read `clock`.
  static std::uint64_t transform_clock() { return transform_clock_; }
  bool moved_since(std::uint64_t clock) const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (o->transform_stamp_ > clock) return true;
    return false;
  }

  // Components.
  template <class T, class... Args>
  T* add_component(Args&&... args);
  Component* add_component(std::unique_ptr<Component> c);
  template <class T>
  T* get_component() const;
  template <class T>
  std::vector<T*> get_components() const;
  template <class T>
  T* get_or_add_component();
  // First of its kind on this object or below (inactive ones only when asked).
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> get_components_in_children(bool include_inactive = false) const;
  template <class T>
  T* get_component_in_parent() const;
  // Component by registered type name.
  Component* get_component(std::string_view type_name) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Destroys one component now (its on_disable and on_destroy run).
  void remove_component(Component* c);

 private:
  friend class World;
  friend class Scene;
  void run_activation(bool becoming_active);
  void touch() { transform_stamp_ = ++transform_clock_; }
  template <class T>
  static bool same_bits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }
  void mark_destroyed() {
    destroyed_ = true;
    end_life();
  }
  void collect_subtree(std::vector<GameObject*>& out, bool active_only);
  // The list that owns this object: its parent's children or its scene's top level.
  std::vector<std::unique_ptr<GameObject>>* siblings() const;
  // Takes this object out of its parent's children or its scene's top level
  // (nullptr when it has neither).
  std::unique_ptr<GameObject> detach_from_owner();

  World* world_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool destroyed_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  mutable int sibling_hint_ = -1;  // where sibling_index() last found it; checked before use
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 local_position_{};
  Quat local_rotation_{};
  Vec3 local_scale_{1, 1, 1};
  std::uint64_t transform_stamp_ = ++transform_clock_;
  inline static std::uint64_t transform_clock_ = 0;
  inline static std::uint64_t sibling_clock_ = 0;
};

}  // namespace er

#include "platform/core/component.h"

namespace er {

template <class T, class... Args>
T* GameObject::add_component(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  add_component(std::move(c));
  return raw;
}

template <class T>
T* GameObject::get_component() const {
  for (auto& c : components_)
    if (!c->destroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->destroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::get_or_add_component() {
  if (T* t = get_component<T>()) return t;
  return add_component<T>();
}

template <class T>
T* GameObject::get_component_in_children(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy()) return nullptr;
  if (T* t = get_component<T>()) return t;
  for (auto& ch : children_)
    if (include_inactive || ch->active_self())
      if (T* t = ch->get_component_in_children<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::get_components_in_children(bool include_inactive) const {
  std::vector<T*> out;
  if (!include_inactive && !active_in_hierarchy()) return out;
  auto mine = get_components<T>();
  out.insert(out.end(), mine.begin(), mine.end());
  for (auto& ch : children_)
    if (include_inactive || ch->active_self()) {
      auto sub = ch->get_components_in_children<T>(include_inactive);
      out.insert(out.end(), sub.begin(), sub.end());
    }
  return out;
}

template <class T>
T* component_on(GameObject* o) {
  return o->get_component<T>();
}

template <class T>
T* GameObject::get_component_in_parent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* t = o->get_component<T>()) return t;
  return nullptr;
}

// Shows or hides `o`; nothing when it is null.
void show(GameObject* o, bool on);

// The world points of a local rect's corners (lower-left, upper-left,
// upper-right, lower-right), kept between calls while neither the rect nor a
// transform at or above the object changes. The points are the ones
// transform_point gives.
class WorldCorners {
 public:
  const Vec3* of(const GameObject& o, const Rect& local) {
    const std::uint64_t now = GameObject::transform_clock();
    if (!valid_ || !(local == rect_) || (clock_ != now && o.moved_since(clock_))) {
      const float x1 = local.x + local.w, y1 = local.y + local.h;
      p_[0] = o.transform_point({local.x, local.y, 0});
      p_[1] = o.transform_point({local.x, y1, 0});
      p_[2] = o.transform_point({x1, y1, 0});
      p_[3] = o.transform_point({x1, local.y, 0});
      position_ = o.position();
      rect_ = local;
      valid_ = true;
    }
    clock_ = now;
    return p_;
  }
  // The object's world position as of the last `of`.
  const Vec3& position() const { return position_; }

 private:
  Vec3 p_[4];
  Vec3 position_;
  Rect rect_{};
  std::uint64_t clock_ = 0;
  bool valid_ = false;
};

// World-space axis-aligned box around a rectangle of the object's local space.
Rect world_rect(const GameObject& o, const Rect& local);
// The same when no rotation is set anywhere up the chain (the usual 2D case,
// at less cost); false when one is.
bool unturned_world_rect(const GameObject& o, const Rect& local, Rect& out);

}  // namespace er
