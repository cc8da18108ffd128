#pragma once
// The knight's tour walk: the ball moves by knight moves only, each landing
// lights or unlights the cell landed on, and the walk is solved with every
// cell lit. A tap on a cell that is no knight move away starts it again.
#include <string>
#include <vector>

#include "puzzles/common/copies.h"
#include "puzzles/path_walk/walk.h"

namespace er {

using KnightWalkData = CopyRecord;

class ches_swapp_many_posible : public Path_Walk {
  ER_COMPONENT(ches_swapp_many_posible, Path_Walk)
 public:
  explicit ches_swapp_many_posible(const KnightWalkData& d);

  // Scene values.
  int total_objects = 0;  // N cells
  int row_count = 0;      // cells per row
  int start_pos = 0;      // the start cell

  static constexpr int kMaxCells = 49;

  static void describe(Describe<ches_swapp_many_posible>& d);

 protected:
  int cell_count() const override { return total_objects; }
  int start_cell() const override { return start_pos; }
  int row_length() const override { return row_count; }
  bool board_sound() override;
  void fill_lists() override;
  bool takes_tap(const GameObject& hit) const override;
  std::string tap_log() const override;
  void stepping(int c) override;
  bool count(bool skipped) override;
  void carry_on() override;
  void after_reset() override;

 private:
  void show_ball(bool on);
};

void register_knight_walk_components();

}  // namespace er
