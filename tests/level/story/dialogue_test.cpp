// Story dialogues: buttons through the lines, the viewed-list gate and
// repeat_mode, the typewriter and the portrait effects.
#include "tests/level/story/story_fixture.h"

namespace er::test {
namespace {

class DialogueTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    open();
  }
  // Shows a dialogue object; its set-up runs in the next frame.
  StorytellingSystem* show(const std::string& name) {
    obj("Canvas/popups/" + name)->set_active(true);
    h.step();
    return dialogue(name);
  }
  std::string buttons(const std::string& name) {
    std::string out;
    for (const char* b : {"Prev", "Next", "Skip", "Okay"})
      if (shown("Canvas/popups/" + name + "/" + b)) out += std::string(out.empty() ? "" : " ") + b;
    return out;
  }
};

TEST_F(DialogueTest, ButtonsFollowTheLineShownAndTheDialogueIsRecordedAsSeen) {
  StorytellingSystem* d = show("dialogue3");
  EXPECT_EQ(buttons("dialogue3"), "Next Skip");
  EXPECT_FALSE(d->Person2->enabled());
  EXPECT_EQ(Global::story_viewed_arr, (Entries{0, "dialogue3"}));
  EXPECT_EQ(saved_story(), (Entries{0, "dialogue3"}));

  d->NextEvent();
  EXPECT_EQ(buttons("dialogue3"), "Prev Next Skip");
  EXPECT_TRUE(d->Person2->enabled());
  d->NextEvent();
  EXPECT_EQ(d->currentEventIndex, 2);
  EXPECT_EQ(buttons("dialogue3"), "Skip Okay");
  d->NextEvent();  // at the last line: nothing
  EXPECT_EQ(d->currentEventIndex, 2);
  d->PreviousEvent();
  d->PreviousEvent();
  EXPECT_EQ(d->currentEventIndex, 0);
  d->PreviousEvent();
  EXPECT_EQ(d->currentEventIndex, 0);
  EXPECT_EQ(buttons("dialogue3"), "Skip Okay");

  // One line, and no lines at all (logged): "Okay" alone.
  show("dialogue4");
  EXPECT_EQ(buttons("dialogue4"), "Okay");
  show("dialogue_empty");
  EXPECT_EQ(buttons("dialogue_empty"), "Okay");
  EXPECT_TRUE(log::contains("dialogue_empty: the dialogue has no lines", LogLevel::Error));
  d->DisplayEvent(7);
  EXPECT_TRUE(log::contains("line 7 is out of range", LogLevel::Error));
}

TEST_F(DialogueTest, AViewedDialogueIsSetUpAgainOnlyInRepeatMode) {
  Global::story_viewed_arr = {0, "dialogue3"};
  StorytellingSystem* d = show("dialogue3");
  EXPECT_EQ(buttons("dialogue3"), "Prev Next Skip Okay");  // as the scene left them
  EXPECT_EQ(text_of("Canvas/popups/dialogue3/text"), "");
  d->story_end_fun();
  EXPECT_EQ(Global::story_viewed_arr.size(), 2u);

  d->repeat_mode = true;
  d->story_end_fun();
  EXPECT_EQ(buttons("dialogue3"), "Next Skip");
  d->story_end_fun();
  EXPECT_EQ(Global::story_viewed_arr, (Entries{0, "dialogue3", "dialogue3", "dialogue3"}));
}

TEST_F(DialogueTest, ALineIsTypedOneCharacterPerTextSpeed) {
  h.set_dt(0.01f);
  show("dialogue3");
  const std::string line = "The key is under it.";  // 20 characters: complete after 0.95 s
  const std::string label = "Canvas/popups/dialogue3/text";
  EXPECT_EQ(text_of(label), "T");
  h.run_seconds(0.93f);
  EXPECT_EQ(text_of(label), line.substr(0, 19));
  h.run_seconds(0.03f);
  EXPECT_EQ(text_of(label), line);

  // Characters, not bytes; a new line starts from an empty label.
  dialogue("dialogue3")->NextEvent();
  EXPECT_EQ(text_of(label), "G");
  h.run_seconds(0.1f);
  EXPECT_EQ(text_of(label), "Grü");
  // Paused: the typewriter waits on game time.
  h.world().set_time_scale(0);
  h.run_seconds(1);
  EXPECT_EQ(text_of(label), "Grü");
}

TEST_F(DialogueTest, ANewSpeakerGrowsAndFadesInAndTheSameSpeakerChangesNothing) {
  h.set_dt(0.01f);
  StorytellingSystem* d = show("dialogue3");
  GameObject& p1 = d->Person1->game_object();
  GameObject& p2 = d->Person2->game_object();
  // First line, Ann (portrait 1): from 0.8 and alpha 0.5 to 1 in 0.5 s.
  EXPECT_NEAR(p1.local_scale().x, 0.8f, 0.01f);
  EXPECT_NEAR(d->Person1->color.a, 0.5f, 0.02f);
  h.run_seconds(0.25f);
  EXPECT_NEAR(p1.local_scale().x, 0.9f, 0.02f);
  h.run_seconds(0.3f);
  EXPECT_EQ(p1.local_scale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(d->Person1->color.a, 1.0f);
  EXPECT_EQ(d->Person1->texture, "ann_pic");
  EXPECT_TRUE(shown("Canvas/popups/dialogue3/name1"));
  EXPECT_FALSE(shown("Canvas/popups/dialogue3/name2"));
  EXPECT_EQ(text_of("Canvas/popups/dialogue3/name1/txt"), "Ann");

  // Ann again: the portrait keeps its scale and alpha, only the picture changes.
  p2.set_local_scale({0.5f, 0.5f, 0.5f});
  d->NextEvent();
  h.step();
  EXPECT_EQ(p1.local_scale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(d->Person1->color.a, 1.0f);
  EXPECT_EQ(d->Person1->texture, "ann_pic2");
  EXPECT_EQ(p2.local_scale().x, 0.5f);  // not at 1: no shrink
  EXPECT_EQ(d->Person2->color.a, 0.5f);

  // Ben (portrait 2): he grows and fades in; Ann dims at once and shrinks from 1 to 0.8.
  p2.set_local_scale({0.8f, 0.8f, 0.8f});
  d->NextEvent();
  EXPECT_EQ(d->Person1->color.a, 0.5f);
  h.run_seconds(0.55f);
  EXPECT_EQ(p2.local_scale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(d->Person2->color.a, 1.0f);
  EXPECT_NEAR(p1.local_scale().x, 0.8f, 1e-6f);
  EXPECT_EQ(d->Person2->texture, "ben_pic");
  EXPECT_FALSE(shown("Canvas/popups/dialogue3/name1"));
  EXPECT_EQ(text_of("Canvas/popups/dialogue3/name2/txt"), "Ben");

  // Another number: portrait 1, name plates as they were.
  StorytellingSystem* d4 = show("dialogue4");
  EXPECT_EQ(d4->Person1->texture, "ben_pic");
  EXPECT_EQ(text_of("Canvas/popups/dialogue4/name1/txt"), "");
}

}  // namespace
}  // namespace er::test
