/*
 * Handles presses on the level's clickable controls and holds a few one-purpose components. In
 * Click_fun an accepted press remembers the scale and sets the shared gate to 1; the release needs
 * that 1, switches the mouse off, picks the action from the object's name, then pauses input and
 * saves. The gate goes back to 0 through clk_enab_fun, and until then further presses are refused
 * on all these controls.
 */
#include "level/rooms/controls.h"

#include "level/hub/global.h"
#include "level/rooms/press_look.h"
#include "level/rooms/room_names.h"
#include "level/rooms/rooms.h"
#include "level/rooms/zoom_touch.h"
#include "platform/draw/effects.h"
#include "platform/core/game_object.h"
#include "platform/motion/input.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace er {
namespace {

using G = er::Global;

bool is_strip_button(const std::string& name) { return name == "ipanel_down" || name == "ipanel_up"; }

}  // namespace

// ------------------------------------------------------------- Click_fun

int Click_fun::clk_enable = 0;
Ref<er::Global> Click_fun::Global;

void Click_fun::describe(Describe<Click_fun>& d) { d.op("clk_enab_fun", &Click_fun::clk_enab_fun); }

void Click_fun::reset_program_state() {
  clk_enable = 0;
  Global = nullptr;
}

void Click_fun::clk_enab_fun() { clk_enable = 0; }

void Click_fun::on_pointer_down(const PointerEvent&) {
  GameObject& o = game_object();
  // The glow follows the pointer, not the gate: it shows before the tests here and on_pointer_up
  // hides it before its own, so a refused press cannot leave it lit.
  set_shown(o.find_child("glow"), true);
  if (G::menu_open || clk_enable != 0 || !G::mouse_enabled) return;
  er::Global* hub = find_hub(*this, Global);
  if (!hub) return;
  temp_scale = o.local_scale();
  // Buttons under a code lock keep their size; on_pointer_up skips press_restore for them by the
  // same test.
  if (parent_has_code_lock(o)) {
    clk_enable = 1;
    return;
  }
  const std::string& name = o.name();
  // The lock is skipped on the press itself, by op name. With the gate at 1 the release still goes
  // through, but act has no branch for "skip".
  if (name == "skip") {
    GameObject* view = view_of(*hub, G::current_zoom);
    if (view && view->active_in_hierarchy())
      if (Component* lock = view->get_component("NumberLock")) {
        clk_enable = 1;
        lock->call("skip_fun");
        return;
      }
  }
  clk_enable = 1;
  if (is_strip_button(name)) return;
  if (name == "home_btn") {
    o.set_local_scale({0.6f, 0.6f, 1});
    return;
  }
  press_shrink(o, temp_scale);
}

void Click_fun::on_pointer_up(const PointerEvent&) {
  GameObject& o = game_object();
  const std::string& name = o.name();
  set_shown(o.find_child("glow"), false);
  // Done ahead of the gate test so that these buttons regain their size even when the release is
  // refused.
  if (is_strip_button(name)) o.set_local_scale({1, 1, 1});
  else if (name == "home_btn") o.set_local_scale({0.7f, 0.7f, 1});
  if (clk_enable != 1 || !G::mouse_enabled) return;
  er::Global* hub = find_hub(*this, Global);
  if (!hub) return;
  set_shown(hub->hand_mc, false);
  G::mouse_enabled = false;
  if (!parent_has_code_lock(o)) press_restore(o, temp_scale);
  act(*hub);
  pause_input(*hub, *this);
  hub->SaveGame();
}

// Works by name: "special_obj" may stand anywhere in it, and a name without a branch, such as
// "home_btn", does nothing here.
void Click_fun::act(er::Global& hub) {
  GameObject& o = game_object();
  const std::string& name = o.name();
  if (is_strip_button(name)) {
    o.set_local_scale({1, 1, 1});
    G::Play_Sound("Clk_snd");
    hub_op(hub, name == "ipanel_down" ? "down_arw_fun" : "up_arw_fun");
  } else if (name.find("special_obj") != std::string::npos) {
    hub_op(hub, "special_obj", o.path());
  } else if (name == "zoom_close") {
    log_info(std::string(flag_text(G::mouse_enabled)) + "zoom_close" + flag_text(G::zoom));
    Zoom_Touch::close_step(hub);
  }
}

// ---------------------------------------------------------- Custom_Script

void Custom_Script::describe(Describe<Custom_Script>& d) {
  d.field("cursor_arr", &Custom_Script::cursor_arr)
      .field("cursorMode", &Custom_Script::cursorMode)
      .field("hotSpot", &Custom_Script::hotSpot)
      .field("hit_eff", &Custom_Script::hit_eff)
      .field("open_eff", &Custom_Script::open_eff)
      .field("obj_col_eff", &Custom_Script::obj_col_eff);
}

void Custom_Script::apply_cursor() const {
  if (cursor_arr.empty()) return;
  world().service<Input>().set_cursor(cursor_arr.front(), hotSpot, cursorMode);
}

// A hub without the object, or an object without the component, leaves the cursor unchanged.
void apply_level_cursor(const er::Global& hub) {
  if (!hub.Custom_Script) return;
  if (auto* cs = hub.Custom_Script->get_component<Custom_Script>()) cs->apply_cursor();
}

// ---------------------------------------------------------- small ones

void Auto_Destroy::describe(Describe<Auto_Destroy>& d) { d.field("destroy_time", &Auto_Destroy::destroy_time); }

void Auto_Destroy::start() { world().destroy(&game_object(), destroy_time); }

// Tested only on activation, so collecting item 9 while the object is showing does not make this
// component hide it until it is next activated.
void Obj_Test::on_enable() {
  if (G::obj_arr[9]) game_object().set_active(false);
}

void particle_size_change::describe(Describe<particle_size_change>& d) {
  d.field("hSliderValue", &particle_size_change::hSliderValue);
}

void particle_size_change::update() {
  if (auto* ps = game_object().get_component<ParticleSystem>()) ps->start_size = hSliderValue;
}

}  // namespace er
