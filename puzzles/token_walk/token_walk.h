#pragma once
// The one-stroke token walk: the token steps up, right, down or left onto
// unvisited cells; the walk is solved on the goal cell with every cell that
// is not removed visited. The goal entered early, or a dead end, restarts
// it. Every level value is a scene value; each copy is a name and its clue
// defaults.
#include <string>
#include <vector>

#include "puzzles/common/copies.h"
#include "puzzles/path_walk/walk.h"

namespace er {

using TokenWalkData = CopyRecord;

class start_to_end : public Path_Walk {
  ER_COMPONENT(start_to_end, Path_Walk)
 public:
  explicit start_to_end(const TokenWalkData& d);

  // Scene values.
  int total_objects = 0;         // N cells
  int row_count = 0;             // cells per row
  int start_pos = 0;             // the start cell
  int ans_pos = 0;               // the goal cell
  std::vector<int> delete_path;  // the removed cells

  static constexpr int kMaxCells = 49;

  // The cells a solved walk visits: N less the removed cells, each counted once.
  int target() const { return total_objects - removed_; }

  static void describe(Describe<start_to_end>& d);

 protected:
  int cell_count() const override { return total_objects; }
  int start_cell() const override { return start_pos; }
  int row_length() const override { return row_count; }
  bool board_sound() override;
  void fill_lists() override;
  std::string tap_log() const override;
  void stepping(int c) override;
  bool count(bool skipped) override;
  void carry_on() override;

 private:
  std::vector<int> removed_cells_;  // delete_path's sound entries, once each
  int removed_ = 0;
};

// Registers every copy under its own name; safe to call more than once.
void register_token_walk_components();

}  // namespace er
