#pragma once
// What clickable controls and navigation arrows share: the press look (90 %
// in x and y in 0.1 s, back on release), the code-lock test of the parent,
// and the input pause after an accepted release.
#include "platform/core/math.h"

namespace er {

class Component;
class GameObject;
class Global;

constexpr float kPressScale = 0.9f;
constexpr float kPressSeconds = 0.1f;
constexpr float kInputPause = 0.2f;

// Tweens the object to 90 % of `scale` in x and y (z kept).
void press_shrink(GameObject& o, Vec3 scale);
// Tweens it back to `scale`.
void press_restore(GameObject& o, Vec3 scale);
// Whether the object sits directly under a code lock ("NumberLock").
bool parent_has_code_lock(const GameObject& o);
// Input and the control's press gate come back after 0.2 s: the hub's
// "mouse_enab_fun" and the control's "clk_enab_fun".
void pause_input(Global& hub, Component& control);

}  // namespace er
