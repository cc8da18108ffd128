/*
 * Scales a pressed object down and back by tween, and queues the delayed calls that reopen input
 * after an accepted release.
 */
#include "level/rooms/press_look.h"

#include "level/hub/global.h"
#include "platform/core/game_object.h"
#include "platform/motion/tween.h"

namespace er {

void press_shrink(GameObject& o, Vec3 scale) {
  // Works from the caller's scale, not the current one, so repeated presses do not compound: 1
  // gives 0.9 each time.
  tweens().scale(&o, Vec3{scale.x * kPressScale, scale.y * kPressScale, scale.z}, kPressSeconds);
}

void press_restore(GameObject& o, Vec3 scale) { tweens().scale(&o, scale, kPressSeconds); }

bool parent_has_code_lock(const GameObject& o) {
  return o.parent() && o.parent()->get_component("NumberLock") != nullptr;
}

void pause_input(Global& hub, Component& control) {
  hub.invoke("mouse_enab_fun", kInputPause);
  control.invoke("clk_enab_fun", kInputPause);
}

}  // namespace er
