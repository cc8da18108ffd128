/*
 * Switches between the level's rooms and sets up what a room shows on entry. A tap on an arrow or
 * room button passes Bgmove's press gate, then hides the old room, records the new number in
 * current_bg and activates the new room. That runs Bg_Enter, which fills the banner, copies its
 * neighbours' numbers to Global and saves. Bgmove reads those two numbers on the next arrow tap,
 * so the arrows hold no room number of their own.
 */
#include "level/rooms/background.h"

#include "level/hub/bridge.h"
#include "level/hub/global.h"
#include "level/rooms/press_look.h"
#include "level/rooms/room_names.h"
#include "level/rooms/rooms.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/draw/sprite.h"

namespace er {
namespace {

using G = er::Global;

// Characters skipped before the room number is read, so a name of three letters followed by 12
// leads to room 12.
constexpr std::size_t kRoomButtonPrefix = 3;

void put_away_hand(G& hub) {
  if (hub.hand_mc && hub.hand_mc->active_in_hierarchy()) {
    bridge::stop_animation(hub.hand_mc);
    hub.hand_mc->set_active(false);
  }
}

// Shows an arrow at its rotation when it leads somewhere.
void set_arrow(GameObject* arrow, int target, int rotation) {
  if (!arrow) return;
  if (target != 0) {
    arrow->set_local_euler_angles({0, 0, static_cast<float>(rotation)});
    arrow->set_active(true);
  } else {
    arrow->set_active(false);
  }
}

}  // namespace

// --------------------------------------------------------------- Bg_Enter

Ref<er::Global> Bg_Enter::Global;

void Bg_Enter::describe(Describe<Bg_Enter>& d) {
  d.field("left_bg_num", &Bg_Enter::left_bg_num)
      .field("right_bg_num", &Bg_Enter::right_bg_num)
      .field("left_bg_rot", &Bg_Enter::left_bg_rot)
      .field("right_bg_rot", &Bg_Enter::right_bg_rot)
      .field("seen_true", &Bg_Enter::seen_true);
}

void Bg_Enter::on_enable() {
  G* hub = find_hub(*this, Global);
  if (!hub) return;
  put_away_hand(*hub);
  GameObject& canvas = canvas_of(*hub);
  GameObject* banner = canvas.find_child("Bg_Info");
  set_shown(banner, true);
  if (const std::string name = hub->room_name(G::current_bg); !name.empty())
    bridge::set_text(canvas.find("Bg_Info/Text"), name);
  hub->test_fun(seen_true, false, "0", 0);

  left_arw = canvas.find("inventory/left_arw");
  right_arw = canvas.find("inventory/right_arw");
  // The arrows belong to the inventory, not to the room, so entry puts back their fixed scale
  // whatever a press left behind.
  for (GameObject* a : {left_arw, right_arw})
    if (a) a->set_local_scale({100, 100, 1});
  G::left_bg_num = left_bg_num;
  G::right_bg_num = right_bg_num;
  set_arrow(left_arw, left_bg_num, left_bg_rot);
  set_arrow(right_arw, right_bg_num, right_bg_rot);

  G::resume = true;
  hub->SaveGame();
}

void Bg_Enter::start() {
  G* hub = find_hub(*this, Global);
  if (!hub) return;
  if (hub->Single_Level) G::current_hint = 0;
  G::resume = true;
  if (!seen_true.empty()) {
    // The kFlagCount bound is passed because the numbers index seen_arr directly.
    for (int n : number_list(seen_true, G::kFlagCount, game_object().name() + ": seen_true clue")) {
      G::seen_arr[n] = true;
      hub->SaveGame();
    }
  }
  G::Bg_Entered = true;
  hub->progress_testing_show();
  SetLayerRecursively(game_object(), G::kScreenshotLayer);
}

void Bg_Enter::on_disable() {
  // Also runs while the level unloads: no hub then, nothing to do.
  G* hub = Global ? Global.get() : G::of(game_object());
  if (!hub) return;
  put_away_hand(*hub);
  set_shown(canvas_of(*hub).find_child("Bg_Info"), false);
}

void Bg_Enter::SetLayerRecursively(GameObject& o, const std::string& layer_name) {
  int layer = layer_from_name(layer_name);
  if (layer < 0) {
    log_error("layer \"" + layer_name + "\" does not exist: create it in the level's layers");
    return;
  }
  o.set_layer_recursive(layer);
}

// ----------------------------------------------------------------- Bgmove

Ref<er::Global> Bgmove::Global;
// One slot serves all controls because the gate admits a press only at 0, so no second press can
// overwrite it before the release.
Vec3 Bgmove::temp_bgscale{1, 1, 1};
int Bgmove::bgmove_enable = 0;

void Bgmove::describe(Describe<Bgmove>& d) { d.op("clk_enab_fun", &Bgmove::clk_enab_fun); }

void Bgmove::reset_program_state() {
  Global = nullptr;
  temp_bgscale = {1, 1, 1};
  bgmove_enable = 0;
}

// Returns the gate to 0; until this runs after a tap, every Bgmove control ignores presses.
void Bgmove::clk_enab_fun() { bgmove_enable = 0; }

void Bgmove::start() {
  find_hub(*this, Global);
  if (game_object().name().find("arw") == std::string::npos) return;
  if (auto* sr = game_object().get_component<SpriteRenderer>()) sr->sorting_order = 10;
}

void Bgmove::on_pointer_down(const PointerEvent&) {
  if (G::menu_open) return;
  log_info(std::string("click_fun") + flag_text(G::mouse_enabled));
  if (bgmove_enable != 0 || !G::mouse_enabled) return;
  GameObject& o = game_object();
  temp_bgscale = o.local_scale();
  bgmove_enable = 1;
  if (!parent_has_code_lock(o)) press_shrink(o, temp_bgscale);
}

int Bgmove::target_room() const {
  const std::string& name = game_object().name();
  if (name == "left_arw") return G::left_bg_num;
  if (name == "right_arw") return G::right_bg_num;
  auto n = number_after(name, kRoomButtonPrefix);
  if (!n) log_error(name + ": a room button's name ends in the number of its room");
  return n.value_or(0);
}

// Acts only on a release whose press was accepted (gate at 1). Clearing mouse_enabled and moving
// the gate to 2 first keeps a second release from switching rooms again.
void Bgmove::on_pointer_up(const PointerEvent&) {
  if (bgmove_enable != 1 || !G::mouse_enabled) return;
  G* hub = find_hub(*this, Global);
  if (!hub) return;
  GameObject& o = game_object();
  G::mouse_enabled = false;
  set_shown(hub->hand_mc, false);
  bgmove_enable = 2;
  if (!parent_has_code_lock(o)) press_restore(o, temp_bgscale);

  int target = target_room();
  GameObject* room = target > 0 ? background_of(*hub, target) : nullptr;
  if (room) {
    // The order matters: the old room's on_disable hides Bg_Info, so it must come before the new
    // room's on_enable shows it. current_bg changes in between because this lookup needs the old
    // number and Bg_Enter reads the new one for the banner.
    set_shown(background_of(*hub, G::current_bg), false);
    G::current_bg = target;
    G::Play_Sound("Bgmove_snd");
    log_info("current_bg" + std::to_string(target));
    room->set_active(true);
  } else {
    log_error(o.name() + ": the level has no room Bg" + std::to_string(target));
  }
  // Reached with or without a room, since the mouse flag is already off and the gate at 2 in both
  // cases.
  pause_input(*hub, *this);
}

}  // namespace er
