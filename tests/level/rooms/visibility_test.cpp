// Condition-driven visibility: Hide_Show's walk of its condition events and
// show_hide_chk's lists and tap animation.
#include "level/rooms/visibility.h"
#include "tests/level/rooms_fixture.h"

namespace er::test {
namespace {

class VisibilityTest : public RoomsTest {
 protected:
  void SetUp() override {
    RoomsTest::SetUp();
    open("rooms/visibility.json");
  }
};

TEST_F(VisibilityTest, WalkStopsAtAnEmptyCondition) {
  Global::obj_arr[3] = true;
  Global::door_arr[1] = true;
  obj("Canvas/walker")->set_active(true);
  EXPECT_FALSE(shown("Canvas/A"));
  EXPECT_FALSE(shown("Canvas/B"));
  EXPECT_FALSE(shown("Canvas/C"));
  EXPECT_TRUE(log::contains("obj3...0...true...3"));

  // Re-applied at each activation.
  obj("Canvas/walker")->set_active(false);
  obj("Canvas/A")->set_active(true);
  Global::obj_arr[3] = false;
  obj("Canvas/walker")->set_active(true);
  EXPECT_TRUE(shown("Canvas/A"));
}

TEST_F(VisibilityTest, PuzzleLockTokensNeverHold) {
  Global::puzzle_arr[2] = true;
  Global::seen_arr[4] = true;
  Global::hit_arr[6] = true;
  obj("Canvas/lock_walker")->set_active(true);
  EXPECT_FALSE(shown("Canvas/D"));
  EXPECT_FALSE(shown("Canvas/E"));  // the later element still applies
}

TEST_F(VisibilityTest, CheckerListsAndTapAnimation) {
  obj("Canvas/checker")->set_active(true);
  h.step();
  // "0" holds (the hub's reading) and hides; an empty condition does nothing.
  EXPECT_FALSE(shown("Canvas/E"));
  EXPECT_FALSE(shown("Canvas/D"));

  auto* anim = obj("Canvas/checker")->get_component<Animation>();
  press("Canvas/checker");
  release();
  const double released = now();
  EXPECT_TRUE(log::contains("mouse down function"));
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_TRUE(anim->is_playing());
  // Input comes back at the end of the clip.
  const float clip = anim->default_length();
  ASSERT_GT(clip, 0.1f);
  expect_moments(released, {{clip, "input back", [] { return Global::mouse_enabled; }}});

  Global::code_arr[2] = true;
  anim->stop();
  tap_now("Canvas/checker");
  EXPECT_FALSE(anim->is_playing());
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(obj("Canvas/checker")->get_component<BoxCollider2D>()->enabled());
}

}  // namespace
}  // namespace er::test
