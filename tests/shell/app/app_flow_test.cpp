// The game as a player runs it: the boot scene, the main scene fetched from
// the content folder, the sign-in against the local stand-ins, the menus and
// the first level, driven by taps; a second run of the program on the same
// data folder, a run without network and one whose level download fails.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <unistd.h>

#include "level/hub/app_link.h"
#include "level/hub/data_folder.h"
#include "level/register.h"
#include "platform/core/log.h"
#include "platform/backends/sdl/sdl_render.h"
#include "platform/draw/render.h"
#include "platform/draw/ui.h"
#include "platform/files/content_files.h"
#include "platform/headless.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "platform/services/cloud_store.h"
#include "platform/services/device.h"
#include "platform/services/online.h"
#include "puzzles/register_all.h"
#include "shell/levels/level_script.h"
#include "shell/manager/game_manager.h"
#include "shell/register.h"

namespace er::test {
namespace {

namespace fs = std::filesystem;

class AppFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    register_level_components();
    register_puzzle_components();
    register_shell_components();
    static int counter = 0;
    dir_ = fs::temp_directory_path() / ("app_flow_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    h_.reset();
    set_app_link(nullptr);
    std::error_code ec;
    fs::remove_all(dir_, ec);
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
    set_content_root(std::string(ER_SOURCE_DIR) + "/content");
    services::Settings settings;
    settings.latency = {0, 0};
    if (!source_.empty()) settings.content_source = source_.string();  // else the content root's scenes
    ASSERT_TRUE(online().open(dir_, settings));
    online().device().set_reachable(network);
    ASSERT_TRUE(h_->load(std::string(ER_SOURCE_DIR) + "/content/scenes/boot.json"));
  }
  // Runs frames, with real time for the download threads, until `done`
  // holds or `seconds` of game time have passed.
  template <class F>
  bool until(F done, float seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) {
      h_->step();
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return done();
  }
  void to_home() {
    ASSERT_TRUE(until([&] { return shown("Canvas/Home"); })) << "the home page did not open";
    EXPECT_FALSE(shown("Canvas/Loader"));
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
  bool level_open() { return h_->world().find_scene("level_demo") != nullptr; }
  void open_level_1() {
    tap("Canvas/Home/Play");
    ASSERT_TRUE(shown("Canvas/Games"));
    tap("Canvas/Games/Container/Game1");
    ASSERT_TRUE(shown("Canvas/Levels"));
    tap(kLevel1);
  }

  static inline const std::string kLevel1 = "Canvas/Levels/Viewport/Content/Container/Level1";
  fs::path dir_, source_;
  std::unique_ptr<Headless> h_;
};

TEST_F(AppFlow, BootToTheFirstLevelAndAgainAfterARestart) {
  start();
  to_home();
  EXPECT_TRUE(log::contains("Sign in anonymously succeeded!"));
  EXPECT_EQ(text("Canvas/Home/Title_tns"), "Escape Rooms");

  // The games menu: the second game is coming soon and opens nothing.
  tap("Canvas/Home/Play");
  ASSERT_TRUE(shown("Canvas/Games"));
  EXPECT_TRUE(shown("Canvas/Games/Container/Game2/coming_soon"));
  EXPECT_FALSE(shown("Canvas/Games/Container/Game1/coming_soon"));
  tap("Canvas/Games/Container/Game2");
  EXPECT_FALSE(shown("Canvas/Levels"));
  tap("Canvas/Games/Container/Game1");
  ASSERT_TRUE(shown("Canvas/Levels"));
  ASSERT_TRUE(shown(kLevel1));
  EXPECT_TRUE(shown(kLevel1 + "/Game_num"));
  EXPECT_TRUE(shown("Canvas/Levels/Viewport/Content/Container/Level2/Not_Available"));

  // Level 1 is fetched from the content folder and opens on its title page.
  tap(kLevel1);
  ASSERT_TRUE(until([&] { return level_open(); })) << "the level did not open";
  h_->step(3);
  EXPECT_FALSE(shown("Canvas/Home"));
  ASSERT_TRUE(shown("Canvas/Title/Play_Page/Play"));
  tap("Canvas/Title/Play_Page/Play");
  EXPECT_TRUE(until([&] { return shown("Canvas/popups/intro"); }, 3));

  // The back key asks before leaving; No goes back into the level.
  back_key();
  ASSERT_TRUE(shown("Canvas/Exit"));
  tap("Canvas/Exit/No");
  EXPECT_TRUE(until([&] { return !shown("Canvas/Exit"); }, 1));
  EXPECT_TRUE(level_open());

  // Rewards while playing go into the record and both stores.
  GameManager* gm = obj("Canvas")->get_component<GameManager>();
  ASSERT_NE(gm, nullptr);
  const int keys = GameManager::Player_Info->Player_Key + 4;
  const int coins = GameManager::Player_Info->Player_Coin + 25;
  gm->key_add_fun(4);
  gm->coin_add_fun(25);
  ASSERT_TRUE(until([&] { return log::contains("Successfully saved Player_Info"); }, 5));
  h_->run_seconds(3);

  // The program ends and runs again on the same data folder.
  start();
  to_home();
  EXPECT_EQ(GameManager::Player_Info->Player_Key, keys);
  EXPECT_EQ(GameManager::Player_Info->Player_Coin, coins);
  EXPECT_EQ(text("Canvas/Home/Counters/Keys"), std::to_string(keys));
  // The level progress came back: game 1 with its three levels, level 1 open.
  tap("Canvas/Home/Play");
  tap("Canvas/Games/Container/Game1");
  ASSERT_TRUE(shown("Canvas/Levels"));
  EXPECT_FALSE(shown(kLevel1 + "/lock"));
  EXPECT_TRUE(shown("Canvas/Levels/Viewport/Content/Container/Level3"));
  // The cloud store holds the same record.
  auto stored = online().store().load({"Player_Info"});
  ASSERT_TRUE(until([&] { return stored.done(); }, 2));
  ASSERT_TRUE(stored.result().ok());
  ASSERT_EQ(stored.result().value().count("Player_Info"), 1u);
  const std::string record = stored.result().value().at("Player_Info").dump();
  const auto at = record.find("Player_Key");
  ASSERT_NE(at, std::string::npos) << record;
  EXPECT_EQ(record.find(std::to_string(keys), at), record.find_first_of("0123456789", at)) << record;
}

TEST_F(AppFlow, WithoutNetworkTheLoaderSaysSo) {
  start();
  to_home();
  // The next run, offline, boots from the main scene fetched before.
  start(false);
  ASSERT_TRUE(until([&] { return shown("Canvas/Loader"); }));
  ASSERT_TRUE(until([&] { return text("Canvas/Loader/Alert").find("No internet connection") != std::string::npos; }));
  h_->run_seconds(3);
  EXPECT_FALSE(shown("Canvas/Home"));
}

TEST_F(AppFlow, AFailedLevelDownloadShowsClose) {
  // A content folder with the main scene but without the level.
  source_ = dir_ / "catalog";
  fs::create_directories(source_);
  fs::copy_file(std::string(ER_SOURCE_DIR) + "/content/scenes/main_scene.json", source_ / "main_scene.json");
  start();
  to_home();
  open_level_1();
  ASSERT_TRUE(until([&] { return shown("Canvas/Levels/Download/Close"); })) << "no Close button";
  tap("Canvas/Levels/Download/Close");
  EXPECT_FALSE(shown("Canvas/Levels/Download"));
  EXPECT_FALSE(level_open());
  EXPECT_TRUE(shown("Canvas/Levels"));
}

// Every page drawn offscreen, to look at: into $ER_SHOT_DIR when set, else
// the data folder.
TEST_F(AppFlow, PagesDrawnOffscreen) {
  start();
  auto backend = SdlRenderBackend::create_offscreen(1280, 640);
  ASSERT_NE(backend, nullptr);
  Renderer& r = h_->world().service<Renderer>();
  r.set_backend(std::move(backend));
  const char* env = std::getenv("ER_SHOT_DIR");
  const std::string dir = env && *env ? env : dir_.string();
  auto shot = [&](const std::string& name) {
    bool ok = false;
    r.capture_screenshot(dir + "/app_" + name + ".png", [&ok](bool done) { ok = done; });
    h_->step(2);
    EXPECT_TRUE(ok) << name;
  };
  h_->step(2);
  shot("boot");
  to_home();
  h_->run_seconds(2.5f);
  shot("home");
  back_key();
  ASSERT_TRUE(shown("Canvas/Exit"));
  shot("exit");
  tap("Canvas/Exit/No");
  tap("Canvas/Home/Profile");
  h_->step(3);
  shot("profile");
  tap("Canvas/ProfilePage/Back");
  tap("Canvas/Home/Leaderboard");
  h_->run_seconds(2);
  shot("leaderboard");
  tap("Canvas/Board/Back");
  tap("Canvas/Home/Language");
  tap("Canvas/Language/Languages/fr");
  shot("language_french");
  tap("Canvas/Language/Confirm");
  EXPECT_EQ(text("Canvas/Home/Play/Play_tns"), "Jouer");
  shot("home_french");
  tap("Canvas/Home/Play");
  shot("games");
  tap("Canvas/Games/Container/Game1");
  shot("levels");
  tap(kLevel1);
  ASSERT_TRUE(until([&] { return level_open(); }));
  h_->step(3);
  shot("level");
}

}  // namespace
}  // namespace er::test
