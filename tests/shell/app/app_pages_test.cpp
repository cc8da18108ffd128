// The app's own pages on the real scenes: where the level buttons sit, every
// label in both languages, and every page drawn offscreen to look at.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "level/hub/bridge.h"
#include "level/hub/global.h"
#include "platform/backends/sdl/sdl_render.h"
#include "platform/draw/render.h"
#include "platform/files/content_files.h"
#include "platform/files/save_records.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "puzzles/register_all.h"
#include "shell/levels/level_script.h"
#include "shell/pages/profile_controller.h"
#include "tests/shell/app/home_rewards.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/wall_wait.h"
#include "tests/support/source_dirs.h"

namespace er::test {
namespace {

const std::string kButtons = "Canvas/Levels/Viewport/Content/Container/Level";

class AppPages : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    register_puzzle_components();
    set_content_root(er::test::content_dir());
    restart_world();
  }
  // Runs frames, with real time for the download threads, until `done`.
  template <class F>
  bool until(F done) {
    return run_until(h(), done);
  }
  bool seen(const std::string& path) {
    GameObject* o = obj(path);
    return o && o->active_in_hierarchy();
  }
  void boot_to_home() {
    ASSERT_NE(h().load(er::test::content_dir() + "/scenes/boot.json"), nullptr);
    ASSERT_TRUE(until([&] { return seen("Canvas/Home"); })) << "the home page did not open";
    step(3);
    claim_the_days_rewards([this](const std::string& p) { return seen(p); },
                           [this](const std::string& p) { tap(p); });
  }
  void tap(const std::string& path) {
    ASSERT_TRUE(seen(path)) << path << " is not shown";
    const Vec3 s = Camera::main()->world_to_screen(obj(path)->position());
    world().service<Input>().tap({s.x, s.y});
    step(3);
  }
  // From the levels page: level 1 opened, and finished in 95 s; the results show.
  void finish_level_one() {
    tap(kButtons + "1");
    ASSERT_TRUE(until([&] { return Level_Script::isSceneLoaded; }));
    step(3);
    Global::previous_gameTime = 95;
    GameManager::level_fininshed();
    run_seconds(4);
  }
  void choose_language(const std::string& code) {
    tap("Canvas/Home/Language");
    tap("Canvas/Language/Languages/" + code);
    tap("Canvas/Language/Confirm");
  }
  // Every text of the main scene but the language table, by path.
  std::map<std::string, std::string> texts() {
    std::map<std::string, std::string> out;
    auto walk = [&](auto& self, GameObject* o) -> void {
      if (o->path() == "Canvas/Language/Table") return;
      if (auto* t = o->get_component<Text>()) out[o->path()] = t->text;
      for (std::size_t i = 0; i < o->child_count(); ++i) self(self, o->child(i));
    };
    walk(walk, obj("Canvas"));
    return out;
  }
};

TEST_F(AppPages, LevelButtonsZigzagAcrossTheMiddleOfThePage) {
  boot_to_home();
  GameObject* viewport = obj("Canvas/Levels/Viewport");
  const auto* view = viewport->get_component<RectTransform>();
  // The row of `total` buttons, in the viewport's frame: left to right in
  // even steps, odd ones above the middle and even ones below, all inside.
  auto check_row = [&](int total) {
    SCOPED_TRACE(total);
    std::vector<Vec3> at;
    for (int n = 1; n <= total; ++n) {
      if (!seen(kButtons + std::to_string(n))) {
        ADD_FAILURE() << "level " << n << " is not shown";
        return std::vector<Vec3>{};
      }
      at.push_back(viewport->inverse_transform_point(obj(kButtons + std::to_string(n))->position()));
    }
    const float half = obj(kButtons + "1")->get_component<RectTransform>()->width / 2;
    for (int n = 1; n <= total; ++n) {
      const Vec3 p = at[static_cast<std::size_t>(n - 1)];
      if (n > 1) {
        EXPECT_FLOAT_EQ(p.x - at[static_cast<std::size_t>(n - 2)].x, 150) << n;
      }
      EXPECT_EQ(p.y > 0, n % 2 == 1) << n;
      EXPECT_LE(std::abs(p.x) + half, view->width / 2) << n;
      EXPECT_LE(std::abs(p.y) + half, view->height / 2) << n;
    }
    return at;
  };
  tap("Canvas/Home/Play");
  tap("Canvas/Games/Container/Game1");
  check_row(3);
  // The same after playing level 1, which the page then centres on.
  tap(kButtons + "1");
  ASSERT_TRUE(until([&] { return Level_Script::isSceneLoaded; })) << "level 1 did not open";
  GameManager::goto_main_scene("home");
  ASSERT_TRUE(until([&] { return !Level_Script::isSceneLoaded; }));
  step(3);
  EXPECT_TRUE(seen(kButtons + "1/last"));
  const std::vector<Vec3> row = check_row(3);
  ASSERT_FALSE(row.empty());
  EXPECT_LE(std::abs(row.front().x), 1);
}

