// Every spot-the-difference copy in its own view scene: its pictures
// present, every ring empty and every changed look hidden, then solved by
// tapping each difference, with the success steps and the hand-over seen.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/draw/sprite.h"
#include "platform/draw/ui.h"
#include "puzzles/spot_difference/spot_difference.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/source_dirs.h"

namespace er::test {
namespace {

std::vector<std::string> copy_names() {
  std::vector<std::string> v;
  for (const auto& c : spot_difference_copies()) v.push_back(c.name);
  return v;
}

using SpotDifferenceCopy = KindViewWithParam<register_spot_difference_components, std::string>;

TEST_P(SpotDifferenceCopy, SolvesByTapsInItsOwnScene) {
  open_copy(GetParam());
  auto* b = board_as<Find_The_Difference>();
  ASSERT_NE(b, nullptr);
  const int n = b->total_differences;
  ASSERT_GE(n, 5);
  for (const char* pic : {"left", "right"}) {
    const std::string sprite = part(pic)->get_component<SpriteRenderer>()->sprite;
    EXPECT_TRUE(std::filesystem::exists(er::test::content_dir() + "/pictures/" + sprite + ".png")) << sprite;
  }
  if (b->grouped()) {
    int in_groups = 0;
    for (int g : b->sum_of_cnt) in_groups += g;
    EXPECT_EQ(in_groups, n);
  }
  // Hide-and-show and toggle boards show their "a" looks only once found.
  const bool swaps = b->mode() == SpotMode::HideShow || b->mode() == SpotMode::Toggle;
  for (int i = 1; i <= n; ++i) {
    SCOPED_TRACE(i);
    if (b->mode() != SpotMode::Toggle) {
      EXPECT_EQ(b->ring('b', i)->fill_amount, 0.0f);
    }
    if (swaps) {
      ASSERT_NE(b->spot('a', i), nullptr);
      EXPECT_FALSE(b->spot('a', i)->active_self());
    }
  }
  for (int i = 1; i <= n; ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "solved early";
    ASSERT_TRUE(b->move);
    tap_part("b" + std::to_string(i));
    EXPECT_EQ(log::count("click..." + std::to_string(i)), 1u);
    h.run_seconds(0.62f);
  }
  EXPECT_EQ(log::count("cnt..." + std::to_string(n)), 1u);
  expect_solved_and_handed_over(b->mode() == SpotMode::Plain || b->mode() == SpotMode::Grouped);
}

INSTANTIATE_TEST_SUITE_P(Copies, SpotDifferenceCopy, ::testing::ValuesIn(copy_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace er::test
