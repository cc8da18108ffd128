// Closing animations that end their level: timing of each copy, the stopped
// level sound and a trigger shown a second time.
#include "platform/motion/animation.h"
#include "tests/level/level_fixture.h"

namespace er::test {
namespace {

class EndTriggersTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    hub = open_level("menu_effects.json");
    ASSERT_NE(hub, nullptr);
    // The level-end message counts each level end that starts.
    hub->package_build = true;
    Global::run_platform = Global::RunPlatform::Browser;
  }
  void show(const std::string& name, bool on = true) { h.world().find_path("Canvas/" + name)->set_active(on); }
  std::size_t level_ends() { return host_sent("level_end"); }
  bool completion_page() { return h.world().find_path("Canvas/AndroidComplete")->active_self(); }

  Global* hub = nullptr;
};

TEST_F(EndTriggersTest, EachCopyEndsTheLevelHalfASecondAfterItsAnimation) {
  struct Case {
    const char* trigger;
    float level_end;  // seconds after the object shows
    bool missing_animation_logged;
  };
  for (const Case& c : {Case{"ending_a", 2.5f, false}, Case{"ending_b", 0.5f, false}, Case{"ending_c", 0.5f, true}}) {
    SCOPED_TRACE(c.trigger);
    log::clear();
    h.world().service<services::HostBridge>().recording().clear();
    Global::mouse_enabled = true;
    show(c.trigger);
    EXPECT_TRUE(log::contains("Sound:bg_Sound", LogLevel::Warning));  // the bank has no such sound
    h.run_seconds(c.level_end - 0.05f);
    EXPECT_EQ(level_ends(), 0u);
    EXPECT_TRUE(Global::mouse_enabled);
    h.run_seconds(0.1f);
    EXPECT_EQ(level_ends(), 1u);
    EXPECT_FALSE(Global::mouse_enabled);
    EXPECT_EQ(log::contains("the closing animation is missing", LogLevel::Error), c.missing_animation_logged);
    h.run_seconds(1.0f);  // the completion page 1 s later
    EXPECT_TRUE(completion_page());
    show("AndroidComplete", false);
    show(c.trigger, false);
  }
}

TEST_F(EndTriggersTest, ShowingTheTriggerAgainSchedulesTheLevelEndAgain) {
  show("ending_a");
  EXPECT_TRUE(h.world().find_path("Canvas/ending_a")->get_component<Animation>()->is_playing());
  h.run_seconds(1.0f);
  show("ending_a", false);
  show("ending_a");
  h.run_seconds(1.6f);  // 2.6 s after the first showing
  EXPECT_EQ(level_ends(), 1u);
  h.run_seconds(1.0f);  // 2.6 s after the second
  EXPECT_EQ(level_ends(), 2u);
}

}  // namespace
}  // namespace er::test
