// How the renderer draws line renderers, particle bursts and sprite masks.
#include <cmath>
#include <numbers>

#include "platform/draw/effects.h"
#include "platform/draw/render.h"
#include "platform/draw/sprite.h"
#include "platform/core/world.h"

namespace er {
namespace {

// Spaces the ring 30 degrees apart and the ages a twelfth of a lifetime apart.
constexpr int kBurstParticles = 12;

void draw_line(const Component& c, DrawContext& ctx) {
  const auto& l = static_cast<const LineRenderer&>(c);
  if (l.positions.size() < 2) return;
  // Works on a copy, so that moving local points to world space leaves the component's own points
  // unchanged.
  std::vector<Vec3> pts = l.positions;
  if (!l.use_world_space)
    for (Vec3& p : pts) p = l.game_object().transform_point(p);
  // A texture without a picture draws the line flat.
  int w = 0, h = 0;
  const bool textured = !l.texture.empty() && picture_size(l.texture, w, h);
  ctx.polyline(pts, l.start_width, l.end_width, l.start_color, l.end_color, false,
               textured ? l.texture : std::string());
}

// A ring of particles flying out from the object, each living start_lifetime.
void draw_particles(const Component& c, DrawContext& ctx) {
  const auto& ps = static_cast<const ParticleSystem&>(c);
  // A zero lifetime would make the divisions and fmod below meaningless.
  if (!ps.is_alive() || ps.start_lifetime <= 0) return;
  float fade = ps.is_playing() ? 1.0f : std::fmax(0.0f, ps.fade_left() / ps.start_lifetime);
  Vec3 centre = ps.game_object().position();
  float scale = std::fabs(ps.game_object().lossy_scale().x);
  for (int i = 0; i < kBurstParticles; ++i) {
    // Ages are staggered and wrap at the lifetime, so a particle that dies reappears at the
    // centre. With a lifetime of 1.2 and a play time of 0.5, particle 3 has age 0.8, so k is about
    // 0.67 and a third of its alpha is left before the fade.
    float age = std::fmod(ps.play_time() + ps.start_lifetime * static_cast<float>(i) / kBurstParticles,
                          ps.start_lifetime);
    float k = age / ps.start_lifetime;
    float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kBurstParticles;
    Vec3 p = centre + Vec3(std::cos(angle), std::sin(angle), 0) * (ps.start_speed * age * scale);
    Color col = ps.start_color;
    col.a *= (1.0f - k) * fade;
    float size = ps.start_size * scale;
    ctx.quad(p, {size, size}, 0, ps.texture, col);
  }
}

Rect mask_rect(const Component& c) {
  const auto& m = static_cast<const SpriteMask&>(c);
  int w = 0, h = 0;
  Vec2 size{1, 1};
  // A picture counts 100 pixels to a unit: 200 by 50 gives a 2 by 0.5 box, centred on the object.
  // Without a picture the box stays 1 by 1.
  if (!m.sprite.empty() && picture_size(m.sprite, w, h)) size = {w / 100.0f, h / 100.0f};
  return world_rect(m.game_object(), {-size.x / 2, -size.y / 2, size.x, size.y});
}

}  // namespace

// Drawers receive a plain Component and cast it unchecked, so each must be registered under the
// class it casts to.
void register_effect_drawing() {
  register_drawer(
      LineRenderer::class_desc(),
      [](const Component& c) {
        auto& l = static_cast<const LineRenderer&>(c);
        return std::make_pair(l.sorting_layer, l.sorting_order);
      },
      draw_line);
  register_drawer(
      ParticleSystem::class_desc(),
      [](const Component& c) {
        auto& p = static_cast<const ParticleSystem&>(c);
        return std::make_pair(p.sorting_layer, p.sorting_order);
      },
      draw_particles);
  // The lower bound is exclusive: with back 0 and front 5, orders 1 to 5 pass shows() and 0 does
  // not. Equal bounds let nothing through.
  register_mask_kind(SpriteMask::class_desc(), mask_rect, [](const Component& c, int order) {
    const auto& m = static_cast<const SpriteMask&>(c);
    return m.custom_range && m.shows(order);
  });
}

}  // namespace er
