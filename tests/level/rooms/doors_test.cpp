// Doors with each of their effects and puzzle locks taking the solve of the
// puzzle they hold, in a view and in a room, and their states after a reload.
#include "level/rooms/door.h"
#include "level/rooms/puzzle_lock.h"
#include "platform/draw/effects.h"
#include "tests/level/rooms_fixture.h"

namespace er::test {
namespace {

// Drives the doors and locks of one level through taps and puzzle solves, then compares the static
// Global state, the look of the scene objects and the record on disk. The tests call play_doors()
// first; later checks follow the simulated clock, so the waits between them add up. A solve enters
// through hand_over(), and the lock or view that takes it depends on what is current and active at
// that moment. reload() starts the level again from its saved record, which separates what was
// saved from what was only on screen.
const std::string kDoors = "rooms/doors.json";
const std::string kPlain = "Canvas/Bg1/door1";
const std::string kFlip = "Canvas/Bg1/door2";
const std::string kToggle = "Canvas/Bg1/door3";

class DoorsTest : public RoomsTest {
 protected:
  void play_doors() { play(kDoors); }
  // The next start of the level, resumed from its file.
  void reload() {
    // The argument keeps the level file on disk, which the Resume below needs.
    restart(true);
    open(kDoors);
    obj("Canvas/Title")->get_component<Title>()->resume_fun();
    h.step(2);
  }
  // The puzzle of a lock (or of the open view) reports success.
  void hand_over() {
    Zoom_Touch::of_hub(*hub)->hide_show_fun();
    // Input is forced on here, so an input pause seen later comes from the reveal itself.
    Global::mouse_enabled = true;
  }
  float x_scale(const std::string& path) { return obj(path)->local_scale().x; }
  // A flip door turns by its x scale: the side facing away is folded to 0 and the visible one is
  // at 1.
  bool open_look(const std::string& door) { return x_scale(door + "/panel") == 0 && x_scale(door + "/object") == 1; }
  // The object side counts as hidden when it is folded or when it is inactive, because a door
  // flipped back and a freshly loaded one may differ in this.
  bool closed_look(const std::string& door) {
    return x_scale(door + "/panel") == 1 && (x_scale(door + "/object") == 0 || !obj(door + "/object")->active_self());
  }
};

TEST_F(DoorsTest, PlainDoorSlidesPlaysItsPanelAndFinishesAfterTheAnimation) {
  play_doors();
  quiet();
  auto* effect = obj("Canvas/open_eff")->get_component<ParticleSystem>();
  tap_now(kPlain);
  EXPECT_TRUE(Global::door_arr[1]);
  EXPECT_EQ(Global::progress_count, 1);
  EXPECT_TRUE(playing("Dooropen_snd"));
  // The save comes with the tap and does not wait for the panel animation, which is still playing
  // here.
  EXPECT_TRUE(read_record("rooms_test")->door_arr[1]);
  EXPECT_TRUE(obj(kPlain + "/panel")->get_component<Animation>()->is_playing());
  EXPECT_FALSE(obj(kPlain)->get_component<BoxCollider2D>()->enabled());
  EXPECT_TRUE(log::contains("comee1111"));
  EXPECT_EQ(effect->play_count(), 1);
  EXPECT_NEAR(obj("Canvas/open_eff")->position().x, obj(kPlain)->position().x, 1e-5);
  EXPECT_NEAR(obj("Canvas/open_eff")->position().y, obj(kPlain)->position().y, 1e-5);

  // The leaf slides for 0.4 s; the final state follows the 1.2 s animation.
  h.run_seconds(0.3f);
  // The leaf is caught short of its end at x = 3, which shows that it slides and does not jump.
  EXPECT_LT(obj(kPlain + "/leaf")->local_position().x, 3.0f);
  h.run_seconds(0.15f);
  EXPECT_EQ(obj(kPlain + "/leaf")->local_position(), (Vec3{3, 0, 0}));
  h.run_seconds(0.6f);  // 1.1 s
  EXPECT_FALSE(obj(kPlain + "/object")->active_self());
  h.run_seconds(0.2f);  // 1.3 s
  EXPECT_TRUE(obj(kPlain + "/object")->active_self());
  EXPECT_FALSE(obj(kPlain + "/panel")->active_self());
  EXPECT_FALSE(shown("Canvas/Bg1/poster"));
  EXPECT_TRUE(shown("Canvas/Bg1/poster_torn"));
  // Each finished name is added with a comma before it, so the first entry starts with one too.
  EXPECT_EQ(Global::your_check_hints, ",door1");

  // An opened door takes no second step, but still marks its clue and
  // removes its item.
  auto* door = obj(kPlain)->get_component<Door_script>();
  door->saw_another_hint = 9;
  door->iobj_remove = 4;
  // Items are held by number: the 4 in the last slot is the item that iobj_remove names, not a
  // slot index.
  Global::inv_arr = {0, 0, 0, 0, 0, 4};
  // Opening switched the collider off; without this the tap would never reach the door.
  obj(kPlain)->get_component<BoxCollider2D>()->set_enabled(true);
  tap(kPlain);
  EXPECT_EQ(Global::progress_count, 1);
  EXPECT_TRUE(log::contains("door..trueTrue"));
  EXPECT_TRUE(Global::seen_arr[9]);
  EXPECT_EQ(std::count(Global::inv_arr.begin(), Global::inv_arr.end(), 4), 0);
  door->saw_another_hint = 0;
  door->iobj_remove = 0;

  reload();
  EXPECT_TRUE(Global::door_arr[1]);
  EXPECT_TRUE(obj(kPlain + "/object")->active_self());
  EXPECT_FALSE(obj(kPlain)->get_component<BoxCollider2D>()->enabled());
  // The resumed door stands at the end of its slide at once, with no time for the 0.4 s movement.
  EXPECT_EQ(obj(kPlain + "/leaf")->local_position(), (Vec3{3, 0, 0}));
  EXPECT_TRUE(shown("Canvas/Bg1/poster_torn"));
  EXPECT_FALSE(shown("Canvas/AndroidComplete"));
}

TEST_F(DoorsTest, OneWayFlipEndsTheLevelOnlyAtTheNextStart) {
  play_doors();
  EXPECT_EQ(x_scale(kFlip + "/object"), 0);
  tap_now(kFlip);
  EXPECT_TRUE(Global::door_arr[2]);
  // The object is active from the tap on but still folded to 0, so only its scale tells how far
  // the flip has come.
  EXPECT_TRUE(obj(kFlip + "/object")->active_self());
  h.run_seconds(0.25f);
  // The two halves run one after the other: the object stays at 0 while the panel is still
  // folding.
  EXPECT_GT(x_scale(kFlip + "/panel"), 0);
  EXPECT_EQ(x_scale(kFlip + "/object"), 0);
  h.run_seconds(0.4f);
  EXPECT_TRUE(open_look(kFlip));
  h.run_seconds(2);
  EXPECT_FALSE(shown("Canvas/AndroidComplete"));
  EXPECT_EQ(Global::your_check_hints, "");

  reload();
  EXPECT_TRUE(shown("Canvas/AndroidComplete"));
  EXPECT_FALSE(obj(kFlip + "/panel")->active_self());
  // Opened earlier: the open look, not folded away.
  EXPECT_TRUE(obj(kFlip + "/object")->active_self());
  EXPECT_EQ(x_scale(kFlip + "/object"), 1);
}

TEST_F(DoorsTest, ToggleDoorCountsEveryTapAndIsNeverOpened) {
  play_doors();
  // The item is held once but every tap tries to remove it: the first tap succeeds, and taps two
  // and three each log the error, hence the 2 expected below.
  Global::inv_arr = {0, 0, 0, 0, 0, 4};
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    tap_now(kToggle);
    // Long enough for the flip to end, since both looks are compared with exact scales.
    h.run_seconds(0.7f);
    EXPECT_EQ(Global::progress_count, i);
    EXPECT_FALSE(Global::door_arr[3]);
    EXPECT_TRUE(obj(kToggle)->get_component<BoxCollider2D>()->enabled());
    EXPECT_TRUE(i % 2 == 1 ? open_look(kToggle) : closed_look(kToggle));
  }
  EXPECT_TRUE(Global::seen_arr[7]);
  EXPECT_EQ(std::count(Global::inv_arr.begin(), Global::inv_arr.end(), 4), 0);
  EXPECT_EQ(log::count("inventry obj remove problem....4", LogLevel::Error), 2);

