/*
 * Lets the player drag an item picture out of the strip and use it on a target in the room. A
 * press records the item in drag_val, trigger contacts record the target in hit_node, and a
 * release, or a tap on a target that comes in through Inv_Hit_Controller, ends in resolve. That
 * method picks the board, slot or key handler. The handler only reports through hit, hit_complete
 * and repeat_hit, and resolve then counts progress, opens the board, ends the level, removes or
 * parks the item, and saves. Global::mouse_enabled gates the whole path and is checked again at
 * each stage.
 */
#include "level/items/inventory_item.h"

#include "level/hub/bridge.h"
#include "level/hub/global.h"
#include "level/items/board.h"
#include "level/items/strip.h"
#include "level/rooms/controls.h"
#include "level/rooms/room_look.h"
#include "level/rooms/room_names.h"
#include "level/rooms/rooms.h"
#include "level/rooms/view_container.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/effects.h"
#include "platform/motion/animation.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/pointer_events.h"

namespace er {
namespace {

using G = er::Global;

constexpr float kKeyDelay1 = 2.2f;
constexpr float kKeyDelay2 = 2.5f;
constexpr float kSlotOpen = 0.5f;
// A place far outside the view for a picture that must vanish without being removed from the
// inventory, as when a key will be used again.
const Vec3 kParked{5000, 5000, 1000};

bool has_text(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// The target, when it is still there: an object that was destroyed since
// it was recorded no longer carries a collider.
GameObject* still_there(World& w, GameObject* o) {
  // The pointer is only compared with the owners of live colliders and not read, because it may
  // dangle. A target without a 2D collider therefore counts as gone.
  if (!o) return nullptr;
  for (Collider2D* c : w.service<Physics2D>().colliders())
    if (&c->game_object() == o) return o;
  return nullptr;
}

}  // namespace

Ref<er::Global> Inventory_Script::Global;

void Inventory_Script::describe(Describe<Inventory_Script>& d) {
  d.op("repeat_inv_fun", &Inventory_Script::repeat_inv_fun).op("Obj_Name_Show", &Inventory_Script::Obj_Name_Show);
}

er::Global* Inventory_Script::hub() { return find_hub(*this, Global); }

void Inventory_Script::on_destroy() {
  // The hub's records of this picture would dangle.
  if (G::current_inv_obj == &game_object()) G::current_inv_obj = nullptr;
  if (G::current_inner_box == &game_object()) G::current_inner_box = nullptr;
}

// ------------------------------------------------------------ each frame

void Inventory_Script::start() { hub(); }

void Inventory_Script::update() {
  // Input can be closed by something else in the middle of a drag. The picture then goes home at
  // once, and the later release finds dragging false and uses nothing.
  if (dragging && !G::mouse_enabled) {
    dragging = false;
    repeat_inv_fun();
    if (G* h = Global) h->hide_obj_name();
  }
  collider_gate();
}

// Placeholders take no press, nor do boxes scrolled out of the strip's window.
void Inventory_Script::collider_gate() {
  BoxCollider2D* col = collider_.of(&game_object());
  if (!col) return;
  GameObject& o = game_object();
  bool on = o.name() != "0";
  G* h = on ? Global : nullptr;
  if (h && o.parent() && outside_strip_window(*h, *o.parent())) on = false;
  if (col->enabled() != on) col->set_enabled(on);
}

// ------------------------------------------------------------------ press

void Inventory_Script::on_pointer_down(const PointerEvent& e) {
  if (!G::mouse_enabled) return;
  G* h = hub();
  if (!h) return;
  GameObject& o = game_object();
  auto n = whole_number(o.name());
  if (!n || !index_in_range(*n, G::kFlagCount, "inventory item picture " + o.name())) return;
  set_shown(h->hand_mc, false);
  dragging = true;
  drag_val = *n;
  G::current_inv_obj = &o;
  log_info("iobj" + std::to_string(drag_val));
  if (!G::inner_open) {
    // In each list the first entry is the item that opens the view and the rest are clues marked
    // seen by opening it. With inner_arr[2] = {4, 9, 10}, a press on item 4 opens "inner2" and
    // sets seen_arr[9] and seen_arr[10]. Once a view is open this search is skipped, so the same
    // item can be dragged.
    for (int k = 1; k < G::kInnerLists; ++k) {
      const std::vector<int>& list = G::inner_arr[k];
      if (list.empty()) continue;
      log_info("current...inner..." + std::to_string(list[0]) + "...drag_val..." + std::to_string(drag_val));
      if (list[0] == drag_val) return open_item_view(*h, k);
    }
  }
  show_name();
  // Keeps the grabbed point under the pointer. A picture at x = 3 pressed at x = 2.5 gets an
  // offset of 0.5, so a drag to x = 6 puts it at 6.5.
  offset = o.position() - e.world_position;
  log_info("init_drag_val" + std::to_string(drag_val));
}

void Inventory_Script::open_item_view(G& h, int k) {
  GameObject& o = game_object();
  const std::vector<int>& list = G::inner_arr[k];
  for (std::size_t i = 1; i < list.size(); ++i) {
    G::seen_arr[list[i]] = true;  // saved with the next save
    log_info("inner...true......" + std::to_string(list[i]));
  }
  // The press has become an opening, not a drag. With dragging left on, the release would go on to
  // resolve.
  dragging = false;
  G::current_inner_num = k;
  o.set_active(false);
  G::inner_open = true;
  show_name();
  G::current_inner_box = &o;
  if (G::current_zoom != 0) set_shown(view_of(h, G::current_zoom), false);
  GameObject& canvas = canvas_of(h);
  set_shown(background_of(h, G::current_bg), false);
  set_shown(canvas.find("inventory/left_arw"), false);
  set_shown(canvas.find("inventory/right_arw"), false);
  set_shown(in_container(h, "zoom_close"), false);
  set_shown(in_container(h, "ibg"), true);
  if (GameObject* view = in_container(h, "inner" + std::to_string(k))) view->set_active(true);
  else log_error("the level has no item view zoom_container/inner" + std::to_string(k));
  log_info("current_inner..." + std::to_string(k));
  Container_Zoom::check_book(h);
}

GameObject* Inventory_Script::name_banner() {
  G* h = hub();
  return h && h->Menu_mc ? h->Menu_mc->find_child("Obj_Name") : nullptr;
}

void Inventory_Script::show_name() {
  G* h = hub();
  if (!h) return;
  set_shown(name_banner(), true);
  if (index_in_range(drag_val, h->obj_names.size(), "obj_names: item")) bridge::set_text(h->obj_name_txt, h->obj_names[drag_val]);
  Obj_Name_Show();
}

void Inventory_Script::Obj_Name_Show() {
  GameObject* banner = name_banner();
  if (auto* a = banner ? banner->get_component<Animation>() : nullptr) {
    // Stopped and rewound first, so the banner starts from its beginning even if it is still
    // playing for the previous item.
    a->stop();
    a->set_time("obj_name", 0);
    a->play("obj_name");
  }
}

// ------------------------------------------------------------------- drag

void Inventory_Script::on_pointer_drag(const PointerEvent& e) {
  if (!dragging || !G::mouse_enabled) return;
  GameObject& o = game_object();
  o.set_position(e.world_position + offset);
  G* h = Global;
  if (!h || h->scene_id != "light_mode" || o.name() != "15") return;
  GameObject* dark_view = in_container(*h, "zoom15");
  if (!dark_view || !dark_view->active_in_hierarchy()) return;
  // The lamp lifts the dark layer of view 15 while it is dragged.
  set_shown(o.find_child("black_mode"), true);
  set_shown(dark_view->find_child("black"), false);
  set_shown(o.find_child("drag_mc"), false);
}

void Inventory_Script::on_trigger_enter_2d(Collider2D& other) {
  if (!dragging) return;
  GameObject& t = other.game_object();
  if (!t.compare_tag("Finish")) return;
  hitted = true;
  hit_node = &t;
  log_info("hit_node..." + t.name());
}

void Inventory_Script::on_trigger_exit_2d(Collider2D& other) {
  // Targets can overlap. When the picture slides from A onto B, B's enter may come before A's
  // exit, and that late exit must not clear B.
  if (&other.game_object() != hit_node) return;
  hitted = false;
  hit_node = nullptr;
}

void Inventory_Script::repeat_inv_fun() { game_object().set_local_position({0, 0, 0}); }

// ---------------------------------------------------------------- release

void Inventory_Script::lamp_release(G& h) {
  // Undoes what on_pointer_drag did to the dark layer. on_pointer_up calls it before looking at
  // dragging or mouse_enabled, so the layer also comes back when the drag was cut short.
  GameObject& o = game_object();
  if (h.scene_id != "light_mode" || o.name() != "15") return;
  set_shown(in_container(h, "zoom15/black"), true);
  set_shown(o.find_child("drag_mc"), true);
  set_shown(o.find_child("black_mode"), false);
  G::seen_arr[16] = true;
  h.SaveGame();
}

void Inventory_Script::on_pointer_up(const PointerEvent&) {
  G* h = hub();
  if (!h) return;
  lamp_release(*h);
  const bool held = dragging;
  dragging = false;
  // The name shows only while the item is held.
  if (held) h->hide_obj_name();
  if (!held || !G::mouse_enabled) {
    if (held) repeat_inv_fun();
    hitted = false;
    hit_node = nullptr;
    return;
  }
  resolve();
}

// Uses the item of the last press, since drag_val outlives the release. The tapped object is
// stored as if the picture had touched it, so resolve treats both ways alike.
void Inventory_Script::check_hit_function(GameObject* click_hit_node) {
  if (!click_hit_node) return;
  hit_node = click_hit_node;
  log_info("click..inv..hit" + click_hit_node->name());
  hitted = true;
  // A tap on a target is a use like a release: the lamp step runs first.
  if (G* h = hub()) lamp_release(*h);
  if (!G::mouse_enabled) {
    hitted = false;
    hit_node = nullptr;
    return;
  }
  resolve();
}

void Inventory_Script::resolve() {
  G* hp = hub();
  if (!hp) return;
  G& h = *hp;
  GameObject& o = game_object();
  // The handlers only ever raise these flags or leave them, apart from the key's repeat_hit, so
  // the results of the previous use have to be cleared here.
  hit = hit_complete = repeat_hit = false;
  board_ = nullptr;
  hit_script_ = nullptr;
  panel_animated_ = false;
  GameObject* node = hitted ? still_there(world(), hit_node) : nullptr;
  // The target is consumed: the next use needs a new contact or tap.
  hitted = false;
  hit_node = nullptr;
  if (node) {
    const std::string& name = node->name();
    GameObject* grand = node->parent() ? node->parent()->parent() : nullptr;
    // The name decides the kind of target. For "board3/panel/7" the touched object is "7" and its
    // grandparent "board3", which makes it a slot, while touching "board3" itself is a whole-board
    // use.
    if (has_text(name, "board")) {
      log_info("singlehit...drag_val.." + std::to_string(drag_val) + "hit_val..0board_name......" +
               (grand ? grand->name() : std::string()));
      if (auto* hs = node->get_component<HitScript>()) use_on_board(h, *node, *hs);
      else log_error(name + ": the target has no HitScript");
    } else if (grand && has_text(grand->name(), "board")) {
      if (auto* hs = grand->get_component<HitScript>()) use_on_slot(h, *node, *grand, *hs);
      else log_error(grand->name() + ": the board has no HitScript");
    }
    if (!hit && has_text(name, "key_hit")) use_on_key(h, *node);
  }
  log_info(std::string("hit...") + flag_text(hit));
  // A drop on empty ground goes home silently; only a target that refused the item gives the sound
  // and the shake.
  if (!hit) {
    // Refused by the target it was dropped on: the wrong sound and a shake.
    if (node) {
      G::Play_Sound("wrong_clk_snd");
      h.shake_effect();
    }
    repeat_inv_fun();
    return;
  }
  G::progress_count += 1;
  h.progress_testing_show();
  HitScript* hs = hit_script_;
  if (hit_complete && hs && board_) {
    h.hint_helper(board_->name());
    if (!hs->spcl_open_snd.empty()) h.Spcl_Sound_advanced(hs->spcl_open_snd, hs->volume, hs->sound_delay_time);
    if (panel_animated_) hs->hide_show_fun(hs->Animation_Time);
    else hs->hide_show();
  }
  // game_end is raised before the item is dealt with below, so the last item is parked instead of
  // removed. With an Animation_Time of 2, game_completed is called after 2.5 s, half a second past
  // the animation.
  if (hs && hs->char_scale != 0 && hit_complete) {
    game_end = true;
    G::mouse_enabled = false;
    G::Stop_Sound("Bg_snd");
    h.invoke("game_completed", hs->Animation_Time + 0.5f);
  }
  if (h.Custom_Script)
    if (auto* cs = h.Custom_Script->get_component<er::Custom_Script>(); cs && cs->hit_eff) {
      if (auto* ps = cs->hit_eff->get_component<ParticleSystem>()) ps->play();
      cs->hit_eff->set_position(node->position());
    }
  if (game_end || repeat_hit) o.set_local_position(kParked);
  else h.iobj_remove_fun(drag_val);
  // Saved last, so the save includes the new flags, the progress step and the item's removal.
  h.SaveGame();
}

// The panel's opening: input off while it plays, the panel gone after it
// (unless it stays), then the board's "object" and input back.
bool Inventory_Script::open_animated(GameObject& board, HitScript& hs) {
  GameObject* panel = board.find_child("panel");
  // Returning false here leaves everything untouched, and the caller then opens the board in its
  // own way. On success panel_animated_ makes resolve use hide_show_fun with the same
  // Animation_Time, not the immediate hide_show.
  if (!has_animation(panel)) return false;
  panel_animated_ = true;
  G::mouse_enabled = false;
  play_animation(panel);
  if (!hs.Panel_Active) world().destroy(panel, hs.Animation_Time);
  hs.object_mc_visible_fun(hs.Animation_Time);
  return true;
}

void Inventory_Script::use_on_board(G&, GameObject& board, HitScript& hs) {
  board_ = &board;
  hit_script_ = &hs;
  // Only the first id counts on a whole board. The item's own flag doubles as the record that the
  // board is done, so a second use is refused.
  if (hs.hit_arr.empty() || G::hit_arr[drag_val] || drag_val != hs.hit_arr[0]) return;
  hit = hit_complete = true;
  G::hit_arr[drag_val] = true;
  hs.mark_hint_seen();
  GameObject* place = board_place(board, drag_val);
  if (place) {
    set_sprite_shown(place, true);
    if (has_animation(place)) play_animation(place);
  }
  if (!open_animated(board, hs)) {
    // A board with a place picture waits 0.3 s, so that the placed item can be seen before the
    // panel goes; without one 0.1 s is enough.
    const float t = place ? 0.3f : 0.1f;
    RoomLook look(board);
    // A panel that stays shows the open look at once; either way the board
    // finishes through call_fun, which solves its view when it should.
    if (hs.Panel_Active) set_shown(look.object, true);
    else if (look.panel) world().destroy(look.panel, t);
    hs.object_mc_visible_fun(t);
  }
  if (auto* c = board.get_component<BoxCollider2D>()) c->set_enabled(false);
}

void Inventory_Script::use_on_slot(G&, GameObject& place, GameObject& board, HitScript& hs) {
  board_ = &board;
  hit_script_ = &hs;
  if (hs.hit_arr.empty()) return;
  const int first = hs.hit_arr.front();
  const int last = hs.hit_arr.back();
  std::optional<int> p;
  // With hit_arr {21, 22, 23} and item 23 dropped on place "21", type 2 fills place 23 and type 1
  // fills place 21. Under both types the item must lie within 21 to 23, and the chosen place must
  // still be empty.
  if (hs.Hit_Type == 2) p = drag_val;
  else if (hs.Hit_Type == 1) p = whole_number(place.name());
  log_info(std::to_string(drag_val) + "multihit...drag_val_start.." + std::to_string(first) + "drag_val_end.." +
           std::to_string(last) + "board_name......" + board.name());
  if (!p) {
    log_error(board.name() + ": no place for Hit_Type " + std::to_string(hs.Hit_Type) + " at " + place.name());
    return;
  }
  if (!index_in_range(*p, G::kFlagCount, board.name() + ": place")) return;
  if (drag_val < first || drag_val > last || G::hit_arr[*p]) return;
  hit = true;
  G::Play_Sound(hs.hit_sound_name.empty() ? "Objhit_snd" : hs.hit_sound_name);
  G::hit_arr[*p] = true;
  if (GameObject* filled = board_place(board, *p)) {
    set_sprite_shown(filled, true);
    if (has_animation(filled)) play_animation(filled);
    set_box_collider(*filled, false);
    if (hs.Hit_move_type != MyEnum::None) hs.hit_obj_anim(filled, hs.Hit_move_type);
  }
  // Asked after the new flag is set, so the item that fills the last place completes the board.
  // The test takes a first id and a count, which is why the ids must be consecutive.
  if (!G::condition_check(first, static_cast<int>(hs.hit_arr.size()))) return;
  hit_complete = true;
  hs.mark_hint_seen();
  if (!open_animated(board, hs)) {
    hs.object_mc_visible_fun(kSlotOpen);
    if (!hs.Panel_Active)
      if (GameObject* panel = board.find_child("panel")) world().destroy(panel, kSlotOpen);
  }
  set_box_collider(board, false);
}

void Inventory_Script::use_on_key(G&, GameObject& target) {
  board_ = &target;
  log_info("hit...ffgfgfdg");
  int flag = 0;
  float delay = 0;
  // One item opens two targets, each with its own flag and delay. A flag of 0 afterwards means
  // that the item or the target did not match.
  if (drag_val == kKeyItem && target.name() == "key_hit1") flag = kKeyFlag1, delay = kKeyDelay1;
  else if (drag_val == kKeyItem && target.name() == "key_hit2") flag = kKeyFlag2, delay = kKeyDelay2;
  // A key target takes the key once.
  if (flag == 0 || G::hit_arr[flag]) return;
  hit = true;
  repeat_hit = true;
  G::hit_arr[flag] = true;
  HitScript* hs = target.get_component<HitScript>();
  hit_script_ = hs;
  if (hs) hs->mark_hint_seen();
  else log_error(target.name() + ": the key target has no HitScript; it shows no open look");
  if (GameObject* panel = target.find_child("panel")) {
    play_animation(panel);
    world().destroy(panel, delay);
  } else {
    log_error(target.name() + ": the key target has no \"panel\"");
  }
  invoke("repeat_inv_fun", delay);
  if (hs) hs->object_mc_visible_fun(delay);
  // The key is kept until both targets are open. After the first, resolve parks it and
  // repeat_inv_fun brings it back when the delay ends; after the second, repeat_hit is false and
  // resolve removes it.
  if (G::hit_arr[kKeyFlag2] && G::hit_arr[kKeyFlag1]) repeat_hit = false;
  set_box_collider(target, false);
}

// -------------------------------------------------------- Inv_Hit_Controller

void Inv_Hit_Controller::on_pointer_up(const PointerEvent&) {
  if (!G::mouse_enabled) return;
  GameObject* item = G::current_inv_obj;
  if (!item) return;
  if (auto* inv = item->get_component<Inventory_Script>()) inv->check_hit_function(&game_object());
}

}  // namespace er
