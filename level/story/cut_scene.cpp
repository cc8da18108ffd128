/*
 * Plays a cut-scene in place of the room and brings the room back when it closes. start hides the
 * room and plays the animation, whose events call anim_moved to stop the clip and store its time.
 * A tap then reaches Motion_Picture_play, which resumes from that time or, when "Continue" is
 * visible, closes the scene. anim_playing is true during a pause, not during playback, so other
 * taps on a running clip are ignored.
 */
#include "level/story/cut_scene.h"

#include "level/hub/global.h"
#include "level/rooms/rooms.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/motion/animation.h"

namespace er {
namespace {
using G = er::Global;
}

Ref<er::Global> Motion_Manager::Global;

void Motion_Manager::describe(Describe<Motion_Manager>& d) {
  d.field("animation_name", &Motion_Manager::animation_name)
      .field("after_motion_story_show", &Motion_Manager::after_motion_story_show)
      .op("anim_moved", &Motion_Manager::anim_moved)
      .op("play_sound_fun", &Motion_Manager::play_sound_fun)
      .op("Motion_Picture_play", &Motion_Manager::Motion_Picture_play)
      .op("skip_fun", &Motion_Manager::skip_fun)
      .op("continue_fun", &Motion_Manager::continue_fun);
}

void Motion_Manager::start() {
  G::story_viewed_arr.emplace_back(game_object().name());
  current_animation = get_component<Animation>();
  show_room(false);
  if (current_animation) current_animation->play();
  else log_error("Motion_Manager on " + game_object().path() + ": the cut-scene has no Animation");
  // Must follow show_room, which looks up the hub; the scene's name is already in story_viewed_arr
  // by then.
  if (Global) Global->SaveGame();
}

// The room, the inventory bar and the views, hidden while the cut-scene plays.
void Motion_Manager::show_room(bool on) {
  er::Global* hub = find_hub(*this, Global);
  if (!hub) return;
  GameObject& root = hub->game_object();
  set_shown(root.find_child("inventory"), on);
  set_shown(root.find_child("zoom_container"), on);
  set_shown(background_of(*hub, G::current_bg), on);
}

void Motion_Manager::anim_moved(const std::string& value) {
  if (value == "game_end") {
    if (er::Global* hub = find_hub(*this, Global)) end_level(*hub);
    return;
  }
  // Every mark except "game_end" pauses the clip; "end" also shows the follow-up object first.
  if (value == "end") set_shown(after_motion_story_show, true);
  pause_here();
}

// The level's progress is reset only once the level has been recorded as
// completed: outside the packaged browser build a mark that comes first
// starts the level end, whose completion page records and then resets.
void Motion_Manager::end_level(er::Global& hub) {
  if (hub.in_browser_build() || G::level_end_recorded) {
    hub.game_end();
    return;
  }
  set_shown(hub.game_object().find_child("Motion_Picture"), false);
  // Skipped once the level end has begun, so a repeated mark does not start it again.
  if (!G::level_end_begun) hub.game_completed();
}

void Motion_Manager::pause_here() {
  anim_playing = true;
  if (!current_animation) return;
  // Read before stop, while the clip still has its position; Motion_Picture_play sets this time
  // again before playing.
  savedTime = current_animation->time(animation_name);
  current_animation->stop();
}

void Motion_Manager::play_sound_fun(const std::string& name) { G::Play_Sound(name); }

void Motion_Manager::Motion_Picture_play() {
  GameObject* cont = game_object().find_child("Continue");
  if (cont && cont->active_in_hierarchy()) {
    continue_fun();
    return;
  }
  if (!anim_playing) return;
  anim_playing = false;
  if (!current_animation) return;
  current_animation->set_time(animation_name, savedTime);
  current_animation->play(animation_name);
}

void Motion_Manager::continue_fun() {
  game_object().set_active(false);
  show_room(true);
}

void Motion_Manager::skip_fun() {
  // Closes the scene as a tap on "Continue" does, then shows the follow-up object, since a skipped
  // clip may not have reached its "end" mark.
  continue_fun();
  set_shown(after_motion_story_show, true);
}

}  // namespace er
