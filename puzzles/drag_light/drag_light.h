#pragma once
// The drag-and-light grid: pieces "b1".."b<P>" dragged onto the cells
// "bg/h1".."bg/h<N>" of a board; a piece on an open cell lights its row and
// column up to the nearest block or the edge, and the board is solved when
// enough cells are lit. Every piece carries its own component; the pieces
// of one board are one puzzle (one skip, one success, one reset).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"
#include "puzzles/drag_light/light_board.h"

namespace er {

class Property;

struct DragLightData {
  std::string name;
  PuzzleClue clue;
  LightBoard board;
};

class drag_hit_puzzle : public Puzzle {
  ER_COMPONENT(drag_hit_puzzle, Puzzle)
 public:
  explicit drag_hit_puzzle(const DragLightData& d);

  const LightBoard& data() const { return board_; }

  // The pointer's world point minus the piece's at the press.
  Vec3 offset{};
  // The cell whose trigger the piece entered last, or none.
  Ref<GameObject> current_hit_mc;
  // The piece's local position at the press and at the release.
  Vec3 start_pos{};
  Vec3 end_pos{};

  // A skip is being handled for this board.
  bool skip_static() const;
  // Cells whose "glow" is on.
  int lit_count() const;
  GameObject* cell(int i) const;
  GameObject* piece(int k) const;

  static void describe(Describe<drag_hit_puzzle>& d);

  void check_fun() override;
  void on_pointer_down(const PointerEvent& e) override;
  void on_pointer_drag(const PointerEvent& e) override;
  void on_pointer_up(const PointerEvent& e) override;
  void on_trigger_enter_2d(Collider2D& other) override;
  void on_trigger_exit_2d(Collider2D& other) override;

 protected:
  void setup() override;
  bool takes(const GameObject& hit) const override;
  void click_fun() override {}
  void reset_board() override;

 private:
  struct Shared;
  Shared& shared() const;
  Property* cell_prop(int i) const;
  Property* own_prop() const;
  bool is_cell(const GameObject& o) const;
  void give_light(int c);
  void take_light(int c);
  // Takes the piece off its cell: its light back, the cell free.
  void lift();
  void drop_on(GameObject& c);
  void forget_drag();

  LightBoard board_;
  bool pressed_ = false;
};

// Registers the copies; safe to call more than once.
void register_drag_light_components();

// The copies' records (for tests and tools).
const std::vector<DragLightData>& drag_light_copies();

}  // namespace er