bool has_letters(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
}

TEST_F(AppPages, EveryLabelChangesWithTheLanguage) {
  boot_to_home();
  run_seconds(3);  // the counters have counted up the day's rewards
  const auto english = texts();
  choose_language("fr");
  const auto french = texts();
  ASSERT_EQ(french.size(), english.size());
  // Alike in both: each language's own name, and one word.
  const std::set<std::string> alike = {"English", "Français", "Points"};
  int letters = 0;
  for (const auto& [path, en] : english) {
    // The rank the profile refresh writes ("Rank-05") and the player's name
    // are the same in both.
    if (!has_letters(en) || alike.count(en) || en.rfind("Rank-", 0) == 0 || en == Profile_Controller::Name_filter(GameManager::my_cloud_name)) continue;
    ++letters;
    EXPECT_NE(french.at(path), en) << path;
  }
  EXPECT_GT(letters, 50);
  EXPECT_EQ(text(kButtons + "0/lock/Locked_tns"), "verrouillé");
  EXPECT_EQ(text("Canvas/ProfilePage/Card/SilverRow/Silver_tns"), "Argent");
  choose_language("en");
  EXPECT_EQ(texts(), english);
}

// The Profile page opened by taps shows the player's record, takes a typed
// name and an avatar choice.
TEST_F(AppPages, TheProfilePageShowsThePlayersRecord) {
  boot_to_home();
  records::Player_Data& p = *GameManager::Player_Info;
  p.Player_Rank = 100;
  p.Player_Points = 250;
  p.Player_Key = 42;
  p.Player_Coin = 7;
  p.Player_silverCoin = 3;
  p.Player_Name = "Ann";
  p.Player_Pic_Num = 3;
  const std::string card = "Canvas/ProfilePage/Card/";
  tap("Canvas/Home/Profile");
  ASSERT_TRUE(seen("Canvas/ProfilePage"));
  EXPECT_EQ(text(card + "RankRow/Rank"), "Rank-101");
  EXPECT_EQ(text(card + "PointsRow/Points"), "250");
  EXPECT_EQ(text(card + "KeysRow/Keys"), "42");
  EXPECT_EQ(text(card + "CoinsRow/Coins"), "7");
  EXPECT_EQ(text(card + "SilverRow/Silver"), "3");
  EXPECT_EQ(text(card + "Name/Text"), "Ann");
  EXPECT_EQ(obj(card + "Pic")->get_component<Image>()->sprite, "avatar3");

  tap(card + "Avatars/Image2");
  EXPECT_EQ(p.Player_Pic_Num, 2);
  EXPECT_EQ(obj(card + "Pic")->get_component<Image>()->sprite, "avatar2");
  tap(card + "Name");
  auto* field = obj(card + "Name")->get_component<InputField>();
  ASSERT_TRUE(field->focused());
  field->set_text("");
  field->type("Bob Lee!");
  field->deactivate();
  EXPECT_EQ(p.Player_Name, "BobLee");
  EXPECT_EQ(text(card + "Name/Text"), "BobLee");
  EXPECT_FALSE(log::contains("change_image: no avatar"));
}

// The results of the live game's only level: its stars as pictures, and
// Replay and Close centred, Next being hidden.
TEST_F(AppPages, ResultsShowStarPicturesAndCentreTheButtonsThatShow) {
  boot_to_home();
  tap("Canvas/Home/Play");
  tap("Canvas/Games/Container/Game1");
  finish_level_one();
  const std::string page = "Canvas/Levels/Results/";
  ASSERT_TRUE(seen("Canvas/Levels/Results"));
  EXPECT_FALSE(seen(page + "Next"));
  auto x = [&](const std::string& b) { return obj(page + b)->get_component<RectTransform>()->anchored_position().x; };
  EXPECT_FLOAT_EQ(x("Replay"), -x("Close"));
  EXPECT_GT(x("Close"), 0);
  for (const std::string star : {"Star1", "Star2", "Star3"}) {
    ASSERT_TRUE(seen(page + star)) << star;
    EXPECT_EQ(obj(page + star)->get_component<Text>(), nullptr);
    ASSERT_NE(obj(page + star)->get_component<Image>(), nullptr);
    EXPECT_EQ(obj(page + star)->get_component<Image>()->sprite, "star");
  }
}

