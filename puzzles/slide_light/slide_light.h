#pragma once
// The slide-and-light grid: the piece "b1" is dragged from its start place
// "hit1" onto an open cell "h<n>" (the drag-in component puzzle_hit on the
// piece), then tapped to show the arrows "arrow_mc/btn<d>" that lead
// somewhere; an arrow slides it in a straight line as far as free cells go,
// and every cell passed lights 0.25 s later and is never entered again. The
// board is solved when every open cell is lit. Square and hexagonal boards
// share the mechanics and differ in their data.
#include <deque>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/numbered_cells.h"
#include "puzzles/common/puzzle.h"
#include "puzzles/slide_light/slide_board.h"

namespace er {

class Property;

struct SlideLightData {
  std::string name;
  PuzzleClue clue;
  SlideBoard board;
  std::string piece;  // the registered name of the copy's drag-in class
};

class Move_Row_Col_and_hit : public Puzzle {
  ER_COMPONENT(Move_Row_Col_and_hit, Puzzle)
 public:
  explicit Move_Row_Col_and_hit(const SlideLightData& d);

  const SlideBoard& data() const { return board_; }

  // The piece has been dropped onto the grid; a tap on it shows arrows only then.
  bool hitted = false;
  // The cell the piece stood on when it was last tapped.
  int clip_pos = 1;

  GameObject* cell(int n) const { return cells_.at(n); }
  Property* cell_prop(int n) const { return cells_.prop(n); }
  bool lit(int n) const;
  int lit_count() const;
  // Whether a slide may enter cell n: free ("empty") and not lit.
  bool enterable(int n) const;
  // Slides waiting for their cells to light, oldest first.
  const std::deque<std::vector<int>>& pending() const { return pending_; }

  static void describe(Describe<Move_Row_Col_and_hit>& d);

  void check_fun() override;
  void set_active_fun();
  void reset();

 protected:
  void setup() override;
  bool takes(const GameObject& hit) const override;
  void click_fun() override;
  void reset_board() override;

 private:
  void number_cells();
  void mark_pieces();
  void show_arrows();
  void btn_clk(int d);
  void give_drag_in();

  SlideBoard board_;
  std::string piece_class_;
  NumberedCells cells_;
  Ref<GameObject> arrow_mc;
  Ref<GameObject> piece_;
  Ref<GameObject> hit1_;
  std::deque<std::vector<int>> pending_;
};

// The hexagonal board: the same mechanics on rows of 9 and 8 cells.
class Move_Row_Col_and_hit_hexa : public Move_Row_Col_and_hit {
  ER_COMPONENT(Move_Row_Col_and_hit_hexa, Move_Row_Col_and_hit)
 public:
  using Move_Row_Col_and_hit::Move_Row_Col_and_hit;
};

// The drag-in piece: dragged by the pointer over its own collider, it tracks
// the cell its trigger touches and, released over an open cell, stands
// there, lights it, tells the board and removes itself. A release elsewhere
// sends it home in 0.3 s. Not gated by the board's input flags.
class puzzle_hit : public Component {
  ER_COMPONENT(puzzle_hit, Component)
 public:
  Vec3 offset{};
  Ref<GameObject> current_hit_mc;
  Vec3 start_pos{};
  Vec3 end_pos{};

  // Dropped onto the grid: it takes no more input and is on its way out.
  bool placed() const { return placed_; }
  // Drops a drag under way (the board reset).
  void forget();

  void start() override;
  void on_pointer_down(const PointerEvent& e) override;
  void on_pointer_drag(const PointerEvent& e) override;
  void on_pointer_up(const PointerEvent& e) override;
  void on_trigger_enter_2d(Collider2D& other) override;
  void on_trigger_exit_2d(Collider2D& other) override;

 private:
  Move_Row_Col_and_hit* board() const;
  bool is_cell(const GameObject& o) const;

  bool pressed_ = false;
  bool placed_ = false;
};

class puzzle_hexa_hit : public puzzle_hit {
  ER_COMPONENT(puzzle_hexa_hit, puzzle_hit)
};

// Registers the copies with their drag-in classes; safe to call more than once.
void register_slide_light_components();

// The copies' records (for tests and tools).
const std::vector<SlideLightData>& slide_light_copies();

}  // namespace er
