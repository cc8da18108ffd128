// Every board can be solved by its own rules from its start layout, in the
// mode its scene plays it in.
#include <gtest/gtest.h>

#include "tests/puzzles/swap_move/plans.h"

namespace er::swap_move::search {
namespace {

TEST(SwapLevelTables, EveryBoardIsSolvable) {
  EXPECT_EQ(plans().size(), level_tables().size());
  for (const Plan& p : plans()) {
    SCOPED_TRACE(p.name);
    const BoardData* d = find_level(p.name);
    ASSERT_NE(d, nullptr);
    const bool has_mode = d->variant != Variant::Wheel && d->variant != Variant::Levers;
    EXPECT_EQ(p.empty_mode, has_mode && d->how_many_empty > 0);
    SearchResult r = find(p);
    ASSERT_TRUE(r.found);
    ASSERT_FALSE(r.moves.empty());
    // Replayed on a fresh board, only the last move solves it.
    Board b(*d, p.empty_mode);
    prepare(b);
    for (std::size_t i = 0; i < r.moves.size(); ++i) {
      EXPECT_FALSE(b.solved()) << "after move " << i;
      ASSERT_TRUE(apply(b, r.moves[i])) << to_string(r.moves[i]);
    }
    EXPECT_TRUE(b.solved());
    EXPECT_EQ(b.count(), d->tested);
  }
}

}  // namespace
}  // namespace er::swap_move::search
