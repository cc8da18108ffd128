// Every board copy loads in a level by its own name and is solved by taps
// (its stored moves);
// the success steps follow in order.
#include <gtest/gtest.h>

#include "tests/puzzles/swap_move/scene/swap_scene.h"

namespace er::test {
namespace {

using namespace swap_move::search;

class SwapBoardsByTaps : public SwapScene {};

TEST_F(SwapBoardsByTaps, EveryCopySolves) {
  for (const StoredSolution& plan : stored_solutions()) {
    SCOPED_TRACE(plan.name);
    fresh();
    register_swap_move_components();
    h.set_dt(1.0f / 30.0f);
    const BoardData& d = *swap_move::find_level(plan.name);
    Swap_Move* b = open_board(plan.name, plan.empty_mode);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type_name(), plan.name);
    EXPECT_EQ(log::contains("seen5.False"), d.log_seen5);
    const std::vector<Move> moves = stored_moves(plan.name, plan.empty_mode);
    ASSERT_FALSE(moves.empty());
    swap_move::Board model(d, plan.empty_mode);
    prepare(model);
    for (std::size_t i = 0; i < moves.size(); ++i) {
      ASSERT_FALSE(log::contains("sucesss")) << "before move " << i;
      play(moves[i]);
      apply(model, moves[i]);
    }
    EXPECT_EQ(log::count("sucesss"), 1u);
    // Every piece's slot as the rules say; the pieces stand on them.
    for (int i = 1; i <= d.total_objects; ++i) {
      EXPECT_EQ(prop(i)->val, model.slot_of(i)) << "b" << i;
      EXPECT_EQ(piece(i)->local_position(), prop(model.slot_of(i))->position) << "b" << i;
    }
    EXPECT_TRUE(Global::code_arr[1]);
    run(0.4f);
    EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
    EXPECT_FALSE(view(1)->active_self());
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_FALSE(b->move);
    // Solved and closed: the board keeps its layout; the lever board, which
    // keeps it only under an item close-up, goes back to its start.
    const bool reset = d.variant == Variant::Levers;
    for (int i = 1; i <= d.total_objects; ++i) EXPECT_EQ(prop(i)->val, reset ? i : model.slot_of(i));
  }
}

}  // namespace
}  // namespace er::test
