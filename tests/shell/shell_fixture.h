#pragma once
// Shared set-up of the shell tests: registered components, program-start
// state, a temporary data folder, the online services signed in on it, and
// stand-ins for the parts of the app the tests do not build (they count the
// calls they get).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "tests/support/temp_dir.h"
#include "level/hub/app_link.h"
#include "level/hub/data_folder.h"
#include "level/register.h"
#include "platform/core/registry.h"
#include "platform/draw/ui.h"
#include "platform/headless.h"
#include "platform/services/auth.h"
#include "platform/services/online.h"
#include "shell/manager/game_manager.h"
#include "shell/register.h"
#include "tests/support/wall_wait.h"
#include "tests/support/source_dirs.h"

namespace er::test {

// Counts the named operations it is called with.
struct Calls {
  static inline int cloud_saves = 0;
  static inline int language_inits = 0;
};

class Cloud_Probe : public Component {
  ER_COMPONENT(Cloud_Probe, Component)
 public:
  static void describe(Describe<Cloud_Probe>& d) { d.op("Save_Game_Cloud", &Cloud_Probe::save); }
  void save() { ++Calls::cloud_saves; }
};

class Language_Probe : public Component {
  ER_COMPONENT(Language_Probe, Component)
 public:
  static void describe(Describe<Language_Probe>& d) { d.op("init", &Language_Probe::init); }
  void init() { ++Calls::language_inits; }
};

inline std::string shell_fixture(const std::string& name) { return er::test::fixture_dir() + "/shell/" + name; }

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_level_components();
    register_shell_components();
    component_registry().add<Cloud_Probe>();
    component_registry().add<Language_Probe>();
    reset_level_program_state();
    reset_shell_program_state();
    Calls::cloud_saves = Calls::language_inits = 0;
    log::clear();
    dir_ = er::test::fresh_temp_dir("shell_test");
    std::filesystem::create_directories(dir_);
    set_persistent_data_folder(dir_.string());
    services::Clock::set_time_zone("UTC");
    restart_world();
  }
  void TearDown() override {
    h_.reset();
    set_app_link(nullptr);
    services::Device::set_platform(services::PlatformKind::Desktop);
    services::Clock::set_time_zone("");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A new run of the program on the same data folder: a fresh world and
  // program-start statics, the services open, initialised and signed in.
  void restart_world(int width = 1280, int height = 640) {
    h_.reset();
    reset_shell_program_state();
    h_ = std::make_unique<Headless>(width, height);
    services::Settings settings;
    settings.latency = {0, 0};
    settings.platform = platform_;
    if (!content_source_.empty()) settings.content_source = content_source_;
    ASSERT_TRUE(online().open(dir_, settings));
    ASSERT_TRUE(finish(online().initialize()).ok());
    ASSERT_TRUE(finish(online().auth().sign_in_anonymously()).ok());
    log::clear();
  }

  World& world() { return h_->world(); }
  Headless& h() { return *h_; }
  services::Online& online() { return world().service<services::Online>(); }
  services::Device& device() { return online().device(); }
  void step(int frames = 1) { h_->step(frames); }
  void run_seconds(float s) { h_->run_seconds(s); }

  // Steps until the task is answered; threads get real time (several
  // seconds at most).
  template <class T>
  services::Result<T> finish(const services::Task<T>& t) {
    test::step_until([&t] { return t.done(); }, [this] { step(); });
    EXPECT_TRUE(t.done()) << "no answer";
    return t.done() ? t.result() : services::Result<T>(services::ServiceError{});
  }

  // Loads the main scene and runs its first frame (the app manager's start).
  GameManager* open_main(const std::string& file = "main.json") {
    if (!h_->load(shell_fixture(file))) return nullptr;
    step();
    GameObject* canvas = world().find_path("Canvas");
    return canvas ? canvas->get_component<GameManager>() : nullptr;
  }
  GameObject* obj(const std::string& path) { return world().find_path(path); }
  bool shown(const std::string& path) {
    GameObject* o = obj(path);
    return o && o->active_self();
  }
  std::string text(const std::string& path) {
    GameObject* o = obj(path);
    auto* t = o ? o->get_component<Text>() : nullptr;
    return t ? t->text : "<no label>";
  }

  // The device clock, in UTC.
  void set_utc(int y, int mo, int d, int h, int mi, int s) {
    device().clock().set_utc_now(*services::from_utc({y, mo, d, h, mi, s, 0}));
  }

  std::filesystem::path app_file() const { return dir_ / "Wyndmere.txt"; }
  std::optional<save::GameManagerSaveData> read_app_file() const {
    save::GameManagerSaveData r;
    if (save::load(app_file(), r) != save::LoadResult::Loaded) return std::nullopt;
    return r;
  }

  std::filesystem::path dir_;
  services::PlatformKind platform_ = services::PlatformKind::Desktop;  // the settings' platform
  std::string content_source_;  // the settings' content source, when set
  std::unique_ptr<Headless> h_;
};

}  // namespace er::test
