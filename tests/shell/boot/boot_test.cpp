// The boot scene's version gate and main-scene download, and the main
// scene's remote-configuration reader.
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/services/content_catalog.h"
#include "platform/services/device.h"
#include "shell/boot/scene_downloader.h"
#include "shell/manager/scene_calls.h"
#include "tests/platform/services/tiny_http.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/wall_wait.h"

namespace er::test {
namespace {

class BootTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    source_ = dir_ / "source";
    std::filesystem::create_directories(source_);
    std::filesystem::copy_file(shell_fixture("levels/main_scene.json"), source_ / "main_scene.json");
    content_source_ = source_.string();
    restart_world();
  }
  void config(const std::string& json) { std::ofstream(dir_ / "remote_config.json") << json; }
  // Boots with the installed version `app` and runs until the boot scene
  // has gone or `frames` frames ran, each once the download's thread is done.
  void boot(const std::string& app, int frames = 120) {
    device().set_app_version(app);
    ASSERT_TRUE(h_->load(shell_fixture("boot.json")));
    for (int i = 0; i < frames && world().find_scene("boot"); ++i) {
      services::Online::wait_for_threads(world(), kWallWaitSeconds);
      step();
    }
  }
  bool main_loaded() { return world().find_scene("main_scene") && !world().find_scene("boot"); }

  std::filesystem::path source_;
};

TEST_F(BootTest, VersionGate) {
  struct Case {
    const char* app;
    const char* config;
    bool forced, optional, loads;
  };
  const Case cases[] = {
      {"1.5", R"({"must_update_version": 1.6})", true, false, false},
      {"1.5", R"({"update_version": 1.6, "must_update_version": 1.4})", false, true, false},
      {"1.6", R"({"update_version": 1.6, "must_update_version": 1.6})", false, false, true},
      {"1.5", R"({})", false, false, true},
      {"1.10", R"({"update_version": "1.9"})", false, true, false},  // decimal numbers: 1.10 is below 1.9
      {"abc", R"({"must_update_version": 9})", false, false, true},   // no version: 0, no gate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.app) + " " + c.config);
    config(c.config);
    restart_world();
    boot(c.app);
    EXPECT_EQ(main_loaded(), c.loads);
    if (c.loads) continue;
    EXPECT_TRUE(world().find_scene("boot"));
    EXPECT_EQ(shown("Downloader/UpdateMust"), c.forced);
    EXPECT_EQ(shown("Downloader/Update"), c.optional);
    EXPECT_FALSE(shown("Downloader/Loading"));
    EXPECT_FALSE(log::contains("Download_Size_Checking"));
  }
  EXPECT_TRUE(log::contains("the app version \"abc\" is not a version number", LogLevel::Error));
  EXPECT_EQ(read_version("1,5", "v"), 0) << "only '.' separates the decimals";
  EXPECT_EQ(read_version("2.25", "v"), 2.25f);
}

TEST_F(BootTest, DownloadsOnceThenLoadsFromTheCache) {
  config("{}");
  boot("1.0", 1);
  // Not cached: the progress bar shows while the download runs.
  ASSERT_TRUE(run_until(h(), [] { return log::contains("Download_Start"); }));
  EXPECT_TRUE(shown("Downloader/Bar"));
  boot("1.0", 120);
  EXPECT_TRUE(main_loaded());
  EXPECT_TRUE(log::contains("Download Completed"));
  EXPECT_TRUE(log::contains("Scene Loaded"));

  // Next run: the cached content loads at once, also offline.
  restart_world();
  device().set_reachable(false);
  boot("1.0", 1);
  EXPECT_FALSE(shown("Downloader/Bar"));
  boot("1.0", 60);
  EXPECT_TRUE(main_loaded());
  EXPECT_TRUE(log::contains("Game_Load"));
  EXPECT_FALSE(log::contains("Download_Start"));
  EXPECT_TRUE(log::contains("Error. Check internet connection!", LogLevel::Error));
}

