/*
 * Runs the hotspots that open close-up views, the stack of open views and the callback that
 * finishes a solved one. A release passes the gates in on_pointer_up, then open_view pushes the
 * view number onto G::zoom_arr and records the hotspot in opened_by_ and current_zoom_mc.
 * hide_show_fun later reads current_zoom_mc to find the hotspot to reveal, and close_step goes
 * back one layer per call. The stack and the open flags are statics of Global, shared by all
 * hotspots. start must come first, because releases are ignored until it has read the view number
 * from the object's name.
 */
#include "level/rooms/zoom_touch.h"

#include <algorithm>

#include "level/hub/bridge.h"
#include "level/rooms/controls.h"
#include "level/hub/global.h"
#include "level/rooms/room_conditions.h"
#include "level/rooms/room_look.h"
#include "level/rooms/room_names.h"
#include "level/rooms/rooms.h"
#include "level/rooms/view_container.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace er {
namespace {

using G = er::Global;

// Length of the name prefix before the number: in "zoom12" the digits start at index 4.
constexpr std::size_t kZoomPrefix = 4;         // "zoom"
constexpr std::size_t kPuzzleLockPrefix = 11;  // "puzzle_lock"

void log_already_finished() { log_info("zoom...solved..zoom..return"); }

}  // namespace

// A reference to the hub's static, not a second variable: an assignment through either name is
// seen by both.
Ref<GameObject>& Zoom_Touch::current_zoom_mc = er::Global::current_zoom_mc;
Ref<er::Global> Zoom_Touch::Global;
std::vector<std::pair<int, Ref<GameObject>>> Zoom_Touch::opened_by_;

void Zoom_Touch::describe(Describe<Zoom_Touch>& d) {
  d.field("seen_true", &Zoom_Touch::seen_true)
      .field("zoom_end_conditions", &Zoom_Touch::zoom_end_conditions)
      .field("spcl_open_snd", &Zoom_Touch::spcl_open_snd)
      .field("volume", &Zoom_Touch::volume)
      .field("sound_delay_time", &Zoom_Touch::sound_delay_time)
      .field("zoom_hint_end", &Zoom_Touch::zoom_hint_end)
      .field("selfpuzzle", &Zoom_Touch::selfpuzzle)
      .field("already_viewed", &Zoom_Touch::already_viewed)
      .field("char_scale", &Zoom_Touch::char_scale)
      .field("quick_object_show", &Zoom_Touch::quick_object_show)
      .field("hide_arr", &Zoom_Touch::hide_arr)
      .field("show_arr", &Zoom_Touch::show_arr)
      .op("hide_show_fun", &Zoom_Touch::hide_show_fun)
      .op("condition_fun", &Zoom_Touch::condition_fun)
      .op("Animation_Time_fun", &Zoom_Touch::Animation_Time_fun)
      .op("game_complete_fun", &Zoom_Touch::game_complete_fun);
}

void Zoom_Touch::reset_program_state() {
  Global = nullptr;
  opened_by_.clear();
}

Zoom_Touch* Zoom_Touch::of_hub(const er::Global& hub) {
  Zoom_Touch* z = hub.Zoom_Touch ? hub.Zoom_Touch->get_component<Zoom_Touch>() : nullptr;
  if (!z) log_error("Global: Zoom_Touch names no Zoom_Touch component");
  return z;
}

// ------------------------------------------------------------------ start

void Zoom_Touch::start() {
  GameObject& o = game_object();
  already_viewed = false;
  find_hub(*this, Global);
  // Cleared first, so that the early return below leaves a hotspot whose releases do nothing.
  named_ = false;
  auto k = room_object_number(o, kZoomPrefix, "zoom");
  // The range check matters because zoom_num later indexes code_arr directly.
  if (!k || !index_in_range(*k, G::kFlagCount, o.name() + ": view number")) {
    set_box_collider(o, false);
    return;
  }
  zoom_num = *k;
  named_ = true;
  RoomLook look(o);
  if (G::code_arr[zoom_num]) {
    look.show_final(hide_arr, show_arr);
    set_box_collider(o, false);
  } else {
    look.show_closed();
    add_box_collider(o);
  }
  Animation_Time = look.animation_time();
  // Runs last because a non-empty end condition overrides the collider chosen above: with the code
  // flag set but the condition not yet holding, the box is turned on again.
  condition_fun();
}

void Zoom_Touch::condition_fun() {
  solved_zoom = false;
  RoomCondition r = room_conditions(zoom_end_conditions);
  // Without an end condition the collider keeps its state and solved_zoom stays false.
  if (r == RoomCondition::Empty) return;
  solved_zoom = r == RoomCondition::Holds;
  set_box_collider(game_object(), !solved_zoom);
}

// -------------------------------------------------------------- pointer