// Every page in both languages, drawn offscreen: into $ER_SHOT_DIR when set,
// else the data folder.
TEST_F(AppPages, EveryPageDrawnInBothLanguages) {
  const char* env = std::getenv("ER_SHOT_DIR");
  const std::string dir = env && *env ? env : dir_.string();
  for (const std::string lang : {"en", "fr"}) {
    SCOPED_TRACE(lang);
    if (lang == "fr") {
      save::GameManagerSaveData r;
      ASSERT_TRUE(save::load(app_file(), r) == save::LoadResult::Loaded);
      r.current_language = "fr";
      ASSERT_TRUE(save::save(app_file(), r));
    }
    auto shot = [&](const std::string& name) {
      bool ok = false;
      world().service<Renderer>().capture_screenshot(dir + "/page_" + lang + "_" + name + ".png",
                                                     [&ok](bool done) { ok = done; });
      step(2);
      EXPECT_TRUE(ok) << name;
    };
    // A run of the program from the boot scene, drawing offscreen; with a
    // remote configuration that asks for a newer version than 1.0, or none.
    auto boot = [&](const char* config) {
      std::filesystem::remove(dir_ / "remote_config.json");
      if (config) std::ofstream(dir_ / "remote_config.json") << config;
      restart_world();
      device().set_app_version("1.0");
      auto backend = SdlRenderBackend::create_offscreen(1280, 640);
      ASSERT_NE(backend, nullptr);
      world().service<Renderer>().set_backend(std::move(backend));
      ASSERT_NE(h().load(er::test::content_dir() + "/scenes/boot.json"), nullptr);
      step(3);
    };
    boot(R"({"update_version": 2})");
    shot("boot_update");
    boot(R"({"must_update_version": 2})");
    shot("boot_must_update");
    boot(nullptr);
    shot("boot");
    ASSERT_TRUE(until([&] { return seen("Canvas/Home"); }));
    step(3);
    claim_the_days_rewards([this](const std::string& p) { return seen(p); },
                           [this](const std::string& p) { tap(p); });
    run_seconds(2.5f);
    shot("home");
    tap("Canvas/Home/Profile");
    shot("profile");
    tap("Canvas/ProfilePage/Back");
    tap("Canvas/Home/Leaderboard");
    run_seconds(2);
    shot("leaderboard");
    // The second run's board holds the first run's score; the code's own
    // texts stay as they are in every language.
    if (lang == "fr") {
      EXPECT_EQ(text("Canvas/Board/Scroll/Content/List/Rank1/Name"), "You");
    }
    tap("Canvas/Board/Back");
    tap("Canvas/Home/Language");
    shot("language");
    tap("Canvas/Language/Back");
    world().service<Input>().press_key(Key::Back);
    step();
    world().service<Input>().release_key(Key::Back);
    step(2);
    shot("exit");
    tap("Canvas/Exit/No");
    tap("Canvas/Home/Play");
    shot("games");
    tap("Canvas/Games/Container/Game1");
    shot("levels");
    // Level 3 as a locked level looks.
    show(obj(kButtons + "3/Not_Available"), false);
    show(obj(kButtons + "3/lock"), true);
    shot("levels_locked");
    show(obj(kButtons + "3/lock"), false);
    show(obj(kButtons + "3/Not_Available"), true);
    GameManager::Player_Info->Player_Key = 0;
    show(obj("Canvas/Levels/Unlock"), true);
    bridge::set_text(obj("Canvas/Levels/Unlock/Key_txt"), "5");
    shot("unlock");
    tap("Canvas/Levels/Unlock/Yes");
    shot("not_enough_keys");
    tap("Canvas/Levels/NoKeys/Close");
    // The download page as it stands part way (a local download is done at once).
    show(obj("Canvas/Levels/Download"), true);
    show(obj("Canvas/Levels/Download/Close"), false);
    obj("Canvas/Levels/Download/Bar")->get_component<Image>()->fill_amount = 0.4f;
    bridge::set_text(obj("Canvas/Levels/Download/Percent"), "40%");
    shot("download");
    show(obj("Canvas/Levels/Download"), false);
    finish_level_one();
    shot("results");
    const bool fr = lang == "fr";
    EXPECT_EQ(text("Canvas/Levels/Results/Time"), "Time : 00:01:35");
    if (fr) {
      // A run without network stops at the loader, which says so.
      restart_world();
      device().set_reachable(false);
      world().service<Renderer>().set_backend(SdlRenderBackend::create_offscreen(1280, 640));
      ASSERT_NE(h().load(er::test::content_dir() + "/scenes/boot.json"), nullptr);
      EXPECT_TRUE(until([&] { return text("Canvas/Loader/Alert").find("No internet connection.") != std::string::npos; }));
      shot("offline");
    }
  }
}

}  // namespace
}  // namespace er::test
