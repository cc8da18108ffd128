#include "platform/registry.h"

#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/effects.h"
#include "platform/physics2d.h"
#include "platform/physics3d.h"
#include "platform/pointer_events.h"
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
  r.add<BoxCollider2D>();
  r.add<PolygonCollider2D>();
  r.add<BoxCollider>();
  r.add<EventSystem>();
  r.add<Animation>();
  r.add<ParticleSystem>();
  r.add<LineRenderer>();
  r.add<SpriteMask>();
}

}  // namespace er
