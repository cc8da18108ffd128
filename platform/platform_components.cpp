#include "platform/registry.h"

#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/effects.h"
#include "platform/physics2d.h"
#include "platform/physics3d.h"
#include "platform/pointer_events.h"
#include "platform/audio.h"
#include "platform/pictures.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace er {

void register_effect_drawing();  // effects_draw.cpp

// The engine's own component types, by the names scenes use.
void register_platform_components() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = component_registry();
  register_effect_drawing();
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
  set_picture_size_lookup(&picture_catalog_size);
  r.add<RectTransform>();
  r.add<Canvas>();
  r.add<Image>();
  r.add<RawImage>();
  r.add<Text>();
  r.add<Button>();
  r.add<Slider>();
  r.add<InputField>();
  r.add<ScrollView>();
  r.add<AudioSource>();
}

}  // namespace er
