#pragma once
// The slot-graph swap board and its variants, on the puzzle contract. One
// mechanics class; each per-level copy is a board record registered under
// its own name.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/motion/tween.h"
#include "puzzles/common/puzzle.h"
#include "puzzles/swap_move/board.h"

namespace er {

class Property;
class SpriteRenderer;

class Swap_Move : public Puzzle {
  ER_COMPONENT(Swap_Move, Puzzle)
 public:
  explicit Swap_Move(const swap_move::BoardData& d);

  // Scene field: empty-piece mode (a piece may only exchange places with an empty piece).
  bool empty_object = true;

  // Working state.
  int count1 = 1;                  // position of the loop walk in the current loop
  Ref<GameObject> mclip1;    // the selected piece
  Ref<GameObject> mclip2;    // the second piece of a swap under way
  Vec2 temp_pos1, temp_pos2;       // where the two pieces stood when the swap started
  std::vector<int> temp_arr;       // neighbours of the selected piece's slot at the second tap
  Sequence scale_Sequence;         // the selection pulse

  static void describe(Describe<Swap_Move>& d);

  void move_fun();
  void check_fun() override;

  const swap_move::Board& board() const { return board_; }
  // Piece b<i> (1..N), or nullptr.
  GameObject* piece(int i) const;

 protected:
  void setup() override;
  void click_fun() override;
  void reset_board() override;

  // Variant hooks.
  virtual void button_tapped(GameObject& button);
  virtual void piece_tapped(int i) { piece_tap(i); }
  virtual void loop_tapped(int k);
  virtual void walk_step(int piece, int to_slot);
  // Counts the pieces standing right (lighting markers where the variant has them).
  virtual int count_right();
  virtual void reset_piece(int i);
  // Sets up the motion of an allowed swap of P (selected) and T.
  virtual void swap_motion(GameObject* p, GameObject* t);
  // Pieces listed in the check's log line.
  virtual int logged_pieces() const { return data_.tested; }
  // Loop walks log their steps.
  bool walk_logs_ = true;

  // Finds b<i>, gives it a Property if it has none and sets its slot to i.
  Property* take_piece(int i);
  void piece_tap(int t);
  void neighbour_flip(int piece);
  void stop_pulse();
  void sync();  // Property.val / pro of every piece from the board, and mclip1 / mclip2
  void set_order(GameObject* o, int order);
  Property* prop(int i) const;

  const swap_move::BoardData& data_;
  swap_move::Board board_;
  std::vector<Ref<GameObject>> pieces_;  // index 1..N
  int walk_loop_ = 1;
  // The walk of the loop tapped last, computed when it starts; a walk cut
  // short by a loop that does not fit the pieces has fewer steps.
  std::vector<swap_move::Board::Step> walk_steps_;
};

// The ring board that turns carried pieces to their slot's angle and lights
// markers on the pieces that stand right and on their slots.
class Hand_Rot_Swap_Move : public Swap_Move {
  ER_COMPONENT(Hand_Rot_Swap_Move, Swap_Move)
 public:
  using Swap_Move::Swap_Move;

 protected:
  void loop_tapped(int k) override;
  void walk_step(int piece, int to_slot) override;
  int count_right() override;
  void reset_piece(int i) override;
};

// Levers that exchange a hidden and a shown piece between a lever slot and a
// conveyor slot, each exchange followed by one conveyor run.
class Swap_Moveauto : public Swap_Move {
  ER_COMPONENT(Swap_Moveauto, Swap_Move)
 public:
  explicit Swap_Moveauto(const swap_move::BoardData& d);

 protected:
  void setup() override;
  void click_fun() override;
  void reset_board() override;
  int logged_pieces() const override { return data_.total_objects; }

 private:
  void lever_tap(GameObject& lever);
};

// No loops; a wheel button switches between two neighbour graphs, and swaps
// pass through a waypoint between the two slots.
class swap_path_move : public Swap_Move {
  ER_COMPONENT(swap_path_move, Swap_Move)
 public:
  using Swap_Move::Swap_Move;

 protected:
  void button_tapped(GameObject& button) override;
  void piece_tapped(int i) override;
  void swap_motion(GameObject* p, GameObject* t) override;
};

// Registers every board copy under its own name; safe to call more than once.
void register_swap_move_components();

}  // namespace er
