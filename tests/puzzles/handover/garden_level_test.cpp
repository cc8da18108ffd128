// The Garden Maze's levels as shipped, played from the title page to the
// completion page by taps and drags, every board solved by its stored moves,
// with a save and resume half way.
#include <algorithm>
#include <functional>

#include "puzzles/register_all.h"
#include "tests/puzzles/handover/room_play.h"
#include "tests/support/demo_level_play.h"
#include "tests/support/garden_play.h"

namespace er::test {
namespace {

using garden::GardenPlay;

class GardenLevel : public RoomPlay {
 protected:
  void SetUp() override {
    RoomPlay::SetUp();
    register_puzzle_components();
    set_content_root(std::string(ER_SOURCE_DIR) + "/content");
  }
  void start(const std::string& scene) {
    scene_ = std::string(ER_SOURCE_DIR) + "/content/scenes/" + scene + ".json";
    load(scene_);
  }
  // Into view k by its hotspot in the room shown, solved by `solve`, then
  // the item the opened hotspot holds taken.
  void solve_view(const std::string& hotspot, int k, const std::function<void(const std::string&)>& solve, int item) {
    ASSERT_TRUE(shown(hotspot)) << hotspot;
    tap(hotspot);
    ASSERT_TRUE(shown(view(k))) << hotspot;
    const std::size_t before = log::count("sucesss");
    solve(view(k) + "/board");
    EXPECT_EQ(log::count("sucesss"), before + 1) << "view " << k;
    h.run_seconds(3.4f);
    EXPECT_FALSE(shown(view(k)));
    EXPECT_TRUE(Global::code_arr[static_cast<std::size_t>(k)]);
    ASSERT_TRUE(Global::mouse_enabled);
    demo.take(hotspot + "/object/obj" + std::to_string(item), item);
  }
  void drop(int item, const std::string& target) {
    demo.drag_between(demo.item_picture(item), obj(target));
    h.run_seconds(0.6f);
    EXPECT_TRUE(Global::hit_arr[static_cast<std::size_t>(item)]) << target;
  }
  // Restarts the program over the level's save and resumes it.
  void resume() {
    restart(true);
    register_puzzle_components();
    load(scene_);
    ASSERT_TRUE(shown("Canvas/Title/Play_Page/Resume"));
    tap("Canvas/Title/Play_Page/Resume");
    h.run_seconds(0.5f);
  }
  // The door opened with its key, its cut-scene tapped on, the completion page.
  void leave_by_the_door(const std::string& door) {
    ASSERT_TRUE(shown(door));
    tap(door);
    EXPECT_EQ(Global::progress_count, hub->total_progress_count);
    h.run_seconds(3.2f);
    ASSERT_TRUE(shown("Canvas/Motion_Picture/cut1/caption2"));
    tap_now("Canvas/Motion_Picture/cut1/tap");
    h.run_seconds(2.5f);
    ASSERT_TRUE(shown("Canvas/AndroidComplete"));
    EXPECT_FALSE(file_exists(data_file(hub->game_name)));
  }

  std::string scene_;
  DemoLevelPlay demo{h};
  GardenPlay play{h};
};

// Gate: the walk and the torn photo each hold a stone; in the shed, both
// stones in their sockets bring out the rotator, whose gem opens the second
// photo, which holds the gate's key.
TEST_F(GardenLevel, Level1PlaysToItsEndWithAResumeHalfWay) {
  start("garden_L1");
  tap("Canvas/Title/Play_Page/Play");
  ASSERT_TRUE(shown("Canvas/Bg1"));
  solve_view("Canvas/Bg1/zoom1", 1, [&](const std::string& b) { play.walk(b, garden::kWalkG6L1); }, 1);
  solve_view("Canvas/Bg1/zoom2", 2, [&](const std::string& b) { play.restore_photo(b, 15); }, 2);

  tap("Canvas/inventory/right_arw");
  ASSERT_TRUE(shown("Canvas/Bg2"));
  EXPECT_FALSE(shown("Canvas/Bg2/zoom3"));
  drop(1, "Canvas/Bg2/board2/panel/1");
  drop(2, "Canvas/Bg2/board2/panel/2");
  solve_view("Canvas/Bg2/zoom3", 3, [&](const std::string& b) { play.rotate(b, garden::kTurnsG6L1); }, 3);
  EXPECT_EQ(Global::progress_count, 8);

  resume();
  ASSERT_TRUE(shown("Canvas/Bg2"));
  EXPECT_TRUE(Global::obj_arr[3]);
  EXPECT_FALSE(shown("Canvas/Bg2/zoom4"));
  drop(3, "Canvas/Bg2/board3");
  solve_view("Canvas/Bg2/zoom4", 4, [&](const std::string& b) { play.restore_photo(b, 20); }, 4);

  tap("Canvas/inventory/left_arw");
  ASSERT_TRUE(shown("Canvas/Bg1"));
  drop(4, "Canvas/Bg1/board1");
  leave_by_the_door("Canvas/Bg1/door1");
  EXPECT_TRUE(quiet_log());
}

// Hedge walk: the spot-the-difference holds the gem the loop board uses up,
// the fountain's photo the stone that brings the loop board out; its blue
// stone opens the conveyor, which holds the maze's key.
TEST_F(GardenLevel, Level2PlaysToItsEndWithAResumeHalfWay) {
  start("garden_L2");
  tap("Canvas/Title/Play_Page/Play");
  ASSERT_TRUE(shown("Canvas/Bg1"));
  solve_view("Canvas/Bg1/zoom2", 2, [&](const std::string& b) { play.find_spots(b, 6); }, 18);
  tap("Canvas/inventory/right_arw");
  solve_view("Canvas/Bg2/zoom3", 3, [&](const std::string& b) { play.restore_photo(b, 15); }, 1);
  tap("Canvas/inventory/left_arw");
  EXPECT_FALSE(shown("Canvas/Bg1/zoom1"));
  drop(1, "Canvas/Bg1/board2");
  EXPECT_EQ(Global::progress_count, 5);

  resume();
  ASSERT_TRUE(shown("Canvas/Bg1"));
  EXPECT_TRUE(Global::obj_arr[18]);
  // The loop board's view is its own clue; solved, it takes the gem.
  solve_view("Canvas/Bg1/zoom1", 1, [&](const std::string& b) { play.press(b, garden::kLoopsG6L2, 0.55f); }, 2);
  EXPECT_TRUE(Global::seen_arr[1]);
  EXPECT_EQ(std::count(Global::inv_arr.begin(), Global::inv_arr.end(), 18), 0);
  tap("Canvas/inventory/right_arw");
  drop(2, "Canvas/Bg2/board3");
  solve_view("Canvas/Bg2/zoom4", 4,
             [&](const std::string& b) { play.press(b + "/buttons", garden::kConveyorG6L2, 0.35f); }, 3);
  tap("Canvas/inventory/left_arw");
  drop(3, "Canvas/Bg1/board1");
  leave_by_the_door("Canvas/Bg1/door1");
  EXPECT_TRUE(quiet_log());
}

}  // namespace
}  // namespace er::test
