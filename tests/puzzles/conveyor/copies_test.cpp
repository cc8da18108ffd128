// Every conveyor copy in its own view scene: the pieces laid on their start
// cells by the set-up, each target ringed, then solved by taps on its
// buttons, with the success steps and the hand-over seen.
#include <gtest/gtest.h>

#include "level/hub/property.h"
#include "platform/motion/physics2d.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/conveyor/conveyor.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/conveyor_presses.h"

namespace er::test {
namespace {

using Copy = ConveyorPresses;

const std::vector<Copy>& copies() { return conveyor_presses(); }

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
