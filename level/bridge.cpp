#include "level/bridge.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/log.h"

namespace er {
namespace {

std::string& data_folder_setting() {
  static std::string folder;
  return folder;
}

std::string default_data_folder() {
  if (const char* d = std::getenv("ER_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/escape_rooms";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/escape_rooms";
  return ".";
}

}  // namespace

std::string persistent_data_folder() {
  if (data_folder_setting().empty()) data_folder_setting() = default_data_folder();
  return data_folder_setting();
}

void set_persistent_data_folder(std::string folder) { data_folder_setting() = std::move(folder); }

namespace bridge {

// Widgets, tweens, animation, input and audio are wired to the engine's
// services once those exist; until then these do only what can be done on
// the object itself.

void set_text(GameObject*, const std::string&) {}
std::string text_of(GameObject*) { return {}; }

void move_local_x(GameObject* o, float x, float) {
  if (!o) return;
  Vec3 p = o->local_position();
  p.x = x;
  o->set_local_position(p);
}

void shake_position(GameObject*, float, Vec3, int, float) {}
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

bool file_exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return static_cast<bool>(in) || in.eof();
}

bool write_file_atomic(const std::string& path, std::string_view bytes) {
  std::error_code ec;
  std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      log_error("cannot write " + tmp);
      return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      log_error("write failed: " + tmp);
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, target, ec);
  if (ec) {
    log_error("cannot replace " + path + ": " + ec.message());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

bool remove_file(const std::string& path) {
  std::error_code ec;
  return std::filesystem::remove(path, ec);
}

}  // namespace bridge
}  // namespace er
