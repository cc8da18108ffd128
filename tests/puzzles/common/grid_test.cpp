// Cells numbered row by row: rows and columns, and steps at the edges, on a
// short last row and through walls.
#include <gtest/gtest.h>

#include <set>

#include "puzzles/common/grid.h"

namespace er {
namespace {

TEST(Grid, RowsAndColumnsBothWays) {
  EXPECT_EQ(grid_cell(1, 3).row, 1);
  EXPECT_EQ(grid_cell(3, 3).col, 3);
  EXPECT_EQ(grid_cell(4, 3).row, 2);
  EXPECT_EQ(grid_cell(4, 3).col, 1);
  EXPECT_EQ(grid_cell(0, 3).row, 0);
  EXPECT_EQ(grid_cell(5, 0).col, 0);
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(grid_index(grid_cell(i, 4), 4, 11), i);
  EXPECT_EQ(grid_index({3, 4}, 4, 11), 0);  // past the short last row
  EXPECT_EQ(grid_index({1, 5}, 4, 11), 0);
}

TEST(Grid, StepsStopAtTheEdgesAndAtWalls) {
  struct Case {
    int from;
    GridDir d;
    int to;
  } cases[] = {
      // 1 2 3
      // 4 5 6
      // 7 8      (8 cells)
      {1, GridDir::Up, 0},    {1, GridDir::Left, 0},  {1, GridDir::Right, 2}, {1, GridDir::Down, 4},
      {3, GridDir::Right, 0}, {4, GridDir::Left, 0},  {6, GridDir::Down, 0},  {8, GridDir::Right, 0},
      {5, GridDir::Down, 8},  {8, GridDir::Up, 5},    {9, GridDir::Up, 0},    {0, GridDir::Down, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(grid_step(c.from, c.d, 3, 8), c.to) << c.from;
  const std::set<int> walls{5};
  const auto wall = [&walls](int i) { return walls.count(i) > 0; };
  EXPECT_EQ(grid_step(2, GridDir::Down, 3, 8, wall), 0);
  EXPECT_EQ(grid_step(5, GridDir::Up, 3, 8, wall), 0);
  EXPECT_EQ(grid_step(2, GridDir::Right, 3, 8, wall), 3);
}

}  // namespace
}  // namespace er
