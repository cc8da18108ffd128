/*
 * Resolves the folder for persistent data and offers helper calls on game objects. One
 * function-local string holds the folder: the getter fills it while it is empty and the setter
 * overwrites it. Of the bridge calls, the two movement ones go to the Tweens service of the
 * object's world and skip a null object.
 */
#include "level/bridge.h"

#include <cstdlib>

#include "platform/tween.h"

namespace er {
namespace {

std::string& data_folder_setting() {
  static std::string folder;
  return folder;
}

// A variable that is set but empty counts as unset. With only HOME=/home/u the result is
// /home/u/.local/share/escape_rooms; with none of the three it is the current directory.
std::string default_data_folder() {
  if (const char* d = std::getenv("ER_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/escape_rooms";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/escape_rooms";
  return ".";
}

}  // namespace

// An empty string means "not resolved yet", so later changes to the environment go unnoticed, and
// setting an empty folder makes the next call resolve it again.
std::string persistent_data_folder() {
  if (data_folder_setting().empty()) data_folder_setting() = default_data_folder();
  return data_folder_setting();
}

void set_persistent_data_folder(std::string folder) { data_folder_setting() = std::move(folder); }

namespace bridge {

// Widgets, animation, input and audio are wired to the engine's services
// once those exist; until then they do nothing.

void set_text(GameObject*, const std::string&) {}
std::string text_of(GameObject*) { return {}; }

void move_local_x(GameObject* o, float x, float seconds) {
  if (o) o->world().service<Tweens>().move_local_x(o, x, seconds);
}

void shake_position(GameObject* o, float seconds, Vec3 strength, int vibrato, float randomness) {
  if (o) o->world().service<Tweens>().shake_position(o, seconds, strength, vibrato, randomness, true);
}
void fill_to(GameObject*, float, float) {}
bool fill_amount(GameObject*, float&) { return false; }

void set_slider_value(GameObject*, float) {}
bool rect_width(GameObject*, float&) { return false; }
void set_anchored_x(GameObject*, float) {}

void play_animation(GameObject*) {}
void stop_animation(GameObject*) {}

bool back_key_down() { return false; }
void vibrate() {}

bool audio_paused() { return false; }
void play_one_shot(GameObject*, const std::string&, float) {}

}  // namespace bridge
}  // namespace er
