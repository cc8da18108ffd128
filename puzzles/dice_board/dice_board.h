#pragma once
// The dice board: a ball walks along a track of cells bg/h1..; four dice move
// it 1 to 4 cells, the dice form two sets that take turns, and a cell may
// carry a jump (its Property id, a signed number of cells) taken when a walk
// ends there. The board is solved when the ball comes to rest on the goal
// cell; a move past the last cell starts the game over. The dice's sets and
// the jumps are scene values; the numbers are the copy's record.
#include <string>
#include <vector>

#include "platform/motion/tween.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

struct DiceBoardData {
  std::string name;
  PuzzleClue clue;
  int total_objects = 4;   // dice b1..bN
  int total_category = 2;  // dice sets 1..C
  int ans = 25;            // the goal cell
  int total_hit = 25;      // cells on the track
};

class Swap_Move2_ludo : public Puzzle {
  ER_COMPONENT(Swap_Move2_ludo, Puzzle)
 public:
  explicit Swap_Move2_ludo(const DiceBoardData& d);

  int total_objects;
  int total_category;
  int current_category;
  int ans;
  int total_hit;

  int current_pos = 1;  // the ball's cell, jumps included
  int old_pos = 0;      // the walk's cursor
  Sequence scale_Sequence;

  static void describe(Describe<Swap_Move2_ludo>& d);

  void check_fun() override;
  void move_f();
  void category_chk();
  void reset();
  // Input back once the move's walk and jump have ended and the set has changed.
  void move_enab_fun();

  GameObject* die(int k) const;
  GameObject* track(int n) const;
  // The jump of cell n (0: none).
  int jump_of(int n) const;

 protected:
  void setup() override;
  void click_fun() override;
  void reset_board() override;

 private:
  void show_set();
  void move_ball(int n, float seconds);

  std::vector<Ref<GameObject>> dice_{nullptr};   // index 1..total_objects
  std::vector<Ref<GameObject>> track_{nullptr};  // index 1..total_hit
  std::vector<int> jumps_;                   // index 1..total_hit
  Ref<GameObject> ball_;
  Ref<GameObject> glow_;
};

void register_dice_board_components();

}  // namespace er
