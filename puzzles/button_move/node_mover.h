#pragma once
// Boards of numbered nodes, pieces standing on nodes and four direction
// buttons, on the puzzle contract. A press looks the move up in the
// neighbour table; a piece moves only onto a free node, the node objects
// keeping the occupancy (Property.pro), and the check follows the move.
// The select-and-move board and the gated path board derive from it.
#include <string>
#include <vector>

#include "platform/motion/tween.h"
#include "puzzles/button_move/node_table.h"
#include "puzzles/common/pieces.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

class Node_Mover : public Puzzle {
  ER_COMPONENT(Node_Mover, Puzzle)
 public:
  // Level data.
  const int total_hits;     // H nodes
  const int total_objects;  // N pieces
  const int total_buttons = node_move::kButtons;

  // The moved piece.
  Ref<GameObject> mclip1;

  static void describe(Describe<Node_Mover>& d);

  void move_enab_fun();

  // Node k (1..H), piece i (1..N) and button i (1..4) of the board, or nullptr.
  GameObject* node(int k) const { return at(nodes_, k); }
  GameObject* piece(int i) const { return at(pieces_, i); }
  GameObject* button(int i) const { return at(buttons_, i); }
  Property* node_prop(int k) const;
  Property* piece_prop(int i) const;
  const node_move::Table& table() const { return table_; }

 protected:
  Node_Mover(const node_move::Table& table, int pieces, std::string node_prefix, std::string piece_prefix);

  void setup() override;
  void reset_board() override;

  // Set-up and reset steps of node i that come before the node's own.
  virtual void setup_before_node(int /*i*/) {}
  virtual void reset_before_node(int /*i*/) {}
  // Set-up after every node, piece and button.
  virtual void setup_done() {}

  // The piece or button the tap hit, by index (0: not one of this board's).
  int piece_index(const GameObject* o) const { return piece_number(pieces_, o); }
  int button_index(const GameObject* o) const { return piece_number(buttons_, o); }
  // Whether node t can take a piece; an occupied node logs its refusal.
  bool node_free(int t) const;
  // Moves the piece from its node to node t, then the check after 0.5 s.
  void move_piece(GameObject& piece, int t);

 private:
  static GameObject* at(const std::vector<Ref<GameObject>>& v, int i);
  // The direct child of that name with a Property (added if missing), and a
  // collider when asked; nullptr with a logged error when there is none.
  Property* take(const std::string& name, bool collider, std::vector<Ref<GameObject>>& into, int i);

  const node_move::Table& table_;
  const std::string node_prefix_, piece_prefix_;
  std::vector<Ref<GameObject>> nodes_, pieces_, buttons_;  // index 1..
};

}  // namespace er
