/*
 * Fills the shared component registry with the engine's component types and connects the drawing
 * code behind them. A static flag lets the work run once, so later calls return at once. The
 * drawing hooks for effects, meshes and colliders go in first, then the types, with the picture
 * size lookup set just before the widget types are added.
 */
#include "platform/platform_components.h"

#include "platform/core/registry.h"
#include "platform/draw/collider_looks.h"

#include "platform/motion/animation.h"
#include "platform/motion/camera.h"
#include "platform/draw/effects.h"
#include "platform/draw/mesh.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/physics3d.h"
#include "platform/motion/pointer_events.h"
#include "platform/audio/audio.h"
#include "platform/draw/pictures.h"
#include "platform/draw/screenshot_manager.h"
#include "platform/draw/sprite.h"
#include "platform/draw/ui.h"

namespace er {

void register_effect_drawing();  // effects_draw.cpp
void register_mesh_drawing();    // mesh.cpp

// The engine's own component types, by the names scenes use.
void register_platform_components() {
  // A plain flag without a lock, set before the work starts: calls must not overlap from several
  // threads.
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = component_registry();
  register_effect_drawing();
  register_mesh_drawing();
  install_collider_looks();
  r.add<Camera>();
  r.add<SpriteRenderer>();
  r.add<BoxCollider2D>();
  r.add<PolygonCollider2D>();
  r.add<BoxCollider>();
  r.add<EventSystem>();
  r.add<Animation>();
  r.add<ParticleSystem>();
  r.add<LineRenderer>();
  r.add<MeshRenderer>();
  r.add<SpriteMask>();
  set_picture_size_lookup(&picture_catalog_size);
  r.add<RectTransform>();
  r.add<Canvas>();
  r.add<CanvasScaler>();
  r.add<Image>();
  r.add<RawImage>();
  r.add<Text>();
  r.add<Button>();
  r.add<Slider>();
  r.add<InputField>();
  r.add<ScrollView>();
  r.add<AudioSource>();
  r.add<ScreenshotManager>();
}

}  // namespace er
