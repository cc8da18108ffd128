/*
 * Works out how large a sprite is in its object's units and in the world. Pixel sizes of pictures
 * come through a function pointer that has to be set first; until then a sprite with neither a
 * size nor a rect of its own measures 1 x 1.
 */
#include "platform/draw/sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace er {
namespace {
PictureSizeLookup g_lookup = nullptr;
}

void set_picture_size_lookup(PictureSizeLookup fn) { g_lookup = fn; }
bool picture_size(const std::string& name, int& w, int& h) { return g_lookup && g_lookup(name, w, h); }

void SpriteRenderer::describe(Describe<SpriteRenderer>& d) {
  d.field("sprite", &SpriteRenderer::sprite)
      .field("color", &SpriteRenderer::color)
      .field("flip_x", &SpriteRenderer::flip_x)
      .field("flip_y", &SpriteRenderer::flip_y)
      .field("sorting_layer", &SpriteRenderer::sorting_layer)
      .field("sorting_order", &SpriteRenderer::sorting_order).sorting_order()
      .field("size", &SpriteRenderer::size).non_negative()
      .field("pixels_per_unit", &SpriteRenderer::pixels_per_unit).non_negative()
      .field("rect", &SpriteRenderer::rect).non_negative()
      .field("mask_interaction", &SpriteRenderer::mask_interaction);
}

Vec2 SpriteRenderer::local_size() const {
  // Both sides must be set: a size of (2, 0) counts as unset and falls through to the rect or
  // picture.
  if (size.x > 0 && size.y > 0) return size;
  // A 200 x 50 rect at 100 pixels per unit gives 2 x 0.5.
  if (!rect.empty() && pixels_per_unit > 0) return {rect.w / pixels_per_unit, rect.h / pixels_per_unit};
  int w = 0, h = 0;
  if (!sprite.empty() && picture_size(sprite, w, h) && pixels_per_unit > 0)
    return {static_cast<float>(w) / pixels_per_unit, static_cast<float>(h) / pixels_per_unit};
  return {1, 1};
}

Rect SpriteRenderer::world_bounds() const {
  Vec2 s = local_size();
  return world_rect(game_object(), {-s.x * 0.5f, -s.y * 0.5f, s.x, s.y});
}

}  // namespace er