  reload();
  EXPECT_FALSE(Global::door_arr[3]);
  EXPECT_EQ(Global::progress_count, 3);
  // Three taps left the door open on screen, but its flag was never set, so it loads closed while
  // the count of 3 survives.
  EXPECT_TRUE(closed_look(kToggle));
}

TEST_F(DoorsTest, DoorsThatTakeNoTap) {
  play_doors();
  tap("Canvas/Bg1/door4");  // lives in a view; none is open
  EXPECT_FALSE(Global::door_arr[4]);
  EXPECT_EQ(Global::progress_count, 0);
  EXPECT_TRUE(log::contains("doorX..applied door script...name...wrong", LogLevel::Error));
  // A name without a number gives the door no place in door_arr, so its collider is switched off.
  EXPECT_FALSE(obj("Canvas/Bg1/doorX")->get_component<BoxCollider2D>()->enabled());
}

TEST_F(DoorsTest, LockInAViewKeepsTheViewOpenAndRevealsItself) {
  play_doors();
  tap("Canvas/Bg1/zoom3");
  const std::string lock = view(3) + "/puzzle_lock6";
  ASSERT_EQ(Global::current_puzzle_lock, obj(lock));
  quiet();
  hand_over();
  EXPECT_TRUE(Global::puzzle_arr[6]);
  EXPECT_TRUE(read_record("rooms_test")->puzzle_arr[6]);
  EXPECT_TRUE(Global::zoom);
  EXPECT_EQ(Global::zoom_arr, (std::vector<int>{3}));
  EXPECT_TRUE(shown(view(3)));
  EXPECT_EQ(Global::progress_count, 1);
  EXPECT_TRUE(playing("zoom_open"));
  EXPECT_TRUE(log::contains("puzzle_lock6is solved"));
  EXPECT_EQ(PuzzleLock::current_puzzle_mc, obj(lock));
  EXPECT_TRUE(obj(lock + "/object")->active_self());  // quick_object_show
  EXPECT_TRUE(obj(lock + "/panel")->get_component<Animation>()->is_playing());
  // Input goes off shortly after the solve, not with it, and stays off beyond the reveal: off at
  // 0.3 s, panel gone by 1.1 s, input back by 3.1 s.
  h.run_seconds(0.3f);
  EXPECT_FALSE(Global::mouse_enabled);
  h.run_seconds(0.8f);
  EXPECT_FALSE(obj(lock + "/panel")->active_self());
  EXPECT_EQ(Global::your_check_hints, ",puzzle_lock6");
  h.run_seconds(2);
  EXPECT_TRUE(Global::mouse_enabled);

  reload();
  tap("Canvas/Bg1/zoom3");
  EXPECT_TRUE(obj(lock + "/object")->active_self());
  EXPECT_FALSE(obj(lock + "/panel")->active_self());
}

TEST_F(DoorsTest, LockInARoomLeavesTheViewFlagClear) {
  play_doors();
  const std::string lock = "Canvas/Bg1/puzzle_lock5";
  // The room's lock is current as soon as the room shows, without a tap.
  ASSERT_EQ(Global::current_puzzle_lock, obj(lock));
  hand_over();
  EXPECT_TRUE(Global::puzzle_arr[5]);
  EXPECT_FALSE(Global::zoom);
  EXPECT_TRUE(shown("Canvas/Bg1"));
  h.step();  // no panel animation: the final state on the next frame
  EXPECT_TRUE(obj(lock + "/object")->active_self());
  EXPECT_TRUE(shown("Canvas/Bg1/lamp_on"));
}

// The reveals overlap: the first solve is at 0 s, the second at 0.4 s. At 1.1 s the first has
// ended and the second is 0.7 s in; at 1.5 s both are done. Each reveal must finish its own lock,
// although current_puzzle_mc already points to the second.
TEST_F(DoorsTest, TwoLocksSolvedWithinOneRevealBothEndOpen) {
  play_doors();
  tap("Canvas/Bg1/zoom3");
  const std::string first = view(3) + "/puzzle_lock2", second = view(3) + "/puzzle_lock6";
  obj(first)->set_active(false);
  obj(first)->set_active(true);  // the lock that became active last is the current one
  hand_over();
  h.run_seconds(0.4f);
  obj(second)->set_active(false);
  obj(second)->set_active(true);
  hand_over();
  EXPECT_EQ(PuzzleLock::current_puzzle_mc, obj(second));
  h.run_seconds(0.7f);  // the first lock's reveal has ended
  EXPECT_TRUE(obj(first + "/object")->active_self());
  EXPECT_FALSE(obj(first + "/panel")->active_self());
  EXPECT_FALSE(shown(view(3) + "/note"));
  EXPECT_TRUE(obj(second + "/panel")->active_self());
  h.run_seconds(0.4f);
  EXPECT_FALSE(obj(second + "/panel")->active_self());
  EXPECT_EQ(Global::progress_count, 2);
}

TEST_F(DoorsTest, StaleLockNeverTakesAViewsSolve) {
  play_doors();
  tap("Canvas/Bg1/zoom3");
  tap("Canvas/zoom_container/zoom_close");
  tap("Canvas/Bg1/zoom9");
  // The room's lock became current again when the room showed, and hid with it.
  const std::string lock = "Canvas/Bg1/puzzle_lock5";
  // The pointer still names the hidden room's lock; without that, the checks below would prove
  // nothing about a stale lock.
  ASSERT_EQ(Global::current_puzzle_lock, obj(lock));
  hand_over();
  // The lock is inactive along with its room, so the solve goes to view 9, which closes.
  EXPECT_FALSE(Global::puzzle_arr[5]);
  EXPECT_TRUE(Global::zoom_arr.empty());
  EXPECT_FALSE(Global::zoom);
  EXPECT_TRUE(log::contains("9is solved"));

  // A lock that goes away takes its place as the current lock with it.
  h.world().destroy(obj(lock));
  // The destruction is given a frame to take effect before the pointer is read.
  h.step();
  EXPECT_EQ(Global::current_puzzle_lock, nullptr);
}

}  // namespace
}  // namespace er::test
