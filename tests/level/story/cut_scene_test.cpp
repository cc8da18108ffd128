// Cut-scenes: started by a trigger with the room hidden, paused at their
// marks and resumed by a tap, skipped, continued, and ending the level.
#include "tests/level/story/story_fixture.h"

namespace er::test {
namespace {

class CutSceneTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    app.watched_file = data_file(kGame);
    set_app_link(&app);
    h.set_dt(0.01f);
    open();
    Global::story_viewed_arr = {0, 3, 4};
  }
  // Enters room 3, whose trigger starts the cut-scene (one frame later).
  void start_cut_scene() {
    enter(3);
    h.step();
  }
  bool room_shown() { return shown("Canvas/inventory") && shown("Canvas/zoom_container") && shown("Canvas/Bg3"); }
  bool room_hidden() { return !shown("Canvas/inventory") && !shown("Canvas/zoom_container") && !shown("Canvas/Bg3"); }
  Animation* anim() { return obj("Canvas/Motion_Picture/cut1")->get_component<Animation>(); }

  FakeApp app;
};

TEST_F(CutSceneTest, PausesAtEachMarkResumesOnATapAndEndsTheLevelOnceAtGameEnd) {
  start_cut_scene();
  EXPECT_TRUE(log::contains("MotionStorycut1"));
  EXPECT_TRUE(room_hidden());
  EXPECT_EQ(saved_story(), (Entries{0, 3, 4, "cut1"}));
  cut()->Motion_Picture_play();  // playing, not paused: ignored
  EXPECT_TRUE(anim()->is_playing());

  h.run_seconds(0.6f);  // the mark at 0.5
  EXPECT_TRUE(cut()->anim_playing);
  EXPECT_FLOAT_EQ(cut()->savedTime, 0.5f);
  EXPECT_FALSE(anim()->is_playing());
  h.run_seconds(1);
  EXPECT_FALSE(shown("Canvas/after"));

  cut()->Motion_Picture_play();
  h.run_seconds(0.55f);
  EXPECT_TRUE(obj("Canvas")->get_component<AudioManager>()->is_playing("thunder_snd"));  // at 0.75
  EXPECT_TRUE(shown("Canvas/after"));  // "end" at 1.0: the follow-up, and a pause
  EXPECT_TRUE(cut()->anim_playing);
  EXPECT_FLOAT_EQ(cut()->savedTime, 1.0f);

  Global::gameTime = 100;
  cut()->Motion_Picture_play();
  h.run_seconds(1.05f);  // "game_end" at 2.0: the level end begins, the progress stays
  EXPECT_FALSE(shown("Canvas/Motion_Picture"));
  EXPECT_TRUE(Global::level_end_begun);
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_TRUE(file_on_disk(data_file(kGame)));
  EXPECT_TRUE(app.finished.empty());
  h.run_seconds(1.1f);  // the completion page 1 s later hands the level over, then resets
  EXPECT_TRUE(shown("Canvas/AndroidComplete"));
  ASSERT_EQ(app.finished.size(), 1u);
  EXPECT_NEAR(app.finished[0], 102.0f, 0.05f);  // 1 s to the mark, 1 s to the page
  EXPECT_FLOAT_EQ(app.finished[0], app.game_time_at_finish);
  EXPECT_TRUE(app.file_at_finish);
  EXPECT_FALSE(file_on_disk(data_file(kGame)));
}

// A level end already under way (a board ended the level) is not started
// again by the mark: one completion page, once.
TEST_F(CutSceneTest, GameEndDuringALevelEndStartsNoSecond) {
  start_cut_scene();
  hub->game_completed();
  h.run_seconds(0.5f);
  cut()->anim_moved("game_end");
  EXPECT_FALSE(shown("Canvas/Motion_Picture"));
  h.run_seconds(0.6f);  // the page of the first end
  EXPECT_TRUE(shown("Canvas/AndroidComplete"));
  EXPECT_FALSE(hub->is_invoking("congrts_page"));
  EXPECT_EQ(app.finished.size(), 1u);
}

TEST_F(CutSceneTest, GameEndAfterTheCompletionPageOrInThePackagedBrowserBuildResetsAtOnce) {
  struct Case {
    const char* name;
    bool page_first;
    bool browser;
    std::size_t recorded;
  };
  for (const Case& c : {Case{"after the completion page", true, false, 1},
                        Case{"packaged browser build", false, true, 0}}) {
    SCOPED_TRACE(c.name);
    reopen();
    app.finished.clear();
    hub->package_build = c.browser;
    Global::run_platform = c.browser ? Global::RunPlatform::Browser : Global::RunPlatform::Desktop;
    if (c.page_first) {
      obj("Canvas/AndroidComplete")->set_active(true);
      h.step();
      hub->SaveGame();  // progress made after the page
    }
    Global::progress_count = 2;
    start_cut_scene();
    cut()->anim_moved("game_end");
    EXPECT_FALSE(shown("Canvas/Motion_Picture") && !c.browser);
    EXPECT_FALSE(file_on_disk(data_file(kGame)));
    EXPECT_EQ(Global::progress_count, 0);
    h.run_seconds(1.5f);
    EXPECT_EQ(app.finished.size(), c.recorded);
    hub->package_build = false;
    Global::run_platform = Global::RunPlatform::Desktop;
  }
}

TEST_F(CutSceneTest, SkipAndContinueBringTheRoomBackAndTheSceneStaysSeen) {
  start_cut_scene();
  h.run_seconds(0.2f);
  cut()->skip_fun();
  EXPECT_FALSE(shown("Canvas/Motion_Picture/cut1"));
  EXPECT_TRUE(room_shown());
  EXPECT_TRUE(shown("Canvas/after"));

  // Seen: after a reopen from the save the trigger does not start it.
  reopen();
  start_cut_scene();
  EXPECT_FALSE(shown("Canvas/Motion_Picture/cut1"));
  EXPECT_TRUE(shown("Canvas/Bg3"));

  // A tap while "Continue" shows ends it, without the follow-up.
  Global::story_viewed_arr = {0};
  obj("Canvas/Bg3")->set_active(false);
  obj("Canvas/Motion_Picture/cut1")->set_active(true);
  h.step();
  obj("Canvas/Motion_Picture/cut1/Continue")->set_active(true);
  cut()->Motion_Picture_play();
  EXPECT_FALSE(shown("Canvas/Motion_Picture/cut1"));
  EXPECT_TRUE(room_shown());
  EXPECT_FALSE(shown("Canvas/after"));
}

}  // namespace
}  // namespace er::test
