#pragma once
// Row-and-column grid slide boards. A board is a rectangle of cells
// "h1".."hN" numbered row by row, `row_count` to a row, some of them walls,
// with blocks "b1".."bM" on open cells and the four direction buttons
// "arrow_mc/btn1".."btn4" (1 left, 2 right, 3 up, 4 down). Solved with every
// block on its own target cell. Three kinds share the grid:
// - Move_Row_Col_Arrow: a tapped block shows the buttons it can move by and
//   slides along its row or column as far as the free cells reach;
// - Move_Row_Col_Multi1: a press tilts the board, every block moving as far
//   as it can (one cell with `move_one`), front block first; with
//   `pos_fixed` a check pins each block it finds on its target;
// - Move_One_Row_G1_L15: a press moves every block one cell, and after a
//   left or right press the 2 x 2 rotor in the middle turns the blocks on it
//   a quarter turn.
#include <functional>
#include <string>
#include <vector>

#include "puzzles/common/copies.h"
#include "puzzles/common/numbered_cells.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

// A copy's board: its grid, walls, and each block's start and target
// (entry k for block k; entry 0 is 0).
struct GridSlideData {
  std::string name;
  PuzzleClue clue;
  int row_count = 0;
  int total_boxes = 0;
  std::vector<int> walls;
  std::vector<int> b_pos_arr;
  std::vector<int> ans_pos_arr;
};

// Faults of a record (sizes, walls, starts and targets); empty when sound.
std::vector<std::string> grid_slide_faults(const GridSlideData& d);
// The same, and the rotor board's 6 columns with cells 15, 16, 21 and 22 open.
std::vector<std::string> one_row_faults(const GridSlideData& d);

// The order in which a tilt in direction d (1 left, 2 right, 3 up, 4 down)
// moves the blocks 1..n, whose cells are cells[0..n-1]: front first (by the
// column `col_of` gives a cell sideways, by the cell number up and down),
// blocks with the same key in their own order.
std::vector<int> tilt_order(const std::vector<int>& cells, int d, const std::function<int(int)>& col_of);

// The copies' records, by kind.
const std::vector<GridSlideData>& slide_board_copies();
const std::vector<GridSlideData>& tilt_board_copies();
const std::vector<GridSlideData>& one_row_copies();

// The grid model the three kinds share: the level data, the cells, blocks
// and buttons found at start-up, and the cell Properties (id "empty",
// "block" for a wall, or the number of the block on it) kept in step with
// the blocks' `pos`.
class Grid_Slide : public Puzzle {
  ER_COMPONENT(Grid_Slide, Puzzle)
 public:
  // Level data.
  const int total_objects;
  const int total_boxes;
  const int row_count;
  const std::vector<int>& ans_pos_arr;
  const std::vector<int>& b_pos_arr;
  // Column of cell i at i - 1, 0 for a wall.
  const std::vector<int> col_arr;

  Ref<GameObject> arrow_mc;
  int clip_pos = 1;

  GameObject* cell(int n) const { return cells_.at(n); }
  Property* cell_prop(int n) const { return cells_.prop(n); }
  // Block k (1..M), or nullptr.
  GameObject* block(int k) const;
  Property* block_prop(int k) const;
  // The cell block k stands on (0 when it is missing).
  int block_cell(int k) const;

 protected:
  explicit Grid_Slide(const GridSlideData& d);

  void setup() override;
  void reset_board() override;
  void click_fun() override;
  bool takes(const GameObject& hit) const override;

  // A tap on a block, and on a direction button (d 1..4).
  virtual void block_tapped(GameObject& /*b*/) {}
  virtual void button_pressed(int d) = 0;
  // Whether the blocks take a collider at start-up.
  virtual bool blocks_take_taps() const { return false; }
  // Set-up before cell i (target markers).
  virtual void setup_before_cell(int /*i*/) {}
  // Set-up after block k is laid out (its log line).
  virtual void setup_block(int /*k*/) {}
  // Reset of block k after it is back home (its glow).
  virtual void reset_block(int /*k*/) {}

