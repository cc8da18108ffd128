// Progress, the timer, the level-end sequence and reloading the level.
#include "tests/level/level_fixture.h"
#include "platform/draw/ui.h"

namespace er::test {
namespace {

using ProgressTest = LevelTest;

// Fractions of a second are dropped, never rounded up: 59.9 stays at 59. 3725.4 is 3600 + 120 + 5,
// so 01:02:05. Hours do not wrap at 24 or at 100. A negative time rounds down in each field, so -1
// gives -1 three times.
TEST_F(ProgressTest, TimerTextTable) {
  struct Case {
    float seconds;
    const char* text;
  };
  const Case cases[] = {
      {0, "00:00:00"},       {59.9f, "00:00:59"},       {60.01f, "00:01:00"},
      {3725.4f, "01:02:05"}, {360000, "100:00:00"},      {86399.5f, "23:59:59"},
      {359999.5f, "99:59:59"}, {-1, "-1:-1:-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Global::timer_text(c.seconds), c.text) << c.seconds;
}

// The percentage goes to the nearest whole number and a tie goes to the even one: 37.5 gives 38,
// but 12.5 gives 12 and 0.5 gives 0. The label shows only for 1 to 99, so a fill of 0.005 stays
// hidden although it is not zero.
TEST_F(ProgressTest, ProgressLabelTable) {
  struct Case {
    float fill;
    int percent;
    bool visible;
  };
  const Case cases[] = {
      {0, 0, false}, {1, 100, false}, {0.375f, 38, true}, {0.125f, 12, true}, {0.005f, 0, false}, {0.994f, 99, true},
  };
  for (const Case& c : cases) {
    Global::ProgressView v = Global::progress_view(c.fill, 200);
    EXPECT_EQ(v.percent, c.percent) << c.fill;
    EXPECT_EQ(v.visible, c.visible) << c.fill;
    // The label moves from +100 when empty to -100 when full over a width of 200. A fill of 0.375
    // puts it at 25.
    EXPECT_FLOAT_EQ(v.label_x, 100 - 200 * c.fill) << c.fill;
  }
}

TEST_F(ProgressTest, ProgressFractionAndLabel) {
  Global* g = open_level();  // 8 steps in the fixture
  auto* bar = g->Menu_mc->find("Loader")->get_component<Image>();
  auto* slider = g->Menu_mc->find("Slider")->get_component<Slider>();
  auto* label = g->game_progress_mc->get_component<Text>();
  EXPECT_FALSE(g->game_progress_mc->active_self());  // 0%
  // 3 of 8 steps is 0.375, a value that a float holds exactly, so the bar can be compared with ==
  // once it has arrived.
  Global::progress_count = 3;
  g->progress_testing_show();
  EXPECT_FLOAT_EQ(Global::game_progress, 0.375f);
  EXPECT_TRUE(log::contains("game_progress0.375"));
  // The bar takes about a second to reach its target: half way it must lie strictly between the
  // ends, and after 1.05 s it must have landed.
  h.run_seconds(0.5f);
  EXPECT_GT(bar->fill_amount, 0.0f);
  EXPECT_LT(bar->fill_amount, 0.375f);
  EXPECT_GT(slider->value, 0.0f);  // the display follows the bar, a frame behind
  EXPECT_LE(slider->value, bar->fill_amount);
  h.run_seconds(0.55f);
  EXPECT_EQ(bar->fill_amount, 0.375f);
  EXPECT_EQ(label->text, "38%");
  EXPECT_FLOAT_EQ(slider->value, 0.375f);
  EXPECT_FLOAT_EQ(g->game_progress_mc->local_position().x, 100 - 200 * 0.375f);
  EXPECT_TRUE(g->game_progress_mc->active_self());
  // 8 of 8 steps. At 100% the label is hidden again, as it was at 0%.
  Global::progress_count = 8;
  g->game_progress_update();
  h.run_seconds(1.0f);
  EXPECT_FLOAT_EQ(Global::game_progress, 1.0f);
  EXPECT_FALSE(g->game_progress_mc->active_self());

  g->total_progress_count = 0;  // a broken scene value is not divided by
  g->game_progress_update();
  EXPECT_TRUE(log::contains("total_progress_count must be at least 1", LogLevel::Error));
  // With a total of 0 the fraction is the bare count, 8, as if the divisor were 1, so it can
  // exceed 1.
  EXPECT_FLOAT_EQ(Global::game_progress, 8.0f);
}

TEST_F(ProgressTest, TimerRunsOnlyWhilePlayingAndUnpaused) {
  Global* g = open_level();
  auto* timer = g->timerText->get_component<Text>();
  // A marker text: if the clock wrote to the label on the title page, this would be overwritten.
  timer->text = "title";
  h.run_seconds(2.0f);
  EXPECT_EQ(Global::gameTime, 0);  // title page
  EXPECT_EQ(timer->text, "title");
  Global::gameStatus = "game_start";
  // 59.5 + 0.45 is 59.95 and still reads 59. The next 0.1 s passes 60 and turns the minute.
  Global::gameTime = 59.5f;
  h.run_seconds(0.45f);
  EXPECT_EQ(timer->text, "00:00:59");
  h.run_seconds(0.1f);
  EXPECT_EQ(timer->text, "00:01:00");
  Global::gameTime = 0;
  h.run_seconds(1.0f);
  EXPECT_NEAR(Global::gameTime, 1.0f, 0.02f);
  // At time scale 0 frames still run but game time stands still, so the clock must keep its value.
  h.world().set_time_scale(0);
  h.run_seconds(1.0f);
  EXPECT_NEAR(Global::gameTime, 1.0f, 0.02f);
}

TEST_F(ProgressTest, LevelEndWithoutMainScene) {
  Global* g = open_level();
  Global::gameStatus = "game_start";
  Global::current_bg = 1;
  h.run_seconds(2.5f);
  float played = Global::gameTime;
  Global::resume = true;
  g->game_completed();
  // Input stays off during the wait before the completion page and comes back when the page shows.
  EXPECT_FALSE(Global::mouse_enabled);
  GameObject* page = g->game_object().find("AndroidComplete");
  // What the first frame that draws the page shows as the time.
  struct Drawn {
    bool done = false;
    std::string time, timer;
  };
  // The hook stays with the world and can run after this scope, so it shares ownership of the
  // record instead of pointing at a local.
  auto drawn = std::make_shared<Drawn>();
  // Runs in the render phase, so it sees what is drawn and not a state from the middle of a frame.
  // The done flag keeps the first frame with the page and ignores later ones.
  h.world().add_phase_hook(Phase::Render, [drawn, page, g] {
    if (drawn->done || !page->active_in_hierarchy()) return;
    drawn->done = true;
    drawn->time = page->find("time")->get_component<Text>()->text;
    drawn->timer = g->timerText->get_component<Text>()->text;
  });
  // The page comes about one second after game_completed. At 0.9 s it must still be hidden, and
  // the loop then allows 12 frames for it to appear.
  h.run_seconds(0.9f);
  EXPECT_FALSE(page->active_self());
  for (int i = 0; i < 12 && !page->active_self(); ++i) h.step();
  EXPECT_TRUE(page->active_self());
  ASSERT_TRUE(drawn->done);
  EXPECT_EQ(drawn->time, drawn->timer);
  // The clock keeps running during the wait: 2.5 s of play plus about 1 s is near 3.5, which reads
  // 3.
  EXPECT_EQ(drawn->time, "00:00:03");
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(g->game_object().find("Bg1")->active_self());
  EXPECT_FALSE(g->Menu_mc->active_self());
  // Read before the next step, because the page's start resets the clock and the label may change
  // after it.
  std::string shown = g->timerText->get_component<Text>()->text;
  h.step();  // the page starts
  EXPECT_GT(Global::previous_gameTime, played);
  std::string copied = page->find("time")->get_component<Text>()->text;
  EXPECT_EQ(copied, shown);  // the timer as the page started
  EXPECT_EQ(copied, Global::timer_text(Global::previous_gameTime));
  EXPECT_TRUE(log::contains("<color=magenta>Final...Percentage..value....0</color>"));
  EXPECT_FALSE(file_on_disk(data_file("LevelA")));
  EXPECT_FALSE(Global::resume);
  EXPECT_LT(Global::gameTime, 0.5f);  // reset; the clock runs on until the level is unloaded
}

TEST_F(ProgressTest, LevelEndHandsThePlayTimeToTheApp) {
  FakeApp app;
  // The fake app looks for this file at the moment it is told of the finish, which makes the order
  // of saving, hand-over and deletion visible.
  app.watched_file = data_file("LevelA");
  set_app_link(&app);
  Global* g = open_level();
  // The level is still on its title page, where the clock does not run, so the step below adds
  // nothing to this time.
  Global::gameTime = 930.75f;
  Global::resume = true;
  // Called directly to skip the delay of game_completed. The following step lets the page start
  // and do the hand-over.
  g->congrts_page();
  h.step();
  ASSERT_EQ(app.finished.size(), 1u);
  EXPECT_FLOAT_EQ(app.finished[0], 930.75f);
  EXPECT_FLOAT_EQ(Global::previous_gameTime, 930.75f);
  EXPECT_TRUE(app.file_at_finish);  // saved once more, deleted after the hand-over
  EXPECT_FALSE(file_on_disk(data_file("LevelA")));
}

TEST_F(ProgressTest, PackagedBrowserBuildKeepsThePlayTime) {
  FakeApp app;
  set_app_link(&app);
  Global* g = open_level();
  g->package_build = true;
  Global::run_platform = Global::RunPlatform::Browser;
  Global::gameTime = 61.5f;
  g->congrts_page();
  h.step();
  // The reset of the browser branch runs before the hand-over: the time was taken first.
  EXPECT_EQ(app.game_time_at_finish, 0);
  ASSERT_EQ(app.finished.size(), 1u);
  EXPECT_FLOAT_EQ(app.finished[0], 61.5f);
  EXPECT_FLOAT_EQ(Global::previous_gameTime, 61.5f);
  // The host is told exactly once, in addition to the app.
  EXPECT_EQ(host_sent("game_completed: game_completed"), 1u);
}

TEST_F(ProgressTest, GameEndResetsAndHidesTheCutScene) {
  // A bare scene without menu, timer or completion page: game_end must manage with these few
  // objects.
  const char* scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Global", "game_name": "End"}],
      "children": [{"name": "Motion_Picture"}, {"name": "Title"}]}]})";
  h.load_json(scene);
  h.step();
  Global* g = h.world().find_object("Canvas")->get_component<Global>();
  Global::progress_count = 4;
  g->game_end();
  EXPECT_FALSE(file_on_disk(data_file("End")));
  EXPECT_FALSE(g->game_object().find("Motion_Picture")->active_self());
  // The count was 4 before the call, so the 0 shows that progress is reset before this line is
  // logged.
  EXPECT_TRUE(log::contains("Final...Percentage..value....0"));
}

