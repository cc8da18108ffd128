/*
 * Adds the effect components to the shared component registry and clears the static hub reference
 * each of their classes keeps.
 */
#include "level/effects/effects.h"

#include "level/effects/end_triggers.h"
#include "level/effects/screenshot_backdrops.h"
#include "platform/core/registry.h"

namespace er {

void register_effect_components() {
  auto& r = component_registry();
  BeEnterGameComplited::register_copies(r);
  r.add<ScreenshotLoader>();
  r.add<MyScreenShot>();
  r.add<SimpleRectangle>();
}

void reset_effect_program_state() {
  BeEnterGameComplited::Global = nullptr;
  ScreenshotLoader::Global = nullptr;
  MyScreenShot::Global = nullptr;
  SimpleRectangle::Global = nullptr;
}

}  // namespace er
