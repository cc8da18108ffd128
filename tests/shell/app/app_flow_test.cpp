// The game as a player runs it: the boot scene, the main scene fetched from
// the content folder, the sign-in against the local stand-ins, the menus and
// the first level, driven by taps; a second run of the program on the same
// data folder, a run without network and one whose level download fails.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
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
#include "platform/services/leaderboards.h"
#include "platform/services/online.h"
#include "platform/files/save_records.h"
#include "puzzles/register_all.h"
#include "shell/levels/level_progress.h"
#include "shell/services/cloud_service.h"
#include "shell/levels/level_script.h"
#include "shell/manager/game_manager.h"
#include "shell/register.h"
#include "tests/shell/app/app_run.h"
#include "tests/support/demo_level_play.h"
#include "tests/support/wall_wait.h"
#include "tests/support/source_dirs.h"

namespace er::test {
namespace {

namespace fs = std::filesystem;

class AppFlow : public AppRun {
 protected:
  bool level_open() { return h_->world().find_scene("level_demo") != nullptr; }
  void open_level_1() {
    tap("Canvas/Home/Play");
    ASSERT_TRUE(shown("Canvas/Games"));
    tap("Canvas/Games/Container/Game1");
    ASSERT_TRUE(shown("Canvas/Levels"));
    tap(kLevel1);
  }

  double now() { return h_->world().time().time; }
  // Play on the level's title page; the play time starts between the two marks.
  void tap_play() {
    before_play_ = now();
    LevelPlay(*h_).start_afresh();
    after_play_ = now();
  }
  // The rest of level 1 by taps, from its story to the results page; the play
  // time is at least `least_` (the Play tap to the cut-scene's last tap) and
  // at most `most_` (from just before the Play tap to the results page).
  void finish_level_1() {
    DemoLevelPlay(*h_).play_to_the_end();
    least_ = now() - after_play_;
    ASSERT_TRUE(until([&] { return shown(kResults); })) << "no results page";
    results_at_ = now();
    most_ = now() - before_play_;
    EXPECT_FALSE(level_open());
  }

  // A first run from the boot scene through level 1 to its results page.
  void boot_and_play_level_1() {
    start();
    to_home();
    open_level_1();
    ASSERT_TRUE(until([&] { return level_open(); })) << "the level did not open";
    h_->step(3);
    tap_play();
    ASSERT_NO_FATAL_FAILURE(finish_level_1());
  }

  GameManager* manager() { return obj("Canvas")->get_component<GameManager>(); }
  // Game 1's level statuses in a progress text, in level order.
  static std::vector<std::string> statuses(const std::string& progress_text) {
    std::string error;
    const auto record = parse_levels_data(progress_text, error);
    std::vector<std::string> out;
    if (!record) ADD_FAILURE() << error;
    for (const Games& g : record ? record->Games : std::vector<Games>{})
      if (g.Id == "1")
        for (const SubLevels& l : g.SubLevels) out.push_back(l.Status);
    return out;
  }
  // The stored value of a cloud key (null when missing).
  services::Value cloud(const std::string& key) {
    auto stored = online().store().load({key});
    EXPECT_TRUE(until([&] { return stored.done(); }));
    if (!stored.done() || !stored.result().ok() || !stored.result().value().count(key)) return nullptr;
    return stored.result().value().at(key);
  }
  // Whether the key comes to hold `value` once the writes in flight land.
  bool cloud_holds(const std::string& key, const services::Value& value) {
    return until([&] { return cloud(key) == value; });
  }
  // The app save file's record.
  save::GameManagerSaveData app_file() {
    save::GameManagerSaveData r;
    EXPECT_EQ(save::load(manager()->save_path(), r), save::LoadResult::Loaded);
    return r;
  }

