#pragma once
// The row shifter with column-count targets: each row has a forward and a
// backward button that move every piece of the row one cell, the piece on
// the row's end cell wrapping to the other end. Pieces whose sprite is shown
// are tokens; a shift that would wrap a token is refused, so tokens slide and
// never wrap. The board is solved when every column holds the number of
// tokens `answer` gives for it. Every level value is a scene value.
#include <string>
#include <vector>

#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

using RowShifterData = CopyRecord;

class Swap_Move10 : public Puzzle {
  ER_COMPONENT(Swap_Move10, Puzzle)
 public:
  explicit Swap_Move10(const RowShifterData& d);

  // Scene values.
  std::string answer;     // token count of column 1, 2, ...
  int total_objects = 0;  // pieces b1..bN
  int row_cnt = 0;        // pieces per row, the number of columns
  bool click_eff = true;  // a shift plays the press effect on its button

  // Set at start-up: the number of rows and buttons, the targets (column c at c).
  int colmn_cnt = 0;
  int total_buttons = 0;
  std::vector<int> ans_arr;
  std::vector<int> arr;  // token flag by cell, rewritten by each check
  int count1 = 1;        // position of the walk in the list being applied

  static constexpr int kMaxPieces = 105;
  static constexpr int kMaxButtons = 49;

  static void describe(Describe<Swap_Move10>& d);

  void check_fun() override;
  void set_path();
  void board_enable();

  GameObject* piece(int i) const;
  // The cycle list of button k: 0, then the cells in walking order, the first again.
  const std::vector<int>& cycle(int k) const;
  // The cells of column c, row 1 first.
  const std::vector<int>& column(int c) const;

 protected:
  void setup() override;
  void click_fun() override;
  void reset_board() override;
  void outside_pieces(std::vector<GameObject*>& out) const override;

 private:
  Property* prop(int i) const;
  bool is_token(int i) const;
  void move_fun(int k);
  void press_effect(GameObject& button);

  std::vector<Ref<GameObject>> pieces_{nullptr};   // index 1..N
  std::vector<Ref<GameObject>> buttons_{nullptr};  // index 1..2R
  std::vector<std::vector<int>> cycles_{{}};
  std::vector<std::vector<int>> columns_{{}};
  bool playing_ = false;
  bool answer_ok_ = false;
};

void register_row_shifter_components();

}  // namespace er