  // The cell one step from c in direction d, 0 at the board's edge or a wall.
  int neighbour(int c, int d) const;
  // Cell n is there and holds no block and no wall.
  bool free_cell(int n) const;
  // Where a block on c goes in direction d: the farthest free cell before
  // the first obstacle, or the neighbour alone with `one_step`; 0 for none.
  int destination(int c, int d, bool one_step) const;
  // Books the block on cell `from` onto cell `to` and starts its 0.5 s move;
  // returns the block's number (0 when `from` holds none).
  int move_block(int from, int to);
  // Moves block k to the place of its cell over 0.5 s.
  void show_block_move(int k);
  // Counts blocks 1..upto on their targets, logging each block's cell and
  // the count; `on_target` runs for each block and its result.
  int count_on_target(int upto, const std::function<void(int, bool)>& on_target = {});

 private:
  // Cells, buttons and blocks by the level data; blocks back home when
  // `home`. Stops at the first missing cell or block.
  void lay_out(bool home);

  NumberedCells cells_;
  std::vector<Ref<GameObject>> blocks_;  // index 1..M
};

// The select-and-slide board.
class Move_Row_Col_Arrow : public Grid_Slide {
  ER_COMPONENT(Move_Row_Col_Arrow, Grid_Slide)
 public:
  explicit Move_Row_Col_Arrow(const GridSlideData& d);

  static void describe(Describe<Move_Row_Col_Arrow>& d);
  void check_fun() override;
  void move_enab_fun();

 protected:
  void reset_board() override;
  void block_tapped(GameObject& b) override;
  void button_pressed(int d) override;
  bool blocks_take_taps() const override { return true; }
};

// The tilt boards: a press moves every block in the press's order.
class Tilt_Board : public Grid_Slide {
  ER_COMPONENT(Tilt_Board, Grid_Slide)
 public:
  // Blocks in the order a press in direction d moves them: by column for
  // left and right, by cell for up and down, from the pressed side; equal
  // keys in block order (reversed with the order for right and down).
  std::vector<int> press_order(int d) const;

 protected:
  using Grid_Slide::Grid_Slide;

  void button_pressed(int d) override;
  // Block k's move in a press in direction d; returns whether it moved.
  virtual bool b_move_fun(int k, int d) = 0;
  // A press is about to visit block i of its order (block k).
  virtual void visiting(int /*i*/, int /*k*/, int /*d*/) {}
  // Whether a press passes over block k.
  virtual bool held_in_place(int /*k*/) const { return false; }
};

// The all-blocks tilt board; `move_one` and `pos_fixed` are scene values.
class Move_Row_Col_Multi1 : public Tilt_Board {
  ER_COMPONENT(Move_Row_Col_Multi1, Tilt_Board)
 public:
  explicit Move_Row_Col_Multi1(const GridSlideData& d);

  bool move_one = false;
  bool pos_fixed = false;
  // Blocks 1..chk_pos must stand on their targets.
  const int chk_pos;

  static void describe(Describe<Move_Row_Col_Multi1>& d);
  void check_fun() override;
  void move_enab_fun();

 protected:
  void setup_before_cell(int i) override;
  void setup_block(int k) override;
  bool b_move_fun(int k, int d) override;
  bool held_in_place(int k) const override;
};

// The one-step tilt board with its rotor on cells 15, 16, 21 and 22.
class Move_One_Row_G1_L15 : public Tilt_Board {
  ER_COMPONENT(Move_One_Row_G1_L15, Tilt_Board)
 public:
  explicit Move_One_Row_G1_L15(const GridSlideData& d);

  static constexpr int kRotor[4] = {15, 16, 21, 22};

  // A turn is pending or under way.
  bool rot_start = false;
  // The latest left or right press (1 or 2), which a turn follows.
  int rot_dir = 1;

  static void describe(Describe<Move_One_Row_G1_L15>& d);
  void check_fun() override;
  void rot_fun();
  void move_enab_fun();

 protected:
  void reset_board() override;
  void reset_block(int k) override;
  void button_pressed(int d) override;
  void visiting(int i, int k, int d) override;
  bool b_move_fun(int k, int d) override;

 private:
  bool on_rotor(int cell) const;
  void show_glow(int k, bool on);
};

// Registers every copy under its own name; safe to call more than once.
void register_grid_slide_components();

}  // namespace er
