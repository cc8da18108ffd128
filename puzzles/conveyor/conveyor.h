#pragma once
// Conveyor boards. Cells "hits/h1".."hits/hN" are numbered row by row,
// `h_row_count` to a row; pieces "b1".."bM" stand on cells; every button
// "buttons/btn<k>" owns a path of cells, its first cell the head. A press of
// Arrow_Move2 moves every train of pieces with a free cell in front of it one
// cell toward the head. Solved with every piece on its target (or exempt, id
// "no", or replaced by a piece of the same id). All level values but the
// fixed paths of one copy are scene values.
#include <string>
#include <vector>

#include "puzzles/common/copies.h"
#include "puzzles/common/numbered_cells.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

// A copy: its clue, the fixed paths it plays with instead of building them
// (entry k the path of button k, head first; entry 0 unused), and whether a
// button keeps a box collider the scene gave it instead of taking one more.
struct ConveyorData {
  std::string name;
  PuzzleClue clue;
  std::vector<std::vector<int>> fixed_paths;
  bool own_colliders = false;
};

constexpr int kConveyorPaths = 49;

// Faults of a record (fixed paths beyond 49 buttons, cells below 1, a cell
// twice in one path); empty when sound.
std::vector<std::string> conveyor_faults(const ConveyorData& d);

// The paths of a grid of `rows` x `cols`: buttons 1..R rows toward column 1,
// R+1..2R rows toward column C, then columns toward row 1 and toward row R;
// entry 0 and the buttons past 2R + 2C are empty. Always kConveyorPaths + 1 entries.
std::vector<std::vector<int>> conveyor_paths(int rows, int cols, int buttons);

// One press along `path`: `occupant` (by cell number, 0 empty) after every
// train with a free cell ahead moved one cell toward the head. Returns the
// moves made as {piece, from, to}.
struct ConveyorStep {
  int piece, from, to;
};
std::vector<ConveyorStep> conveyor_pass(const std::vector<int>& path, std::vector<int>& occupant);

const std::vector<ConveyorData>& conveyor_copies();
const std::vector<ConveyorData>& gap_conveyor_copies();

class Arrow_Move2 : public Puzzle {
  ER_COMPONENT(Arrow_Move2, Puzzle)
 public:
  explicit Arrow_Move2(const ConveyorData& d);

  // Scene values.
  std::string answer;
  std::string start_position;
  int total_objects = 0;
  int total_boxes = 0;
  int h_row_count = 0;
  int total_buttons = 0;

  // Set at start-up: targets and starts (entry k for piece k, entry 0 is 0), rows.
  std::vector<int> ans_arr;
  std::vector<int> pos_arr;
  int h_col_count = 0;
  int st = 1;
  std::vector<int> temp_arr;

  static void describe(Describe<Arrow_Move2>& d);

  void check_fun() override;
  void set_path();
  // The path of button k (empty for none).
  const std::vector<int>& path(int k) const;
  // The cell piece k stands on, 0 when it is missing.
  virtual int piece_cell(int k) const;
  GameObject* piece(int k) const;
  Property* piece_prop(int k) const;
  GameObject* cell(int n) const { return cells_.at(n); }
  Property* cell_prop(int n) const { return cells_.prop(n); }
  GameObject* button(int k) const;
  // The board's values held: set-up found no fault.
  bool playing() const { return playing_; }

 protected:
  void setup() override;
  void click_fun() override;
  void reset_board() override;
  void outside_pieces(std::vector<GameObject*>& out) const override;

  // The press of button st, its check 0.3 s later.
  virtual void move_fun();
  // Set-up of button k once it has its Property.
  virtual void setup_button(int /*k*/, Property& /*p*/) {}
  // Piece k standing on cell n: its Property records it.
  virtual void book_piece(Property& p, int k, int n);
  // A tapped button's press, before its sound.
  virtual void before_press(Property& /*p*/) {}
  void tween_to_cell(int k, int n);

 private:
  bool read_scene(const std::string& me);
  void place_pieces();

  const ConveyorData& data_;
  NumberedCells cells_;
  std::vector<Ref<GameObject>> pieces_{nullptr};   // index 1..M
  std::vector<Ref<GameObject>> buttons_{nullptr};  // index 1..total_buttons
  bool playing_ = false;
};

// The gap-closing conveyor: each button carries a step count n, and a press
// closes up to n free cells of its path, those nearest the tail first; the
// pieces behind each closed gap advance toward the head. A piece's Property
// `val` is its cell.
class Arrow_Move4 : public Arrow_Move2 {
  ER_COMPONENT(Arrow_Move4, Arrow_Move2)
 public:
  explicit Arrow_Move4(const ConveyorData& d) : Arrow_Move2(d) {}

  // Scene values: one step count for every button, or one per button (entry k - 1 for button k).
  int moveCount = 0;
  std::vector<int> moveCounts;

  // The last press: its step count, its cells from tail to head and their occupants.
  int current_rot = 0;
  std::vector<int> numbers_path;
  std::vector<int> numbers_pos;

  static void describe(Describe<Arrow_Move4>& d);

  // `numbers` with its first min(shift, zeros) zeros moved to its front, the
  // other entries in their order.
  static std::vector<int> ShiftZeros(const std::vector<int>& numbers, int shift);

  int piece_cell(int k) const override;

 protected:
  void move_fun() override;
  void setup_button(int k, Property& p) override;
  void book_piece(Property& p, int k, int n) override;
  void before_press(Property& p) override;
};

void register_conveyor_components();

}  // namespace er
