// The level menu as a player meets it in the game: a view's walkthrough
// page, the sound switches, the coin counter and its pop-up, and Settings, which leaves the level half way
// for the menus, from where the level is opened again and resumed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "level/hub/audio_manager.h"
#include "level/hub/global.h"
#include "shell/manager/game_manager.h"
#include "tests/shell/app/app_run.h"
#include "tests/support/demo_level_play.h"

namespace er::test {
namespace {

class LevelMenu : public AppRun {
 protected:
  static inline const std::string kMenu = "Canvas/Menu/";
  static inline const std::string kLevel1 = kLevels + "Level1";

  bool level_open() { return h_->world().find_scene("level_demo") != nullptr; }
  // From the home page, level 1 of the first game on its title page.
  void open_level_1() {
    tap("Canvas/Home/Play");
    tap("Canvas/Games/Container/Game1");
    ASSERT_TRUE(shown(kLevel1));
    tap(kLevel1);
    ASSERT_TRUE(until([&] { return level_open(); })) << "the level did not open";
    h_->step(3);
  }
  AudioManager* bank() {
    return Global::Current_Canvas ? Global::Current_Canvas->get_component<AudioManager>() : nullptr;
  }
  bool playing(const std::string& sound) { return bank() && bank()->is_playing(sound); }
  bool any_playing() {
    for (const Sound& s : bank()->sounds)
      if (bank()->is_playing(s.name)) return true;
    return false;
  }
  void quiet() {
    for (const Sound& s : bank()->sounds) Global::Stop_Sound(s.name);
  }
  // What a sound switch shows: its "on" or its "off" label.
  std::string switch_shows(const std::string& name) {
    const bool on = shown(kMenu + name + "/on"), off = shown(kMenu + name + "/off");
    return on == off ? "both or neither" : text(kMenu + name + (on ? "/on" : "/off"));
  }
};

TEST_F(LevelMenu, BookSoundSwitchesCoinsAndLeavingBySettingsThenResuming) {
  start();
  to_home();
  ASSERT_NO_FATAL_FAILURE(open_level_1());
  EXPECT_FALSE(shown(kMenu + "Settings"));  // not on the title page
  DemoLevelPlay play(*h_);  // its taps leave time for the input pause after each
  play.start_afresh();
  play.close_intro();
  ASSERT_TRUE(shown("Canvas/Bg1"));

  // The cabinet's view has a walkthrough page: the Book button slides in
  // with the view, opens the page over it and slides out with the view.
  auto book_on_screen = [&] {
    h_->run_seconds(0.6f);  // the slide
    return std::abs(obj(kMenu + "Book")->position().x * 100) < 640;
  };
  EXPECT_FALSE(book_on_screen());
  play.tap(DemoLevelPlay::kHotspot);
  ASSERT_TRUE(shown(LevelPlay::view(1)));
  EXPECT_TRUE(book_on_screen());
  play.tap(kMenu + "Book");
  EXPECT_TRUE(shown("Canvas/zoom_container/books/book1/page"));
  EXPECT_FALSE(shown(LevelPlay::view(1)));
  EXPECT_FALSE(shown(DemoLevelPlay::kClose));
  play.tap("Canvas/zoom_container/books/Book_close");
  EXPECT_FALSE(shown("Canvas/zoom_container/books"));
  EXPECT_TRUE(shown(LevelPlay::view(1)));
  play.tap(DemoLevelPlay::kClose);
  EXPECT_FALSE(book_on_screen());

  // The counter shows the player's coins.
  const int coins = GameManager::Player_Info->Player_Coin;
  EXPECT_EQ(text(kMenu + "Coin/Text"), std::to_string(coins));

  // Music off: the music stops, and the switch says so.
  ASSERT_TRUE(playing("Bg_snd"));
  EXPECT_EQ(switch_shows("Music"), "Music on");
  play.tap(kMenu + "Music");
  EXPECT_FALSE(playing("Bg_snd"));
  EXPECT_EQ(switch_shows("Music"), "Music off");

  // Effects: a step into the next room sounds while they are on, and no
  // later effect plays once they are off.
  quiet();
  play.tap("Canvas/inventory/right_arw");
  ASSERT_TRUE(shown("Canvas/Bg2"));
  EXPECT_TRUE(playing("Bgmove_snd"));
  EXPECT_EQ(switch_shows("SFX"), "Sound on");
  play.tap(kMenu + "SFX");
  EXPECT_EQ(switch_shows("SFX"), "Sound off");
  quiet();
  play.tap("Canvas/inventory/left_arw");
  ASSERT_TRUE(shown("Canvas/Bg1"));
  play.tap(DemoLevelPlay::kHotspot);
  ASSERT_TRUE(shown(LevelPlay::view(1)));
  play.tap(DemoLevelPlay::kClose);
  EXPECT_FALSE(any_playing());
  play.tap(kMenu + "SFX");
  EXPECT_EQ(switch_shows("SFX"), "Sound on");

  // The coin counter opens the coin pop-up over the room; on the desktop
  // its video pays nothing, and it closes back to the room.
  play.tap(kMenu + "Coin");
  EXPECT_TRUE(shown("Canvas/RV_Popup"));
  EXPECT_FALSE(shown("Canvas/Bg1"));
  EXPECT_FALSE(shown("Canvas/Menu"));
  play.tap("Canvas/RV_Popup/panel/Watch");
  EXPECT_FALSE(shown("Canvas/RV_Popup"));
  EXPECT_TRUE(shown("Canvas/Bg1"));
  EXPECT_TRUE(shown(kMenu + "Coin"));
  EXPECT_EQ(GameManager::Player_Info->Player_Coin, coins);
  play.tap(kMenu + "Coin");
  play.tap("Canvas/RV_Popup/panel/Close");
  EXPECT_FALSE(shown("Canvas/RV_Popup"));
  EXPECT_TRUE(shown("Canvas/Bg1"));

  // Home, on the desktop, keeps the player in the level (it only saves).
  play.tap(kMenu + "Home");
  EXPECT_TRUE(level_open());
  EXPECT_TRUE(shown("Canvas/Bg1"));

  // Half way: the cabinet open and its stone held.
  play.open_cabinet();
  ASSERT_TRUE(Global::obj_arr[3]);

  // Settings leaves the level for the levels page, its save file kept.
  play.tap(kMenu + "Settings");
  ASSERT_TRUE(until([&] { return !level_open(); })) << "the level is still open";
  EXPECT_TRUE(shown(kLevel1));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "LevelDemo.txt"));

  // Opened again, the level resumes where it was left: the stone in the
  // strip, the music still off and its switch saying so.
  play.tap(kLevel1);
  ASSERT_TRUE(until([&] { return level_open(); })) << "the level did not open again";
  h_->step(3);
  ASSERT_TRUE(shown("Canvas/Title/Play_Page/Resume"));
  play.tap("Canvas/Title/Play_Page/Resume");
  ASSERT_TRUE(shown("Canvas/Bg1"));
  EXPECT_TRUE(Global::obj_arr[3]);
  EXPECT_NE(std::find(Global::inv_arr.begin(), Global::inv_arr.end(), 3), Global::inv_arr.end());
  EXPECT_TRUE(shown(DemoLevelPlay::kHotspot + "/object"));
  EXPECT_FALSE(playing("Bg_snd"));
  EXPECT_EQ(switch_shows("Music"), "Music off");
  play.tap(kMenu + "Music");
  EXPECT_TRUE(playing("Bg_snd"));
  EXPECT_EQ(switch_shows("Music"), "Music on");
}

}  // namespace
}  // namespace er::test