void Zoom_Touch::on_pointer_down(const PointerEvent&) {
  if (!G::mouse_enabled) return;
  er::Global* hub = find_hub(*this, Global);
  if (!hub) return;
  // The hand and "Bg_Info" are hidden before the screenshot op is called; in the reverse order
  // they would still be showing at that moment.
  set_shown(hub->hand_mc, false);
  set_shown(canvas_of(*hub).find_child("Bg_Info"), false);
  hub_op(*hub, "CaptureAndApplyScreenshot");
}

void Zoom_Touch::on_pointer_up(const PointerEvent&) {
  if (!named_ || G::menu_open) return;
  // Evaluated on every release, since the progress may have changed after start.
  condition_fun();
  if (solved_zoom) return log_already_finished();
  if (!G::mouse_enabled) return;
  // A set code flag blocks the view only when there is no end condition. With one, that condition
  // alone decides, so a solved view can be opened again until it holds.
  if (G::code_arr[zoom_num] && zoom_end_conditions.empty()) return;
  er::Global* hub = find_hub(*this, Global);
  if (!hub) return;
  set_shown(hub->hand_mc, false);
  if (!seen_true.empty()) {
    for (int n : number_list(seen_true, G::kFlagCount, game_object().name() + ": seen_true clue")) {
      G::seen_arr[n] = true;
      hub->SaveGame();
    }
  }
  // The clue flags may just have changed, so the condition is checked again; if it holds now, this
  // tap does not open the view.
  condition_fun();
  if (solved_zoom) return log_already_finished();
  open_view();
}

// ------------------------------------------------------------ open view

void Zoom_Touch::record_opener(int k) {
  auto on_stack = [](int n) { return std::find(G::zoom_arr.begin(), G::zoom_arr.end(), n) != G::zoom_arr.end(); };
  // Drops an older entry for k and those of views that have left the stack, so each view has at
  // most one opener. With stack 3,7 and entries for 3 and 5, recording 7 leaves 3 and 7.
  std::erase_if(opened_by_, [&](const auto& e) { return e.first == k || !on_stack(e.first); });
  opened_by_.emplace_back(k, &game_object());
}

void Zoom_Touch::open_view() {
  er::Global* hub = find_hub(*this, Global);
  if (!hub) return;
  int k = zoom_num;
  GameObject* view = view_of(*hub, k);
  if (!view) {
    log_error(game_object().name() + ": the level has no view zoom_container/zoom" + std::to_string(k));
    return;
  }
  auto& arr = G::zoom_arr;
  // A view already on the stack is not pushed twice. The hide must come before current_zoom
  // changes, since it is meant for the view open until now.
  if (std::find(arr.begin(), arr.end(), k) == arr.end()) {
    arr.push_back(k);
    set_shown(view_of(*hub, G::current_zoom), false);
  }
  record_opener(k);
  G::current_zoom = k;
  G::zoom = true;
  current_zoom_mc = &game_object();
  G::Play_Sound("Clk_snd");
  already_viewed = true;
  apply_level_cursor(*hub);

  GameObject& canvas = canvas_of(*hub);
  set_shown(background_of(*hub, G::current_bg), false);
  set_shown(canvas.find("inventory/left_arw"), false);
  set_shown(canvas.find("inventory/right_arw"), false);
  set_shown(in_container(*hub, "bg"), true);
  set_shown(in_container(*hub, "zoom_close"), true);
  // Comes after the hide above, because current_zoom may still have named k from an earlier visit
  // and the view would then end up hidden.
  view->set_active(true);
  Container_Zoom::check_book(*hub);
}

// ------------------------------------------------------- solved callback

void Zoom_Touch::hide_show_puzzle_lock(er::Global& hub, bool& handled) {
  Ref<GameObject> lock = G::current_puzzle_lock;
  if (!lock || !lock->active_in_hierarchy()) return;
  // A lock without a usable number counts as a solve of the current view.
  auto n = room_object_number(*lock, kPuzzleLockPrefix, "zoom");
  if (!n || !index_in_range(*n, G::kFlagCount, lock->name() + ": puzzle lock number")) return;
  // From here the solve belongs to the lock, even if it was solved before, so hide_show_fun leaves
  // the view open.
  handled = true;
  if (G::puzzle_arr[*n]) {
    log_error("puzzle already solved..puzzle num" + std::to_string(*n));
    return;
  }
  // The flag is set and saved before the handler runs, as PuzzleLockHandler promises its
  // implementers.
  G::puzzle_arr[*n] = true;
  hub.SaveGame();
  if (auto* handler = lock->get_component<PuzzleLockHandler>()) handler->puzzle_solved();
  else log_error(lock->name() + ": no puzzle lock component to finish the solve");
  log_info("puzzle solved..puzzle num" + std::to_string(*n));
}

