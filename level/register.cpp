/*
 * Adds the level's component types to the platform registry and returns the level's class-wide
 * values to their starting state. The hub types are added here directly; rooms, effects, items,
 * story, hints and locks go through one function each.
 */
#include "level/register.h"

#include "level/effects/effects.h"
#include "level/hub/android_complete.h"
#include "level/hub/audio_manager.h"
#include "level/hub/global.h"
#include "level/hub/property.h"
#include "level/hints/hints.h"
#include "level/items/items.h"
#include "level/locks/number_lock.h"
#include "level/rooms/rooms.h"
#include "level/story/story.h"
#include "platform/core/registry.h"

namespace er {
void register_level_components() {
  auto& r = component_registry();
  r.add<Global>();
  r.add<Property>();
  r.add<AudioManager>();
  r.add<GlobalSound>();
  r.add<AudioPlay>();
  r.add<AndroidComplete>();
  register_room_components();
  register_effect_components();
  register_item_components();
  register_story_components();
  register_hint_components();
  register_lock_components();
}

// Static members outlive a scene, so without this call a new start would inherit the last run's
// flags and hub references.
void reset_level_program_state() {
  Global::set_program_start_values();
  AudioManager::set_program_start_values();
  Property::Global = nullptr;
  AndroidComplete::Global = nullptr;
  reset_room_program_state();
  reset_effect_program_state();
  reset_item_program_state();
  reset_story_program_state();
  reset_hint_program_state();
  NumberLock::reset_program_state();
}

}  // namespace er
