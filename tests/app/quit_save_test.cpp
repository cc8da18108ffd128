// Closing the program in the middle of a level keeps the time played: by a
// signal, and by the exit dialog's Yes in the desktop frame loop.
#include <csignal>

#include "app/desktop.h"
#include "app/game_components.h"
#include "platform/files/atomic_file.h"
#include "tests/level/level_fixture.h"
#include "tests/shell/app/app_run.h"
#include "tests/support/demo_level_play.h"
#include "tests/support/source_dirs.h"

namespace er::test {
namespace {

class QuitMidLevel : public LevelTest {};

TEST_F(QuitMidLevel, ASigtermSavesThePlayTime) {
  register_game_components();
  set_content_root(er::test::content_dir());
  ASSERT_NE(h.load(er::test::content_dir() + "/scenes/level_demo.json"), nullptr);
  h.step(2);
  LevelPlay(h).start_afresh();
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

class QuitFromTheApp : public AppRun {};

// The whole game from its boot scene into level 1, then the back key and
// Yes on the exit dialog, in the frame loop the desktop program runs.
TEST_F(QuitFromTheApp, YesOnTheExitDialogEndsTheFrameLoopWithTheLevelSaved) {
  start();
  to_home();
  tap("Canvas/Home/Play");
  tap("Canvas/Games/Container/Game1");
  tap(kLevels + "Level1");
  ASSERT_TRUE(until([&] { return h_->world().find_scene("level_demo") != nullptr; })) << "the level did not open";
  h_->step(3);
  LevelPlay(*h_).start_afresh();
  h_->run_seconds(3);
  ASSERT_EQ(Global::gameStatus, "game_start");
  auto hubs = h_->world().find_all_components<Global>(true);
  ASSERT_EQ(hubs.size(), 1u);
  const std::string save = hubs[0]->save_path();

  clear_quit_signal();  // a signal raised by another test of this program
  Input& in = h_->world().service<Input>();
  bool dialog_shown = false;
  int frame = 0;
  const long ran = run_frames(
      h_->world(),
      [&] {
        if (frame == 0) in.press_key(Key::Back);
        if (frame == 1) in.release_key(Key::Back);
        if (frame == 4 && (dialog_shown = shown("Canvas/Exit/Yes"))) {
          const Vec3 s = Camera::main()->world_to_screen(obj("Canvas/Exit/Yes")->position());
          in.tap({s.x, s.y});
        }
        h_->step();
        return ++frame < 300;
      },
      "every frame ran");
  EXPECT_TRUE(dialog_shown) << "no exit dialog after the back key";
  EXPECT_LT(ran, 12) << "the loop went on after Yes";
  EXPECT_TRUE(log::contains("quitting (the game quit)"));

  // The pause on the way out saved the level with the time played.
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_EQ(files::read_all(save, bytes, error), files::ReadStatus::Ok) << error;
  const auto saved = Global::SaveData::decode(bytes, error);
  ASSERT_TRUE(saved.has_value()) << error;
  EXPECT_GT(saved->gameTime, 2.9f);
  EXPECT_FLOAT_EQ(saved->gameTime, Global::gameTime);
  EXPECT_TRUE(saved->resume);
}

}  // namespace
}  // namespace er::test
