// Every board is solved by its stored moves from its start layout, in the
// mode its scene plays it in; the disabled test prints that table from the
// searches.
#include <gtest/gtest.h>

#include <iostream>

#include "tests/puzzles/swap_move/plans.h"
#include "tests/support/swap_solutions.h"

namespace er::swap_move::search {
namespace {

TEST(SwapSolutions, EveryBoardIsSolvedByItsStoredMoves) {
  EXPECT_EQ(stored_solutions().size(), level_tables().size());
  for (const StoredSolution& s : stored_solutions()) {
    SCOPED_TRACE(s.name);
    const BoardData* d = find_level(s.name);
    ASSERT_NE(d, nullptr);
    const bool has_mode = d->variant != Variant::Wheel && d->variant != Variant::Levers;
    EXPECT_EQ(s.empty_mode, has_mode && d->how_many_empty > 0);
    const std::vector<Move> moves = stored_moves(s.name, s.empty_mode);
    ASSERT_FALSE(moves.empty());
    // Replayed on a fresh board, every move is allowed and only the last solves it.
    Board b(*d, s.empty_mode);
    prepare(b);
    for (std::size_t i = 0; i < moves.size(); ++i) {
      EXPECT_FALSE(b.solved()) << "after move " << i;
      ASSERT_TRUE(apply(b, moves[i])) << to_string(moves[i]);
    }
    EXPECT_TRUE(b.solved());
    EXPECT_EQ(b.count(), d->tested);
  }
}

TEST(SwapSolutions, MovesReadBackAsWritten) {
  std::vector<Move> m;
  ASSERT_TRUE(parse_moves("btn2 btn1x3 4-12 a7 wheel", m));
  const std::vector<Move> want = {
      {Move::Loop, 2, 1}, {Move::Loop, 1, 3}, {Move::Swap, 4, 12}, {Move::Lever, 7, 0}, {Move::Wheel, 0, 0}};
  EXPECT_EQ(m, want);
  for (const char* bad : {"btn", "btnx2", "btn1x", "4-", "-3", "ax", "spin", "1-2-3"}) {
    std::vector<Move> out;
    EXPECT_FALSE(parse_moves(bad, out)) << bad;
  }
}

// Prints the stored table from the searches (slow: minutes under the
// sanitizers). Run by hand when a record changes.
TEST(SwapSolutions, DISABLED_PrintTable) {
  for (const Plan& p : plans()) {
    const SearchResult r = find(p);
    ASSERT_TRUE(r.found) << p.name;
    // Moves in string pieces of at most 100 columns.
    std::string out = std::string("      {\"") + p.name + "\", " + (p.empty_mode ? "true" : "false") + ",\n";
    std::string line = "       \"";
    for (std::size_t i = 0; i < r.moves.size(); ++i) {
      const std::string w = to_string(r.moves[i]);
      if (line.size() + w.size() + 2 > 100) {
        out += line + " \"\n";
        line = "       \"";
      } else if (i) {
        line += " ";
      }
      line += w;
    }
    std::cout << out << line << "\"},\n";
  }
}

}  // namespace
}  // namespace er::swap_move::search
