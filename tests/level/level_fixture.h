#pragma once
// Shared set-up of the level tests: registered components, program-start
// state, a temporary data folder and the fixture scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "tests/support/temp_dir.h"
#include "level/hub/app_link.h"
#include "level/hub/data_folder.h"
#include "level/hub/global.h"
#include "level/register.h"
#include "level/hub/save_data.h"
#include "platform/files/atomic_file.h"
#include "platform/headless.h"
#include "platform/draw/pictures.h"
#include "platform/services/host_page.h"
#include "tests/support/level_play.h"
#include "tests/support/source_dirs.h"

namespace er::test {

inline std::string level_fixture(const std::string& name) {
  return er::test::fixture_dir() + "/level/" + name;
}

inline Json read_json_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

inline bool file_exists(const std::string& path) { return std::filesystem::exists(path); }
inline void remove_file(const std::string& path) { std::filesystem::remove(path); }
inline bool write_file(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::string error;
  return files::write_atomic(path, bytes, error);
}
inline bool write_file(const std::string& path, std::string_view text) {
  return write_file(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_level_components();
    reset_level_program_state();
    set_app_link(nullptr);
    log::clear();
    dir_ = er::test::fresh_temp_dir("level_test");
    std::filesystem::create_directories(dir_ / "content");
    set_persistent_data_folder(dir_.string());
    set_content_root((dir_ / "content").string());
    for (const char* clip : {"music", "click", "remove", "door", "creak", "bell"}) write_wav(clip, 10);
  }
  // A silent clip of that many seconds under the content folder (header only).
  void write_wav(const std::string& name, int seconds) {
    auto le32 = [](std::string& s, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    std::string w = "RIFF";
    le32(w, 36);
    w += "WAVEfmt ";
    le32(w, 16);
    w += std::string("\x01\x00\x01\x00", 4);  // PCM, mono
    le32(w, 8000);                               // sample rate
    le32(w, 8000);                               // byte rate
    w += std::string("\x01\x00\x08\x00", 4);  // block align 1, 8 bits
    w += "data";
    le32(w, 8000u * static_cast<std::uint32_t>(seconds));
    write_file((dir_ / "content" / (name + ".wav")).string(), w);
  }
  void TearDown() override {
    // Unloading saves the level in play (as closing the window does): done
    // here, so that the save lands before the folder goes, not after it.
    h.world().unload_all();
    set_app_link(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Loads a fixture level and runs its first frame (the hub's start-up).
  Global* open_level(const std::string& file = "level_a.json") {
    Scene* s = h.load(level_fixture(file));
    if (!s) return nullptr;
    h.step();
    GameObject* canvas = s->find("Canvas");
    return canvas ? canvas->get_component<Global>() : nullptr;
  }
  // The scaled clock, from which delayed calls count.
  double now() { return h.world().time().time; }

  // Something that turns true at a moment after the start of a timeline.
  struct Moment {
    float at;  // seconds after the start
    std::string what;
    std::function<bool()> holds;
  };
  // Pins each moment, in time order, from the scaled time `start`: it does
  // not hold one frame before its time and holds one frame after.
  void expect_moments(double start, const std::vector<Moment>& moments) {
    const double frame = h.dt();
    for (std::size_t i = 0; i < moments.size();) {
      std::size_t end = i;
      while (end < moments.size() && moments[end].at == moments[i].at) ++end;
      const double due = start + moments[i].at;
      while (now() + frame < due - frame / 2) h.step();
      for (std::size_t k = i; k < end; ++k)
        EXPECT_FALSE(moments[k].holds()) << moments[k].what << " already before " << moments[k].at << " s";
      while (now() < due + frame / 2) h.step();
      for (std::size_t k = i; k < end; ++k)
        EXPECT_TRUE(moments[k].holds()) << moments[k].what << " not yet after " << moments[k].at << " s";
      i = end;
    }
  }

  // An object by path from the top of the loaded scenes (a failure when missing).
  GameObject* obj(const std::string& path) { return LevelPlay(h).obj(path); }
  bool shown(const std::string& path) { return LevelPlay(h).shown(path); }
  // How many messages the level sent the host page whose "name: value" starts with `fragment`.
  std::size_t host_sent(const std::string& fragment) {
    std::size_t n = 0;
    for (const auto& c : h.world().service<services::HostBridge>().recording().calls())
      if (c.function == "send_message_fun" && c.args.size() == 3 && (c.args[1] + ": " + c.args[2]).starts_with(fragment))
        ++n;
    return n;
  }
  // Whether a file is there once every save handed over is on disk.
  bool file_on_disk(const std::string& path) {
    Global::flush_saves(h.world());
    return file_exists(path);
  }
  // Removes a file once every save handed over is on disk (a save still on
  // its way would bring it back).
  void remove_from_disk(const std::string& path) {
    Global::flush_saves(h.world());
    remove_file(path);
  }
  std::string data_file(const std::string& game_name) const { return (dir_ / (game_name + ".txt")).string(); }
  // The record in a save file, or nothing when it is missing or damaged;
  // read once every save handed over is on disk.
  std::optional<Global::SaveData> read_record(const std::string& game_name) {
    Global::flush_saves(h.world());
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (files::read_all(data_file(game_name), bytes, error) != files::ReadStatus::Ok) return std::nullopt;
    return Global::SaveData::decode(bytes, error);
  }

  Headless h;
  std::filesystem::path dir_;
};

// An app shell that records what the level asks of it.
class FakeApp : public AppLink {
 public:
  bool canvas = true;
  bool record = true;
  int coins = 0;
  int cloud_saves = 0;
  int label_updates = 0;
  bool playing = true;
  std::vector<std::string> main_scene_calls;
  int exit_dialogs = 0;
  std::vector<float> finished;
  float game_time_at_finish = -1;
  bool file_at_finish = false;
  std::string watched_file;

  bool main_canvas_present() const override { return canvas; }
  bool has_player_record() const override { return record; }
  int player_coin() const override { return coins; }
  void set_player_coin(int c) override { coins = c; }
  void coin_cash_text_update() override { ++label_updates; }
  void save_player_record_to_cloud() override { ++cloud_saves; }
  bool playing_game_area() const override { return playing; }
  void goto_main_scene(const std::string& how) override { main_scene_calls.push_back(how); }
  void show_exit_dialog() override { ++exit_dialogs; }
  void level_fininshed(float play_time) override {
    finished.push_back(play_time);
    game_time_at_finish = Global::gameTime;
    file_at_finish = !watched_file.empty() && file_exists(watched_file);
  }
  int current_level_num() const override { return 7; }
};

}  // namespace er::test