TEST_F(ProgressTest, GameStartShowsTheBackground) {
  Global* g = open_level();
  GameObject& root = g->game_object();
  // Switched off first, because the static game_start has to find the level and turn its root on
  // by itself.
  root.set_active(false);
  Global::game_start(2);
  EXPECT_EQ(Global::current_bg, 2);
  EXPECT_TRUE(root.active_self());
  EXPECT_TRUE(root.find("Bg2")->active_self());
  EXPECT_TRUE(root.find("inventory")->active_self());
  EXPECT_TRUE(root.find("inventory/Boxes")->active_self());
  Global::game_start(9);
  EXPECT_TRUE(log::contains("no background Bg9", LogLevel::Error));
  Global::game_start(0);
  EXPECT_TRUE(log::contains("background 0 is out of range", LogLevel::Error));
  // The two bad numbers differ: 9 is stored before the missing background is noticed, while 0 is
  // refused before anything is stored, so 9 remains.
  EXPECT_EQ(Global::current_bg, 9);
}

TEST_F(ProgressTest, ReloadSceneReloadsTheLevelNotTheActiveScene) {
  const char* main_scene = R"({"objects": [{"name": "GameManager"}]})";
  h.load_json(main_scene, "main");  // the main scene is the active one
  Global* g = open_level();
  ASSERT_NE(g, nullptr);
  ASSERT_NE(h.world().active_scene()->name(), "level_a");
  // Saved with the flag set, so a reload that kept the old level file or the old static state
  // would bring the flag back.
  Global::obj_arr[4] = true;
  g->SaveGame();
  g->ReloadScene();
  h.step();
  EXPECT_TRUE(log::contains("Reload_Scene"));
  EXPECT_TRUE(log::contains("Data reset complete!"));
  EXPECT_NE(h.world().find_scene("main"), nullptr);
  ASSERT_NE(h.world().find_scene("level_a"), nullptr);
  // Exactly two scenes: the level was replaced, not loaded a second time beside the old one.
  EXPECT_EQ(h.world().scenes().size(), 2u);
  // The canvas is looked up again because g belonged to the scene that was unloaded and must not
  // be used after the reload.
  GameObject* canvas = h.world().find_scene("level_a")->find("Canvas");
  EXPECT_TRUE(canvas->get_component<Global>()->global_init);
  EXPECT_FALSE(Global::obj_arr[4]);
}

}  // namespace
}  // namespace er::test
