// Every beam board in its own view scene: the start layout unsolved, then
// solved by its stored taps, with the success steps and the hand-over seen.
#include <gtest/gtest.h>

#include "level/hub/property.h"
#include "platform/draw/effects.h"
#include "puzzles/beam_board/beam_board.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/beam_solutions.h"

namespace er::test {
namespace {

struct Solution {
  std::string copy;
  std::vector<int> taps;
};
void PrintTo(const Solution& s, std::ostream* os) { *os << s.copy; }

const std::vector<Solution>& solutions() {
  static const std::vector<Solution> v = [] {
    std::vector<Solution> out;
    for (const char* copy : {"laser_light_puzzle", "laser_light_puzzle_G2_L2", "laser_light_puzzle_G1_L12"})
      out.push_back({copy, beam_solution(copy)});
    return out;
  }();
  return v;
}

using BeamBoardView = KindViewWithParam<register_beam_board_components, Solution>;

TEST_P(BeamBoardView, SolvesByTapsInItsOwnScene) {
  const Solution& s = GetParam();
  open_copy(s.copy);
  auto* b = board_as<laser_light_puzzle>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->type_name(), s.copy);
  ASSERT_GT(b->reached(), 0);
  // The beam is drawn from its source through the tiles it reaches.
  LineRenderer* line = part("start")->get_component<LineRenderer>();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->position_count(), b->total_objects);
  EXPECT_EQ(line->get_position(1), part("b" + std::to_string(b->position_arr[1]))->position());
  for (std::size_t i = 0; i < s.taps.size(); ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "solved early, before tap " << i;
    tap_part("b" + std::to_string(s.taps[i]));
  }
  // The level's tile count, leaving from its final tile, or more tiles than that.
  if (b->reached() == b->chk_count)
    EXPECT_EQ(b->position_arr[static_cast<std::size_t>(b->chk_count)], b->final_position);
  else
    EXPECT_GT(b->reached(), b->chk_count);
  // A board that draws its exit: the beam leaves from the final tile and is
  // drawn out to that lamp.
  if (GameObject* lamp = h.world().find_path(std::string(kBoard) + "/lamp/bulb")) {
    EXPECT_EQ(b->position_arr[static_cast<std::size_t>(b->reached())], b->final_position);
    const Vec3 end = line->get_position(static_cast<int>(line->position_count()) - 1);
    const Rect r = lamp->get_component<SpriteRenderer>()->world_bounds();
    EXPECT_TRUE(r.contains({end.x, end.y})) << "the beam ends at (" << end.x << ", " << end.y << "), not on the lamp";
  }
  expect_solved_and_handed_over();
}

INSTANTIATE_TEST_SUITE_P(Copies, BeamBoardView, ::testing::ValuesIn(solutions()),
                         [](const auto& info) { return info.param.copy; });

}  // namespace
}  // namespace er::test
