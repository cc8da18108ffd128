#pragma once
// The Garden Maze's two levels played by taps and drags from the first room
// to the level's end, each in two halves around a resume from the save file
// (the second half starts with what the resume must have brought back), the
// boards solved by the moves their own tests play.
#include <algorithm>
#include <functional>
#include <string>

#include "level/hub/global.h"
#include "platform/core/log.h"
#include "tests/support/demo_level_play.h"
#include "tests/support/garden_play.h"

namespace er::test::garden {

class GardenLevelPlay : public DemoLevelPlay {
 public:
  using DemoLevelPlay::DemoLevelPlay;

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
    take(hotspot + "/object/obj" + std::to_string(item), item);
  }
  void drop(int item, const std::string& target) {
    drag_between(item_picture(item), obj(target));
    h.run_seconds(0.6f);
    EXPECT_TRUE(Global::hit_arr[static_cast<std::size_t>(item)]) << target;
  }
  // The door opened with its key, every step done, and its cut-scene tapped
  // on; the level ends 2.3 s later.
  void leave_by_the_door(const std::string& door) {
    ASSERT_TRUE(shown(door));
    tap(door);
    const Global* hub = Global::of(*obj(door));
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(Global::progress_count, hub->total_progress_count);
    h.run_seconds(3.2f);
    ASSERT_TRUE(shown("Canvas/Motion_Picture/cut1/caption2"));
    tap_now("Canvas/Motion_Picture/cut1/tap");
  }

  // Level 1 at the gate: the walk and the torn photo each hold a stone; in
  // the shed, both stones in their sockets bring out the rotator, whose gem
  // is taken.
  void level1_first_half() {
    ASSERT_TRUE(shown("Canvas/Bg1"));
    solve_view("Canvas/Bg1/zoom1", 1, [&](const std::string& b) { boards.walk(b, kWalkG6L1); }, 1);
    solve_view("Canvas/Bg1/zoom2", 2, [&](const std::string& b) { boards.restore_photo(b, 15); }, 2);
    tap("Canvas/inventory/right_arw");
    ASSERT_TRUE(shown("Canvas/Bg2"));
    EXPECT_FALSE(shown("Canvas/Bg2/zoom3"));
    drop(1, "Canvas/Bg2/board2/panel/1");
    drop(2, "Canvas/Bg2/board2/panel/2");
    solve_view("Canvas/Bg2/zoom3", 3, [&](const std::string& b) { boards.rotate(b, kTurnsG6L1); }, 3);
    EXPECT_EQ(Global::progress_count, 8);
  }
  // Resumed in the shed with the gem: it opens the second photo, which holds
  // the gate's key; the key opens the gate.
  void level1_second_half() {
    ASSERT_TRUE(shown("Canvas/Bg2"));
    EXPECT_TRUE(Global::obj_arr[3]);
    EXPECT_FALSE(shown("Canvas/Bg2/zoom4"));
    drop(3, "Canvas/Bg2/board3");
    solve_view("Canvas/Bg2/zoom4", 4, [&](const std::string& b) { boards.restore_photo(b, 20); }, 4);
    tap("Canvas/inventory/left_arw");
    ASSERT_TRUE(shown("Canvas/Bg1"));
    drop(4, "Canvas/Bg1/board1");
    leave_by_the_door("Canvas/Bg1/door1");
  }

  // Level 2 on the hedge walk: the spot-the-difference holds the gem the
  // loop board uses up; only with the gem held does the fountain court show
  // its photo cabinet, whose stone brings the loop board out.
  void level2_first_half() {
    ASSERT_TRUE(shown("Canvas/Bg1"));
    tap("Canvas/inventory/right_arw");
    ASSERT_TRUE(shown("Canvas/Bg2"));
    EXPECT_FALSE(shown("Canvas/Bg2/zoom3"));
    tap("Canvas/inventory/left_arw");
    solve_view("Canvas/Bg1/zoom2", 2, [&](const std::string& b) { boards.find_spots(b, 6); }, 18);
    tap("Canvas/inventory/right_arw");
    solve_view("Canvas/Bg2/zoom3", 3, [&](const std::string& b) { boards.restore_photo(b, 15); }, 1);
    tap("Canvas/inventory/left_arw");
    EXPECT_FALSE(shown("Canvas/Bg1/zoom1"));
    drop(1, "Canvas/Bg1/board2");
    EXPECT_EQ(Global::progress_count, 5);
  }
  // Resumed on the hedge walk with the gem: the loop board's view is its own
  // clue and, solved, takes the gem; its blue stone opens the conveyor,
  // which holds the maze's key.
  void level2_second_half() {
    ASSERT_TRUE(shown("Canvas/Bg1"));
    EXPECT_TRUE(Global::obj_arr[18]);
    solve_view("Canvas/Bg1/zoom1", 1,
               [&](const std::string& b) {
                 EXPECT_TRUE(shown(view(1) + "/gem_socket/gem"));  // where the gem goes
                 boards.press(b, kLoopsG6L2, 0.55f);
               },
               2);
    EXPECT_TRUE(Global::seen_arr[1]);
    EXPECT_EQ(std::count(Global::inv_arr.begin(), Global::inv_arr.end(), 18), 0);
    tap("Canvas/inventory/right_arw");
    drop(2, "Canvas/Bg2/board3");
    solve_view("Canvas/Bg2/zoom4", 4, [&](const std::string& b) { boards.press(b + "/buttons", kConveyorG6L2, 0.35f); },
               3);
    tap("Canvas/inventory/left_arw");
    drop(3, "Canvas/Bg1/board1");
    leave_by_the_door("Canvas/Bg1/door1");
  }

  GardenPlay boards{h};
};

}  // namespace er::test::garden
