/*
 * Opens a door on a tap and shows it open again when it starts with its flag set. start finds the
 * door number, reads door_arr and either applies the final look or makes the door pressable. A
 * press plays the sound and animation, then either flips between panel and object or slides the
 * moving part, with hide_show_fun following after Animation_Time when the door does not flip.
 * start must run first, since it records the number, scales and delay that the press uses.
 */
#include "level/rooms/door.h"

#include "level/hub/global.h"
#include "level/rooms/room_look.h"
#include "level/rooms/room_names.h"
#include "level/rooms/rooms.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/motion/tween.h"

namespace er {
namespace {

using G = er::Global;

constexpr std::size_t kDoorPrefix = 4;  // "door"

// Zero width with height and depth kept: (1, 1, 1) becomes (0, 1, 1), like a picture seen edge-on.
Vec3 folded(Vec3 s) { return {0, s.y, s.z}; }

}  // namespace

Ref<er::Global> Door_script::Global;

void Door_script::describe(Describe<Door_script>& d) {
  d.field("door_val", &Door_script::door_val)
      .field("move_clip", &Door_script::move_clip)
      .field("moveX", &Door_script::moveX)
      .field("moveY", &Door_script::moveY)
      .field("skew_effect", &Door_script::skew_effect)
      .field("loop_skew_effect", &Door_script::loop_skew_effect)
      .field("zooming", &Door_script::zooming)
      .field("saw_another_hint", &Door_script::saw_another_hint)
      .field("iobj_remove", &Door_script::iobj_remove)
      .field("open_eff", &Door_script::open_eff)
      .field("spcl_open_snd", &Door_script::spcl_open_snd)
      .field("volume", &Door_script::volume)
      .field("sound_delay_time", &Door_script::sound_delay_time)
      .field("hide_arr", &Door_script::hide_arr)
      .field("show_arr", &Door_script::show_arr)
      .field("game_end", &Door_script::game_end)
      .op("hide_show_fun", &Door_script::hide_show_fun)
      .op("congrts_page", &Door_script::congrts_page);
}

GameObject& Door_script::moving_part() const { return move_clip ? *move_clip : game_object(); }

void Door_script::start() {
  GameObject& o = game_object();
  find_hub(*this, Global);
  // 0 stands for no valid door: it stays when the name or number is refused, and on_pointer_down
  // then opens nothing.
  door_num_ = 0;
  // A door_val set in the scene wins; at 0 the number comes from the name, so "door12" is door 12.
  int n = door_val;
  if (n == 0) {
    auto k = room_object_number(o, kDoorPrefix, "door");
    if (!k) {
      set_box_collider(o, false);
      return;
    }
    n = *k;
  }
  if (!index_in_range(n, G::kFlagCount, o.name() + ": door number")) {
    set_box_collider(o, false);
    return;
  }
  door_num_ = n;
  bool opened = G::door_arr[n];
  RoomLook look(o);
  if (opened) {
    set_box_collider(o, false);
    hide_show_fun();
  } else {
    add_box_collider(o);
    look.show_closed();
  }
  // moveX and moveY are a local position, not an offset: 120 and 0 put the part at (120, 0).
  if ((moveX != 0 || moveY != 0) && opened) {
    moving_part().set_active(true);
    moving_part().set_local_position({moveX, moveY, 0});
  }
  if (skew_effect || loop_skew_effect) {
    if (!look.panel || !look.object) {
      log_error(o.name() + ": a flipping door has the children \"panel\" and \"object\"");
    } else {
      // Read before the object is folded, because flip uses both scales as the full sizes to
      // return to; taken later, obj_scale would have width 0 and the object could never unfold.
      obj_scale = look.object->local_scale();
      panel_scale = look.panel->local_scale();
      if (!opened) look.object->set_local_scale(folded(obj_scale));
    }
  }
  Animation_Time = look.animation_time();
}

void Door_script::on_pointer_down(const PointerEvent&) {
  if ((!G::zoom && zooming) || !G::mouse_enabled) return;
  G* hub = find_hub(*this, Global);
  if (!hub) return;
  GameObject& o = game_object();
  set_shown(hub->hand_mc, false);
  if (saw_another_hint != 0 && index_in_range(saw_another_hint, G::kFlagCount, o.name() + ": saw_another_hint clue"))
    G::seen_arr[saw_another_hint] = true;
  if (iobj_remove != 0) hub->iobj_remove_fun(iobj_remove);
  if (door_num_ == 0) return;
  bool& opened = G::door_arr[door_num_];
  log_info(std::string("door..true") + flag_text(opened));
  if (opened) return;

  // With no move_clip the door itself fills in, so hide_show_fun later shows it after show_final.
  if (!move_clip) move_clip = &o;
  move_clip->set_active(true);
  // A loop_skew_effect door keeps its flag false and its collider on, so a further press gets
  // through and flips it back.
  if (!loop_skew_effect) {
    opened = true;
    set_box_collider(o, false);
  }
  G::progress_count += 1;
  hub->progress_testing_show();
  play_open_sound(*hub, spcl_open_snd, volume, sound_delay_time, "Dooropen_snd");
  hub->SaveGame();
  RoomLook look(o);
  if (has_animation(look.panel)) play_animation(look.panel);

  if (loop_skew_effect || skew_effect) {
    flip();
    return;
  }
  if (moveX != 0 || moveY != 0) {
    log_info("comee1111");
    Tweens& tw = world().service<Tweens>();
    tw.move_local_x(move_clip, moveX, kSlideSeconds);
    tw.move_local_y(move_clip, moveY, kSlideSeconds);
  }
  if (open_eff) hub->open_eff_fun(o.path());
  invoke("hide_show_fun", Animation_Time);
}

// Folds the panel and unfolds the object, or (a toggling door folded open)
// the other way round.
void Door_script::flip() {
  RoomLook look(game_object());
  if (!look.panel || !look.object) return;
  look.object->set_active(true);
  Tweens& tw = world().service<Tweens>();
  // A flip under way gives way to this one.
  tw.kill(look.panel);
  tw.kill(look.object);
  Sequence s = tw.sequence(&game_object());
  // The panel's width tells the state: any width but 0, even 0.3 from a flip cut short, folds the
  // panel and then unfolds the object; at 0 it goes the other way. The recorded scales are the
  // targets, so an interrupted flip still leads to full size.
  if (look.panel->local_scale().x != 0) {
    s.append(tw.scale(look.panel, folded(panel_scale), kFlipSeconds)).append(tw.scale(look.object, obj_scale, kFlipSeconds));
  } else {
    s.append(tw.scale(look.object, folded(obj_scale), kFlipSeconds)).append(tw.scale(look.panel, panel_scale, kFlipSeconds));
  }
  s.set_auto_kill(false);
}

// Also called by start for a door already open, so a game_end door leads to congrts_page then too.
void Door_script::hide_show_fun() {
  GameObject& o = game_object();
  RoomLook(o).show_final(hide_arr, show_arr);
  set_shown(move_clip, true);
  G* hub = find_hub(*this, Global);
  if (!hub) return;
  hub->hint_helper(o.name());
  if (game_end) congrts_page();
}

void Door_script::congrts_page() {
  if (G* hub = find_hub(*this, Global)) hub->congrts_page();
}

}  // namespace er
