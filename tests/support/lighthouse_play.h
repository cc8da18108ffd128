#pragma once
// The Lighthouse's two levels played by taps and drags from the first room
// to the level's end, each in two halves around a resume from the save file
// (the second half starts with what the resume must have brought back).
#include <functional>
#include <string>
#include <vector>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "puzzles/beam_board/beam_board.h"
#include "puzzles/edge_launcher/edge_launcher.h"
#include "puzzles/peg_jump/peg_jump.h"
#include "puzzles/photo_swap/photo_swap.h"
#include "puzzles/spot_difference/spot_difference.h"
#include "tests/support/beam_solutions.h"
#include "tests/support/demo_level_play.h"
#include "tests/support/edge_launcher_solutions.h"
#include "tests/support/peg_jump_solutions.h"

namespace er::test {

class LighthousePlay : public DemoLevelPlay {
 public:
  using DemoLevelPlay::DemoLevelPlay;

  // The photograph on `board`: each tile swapped onto its own place in turn.
  void mend_photo(const std::string& board) {
    auto* p = obj(board)->get_component<Photo_Swap>();
    ASSERT_NE(p, nullptr) << board;
    auto tile = [&](int i) { return board + "/b" + std::to_string(i); };
    auto place = [&](int i) { return obj(tile(i))->get_component<Property>()->val; };
    for (int i = 1; i <= p->total_objects; ++i) {
      if (place(i) == i) continue;
      int at = 1;
      while (at <= p->total_objects && place(at) != i) ++at;
      ASSERT_LE(at, p->total_objects);
      tap(tile(i));
      tap(tile(at));
      h.run_seconds(0.35f);
    }
  }
  // Fires the copy's stored shots on the edge launcher `board`.
  void fill_launcher_board(const std::string& board, const std::string& copy) {
    const std::vector<int> shots = edge_launcher_solution(copy);
    ASSERT_FALSE(shots.empty()) << copy;
    for (int k : shots) {
      tap_now(board + "/b" + std::to_string(k));
      h.run_seconds(0.6f);
    }
  }
  // Every difference of the pictures on `board` tapped.
  void find_differences(const std::string& board) {
    auto* b = obj(board)->get_component<Find_The_Difference>();
    ASSERT_NE(b, nullptr) << board;
    for (int i = 1; i <= b->total_differences; ++i) {
      tap_now(board + "/b" + std::to_string(i));
      h.run_seconds(0.62f);
    }
  }
  // The copy's stored jumps on the peg board `board`, each peg tapped, then its hole.
  void jump_pegs(const std::string& board, const std::string& copy) {
    auto* b = obj(board)->get_component<Swap_Puzzle2>();
    ASSERT_NE(b, nullptr) << board;
    const auto jumps = peg_jump_solution(copy);
    ASSERT_FALSE(jumps.empty()) << copy;
    for (auto [from, into] : jumps) {
      tap_now(board + "/" + b->at(from)->name());
      tap_now(board + "/" + b->at(into)->name());
      h.run_seconds(0.35f);
    }
  }
  // The copy's stored taps on the beam board `board`.
  void lead_beam(const std::string& board, const std::string& copy) {
    const std::vector<int> taps = beam_solution(copy);
    ASSERT_FALSE(taps.empty()) << copy;
    for (int k : taps) tap(board + "/b" + std::to_string(k));
  }

  // Item n dragged from the strip onto `lock`, which then shows `opened`.
  void use_item(int n, const std::string& lock, const std::string& opened) {
    drag_between(item_picture(n), obj(lock));
    h.run_seconds(0.5f);
    EXPECT_TRUE(Global::hit_arr[static_cast<std::size_t>(n)]) << lock;
    ASSERT_TRUE(shown(opened));
  }
  // The hotspot's view k opened, its board solved by `solve`, and item n
  // taken from the opened hotspot; the view closes again.
  void solve_view(const std::string& hotspot, int k, const std::function<void()>& solve, int n) {
    tap(hotspot);
    ASSERT_TRUE(shown(view(k)));
    solve();
    h.run_seconds(5.0f);
    EXPECT_TRUE(Global::code_arr[static_cast<std::size_t>(k)]);
    ASSERT_TRUE(Global::mouse_enabled);
    take(hotspot + "/object/obj" + std::to_string(n), n);
    tap(kClose);
  }
  // Whether every step of the level on show is done.
  bool all_progress() {
    const Global* hub = Global::of(*obj("Canvas/Bg1"));
    EXPECT_NE(hub, nullptr);
    return hub && Global::progress_count == hub->total_progress_count;
  }

