#pragma once
// A cut-scene (`Motion_Manager` on its object): an animation that hides the
// room while it plays, pauses at the marks placed in it until the player
// taps, and can end the level at its "game_end" mark.
#include <string>

#include "platform/core/component.h"

namespace er {

class Animation;
class Global;

class Motion_Manager : public Component {
  ER_COMPONENT(Motion_Manager, Component)
 public:
  // Set in the scene.
  std::string animation_name;                     // the clip that pauses and resumes
  Ref<GameObject> after_motion_story_show;  // shown after a skip or at the "end" mark

  Ref<Animation> current_animation;
  bool anim_playing = false;  // paused at a mark, waiting for a tap
  float savedTime = 0;        // the clip's time at the pause
  static Ref<er::Global> Global;

  static void describe(Describe<Motion_Manager>& d);
  void start() override;

  // Called by the animation's events.
  void anim_moved(const std::string& value);
  void play_sound_fun(const std::string& name);
  // Bound to the cut-scene's tap area and skip button.
  void Motion_Picture_play();
  void skip_fun();
  void continue_fun();

  static void reset_program_state() { Global = nullptr; }

 private:
  void pause_here();
  void end_level(er::Global& hub);
  void show_room(bool on);
};

}  // namespace er
