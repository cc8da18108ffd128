// The levels page, the level launcher, level end and the results page.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "tests/shell/levels/levels_fixture.h"

namespace er::test {
namespace {

class LauncherTest : public LevelsTest {
 protected:
  void SetUp() override {
    LevelsTest::SetUp();
    open_menus();
  }
  // Opens game 1's page with level n open and presses it until it is loaded.
  void play(int n = 1) {
    if (n > 1) set_status("1", n, "unlocked");
    open_game(1);
    press_level(n);
    until_loaded();
    ASSERT_TRUE(Level_Script::isSceneLoaded);
  }
  // Opens game 1's page and presses level 1 with the services' answers
  // held, until its scene load is under way.
  void press_and_hold_the_load() {
    open_game(1);
    auto& requests = online().requests();
    requests.hold_answers(true);
    press_level(1);
    until([&] {
      if (Level_Script::isLoading) return true;
      requests.release_all();
      return false;
    });
    ASSERT_TRUE(Level_Script::isLoading);
  }
  void finish_level(float seconds) {
    Global::previous_gameTime = seconds;
    GameManager::level_fininshed();
    run_seconds(0.2f);
  }
};

TEST_F(LauncherTest, PageShowsEachLevelsStateAndZigzags) {
  set_status("1", 1, "completed");
  set_status("1", 2, "unlocked");
  set_status("1", 3, "Strange");
  game("1")->LastPlayedSubLevels = 2;
  open_game(1);
  ASSERT_TRUE(shown("Canvas/Levels"));
  struct Row {
    int n;
    bool lock, complete, not_available, last;
  };
  const Row rows[] = {{1, false, true, false, false}, {2, false, false, false, true}, {3, false, false, false, false},
                      {4, true, false, false, false}, {6, false, false, true, false}, {7, true, false, false, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.n);
    const std::string b = level_path(r.n);
    EXPECT_TRUE(shown(b));
    EXPECT_EQ(text(b + "/Game_num"), std::to_string(r.n));
    EXPECT_TRUE(shown(b + "/Game_num"));
    EXPECT_EQ(shown(b + "/lock"), r.lock);
    EXPECT_EQ(shown(b + "/complete"), r.complete);
    EXPECT_EQ(shown(b + "/Not_Available"), r.not_available);
    EXPECT_EQ(shown(b + "/last"), r.last);
    const Vec3 p = obj(b)->local_position();
    EXPECT_EQ(p.x, 150.0f * r.n);
    EXPECT_EQ(p.y, r.n % 2 ? 135.0f : -135.0f);
  }
  EXPECT_EQ(obj("Canvas/Levels/Viewport/Content")->get_component<RectTransform>()->width, 1250);
  EXPECT_FALSE(shown(level_path(0)));
  // The last level played is centred; with none the page keeps its last centre.
  auto content_x = [&] { return obj("Canvas/Levels/Viewport/Content")->local_position().x; };
  // Level 2 lies within the first screen: the scroll stays at the left end.
  EXPECT_EQ(content_x(), (1250 - 800) / 2);
  set_status("1", 7, "unlocked");
  game("1")->LastPlayedSubLevels = 7;
  open_game(1);
  EXPECT_FLOAT_EQ(content_x(), 225 - 0.95f * 450);
  game("1")->LastPlayedSubLevels = 0;
  open_game(1);
  EXPECT_FLOAT_EQ(content_x(), 225 - 0.95f * 450);
  EXPECT_FALSE(shown(level_path(7) + "/last"));
  set_status("1", 7, "locked");

  // A blocked level opens nothing; the button keeps no handler from another game.
  set_status("1", 6, "unlocked");
  open_game(1);
  press_level(6);
  EXPECT_FALSE(shown("Canvas/Levels/Download"));
  EXPECT_FALSE(shown("Canvas/Levels/Unlock"));
  // Game 2 has three levels: the rest are hidden.
  open_game(2);
  EXPECT_TRUE(shown(level_path(3)));
  EXPECT_FALSE(shown(level_path(4)));
}

TEST_F(LauncherTest, TheRowReadsLeftToRightWithTheLastLevelPlayedInView) {
  // Seven levels are wider than the page: the last one played comes into
  // view, near the middle where the row allows, from the page's first frame.
  for (int n : {4, 7}) set_status("1", n, "unlocked");
  GameObject* viewport = obj("Canvas/Levels/Viewport");
  const float half = viewport->get_component<RectTransform>()->width / 2;
  auto x_of = [&](int n) { return viewport->inverse_transform_point(obj(level_path(n))->position()).x; };
  struct Case {
    int last;
    float near;  // how far from the middle it may be
  };
  for (const Case c : {Case{7, half - 50}, Case{4, 50}, Case{1, half - 50}}) {
    SCOPED_TRACE(c.last);
    game("1")->LastPlayedSubLevels = c.last;
    open_game(1);
    step(3);
    EXPECT_LE(std::abs(x_of(c.last)), c.near);
    for (int n = 1; n < 7; ++n) EXPECT_FLOAT_EQ(x_of(n + 1) - x_of(n), 150) << n;
  }
}

TEST_F(LauncherTest, UnlockingCostsTheKeysOnlyWhenThereAreEnough) {
  struct Case {
    int keys;
    bool unlocked;
  };
  for (const Case c : {Case{4, false}, Case{5, true}, Case{6, true}}) {
    SCOPED_TRACE(c.keys);
    set_status("1", 2, "Locked");
    set_keys(c.keys);
    show(obj("Canvas/Levels/NoKeys"), false);
    open_game(1);
    press_level(2);
    ASSERT_TRUE(shown("Canvas/Levels/Unlock"));
    EXPECT_EQ(text("Canvas/Levels/Unlock/Key_txt"), "5");
    EXPECT_FALSE(shown("Canvas/Levels/Download"));
    launcher()->unlock_level_fun("purchase");
    EXPECT_EQ(status("1", 2), c.unlocked ? "unlocked" : "Locked");
    EXPECT_EQ(GameManager::Player_Info->Player_Key, c.unlocked ? c.keys - 5 : c.keys);
    EXPECT_EQ(shown("Canvas/Levels/NoKeys"), !c.unlocked);
    EXPECT_FALSE(shown("Canvas/Levels/Unlock"));
    if (c.unlocked) {
      EXPECT_FALSE(shown(level_path(2) + "/lock"));
    }
    EXPECT_FALSE(Level_Script::isLoading || Level_Script::isSceneLoaded) << "unlocking starts nothing";
    // A second purchase of an open level takes nothing.
    const int keys = GameManager::Player_Info->Player_Key;
    launcher()->unlock_level_fun("purchase");
    launcher()->unlock_level_fun("other");
    EXPECT_EQ(GameManager::Player_Info->Player_Key, keys);
  }
}

TEST_F(LauncherTest, LaunchDownloadsLoadsAndSwitchesTheMainSceneOff) {
  open_game(1);
  press_level(1);
  EXPECT_TRUE(shown("Canvas/Levels/Download"));
  EXPECT_FALSE(shown("Canvas/Levels/Download/Close"));
  EXPECT_EQ(Level_Script::game_sceneName, "manor_L1");
  until_loaded();
  ASSERT_TRUE(Level_Script::isSceneLoaded);
  EXPECT_TRUE(level_open());
  EXPECT_FALSE(shown("Canvas"));
  EXPECT_FALSE(shown("Main Camera"));
  EXPECT_FALSE(shown("EventSystem"));
  EXPECT_FALSE(shown("Canvas/Levels/Download"));
  EXPECT_TRUE(GameManager::playing_game_area);
  EXPECT_EQ(game("1")->LastPlayedSubLevels, 1);
  EXPECT_EQ(read_app_file()->global_server_json_str, GameManager::global_server_json_str);
  EXPECT_NE(GameManager::global_server_json_str.find("\"LastPlayedSubLevels\": 1"), std::string::npos);

  // The level takes taps on its own event system.
  tap_at(obj("LevelCanvas/Tap"));
  EXPECT_EQ(Tap_Probe::taps, 1);

  // Pressing a level while one is open changes nothing.
  launcher()->level_open_fun(2, "1");
  EXPECT_EQ(Level_Script::current_level_num, 1);
  EXPECT_EQ(world().scenes().size(), 2u);

  // Home: the canvas and camera at once, input once the unload is done.
  GameManager::goto_main_scene("home");
  EXPECT_TRUE(shown("Canvas"));
  EXPECT_TRUE(shown("Main Camera"));
  EXPECT_FALSE(GameManager::playing_game_area);
  run_seconds(0.2f);
  EXPECT_FALSE(level_open());
  EXPECT_TRUE(shown("EventSystem"));
  EXPECT_FALSE(Level_Script::isSceneLoaded);

  // The scene is cached now: it loads at once and "Close" never shows.
  open_game(1);
  press_level(1);
  EXPECT_FALSE(shown("Canvas/Levels/Download/Close"));
  EXPECT_FALSE(shown("Canvas/Levels/Download/Bar"));
  until_loaded();
  EXPECT_TRUE(Level_Script::isSceneLoaded);
}

TEST_F(LauncherTest, APressWhileLoadingStartsNoSecondLoad) {
  ASSERT_NO_FATAL_FAILURE(press_and_hold_the_load());
  auto& requests = online().requests();
  set_status("1", 2, "unlocked");
  launcher()->level_open_fun(2, "1");
  launcher()->Load_Game();
  EXPECT_EQ(Level_Script::current_level_num, 1);
  requests.hold_answers(false);
  requests.release_all();
  until_loaded();
  run_seconds(0.3f);
  int levels = 0;
  for (const auto& s : world().scenes()) levels += s->name() == "level";
  EXPECT_EQ(levels, 1);
}

TEST_F(LauncherTest, ACancelWhileLoadingOpensNoLevel) {
  ASSERT_NO_FATAL_FAILURE(press_and_hold_the_load());
  launcher()->download_cancel();
  EXPECT_TRUE(log::contains("Scene load canceled as object is disabled."));
  EXPECT_FALSE(shown("Canvas/Levels/Download"));
  online().requests().hold_answers(false);
  online().requests().release_all();
  run_seconds(0.5f);
  EXPECT_FALSE(level_open());
  EXPECT_FALSE(Level_Script::isSceneLoaded);
  EXPECT_TRUE(shown("Canvas/Levels"));
  EXPECT_TRUE(shown("Main Camera"));
  EXPECT_FALSE(GameManager::playing_game_area);
  // The level opens on the next press.
  press_level(1);
  until_loaded();
  EXPECT_TRUE(level_open());
  EXPECT_FALSE(shown("Canvas"));
}

TEST_F(LauncherTest, EveryFailureLeavesAWayBack) {
  struct Case {
    services::Op op;
    bool failed_text;
  };
  for (const Case c : {Case{services::Op::ContentSize, false}, Case{services::Op::ContentDownload, true},
                       Case{services::Op::ContentLoad, true}}) {
    SCOPED_TRACE(std::string(services::op_name(c.op)));
    std::filesystem::remove_all(online().content().cache_folder());
    online().requests().fail(c.op, {services::ErrorKind::Request, 0, "injected"}, 1);
    open_game(1);
    press_level(1);
    until([&] { return shown("Canvas/Levels/Download/Close"); });
    step(2);  // the page's frames after the failure keep its text
    EXPECT_FALSE(Level_Script::isSceneLoaded);
    EXPECT_FALSE(Level_Script::isLoading);
    EXPECT_TRUE(shown("Canvas/Levels/Download/Close"));
    if (c.failed_text) {
      EXPECT_EQ(text("Canvas/Levels/Download/Percent"), "<color=red>Download Failed</color>");
    }
    EXPECT_TRUE(log::contains("injected", LogLevel::Error));
    obj("Canvas/Levels/Download/Close")->get_component<Button>()->click();
    step();
    EXPECT_FALSE(shown("Canvas/Levels/Download"));
    log::clear();
  }
  // A key that is no plain name fails the size query at once.
  Level_Script::game_sceneName = "../manor_L1";
  launcher()->CheckDownloadStatus();
  EXPECT_TRUE(shown("Canvas/Levels/Download/Close"));
  EXPECT_EQ(text("Canvas/Levels/Download/Percent"), "<color=red>Download Failed</color>");
  EXPECT_TRUE(log::contains("[CheckDownloadStatus] Error: ", LogLevel::Error));
  launcher()->download_cancel();
  EXPECT_FALSE(shown("Canvas/Levels/Download"));

  // A failed unload still gives the main scene back.
  online().requests().fail(services::Op::ContentUnload, {services::ErrorKind::Failed, 0, "injected"}, 1);
  play();
  GameManager::goto_main_scene("home");
  run_seconds(0.3f);
  EXPECT_TRUE(log::contains("[Unload_Game] Error", LogLevel::Error));
  EXPECT_FALSE(Level_Script::isSceneLoaded);
  EXPECT_TRUE(shown("Canvas"));
  EXPECT_TRUE(shown("Main Camera"));
  EXPECT_TRUE(shown("EventSystem"));
}

TEST_F(LauncherTest, ScoreAndStars) {
  struct Case {
    float t;
    int score, stars;
  };
  const Case cases[] = {{0.4f, 10000, 3}, {754.9f, 9246, 3}, {900, 9100, 2},    {1800, 8200, 1},
                        {9999.5f, 1, 1},  {10000, 100, 1},   {12345, 100, 1},  {NAN, 100, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(Level_Completed_Script::score_for(c.t), c.score) << c.t;
    if (std::isfinite(c.t)) {
      EXPECT_EQ(Level_Completed_Script::stars_for(c.t), c.stars) << c.t;
    }
  }
}

TEST_F(LauncherTest, LevelEndUnlocksCountsAndShowsTheResultsOnce) {
  auto& st = GameManager::Player_Info->Player_Status;
  const auto before = st;
  play(1);
  finish_level(754.9f);
  EXPECT_FALSE(level_open());
  EXPECT_FALSE(GameManager::playing_game_area);
  EXPECT_EQ(status("1", 1), "completed");
  EXPECT_EQ(status("1", 2), "unlocked");
  EXPECT_TRUE(shown("Canvas/Levels/Results"));
  EXPECT_EQ(text("Canvas/Levels/Results/Time"), "Time : 00:12:34");
  EXPECT_EQ(text("Canvas/Levels/Results/Score"), "Score : 9246");
  EXPECT_TRUE(shown("Canvas/Levels/Results/Next"));
  EXPECT_FALSE(shown(level_path(2) + "/lock"));
  run_seconds(3.2f);
  EXPECT_TRUE(shown("Canvas/Levels/Results/Star3"));
  EXPECT_EQ(st[1], before[1] + 1);
  EXPECT_EQ(st[2], before[2] + 1);
  EXPECT_EQ(st[3], before[3]);
  EXPECT_EQ(st[6], before[6] + 3);
  EXPECT_EQ(st[7], before[7]);
  EXPECT_EQ(st[8], before[8] + 1);
  EXPECT_EQ(GameManager::player_score, 100);
  run_seconds(0.5f);
  EXPECT_EQ(score("Player_Score"), 100);

  // Shown again: the same results, nothing counted or sent again.
  show(obj("Canvas/Levels/Results"), false);
  show(obj("Canvas/Levels/Results"), true);
  run_seconds(3.5f);
  EXPECT_EQ(st[6], before[6] + 3);
  EXPECT_EQ(score("Player_Score"), 100);

  // A replay whose next level is open counts only the stars.
  obj("Canvas/Levels/Results")->get_component<Level_Completed_Script>()->Replay_game();
  until_loaded();
  ASSERT_TRUE(Level_Script::isSceneLoaded);
  finish_level(2000);
  run_seconds(1.5f);
  EXPECT_EQ(st[1], before[1] + 1);
  EXPECT_EQ(st[6], before[6] + 4);
  EXPECT_EQ(score("Player_Score"), 200);

  // Next opens level 2.
  obj("Canvas/Levels/Results")->get_component<Level_Completed_Script>()->Next_game();
  until_loaded();
  EXPECT_EQ(Level_Script::current_level_num, 2);
  EXPECT_EQ(Level_Script::game_sceneName, "manor_L2");
}

TEST_F(LauncherTest, LevelEndCountersByGameAndTime) {
  auto& st = GameManager::Player_Info->Player_Status;
  constexpr int kTop = std::numeric_limits<std::int32_t>::max();
  struct Case {
    int game;
    float t;
    std::vector<int> raised;  // counters other than the stars' (6) that go up by 1
    bool at_top = false;      // every counter starts at the 32-bit limit and stays there
  };
  const Case cases[] = {
      {1, 719.9f, {1, 2, 7, 8}},
      {1, 720, {1, 2, 8}},  // a quick finish is below 720 s
      {1, 1200, {1, 2}},    // and a level-time finish below 1200 s
      {2, 100, {1, 3, 7, 8}},  // game 2's completions are not game 1's
      {1, 100, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.game) + " " + std::to_string(c.t));
    const std::string id = std::to_string(c.game);
    set_status(id, 1, "unlocked");
    set_status(id, 2, "locked");
    if (c.at_top) std::fill(st.begin(), st.end(), kTop);
    const auto before = st;
    open_game(c.game);
    press_level(1);
    until_loaded();
    ASSERT_TRUE(Level_Script::isSceneLoaded);
    finish_level(c.t);
    for (std::size_t i = 0; i < st.size(); ++i) {
      if (i == 6) continue;
      const bool up = std::find(c.raised.begin(), c.raised.end(), static_cast<int>(i)) != c.raised.end();
      EXPECT_EQ(st[i], before[i] + (up ? 1 : 0)) << "Player_Status[" << i << "]";
    }
    run_seconds(3.5f);
    if (c.at_top) {
      EXPECT_EQ(st[6], kTop);
    }
    show(obj("Canvas/Levels/Results"), false);
  }
}

TEST_F(LauncherTest, TheStarsComeOneASecond) {
  play(1);
  finish_level(100);
  run_seconds(3.5f);
  GameObject* page = obj("Canvas/Levels/Results");
  auto stars = [&] {
    int n = 0;
    for (int s = 1; s <= 3; ++s) n += shown("Canvas/Levels/Results/Star" + std::to_string(s));
    return n;
  };
  struct Case {
    float t;
    int stars;
  };
  for (const Case& c : {Case{100, 3}, Case{1000, 2}, Case{2000, 1}}) {
    SCOPED_TRACE(c.t);
    show(page, false);
    Global::previous_gameTime = c.t;
    show(page, true);
    EXPECT_EQ(stars(), 0);
    for (int s = 1; s <= 3; ++s) {
      run_seconds(s == 1 ? 0.9f : 0.8f);
      EXPECT_EQ(stars(), std::min(s - 1, c.stars)) << "just before second " << s;
      run_seconds(0.2f);
      EXPECT_EQ(stars(), std::min(s, c.stars)) << "just after second " << s;
    }
  }
}

TEST_F(LauncherTest, TheLastLevelHasNoNext) {
  for (int n = 2; n <= 7; ++n) set_status("1", n, "completed");
  const int first = GameManager::Player_Info->Player_Status[1];
  play(7);
  finish_level(100);
  EXPECT_EQ(status("1", 7), "completed");
  EXPECT_FALSE(shown("Canvas/Levels/Results/Next"));
  EXPECT_EQ(GameManager::Player_Info->Player_Status[1], first);
}

TEST_F(LauncherTest, NoNextBeforeALevelThatIsNotOutYet) {
  struct Case {
    int n;
    bool next;
  };
  std::filesystem::copy_file(source_ / "manor_L1.json", source_ / "manor_L5.json");
  for (const Case c : {Case{3, true}, Case{5, false}}) {  // level 6 is blocked
    SCOPED_TRACE(c.n);
    play(c.n);
    finish_level(100);
    EXPECT_EQ(shown("Canvas/Levels/Results/Next"), c.next);
    show(obj("Canvas/Levels/Results"), false);
  }
}

TEST_F(LauncherTest, BackKeyInAndOutOfALevel) {
  GameManager* gm = obj("Canvas")->get_component<GameManager>();
  // In the menus: "click" and the exit dialog; "no" stays in the menus.
  world().service<Input>().press_key(Key::Back);
  step();
  world().service<Input>().release_key(Key::Back);
  EXPECT_TRUE(shown("Canvas/Exit"));
  EXPECT_TRUE(obj("Sounds")->get_component<AudioManager>()->is_playing("click"));
  gm->exit_no_fun();
  EXPECT_FALSE(shown("Canvas/Exit"));
  EXPECT_TRUE(shown("Canvas"));

  play(1);
  Global::Current_Canvas = obj("LevelCanvas");
  gm->on_application_focus(true);
  // The level's back key: the level canvas hides, the main canvas shows the dialog.
  GameManager::goto_main_scene("exit");
  EXPECT_FALSE(shown("LevelCanvas"));
  EXPECT_TRUE(shown("Canvas"));
  EXPECT_TRUE(shown("Canvas/Exit"));
  EXPECT_FALSE(shown("EventSystem"));
  // The dialog takes taps through the level's event system.
  tap_at(obj("Canvas/Exit/No"));
  EXPECT_FALSE(shown("Canvas/Exit"));
  EXPECT_TRUE(shown("LevelCanvas"));
  EXPECT_FALSE(shown("Canvas"));
  EXPECT_FALSE(shown("Main Camera"));
  EXPECT_TRUE(GameManager::playing_game_area);
  EXPECT_TRUE(obj("Sounds")->get_component<AudioManager>()->is_playing("close"));

  // After a completed level the back key stays in the menus.
  finish_level(50);
  world().service<Input>().press_key(Key::Back);
  step();
  world().service<Input>().release_key(Key::Back);
  EXPECT_TRUE(shown("Canvas/Exit"));
  gm->exit_no_fun();
  EXPECT_TRUE(shown("Canvas"));
  EXPECT_FALSE(GameManager::playing_game_area);
}

TEST_F(LauncherTest, SoundModesPauseAndFocus) {
  GameManager* gm = obj("Canvas")->get_component<GameManager>();
  auto* bank = obj("Sounds")->get_component<AudioManager>();
  GameObject* music = obj("Canvas/Music");
  struct Step {
    int mode;
    bool click, bg;
  };
  // Each press steps the mode and saves it.
  for (const Step s : {Step{2, true, false}, Step{3, false, false}, Step{1, true, true}}) {
    SCOPED_TRACE(s.mode);
    bank->Stop_Sound("Bg_snd");
    bank->Stop_Sound("click");
    gm->click_fun(music);
    EXPECT_EQ(GameManager::sound_val, s.mode);
    EXPECT_EQ(read_app_file()->sound_val, s.mode);
    if (s.mode != 1) {
      EXPECT_FALSE(bank->is_playing("Bg_snd")) << "modes 2 and 3 start no music";
    }
    bank->Stop_Sound("Bg_snd");
    gm->Play_Sound("click");
    gm->Play_Sound("Bg_snd");
    EXPECT_EQ(bank->is_playing("click"), s.click);
    EXPECT_EQ(bank->is_playing("Bg_snd"), s.bg);
  }
  // Effects off silences the music too.
  GameManager::vfx_sound = 0;
  bank->Stop_Sound("Bg_snd");
  gm->Play_Sound("Bg_snd");
  EXPECT_FALSE(bank->is_playing("Bg_snd"));
  GameManager::vfx_sound = 1;
  // Other objects only log.
  gm->click_fun(obj("Canvas/SFX"));
  EXPECT_EQ(GameManager::sound_val, 1);

  // The level-sound switches flip their looks and the hub's flags only.
  gm->sound_control(music);
  EXPECT_FALSE(shown("Canvas/Music/on"));
  EXPECT_TRUE(shown("Canvas/Music/off"));
  EXPECT_FALSE(Global::bg_music);
  EXPECT_EQ(Global::main_music_val, 0);
  gm->sound_control(obj("Canvas/SFX"));
  EXPECT_FALSE(Global::vfx_sound);
  gm->sound_control(music);
  EXPECT_TRUE(Global::bg_music);
  EXPECT_EQ(Global::main_music_val, 1);

  world().send_application_focus(false);
  EXPECT_EQ(world().time().time_scale, 0);
  EXPECT_TRUE(gm->isPaused);
  world().send_application_focus(true);
  EXPECT_EQ(world().time().time_scale, 1);
  world().send_application_pause(true);
  EXPECT_EQ(world().time().time_scale, 0);
  EXPECT_TRUE(log::contains("Game Paused..True"));
  world().send_application_pause(false);
  EXPECT_FALSE(gm->isPaused);
}

}  // namespace
}  // namespace er::test
