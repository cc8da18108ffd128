#pragma once
// The colour walker: 55 cells "b1".."b55" in 13 staggered rows, each of one
// of three colours or blocked, and three tokens "btn1".."btn3" of the colours
// 1, 2 and 3. A tapped token lights its neighbours of its own colour and
// steps onto a lit one; the cell it leaves takes the next colour (a goal
// cell keeps its own). Solved with every token on its goal in the bottom row
// once the view's clue has been seen.
#include <array>
#include <string>
#include <vector>

#include "puzzles/common/copies.h"
#include "puzzles/common/numbered_cells.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

using ColourWalkData = CopyRecord;

class color_based_move_G3_L14 : public Puzzle {
  ER_COMPONENT(color_based_move_G3_L14, Puzzle)
 public:
  explicit color_based_move_G3_L14(const ColourWalkData& d);

  static constexpr int total_objects = 3;
  static constexpr int total_boxes = 55;
  static constexpr int check_value_only = 3;
  // Cells per row, top to bottom; the rows are staggered by half a cell.
  static constexpr std::array<int, 13> row_sizes = {3, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5, 4, 3};
  // Start colour of each cell, 0 for a blocked one.
  static constexpr std::array<int, total_boxes> col_arr = {
      1, 2, 3, 1, 1, 1, 2, 1, 3, 1, 2, 2, 3, 1, 1, 2, 3, 1, 2, 2, 3, 3, 1, 1, 0, 2, 0, 3,
      2, 3, 0, 3, 3, 0, 1, 2, 0, 3, 2, 3, 1, 3, 1, 3, 1, 3, 0, 1, 3, 1, 2, 3, 1, 3, 2};
  // Goal cells; goal k shows "bg/ans<k>" and keeps its colour.
  static constexpr std::array<int, 3> ans_arr = {53, 54, 55};
  // Entry k: start cell and colour of token k (entry 0 unused).
  static constexpr std::array<int, 4> start_pos_arr = {0, 1, 2, 3};
  // Token k must stand on answer_arr[k - 1].
  static constexpr std::array<int, 3> answer_arr = {53, 55, 54};

  // Entry n: the neighbours of cell n (entry 0 empty); built once per run.
  static const std::vector<std::vector<int>>& main_arr();

  // Scene value: seconds of a move (0.2 to 2).
  float _moveDuration = 0.3f;

  // The selected token, and the cell of the move waiting for its check.
  Ref<GameObject> mclip1;
  Ref<GameObject> mclip2;
  std::vector<int> temp_arr;

  // Token k's cell (0 when it is missing).
  int token_cell(int k) const;
  // Cell n's colour now (-1 when it is missing).
  int cell_colour(int n) const;

  static void describe(Describe<color_based_move_G3_L14>& d);

  void check_fun() override;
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
  void glow_fun(bool active_condition);
  void select(GameObject& t);
  void colour_wrong_move();
  void step_to(GameObject& t);
  void show_look(GameObject& c, const std::string& look) const;

  NumberedCells cells_;
  std::array<Ref<GameObject>, total_objects + 1> tokens_;
};

// Registers the copy; safe to call more than once.
void register_colour_walk_components();

}  // namespace er
