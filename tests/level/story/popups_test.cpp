// Story triggers and the pop-up manager: what opens, over what, what waits,
// what comes back on close, and what a reopened level remembers.
#include "tests/level/story/story_fixture.h"

namespace er::test {
namespace {

class PopupTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    open();
  }
  // The room and the manager's lists as they are for an open pop-up (true) or none.
  void expect_covered(bool open, int bg = 1) {
    EXPECT_EQ(shown("Canvas/Bg" + std::to_string(bg)), !open);
    EXPECT_EQ(shown("Canvas/hud"), !open);
    EXPECT_EQ(shown("Canvas/popups/frame"), open);
    EXPECT_EQ(shown("Canvas/popups/shade"), open);
    EXPECT_EQ(obj("Canvas/popups/backdrop")->get_component<RawImage>()->enabled(), open);
  }
};

TEST_F(PopupTest, TwoTriggersInOneRoomOpenTheirDialoguesOneAfterTheOther) {
  enter(1);  // trigger_a opens dialogue 3 and hides the room with trigger_b and trigger_c
  EXPECT_TRUE(shown("Canvas/popups/dialogue3"));
  EXPECT_EQ(Popup_Manager::current_popup, obj("Canvas/popups/dialogue3"));
  EXPECT_TRUE(manager()->bg_status);
  expect_covered(true);
  EXPECT_EQ(obj("Canvas/popups/backdrop")->get_component<RawImage>()->texture, Popup_Manager::kCaptureTexture);
  h.step();  // the dialogue's own set-up
  EXPECT_EQ(saved_story(), (Entries{0, 3, "dialogue3"}));

  manager()->close_fun();  // the room comes back: trigger_b opens nothing, trigger_c dialogue 4
  EXPECT_FALSE(shown("Canvas/popups/dialogue3"));
  expect_covered(false);
  remove_from_disk(data_file(kGame));
  h.step();
  EXPECT_EQ(log::count("Normal Storydialogue3"), 2u);
  EXPECT_TRUE(shown("Canvas/popups/dialogue4"));
  EXPECT_TRUE(file_on_disk(data_file(kGame)));  // the show saves
  expect_covered(true);
  h.step();
  manager()->close_fun();
  EXPECT_FALSE(shown("Canvas/popups/dialogue4"));
  expect_covered(false);
  EXPECT_EQ(Popup_Manager::current_popup, nullptr);
  manager()->close_fun();  // nothing open: nothing changes
  expect_covered(false);
  EXPECT_EQ(saved_story(), (Entries{0, 3, "dialogue3", 4, "dialogue4"}));

  // Reopened from its save, the room opens neither.
  reopen();
  enter(1);
  h.step();
  EXPECT_FALSE(shown("Canvas/popups/dialogue3"));
  EXPECT_FALSE(shown("Canvas/popups/dialogue4"));
  expect_covered(false);
}

TEST_F(PopupTest, ADialogueAskedForWhileAnotherIsOpenWaitsUntilItCloses) {
  enter(4);
  obj("Canvas/spot")->set_active(true);  // triggers outside the room: both start at once
  h.step();
  EXPECT_TRUE(shown("Canvas/popups/dialogue3"));
  EXPECT_FALSE(shown("Canvas/popups/dialogue4"));
  EXPECT_EQ(manager()->waiting(), std::vector<GameObject*>{obj("Canvas/popups/dialogue4")});
  expect_covered(true, 4);
  h.step();
  manager()->close_fun();  // the room comes back, and dialogue 4 opens over it
  EXPECT_FALSE(shown("Canvas/popups/dialogue3"));
  EXPECT_TRUE(shown("Canvas/popups/dialogue4"));
  EXPECT_TRUE(manager()->bg_status);
  expect_covered(true, 4);
  h.step();
  manager()->close_fun();
  EXPECT_TRUE(manager()->waiting().empty());
  expect_covered(false, 4);
}

TEST_F(PopupTest, ADialogueSeenOpensAgainFromAnotherTriggerOnlyInRepeatMode) {
  for (bool repeat : {false, true}) {
    SCOPED_TRACE(repeat ? "repeat" : "once");
    reopen();
    dialogue("dialogue3")->repeat_mode = repeat;
    enter(1);
    manager()->close_fun();
    h.step();
    manager()->close_fun();
    enter(2);  // trigger_d: dialogue 3 again
    EXPECT_EQ(shown("Canvas/popups/dialogue3"), repeat);
    expect_covered(repeat, 2);
    remove_from_disk(data_file(kGame));
  }
}

TEST_F(PopupTest, ADialogueOverAViewLeavesTheHiddenBackgroundHidden) {
  enter(1);
  manager()->close_fun();
  h.step();
  manager()->close_fun();
  obj("Canvas/Bg1")->set_active(false);  // a close-up view is shown
  Global::story_viewed_arr = {0};
  manager()->story_popup_open(obj("Canvas/popups/dialogue4"));
  EXPECT_TRUE(shown("Canvas/popups/dialogue4"));
  EXPECT_FALSE(manager()->bg_status);
  manager()->close_fun();
  EXPECT_FALSE(shown("Canvas/Bg1"));
}

TEST_F(PopupTest, TriggersWithoutATargetOrWithoutADialogueOpenNothing) {
  Global::story_viewed_arr = {0, "cut1"};
  enter(3);
  EXPECT_TRUE(log::contains("Story_Popup on Canvas/Bg3/trigger_none: no popup_mc to open", LogLevel::Error));
  EXPECT_TRUE(log::contains("Normal Storynot_a_dialogue"));
  EXPECT_FALSE(shown("Canvas/popups/not_a_dialogue"));
  EXPECT_FALSE(shown("Canvas/Motion_Picture/cut1"));  // a cut-scene seen before
  EXPECT_TRUE(log::contains("Viewed Story...cut1"));
  expect_covered(false, 3);
  // A dialogue whose id is 0 counts as seen from the start.
  dialogue("dialogue4")->StoryId = 0;
  manager()->story_popup_open(obj("Canvas/popups/dialogue4"));
  EXPECT_FALSE(shown("Canvas/popups/dialogue4"));
}

TEST_F(PopupTest, AFixedMessageShowsOnATapWhileInputIsOn) {
  auto tap = [&] {
    Vec3 s = Camera::main()->world_to_screen(obj("Canvas/message")->position());
    h.world().service<Input>().tap({s.x, s.y});
    h.step(2);
  };
  Global::mouse_enabled = false;
  tap();
  EXPECT_EQ(text_of("Canvas/Hint_view/Text"), "");
  Global::mouse_enabled = true;
  tap();
  EXPECT_EQ(text_of("Canvas/Hint_view/Text"), "It is locked.");
}

}  // namespace
}  // namespace er::test
