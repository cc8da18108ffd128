/*
 * Runs two clue gadgets that react to presses on their own buttons. Each update() looks for an
 * object with a Property under the pointer, stores it in current_target and calls on_clk(), which
 * works out the button number and switches child objects on or off. The shared static flags
 * G::zoom and G::mouse_enabled gate the presses. The radio also turns mouse_enabled off while its
 * needle moves, and a delayed call turns it on again.
 */
#include "level/hints/clue_gadgets.h"

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "level/rooms/room_names.h"
#include "level/rooms/rooms.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/motion/input.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"

namespace er {
namespace {

using G = er::Global;

// The object under a press of this frame, while a view is open and input is on.
GameObject* pressed_object(const Component& c) {
  World& w = c.world();
  const Input& in = w.service<Input>();
  // The cheap tests come first, so the raycast runs only in a frame with a usable press.
  if (!in.pointer_down() || !G::zoom || !G::mouse_enabled) return nullptr;
  const Vec3 p = in.pointer_world_position();
  Collider2D* hit = w.service<Physics2D>().raycast_point({p.x, p.y});
  return hit ? &hit->game_object() : nullptr;
}

// The gadget's own button b1..b<count> that `o` is, or 0.
int own_button(const GameObject& gadget, const GameObject* o, int count) {
  // Only a direct child of the gadget counts, so an equally named button of another gadget gives
  // 0. Button numbers start at 1, which leaves 0 free for "none".
  if (!o || o->parent() != &gadget) return 0;
  for (int i = 1; i <= count; ++i)
    if (o->name() == numbered("b", i)) return i;
  return 0;
}

GameObject* needed_child(const GameObject& o, const char* name, const std::string& who) {
  GameObject* c = o.find_child(name);
  if (!c) log_error(who + ": " + o.name() + " has no \"" + name + "\"");
  return c;
}

}  // namespace

// -------------------------------------------------------------- Color_Hint

Ref<er::Global> Color_Hint::Global;

void Color_Hint::describe(Describe<Color_Hint>& d) {
  d.field("Lights", &Color_Hint::Lights).op("on_clk", &Color_Hint::on_clk);
}

void Color_Hint::start() { find_hub(*this, Global); }

void Color_Hint::update() {
  GameObject* hit = pressed_object(*this);
  // Objects without a Property are ignored silently; on_clk() logs those that have one but are not
  // a button of this gadget.
  if (!hit || !hit->get_component<Property>()) return;
  current_target = hit;
  on_clk();
}

int Color_Hint::lamp_for(const bool (&on)[kSwitches]) {
  // Each switch is one bit: b1 is 1, b2 is 2, b3 is 4 and b4 is 8. With b1 and b3 on the value is
  // 5, which lights lamp 3; with b1, b2 and b3 on it is 7, which has no case and gives lamp 0.
  const int bits = (on[0] ? 1 : 0) | (on[1] ? 2 : 0) | (on[2] ? 4 : 0) | (on[3] ? 8 : 0);
  switch (bits) {
    case 1 | 2: return 1;
    case 2 | 4: return 2;
    case 1 | 4: return 3;
    case 4 | 8: return 4;
    default: return 0;
  }
}

void Color_Hint::on_clk() {
  const GameObject& self = game_object();
  if (!own_button(self, current_target, kSwitches)) {
    log_info("Color_Hint: " + (current_target ? current_target->name() : std::string("nothing")) +
             " is not one of its switches");
    return;
  }
  GameObject* lamps[kSwitches] = {};
  // Checks the switches before anything changes, so an incomplete gadget is left as it was.
  for (int i = 0; i < kSwitches; ++i) {
    GameObject* sw = self.find_child(numbered("b", i + 1));
    lamps[i] = sw ? needed_child(*sw, "on", "Color_Hint") : nullptr;
    if (!lamps[i]) return;
  }
  GameObject* pressed_on = current_target->find_child("on");
  pressed_on->set_active(!pressed_on->active_self());
  bool on[kSwitches];
  // Read after the toggle, so the pressed switch counts with its new state.
  for (int i = 0; i < kSwitches; ++i) on[i] = lamps[i]->active_self();
  // All lamps go out first, which leaves at most one lit. If Lights is too short for the chosen
  // lamp, they stay dark.
  for (GameObject* lamp : Lights)
    if (lamp) lamp->set_active(false);
  const int lit = lamp_for(on);
  if (!index_in_range(lit, Lights.size(), "Color_Hint: lamp")) return;
  if (GameObject* lamp = Lights[static_cast<std::size_t>(lit)]) lamp->set_active(true);
}

// -------------------------------------------------------------- Radio_Hint

Ref<er::Global> Radio_Hint::Global;

void Radio_Hint::describe(Describe<Radio_Hint>& d) {
  d.field("light_points", &Radio_Hint::light_points)
      .field("move", &Radio_Hint::move)
      .op("on_clk", &Radio_Hint::on_clk)
      .op("enab_fun", &Radio_Hint::enab_fun);
}

void Radio_Hint::start() { find_hub(*this, Global); }

void Radio_Hint::update() {
  // While the needle slides, move is false and presses are dropped before the pointer is looked
  // at.
  if (!move) return;
  GameObject* hit = pressed_object(*this);
  if (!hit || !hit->get_component<Property>()) return;
  current_target = hit;
  on_clk();
}

void Radio_Hint::on_clk() {
  const GameObject& self = game_object();
  const int pressed = own_button(self, current_target, kPresets);
  if (!pressed) {
    log_info("Radio_Hint: " + (current_target ? current_target->name() : std::string("nothing")) +
             " is not one of its presets");
    return;
  }
  // Everything the press changes must be there before anything changes.
  GameObject* on[kPresets] = {};
  GameObject* off[kPresets] = {};
  for (int i = 0; i < kPresets; ++i) {
    GameObject* b = self.find_child(numbered("b", i + 1));
    // A preset that does not exist is skipped and its two entries stay null; a preset that exists
    // but lacks "on" or "off" stops the press.
    if (!b) continue;
    on[i] = needed_child(*b, "on", "Radio_Hint");
    off[i] = needed_child(*b, "off", "Radio_Hint");
    if (!on[i] || !off[i]) return;
  }
  GameObject* line = needed_child(self, "line", "Radio_Hint");
  auto* prop = current_target->get_component<Property>();
  // val comes from the scene, so it is checked before it serves as an index into light_points.
  if (!line || !prop || !index_in_range(prop->val, light_points.size(), "Radio_Hint: light_points index")) return;

  move = false;
  G::mouse_enabled = false;
  const int p = pressed - 1;
  if (off[p]->active_self()) {
    on[p]->set_active(true);
    off[p]->set_active(false);
  }
  for (int i = 0; i < kPresets; ++i) {
    // The pressed preset was handled above, and a null "on" marks a preset the gadget does not
    // have.
    if (i == p || !on[i]) continue;
    off[i]->set_active(true);
    on[i]->set_active(false);
  }
  world().service<Tweens>().move_local_x(line, light_points[static_cast<std::size_t>(prop->val)], kNeedleSeconds);
  // The pause of 1.1 s outlasts the slide of 1.0 s, so input returns only after the needle has
  // arrived. Without this call both the radio and the shared mouse_enabled flag would stay off.
  invoke("enab_fun", kPauseSeconds);
}

void Radio_Hint::enab_fun() {
  move = true;
  G::mouse_enabled = true;
}

void register_clue_gadgets() {
  auto& r = component_registry();
  r.add<Color_Hint>();
  r.add<Radio_Hint>();
  // The same class under a second name, so both names create the same behaviour.
  r.add<Radio_Hint>("Radio_Hint_G4_L8");
}

}  // namespace er
