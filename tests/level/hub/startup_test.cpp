// Level start-up: renewed state, measured scene, save file, screen fit and
// what carries over to the next level of the same run.
#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <functional>

#include "level/hub/audio_manager.h"
#include "tests/level/level_fixture.h"
#include "platform/motion/input.h"
#include "platform/draw/ui.h"

namespace er::test {
namespace {

using StartupTest = LevelTest;

TEST_F(StartupTest, WithoutSaveFileWritesFreshFileAndShowsTitle) {
  // Leftovers of an earlier level must not survive the start-up.
  Global::obj_arr[5] = true;
  // These statics belong to the program and not to a scene, so start-up has to renew them itself.
  // The set mixes saved members with ones outside the save record, such as zoom_arr and
  // mouse_enabled.
  Global::inv_arr = {3, 9};
  Global::gameTime = 42;
  Global::gameStatus = "game_start";
  Global::zoom_arr = {2, 3};
  Global::mouse_enabled = false;

  Global* g = open_level();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->global_init);
  EXPECT_FALSE(g->testing);
  EXPECT_TRUE(log::contains("save file not exist"));
  // The save file by its name: the data folder (the home folder) stays out of the log.
  EXPECT_TRUE(log::contains("LevelA.txt"));
  EXPECT_FALSE(log::contains(dir_.string()));

