/*
 * Takes numbered objects into the inventory, on a press or on a timer set when the object starts.
 * Both ways lead to the subclass's collect, which calls take to close input and hide the object,
 * sends the hub's shared icon towards the strip, and calls land_in_inventory to record and save
 * the item. hand_to_strip follows and leads to input opening again. The state sits in Global's
 * static members: obj_arr tells which items are gone, while tween_val and mouse_enabled keep a
 * second press from collecting during a flight.
 */
#include "level/items/collectable.h"

#include "level/hub/global.h"
#include "level/items/strip.h"
#include "level/rooms/room_look.h"
#include "level/rooms/room_names.h"
#include "level/rooms/rooms.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/effects.h"
#include "platform/draw/sprite.h"
#include "platform/motion/input.h"
#include "platform/motion/physics3d.h"
#include "platform/motion/pointer_events.h"
#include "platform/motion/tween.h"

namespace er {
namespace {

using G = er::Global;

constexpr float kAutoTakeDelay = 0.5f;
constexpr float kThunderDelay = 2.6f;
constexpr float kFlight = 0.7f;

void disable_colliders(GameObject& o) {
  set_box_collider(o, false);
  if (auto* c = o.get_component<BoxCollider>()) c->set_enabled(false);
}

void play_particles(GameObject* o) {
  if (auto* ps = o ? o->get_component<ParticleSystem>() : nullptr) ps->play();
}

// The flying icon shows the item's picture (its child n).
void show_icon_item(G& hub, int n) {
  GameObject* icon = hub.tween_mc;
  if (!icon) return;
  if (index_in_range(n, icon->child_count(), "tween_mc: item picture")) icon->child(static_cast<std::size_t>(n))->set_active(true);
}

}  // namespace

// ------------------------------------------------------- CollectableBase

void CollectableBase::describe(Describe<CollectableBase>& d) {
  d.field("auto_collect", &CollectableBase::auto_collect)
      .field("iobj_remove", &CollectableBase::iobj_remove)
      .field("iobj_conditions", &CollectableBase::iobj_conditions)
      .field("appear_effect", &CollectableBase::appear_effect)
      .op("obj_showing_fun1", &CollectableBase::obj_showing_fun1)
      .op("obj_showing_fun2", &CollectableBase::obj_showing_fun2)
      .op("auto_take_fun", &CollectableBase::auto_take_fun);
}

// An object that was already taken is hidden here, before start can run its effect or timer. A bad
// number is passed over quietly, because start reports it.
void CollectableBase::awake() {
  const std::string& name = game_object().name();
  log_info("obj_start..." + (name.size() > kPrefix ? name.substr(kPrefix) : std::string()));
  find_hub(*this, hub_slot());
  auto n = number_after(name, kPrefix);
  if (n && *n > 0 && *n < G::kFlagCount && G::obj_arr[*n]) game_object().set_active(false);
}

void CollectableBase::start() {
  GameObject& o = game_object();
  G* hub = find_hub(*this, hub_slot());
  item_ = -1;
  auto n = room_object_number(o, kPrefix, "object");
  if (!n || !index_in_range(*n, G::kFlagCount, o.name() + ": item number") || *n == 0) {
    if (n && *n == 0) log_error(o.name() + ": item 0 is the strip's empty place");
    disable_colliders(o);
    return;
  }
  item_ = *n;
  if (G::obj_arr[item_]) {
    o.set_active(false);
    return;
  }
  if (!hub) return;
  if (appear_effect == effectz::Thunder1 || appear_effect == effectz::BlueStar) {
    // The effect runs once per item, and its flag is saved before the object reappears. Thunder1
    // keeps the object hidden for 2.6 s, while BlueStar asks for its appear animation with no
    // delay.
    if (!G::obj_eff_arr1[item_]) {
      const bool thunder = appear_effect == effectz::Thunder1;
      Vec3 at = o.position();
      o.set_active(false);
      if (GameObject* eff = thunder ? hub->obj_coll_eff : hub->BlueStar_eff) world().instantiate(*eff, &canvas_of(*hub), at);
      log_info("obj_enab");
      G::obj_eff_arr1[item_] = true;
      hub->SaveGame();
      invoke(thunder ? "obj_showing_fun1" : "obj_showing_fun2", thunder ? kThunderDelay : 0.0f);
    }
  }
  if (auto_collect) {
    G::mouse_enabled = false;
    invoke("auto_take_fun", kAutoTakeDelay);
  }
}

// The resting scale and height are read before anything changes, since the tweens end on them. An
// object of scale (2, 2, 1) goes from zero to (0.6, 0.6, 1), then grows to (2, 2, 1) in 0.7 s,
// while it drops 0.5 units to its own height in 0.4 s.
void CollectableBase::obj_showing_fun1() {
  GameObject& o = game_object();
  o.set_active(true);
  const Vec3 s = o.local_scale();
  const float y = o.local_position().y;
  o.set_local_scale({0, 0, 0});
  Tweens& tw = tweens();
  const Vec3 small{0.3f * s.x, 0.3f * s.y, s.z};
  Sequence seq = tw.sequence(&o);
  seq.append(tw.scale(&o, small, 0)).append(tw.scale(&o, small, 0)).append(tw.scale(&o, s, 0.7f));
  if (fades())
    if (auto* sprite = o.get_component<SpriteRenderer>()) {
      sprite->color.a = 0.4f;
      tw.fade(sprite, 1.0f, 0.4f);
    }
  Vec3 p = o.local_position();
  p.y = y + 0.5f;
  o.set_local_position(p);
  tw.move_local_y(&o, y, 0.4f);
}

void CollectableBase::on_pointer_down(const PointerEvent& e) {
  log_press();
  if (!press_allowed()) return;
  G* hub = find_hub(*this, hub_slot());
  if (!hub) return;
  set_shown(hub->hand_mc, false);
  collect(*hub, e.world_position);
}

// Does not ask press_allowed, which would refuse: start has already closed mouse_enabled for the
// automatic pick-up.
void CollectableBase::auto_take_fun() {
  G* hub = find_hub(*this, hub_slot());
  if (!hub || item_ <= 0) return;
  collect(*hub, auto_take_start());
}

// A non-zero tween_val means another item is still on its way to the strip, so the press is
// refused even if mouse_enabled is true.
bool CollectableBase::press_allowed() const {
  return item_ > 0 && game_object().name().find("obj") != std::string::npos && G::tween_val == 0 && G::mouse_enabled;
}

// Needs item_ > 0: the number indexes obj_arr, and as tween_val it must differ from 0 to block
// other presses. Nothing here reopens input, so a collection has to end in hand_to_strip.
void CollectableBase::take(G& hub) {
  G::mouse_enabled = false;
  G::tween_val = item_;
  G::obj_arr[item_] = true;
  if (!iobj_remove.empty()) hub.iobj_remove_conditions(iobj_conditions, iobj_remove);
  game_object().set_active(false);
}

void CollectableBase::land_in_inventory(G& hub) {
  show_icon_item(hub, item_);
  log_info("obj_click" + std::to_string(item_));
  G::inv_arr.push_back(item_);
  G::obj_arr[item_] = true;
  G::progress_count += 1;
  hub.progress_testing_show();
  G::Play_Sound("objtake_snd");
  hub.SaveGame();
}

namespace {
void log_flight() {
  log_info(std::string("objjj...") + flag_text(true) + std::to_string(G::tween_val) + flag_text(G::mouse_enabled));
}

// The strip shows the new box and gives input back; without a strip input comes back at once.
void hand_to_strip(G& hub) {
  if (box_add* strip = box_add::of_hub(hub)) {
    strip->add_btn1();
    return;
  }
  log_error("Global: box_add names no inventory strip");
  // take closed both gates and add_btn1 does not run on this path, so this collection would
  // otherwise leave them closed.
  G::tween_val = 0;
  G::mouse_enabled = true;
}
}  // namespace

// -------------------------------------------------------- Object_Collect

Ref<er::Global> Object_Collect::Global;

void Object_Collect::describe(Describe<Object_Collect>& d) {
  d.op("object_move_effect", &Object_Collect::object_move_effect);
}

Vec3 Object_Collect::auto_take_start() const { return world().service<Input>().pointer_world_position(); }

void Object_Collect::collect(G& hub, Vec3 pointer) {
  take(hub);
  GameObject* icon = hub.tween_mc;
  GameObject* effect = G::new_collect_effect ? canvas_of(hub).find_child("collect_effect") : nullptr;
  float flight_delay = 0;
  Tweens& tw = tweens();
  if (effect) {
    const bool v1 = G::obj_collect_version == 1;
    target = effect->position();
    effect->set_active(true);
    play_particles(effect);
    if (icon) {
      icon->set_local_scale({0, 0, 0});
      Sequence seq = tw.sequence(icon);
      seq.append(tw.scale(icon, 0.0f, v1 ? 0.1f : 0.3f))
          .append(tw.scale(icon, 300.0f, 0.7f))
          .append(tw.scale(icon, 300.0f, 0.8f))
          .append(tw.scale(icon, 100.0f, 0.7f));
      seq.set_auto_kill(false);
    }
    // The icon sets off when its last shrink begins: 0.1 + 0.7 + 0.8 = 1.6 s for version 1, else
    // 0.3 + 0.7 + 0.8 = 1.8 s. That shrink lasts as long as kFlight, so a change to the steps
    // above must be matched here.
    flight_delay = v1 ? 1.6f : 1.8f;
  } else {
    hub_op(hub, "obj_col_eff_fun", game_object().path());
    target = pointer;
    if (icon) {
      set_shown(icon->find_child("effect"), true);
      tw.move_local(icon, G::ibox_pos, kFlight);
    }
  }
  // Only the move to the strip waits for this delay. land_in_inventory below runs at once, so the
  // item is recorded while the icon is still showing its effect.
  invoke("object_move_effect", flight_delay);
  if (icon) icon->set_position(target);
  log_flight();
  land_in_inventory(hub);
}

void Object_Collect::object_move_effect() {
  G* hub = find_hub(*this, Global);
  if (!hub) return;
  if (hub->tween_mc) tweens().move_local(hub->tween_mc, G::ibox_pos, kFlight);
  hand_to_strip(*hub);
  if (G::new_collect_effect) set_shown(canvas_of(*hub).find_child("collect_effect"), false);
}

// ----------------------------------------------------- Object_Collect_3D

Ref<er::Global> Object_Collect_3D::Global;

void Object_Collect_3D::describe(Describe<Object_Collect_3D>&) {}

void Object_Collect_3D::log_press() const { log_info("clicked..."); }

Vec3 Object_Collect_3D::auto_take_start() const { return game_object().position(); }

// Without a staged effect the whole collection runs in one call. land_in_inventory must precede
// hand_to_strip, since the strip shows the box of the item just appended.
void Object_Collect_3D::collect(G& hub, Vec3 icon_start) {
  hub_op(hub, "obj_col_eff_fun", game_object().path());
  take(hub);
  if (GameObject* icon = hub.tween_mc) {
    icon->set_position(icon_start);
    set_shown(icon->find_child("effect"), true);
    tweens().move_local(icon, G::ibox_pos, kFlight);
  }
  log_flight();
  land_in_inventory(hub);
  hand_to_strip(hub);
}

}  // namespace er
