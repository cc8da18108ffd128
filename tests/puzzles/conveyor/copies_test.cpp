// Every conveyor copy in its own view scene: the pieces laid on their start
// cells by the set-up, each target ringed, then solved by taps on its
// buttons, with the success steps and the hand-over seen. The presses are
// each board's shortest solution, kept as data.
#include <gtest/gtest.h>

#include "level/hub/property.h"
#include "platform/motion/physics2d.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/conveyor/conveyor.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/garden_moves.h"

namespace er::test {
namespace {

struct Copy {
  std::string name;
  std::vector<int> presses;
};

const std::vector<Copy>& copies() {
  static const std::vector<Copy> v = {
      {"Arrow_Move2_G0_L0", {2, 6, 7, 2, 10, 5}},  // button 10 lies past the 9 cells
      {"Arrow_Move2_G3_L1", {6, 7, 8, 5, 8, 6, 8}},
      {"Arrow_Move2_G3_L7", {1, 1, 2, 2, 2, 7, 13, 13, 15}},
      {"Arrow_Move2_G4_L9", {1, 1, 4, 7, 11, 6, 16}},
      {"Arrow_Move2_G5_L14", {1, 11, 13, 4, 13, 17, 19}},
      {"Arrow_Move2_G5_L3", {2, 7, 11, 6, 10, 16, 2, 9}},
      {"Arrow_Move2_G5_L8", {3, 10, 12, 14, 2, 2}},
      {"Arrow_Move2_G6_L2", garden::kConveyorG6L2},
      {"Arrow_Move2_G8_L5", {1, 2, 10, 2, 2, 8, 13}},
      {"Arrow_Move4_G5_L2", {2, 9, 16, 3, 9, 7, 11}},
      {"Arrow_Move4_G8_L4", {5, 10, 12, 6, 16, 18, 2}},  // a step count per button
  };
  return v;
}

using ConveyorCopy = KindViewWithParam<register_conveyor_components, Copy>;

TEST_P(ConveyorCopy, SolvesByTapsInItsOwnScene) {
  const Copy& c = GetParam();
  open_copy(c.name);
  auto* b = board_as<Arrow_Move2>();
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->playing());
  for (int k = 1; k <= b->total_objects; ++k) {
    const auto i = static_cast<std::size_t>(k);
    EXPECT_EQ(b->piece(k)->local_position(), b->cell(b->pos_arr[i])->local_position()) << k;
    if (GameObject* ring = b->game_object().find_child(numbered("goal", k))) {
      EXPECT_EQ(ring->local_position(), b->cell(b->ans_arr[i])->local_position()) << k;
    } else {
      EXPECT_EQ(b->piece_prop(k)->id, "no") << k;  // only a free piece has no ring
    }
  }
  for (int k = 1; k <= b->total_buttons; ++k) {
    GameObject* btn = b->button(k);
    ASSERT_NE(btn, nullptr) << k;
    EXPECT_FALSE(b->path(k).empty()) << k;
    EXPECT_EQ(btn->get_component<Property>()->val, k);
    // The board keeps a collider the scene gave the button.
    if (auto* gaps = dynamic_cast<Arrow_Move4*>(b)) {
      const auto& list = gaps->moveCounts;
      const int want = list.empty() ? gaps->moveCount : list[static_cast<std::size_t>(k - 1)];
      EXPECT_GT(want, 0) << k;
      EXPECT_EQ(btn->get_component<Property>()->pos, want) << k;
    }
    if (c.name == "Arrow_Move2_G8_L5") {
      EXPECT_EQ(btn->get_components<BoxCollider2D>().size(), 1u) << k;
    }
  }

  for (std::size_t i = 0; i < c.presses.size(); ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "solved before press " << i;
    ASSERT_TRUE(b->move) << "press " << i;
    tap_part(numbered("buttons/btn", c.presses[i]));
    ASSERT_FALSE(b->move) << "press " << i;
    h.run_seconds(0.35f);
  }
  EXPECT_TRUE(log::contains("cnt..." + std::to_string(b->total_objects)));
  expect_solved_and_handed_over();
}

INSTANTIATE_TEST_SUITE_P(Copies, ConveyorCopy, ::testing::ValuesIn(copies()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace er::test
