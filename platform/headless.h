#pragma once
// Headless driver for tests and tools: a world at a fixed frame time.
#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace er {

class Headless {
 public:
  explicit Headless(int width = 1280, int height = 640, float dt = 1.0f / 60.0f);
  World& world() { return world_; }
  float dt() const { return dt_; }
  void set_dt(float dt) { dt_ = dt; }
  Scene* load(const std::string& path, World::LoadMode mode = World::LoadMode::Additive);
  Scene* load_json(const std::string& text, const std::string& name = "test",
                   World::LoadMode mode = World::LoadMode::Additive);
  void step(int frames = 1);
  // Enough frames to cover `seconds` of unscaled time.
  void run_seconds(float seconds);

 private:
  // Registers the engine's component types before the world is made.
  struct Registration {
    Registration();
  };
  Registration registration_;
  World world_;
  float dt_;
};

}  // namespace er
