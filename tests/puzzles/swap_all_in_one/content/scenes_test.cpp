// The configurable swap board's view scenes, one for each way of play,
// solved by taps from the title page to the level's end.
#include "tests/puzzles/swap_all_in_one/scene_play.h"

namespace er::test {
namespace {

class SwapAllInOneScenes : public SwapScenePlay {};

TEST_F(SwapAllInOneScenes, PhotoWithoutEmptyCells) { solve_scene("swap_all_in_one/no_empty"); }

TEST_F(SwapAllInOneScenes, SlidingPhotoWithOneHole) { solve_scene("swap_all_in_one/one_empty"); }

// A move onto an empty cell holds the level's input until its check: the
// view's close button takes no tap in the meantime.
TEST_F(SwapAllInOneScenes, StonesOverSeveralEmptyCells) {
  solve_scene("swap_all_in_one/several_empty", [this] {
    tap_now("Canvas/zoom_container/zoom_close");
    EXPECT_TRUE(shown(view(1)));
  });
}

}  // namespace
}  // namespace er::test