  static inline const std::string kLevel1 = kLevels + "Level1";
  double before_play_ = 0, after_play_ = 0, least_ = 0, most_ = 0, results_at_ = 0;
};

// Seconds as the results page writes them: hours, minutes, seconds.
std::string clock_text(float seconds) {
  const int s = static_cast<int>(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
  return text;
}

TEST_F(AppFlow, BootToTheEndOfTheFirstLevelAndAgainAfterARestart) {
  start();
  ASSERT_TRUE(until([&] { return shown("Canvas/Home"); })) << "the home page did not open";
  EXPECT_TRUE(log::contains("Sign in anonymously succeeded!"));
  EXPECT_EQ(text("Canvas/Home/Title_tns"), "Escape Rooms");

  // A new player's first day: the daily reward and the weekly calendar's
  // first day, claimed by taps, pay into the record and the counters.
  h_->step(3);
  ASSERT_TRUE(shown("Canvas/DailyReward"));
  EXPECT_FALSE(shown("Canvas/Weekly"));  // after the daily reward
  EXPECT_TRUE(shown("Canvas/Home/Daily_Reward_btn"));
  to_home();
  EXPECT_FALSE(shown("Canvas/DailyReward"));
  EXPECT_FALSE(shown("Canvas/Weekly"));
  EXPECT_FALSE(shown("Canvas/Home/Daily_Reward_btn"));
  EXPECT_EQ(GameManager::Player_Info->Player_Key, 5 + 10);
  EXPECT_EQ(GameManager::Player_Info->Player_Coin, 10);
  // A rewarded video, once the ad network has one loaded, pays its keys.
  ASSERT_TRUE(until([&] { return log::contains("Load Success: Rewarded_Android"); }));
  tap("Canvas/Home/Video_Keys");
  ASSERT_TRUE(until([&] { return GameManager::Player_Info->Player_Key == 20; })) << "the video paid nothing";
  EXPECT_TRUE(until([&] { return text("Canvas/Home/Counters/Keys") == "20"; }));
  const int keys = GameManager::Player_Info->Player_Key;
  const int coins = GameManager::Player_Info->Player_Coin;

  // The games menu: the games not yet live are coming soon and open nothing.
  tap("Canvas/Home/Play");
  ASSERT_TRUE(shown("Canvas/Games"));
  for (int g = 1; g <= 7; ++g)  // live: The Old Cell, The Lighthouse, The Garden Maze
    EXPECT_EQ(shown("Canvas/Games/Container/Game" + std::to_string(g) + "/coming_soon"), g > 2 && g != 6) << g;
  tap("Canvas/Games/Container/Game3");
  EXPECT_FALSE(shown("Canvas/Levels"));
  tap("Canvas/Games/Container/Game1");
  ASSERT_TRUE(shown("Canvas/Levels"));
  ASSERT_TRUE(shown(kLevel1));
  EXPECT_TRUE(shown(kLevel1 + "/Game_num"));
  EXPECT_TRUE(shown(kLevels + "Level2/Not_Available"));

  // Level 1 is fetched from the content folder and opens on its title page.
  tap(kLevel1);
  ASSERT_TRUE(until([&] { return level_open(); })) << "the level did not open";
  h_->step(3);
  EXPECT_FALSE(shown("Canvas/Home"));
  ASSERT_TRUE(shown(LevelPlay::kPlay));
  const std::vector<std::int32_t> counters = GameManager::Player_Info->Player_Status;
  tap_play();
  EXPECT_TRUE(until([&] { return shown(DemoLevelPlay::kIntro); }));

  // The back key asks before leaving; No goes back into the level.
  back_key();
  ASSERT_TRUE(shown("Canvas/Exit"));
  tap("Canvas/Exit/No");
  EXPECT_TRUE(until([&] { return !shown("Canvas/Exit"); }));
  EXPECT_TRUE(level_open());

  // Neither the level nor the results page pays keys or coins.
  // Played to its end: the level goes and the levels page comes back with
  // the results over it.
  const std::size_t errors = log::count("", LogLevel::Error);
  ASSERT_NO_FATAL_FAILURE(finish_level_1());
  EXPECT_EQ(log::count("", LogLevel::Error), errors);
  EXPECT_TRUE(shown("Canvas/Levels"));
  const float t = Global::previous_gameTime;
  EXPECT_GE(t, least_);
  EXPECT_LE(t, most_);
  ASSERT_LT(t, 720);  // three stars and the quick-finish counters below
  EXPECT_EQ(text(kResults + "/Time"), "Time : " + clock_text(t));
  EXPECT_EQ(text(kResults + "/Score"), "Score : " + std::to_string(10000 - static_cast<int>(t)));
  EXPECT_TRUE(shown(kResults + "/Replay"));
  // Level 2 is marked "soon" and not in the content folder: no Next.
  EXPECT_FALSE(shown(kResults + "/Next"));
  // The stars one by one, 1, 2 and 3 s after the page opened.
  const double frame = h_->dt();
  for (int n = 1; n <= 3; ++n) {
    const std::string star = kResults + "/Star" + std::to_string(n);
    while (now() < results_at_ + n - 1.5 * frame) h_->step();
    EXPECT_FALSE(shown(star)) << "star " << n << " before " << n << " s";
    while (now() < results_at_ + n + 1.5 * frame) h_->step();
    EXPECT_TRUE(shown(star)) << "star " << n << " after " << n << " s";
  }
  // The score the results page added is the player's points and place.
  EXPECT_TRUE(until([&] { return text("Canvas/ProfilePage/Card/PointsRow/Points") == "100"; }));
  EXPECT_EQ(text("Canvas/Home/Player/Rank"), "Rank-01");
  // The completion opened level 2 in the record (the page still shows it as
  // not available) and counted: three stars, a level of game 1, in time.
  std::vector<std::int32_t> expected = counters;
  for (int c : {1, 2, 7, 8}) ++expected[static_cast<std::size_t>(c)];
  expected[6] += 3;
  EXPECT_EQ(GameManager::Player_Info->Player_Status, expected);
  const std::vector<std::string> after = {"completed", "unlocked", "locked"};
  EXPECT_EQ(statuses(GameManager::global_server_json_str), after);
  EXPECT_TRUE(shown(kLevel1 + "/complete"));
  EXPECT_TRUE(shown(kLevels + "Level2/Not_Available"));
  EXPECT_EQ(app_file().global_server_json_str, GameManager::global_server_json_str);
  EXPECT_TRUE(cloud_holds("Levels_Data", GameManager::global_server_json_str)) << cloud("Levels_Data").dump();

  // Replay: the same level again on its title page, the results page gone.
  tap(kResults + "/Replay");
  ASSERT_TRUE(until([&] { return level_open(); })) << "the level did not open again";
  h_->step(3);
  EXPECT_TRUE(shown(LevelPlay::kPlay));
  EXPECT_FALSE(obj(kResults)->active_self());
  // The player leaves the game from there.
  back_key();
  tap("Canvas/Exit/Yes");
  EXPECT_TRUE(online().device().quit_requested());
  h_->run_seconds(3);

  // The program runs again on the same data folder: the quick finish is an
  // achievement, shown once and marked in the task list; the day's rewards
  // were claimed.
  start();
  ASSERT_TRUE(until([&] { return shown("Canvas/Home"); })) << "the home page did not open";
  h_->step(3);
  EXPECT_TRUE(shown("Canvas/Achievement/Icon/13"));
  EXPECT_FALSE(shown("Canvas/Achievement/Icon/1"));
  EXPECT_FALSE(shown("Canvas/DailyReward"));
  EXPECT_FALSE(shown("Canvas/Weekly"));
  to_home();
  tap("Canvas/Home/Tasks");
  EXPECT_TRUE(shown("Canvas/Tasks/List/Task13/completed"));
  EXPECT_FALSE(shown("Canvas/Tasks/List/Task1/completed"));
  tap("Canvas/Tasks/Back");
  EXPECT_EQ(GameManager::Player_Info->Player_Key, keys);
  EXPECT_EQ(GameManager::Player_Info->Player_Coin, coins);
  EXPECT_EQ(GameManager::Player_Info->Player_Status, expected);
  EXPECT_EQ(text("Canvas/Home/Counters/Keys"), std::to_string(keys));
  // The level progress came back: level 1 done and played last, level 2 open.
  EXPECT_EQ(statuses(GameManager::global_server_json_str), after);
  tap("Canvas/Home/Play");
  tap("Canvas/Games/Container/Game1");
  ASSERT_TRUE(shown("Canvas/Levels"));
  EXPECT_TRUE(shown(kLevel1 + "/complete"));
  EXPECT_TRUE(shown(kLevel1 + "/last"));
  EXPECT_TRUE(shown(kLevels + "Level3"));
  // The cloud store holds the same.
  EXPECT_EQ(cloud("Levels_Data"), services::Value(GameManager::global_server_json_str));
  const services::Value record = cloud("Player_Info");
  ASSERT_TRUE(record.is_object()) << record.dump();
  EXPECT_EQ(record.value("Player_Key", -1), keys);
  EXPECT_EQ(record.value("Player_Coin", -1), coins);
}

TEST_F(AppFlow, CloseOnTheResultsPageLeavesTheLevelsPage) {
  ASSERT_NO_FATAL_FAILURE(boot_and_play_level_1());
  tap(kResults + "/Close");
  EXPECT_FALSE(obj(kResults)->active_self());
  ASSERT_TRUE(shown("Canvas/Levels"));
  EXPECT_TRUE(shown(kLevel1 + "/complete"));
  tap("Canvas/Levels/Back");
  EXPECT_TRUE(shown("Canvas/Games"));
}

TEST_F(AppFlow, ACloudProgressThatDoesNotParseLeavesTheLocalOne) {
  ASSERT_NO_FATAL_FAILURE(boot_and_play_level_1());
  const std::string played = GameManager::global_server_json_str;
  ASSERT_TRUE(cloud_holds("Levels_Data", played));
  const std::string damaged = R"({"PlayerId": "", "Games": [{"Id": "1", "SubLevels": 7}]})";
  auto saved = online().store().force_save({{"Levels_Data", damaged}});
  ASSERT_TRUE(until([&] { return saved.done(); }));

  start();
  to_home();
  EXPECT_EQ(GameManager::global_server_json_str, played);
  tap("Canvas/Home/Play");
  tap("Canvas/Games/Container/Game1");
  ASSERT_TRUE(shown("Canvas/Levels"));
  EXPECT_TRUE(shown(kLevel1 + "/complete"));
  EXPECT_EQ(statuses(app_file().global_server_json_str), (std::vector<std::string>{"completed", "unlocked", "locked"}));
  // The cloud's text is kept aside; nothing fresh went over either store.
  std::ifstream aside(dir_ / GameLevels_Manager::damaged_file_name());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), damaged);
  h_->run_seconds(1);
  const services::Value now_stored = cloud("Levels_Data");
  EXPECT_TRUE(now_stored == services::Value(damaged) || now_stored == services::Value(played)) << now_stored.dump();
}

TEST_F(AppFlow, ATradeShowsOnTheProfilePage) {
  start();
  to_home();
  const int keys = GameManager::Player_Info->Player_Key;
  const int coins = GameManager::Player_Info->Player_Coin;
  ASSERT_LT(keys, 100);
  // Too few keys: the alert, nothing traded.
  tap("Canvas/Home/Shop");
  tap("Canvas/Shop/Trade/Offer_bulb1");
  EXPECT_TRUE(shown("Canvas/Shop/Trade/Alert"));
  EXPECT_EQ(GameManager::Player_Info->Player_Key, keys);
  // A player with the keys (as after many days) trades 100 of them for a coin.
  GameManager::Player_Info->Player_Key = 100 + keys;
  tap("Canvas/Shop/Trade/Offer_bulb1");
  EXPECT_EQ(GameManager::Player_Info->Player_Key, keys);
  EXPECT_EQ(GameManager::Player_Info->Player_Coin, coins + 1);
  tap("Canvas/Shop/Back");
  tap("Canvas/Home/Profile");
  EXPECT_EQ(text("Canvas/ProfilePage/Card/KeysRow/Keys"), std::to_string(keys));
  EXPECT_EQ(text("Canvas/ProfilePage/Card/CoinsRow/Coins"), std::to_string(coins + 1));
  EXPECT_TRUE(until([&] { return cloud("Player_Info").value("Player_Coin", -1) == coins + 1; }));
  EXPECT_EQ(cloud("Player_Info").value("Player_Key", -1), keys);
}

// The older online component beside the newer one: the newer one alone signs
// in and stores the new player; the profile page reads the top ten through
// the older one, and its rows open the other player's card.
TEST_F(AppFlow, TheProfilePageShowsTheTopTen) {
  start();
  to_home();
  EXPECT_TRUE(log::contains("CloudService: sign-in and the player record are left to CloudService_Manager"));
  EXPECT_FALSE(log::contains("Profile Saved"));  // the older one stored nothing
  auto new_players = online().leaderboards().get_scores("New_Players");
  ASSERT_TRUE(until([&] { return new_players.done(); }));
  ASSERT_TRUE(new_players.result().ok());
  EXPECT_EQ(new_players.result().value().results.size(), 1u);
  EXPECT_FALSE(shown("Canvas/Home/Leaderboard_btn"));
  // Its record save is the newer one's (gated on the record's load).
  log::clear();
  obj("Canvas/OldCloud")->get_component<CloudService>()->Save_Game_Cloud();
  h_->run_seconds(0.2f);
  EXPECT_TRUE(log::contains("Save_Game_Cloud Calngggggg"));
  EXPECT_FALSE(log::contains("Profile Saved"));

  auto score = online().leaderboards().add_score("Player_Score", 120);
  ASSERT_TRUE(until([&] { return score.done(); }));
  tap("Canvas/Home/Profile");
  const std::string row = "Canvas/ProfilePage/Top10/Frame/Board/Rank";
  ASSERT_TRUE(until([&] { return !text(row + "1/Points").empty(); })) << "the board was not read";
  EXPECT_TRUE(shown(row + "1"));
  EXPECT_FALSE(shown(row + "2"));
  EXPECT_EQ(text(row + "1/Points"), "0");
  EXPECT_FALSE(text(row + "1/Name").empty());
  tap(row + "1");
  EXPECT_TRUE(shown("Canvas/ProfilePage/OtherProfile_mc/My_Info"));
  EXPECT_EQ(text("Canvas/ProfilePage/OtherProfile_mc/My_Info/Rank"), "Rank-1");
  tap("Canvas/ProfilePage/OtherProfile_mc/My_Info/Close");
  h_->run_seconds(0.6f);
  EXPECT_EQ(obj("Canvas/ProfilePage/OtherProfile_mc/My_Info")->local_scale().x, 0.0f);
  tap(row + "1");  // opens again at full size
  EXPECT_EQ(obj("Canvas/ProfilePage/OtherProfile_mc/My_Info")->local_scale().x, 1.0f);
  tap("Canvas/ProfilePage/OtherProfile_mc/My_Info/Close");
  h_->run_seconds(0.6f);
  tap("Canvas/ProfilePage/Back");
  EXPECT_TRUE(shown("Canvas/Home/Leaderboard_btn"));
  tap("Canvas/Home/Leaderboard_btn");
  EXPECT_TRUE(shown("Canvas/ProfilePage"));
}

TEST_F(AppFlow, TheHomePageSharesAndWritesToSupport) {
  start();
  to_home();
  tap("Canvas/Home/Share");
  h_->run_seconds(1);
  ASSERT_EQ(online().device().shares().size(), 1u);
  tap("Canvas/Home/Support");
  ASSERT_FALSE(online().device().opened_urls().empty());
  EXPECT_EQ(online().device().opened_urls().back().url.rfind(
                "mailto:support@escape-rooms.example?cc=help@escape-rooms.example&subject=Contacting%20Support", 0),
            0u)
      << online().device().opened_urls().back().url;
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
  fs::copy_file(er::test::content_dir() + "/scenes/main_scene.json", source_ / "main_scene.json");
  start();
  to_home();
  open_level_1();
  ASSERT_TRUE(until([&] { return shown("Canvas/Levels/Download/Close"); })) << "no Close button";
  tap("Canvas/Levels/Download/Close");
  EXPECT_FALSE(shown("Canvas/Levels/Download"));
  EXPECT_FALSE(level_open());
  EXPECT_TRUE(shown("Canvas/Levels"));
}

// Every page drawn offscreen, the results page after level 1 played through,
// to look at: into $ER_SHOT_DIR when set, else the data folder.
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
  ASSERT_TRUE(until([&] { return shown("Canvas/Home"); }));
  h_->step(3);
  shot("daily_reward");
  tap("Canvas/DailyReward/Close");
  shot("weekly");
  to_home();
  h_->run_seconds(2.5f);
  shot("home");
  tap("Canvas/Home/Tasks");
  shot("tasks");
  tap("Canvas/Tasks/Back");
  tap("Canvas/Home/Shop");
  tap("Canvas/Shop/Trade/Offer_bulb1");
  shot("trade_refused");
  tap("Canvas/Shop/Back");
  back_key();
  ASSERT_TRUE(shown("Canvas/Exit"));
  shot("exit");
  tap("Canvas/Exit/No");
  auto score = online().leaderboards().add_score("Player_Score", 120);
  ASSERT_TRUE(until([&] { return score.done(); }));
  tap("Canvas/Home/Profile");
  h_->step(3);
  h_->run_seconds(0.5f);
  shot("profile");
  tap("Canvas/ProfilePage/Top10/Frame/Board/Rank1");
  shot("other_player");
  tap("Canvas/ProfilePage/OtherProfile_mc/My_Info/Close");
  h_->run_seconds(0.6f);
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
  r.set_enabled(false);  // the level played through undrawn
  tap_play();
  ASSERT_NO_FATAL_FAILURE(finish_level_1());
  h_->run_seconds(3.2f);
  r.set_enabled(true);
  shot("results");
}

}  // namespace
}  // namespace er::test
