// Every swap board in its own view scene, in the mode that scene plays it
// in, solved by taps through its stored moves, then handed over to the room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "puzzles/swap_move/swap_move.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/board_play.h"

namespace er::test {
namespace {

using swap_move::search::StoredSolution;

const StoredSolution* stored(const std::string& copy) {
  for (const StoredSolution& s : swap_move::search::stored_solutions())
    if (copy == s.name) return &s;
  return nullptr;
}

using SwapViewScene = KindViewWithParam<register_swap_move_components, const char*>;

TEST_P(SwapViewScene, SolvesByItsStoredMovesInItsOwnMode) {
  const std::string copy = GetParam();
  open_copy(copy);
  auto* b = board_as<Swap_Move>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->type_name(), copy);
  const StoredSolution* s = stored(copy);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(b->empty_object, s->empty_mode);
  // The item its success takes is held, as in its level.
  const PuzzleClue& clue = b->board().data().clue;
  const int item = std::atoi(clue.iobj_remove.c_str());
  if (item) Global::inv_arr.push_back(item);
  BoardPlay play(h);
  const auto moves = swap_move::search::stored_moves(copy, s->empty_mode);
  ASSERT_FALSE(moves.empty());
  for (std::size_t i = 0; i < moves.size(); ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "solved before move " << i;
    play.play_move(kBoard, moves[i]);
  }
  EXPECT_TRUE(b->board().solved());
  const bool door = b->board().data().variant == swap_move::Variant::Levers;
  expect_solved_and_handed_over(door);
  // Taken unless its conditions name a view of its level, which this scene lacks.
  const bool taken = clue.iobj_conditions == "0" || clue.iobj_conditions.empty();
  if (item) {
    EXPECT_EQ(std::count(Global::inv_arr.begin(), Global::inv_arr.end(), item), taken ? 0 : 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Copies, SwapViewScene,
                         ::testing::Values("Swap_Move_G1_L3", "Swap_Move_G1_L4", "Swap_Move_G1_L6", "Swap_Move_G1_L8",
                                           "Swap_Move_G1_L9", "Swap_Move_G1_L18", "Swap_Move_G1_L20",
                                           "Swap_Move_G3_L1", "Swap_Move_G4_L2", "Swap_Move_G4_L3",
                                           "Swap_Move_G4_L11", "Swap_Move_G5_L3", "Swap_Move_G5_L12_P1",
                                           "Swap_Move_G5_L12_P2", "Swap_Move_G5_L13", "Swap_Moveauto_G4_L2",
                                           "swap_path_move_G5_L11", "Hand_Rot_Swap_Move_G0_L0"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace er::test
