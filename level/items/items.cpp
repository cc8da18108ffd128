/*
 * Registers this folder's components and resets their class-wide state; the lenses share one class
 * and differ by a rule bound to each registered name.
 */
#include "level/items/items.h"

#include <memory>

#include "level/hub/global.h"
#include "level/items/board.h"
#include "level/items/collectable.h"
#include "level/items/inventory_item.h"
#include "level/items/lens.h"
#include "level/items/strip.h"
#include "platform/core/registry.h"

namespace er {

void register_item_components() {
  auto& r = component_registry();
  r.add<Object_Collect>();
  r.add<Object_Collect_3D>();
  r.add<box_add>();
  r.add<Inventory_Script>();
  r.add<Inv_Hit_Controller>();
  r.add<HitScript>();
  // The factory keeps a bare pointer to the rule, which stays valid because rules() returns a
  // static table that is not changed after it is built.
  for (const LensRule& rule : inv_mask::rules()) {
    const LensRule* p = &rule;
    r.add(rule.name, inv_mask::class_desc(), [p] { return std::make_unique<inv_mask>(*p); });
  }
  for (const char* name : {"Telescopt_G2_L1", "Telescopt_G4_L1", "Telescopt_G4_L5", "Telescopt_G4_L8"}) r.add<Telescopt>(name);
  // The guard keeps a repeated registration from adding the level-start hook twice.
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    // A collection cut short by leaving the last level must not hold this one's collectables.
    Global::add_level_start_hook([] { Global::tween_val = 0; });
  }
}

void reset_item_program_state() {
  Object_Collect::Global = nullptr;
  Object_Collect_3D::Global = nullptr;
  box_add::reset_program_state();
  Inventory_Script::Global = nullptr;
  HitScript::Global = nullptr;
  HitScript::hit_move_disX = HitScript::hit_move_disY = 0;
  inv_mask::Global = nullptr;
}

}  // namespace er
