// The home page and the pages it opens as a player meets them: its counters,
// name and rank against the player record, the day's pop-ups one at a time,
// buttons clear of each other in both languages, the task list, the level
// tiles' states and the sound controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "level/hub/audio_manager.h"
#include "level/hub/global.h"
#include "platform/backends/sdl/sdl_render.h"
#include "platform/draw/render.h"
#include "platform/draw/ui.h"
#include "platform/motion/camera.h"
#include "platform/services/leaderboards.h"
#include "shell/levels/level_script.h"
#include "shell/manager/game_manager.h"
#include "tests/shell/app/app_run.h"

namespace er::test {
namespace {

class HomePage : public AppRun {
 protected:
  records::Player_Data& record() { return *GameManager::Player_Info; }
  // Once the count-ups and the delayed refresh have run, the home page's
  // counters read the record.
  void expect_counters(const std::string& after) {
    SCOPED_TRACE(after);
    h_->run_seconds(2.5f);
    EXPECT_EQ(text("Canvas/Home/Counters/Keys"), std::to_string(record().Player_Key));
    EXPECT_EQ(text("Canvas/Home/Counters/Coins"), std::to_string(record().Player_Coin));
  }
  // A score the player holds on the board the leaderboard page lists.
  void add_score(double score) {
    auto added = online().leaderboards().add_score("Player_Score", score);
    ASSERT_TRUE(until([&] { return added.done(); }));
    ASSERT_TRUE(added.result().ok());
  }
  void choose_language(const std::string& code) {
    tap("Canvas/Home/Language");
    tap("Canvas/Language/Languages/" + code);
    tap("Canvas/Language/Confirm");
  }
  AudioManager* main_sounds() { return obj("Sounds")->get_component<AudioManager>(); }
  // The level of the games menu's first game, opened from its tile.
  bool level_open() { return h_->world().find_scene("level_demo") != nullptr; }
};

TEST_F(HomePage, TheCountersShowTheRecordAfterEveryChange) {
  start();
  ASSERT_TRUE(until([&] { return shown("Canvas/Home"); }));
  h_->step(3);
  // A first start: the daily reward alone, the weekly calendar after it.
  ASSERT_TRUE(shown("Canvas/DailyReward"));
  EXPECT_FALSE(shown("Canvas/Weekly"));
  tap("Canvas/DailyReward/Key_btn");
  tap("Canvas/DailyReward/Coin_btn");
  expect_counters("the daily reward");
  tap("Canvas/DailyReward/Close");
  ASSERT_TRUE(shown("Canvas/Weekly"));
  EXPECT_FALSE(shown("Canvas/DailyReward"));
  tap("Canvas/Weekly/Day1/Claim");
  EXPECT_FALSE(shown("Canvas/Weekly"));  // a claim closes it
  EXPECT_EQ(record().Player_Key, 5 + 10);
  expect_counters("the weekly reward");

  ASSERT_TRUE(until([&] { return log::contains("Load Success: Rewarded_Android"); }));
  for (const std::string video : {"Video_Keys", "Video_Coins"}) {
    const int before = record().Player_Key + record().Player_Coin;
    tap("Canvas/Home/" + video);
    ASSERT_TRUE(until([&] { return record().Player_Key + record().Player_Coin > before; })) << video;
    expect_counters(video);
  }

  // A player with the keys trades 100 of them for a coin.
  record().Player_Key += 100;
  tap("Canvas/Home/Shop");
  tap("Canvas/Shop/Trade/Offer_bulb1");
  tap("Canvas/Shop/Back");
  expect_counters("a trade");

  // The Lighthouse's level 2 unlocked for 5 keys.
  const int keys = record().Player_Key;
  tap("Canvas/Home/Play");
  tap("Canvas/Games/Container/Game2");
  tap(kLevels + "Level2");
  tap("Canvas/Levels/Unlock/Yes");
  EXPECT_EQ(record().Player_Key, keys - 5);
  tap("Canvas/Levels/Back");
  tap("Canvas/Games/Back");
  ASSERT_TRUE(shown("Canvas/Home"));
  expect_counters("a level unlock");
}

// The name and rank on the home page and the Profile page, and the Profile
// page's top ten, against what the Leaderboard page lists.
TEST_F(HomePage, NameRankAndPointsShowFromTheFirstFrame) {
  start();
  ASSERT_TRUE(until([&] { return shown("Canvas/Home"); }));
  // No name typed: the account's name, as the top ten shows it.
  EXPECT_TRUE(record().Player_Name.empty());
  const std::string name = text("Canvas/Home/Player/Name");
  EXPECT_EQ(name.rfind("Player", 0), 0u) << name;
  EXPECT_EQ(text("Canvas/Home/Player/Rank"), "Rank-101");  // on no board yet
  to_home();
  add_score(500);

  // The next run: the home page's labels from its first frame.
  start();
  ASSERT_TRUE(until([&] { return shown("Canvas/Home"); }));
  EXPECT_EQ(text("Canvas/Home/Player/Name"), name);
  EXPECT_EQ(text("Canvas/Home/Player/Rank"), "Rank-01");
  to_home();
  tap("Canvas/Home/Profile");
  const std::string card = "Canvas/ProfilePage/Card/";
  EXPECT_EQ(text(card + "Name/Text"), name);
  EXPECT_EQ(text(card + "PointsRow/Points"), "500");
  EXPECT_EQ(text(card + "RankRow/Rank"), "Rank-01");
  const std::string top = "Canvas/ProfilePage/Top10/Frame/Board/Rank";
  ASSERT_TRUE(until([&] { return !text(top + "1/Points").empty(); })) << "the top ten was not read";
  EXPECT_TRUE(shown(top + "1"));
  EXPECT_FALSE(shown(top + "2"));
  EXPECT_EQ(text(top + "1/Name"), name);
  EXPECT_EQ(text(top + "1/Points"), "500");
  tap("Canvas/ProfilePage/Back");
  tap("Canvas/Home/Leaderboard");
  const std::string row = "Canvas/Board/Scroll/Content/List/Rank1/";
  ASSERT_TRUE(until([&] { return text(row + "Score") == "500"; })) << text(row + "Score");
  EXPECT_EQ(text(row + "Name"), "You");
}

// Every button's drawn footprint (its rect and its labels as laid out), in
// screen pixels.
struct Box {
  float x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  void add(const Box& o) {
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
  }
};

Box screen_box(const RectTransform& r) {
  Vec3 c[4];
  r.world_corners(c);
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Vec3& w : c) {
    const Vec3 s = Camera::main()->world_to_screen(w);
    b.add({s.x, s.y, s.x, s.y});
  }
  return b;
}

// The text's lines as the renderer lays them out in its rect.
Box text_box(RenderBackend& backend, const Text& t) {
  const auto* r = t.game_object().get_component<RectTransform>();
  Box b = screen_box(*r);
  const float w = b.x1 - b.x0, h = b.y1 - b.y0;
  const float ppu = std::min(r->height > 0 ? h / r->height : 1.0f, r->width > 0 ? w / r->width : 1.0f);
  float width = 0, height = 0;
  for (const TextLine& l : layout_text(backend, t, ppu, t.wrap ? w : 0)) {
    width = std::max(width, l.width);
    height += l.height;
  }
  const int col = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
  const float x = b.x0 + (col == 1 ? (w - width) / 2 : col == 2 ? w - width : 0);
  const float y = b.y0 + (row == 1 ? (h - height) / 2 : row == 2 ? h - height : 0);
  return {std::min(x, b.x0), std::min(y, b.y0), std::max(x + width, b.x1), std::max(y + height, b.y1)};
}

// In both languages, on every page and pop-up: each button's labels fit in
// it, and no two buttons shown together overlap.
TEST_F(HomePage, NoTwoButtonsShownTogetherOverlapInEitherLanguage) {
  start();
  auto backend = SdlRenderBackend::create_offscreen(1280, 640);
  ASSERT_NE(backend, nullptr);
  RenderBackend& measure = *backend;
  h_->world().service<Renderer>().set_backend(std::move(backend));
  ASSERT_TRUE(until([&] { return shown("Canvas/Home"); }));
  h_->step(3);
  int pages = 0;
  // The buttons shown now, by the canvas (page or pop-up) they are drawn on.
  auto check = [&](const std::string& where) {
    SCOPED_TRACE(where);
    ++pages;
    std::map<const GameObject*, std::vector<std::pair<std::string, Box>>> on_canvas;
    for (Button* b : h_->world().find_all_components<Button>()) {
      GameObject& o = b->game_object();
      const auto* rect = o.get_component<RectTransform>();
      if (!o.active_in_hierarchy() || !rect || o.path().rfind("Canvas/", 0) != 0) continue;
      const Box own = screen_box(*rect);
      Box box = own;
      for (Text* t : o.get_components_in_children<Text>()) {
        if (!t->game_object().active_in_hierarchy() || t->text.empty()) continue;
        // Each label is drawn inside its button.
        const Box label = text_box(measure, *t);
        EXPECT_TRUE(label.x0 >= own.x0 - 1 && label.x1 <= own.x1 + 1 && label.y0 >= own.y0 - 1 && label.y1 <= own.y1 + 1)
            << t->game_object().path() << " \"" << t->text << "\"";
        box.add(label);
      }
      const GameObject* canvas = &o;
      while (canvas->parent() && !canvas->get_component<Canvas>()) canvas = canvas->parent();
      on_canvas[canvas].emplace_back(o.path(), box);
    }
    for (const auto& [canvas, buttons] : on_canvas)
      for (std::size_t i = 0; i < buttons.size(); ++i)
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
          EXPECT_FALSE(buttons[i].second.overlaps(buttons[j].second)) << buttons[i].first << " and " << buttons[j].first;
  };
  check("the daily reward");
  tap("Canvas/DailyReward/Close");
  check("the weekly reward");
  to_home();
  // The top-ten button shows once the Profile page has read the board.
  add_score(100);
  tap("Canvas/Home/Profile");
  ASSERT_TRUE(until([&] { return obj("Canvas/Home/Leaderboard_btn")->active_self(); }));
  for (const std::string lang : {"en", "fr"}) {
    SCOPED_TRACE(lang);
    check("the profile page");
    tap("Canvas/ProfilePage/Back");
    check("the home page");
    tap("Canvas/Home/Leaderboard");
    h_->run_seconds(2);
    check("the leaderboard");
    tap("Canvas/Board/Back");
    tap("Canvas/Home/Tasks");
    check("the tasks");
    tap("Canvas/Tasks/Back");
    tap("Canvas/Home/Shop");
    check("the trade");
    tap("Canvas/Shop/Back");
    back_key();
    check("the exit dialog");
    tap("Canvas/Exit/No");
    tap("Canvas/Home/Play");
    check("the games");
    for (const std::string game : {"Game1", "Game2"}) {
      tap("Canvas/Games/Container/" + game);
      check("the levels of " + game);
      tap("Canvas/Levels/Back");
    }
    tap("Canvas/Games/Back");
    tap("Canvas/Home/Language");
    check("the language page");
    tap("Canvas/Language/Languages/" + std::string(lang == "en" ? "fr" : "en"));
    tap("Canvas/Language/Confirm");
    tap("Canvas/Home/Profile");
  }
  EXPECT_EQ(pages, 2 + 2 * 10);
}

// The task list offers only what play can meet, and names the games as the
// games menu does, in both languages.
TEST_F(HomePage, TheTaskListNamesTheGamesAndOnlyTasksThatCanBeMet) {
  start();
  to_home();
  for (const std::string lang : {"en", "fr"}) {
    SCOPED_TRACE(lang);
    if (lang == "fr") choose_language("fr");
    tap("Canvas/Home/Tasks");
    // Achievements 5 and 6 count what nothing raises.
    EXPECT_EQ(obj("Canvas/Tasks/List/Task5"), nullptr);
    EXPECT_EQ(obj("Canvas/Tasks/List/Task6"), nullptr);
    for (int i : {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15})
      EXPECT_TRUE(shown("Canvas/Tasks/List/Task" + std::to_string(i))) << i;
    const std::string game1 = text("Canvas/Games/Container/Game1/OldCell_tns");
    const std::string game2 = text("Canvas/Games/Container/Game2/Lighthouse_tns");
    EXPECT_NE(text("Canvas/Tasks/List/Task3/Ach3_tns").find(game1.substr(game1.find(' ') + 1)), std::string::npos);
    EXPECT_NE(text("Canvas/Tasks/List/Task4/Ach4_tns").find(game2.substr(game2.find(' ') + 1)), std::string::npos)
        << text("Canvas/Tasks/List/Task4/Ach4_tns");
    tap("Canvas/Tasks/Back");
  }
}

TEST_F(HomePage, LevelTilesShowTheirStateAndATapDoesWhatItShows) {
  start();
  to_home();
  struct Tile {
    std::string game;
    int level;
    bool lock, soon;
  };
  // The Old Cell's levels 2 and 3 are not available yet; the Lighthouse's
  // level 2 is locked.
  const Tile tiles[] = {{"Game1", 1, false, false}, {"Game1", 2, false, true}, {"Game1", 3, false, true},
                        {"Game2", 1, false, false}, {"Game2", 2, true, false}};
  tap("Canvas/Home/Play");
  for (const Tile& t : tiles) {
    const std::string tile = kLevels + "Level" + std::to_string(t.level);
    SCOPED_TRACE(tile + " of " + t.game);
    tap("Canvas/Games/Container/" + t.game);
    ASSERT_TRUE(shown(tile));
    EXPECT_TRUE(shown(tile + "/Game_num"));
    EXPECT_EQ(shown(tile + "/lock"), t.lock);
    EXPECT_EQ(shown(tile + "/Not_Available"), t.soon);
    EXPECT_FALSE(shown(tile + "/complete"));
    if (t.lock || t.soon) {
      tap(tile);
      h_->run_seconds(0.5f);
      EXPECT_EQ(shown("Canvas/Levels/Unlock"), t.lock);
      if (t.lock) {
        EXPECT_EQ(text("Canvas/Levels/Unlock/Key_txt"), "5");
        tap("Canvas/Levels/Unlock/No");
      }
      EXPECT_FALSE(shown("Canvas/Levels/Download"));
      EXPECT_FALSE(Level_Script::isLoading || Level_Script::isSceneLoaded);
      EXPECT_TRUE(shown("Canvas/Levels"));
    }
    tap("Canvas/Levels/Back");
  }
}

TEST_F(HomePage, TheSoundButtonAndTheLevelSoundSwitches) {
  start();
  to_home();
  // The app's sound mode: music and effects, effects only, nothing, and back.
  auto click_after_back_key = [&] {
    main_sounds()->Stop_Sound("click");
    h_->world().service<Input>().press_key(Key::Back);
    h_->step();
    const bool played = main_sounds()->is_playing("click");
    h_->world().service<Input>().release_key(Key::Back);
    h_->step(2);
    tap("Canvas/Exit/No");
    return played;
  };
  // The button shows the mode it is in.
  auto shows_mode = [&](int mode) {
    for (int m = 1; m <= 3; ++m)
      if (shown("Canvas/Home/Sound/Music/Mode" + std::to_string(m)) != (m == mode)) return false;
    return true;
  };
  EXPECT_TRUE(shows_mode(1));
  EXPECT_TRUE(click_after_back_key());
  tap("Canvas/Home/Sound/Music");
  EXPECT_TRUE(shows_mode(2));
  EXPECT_TRUE(click_after_back_key());
  tap("Canvas/Home/Sound/Music");
  EXPECT_TRUE(shows_mode(3));
  EXPECT_FALSE(click_after_back_key());
  main_sounds()->Stop_Sound("Bg_snd");
  tap("Canvas/Home/Sound/Music");
  EXPECT_TRUE(shows_mode(1));
  EXPECT_TRUE(main_sounds()->is_playing("Bg_snd"));
  // The mode is kept: the next run's button shows it from the start.
  tap("Canvas/Home/Sound/Music");
  start();
  to_home();
  EXPECT_TRUE(shows_mode(2));
  EXPECT_TRUE(click_after_back_key());
  tap("Canvas/Home/Sound/Music");
  tap("Canvas/Home/Sound/Music");
  EXPECT_TRUE(shows_mode(1));

  // The level sounds: each switch shows its state, and a level opened after
  // the music is switched off plays none.
  for (const std::string sw : {"Music", "SFX"}) {
    const std::string path = "Canvas/Home/LevelSound/" + sw;
    SCOPED_TRACE(sw);
    EXPECT_TRUE(shown(path + "/on"));
    EXPECT_FALSE(shown(path + "/off"));
    tap(path);
    EXPECT_FALSE(shown(path + "/on"));
    EXPECT_TRUE(shown(path + "/off"));
    EXPECT_FALSE(sw == "Music" ? Global::bg_music : Global::vfx_sound);
  }
  tap("Canvas/Home/LevelSound/SFX");
  EXPECT_TRUE(shown("Canvas/Home/LevelSound/SFX/on"));
  EXPECT_TRUE(Global::vfx_sound);
  auto level_music_plays = [&] {
    tap("Canvas/Home/Play");
    tap("Canvas/Games/Container/Game1");
    tap(kLevels + "Level1");
    EXPECT_TRUE(until([&] { return level_open(); }));
    h_->run_seconds(1.5f);
    bool playing = false;
    for (AudioManager* bank : h_->world().find_all_components<AudioManager>())
      if (bank != main_sounds()) playing = playing || bank->is_playing("Bg_snd");
    GameManager::goto_main_scene("home");
    EXPECT_TRUE(until([&] { return !level_open(); }));
    h_->step(3);
    tap("Canvas/Levels/Back");
    tap("Canvas/Games/Back");
    return playing;
  };
  EXPECT_FALSE(level_music_plays());
  tap("Canvas/Home/LevelSound/Music");
  EXPECT_TRUE(shown("Canvas/Home/LevelSound/Music/on"));
  EXPECT_TRUE(level_music_plays());
}

}  // namespace
}  // namespace er::test
