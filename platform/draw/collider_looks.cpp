#include "platform/draw/collider_looks.h"

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/draw/sprite.h"
#include "platform/draw/ui.h"
#include "platform/motion/physics2d.h"

namespace er {
namespace {

// The sprite's box (centre pivot), else the UI rect with its pivot.
bool drawn_box(const GameObject& o, bool sprite_only, Rect& out) {
  if (auto* sr = o.get_component<SpriteRenderer>()) {
    Vec2 s = sr->local_size();
    out = {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
    return true;
  }
  if (sprite_only || !o.get_component<RectTransform>()) return false;
  out = ui_local_rect(o, {1, 1});
  return true;
}

// The sprite's, else the enclosing canvas's.
bool sort_key(const GameObject& o, int& layer, int& order) {
  if (auto* sr = o.get_component<SpriteRenderer>()) {
    layer = sorting_layer_index(sr->sorting_layer);
    order = sr->sorting_order;
    return true;
  }
  if (auto* cv = o.get_component_in_parent<Canvas>()) {
    layer = sorting_layer_index(cv->sorting_layer);
    order = cv->sorting_order;
    return true;
  }
  return false;
}

bool ignores_rays(const GameObject& o) {
  auto* g = o.get_component<Graphic>();
  return g && !g->raycast_target;
}

}  // namespace

void install_collider_looks() { set_collider_looks({&drawn_box, &sort_key, &ignores_rays}); }

}  // namespace er
