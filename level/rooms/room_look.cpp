/*
 * Switches a room object between its closed and final looks and starts the reveal that leads from
 * one to the other. RoomLook finds the two children once, when constructed, and its methods accept
 * either being absent. start_reveal never shows "object", so the caller has to schedule show_final
 * itself, using animation_time as the delay. The free functions handle the opening sound, the box
 * collider and the animation, and do nothing or return false or 0 when the component is missing.
 */
#include "level/rooms/room_look.h"

#include "level/hub/global.h"
#include "platform/core/game_object.h"
#include "platform/motion/animation.h"
#include "platform/motion/physics2d.h"

namespace er {

RoomLook::RoomLook(const GameObject& o) : panel(o.find_child("panel")), object(o.find_child("object")) {}

void RoomLook::show_closed() const {
  if (panel) panel->set_active(true);
  if (object) object->set_active(false);
}

void RoomLook::show_final(const std::vector<Ref<GameObject>>& hide_arr,
                          const std::vector<Ref<GameObject>>& show_arr) const {
  if (object) object->set_active(true);
  if (panel) panel->set_active(false);
  // Hiding comes before showing, so an object in both lists ends up shown.
  set_all_active(hide_arr, false);
  set_all_active(show_arr, true);
}

float RoomLook::animation_time() const { return panel ? animation_length(panel) : 0.0f; }

void RoomLook::start_reveal(Global& hub, float time) const {
  if (!panel) return;
  if (has_animation(panel)) {
    // Both hub calls are delayed: for a clip of 1.5 s, input goes off at 0.2 s and comes back at
    // 3.5 s.
    hub.invoke("mouse_disable_fun", 0.2f);
    play_animation(panel);
    hub.invoke("mouse_enab_fun", time + 2.0f);
  } else {
    panel->set_active(false);
  }
}

void play_open_sound(Global& hub, const std::string& clip, float volume, float delay, const char* fallback) {
  if (!clip.empty()) hub.Spcl_Sound_advanced(clip, volume, delay);
  else Global::Play_Sound(fallback);
}

void set_all_active(const std::vector<Ref<GameObject>>& objects, bool on) {
  for (GameObject* o : objects)
    if (o) o->set_active(on);
}

bool has_box_collider(const GameObject& o) { return o.get_component<BoxCollider2D>() != nullptr; }

void set_box_collider(GameObject& o, bool on) {
  if (auto* c = o.get_component<BoxCollider2D>()) c->set_enabled(on);
}

void add_box_collider(GameObject& o) {
  // The check makes repeated calls harmless: an object never gets a second collider from here.
  if (!has_box_collider(o)) o.add_component<BoxCollider2D>();
}

namespace {
// The clip the object's animation plays by default.
const AnimationClip* default_clip(const GameObject* o) {
  // A named default clip is looked up with no fallback to the list; only an empty name selects the
  // first clip.
  const Animation* a = o ? o->get_component<Animation>() : nullptr;
  if (!a) return nullptr;
  if (!a->clip.empty()) return a->find_clip(a->clip);
  return a->clips.empty() ? nullptr : &a->clips.front();
}
}  // namespace

bool has_animation(const GameObject* o) { return default_clip(o) != nullptr; }

float animation_length(const GameObject* o) {
  const AnimationClip* c = default_clip(o);
  return c ? c->length : 0.0f;
}

void play_animation(GameObject* o) {
  if (auto* a = o ? o->get_component<Animation>() : nullptr) a->play();
}

}  // namespace er
