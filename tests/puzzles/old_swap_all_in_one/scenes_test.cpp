// The listed-path swap board's view scenes, one for each way of play,
// solved by taps from the title page to the level's end.
#include "tests/puzzles/swap_all_in_one/scene_play.h"

namespace er::test {
namespace {

class OldSwapScenes : public SwapScenePlay {};

TEST_F(OldSwapScenes, GemWheelWithoutEmptyCells) { solve_scene("old_swap_all_in_one/no_empty"); }

TEST_F(OldSwapScenes, StarWithOneHole) { solve_scene("old_swap_all_in_one/one_empty"); }

TEST_F(OldSwapScenes, PassingLoopWithTwoEmptyCells) {
  solve_scene("old_swap_all_in_one/several_empty", [this] {
    tap_now("Canvas/zoom_container/zoom_close");
    EXPECT_TRUE(shown(view(1)));
  });
}

}  // namespace
}  // namespace er::test
