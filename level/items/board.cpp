/*
 * Rebuilds item boards from the hub's hit_arr flags when they start, then runs the steps that
 * follow a completed board. start() sends a board with one id down the whole-board path and one
 * with several down the slot path; each either readies the board for items or ends in
 * show_complete(). Later steps can be delayed by name: hide_show_fun() leads to hide_show(), and
 * object_mc_visible_fun() to call_fun(), which may go on to zoom_open_fun() to solve the open view
 * and save. The flags, the input switch and the open view's number are hub statics shared by all
 * boards.
 */
#include "level/items/board.h"

#include "level/hub/global.h"
#include "level/items/inventory_item.h"
#include "level/rooms/room_look.h"
#include "level/rooms/room_names.h"
#include "level/rooms/rooms.h"
#include "level/rooms/zoom_touch.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"

namespace er {
namespace {

using G = er::Global;

const Vec2 kPlaceSize{0.05f, 0.05f};

Collider2D* collider_of(GameObject& o) { return o.get_component<Collider2D>(); }

void set_collider(GameObject& o, bool on) {
  if (Collider2D* c = collider_of(o)) c->set_enabled(on);
}

// Guards each use of an id from the scene as an index into the hub's flags; the text names the
// board concerned.
bool is_item_number(int id, const GameObject& board) {
  return index_in_range(id, G::kFlagCount, board.name() + ": item id");
}

}  // namespace

GameObject* board_place(const GameObject& board, int id) { return board.find("panel/" + std::to_string(id)); }

// Switches only the renderer, so the object stays active and its collider can still take an item
// while the picture is hidden. A null object or one without a sprite is passed over.
void set_sprite_shown(GameObject* o, bool on) {
  if (auto* s = o ? o->get_component<SpriteRenderer>() : nullptr) s->set_enabled(on);
}

Ref<er::Global> HitScript::Global;
float HitScript::hit_move_disX = 0;
float HitScript::hit_move_disY = 0;

// "hide_show" and "call_fun" are also the names the delayed calls below pass to invoke, so a
// rename has to cover both places.
void HitScript::describe(Describe<HitScript>& d) {
  d.field("hit_arr", &HitScript::hit_arr)
      .field("Hit_Type", &HitScript::Hit_Type)
      .field("Board_val", &HitScript::Board_val)
      .field("Saw_Another_Hint", &HitScript::Saw_Another_Hint)
      .field("Panel_Active", &HitScript::Panel_Active)
      .field("Animation_Time", &HitScript::Animation_Time)
      .field("zoom_solve", &HitScript::zoom_solve)
      .field("char_scale", &HitScript::char_scale)
      .field("hide_arr", &HitScript::hide_arr)
      .field("show_arr", &HitScript::show_arr)
      .field("Hit_move_type", &HitScript::Hit_move_type)
      .field("hit_sound_name", &HitScript::hit_sound_name)
      .field("spcl_open_snd", &HitScript::spcl_open_snd)
      .field("volume", &HitScript::volume)
      .field("sound_delay_time", &HitScript::sound_delay_time)
      .field("alert_message", &HitScript::alert_message)
      .field("board_hint_end", &HitScript::board_hint_end)
      .field("parent_mc", &HitScript::parent_mc)
      .op("hide_show", &HitScript::hide_show)
      .op("hide_show_fun", &HitScript::hide_show_fun)
      .op("object_mc_visible_fun", &HitScript::object_mc_visible_fun)
      .op("call_fun", &HitScript::call_fun)
      .op("zoom_open_fun", &HitScript::zoom_open_fun);
}

// ----------------------------------------------------------------- set-up

void HitScript::start() {
  GameObject& o = game_object();
  G* hub = find_hub(*this, Global);
  if (!hub) return;
  // Board_val wins over the name; with 0, "board12" gives 12. The number itself only labels log
  // lines in the slot set-up, but a board with neither is not set up at all.
  int board = Board_val;
  if (board == 0) {
    // Without a number (the key targets) the board keeps the state the scene gives it.
    auto n = number_after(o.name(), kPrefix);
    if (!n) return;
    board = *n;
  }
  if (hit_arr.empty()) log_error(o.name() + ": the board takes no item ids");
  else if (hit_arr.size() == 1) set_up_whole(*hub, hit_arr[0]);
  else set_up_slots(*hub, board);
  GameObject* panel = o.find_child("panel");
  // Filled in only when the scene left it at 0, so a time set there is kept.
  if (Animation_Time == 0 && has_animation(panel)) Animation_Time = animation_length(panel);
}

void HitScript::set_up_whole(er::Global&, int id) {
  GameObject& o = game_object();
  if (!is_item_number(id, o)) return;
  set_sprite_shown(board_place(o, id), false);
  RoomLook look(o);
  if (G::hit_arr[id]) {
    // The panel is hidden before show_complete() because hide_show() activates it again when
    // Panel_Active is set. Returning here also keeps a finished board from being readied for
    // another item.
    set_shown(look.panel, false);
    show_complete();
    return;
  }
  look.show_closed();
  if (Collider2D* c = collider_of(o)) c->is_trigger = true;
  else log_error(o.name() + ": the board has no 2D collider to take items");
  o.get_or_add_component<Inv_Hit_Controller>();
  o.set_tag("Finish");
}

// Readies the empty places and counts the filled ones. With ids 3, 4, 5 and flags 3 and 5 set,
// `filled` is 2 of 3, so the board gets its closed look and only place 4 still takes an item.
void HitScript::set_up_slots(er::Global&, int board) {
  GameObject& o = game_object();
  set_collider(o, false);
  GameObject* panel = o.find_child("panel");
  std::size_t filled = 0;
  for (int id : hit_arr) {
    // An id that is out of range or has no place is skipped without being counted as filled, so
    // the board then keeps its closed look.
    if (!is_item_number(id, o)) continue;
    GameObject* place = board_place(o, id);
    if (!place) {
      if (!panel) log_error("Board" + std::to_string(board) + "..Panel...Missing..");
      else log_error("Board" + std::to_string(board) + "..hit_object.." + std::to_string(id) + "...missing");
      continue;
    }
    if (G::hit_arr[id]) {
      set_sprite_shown(place, true);
      ++filled;
      set_collider(*place, false);
      continue;
    }
    set_sprite_shown(place, false);
    // Only a place without a box gets the small default one, with its controller and trigger
    // setting. A place that has a box keeps what the scene gave it and receives just the tag.
    if (!place->get_component<BoxCollider2D>()) {
      auto* c = place->add_component<BoxCollider2D>();
      c->size = kPlaceSize;
      place->add_component<Inv_Hit_Controller>();
      c->is_trigger = true;
    }
    place->set_tag("Finish");
  }
  RoomLook look(o);
  if (filled < hit_arr.size()) {
    look.show_closed();
    // The board's own box comes back on at zero size, so it covers no area over its places.
    if (auto* c = o.get_component<BoxCollider2D>()) {
      c->set_enabled(true);
      c->size = {0, 0};
    }
  } else {
    set_shown(look.panel, false);
    show_complete();
  }
}

// Turning the collider off keeps a completed board from taking further presses or items.
void HitScript::show_complete() {
  GameObject& o = game_object();
  set_shown(o.find_child("object"), true);
  set_collider(o, false);
  hide_show();
}

// ------------------------------------------------------------------ press

void HitScript::on_pointer_down(const PointerEvent&) {
  if (!G::mouse_enabled || alert_message.empty()) return;
  if (G* hub = find_hub(*this, Global)) hub->hint_viewer_fun(alert_message);
}

// -------------------------------------------------------------- completion

void HitScript::mark_hint_seen() const {
  // 0 stands for no clue, so clue 0 cannot be marked from here.
  if (Saw_Another_Hint == 0) return;
  if (index_in_range(Saw_Another_Hint, G::kFlagCount, game_object().name() + ": Saw_Another_Hint clue"))
    G::seen_arr[Saw_Another_Hint] = true;
}

void HitScript::hide_show() {
  // Hiding goes first, so an object in both lists ends up shown.
  set_all_active(hide_arr, false);
  set_all_active(show_arr, true);
  GameObject& o = game_object();
  GameObject* panel = o.find_child("panel");
  if (!Panel_Active || !panel) return;
  panel->set_active(true);
  // Set-up hides a whole board's place sprite even when its flag is set, so the sprites of filled
  // places are drawn again here.
  for (int id : hit_arr)
    if (id >= 0 && id < G::kFlagCount && G::hit_arr[id]) set_sprite_shown(board_place(o, id), true);
}

void HitScript::hide_show_fun(float anim_time) { invoke("hide_show", anim_time); }

void HitScript::object_mc_visible_fun(float time_cnt) { invoke("call_fun", time_cnt); }

void HitScript::call_fun() {
  set_shown(game_object().find_child("object"), true);
  // A board that ends the level leaves input off.
  if (char_scale == 0) G::mouse_enabled = true;
  if (zoom_solve) zoom_open_fun();
}

void HitScript::zoom_open_fun() {
  G* hub = find_hub(*this, Global);
  if (!hub) return;
  // Solving applies to the view that is open now; with none open, current_zoom is not used and
  // nothing is marked.
  if (!G::zoom) {
    log_info("In This board not in Zoom........");
    return;
  }
  const int k = G::current_zoom;
  if (!index_in_range(k, G::kFlagCount, game_object().name() + ": open view")) return;
  // A view is solved once: no second save or hand-over.
  if (!G::code_arr[k]) {
    // The flag is set before SaveGame so that the save holds the solved view, and the hand-over to
    // Zoom_Touch follows the save.
    G::code_arr[k] = true;
    hub->SaveGame();
    if (Zoom_Touch* z = Zoom_Touch::of_hub(*hub)) z->hide_show_fun();
  } else {
    log_info(game_object().name() + ": view " + std::to_string(k) + " is solved already");
  }
  // Reached for a newly solved view and for one solved before, so input also comes back in the
  // second case, unless the board ends the level.
  if (char_scale == 0) G::mouse_enabled = true;
}

void HitScript::hit_obj_anim(GameObject* hit_obj, MyEnum move_type) {
  log_info(std::string("hittt....type...") + kMyEnumNames[static_cast<int>(move_type)]);
  if (move_type == MyEnum::None || !hit_obj) return;
  const Vec3 p = hit_obj->local_position();
  const auto* sprite = hit_obj->get_component<SpriteRenderer>();
  const Rect b = sprite ? sprite->world_bounds() : Rect{};
  Vec3 from = p;
  switch (move_type) {
    case MyEnum::Top: from.y = p.y + b.h; break;
    case MyEnum::Bottom: from.y = p.y - b.h; break;
    case MyEnum::Left: from.x = p.x - b.w; break;
    case MyEnum::Right: from.x = p.x + b.w; break;
    case MyEnum::None: break;
  }
  // These statics are shared by all boards and keep the last start position, not a distance; the
  // axis not used keeps its older value.
  if (move_type == MyEnum::Top || move_type == MyEnum::Bottom) hit_move_disY = from.y;
  else hit_move_disX = from.x;
  const Vec3 s = hit_obj->local_scale();
  Tweens& tw = tweens();
  scale_Sequence = tw.sequence(hit_obj);
  // The move of length 0 puts the object at its starting point before the visible slide back to
  // `p`.
  scale_Sequence.append(tw.move_local(hit_obj, from, 0))
      .append(tw.move_local(hit_obj, p, 0.3f))
      .append(tw.scale(hit_obj, Vec3{s.x * 1.15f, s.y * 1.15f, s.z}, 0.1f))
      .append(tw.scale(hit_obj, s, 0.1f));
}

}  // namespace er