  // Reads the file back from disk: the fresh record must hold the renewed values and not the
  // leftovers, so the statics have to be renewed before the first save.
  auto rec = read_record("LevelA");
  ASSERT_TRUE(rec.has_value());
  EXPECT_EQ(rec->current_bg, 1);
  EXPECT_EQ(rec->inv_arr, (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(rec->story_viewed_arr, (std::vector<StoryEntry>{0}));
  EXPECT_FALSE(rec->obj_arr[5]);
  EXPECT_EQ(rec->gameTime, 0);

  EXPECT_EQ(Global::gameStatus, "ready");
  EXPECT_TRUE(Global::zoom_arr.empty());
  EXPECT_TRUE(Global::mouse_enabled);

  GameObject& root = g->game_object();
  EXPECT_TRUE(root.find("Title")->active_self());
  // Before play starts the title alone is up. Home is active inside a Menu that is not, so it is
  // ready but cannot be seen until the Menu is shown.
  EXPECT_FALSE(root.find("Box")->active_self());
  EXPECT_FALSE(root.find("inventory")->active_self());
  EXPECT_FALSE(root.find("Menu")->active_self());
  EXPECT_TRUE(root.find("Menu/Home")->active_self());
  EXPECT_FALSE(root.find("Menu/Walkthrough")->active_self());
  EXPECT_EQ(Global::Current_Canvas, &root);
  EXPECT_EQ(Global::Coin_static_txt, root.find("Menu/Coin/count"));
  // "Box" sits where "Boxes" is, in the root's local frame.
  EXPECT_EQ(root.find("Box")->position(), root.find("inventory/Boxes")->position());
  // ibox_pos is kept in the root's local frame, while the check above compares world positions.
  // Mixing the two frames would go wrong as soon as the root is scaled to the screen.
  EXPECT_EQ(Global::ibox_pos, root.find("Box")->local_position());
}

TEST_F(StartupTest, WithSaveFileLoadsIt) {
  Global::SaveData saved;
  saved.obj_arr[12] = true;
  saved.inv_arr = {12, 0, 0};
  saved.current_bg = 3;
  saved.gameTime = 77.5f;
  saved.Coin = 40;
  saved.resume = true;
  // The file must exist before the level opens, since start-up decides then between loading and
  // writing a fresh one.
  ASSERT_TRUE(write_file(data_file("LevelA"), saved.encode()));

  open_level();
  EXPECT_TRUE(log::contains("save file exist"));
  EXPECT_TRUE(Global::obj_arr[12]);
  // The loaded list replaces the five default slots and is not merged into them, so the inventory
  // has three entries afterwards.
  EXPECT_EQ(Global::inv_arr, (std::vector<int>{12, 0, 0}));
  EXPECT_EQ(Global::current_bg, 3);
  EXPECT_FLOAT_EQ(Global::gameTime, 77.5f);
  EXPECT_EQ(Global::Coin, 40);  // no player record: the level keeps its own count
  EXPECT_EQ(Global::Coin_static_txt->get_component<Text>()->text, "40");
  EXPECT_TRUE(Global::resume);
}

TEST_F(StartupTest, DamagedSaveFileIsKeptAsideAndReplaced) {
  const std::string kept = data_file("LevelA") + ".damaged";
  // The second round finds the copy of the first already in place, and must overwrite it instead
  // of failing or adding another.
  for (const char* content : {"not a record", "another damaged one"}) {
    ASSERT_TRUE(write_file(data_file("LevelA"), content));
    log::clear();
    open_level();
    EXPECT_TRUE(log::contains("LevelA.txt is damaged", LogLevel::Error));
    EXPECT_TRUE(log::contains("kept the damaged save file as LevelA.txt.damaged", LogLevel::Warning));
    // Treated as absent: a fresh file replaces it, and one copy of the newest
    // damaged file stays beside it.
    auto rec = read_record("LevelA");
    ASSERT_TRUE(rec.has_value());
    EXPECT_EQ(rec->current_bg, 1);
    std::vector<std::uint8_t> copy;
    std::string error;
    ASSERT_EQ(files::read_all(kept, copy, error), files::ReadStatus::Ok) << error;
    EXPECT_EQ(std::string(copy.begin(), copy.end()), content);
    // Counting the folder's entries shows that no temporary file and no second copy is left
    // behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 3);  // content/, file, copy
  }
}

#ifndef __EMSCRIPTEN__  // emscripten's node file system makes no FIFOs
TEST_F(StartupTest, AFifoAtTheSavePathDoesNotHoldUpTheStart) {
  ASSERT_EQ(mkfifo(data_file("LevelA").c_str(), 0600), 0);
  // If start-up blocked on the FIFO the test would hang for good. The alarm signal ends the
  // process after 20 s instead, and alarm(0) calls it off once the level is open.
  alarm(20);  // opening it to read would wait for a writer
  open_level();
  alarm(0);
  EXPECT_TRUE(log::contains("LevelA.txt is not a regular file", LogLevel::Error));
  // Start-up must put a regular file in place of the FIFO; writing into it would block or lose the
  // save just as reading would.
  EXPECT_TRUE(std::filesystem::is_regular_file(data_file("LevelA")));
  EXPECT_TRUE(read_record("LevelA").has_value());
}
#endif

TEST_F(StartupTest, SaveFileNumbersAreBroughtIntoWhatTheLevelHolds) {
  // The fixture level has rooms Bg1 to Bg3 and 8 progress steps.
  struct Case {
    // set spoils one member of an otherwise valid record, fixed looks at the statics after
    // loading, and log is the start of the expected error text after the file name.
    const char* name;
    std::function<void(Global::SaveData&)> set;
    std::function<bool()> fixed;
    const char* log;
  };
  const float huge_time = 1e13f;
  // Numbers out of range go to the nearest bound: room 50 becomes 3, room 0 becomes 1, progress
  // 2147483647 becomes 8. A play time that is not a number has no nearest bound and becomes 0.
  // Inventory ids are dropped instead, so {4, 900, -1, 7} leaves {4, 7}, and an overlong list is
  // cut to 5 + kFlagCount entries.
  const Case cases[] = {
      {"inventory ids", [](auto& d) { d.inv_arr = {4, 900, -1, 7}; },
       [] { return Global::inv_arr == std::vector<int>{4, 7}; }, "inventory item 900 is out of range; dropped"},
      {"inventory longer than the level can hold", [](auto& d) { d.inv_arr.assign(1000, 7); },
       [] { return Global::inv_arr.size() == 5u + Global::kFlagCount; }, "inventory of 1000 entries is too long"},
      {"room past the last", [](auto& d) { d.current_bg = 50; }, [] { return Global::current_bg == 3; },
       "background 50 is out of range (1 to 3); using 3"},
      {"room 0", [](auto& d) { d.current_bg = 0; }, [] { return Global::current_bg == 1; }, "background 0"},
      {"progress past the steps", [](auto& d) { d.progress_count = INT_MAX; },
       [] { return Global::progress_count == 8; }, "progress count 2147483647 is out of range (0 to 8); using 8"},
      {"negative progress", [](auto& d) { d.progress_count = -2; }, [] { return Global::progress_count == 0; },
       "progress count -2"},
      {"negative coins", [](auto& d) { d.Coin = -5; }, [] { return Global::Coin == 0; }, "coin count -5"},
      {"unreachable play time", [&](auto& d) { d.gameTime = huge_time; },
       [] { return Global::gameTime == Global::SaveData::kMaxPlayTime; }, "play time 1e+13 s is out of range"},
      {"negative play time", [](auto& d) { d.gameTime = -5; }, [] { return Global::gameTime == 0; }, "play time -5 s"},
      {"play time not a number", [](auto& d) { d.gameTime = std::nanf(""); }, [] { return Global::gameTime == 0; },
       "play time nan s"},
  };
  for (const Case& c : cases) {
    Global::SaveData saved;
    // The other members hold values within range, so each logged range error comes from the member
    // the case spoils.
    saved.current_bg = 2;
    saved.progress_count = 3;
    saved.Coin = 7;
    saved.gameTime = 61;
    c.set(saved);
    ASSERT_TRUE(write_file(data_file("LevelA"), saved.encode()));
    log::clear();
    Global* g = open_level();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(c.fixed()) << c.name;
    EXPECT_TRUE(log::contains("LevelA.txt: " + std::string(c.log), LogLevel::Error)) << c.name;
    // The id case logs two range errors, for 900 and for -1. The long inventory logs "is too
    // long", which does not contain the counted words, so it expects 0. The remaining cases expect
    // one.
    const std::size_t ranges = std::string(c.name) == "inventory ids" ? 2u : std::string(c.name).starts_with("inventory longer") ? 0u : 1u;
    EXPECT_EQ(log::count("out of range", LogLevel::Error), ranges) << c.name;
    // The fixed numbers show and count without overflow.
    g->game_progress_update();
    EXPECT_GE(Global::game_progress, 0.0f) << c.name;
    EXPECT_LE(Global::game_progress, 1.0f) << c.name;
    EXPECT_FALSE(Global::timer_text(Global::gameTime).empty()) << c.name;
    // The level is closed so that the next case goes through a whole start-up with its own file.
    h.world().unload_scene(g->game_object().scene());
    h.step();
  }
}

TEST_F(StartupTest, GameNameMustBeAPlainFileName) {
  // The name becomes part of the save path. Folder separators could lead out of the data folder,
  // and an empty name, a dot or a space is refused too.
  for (const char* bad : {"../evil", "a/b", "", "name.txt", "sp ace"}) {
    Headless other;
    Json doc = {{"objects", Json::array({{{"name", "Canvas"},
                                          {"components", Json::array({{{"type", "Global"}, {"game_name", bad}}})}}})}};
    log::clear();
    // No step follows the load, so the name is checked while the scene is loading, before
    // save_path is first needed. A refused name is replaced by the default one, and the path is
    // built from that.
    Scene* s = other.world().load_scene_json(doc, "bad_name");
    ASSERT_NE(s, nullptr);
    Global* g = s->find("Canvas")->get_component<Global>();
    EXPECT_TRUE(log::contains("is not a plain name", LogLevel::Error)) << bad;
    EXPECT_EQ(g->game_name, "Ririvi1") << bad;
    EXPECT_EQ(g->save_path(), data_file("Ririvi1"));
  }
}

TEST_F(StartupTest, FitScreenAt1920x1080) {
  Headless big(1920, 1080);
  Scene* s = big.load(level_fixture("level_a.json"));
  ASSERT_NE(s, nullptr);
  big.step();
  Global* g = s->find("Canvas")->get_component<Global>();
  // The factors are 1920 / 1280 and 1080 / 640, worked out separately for each axis, so the level
  // is stretched to fill the screen and does not keep its proportions.
  EXPECT_FLOAT_EQ(g->scaleFactorX, 1.5f);
  EXPECT_FLOAT_EQ(g->scaleFactorY, 1.6875f);
  Vec3 sc = g->game_object().local_scale();
  // The root's scale is the factor times 0.01: 1.5 gives 0.015 and 1.6875 gives 0.016875. Depth
  // keeps the plain 0.01.
  EXPECT_FLOAT_EQ(sc.x, 0.015f);
  EXPECT_FLOAT_EQ(sc.y, 0.016875f);
  EXPECT_FLOAT_EQ(sc.z, 0.01f);
  // The orthographic size is half the view's height: 1080 pixels at 100 per unit are 10.8 units,
  // half of which is 5.4. Both cameras must agree or their layers would not line up.
  EXPECT_FLOAT_EQ(g->gameCamera->orthographic_size, 5.4f);
  EXPECT_FLOAT_EQ(g->SS_Camera->orthographic_size, 5.4f);
}

TEST_F(StartupTest, SecondLevelOfTheRun) {
  Global* a = open_level("level_a.json");
  ASSERT_NE(a, nullptr);
  // The totals come from a scan over numbered object names that stops at 50. Level a's Bg51 is
  // past it, while level b's zoom 50 is just inside.
  EXPECT_EQ(Global::total_bg_count, 3);  // Bg51 lies beyond the scan
  EXPECT_EQ(Global::total_zoom_count, 2);
  EXPECT_EQ(Global::total_inner_count, 4);
  EXPECT_TRUE(Global::new_collect_effect);
  EXPECT_EQ(Global::obj_collect_version, 1);

  Global::book_arr[12] = true;
  Global::area_activated = true;
  Global::book_activated = true;
  Global::obj_arr[3] = true;
  // Six slots instead of the usual five, so the check in level b also shows that the list's length
  // is renewed and not just its contents.
  Global::inv_arr = {3, 0, 0, 0, 0, 0};
  Global::story_viewed_arr = {0, std::string("Dialog_1")};
  h.world().unload_scene(a->game_object().scene());
  h.step();
  EXPECT_EQ(Global::Current_Canvas, nullptr);  // no reference into the unloaded scene

  Global* b = open_level("level_b.json");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Global::total_bg_count, 7);
  EXPECT_EQ(Global::total_zoom_count, 50);  // the scan's last number is found
  // A total is written when the scan finds something, so the 4 from level a stays. Code that reads
  // it in such a level gets the earlier level's number.
  EXPECT_EQ(Global::total_inner_count, 4);  // level b has no item close-ups
  EXPECT_TRUE(Global::new_collect_effect);
  EXPECT_EQ(Global::obj_collect_version, 1);  // "collect_effect" without "v1" keeps it
  EXPECT_FALSE(Global::obj_arr[3]);
  EXPECT_EQ(Global::inv_arr, (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(Global::story_viewed_arr, (std::vector<StoryEntry>{0}));
  // Its first save carries the previous level's book pages and paid flags.
  auto rec = read_record("LevelB");
  ASSERT_TRUE(rec.has_value());
  EXPECT_TRUE(rec->book_arr[12]);
  EXPECT_TRUE(rec->area_activated);
  EXPECT_TRUE(rec->book_activated);
}

TEST_F(StartupTest, LevelWithoutCollectEffect) {
  // Values as an earlier level would leave them. A level without the effect object has to switch
  // them off; keeping them is right only where the object is there without a "v1".
  Global::new_collect_effect = true;
  Global::obj_collect_version = 1;
  Headless other;
  Json doc = {{"objects", Json::array({{{"name", "Canvas"}, {"components", Json::array({{{"type", "Global"}}})}}})}};
  other.world().load_scene_json(doc, "bare");
  other.step();
  EXPECT_FALSE(Global::new_collect_effect);
  EXPECT_EQ(Global::obj_collect_version, 0);
  // A broken scene is logged, and start-up still completes.
  EXPECT_TRUE(log::contains("no \"Box\"", LogLevel::Error));
  EXPECT_TRUE(log::contains("no \"Title\"", LogLevel::Error));
  // The bare scene gives no game_name, so its fresh save goes under the default name. The file's
  // presence shows that start-up ran on past the missing objects.
  EXPECT_TRUE(file_on_disk(data_file("Ririvi1")));
}

TEST_F(StartupTest, LevelStartHooksRunAtEachStart) {
  // Static so that the hook, which captures nothing, can reach it and stays valid if it is kept
  // after the test. It is set to 0 again because a static keeps its count when the test is
  // repeated in one process.
  static int runs = 0;
  runs = 0;
  Global::add_level_start_hook([] { ++runs; });
  open_level();
  EXPECT_EQ(runs, 1);
}

TEST_F(StartupTest, MainSceneLinkAndCoinsFromPlayerRecord) {
  FakeApp app;
  app.coins = 125;
  // The link has to be set before the level opens, since start-up is where the hub picks it up and
  // takes the player's coins from it.
  set_app_link(&app);
  Global* g = open_level();
  EXPECT_EQ(g->GameManager, &app);
  EXPECT_EQ(Global::Coin, 125);

  // Coming back after the app hid the level refreshes the coins.
  app.coins = 130;
  // Coins are read again each time the level is shown, so a change made by the app while the level
  // was hidden is not overwritten by the level's old number.
  g->game_object().set_active(false);
  g->game_object().set_active(true);
  EXPECT_EQ(Global::Coin, 130);

  Global::Coin = 140;
  // One call carries the level's count to the player record, asks for one cloud save and one label
  // update, and writes the level's own file.
  g->Coin_update();
  EXPECT_EQ(app.coins, 140);
  EXPECT_EQ(app.cloud_saves, 1);
  EXPECT_EQ(app.label_updates, 1);
  // The label counts up to the new number over time, so its text is final only after the wait,
  // while the app's count above is right at once.
  h.run_seconds(2.3f);  // the label's count-up
  EXPECT_EQ(g->Coin_txt->get_component<Text>()->text, "140");
  EXPECT_EQ(read_record("LevelA")->Coin, 140);

  // Without the main scene's canvas the level keeps its coins to itself.
  set_app_link(nullptr);
  Global* alone = g;
  // Clearing the link alone is not enough: the hub took its own pointer at start-up, and that one
  // has to go as well.
  alone->GameManager = nullptr;
  Global::Coin = 150;
  alone->Coin_update();
  // The app still has 140 although the level has 150, so nothing was passed on.
  EXPECT_EQ(app.coins, 140);
  EXPECT_EQ(app.cloud_saves, 1);
}

TEST_F(StartupTest, AndroidWritesTheLevelNumber) {
  FakeApp app;
  set_app_link(&app);
  // Set before the level opens, because start-up chooses by platform whether to write the level
  // number and whether the web logo is shown.
  Global::run_platform = Global::RunPlatform::Android;
  Global* g = open_level();
  EXPECT_EQ(g->current_level_txt->get_component<Text>()->text, "7");
  EXPECT_FALSE(g->WebLogo_btn->active_self());
}

TEST_F(StartupTest, BackKeyOpensTheExitDialog) {
  FakeApp app;
  set_app_link(&app);
  Global* g = open_level();
  auto* bank = g->game_object().find("Audio")->get_component<AudioManager>();
  // The hub looks at the key in its update, so a step has to follow the press. The one press gives
  // a click, an "exit" call to the main scene and the exit dialog.
  h.world().service<Input>().press_key(Key::Back);
  h.step();
  EXPECT_TRUE(bank->is_playing("click"));
  EXPECT_EQ(app.main_scene_calls, (std::vector<std::string>{"exit"}));
  EXPECT_EQ(app.exit_dialogs, 1);
  h.world().service<Input>().release_key(Key::Back);
  app.playing = false;
  // A step with the key up makes the next press count as a new one and not as the same key still
  // held.
  h.step();
  h.world().service<Input>().press_key(Key::Back);
  h.step();
  // With the app no longer playing, the main scene gets no second "exit" call, but the dialog
  // still opens.
  EXPECT_EQ(app.main_scene_calls.size(), 1u);
  EXPECT_EQ(app.exit_dialogs, 2);
}

TEST_F(StartupTest, CloseButtonFollowsTheViewState) {
  Global* g = open_level();
  GameObject* close = g->zoom_container->find("zoom_close");
  GameObject* own = g->zoom_container->find("zoom2/zoom_close");
  struct Case {
    bool zoom, inner, full, book;
    int view;
    bool shared_shown, own_shown;
  };
  // The shared button shows in a zoom view unless an item close-up, the full-screen view or the
  // book is open. View 2 has a close button of its own, so there the shared one goes and its own
  // comes up; two at once would never be right.
  const Case cases[] = {
      {false, false, false, false, 1, false, false},
      {true, false, false, false, 1, true, false},
      {true, false, false, false, 2, false, true},
      {true, true, false, false, 1, false, false},
      {true, false, true, false, 1, false, false},
      {true, false, false, true, 1, false, false},
  };
  for (const Case& c : cases) {
    // The own button is switched off before each case so that a true result comes from this step.
    // The shared one is left as the last case had it, so the step must also be able to hide it, as
    // in the third case.
    own->set_active(false);
    Global::zoom = c.zoom;
    Global::inner_open = c.inner;
    Global::zoom_fullscreen = c.full;
    Global::book_open = c.book;
    Global::current_zoom = c.view;
    h.step();
    EXPECT_EQ(close->active_self(), c.shared_shown) << c.zoom << c.inner << c.full << c.book << c.view;
    EXPECT_EQ(own->active_self(), c.own_shown) << c.zoom << c.inner << c.full << c.book << c.view;
  }
  EXPECT_EQ(close->local_scale(), (Vec3{100, 100, 1}));
}

}  // namespace
}  // namespace er::test
