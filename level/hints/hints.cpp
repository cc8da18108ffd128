/*
 * Enters the hint button, the path logger and the clue gadgets in the component registry, and
 * clears hub references held in statics.
 */
#include "level/hints/hints.h"

#include "level/hints/clue_gadgets.h"
#include "level/hints/hint_script.h"
#include "platform/core/registry.h"

namespace er {

void register_hint_components() {
  auto& r = component_registry();
  r.add<Hint_Script>();
  r.add<FindObjectPaths>();
  register_clue_gadgets();
}

void reset_hint_program_state() {
  Hint_Script::reset_program_state();
  Color_Hint::Global = nullptr;
  Radio_Hint::Global = nullptr;
}

}  // namespace er
