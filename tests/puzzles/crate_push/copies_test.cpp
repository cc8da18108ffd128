// Every crate-pushing copy in its own view scene: the board built from its
// table, then solved by its shortest walk (kept as data: 1 left, 2 right,
// 3 up, 4 down) tapped on the arrow buttons, with the success steps and the
// hand-over seen.
#include <gtest/gtest.h>

#include "level/hub/property.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/crate_push/crate_push.h"
#include "tests/puzzles/view_scene.h"

namespace er::test {
namespace {

struct Copy {
  std::string name;
  int width;
  std::string walk;
};

const std::vector<Copy>& copies() {
  static const std::vector<Copy> v = {
      {"Sukoban_Auto1_G1_L16", 7,
       "41133442231311144223231122323111242441411323214423234241131323241442231413314142"},
      {"Sukoban_Auto1_G5_L11", 8, "222322331144141132223322413143144"},
      {"Sukoban_Auto1_G5_L13", 8,
       "413331324442233124411331311424422331314222244141334223311133244223141131142222324"},
      {"Sukoban_Auto1_G5_L2", 10, "3311442441113311423222244111313222424133331143222241314443114113222"},
      {"Sukoban_Auto1_G5_L7", 10, "24223224113133244141132422441323322412223111"},
  };
  return v;
}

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
