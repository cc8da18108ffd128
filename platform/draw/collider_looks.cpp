#include "platform/draw/collider_looks.h"

#include "platform/core/game_object.h"
#include "platform/draw/sprite.h"
#include "platform/draw/ui.h"
#include "platform/motion/physics2d.h"

namespace er {
namespace {

// The first live component that is a T, found by its class description
// rather than by casts (picks look these up for every candidate under the
// point, and a failed cast compares type names).
template <class T>
const T* first_of(const GameObject& o) {
  const ClassDesc& want = T::class_desc();
  for (auto& c : o.components())
    if (!c->destroyed() && c->own_class_desc().is_a(want)) return static_cast<const T*>(c.get());
  return nullptr;
}

template <class T>
const T* first_in_parent(const GameObject& o) {
  for (const GameObject* g = &o; g; g = g->parent())
    if (const T* t = first_of<T>(*g)) return t;
  return nullptr;
}

// The sprite's box (centre pivot), else the UI rect with its pivot.
bool drawn_box(const GameObject& o, bool sprite_only, Rect& out) {
  if (auto* sr = first_of<SpriteRenderer>(o)) {
    Vec2 s = sr->local_size();
    out = {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    return true;
  }
  if (sprite_only || !first_of<RectTransform>(o)) return false;
  out = ui_local_rect(o, {1, 1});
  return true;
}

// The sprite's, else the enclosing canvas's.
bool sort_key(const GameObject& o, const std::string*& layer, int& order) {
  if (auto* sr = first_of<SpriteRenderer>(o)) {
    layer = &sr->sorting_layer.get();
    order = sr->sorting_order;
    return true;
  }
  if (auto* cv = first_in_parent<Canvas>(o)) {
    layer = &cv->sorting_layer.get();
    order = cv->sorting_order;
    return true;
  }
  return false;
}

const bool* raycast_target(const GameObject& o) {
  auto* g = first_of<Graphic>(o);
  return g ? &g->raycast_target : nullptr;
}

}  // namespace

void install_collider_looks() { set_collider_looks({&drawn_box, &sort_key, &raycast_target}); }

}  // namespace er
