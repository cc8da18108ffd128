// The line drawing in its own view scene: an Euler path of its graph drawn
// in one stroke through the nodes solves it, with the success steps and the
// hand-over seen, without the door sound.
#include <gtest/gtest.h>

#include "platform/motion/physics2d.h"
#include "puzzles/line_draw/line_draw.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/level_play.h"
#include "tests/support/line_draw_stroke.h"

namespace er::test {
namespace {

using LineDrawView = KindView<register_line_draw_components>;

TEST_F(LineDrawView, SolvesByOneStrokeInItsOwnScene) {
  open_copy("Line_Puzzle");
  auto* b = board_as<Line_Puzzle>();
  ASSERT_NE(b, nullptr);
  const std::vector<int>& path = line_draw_stroke();
  ASSERT_EQ(b->paths.size(), path.size() - 1);
  // Every edge joins two nodes, and a straight drag along it passes over no third node.
  for (const auto& e : b->paths) {
    ASSERT_TRUE(b->node(e[0]) && b->node(e[1])) << e[0] << "-" << e[1];
    const Vec3 from = b->node(e[0])->position(), to = b->node(e[1])->position();
    for (int j = 1; j <= b->total_object; ++j) {
      if (j == e[0] || j == e[1]) continue;
      const Rect box = b->node(j)->get_component<BoxCollider2D>()->bounds();
      for (int k = 0; k <= 50; ++k) {
        const Vec3 p = from + (to - from) * (k / 50.0f);
        EXPECT_FALSE(box.contains({p.x, p.y}))
            << e[0] << "-" << e[1] << " crosses b" << j;
      }
    }
  }
  std::vector<GameObject*> nodes;
  for (int j : path) nodes.push_back(part("b" + std::to_string(j)));
  LevelPlay(h).stroke_through(nodes);
  EXPECT_EQ(b->usedPaths.size(), b->paths.size());
  h.run_seconds(0.15f);
  expect_solved_and_handed_over(false);
}

}  // namespace
}  // namespace er::test
