// The app manager's sound settings, pause and focus, the back key and exit
// dialog, and the switches between the main scene's canvas and a level's.
#include <string>

#include "level/hub/audio_manager.h"
#include "level/hub/bridge.h"
#include "level/hub/global.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/motion/tween.h"
#include "platform/services/device.h"
#include "shell/manager/game_manager.h"
#include "shell/manager/level_launcher.h"
#include "shell/manager/scene_calls.h"

namespace er {

// These strings are the names by which the operations are called at run time, odd spellings
// included, so renaming one means changing its callers too. click_fun and sound_control are bound
// to op_ adapters, which turn a path into the object the real method needs.
void GameManager::describe_switches(Describe<GameManager>& d) {
  d.op("Play_Sound", &GameManager::Play_Sound)
      .op("UnPause_Sound", &GameManager::UnPause_Sound)
      .op("Pause_Sound", &GameManager::Pause_Sound)
      .op("Stop_Sound", &GameManager::Stop_Sound)
      .op("click_fun", &GameManager::op_click_fun)
      .op("sound_update_fun", &GameManager::sound_update_fun)
      .op("sound_control", &GameManager::op_sound_control)
      .op("goto_main_scene", &GameManager::op_goto_main_scene)
      .op("goto_game_scene", &GameManager::op_goto_game_scene)
      .op("exit_yes_fun", &GameManager::exit_yes_fun)
      .op("exit_no_fun", &GameManager::exit_no_fun)
      .op("level_fininshed", &GameManager::op_level_fininshed)
      .op("shake_effect", &GameManager::shake_effect);
}

namespace {
// The first active sound bank of the loaded scenes.
AudioManager* sound_bank(World& w) {
  for (AudioManager* a : w.find_all_components<AudioManager>())
    if (a->is_active_and_enabled()) return a;
  return nullptr;
}
}  // namespace

// ------------------------------------------------------------------ sound

void GameManager::Play_Sound(const std::string& name) {
  // vfx_sound gates music as well as effects, so "Bg_snd" needs both flags at 1. With bg_music 0
  // and vfx_sound 1, other sounds still play.
  if (bridge::audio_paused(world()) || vfx_sound != 1) return;
  if (name == "Bg_snd" && bg_music != 1) return;
  if (AudioManager* bank = sound_bank(world())) bank->Play_Sound(name);
  else log_warning("GameManager: no sound bank to play \"" + name + "\"");
}

void GameManager::Stop_Sound(const std::string& name) {
  if (AudioManager* bank = sound_bank(world())) bank->Stop_Sound(name);
}

void GameManager::click_fun(GameObject* object) {
  const std::string name = object ? object->name() : std::string();
  log_info("click_fun..mc...name..." + name);
  if (name != "Music") return;
  // Steps through 1, 2, 3 and back to 1: from 3, 3 % 3 + 1 is 1.
  sound_val = sound_val % 3 + 1;
  sound_update_fun();
}

void GameManager::op_click_fun(const std::string& path) {
  if (GameObject* o = shell::object_arg(*this, path, "click_fun")) click_fun(o);
}

// Derives both flags from sound_val, the one value that holds the mode, and then saves. Call it
// after each change of sound_val, or the flags that Play_Sound reads stay on the old mode.
void GameManager::sound_update_fun() {
  switch (sound_val) {
    case 1:
      bg_music = vfx_sound = 1;
      UnPause_Sound("Bg_snd");
      break;
    case 2:
      bg_music = 0;
      vfx_sound = 1;
      break;
    case 3:
      bg_music = vfx_sound = 0;
      break;
    default:
      log_error("GameManager: sound_val " + std::to_string(sound_val) + " is not 1, 2 or 3; 1 is used");
      sound_val = 1;
      // Recurses at most once, since 1 is a valid case. Returning here leaves the log line and the
      // save to the inner call, so they happen once.
      return sound_update_fun();
  }
  log_info("sound_val" + std::to_string(sound_val));
  SaveGame();
}

// Toggles from what the switch shows: the visibility of its "on" child is the current state, not
// the stored values. The result goes to Global and leaves this class's sound_val alone. Objects
// not named "Music" or "SFX" are ignored.
void GameManager::sound_control(GameObject* object) {
  if (!object) return;
  const bool music = object->name() == "Music";
  if (!music && object->name() != "SFX") return;
  GameObject* on = object->find_child("on");
  const bool turn_on = !shell::shown(on);
  show(on, turn_on);
  show(object->find_child("off"), !turn_on);
  if (music) {
    Global::main_music_val = turn_on ? 1 : 0;
    Global::bg_music = turn_on;
  } else {
    Global::main_sfx_val = turn_on ? 1 : 0;
    Global::vfx_sound = turn_on;
  }
}

void GameManager::op_sound_control(const std::string& path) {
  if (GameObject* o = shell::object_arg(*this, path, "sound_control")) sound_control(o);
}

// ------------------------------------------------------- pause and focus

void GameManager::apply_pause(bool paused) {
  isPaused = paused;
  world().set_time_scale(isPaused ? 0.f : 1.f);
  log_info(std::string("Game Paused..") + (isPaused ? "True" : "False"));
}

// Focus and pause events share one flag and are not counted, so the latest event decides: gaining
// focus sets the time scale back to 1 even after an earlier pause.
void GameManager::on_application_focus(bool focused) { apply_pause(!focused); }
void GameManager::on_application_pause(bool paused) {
  apply_pause(paused);
  // The exit dialog hides the level in play, whose hub then hears no pause
  // of its own: it gets the app's, so that quitting from there saves it too.
  if (!paused || !playing_game_area) return;
  // Active hubs are skipped so that they don't handle the same pause twice.
  for (Global* hub : world().find_all_components<Global>(true))
    if (!hub->destroyed() && !hub->is_active_and_enabled()) hub->on_application_pause(true);
}

// ---------------------------------------------------- back key and exit

void GameManager::back_key_check() {
  if (!bridge::back_key_down(world())) return;
  Play_Sound("click");
  // The id "exit" leaves playing_game_area true while the main canvas is in front, which is how
  // exit_no_fun later knows there is a level to return to.
  if (playing_game_area) goto_main_scene("exit");
  show(Main_Exit_mc, true);
}

// Each id brings the main canvas and camera forward, but only "home" ends the level by clearing
// playing_game_area and unloading it. "exit" keeps the level loaded under the dialog.
void GameManager::goto_main_scene(const std::string& id) {
  show(Global::Current_Canvas, false);
  show(Main_Canvas, true);
  show(Main_Camera, true);
  if (id == "home") {
    playing_game_area = false;
    if (LevelLauncher* l = level_launcher()) l->Unload_Game();
    else log_error("GameManager: no level launcher to leave the level with");
  } else if (id == "exit") {
    if (GameObject* canvas = Main_Canvas) show(canvas->find_child("Exit"), true);
  }
}

// Mirrors the canvas and camera switch of goto_main_scene; the argument is ignored.
void GameManager::goto_game_scene(const std::string&) {
  playing_game_area = true;
  show(Global::Current_Canvas, true);
  show(Main_Canvas, false);
  show(Main_Camera, false);
}

void GameManager::exit_yes_fun() { world().service<services::Device>().quit(); }

void GameManager::exit_no_fun() {
  // Still true when the dialog was opened over a level, so declining goes back into that level;
  // otherwise the main canvas simply stays.
  if (playing_game_area) goto_game_scene();
  Play_Sound("close");
  show(Exit_mc, false);
}

void GameManager::level_fininshed() {
  log_info("Level_Complateted" + std::to_string(Global::previous_gameTime));
  // Cleared before the launcher is looked up, so even when none is found, later pauses and back
  // key presses no longer treat a level as in play.
  playing_game_area = false;
  LevelLauncher* l = level_launcher();
  if (!l) return log_error("GameManager: no level launcher for the level end");
  l->Unload_Game();
  l->level_completed();
}

void GameManager::shake_effect() {
  // The z component is 0, so the offset stays in the x-y plane.
  world().service<Tweens>().shake_position(&game_object(), 0.5f, Vec3{0.1f, 0.1f, 0}, 10, 90, true);
  world().service<services::Device>().vibrate();
}

}  // namespace er
