// The slot graph: generated from its grid, edited by its lists with their
// log lines, and queried either way round.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "puzzles/swap_all_in_one/slot_graph.h"

namespace er::swap_all_in_one {
namespace {

using Paths = std::vector<SlotGraph::Path>;

// Slots are numbered row by row from 1. A pair is listed once, from the slot that meets it first,
// so with cross slot 2 adds only 4 and 3, its path to 1 being there already.
TEST(SlotGraph, GeneratedFromTheGrid) {
  struct Case {
    int rows, columns;
    bool cross;
    Paths paths;
  };
  const Case cases[] = {
      {2, 2, false, {{1, 2}, {1, 3}, {2, 4}, {3, 4}}},
      {2, 2, true, {{1, 2}, {1, 3}, {1, 4}, {2, 4}, {2, 3}, {3, 4}}},
      {3, 1, false, {{1, 2}, {2, 3}}},
      {0, 3, false, {}},
      {1, 1, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns) + (c.cross ? " cross" : ""));
    SlotGraph g;
    g.build(c.rows, c.columns, c.cross);
    EXPECT_EQ(g.paths(), c.paths);
  }
  SlotGraph g;
  g.build(2, 2, true);
  // The order within a list matters too: up, right, down, left, then the diagonal. Slot 2 has 4
  // below it, 1 to its left and 3 across.
  const std::map<int, std::vector<int>> lists = {{1, {2, 3, 4}}, {2, {4, 1, 3}}, {3, {1, 4, 2}}, {4, {2, 3, 1}}};
  EXPECT_EQ(g.connections(), lists);
}

TEST(SlotGraph, EditsWithTheirLogLines) {
  // The log outlives a single test, so it is emptied before lines are counted.
  log::clear();
  SlotGraph g;
  g.build(0, 0, false);
  // Entries without exactly two parts, "4,5,6" and "7", are passed over and the call still
  // succeeds. "2,1" is the path 1-2 again, hence the warning; the first removal takes that path
  // out and the second finds none.
  EXPECT_TRUE(g.apply_edits({"1,2", " 4 , 5 ", "4,5,6", "7", "2,1"}, {"2,1", "2,1"}, "board"));
  EXPECT_EQ(g.paths(), (Paths{{4, 5}}));
  EXPECT_TRUE(log::contains("Added path: 1 -> 2"));
  EXPECT_TRUE(log::contains("Added path: 4 -> 5"));
  EXPECT_EQ(log::count("Added path"), 2u);
  EXPECT_TRUE(log::contains("Path already exists!", LogLevel::Warning));
  EXPECT_TRUE(log::contains("Removed path: 2 -> 1"));
  EXPECT_TRUE(log::contains("Path not found!", LogLevel::Warning));
  EXPECT_FALSE(log::contains("board", LogLevel::Error));
}

TEST(SlotGraph, QueriesEitherWayRound) {
  SlotGraph g;
  g.build(2, 2, false);
  EXPECT_TRUE(g.IsPathAvailable(3, 1));
  EXPECT_TRUE(g.IsPathAvailable(1, 3));
  EXPECT_FALSE(g.IsPathAvailable(1, 4));
  g.AddPath(9, 40);  // outside the grid: taken as it is
  EXPECT_TRUE(g.PathExists(40, 9));
}

// A part that is no number stops the edits there: those before it stay.
TEST(SlotGraph, BadEntryStopsTheLaterEdits) {
  log::clear();
  SlotGraph g;
  g.build(1, 3, false);
  // Unlike a lone "7", "3," has two parts, the second empty, so it fails the call: "1,9" is not
  // added and the removal of "1,2" is not reached.
  EXPECT_FALSE(g.apply_edits({"1,3", "3,", "1,9"}, {"1,2"}, "board b"));
  EXPECT_EQ(g.paths(), (Paths{{1, 2}, {2, 3}, {1, 3}}));
  EXPECT_TRUE(log::contains("board b: PathsToAdd entry \"3,\" is not two whole numbers", LogLevel::Error));
}

TEST(SlotGraph, SizesAboveTheBoardLimitsAreRefused) {
  log::clear();
  SlotGraph g;
  // The product, 10,000,000,000 slots, is beyond a 32-bit int.
  g.build(100000, 100000, true);
  EXPECT_TRUE(g.paths().empty());
  EXPECT_TRUE(log::contains("no paths generated", LogLevel::Error));
  // One entry over the limit refuses the whole list; had even the first been applied, path 1-2
  // would show below.
  EXPECT_FALSE(g.apply_edits(std::vector<std::string>(SlotGraph::kMaxEdits + 1, "1,2"), {}, "board"));
  EXPECT_TRUE(g.paths().empty());
  EXPECT_TRUE(log::contains("no edits made", LogLevel::Error));
}

TEST(SlotGraph, ReadsWholeNumbersWithBlanksAround) {
  EXPECT_EQ(read_int(" 12 "), 12);
  EXPECT_EQ(read_int("-3"), -3);
  // The last one has only digits but is too large for a 32-bit int.
  for (const char* bad : {"", " ", "1 2", "x", "3.5", "99999999999"}) EXPECT_FALSE(read_int(bad)) << bad;
}

}  // namespace
}  // namespace er::swap_all_in_one
