#pragma once
// The button-move board: the player taps one of N pieces to select it, then
// a direction button moves it over the neighbour table onto a free node;
// solved with every piece on its answer node. Each per-level copy is a
// record of its tables, registered under its own name.
#include <string>
#include <vector>

#include "platform/motion/tween.h"
#include "puzzles/button_move/node_mover.h"

namespace er {

struct ButtonMoveData {
  std::string name;
  PuzzleClue clue;
  std::vector<int> ans_arr;  // answer node of piece i at i - 1; N = its size
  node_move::Table table;    // H = its size
};

class Btn_Move : public Node_Mover {
  ER_COMPONENT(Btn_Move, Node_Mover)
 public:
  explicit Btn_Move(const ButtonMoveData& d);

  const std::vector<int>& ans_arr;
  // The selection's pulse.
  Sequence scale_Sequence;

  void check_fun() override;

 protected:
  void click_fun() override;
  void reset_board() override;

 private:
  void select(GameObject& piece);
  void press(const Property& button);
  void stop_pulse();
};

// The copies' records.
const std::vector<ButtonMoveData>& button_move_copies();
// Faults of a record (counts, answers, table); empty when it is sound.
std::vector<std::string> button_move_faults(const ButtonMoveData& d);

// Registers every copy under its own name; safe to call more than once.
void register_button_move_components();

}  // namespace er
