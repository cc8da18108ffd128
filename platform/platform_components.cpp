#include "platform/registry.h"

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/pictures.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace er {

// The engine's own component types, by the names scenes use.
void register_platform_components() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = component_registry();
  r.add<Camera>();
  r.add<SpriteRenderer>();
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