  // Level 1 from its first room: the photograph cabinet mended, its key
  // taken, and on into the second room, where the chest is still locked.
  void level1_first_half() {
    ASSERT_TRUE(shown("Canvas/Bg1"));
    solve_view("Canvas/Bg1/zoom1", 1, [&] { mend_photo(view(1) + "/board"); }, 1);
    tap("Canvas/inventory/right_arw");
    ASSERT_TRUE(shown("Canvas/Bg2"));
    EXPECT_FALSE(shown("Canvas/Bg2/zoom2"));
  }
  // Resumed in the second room with the key: the key opens the chest's lock,
  // the launcher board in the chest gives the gem, the telescope's lens
  // follows a drag within its frame, and the gem opens the stair door, which
  // is tapped to leave.
  void level1_second_half() {
    ASSERT_TRUE(shown("Canvas/Bg2"));
    EXPECT_TRUE(Global::obj_arr[1]);
    EXPECT_TRUE(Global::code_arr[1]);
    use_item(1, "Canvas/Bg2/board2", "Canvas/Bg2/zoom2");
    solve_view("Canvas/Bg2/zoom2", 2, [&] { fill_launcher_board(view(2) + "/board", "Swap_Move3_G2_L1"); }, 2);

    tap("Canvas/Bg2/zoom3");
    ASSERT_TRUE(shown(view(3)));
    const std::string lens = view(3) + "/lens";
    const Vec3 before = obj(lens)->position();
    drag_between(obj(lens), obj(view(3) + "/hint"));
    EXPECT_NE(obj(lens)->position(), before);
    tap(kClose);

    tap("Canvas/inventory/left_arw");
    ASSERT_TRUE(shown("Canvas/Bg1"));
    use_item(2, "Canvas/Bg1/board1", "Canvas/Bg1/door1");
    tap("Canvas/Bg1/door1");
    EXPECT_TRUE(all_progress());
  }

  // Level 2 from its first room, where the lamp's panel is closed: the
  // pictures' frame (spot the difference) gives the chest's key, and the peg
  // chest in the second room the gem.
  void level2_first_half() {
    ASSERT_TRUE(shown("Canvas/Bg1"));
    EXPECT_FALSE(shown("Canvas/Bg1/zoom3"));
    solve_view("Canvas/Bg1/zoom1", 1, [&] { find_differences(view(1) + "/board"); }, 1);
    tap("Canvas/inventory/right_arw");
    ASSERT_TRUE(shown("Canvas/Bg2"));
    use_item(1, "Canvas/Bg2/board2", "Canvas/Bg2/zoom2");
    solve_view("Canvas/Bg2/zoom2", 2, [&] { jump_pegs(view(2) + "/board", "Swap_Puzzle2_G2_L2"); }, 2);
  }
  // Resumed in the second room with the gem: it opens the lamp's panel, and
  // the beam led through the lamp's mirrors lights the beacon.
  void level2_second_half() {
    ASSERT_TRUE(shown("Canvas/Bg2"));
    EXPECT_TRUE(Global::obj_arr[2]);
    EXPECT_TRUE(Global::code_arr[2]);
    tap("Canvas/inventory/left_arw");
    ASSERT_TRUE(shown("Canvas/Bg1"));
    use_item(2, "Canvas/Bg1/board1", "Canvas/Bg1/zoom3");
    tap("Canvas/Bg1/zoom3");
    ASSERT_TRUE(shown(view(3)));
    lead_beam(view(3) + "/board", "laser_light_puzzle_G2_L2");
    h.run_seconds(3.0f);
    EXPECT_TRUE(Global::code_arr[3]);
    ASSERT_TRUE(shown("Canvas/Bg1/zoom3/object/beacon"));
    EXPECT_TRUE(all_progress());
  }
};

}  // namespace er::test
