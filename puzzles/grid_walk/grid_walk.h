#pragma once
// The grid walk with row and column counts: the ball steps up, right, down
// or left onto unvisited cells, leaving a trail; the walk is solved when the
// visited cells of every row and column number what `answer` says. Every
// level value is a scene value; each copy is a name and its clue defaults.
#include <string>
#include <vector>

#include "puzzles/common/copies.h"
#include "puzzles/path_walk/walk.h"

namespace er {

using GridWalkData = CopyRecord;

class swapp_many_posible1 : public Path_Walk {
  ER_COMPONENT(swapp_many_posible1, Path_Walk)
 public:
  explicit swapp_many_posible1(const GridWalkData& d);

  // Scene values.
  std::string answer;      // row counts (row 1 first), then column counts
  int total_objects = 0;   // N cells
  int row_count = 0;       // cells per row
  int end_position = 0;    // the end cell; 0: none
  int start_position = 1;  // the start cell

  // Set at start-up: the number of rows, the parsed answer, the last counts.
  int colmn_cnt = 0;
  std::vector<int> ans_arr;
  std::vector<int> cnt_arr;

  // The cell whose arrival resets a walk that is not solved.
  static constexpr int kResetCell = 30;
  static constexpr int kMaxCells = 49;

  static void describe(Describe<swapp_many_posible1>& d);

 protected:
  int cell_count() const override { return total_objects; }
  int start_cell() const override { return start_position; }
  int row_length() const override { return row_count; }
  bool board_sound() override;
  void fill_lists() override;
  bool count(bool skipped) override;
  void carry_on() override;
  void after_reset() override;

 private:
  bool answer_ok_ = false;
};

// Registers every copy under its own name; safe to call more than once.
void register_grid_walk_components();

}  // namespace er
