// Every crate-pushing copy in its own view scene: the board built from its
// table, then solved by its shortest walk tapped on the arrow buttons, with
// the success steps and the hand-over seen.
#include <gtest/gtest.h>

#include "level/hub/property.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/crate_push/crate_push.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/crate_walks.h"

namespace er::test {
namespace {

using Copy = CrateWalk;

const std::vector<Copy>& copies() { return crate_walks(); }

using CrateCopy = KindViewWithParam<register_crate_push_components, Copy>;

TEST_P(CrateCopy, SolvesByTapsInItsOwnScene) {
  const Copy& c = GetParam();
  open_copy(c.name);
  auto* b = board_as<Sukoban_Auto1>();
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->playing());
  EXPECT_EQ(b->row_count, c.width);
  const int cells = static_cast<int>(b->level_arr.size());
  for (int i = 1; i <= cells; ++i) ASSERT_NE(b->cell(i), nullptr) << i;
  EXPECT_EQ(part("man_mc")->local_position(), b->cell(b->man_cell())->local_position());
  EXPECT_TRUE(part("arrow_alert")->active_self());

  for (std::size_t i = 0; i < c.walk.size(); ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "solved before step " << i;
    ASSERT_TRUE(b->move) << "step " << i;
    const int from = b->man_cell();
    tap_part(numbered("arrow_mc/btn", c.walk[i] - '0'));
    ASSERT_NE(b->man_cell(), from) << "step " << i << " moved nothing";
    h.run_seconds(0.35f);
  }
  EXPECT_FALSE(part("arrow_alert")->active_self());
  EXPECT_TRUE(log::contains("cnt..." + std::to_string(b->box_cnt)));
  expect_solved_and_handed_over();
}

INSTANTIATE_TEST_SUITE_P(Copies, CrateCopy, ::testing::ValuesIn(copies()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace er::test
