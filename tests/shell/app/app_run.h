#pragma once
// Runs of the program as a player runs it, on a headless world: the boot
// scene, the main scene fetched from the content folder, the services
// answering at once on a data folder of the test's own, and taps at what the
// player sees.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "level/hub/app_link.h"
#include "level/hub/data_folder.h"
#include "level/register.h"
#include "platform/core/log.h"
#include "platform/draw/ui.h"
#include "platform/files/content_files.h"
#include "platform/headless.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "platform/services/device.h"
#include "platform/services/online.h"
#include "puzzles/register_all.h"
#include "shell/register.h"
#include "tests/shell/app/home_rewards.h"
#include "tests/support/wall_wait.h"
#include "tests/support/source_dirs.h"

namespace er::test {

class AppRun : public ::testing::Test {
 protected:
  void SetUp() override {
    register_level_components();
    register_puzzle_components();
    register_shell_components();
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("app_run_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    h_.reset();
    set_app_link(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // One run of the program: fresh program state, the services open on the
  // data folder (answering at once), the boot scene loaded.
  void start(bool network = true) {
    h_.reset();
    set_app_link(nullptr);
    reset_level_program_state();
    reset_shell_program_state();
    set_persistent_data_folder(dir_.string());
    log::clear();
    h_ = std::make_unique<Headless>(1280, 640);
    set_content_root(er::test::content_dir());
    services::Settings settings;
    settings.latency = {0, 0};
    if (!source_.empty()) settings.content_source = source_.string();  // else the content root's scenes
    ASSERT_TRUE(online().open(dir_, settings));
    online().device().set_reachable(network);
    ASSERT_TRUE(h_->load(er::test::content_dir() + "/scenes/boot.json"));
  }
  // Runs frames, with real time for the download threads, until `done`
  // holds or several seconds of wall time have passed.
  template <class F>
  bool until(F done, double seconds = kWallWaitSeconds) {
    return run_until(*h_, done, seconds);
  }
  // Until the home page shows, with the day's rewards claimed by taps.
  void to_home() {
    ASSERT_TRUE(until([&] { return shown("Canvas/Home"); })) << "the home page did not open";
    EXPECT_FALSE(shown("Canvas/Loader"));
    h_->step(3);
    claim_the_days_rewards([this](const std::string& p) { return shown(p); },
                           [this](const std::string& p) { tap(p); });
  }

  services::Online& online() { return h_->world().service<services::Online>(); }
  GameObject* obj(const std::string& path) { return h_->world().find_path(path); }
  bool shown(const std::string& path) {
    GameObject* o = obj(path);
    return o && o->active_in_hierarchy();
  }
  std::string text(const std::string& path) {
    GameObject* o = obj(path);
    auto* t = o ? o->get_component<Text>() : nullptr;
    return t ? t->text : "<no label>";
  }
  // A tap on the middle of what the player sees.
  void tap(const std::string& path) {
    GameObject* o = obj(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->active_in_hierarchy()) << path << " is not shown";
    const Vec3 s = Camera::main()->world_to_screen(o->position());
    h_->world().service<Input>().tap({s.x, s.y});
    h_->step(3);
  }
  void back_key() {
    h_->world().service<Input>().press_key(Key::Back);
    h_->step();
    h_->world().service<Input>().release_key(Key::Back);
    h_->step(2);
  }

  static inline const std::string kLevels = "Canvas/Levels/Viewport/Content/Container/";
  static inline const std::string kResults = "Canvas/Levels/Results";
  std::filesystem::path dir_, source_;
  std::unique_ptr<Headless> h_;
};

}  // namespace er::test
