#pragma once
// The mirrored twin walkers: two tokens "b1" and "b2" on a board of 80 cells
// "h1".."h80", 10 to a row. The tapped token steps as the pressed arrow
// points and the other one the opposite way; a step that leaves either on a
// danger cell drops both and resets the board. Solved with each token on
// its own goal cell.
#include <array>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/numbered_cells.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

using TwinWalkData = CopyRecord;

class Move_Red_Blue_G3_L14 : public Puzzle {
  ER_COMPONENT(Move_Red_Blue_G3_L14, Puzzle)
 public:
  explicit Move_Red_Blue_G3_L14(const TwinWalkData& d);

  static constexpr int total_objects = 2;
  static constexpr int total_boxes = 80;
  static constexpr int row_count = 10;
  // Column of each open cell, 0 for a blocked one.
  static constexpr std::array<int, total_boxes> col_arr = {
      0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5, 6, 0, 8, 9, 10, 1, 2, 3, 0, 5, 6, 7, 8, 9, 10,
      1, 2, 3, 0, 0, 0, 0, 8, 9, 0,  0, 0, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 0, 6, 0, 0, 9, 10,
      1, 2, 3, 4, 5, 6, 7, 8, 0, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  static constexpr std::array<int, 3> b_pos_arr = {0, 20, 72};
  static constexpr std::array<int, 3> ans_pos_arr = {0, 71, 10};
  static const std::vector<int> danger_arr;

  int clip_pos = 1;
  int clip_pos1 = 1;
  int clip_pos2 = 1;

  // Token k's cell (0 before start-up).
  int token_cell(int k) const;
  // The cell a token on p reaches by a step of `by`, 0 when closed.
  int step_target(int p, int by) const;

  static void describe(Describe<Move_Red_Blue_G3_L14>& d);

  void update() override;
  void check_fun() override;
  void danger_fun();
  void move_enab_fun();

 protected:
  void setup() override;
  bool takes(const GameObject& hit) const override;
  void click_fun() override;
  void reset_board() override;

 private:
  GameObject* cell(int n) const;
  Property* cell_prop(int n) const;
  GameObject* token(int k) const;
  GameObject* visual(int k) const;
  void on_clk(GameObject& t);
  void arrow_press(int k);
  bool step_token(int k, int from, int by);
  void lay_out();

  NumberedCells cells_;
  std::array<Ref<GameObject>, 3> tokens_;
  std::array<Ref<GameObject>, 3> visuals_;
  std::array<Vec3, 3> normal_{};
  Ref<GameObject> arrow_mc;
  int tapped_ = 1;
};

// Registers the copy; safe to call more than once.
void register_twin_walk_components();

}  // namespace er
