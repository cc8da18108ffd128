// A real swap board inside a real view hands its solve to the room through
// the hub's Zoom_Touch: from a room hotspot, from a hotspot nested in a view,
// and by the skip button.
#include "tests/puzzles/handover/room_play.h"
#include "tests/support/source_dirs.h"

namespace er::test {
namespace {

const std::string kRoomHotspot = "Canvas/Bg1/zoom3";
const std::string kNestedHotspot = "Canvas/zoom_container/zoom3/zoom5";
const std::string kBoard3 = "Canvas/zoom_container/zoom3/board";
const std::string kBoard5 = "Canvas/zoom_container/zoom5/board";
const std::string kClose = "Canvas/zoom_container/zoom_close";

class RoomHandover : public RoomPlay {
 protected:
  void SetUp() override {
    RoomPlay::SetUp();
    load(er::test::fixture_dir() + "/puzzles/room_level.json");
    obj("Canvas/Title")->get_component<Title>()->play_fun();
    h.step(2);
  }

  // The room hotspot opens view 3 over the room.
  void open_room_view() {
    tap(kRoomHotspot);
    ASSERT_TRUE(shown(view(3)));
  }

  // The view is solved and its hand-over has run: back in room 1, the
  // hotspot in its open look, input back and the solve saved.
  void expect_back_in_room(int k, const std::string& hotspot) {
    EXPECT_FALSE(Global::zoom);
    EXPECT_TRUE(Global::zoom_arr.empty());
    EXPECT_FALSE(shown(view(k)));
    EXPECT_FALSE(shown("Canvas/zoom_container/bg"));
    EXPECT_TRUE(shown("Canvas/Bg1"));
    EXPECT_TRUE(shown("Canvas/inventory/right_arw"));
    EXPECT_TRUE(finished(hotspot));
    EXPECT_TRUE(Global::code_arr[k]);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_TRUE(log::contains(std::to_string(k) + "is solved"));
    auto rec = read_record("RoomLevel");
    ASSERT_TRUE(rec.has_value());
    EXPECT_TRUE(rec->code_arr[k]);
    h.step();
    EXPECT_FALSE(shown(kClose));
  }
};

TEST_F(RoomHandover, BoardSolvedByTapsClosesTheViewAndRevealsTheHotspot) {
  open_room_view();
  EXPECT_TRUE(Global::zoom);
  EXPECT_EQ(Global::current_zoom, 3);
  EXPECT_EQ(Global::zoom_arr, (std::vector<int>{3}));
  EXPECT_TRUE(Global::seen_arr[3]);  // the hotspot's clue opens the board's gate
  EXPECT_FALSE(shown("Canvas/Bg1"));

  solve_by_taps(kBoard3);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[3]);
  // The hand-over waits 0.3 s; until then the view is up and input is off.
  EXPECT_TRUE(Global::zoom);
  EXPECT_TRUE(shown(view(3)));
  EXPECT_FALSE(Global::mouse_enabled);
  ASSERT_TRUE(read_record("RoomLevel").has_value());
  EXPECT_TRUE(read_record("RoomLevel")->code_arr[3]);
  h.run_seconds(0.4f);
  expect_back_in_room(3, kRoomHotspot);
  EXPECT_EQ(Global::progress_count, 1);
  EXPECT_TRUE(board_at(kBoard3)->solved());

  // A solved hotspot opens nothing any more.
  tap(kRoomHotspot);
  EXPECT_FALSE(Global::zoom);
  EXPECT_FALSE(shown(view(3)));
  EXPECT_FALSE(log::contains("", LogLevel::Error));
}

TEST_F(RoomHandover, NestedBoardReturnsToItsViewThenTheOuterBoardToTheRoom) {
  open_room_view();
  tap(kNestedHotspot);
  EXPECT_EQ(Global::zoom_arr, (std::vector<int>{3, 5}));
  EXPECT_EQ(Global::current_zoom, 5);
  EXPECT_FALSE(shown(view(3)));

  solve_by_taps(kBoard5);
  h.run_seconds(0.4f);
  EXPECT_EQ(Global::zoom_arr, (std::vector<int>{3}));
  EXPECT_TRUE(Global::zoom);
  EXPECT_EQ(Global::current_zoom, 3);
  EXPECT_TRUE(shown(view(3)));
  EXPECT_FALSE(shown(view(5)));
  EXPECT_TRUE(finished(kNestedHotspot));
  EXPECT_TRUE(Global::code_arr[5]);
  EXPECT_FALSE(Global::code_arr[3]);
  EXPECT_TRUE(obj(kRoomHotspot + "/panel")->active_self());
  EXPECT_TRUE(Global::mouse_enabled);
  h.step();
  EXPECT_TRUE(shown(kClose));

  // The outer board kept its start layout under the nested view and still
  // takes taps; its solve reveals the room's hotspot, not the nested one again.
  solve_by_taps(kBoard3);
  h.run_seconds(0.4f);
  expect_back_in_room(3, kRoomHotspot);
  EXPECT_EQ(log::count("sucesss"), 2u);
  EXPECT_EQ(Global::progress_count, 2);
}

TEST_F(RoomHandover, SkipButtonSolvesTheOpenBoard) {
  open_room_view();
  h.run_seconds(0.6f);  // the skip button slides in
  ASSERT_TRUE(shown("Canvas/Menu/skip"));
  EXPECT_NEAR(obj("Canvas/Menu/skip")->local_position().x, -600.0f, 0.01f);
  tap_now("Canvas/Menu/skip");
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_FALSE(board_at(kBoard3)->board().solved());
  h.run_seconds(0.4f);
  expect_back_in_room(3, kRoomHotspot);
  h.run_seconds(0.6f);  // and slides out again
  EXPECT_NEAR(obj("Canvas/Menu/skip")->local_position().x, -700.0f, 0.01f);
}

TEST_F(RoomHandover, SkipInANestedViewLeavesTheButtonToTheOuterBoard) {
  open_room_view();
  tap(kNestedHotspot);
  h.run_seconds(0.6f);
  tap_now("Canvas/Menu/skip");
  h.run_seconds(0.4f);
  ASSERT_EQ(Global::zoom_arr, (std::vector<int>{3}));
  EXPECT_TRUE(finished(kNestedHotspot));
  // The outer board offers the skip again, and it works.
  h.run_seconds(0.6f);
  EXPECT_NEAR(obj("Canvas/Menu/skip")->local_position().x, -600.0f, 0.01f);
  tap_now("Canvas/Menu/skip");
  h.run_seconds(0.4f);
  expect_back_in_room(3, kRoomHotspot);
  EXPECT_EQ(log::count("sucesss"), 2u);
}

}  // namespace
}  // namespace er::test
