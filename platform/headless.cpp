/*
 * Passes scenes to an owned world and advances it by whole frames of the fixed time dt_.
 */
#include "platform/headless.h"

#include <cmath>

#include "platform/platform_components.h"

namespace er {

Headless::Registration::Registration() { register_platform_components(); }

Headless::Headless(int width, int height, float dt) : dt_(dt) { world_.set_screen_size(width, height); }

Scene* Headless::load(const std::string& path, World::LoadMode mode) { return world_.load_scene_file(path, mode); }

Scene* Headless::load_json(const std::string& text, const std::string& name, World::LoadMode mode) {
  return world_.load_scene_text(text, name, mode);
}

void Headless::step(int frames) {
  for (int i = 0; i < frames; ++i) world_.step(dt_);
}

void Headless::run_seconds(float seconds) {
  // Rounds up, but the 1e-4 absorbs float error: a quotient of 30.00001 gives 30 frames, not 31.
  int frames = static_cast<int>(std::ceil(seconds / dt_ - 1e-4));
  step(frames);
}

}  // namespace er
