// Every stick board in its own view scene: the room's poster shows the clue,
// then the board is solved by tapping its tiles, with the success steps, the
// item removal and the hand-over seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "level/hub/property.h"
#include "platform/motion/physics2d.h"
#include "puzzles/stick_tiles/stick_tiles.h"
#include "tests/puzzles/view_scene.h"

namespace er::test {
namespace {

// The tiles each shipped board is solved by, in order.
const std::map<std::string, std::vector<int>>& solutions() {
  static const std::map<std::string, std::vector<int>> s = {
      {"Stick_Move_G1_L3", {2, 8, 20, 16, 13, 14}},      {"Stick_Move_G1_L6", {22, 25, 19, 18, 11}},
      {"Stick_Move_G3_L1", {4, 3, 13, 10, 8, 7}},        {"Stick_Move_G3_L12", {4, 7, 22, 15, 23, 12, 9}},
      {"Stick_Move_G4_L4", {1, 2, 4, 17, 18, 12, 8}},    {"Stick_Move_G5_L1", {2, 5, 7, 12, 16, 14, 9}},
      {"Stick_Move_G8_L6", {1, 3, 20, 19, 17, 4}},       {"Stick_Move_G1_L11", {2, 4, 25, 16, 23, 10}},
      {"Stick_Move_G1_L13", {2, 3, 6, 11, 22, 7, 5}},
  };
  return s;
}

// What each board's solve takes: the item, and the view whose solved flag
// the removal waits for (0: none).
struct Removal {
  int item, view;
};
const std::map<std::string, Removal>& removals() {
  static const std::map<std::string, Removal> r = {
      {"Stick_Move_G1_L3", {29, 4}},  {"Stick_Move_G1_L6", {27, 3}},  {"Stick_Move_G3_L1", {22, 24}},
      {"Stick_Move_G3_L12", {9, 12}}, {"Stick_Move_G4_L4", {24, 18}}, {"Stick_Move_G5_L1", {30, 0}},
      {"Stick_Move_G8_L6", {16, 0}},  {"Stick_Move_G1_L11", {24, 0}}, {"Stick_Move_G1_L13", {8, 6}},
  };
  return r;
}

std::vector<std::string> copy_names() {
  std::vector<std::string> v;
  for (const auto& c : stick_tiles_copies()) v.push_back(c.name);
  return v;
}

using StickTilesCopy = KindViewWithParam<register_stick_tiles_components, std::string>;

TEST_P(StickTilesCopy, SolvesByTapsInItsOwnScene) {
  const std::string& name = GetParam();
  const StickTilesData& d = *std::find_if(stick_tiles_copies().begin(), stick_tiles_copies().end(),
                                          [&](const StickTilesData& c) { return c.name == name; });
  enter_room(name);
  see_clue();
  open_board();
  if (HasFatalFailure()) return;
  auto* b = board_as<Stick_Move>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->type_name(), name);
  ASSERT_EQ(b->total_objects, d.tiles);
  // Each marker sits where a tile's place is, under no tile's other place;
  // a tap on a tile's middle picks the tile.
  for (int i = 1; i <= d.markers; ++i) ASSERT_NE(board()->find_child("hit" + std::to_string(i)), nullptr) << i;
  EXPECT_EQ(board()->find_child("hit" + std::to_string(d.markers + 1)), nullptr);
  for (int t = 1; t <= d.tiles; ++t) {
    GameObject* tile = part("b" + std::to_string(t));
    ASSERT_NE(tile, nullptr) << t;
    EXPECT_NE(tile->get_component<BoxCollider2D>(), nullptr);
    EXPECT_EQ(h.world().service<Physics2D>().raycast_point({tile->position().x, tile->position().y}),
              tile->get_component<BoxCollider2D>())
        << t;
  }
  // The player holds the item a solve takes, its condition met.
  const Removal& r = removals().at(name);
  Global::inv_arr.push_back(r.item);
  if (r.view) Global::code_arr[static_cast<std::size_t>(r.view)] = true;
  ASSERT_LT(b->covered(), d.markers);
  const auto& taps = solutions().at(name);
  for (std::size_t i = 0; i < taps.size(); ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "solved before tap " << i + 1;
    ASSERT_TRUE(b->move);
    tap_part("b" + std::to_string(taps[i]));
    h.run_seconds(0.5f);
  }
  EXPECT_EQ(b->covered(), d.markers);
  EXPECT_EQ(log::count("cnt..." + std::to_string(d.markers)), 1u);
  expect_solved_and_handed_over();
  EXPECT_EQ(std::count(Global::inv_arr.begin(), Global::inv_arr.end(), r.item), 0);
}

INSTANTIATE_TEST_SUITE_P(Copies, StickTilesCopy, ::testing::ValuesIn(copy_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace er::test
