/*
 * Gives the room components their common route to the hub and its scene objects, and registers
 * them. A component first calls find_hub, then passes the hub to the lookups: background_of goes
 * through the canvas, view_of through in_container. The lookups return null for an absent object
 * and set_shown ignores null, so the two can be chained without a check between them.
 */
#include "level/rooms/rooms.h"

#include "level/rooms/background.h"
#include "level/rooms/controls.h"
#include "level/rooms/door.h"
#include "level/hub/global.h"
#include "level/rooms/puzzle_lock.h"
#include "level/rooms/title_page.h"
#include "level/rooms/view_container.h"
#include "level/rooms/visibility.h"
#include "level/rooms/zoom_touch.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace er {

Global* find_hub(const Component& c, Ref<Global>& slot) {
  // The slot is overwritten even when no hub is found, so a pointer from an earlier level is not
  // handed out again.
  slot = Global::of(c.game_object());
  if (!slot) log_error(c.type_name() + " on " + c.game_object().path() + ": no level hub on the scene root");
  return slot;
}

// The fallback means there is always an object to search, which is why this returns a reference.
GameObject& canvas_of(Global& hub) { return hub.Canvas ? *hub.Canvas : hub.game_object(); }

GameObject* background_of(Global& hub, int n) { return canvas_of(hub).find_child("Bg" + std::to_string(n)); }

GameObject* in_container(Global& hub, std::string_view path) {
  return hub.zoom_container ? hub.zoom_container->find(path) : nullptr;
}

GameObject* view_of(Global& hub, int k) { return in_container(hub, "zoom" + std::to_string(k)); }

void set_shown(GameObject* o, bool on) {
  if (o) o->set_active(on);
}

void hub_op(Global& hub, std::string_view op, const std::string& arg) { hub.call(op, arg); }

void register_room_components() {
  auto& r = component_registry();
  r.add<Zoom_Touch>();
  r.add<Bg_Enter>();
  r.add<Bgmove>();
  r.add<Hide_Show>();
  r.add<show_hide_chk>();
  r.add<Title>();
  r.add<Click_fun>();
  r.add<Custom_Script>();
  r.add<Auto_Destroy>();
  r.add<Obj_Test>();
  r.add<particle_size_change>();
  r.add<Book_Script>();
  r.add<Hint_mc>();
  r.add<getHint>();
  r.add<Container_Zoom>();
  r.add<Zoom_Fullscreen>();
  r.add<Door_script>();
  r.add<PuzzleLock>();
  // The layer the backdrop capture renders; the first free layer for levels.
  if (layer_from_name(Global::kScreenshotLayer) < 0) define_layer(Global::kScreenshotLayer, 8);
  // Guards the hook alone: a second registration call must not add it again, or the gates would be
  // reset twice at each level start.
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    // A gate left shut by the last level (its re-opening call died with it)
    // must not hold the next one.
    Global::add_level_start_hook([] {
      Click_fun::clk_enable = 0;
      Bgmove::bgmove_enable = 0;
      Zoom_Touch::empty_stack();
    });
  }
}

// Classes with a reset_program_state of their own clear themselves; for the rest the static hub
// pointer is dropped here. A new component with class-wide state needs its line here, or that
// state outlives the reset.
void reset_room_program_state() {
  Zoom_Touch::reset_program_state();
  Bgmove::reset_program_state();
  Click_fun::reset_program_state();
  Title::reset_program_state();
  Bg_Enter::Global = nullptr;
  Hide_Show::Global = nullptr;
  show_hide_chk::Global = nullptr;
  Container_Zoom::Global = nullptr;
  Zoom_Fullscreen::Global = nullptr;
  Door_script::Global = nullptr;
  PuzzleLock::reset_program_state();
}

}  // namespace er
