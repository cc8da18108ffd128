// The demo level as shipped: played from its title page to the completion
// page by taps, with the game's own pictures and sounds, and nothing logged
// as an error or warning on the way.
#include "platform/draw/ui.h"
#include "tests/puzzles/handover/room_play.h"

namespace er::test {
namespace {

const std::string kHotspot = "Canvas/Bg1/zoom1";
const std::string kBoard = "Canvas/zoom_container/zoom1/board";

class DemoLevel : public RoomPlay {
 protected:
  void SetUp() override {
    RoomPlay::SetUp();
    set_content_root(std::string(ER_SOURCE_DIR) + "/content");
    load(std::string(ER_SOURCE_DIR) + "/content/scenes/level_demo.json");
  }
};

TEST_F(DemoLevel, PlaysFromTitleToCompletionByTaps) {
  ASSERT_TRUE(shown("Canvas/Title"));
  EXPECT_FALSE(shown("Canvas/Title/Play_Page/Resume"));
  tap("Canvas/Title/Play_Page/Play");
  EXPECT_FALSE(shown("Canvas/Title"));
  EXPECT_TRUE(shown("Canvas/Bg1"));
  EXPECT_TRUE(shown("Canvas/Menu"));
  EXPECT_EQ(Global::gameStatus, "game_start");

  // Both rooms by their arrows.
  tap("Canvas/inventory/right_arw");
  EXPECT_TRUE(shown("Canvas/Bg2"));
  EXPECT_FALSE(shown("Canvas/Bg1"));
  tap("Canvas/inventory/left_arw");
  EXPECT_TRUE(shown("Canvas/Bg1"));

  tap(kHotspot);
  ASSERT_TRUE(shown(view(1)));
  EXPECT_EQ(Global::current_zoom, 1);
  EXPECT_TRUE(shown("Canvas/zoom_container/zoom_close"));
  solve_by_taps(kBoard);
  EXPECT_EQ(log::count("sucesss"), 1u);

  // The hand-over, then the cabinet's reveal over its open look.
  h.run_seconds(0.4f);
  EXPECT_FALSE(shown(view(1)));
  EXPECT_FALSE(Global::zoom);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_TRUE(shown(kHotspot + "/object"));
  h.run_seconds(1.0f);
  EXPECT_TRUE(finished(kHotspot));

  // The level's last view: the completion page with the play time.
  h.run_seconds(2.0f);
  ASSERT_TRUE(shown("Canvas/AndroidComplete"));
  EXPECT_FALSE(shown("Canvas/Bg1"));
  const std::string time = obj("Canvas/AndroidComplete/time")->get_component<Text>()->text;
  EXPECT_EQ(time, Global::timer_text(Global::previous_gameTime));
  EXPECT_NE(time, "00:00:00");
  EXPECT_FALSE(file_exists(data_file("LevelDemo")));

  // Play again: the level loads anew on its title page, its cabinet shut.
  tap("Canvas/AndroidComplete/again");
  h.step(2);
  ASSERT_TRUE(shown("Canvas/Title"));
  EXPECT_FALSE(Global::code_arr[1]);
  EXPECT_TRUE(quiet_log());
}

TEST_F(DemoLevel, ResumeReturnsToTheSavedRoom) {
  tap("Canvas/Title/Play_Page/Play");
  tap("Canvas/inventory/right_arw");
  ASSERT_TRUE(shown("Canvas/Bg2"));
  restart(true);  // the program runs again over the level file
  load(std::string(ER_SOURCE_DIR) + "/content/scenes/level_demo.json");
  ASSERT_TRUE(shown("Canvas/Title/Play_Page/Resume"));
  tap("Canvas/Title/Play_Page/Resume");
  EXPECT_TRUE(shown("Canvas/Bg2"));
  EXPECT_FALSE(shown("Canvas/Bg1"));
  EXPECT_TRUE(shown("Canvas/inventory/left_arw"));
  EXPECT_TRUE(quiet_log());
}

}  // namespace
}  // namespace er::test
