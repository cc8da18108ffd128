/*
 * Runs the title page up to the moment a room is entered. start shows or hides Resume according to
 * G::resume, and the buttons then reach the operations by the names given in describe. play_fun
 * and resume_fun both finish in enter_level; they differ in the room and in whether data is reset
 * first. start and inst_fun share alert_display, which decides between the alert and the
 * instructions.
 */
#include "level/rooms/title_page.h"

#include "level/rooms/controls.h"
#include "level/hub/global.h"
#include "level/rooms/rooms.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace er {
namespace {
using G = er::Global;
}

Ref<er::Global> Title::Global;
bool Title::alert_display = false;

void Title::describe(Describe<Title>& d) {
  d.op("inst_fun", &Title::inst_fun)
      .op("alert_cancel_fun", &Title::alert_cancel_fun)
      .op("play_fun", &Title::play_fun)
      .op("resume_fun", &Title::resume_fun);
}

void Title::reset_program_state() {
  Global = nullptr;
  alert_display = false;
}

void Title::start() {
  G* hub = find_hub(*this, Global);
  if (!hub) return;
  GameObject& canvas = canvas_of(*hub);
  if (G::resume) {
    set_shown(canvas.find("Title/Play_Page/Resume"), true);
  } else {
    // With nothing to resume there is no progress to warn about, so the first inst_fun already
    // opens the instructions.
    alert_display = true;
    set_shown(canvas.find("Title/Play_Page/Resume"), false);
  }
  apply_level_cursor(*hub);
  G::mouse_enabled = true;
}

void Title::inst_fun() {
  G* hub = find_hub(*this, Global);
  if (!hub) return;
  GameObject& canvas = canvas_of(*hub);
  if (alert_display) {
    set_shown(canvas.find("Title/inst"), true);
    set_shown(canvas.find("Title/Play_Page"), false);
  } else {
    // Set as the alert appears, so over saved progress the first call shows the alert and the next
    // one the instructions.
    alert_display = true;
    set_shown(canvas.find("Title/Play_Page/Alert"), true);
  }
}

void Title::alert_cancel_fun() {
  // alert_display stays set, so cancelling does not bring the alert back on the next inst_fun.
  if (G* hub = find_hub(*this, Global)) set_shown(canvas_of(*hub).find("Title/Play_Page/Alert"), false);
}

void Title::play_fun() {
  G* hub = find_hub(*this, Global);
  if (!hub) return;
  // The reset precedes enter_level, so the old data is dropped before room 1 appears.
  hub->ResetData();
  enter_level(*hub, 1);
}

void Title::resume_fun() {
  G* hub = find_hub(*this, Global);
  if (!hub) return;
  enter_level(*hub, G::current_bg);
}

void Title::enter_level(er::Global& hub, int bg) {
  GameObject& canvas = canvas_of(hub);
  set_shown(canvas.find_child("Title"), false);
  // A missing room is logged, and the inventory, menu and game status are still set up.
  if (GameObject* room = background_of(hub, bg)) room->set_active(true);
  else log_error("Title: the level has no room Bg" + std::to_string(bg));
  set_shown(canvas.find_child("inventory"), true);
  set_shown(hub.Menu_mc, true);
  set_shown(canvas.find("inventory/Boxes"), true);
  G::gameStatus = "game_start";
  G::Play_Sound("Bg_snd");
}

}  // namespace er