void Zoom_Touch::hide_show_fun() {
  er::Global* hub = find_hub(*this, Global);
  if (!hub) return;
  bool handled = false;
  hide_show_puzzle_lock(*hub, handled);
  if (handled) return;

  play_open_sound(*hub, spcl_open_snd, volume, sound_delay_time, "zoom_open");

  G::progress_count += 1;
  hub->progress_testing_show();
  hub->zoom_solved();
  log_info(std::to_string(G::current_zoom) + "is solved");

  // Hooks of the steps below may destroy the hotspot: h then reads null.
  Ref<GameObject> h = current_zoom_mc;
  // With fewer than two views, or with an item view open, everything closes back to the room.
  // empty_stack leaves current_zoom alone, so the view can still be found and hidden afterwards.
  if (G::zoom_arr.size() < 2 || G::inner_open) {
    empty_stack();
    set_shown(in_container(*hub, "bg"), false);
    set_shown(view_of(*hub, G::current_zoom), false);
    G::zoom = false;
    set_shown(background_of(*hub, G::current_bg), true);
  } else {
    // This may point current_zoom_mc at the enclosing view's hotspot, which is why h was copied
    // beforehand; reading it afterwards could reveal the wrong hotspot.
    pop_view(*hub);
  }

  Zoom_Touch* z = h ? h->get_component<Zoom_Touch>() : nullptr;
  if (!z) {
    log_error("hide_show_fun: no hotspot opened the current view");
    Container_Zoom::check_book(*hub);
    return;
  }
  hub_op(*hub, "open_eff_fun", h->path());
  set_box_collider(*h, false);
  RoomLook look(*h);
  look.start_reveal(*hub, z->Animation_Time);
  // The delay comes from the opener's animation: a time of 1.5 gives 3.5, and no animation gives
  // 3. The call itself is scheduled on this component, not on z.
  if (z->char_scale != 0) invoke("game_complete_fun", z->Animation_Time != 0 ? z->Animation_Time + 2.0f : 3.0f);
  // The final state belongs to this hotspot, whichever view opens meanwhile.
  z->invoke("Animation_Time_fun", z->Animation_Time);
  if (z->quick_object_show && look.object) look.object->set_active(true);
  Container_Zoom::check_book(*hub);
  hub->hint_helper(h->name());
}

void Zoom_Touch::Animation_Time_fun() { RoomLook(game_object()).show_final(hide_arr, show_arr); }

void Zoom_Touch::game_complete_fun() {
  er::Global* hub = find_hub(*this, Global);
  if (!hub) return;
  GameObject& root = hub->game_object();
  set_shown(root.find_child("Box"), false);
  set_shown(root.find_child("inventory"), false);
  set_shown(hub->Menu_mc, false);
  set_shown(background_of(*hub, G::current_bg), false);
  if (GameObject* page = root.find_child("AndroidComplete")) page->set_active(true);
  else log_error("Zoom_Touch: the level has no \"AndroidComplete\"");
  G::mouse_enabled = true;
}

// ----------------------------------------------------- close and pop

void Zoom_Touch::empty_stack() {
  G::zoom_arr.clear();
  opened_by_.clear();
}

void Zoom_Touch::pop_view(er::Global& hub) {
  auto& arr = G::zoom_arr;
  // The view below becomes the current one, so a single view cannot be popped. With stack 3,7,
  // view 7 is hidden and loses its opener entry, and view 3 is shown.
  if (arr.size() < 2) return;
  int t = arr.back();
  arr.pop_back();
  G::current_zoom = arr.back();
  std::erase_if(opened_by_, [t](const auto& e) { return e.first == t; });
  // The enclosing view's own hotspot is the one a later solve reveals.
  for (const auto& [k, hotspot] : opened_by_)
    if (k == G::current_zoom) current_zoom_mc = hotspot;
  set_shown(view_of(hub, t), false);
  set_shown(view_of(hub, G::current_zoom), true);
}

void Zoom_Touch::close_item_view(er::Global& hub) {
  // An item view can lie over an open view or directly over the room; G::zoom tells which of them
  // to bring back.
  if (G::zoom) {
    set_shown(view_of(hub, G::current_zoom), true);
    set_shown(in_container(hub, "zoom_close"), true);
  } else {
    set_shown(background_of(hub, G::current_bg), true);
    set_shown(in_container(hub, "bg"), false);
    set_shown(in_container(hub, "zoom_close"), false);
  }
  set_shown(G::current_inner_box, true);
  hub.hide_obj_name();
  set_shown(in_container(hub, "ibg"), false);
  set_shown(in_container(hub, "inner" + std::to_string(G::current_inner_num)), false);
  G::inner_open = false;
}

void Zoom_Touch::close_step(er::Global& hub) {
  G::Play_Sound("Clk_snd");
  // The innermost layer goes first: with stack 3,7 and an item view open, three calls close the
  // item view, then view 7, then view 3.
  if (G::inner_open) {
    close_item_view(hub);
  } else if (G::zoom_arr.size() > 1) {
    pop_view(hub);
  } else {
    G::zoom = false;
    empty_stack();
    set_shown(in_container(hub, "bg"), false);
    set_shown(view_of(hub, G::current_zoom), false);
    set_shown(background_of(hub, G::current_bg), true);
  }
  set_shown(in_container(hub, "ibg"), false);
  Container_Zoom::check_book(hub);
}

}  // namespace er
