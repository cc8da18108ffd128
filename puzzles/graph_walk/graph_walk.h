#pragma once
// The walk over a fixed graph of 35 cells: the ball enters a successor of
// its cell, every cell it has stood on stays marked, and the walk is solved
// with all cells marked and the ball on cell 35. The graph is the class's;
// the scene gives the cells, the ball and `Skip`.
#include <string>
#include <vector>

#include "puzzles/common/copies.h"
#include "puzzles/path_walk/walk.h"

namespace er {

using GraphWalkData = CopyRecord;

class swapp_many_posible : public Path_Walk {
  ER_COMPONENT(swapp_many_posible, Path_Walk)
 public:
  explicit swapp_many_posible(const GraphWalkData& d);

  static constexpr int total_objects = 35;
  static constexpr int kGoal = 35;
  // Successors of cell k at k-1, in stored order.
  static const std::vector<std::vector<int>>& successors();

 protected:
  int cell_count() const override { return total_objects; }
  int start_cell() const override { return 1; }
  void fill_lists() override;
  void stepping(int c) override;
  bool count(bool skipped) override;
  void carry_on() override;
};

void register_graph_walk_components();

}  // namespace er