// A server that once answers with a broken scene does not leave the app on
// the boot screen: the copy that does not load is dropped and fetched again,
// once in that start and at the next start.
TEST_F(BootTest, ACachedSceneThatDoesNotLoadIsFetchedAgain) {
  TinyHttp server;
  server.set("/main_scene.json", {.body = "<html>busy</html>"});
  content_source_ = server.base();
  config("{}");
  restart_world();
  boot("1.0", 600);
  EXPECT_FALSE(main_loaded());
  EXPECT_EQ(log::count("Download_Start"), 2u);
  EXPECT_EQ(log::count("the main scene could not be loaded", LogLevel::Error), 2u);
  EXPECT_TRUE(log::contains("the cached scene main_scene does not load", LogLevel::Error));

  std::ifstream real(shell_fixture("levels/main_scene.json"));
  server.set("/main_scene.json", {.body = std::string(std::istreambuf_iterator<char>(real), {})});
  restart_world();
  boot("1.0", 600);
  EXPECT_TRUE(main_loaded());
  EXPECT_TRUE(log::contains("Download Completed"));
}

TEST_F(BootTest, UpdateButtonOpensOnlyWebAddresses) {
  for (const char* link : {"https://example.org/app", "javascript:alert(1)", "file:///etc/passwd", ""}) {
    SCOPED_TRACE(link);
    config(std::string(R"({"must_update_version": 2, "playstore_link": ")") + link + "\"}");
    restart_world();
    boot("1.0");
    auto* d = obj("Downloader")->get_component<Scene_Downloader>();
    ASSERT_TRUE(d);
    d->app_update();
    const bool web = std::string(link).rfind("https://", 0) == 0;
    ASSERT_EQ(device().opened_urls().size(), web ? 1u : 0u);
    if (web) {
      EXPECT_EQ(device().opened_urls()[0].url, link);
    }
  }
}

TEST_F(BootTest, RemoteReadsTheTotalsAndOnlyItsOwnFetch) {
  // The boot gate stops at the forced pop-up.
  config(R"({"must_update_version": 2, "Total_Spcl_Obj1": 7})");
  boot("1.0");
  ASSERT_TRUE(shown("Downloader/UpdateMust"));
  log::clear();
  // The main scene's fetch, with a configuration that would pass the gate.
  config(R"({"Total_Spcl_Obj1": 7})");
  ASSERT_TRUE(h_->load(shell_fixture("levels/main_scene.json")));
  // The gate is called 0.1 s after the fetch's answer (it goes on at once
  // here: record and clock are set).
  GameManager::cloud_profile_loaded = 1;
  GameManager::server_time_initalized = true;
  for (int i = 0; i < 60 && GameManager::total_spcl_obj1 != 7; ++i) step();
  const double answered = world().time().time, frame = h_->dt();
  while (world().time().time < answered + 0.1 - 1.5 * frame) step();
  EXPECT_FALSE(log::contains("Player_Name1"));
  while (world().time().time < answered + 0.1 + 1.5 * frame) step();
  EXPECT_TRUE(log::contains("Player_Name1"));
  run_seconds(0.3f);
  EXPECT_EQ(GameManager::total_spcl_obj1, 7);
  EXPECT_EQ(GameManager::total_spcl_obj2, 0) << "a missing total reads 0";
  EXPECT_TRUE(GameManager::remote_config_loaded);
  EXPECT_FALSE(log::contains("Download_Size_Checking")) << "the boot gate ran again";
  EXPECT_TRUE(shown("Downloader/UpdateMust"));

  // Offline: the message on the loading panel, nothing else.
  restart_world();
  device().set_reachable(false);
  ASSERT_TRUE(h_->load(shell_fixture("levels/main_scene.json")));
  run_seconds(0.5f);
  EXPECT_EQ(text("Canvas/Info"), "<color=#ff0000>Error. Check internet connection!</color>");
  EXPECT_FALSE(GameManager::remote_config_loaded);
}

TEST(Percent, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(shell::percent_text(0.125f), "12%");
  EXPECT_EQ(shell::percent_text(0.375f), "38%");
  EXPECT_EQ(shell::percent_text(0.5f), "50%");
  EXPECT_EQ(shell::percent_text(1.5f), "100%");
  EXPECT_EQ(shell::percent_text(NAN), "0%");
}

}  // namespace
}  // namespace er::test
