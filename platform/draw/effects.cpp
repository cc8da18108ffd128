/*
 * Keeps the state of particle systems, line renderers and sprite masks, and lists their fields so
 * they can be described by name; nothing here draws. A particle system is either playing, fading
 * or idle: play() and stop() switch the state, and update() moves its clock by scaled frame time,
 * so a time scale of zero freezes it. Line renderers guard access to their points by index.
 * Vibration goes to a service of the current world that counts requests.
 */
#include "platform/draw/effects.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace er {

void ParticleSystem::describe(Describe<ParticleSystem>& d) {
  d.field("play_on_awake", &ParticleSystem::play_on_awake)
      .field("looping", &ParticleSystem::looping)
      .field("duration", &ParticleSystem::duration).non_negative()
      .field("start_lifetime", &ParticleSystem::start_lifetime).non_negative()
      .field("start_size", &ParticleSystem::start_size).non_negative()
      .field("start_speed", &ParticleSystem::start_speed)
      .field("start_color", &ParticleSystem::start_color)
      .field("texture", &ParticleSystem::texture)
      .field("sorting_layer", &ParticleSystem::sorting_layer)
      .field("sorting_order", &ParticleSystem::sorting_order).sorting_order()
      .op("Play", &ParticleSystem::play)
      .op("Stop", &ParticleSystem::stop)
      .op("Clear", &ParticleSystem::clear);
}

void ParticleSystem::awake() {
  if (play_on_awake) play();
}

void ParticleSystem::play() {
  playing_ = true;
  time_ = 0;
  ++plays_;
}

// Only a playing system starts a fade, so a second stop() does not restart it, though it still
// counts. A cycle that ends by itself in update() is not counted.
void ParticleSystem::stop() {
  if (playing_) fade_ = start_lifetime;
  playing_ = false;
  ++stops_;
}

void ParticleSystem::clear() {
  playing_ = false;
  fade_ = 0;
}

// Runs either the clock or the fade in a frame, not both: a one-shot reaching its duration gets a
// full fade_, which starts to shrink on the next update. The clock stands still while fading.
void ParticleSystem::update() {
  float dt = world().time().delta_time;
  if (playing_) {
    time_ += dt;
    if (!looping && time_ >= duration) {
      playing_ = false;
      fade_ = start_lifetime;
    }
  } else if (fade_ > 0) {
    fade_ -= dt;
  }
}

void LineRenderer::describe(Describe<LineRenderer>& d) {
  d.field("positions", &LineRenderer::positions)
      .field("use_world_space", &LineRenderer::use_world_space)
      .field("start_width", &LineRenderer::start_width).non_negative()
      .field("end_width", &LineRenderer::end_width).non_negative()
      .field("start_color", &LineRenderer::start_color)
      .field("end_color", &LineRenderer::end_color)
      .field("texture", &LineRenderer::texture)
      .field("sorting_layer", &LineRenderer::sorting_layer)
      .field("sorting_order", &LineRenderer::sorting_order).sorting_order();
}

void LineRenderer::set_position_count(int n) {
  // A negative count would become a huge size in the cast below.
  if (n < 0) n = 0;
  Vec3 fill = positions.empty() ? Vec3{} : positions.back();
  positions.resize(static_cast<std::size_t>(n), fill);
}

void LineRenderer::set_position(int i, Vec3 p) {
  if (i < 0 || i >= position_count()) {
    log_error("LineRenderer on " + game_object().path() + ": point " + std::to_string(i) + " out of range (" +
              std::to_string(position_count()) + " points)");
    return;
  }
  positions[static_cast<std::size_t>(i)] = p;
}

Vec3 LineRenderer::get_position(int i) const {
  // Unlike set_position(), a bad index is not logged and gives a default Vec3.
  if (i < 0 || i >= position_count()) return {};
  return positions[static_cast<std::size_t>(i)];
}

void SpriteMask::describe(Describe<SpriteMask>& d) {
  d.field("sprite", &SpriteMask::sprite)
      .field("custom_range", &SpriteMask::custom_range)
      .field("front_sorting_order", &SpriteMask::front_sorting_order).sorting_order()
      .field("back_sorting_order", &SpriteMask::back_sorting_order).sorting_order()
      .field("front_sorting_layer", &SpriteMask::front_sorting_layer)
      .field("back_sorting_layer", &SpriteMask::back_sorting_layer);
}

void vibrate() { World::current().service<Vibration>().vibrate(); }

}  // namespace er
