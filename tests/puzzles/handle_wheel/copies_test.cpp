// Every wheel lock in its own view scene, opened by taps: the wheels close
// their view through the room; the sliding lock switches its objects, and
// its view, hidden by its list, gives the room back.
#include <gtest/gtest.h>

#include "puzzles/handle_wheel/handle_wheel.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/handle_wheel_presses.h"

namespace er::test {
namespace {

class HandleWheelCopy : public KindView<register_handle_wheel_components> {
 protected:
  void press_all(const std::vector<int>& handles) {
    for (int k : handles) {
      ASSERT_EQ(log::count("sucesss"), 0u) << "solved before b" << k;
      tap_part("b" + std::to_string(k));
      h.run_seconds(0.5f);
    }
  }
};

TEST_F(HandleWheelCopy, TheWheelsOpenByTaps) {
  for (const char* name : {"Wheel_puzzle_G3_L18", "Wheel_puzzle_G5_L11"}) {
    SCOPED_TRACE(name);
    if (std::string(name) != "Wheel_puzzle_G3_L18") {
      h.world().unload_all();
      h.step();
      TearDown();
      SetUp();
    }
    open_copy(name);
    if (HasFatalFailure()) return;
    ASSERT_NE(board_as<Wheel_puzzle>(), nullptr);
    h.run_seconds(0.6f);
    EXPECT_FLOAT_EQ(obj("Canvas/Menu/skip")->local_position().x, -600.0f);
    press_all(handle_wheel_presses().at(name));
    expect_solved_and_handed_over(false);
  }
}

TEST_F(HandleWheelCopy, TheSlidingLockOpensTheCabinetInTheRoom) {
  open_copy("Wheel_puzzle_G5_L9");
  if (HasFatalFailure()) return;
  auto* lock = board_as<Wheel_puzzle>();
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(lock->sliding);
  press_all(handle_wheel_presses().at("Wheel_puzzle_G5_L9"));
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  h.run_seconds(0.3f);
  EXPECT_TRUE(shown("Canvas/Bg1/cabinet_open"));
  EXPECT_FALSE(shown("Canvas/Bg1/zoom1"));
  EXPECT_FALSE(shown(view(1)));
  EXPECT_FALSE(shown("Canvas/zoom_container/bg"));
  EXPECT_TRUE(shown("Canvas/Bg1"));
  EXPECT_FALSE(Global::zoom);
  EXPECT_TRUE(Global::zoom_arr.empty());
  EXPECT_TRUE(Global::mouse_enabled);
  auto rec = read_record("Wheel_puzzle_G5_L9");
  ASSERT_TRUE(rec.has_value());
  EXPECT_TRUE(rec->code_arr[1]);
  // Reset by its closing (the view flag was clear), and solved for good.
  for (int k = 1; k <= 7; ++k) EXPECT_FLOAT_EQ(lock->place_of(k), 0.0f) << k;
  EXPECT_FALSE(lock->move);
  for (const LogLine& l : log::lines())
    if (l.level != LogLevel::Info) ADD_FAILURE() << l.text;
}

}  // namespace
}  // namespace er::test
