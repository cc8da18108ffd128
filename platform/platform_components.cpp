#include "platform/registry.h"

#include "platform/camera.h"
#include "platform/sprite.h"

namespace er {

// The engine's own component types, by the names scenes use.
void register_platform_components() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = component_registry();
  r.add<Camera>();
  r.add<SpriteRenderer>();
}

}  // namespace er
