/*
 * Keeps the hub pointed at the lock enabled last and turns a solve into progress, sound and a
 * reveal. start picks the look from puzzle_arr and measures the panel's animation. puzzle_solved
 * plays that animation and schedules Animation_Time_fun by name after the measured time, which
 * then puts the final look in place. The measured time is 0 until start has run with a usable
 * number.
 */
#include "level/rooms/puzzle_lock.h"

#include "level/hub/global.h"
#include "level/rooms/room_look.h"
#include "level/rooms/room_names.h"
#include "level/rooms/rooms.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace er {
namespace {

using G = er::Global;

constexpr std::size_t kLockPrefix = 11;  // "puzzle_lock"

}  // namespace

Ref<er::Global> PuzzleLock::Global;
Ref<GameObject> PuzzleLock::current_puzzle_mc;

// The "Animation_Time_fun" operation must keep this name, because puzzle_solved invokes it by
// string.
void PuzzleLock::describe(Describe<PuzzleLock>& d) {
  d.field("hide_arr", &PuzzleLock::hide_arr)
      .field("show_arr", &PuzzleLock::show_arr)
      .field("quick_object_show", &PuzzleLock::quick_object_show)
      .field("spcl_open_snd", &PuzzleLock::spcl_open_snd)
      .field("volume", &PuzzleLock::volume)
      .field("sound_delay_time", &PuzzleLock::sound_delay_time)
      .op("Animation_Time_fun", &PuzzleLock::Animation_Time_fun);
}

void PuzzleLock::reset_program_state() {
  Global = nullptr;
  current_puzzle_mc = nullptr;
}

void PuzzleLock::on_enable() { G::current_puzzle_lock = &game_object(); }

void PuzzleLock::on_destroy() {
  // Each pointer is cleared only while it still names this lock, so a lock enabled or solved since
  // then keeps its place.
  if (G::current_puzzle_lock == &game_object()) G::current_puzzle_lock = nullptr;
  if (current_puzzle_mc == &game_object()) current_puzzle_mc = nullptr;
}

void PuzzleLock::start() {
  GameObject& o = game_object();
  find_hub(*this, Global);
  puzzle_lock_num = 0;
  if (o.name().find("puzzle_lock") == std::string::npos) log_error(o.name() + "..puzzle_Lock...name...wrong");
  auto n = room_object_number(o, kLockPrefix, "zoom");
  // With an unusable number the lock keeps puzzle_lock_num 0, Animation_Time 0 and the look it has
  // in the scene.
  if (!n || !index_in_range(*n, G::kFlagCount, o.name() + ": puzzle lock number")) return;
  puzzle_lock_num = *n;
  RoomLook look(o);
  if (G::puzzle_arr[*n]) look.show_final(hide_arr, show_arr);
  else look.show_closed();
  Animation_Time = look.animation_time();
}

void PuzzleLock::puzzle_solved() {
  G* hub = find_hub(*this, Global);
  if (!hub) return;
  GameObject& o = game_object();
  // A lock inside the zoom container counts as solved in an open view, so the flag is raised
  // before zoom_solved runs.
  if (hub->zoom_container && o.is_child_of(hub->zoom_container)) {
    log_info(std::string("puzzle_lock..cominggg....") + flag_text(G::zoom));
    G::zoom = true;
  }
  log_info(std::string("puzzle_lock...zoom....") + flag_text(G::zoom));
  play_open_sound(*hub, spcl_open_snd, volume, sound_delay_time, "zoom_open");
  G::progress_count += 1;
  hub->progress_testing_show();
  hub->zoom_solved();
  log_info(o.name() + "is solved");

  current_puzzle_mc = &o;
  RoomLook look(o);
  look.start_reveal(*hub, Animation_Time);
  // The final state belongs to this lock, whichever lock is solved meanwhile.
  invoke("Animation_Time_fun", Animation_Time);
  // Shows "object" alongside the panel's animation; otherwise it appears when Animation_Time_fun
  // runs.
  if (quick_object_show && look.object) look.object->set_active(true);
  hub->hint_helper(o.name());
}

void PuzzleLock::Animation_Time_fun() { RoomLook(game_object()).show_final(hide_arr, show_arr); }

}  // namespace er
