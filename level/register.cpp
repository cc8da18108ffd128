#include "level/register.h"

#include "level/android_complete.h"
#include "level/audio_manager.h"
#include "level/global.h"
#include "level/property.h"
#include "platform/registry.h"

namespace er {
void register_level_components() {
  auto& r = component_registry();
  r.add<Global>();
  r.add<Property>();
  r.add<AudioManager>();
  r.add<GlobalSound>();
  r.add<AudioPlay>();
  r.add<AndroidComplete>();
}

void reset_level_program_state() {
  Global::set_program_start_values();
  AudioManager::set_program_start_values();
  Property::Global = nullptr;
  AndroidComplete::Global = nullptr;
}

}  // namespace er
