/*
 * Applies condition strings to scene objects: when a condition holds, its hide list is switched
 * off and its show list on. Hide_Show evaluates its list again on each enable, while show_hide_chk
 * evaluates its two lists once, in start, and afterwards only reacts to pointer releases. Neither
 * reverses a list whose condition fails, so those objects stay as they were.
 */
#include "level/rooms/visibility.h"

#include "level/hub/global.h"
#include "level/rooms/room_conditions.h"
#include "level/rooms/room_look.h"
#include "level/rooms/rooms.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace er {
namespace {

using G = er::Global;
using ObjectList = std::vector<Ref<GameObject>>;

}  // namespace

// ------------------------------------------------------------ the record

bool FieldCodec<ConditionEvent>::load(ConditionEvent& v, const Json& j, LoadContext& ctx) {
  if (!j.is_object()) return false;
  // An unknown key is only logged and loading goes on, but a known key whose value fails to load
  // rejects the whole event.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = true;
    if (it.key() == "conditions") ok = FieldCodec<std::string>::load(v.conditions, *it, ctx);
    else if (it.key() == "hide_arr") ok = FieldCodec<ObjectList>::load(v.hide_arr, *it, ctx);
    else if (it.key() == "show_arr") ok = FieldCodec<ObjectList>::load(v.show_arr, *it, ctx);
    else log_error(ctx.where() + ": ConditionEvent has no field \"" + it.key() + "\"");
    if (!ok) return false;
  }
  return true;
}

void FieldCodec<ConditionEvent>::copy(ConditionEvent& d, const ConditionEvent& s, const CloneContext& c) {
  d.conditions = s.conditions;
  // The object lists go through their codec because it takes the clone context, which a plain
  // assignment would drop.
  FieldCodec<ObjectList>::copy(d.hide_arr, s.hide_arr, c);
  FieldCodec<ObjectList>::copy(d.show_arr, s.show_arr, c);
}

Json FieldCodec<ConditionEvent>::save(const ConditionEvent& v) {
  return Json{{"conditions", v.conditions},
              {"hide_arr", FieldCodec<ObjectList>::save(v.hide_arr)},
              {"show_arr", FieldCodec<ObjectList>::save(v.show_arr)}};
}

// -------------------------------------------------------------- Hide_Show

Ref<er::Global> Hide_Show::Global;

void Hide_Show::describe(Describe<Hide_Show>& d) { d.field("Condition_Event", &Hide_Show::Condition_Event); }

void Hide_Show::on_enable() {
  find_hub(*this, Global);
  for (const ConditionEvent& e : Condition_Event) {
    RoomCondition r = room_conditions(e.conditions, {.puzzle_kind = false, .log_tokens = true});
    // An empty condition ends the walk, not just this entry: with "obj3", "", "door1" the third
    // entry is not looked at.
    if (r == RoomCondition::Empty) return;
    if (r == RoomCondition::Holds) {
      // Hiding comes before showing, so an object in both lists ends up shown, and a later entry
      // that holds overrides an earlier one.
      set_all_active(e.hide_arr, false);
      set_all_active(e.show_arr, true);
    }
  }
}

// ---------------------------------------------------------- show_hide_chk

Ref<er::Global> show_hide_chk::Global;

void show_hide_chk::describe(Describe<show_hide_chk>& d) {
  d.field("hide_arr_condition", &show_hide_chk::hide_arr_condition)
      .field("hide_arr", &show_hide_chk::hide_arr)
      .field("show_arr_condition", &show_hide_chk::show_arr_condition)
      .field("show_arr", &show_hide_chk::show_arr)
      .field("animation_hide_condition", &show_hide_chk::animation_hide_condition)
      .op("mouse_enable_fun", &show_hide_chk::mouse_enable_fun);
}

void show_hide_chk::start() {
  find_hub(*this, Global);
  if (!hide_arr_condition.empty() && G::conditions_checker(hide_arr_condition)) set_all_active(hide_arr, false);
  if (!show_arr_condition.empty() && G::conditions_checker(show_arr_condition)) set_all_active(show_arr, true);
}

void show_hide_chk::on_pointer_up(const PointerEvent&) {
  log_info("mouse down function");
  if (animation_hide_condition.empty()) return;
  GameObject& o = game_object();
  // Without an animation, or once the condition holds, the box goes off and ends the taps. Until
  // then the box stays on and each release plays the clip again.
  if (!has_animation(&o) || G::conditions_checker(animation_hide_condition)) {
    set_box_collider(o, false);
    return;
  }
  G::mouse_enabled = false;
  play_animation(&o);
  // The name must match the op registered in describe; this delayed call is what turns input back
  // on after the clip.
  invoke("mouse_enable_fun", animation_length(&o));
}

void show_hide_chk::mouse_enable_fun() { G::mouse_enabled = true; }

}  // namespace er
