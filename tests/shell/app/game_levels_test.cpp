// The games as a player plays them: from the home page through the games
// menu to a game's levels page, each level fetched from the content folder
// and played by taps and drags to the results page, every board solved on
// the way; half way through each level the player quits, the program runs
// again on the same data folder and the level resumes from its save file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/services/device.h"
#include "tests/shell/app/app_run.h"
#include "tests/support/garden_level_play.h"
#include "tests/support/lighthouse_play.h"

namespace er::test {
namespace {

class GameLevels : public AppRun {
 protected:
  // A game of the games menu, by its button, the scene names of its levels
  // (the prefix and the level's number) and the save files of its levels.
  struct Game {
    std::string button, scene;
    std::string saves[2];
  };
  // A level's two halves, played from its first room to its end.
  template <class Play>
  struct Halves {
    void (Play::*first)();
    void (Play::*second)();
  };

  // A run of the program up to the home page, at 30 frames a second as the
  // levels' own plays run.
  void run_to_home() {
    start();
    h_->set_dt(1.0f / 30.0f);
    to_home();
  }
  // From the home page, the game's levels page.
  void open_game(const Game& g) {
    tap("Canvas/Home/Play");
    ASSERT_TRUE(shown("Canvas/Games"));
    EXPECT_FALSE(shown("Canvas/Games/Container/" + g.button + "/coming_soon"));
    tap("Canvas/Games/Container/" + g.button);
    ASSERT_TRUE(shown("Canvas/Levels"));
  }
  bool level_open(const std::string& scene) { return h_->world().find_scene(scene) != nullptr; }
  // Level n's button on the levels page: the level is fetched and opens on
  // its title page.
  void open_level(const Game& g, int n) {
    const std::string scene = g.scene + std::to_string(n);
    tap(kLevels + "Level" + std::to_string(n));
    ASSERT_TRUE(until([&] { return level_open(scene); })) << scene << " did not open";
    h_->step(3);
    ASSERT_TRUE(shown("Canvas/Title"));
  }
  // The back key and Yes quit the program; it runs again on the same data
  // folder, up to the game's levels page.
  void quit_and_run_again(const Game& g) {
    back_key();
    ASSERT_TRUE(shown("Canvas/Exit"));
    tap("Canvas/Exit/Yes");
    EXPECT_TRUE(online().device().quit_requested());
    run_to_home();
    open_game(g);
  }
  // Level n opened again from its button resumes.
  void resume(const Game& g, int n) {
    open_level(g, n);
    ASSERT_TRUE(shown(kResume));
    LevelPlay(*h_).tap(kResume);
    h_->run_seconds(0.5f);
  }
  // Warnings and errors logged so far.
  static std::size_t complaints() { return log::count("", LogLevel::Warning); }

  // Both levels of the game from the home page: level 1 from its button, to
  // the results page (whose Next offers level 2), closed; level 2 from its
  // button on the levels page, to the results page (no Next after the
  // last level). Each level's halves are played around a quit and a resume,
  // and nothing in a level is logged as a warning or an error.
  template <class Play>
  void play_game(const Game& g, Halves<Play> level1, Halves<Play> level2) {
    ASSERT_NO_FATAL_FAILURE(run_to_home());
    ASSERT_NO_FATAL_FAILURE(open_game(g));
    EXPECT_TRUE(shown(kLevels + "Level2"));
    EXPECT_FALSE(shown(kLevels + "Level3"));
    for (int n = 1; n <= 2; ++n) {
      SCOPED_TRACE(g.scene + std::to_string(n));
      const Halves<Play>& halves = n == 1 ? level1 : level2;
      const std::size_t before = complaints();
      ASSERT_NO_FATAL_FAILURE(open_level(g, n));
      EXPECT_FALSE(shown(kResume));
      LevelPlay(*h_).start_afresh();
      ASSERT_NO_FATAL_FAILURE((Play(*h_).*halves.first)());
      EXPECT_EQ(complaints(), before);
      ASSERT_NO_FATAL_FAILURE(quit_and_run_again(g));
      const std::size_t resumed = complaints();  // past the second run's start-up
      ASSERT_NO_FATAL_FAILURE(resume(g, n));
      ASSERT_NO_FATAL_FAILURE((Play(*h_).*halves.second)());
      // The end: the results page over the levels page, the level gone, its
      // button marked complete and its save file removed.
      ASSERT_TRUE(until([&] { return shown(kResults); })) << "no results page";
      EXPECT_EQ(complaints(), resumed);
      EXPECT_FALSE(level_open(g.scene + std::to_string(n)));
      EXPECT_TRUE(shown("Canvas/Levels"));
      EXPECT_TRUE(shown(kLevels + "Level" + std::to_string(n) + "/complete"));
      EXPECT_EQ(shown(kResults + "/Next"), n == 1);
      EXPECT_FALSE(std::filesystem::exists(dir_ / (g.saves[n - 1] + ".txt")));
      tap(kResults + "/Close");
      ASSERT_TRUE(shown("Canvas/Levels"));
    }
  }

  static inline const std::string kResume = "Canvas/Title/Play_Page/Resume";
};

TEST_F(GameLevels, TheLighthousePlaysFromItsLevelsPageToTheResults) {
  play_game<LighthousePlay>({"Game2", "lighthouse_L", {"Lighthouse", "Lighthouse2"}},
                            {&LighthousePlay::level1_first_half, &LighthousePlay::level1_second_half},
                            {&LighthousePlay::level2_first_half, &LighthousePlay::level2_second_half});
}

TEST_F(GameLevels, TheGardenMazePlaysFromItsLevelsPageToTheResults) {
  using garden::GardenLevelPlay;
  play_game<GardenLevelPlay>({"Game6", "garden_L", {"GardenMaze_L1", "GardenMaze_L2"}},
                             {&GardenLevelPlay::level1_first_half, &GardenLevelPlay::level1_second_half},
                             {&GardenLevelPlay::level2_first_half, &GardenLevelPlay::level2_second_half});
}

}  // namespace
}  // namespace er::test
