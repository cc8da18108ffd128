#pragma once
// The two looks of a room object (hotspot, door, puzzle lock, board): a child
// "panel" (the closed look; an animation on it is the reveal) and a child
// "object" (the open look). Also the object's box collider and animation.
#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace er {

class Global;
class GameObject;

struct RoomLook {
  Ref<GameObject> panel;
  Ref<GameObject> object;

  RoomLook() = default;
  explicit RoomLook(const GameObject& o);

  // Panel shown, object hidden (each when present).
  void show_closed() const;
  // Object shown, panel hidden, then hide_arr hidden and show_arr shown.
  void show_final(const std::vector<Ref<GameObject>>& hide_arr, const std::vector<Ref<GameObject>>& show_arr) const;
  // Length of the panel's animation clip; 0 without panel or animation.
  float animation_time() const;
  // The reveal: an animated panel plays, with input off from 0.2 s to
  // `animation_time` + 2 s (delayed hub steps); a panel without animation is
  // hidden at once.
  void start_reveal(Global& hub, float animation_time) const;
};

// The opening sound of a room object: its special clip when it has one
// (`Global::Spcl_Sound_advanced`), otherwise the named bank sound.
void play_open_sound(Global& hub, const std::string& clip, float volume, float delay, const char* fallback);

void set_all_active(const std::vector<Ref<GameObject>>& objects, bool on);

// The object's 2D box collider.
bool has_box_collider(const GameObject& o);
// Enables or disables it, when there is one.
void set_box_collider(GameObject& o, bool on);
// Adds one when there is none.
void add_box_collider(GameObject& o);

// The object's animation: whether it has a clip, the clip's length, and
// playing it from the start.
bool has_animation(const GameObject* o);
float animation_length(const GameObject* o);
void play_animation(GameObject* o);

}  // namespace er
