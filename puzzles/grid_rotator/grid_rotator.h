#pragma once
// The grid 2x2 rotator: pieces b1..bN on a grid object_row_count wide; a
// cursor ("button") sits on one 2 x 2 block (markers btn1..btnT), its
// arrows move it to the next block and a tap on its centre ("button/bg")
// turns the block's four pieces one cell clockwise. Solved when every piece
// stands on its cell of `answer` (a piece with the id "no" always counts;
// pieces sharing another id stand in for one another).
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

struct GridRotatorData {
  std::string name;
  PuzzleClue clue;
  // The answer takes no trailing comma, and an unset answer logs each
  // piece at every check.
  bool strict_answer = false;
};

class move_puzzle2 : public Puzzle {
  ER_COMPONENT(move_puzzle2, Puzzle)
 public:
  explicit move_puzzle2(const GridRotatorData& d);

  // Scene values.
  int total_objects = 0;     // N pieces
  int object_row_count = 0;  // R pieces per row
  std::string answer;        // the answer cell of each piece, in piece order

  // Set at start-up.
  int total_buttons = 0;   // T blocks
  int button_row_cnt = 0;  // blocks per row
  std::vector<int> answer_arr;

  // Play state.
  int current_btn_number = 1;
  int st = 1;
  bool press = false;
  int count1 = 1;

  static constexpr int kMaxBlocks = 49;

  // The cycle list of block k (class-wide): 0, then its cells clockwise
  // from the top left and back to it; empty outside 1..T.
  const std::vector<int>& cycle(int k) const;
  // Whether the board's scene values were sound at start-up.
  bool playing() const { return playing_; }

  static void describe(Describe<move_puzzle2>& d);

  void set_path();
  void OnPosition();
  void move_fun();
  void check_fun() override;

 protected:
  void setup() override;
  void click_fun() override;
  void reset_board() override;

 private:
  GameObject* piece(int i) const;
  Property* piece_prop(int i) const;
  GameObject* glow(int i) const;
  GameObject* marker(int k) const;
  GameObject* part(const char* path) const;
  bool board_sound();
  void read_answer();
  void turn();
  void cursor_move(const std::string& id);
  void place_cursor();

  bool strict_answer_;
  bool playing_ = false;
  bool answer_set_ = false;  // strict answers: an answer was given
  std::vector<Vec3> start_pos_{Vec3{}};    // per piece, index 1..N
  std::vector<Vec3> start_scale_{Vec3{}};  // per piece
  Vec3 bg_scale_{1, 1, 1};
};

// Registers every copy under its own name; safe to call more than once.
void register_grid_rotator_components();

}  // namespace er
