// Closing the program in the middle of a level keeps the time played.
#include <csignal>

#include "app/desktop.h"
#include "app/game_components.h"
#include "tests/level/level_fixture.h"
#include "tests/support/source_dirs.h"

namespace er::test {
namespace {

class QuitMidLevel : public LevelTest {};

TEST_F(QuitMidLevel, ASigtermSavesThePlayTime) {
  register_game_components();
  set_content_root(er::test::content_dir());
  ASSERT_NE(h.load(er::test::content_dir() + "/scenes/level_demo.json"), nullptr);
  h.step(2);
  LevelPlay(h).tap("Canvas/Title/Play_Page/Play");
  ASSERT_EQ(Global::gameStatus, "game_start");
  h.run_seconds(7.5f);
  const float played = Global::gameTime;
  ASSERT_GT(played, 7.0f);

  install_quit_signals();
  std::raise(SIGTERM);
  std::signal(SIGTERM, SIG_DFL);
  ASSERT_EQ(quit_signal(), SIGTERM);
  deliver_quit(h.world(), signal_name(quit_signal()));

  const auto saved = read_record("LevelDemo");
  ASSERT_TRUE(saved.has_value());
  EXPECT_FLOAT_EQ(saved->gameTime, played);
  EXPECT_TRUE(saved->resume);
  EXPECT_EQ(Global::timer_text(saved->gameTime), "00:00:07");
}

}  // namespace
}  // namespace er::test
