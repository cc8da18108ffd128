#pragma once
// The scene-configured swap boards, on the puzzle contract. Pieces are the
// board's children b1..bN; each stands on a slot (its Property's `val`) and
// pieces trade places until each tested piece stands on its answer slot.
// The number of empty cells chooses the way of play: none (select a piece,
// then a joined one), one (a piece joined to the hole slides into it) or
// several (select a piece, then a joined empty cell).
//
// Swap_Board holds the mechanics both boards share; Swap_All_in_One joins
// slots through a slot graph, Old_Swap_All_in_One through per-slot lists.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/motion/tween.h"
#include "puzzles/common/puzzle.h"
#include "puzzles/swap_all_in_one/slot_graph.h"

namespace er {

class Property;

class Swap_Board : public Puzzle {
  ER_COMPONENT(Swap_Board, Puzzle)
 public:
  // Scene fields.
  std::string answer;          // slot of b1, b2... ("3,1,2"); one trailing comma allowed
  int check_value_only = 0;    // pieces tested, b1..bK; 0: all
  float _moveDuration = 0.3f;
  Ease _moveEffect = Ease::OutQuad;  // the tween library's default ease
  bool move_effect = true;     // trail of fading copies behind the moving piece
  bool move_with_rot = false;  // both pieces turn once while they move
  bool local_rotation = false; // without empty cells, the two pieces exchange rotations
  bool path_available = true;  // false: any two pieces may trade places

  // Working state.
  int total_objects = 0;       // N, the pieces set up at start
  int how_many_empty = 0;      // empty cells: 0, 1 or several
  std::vector<int> answer_arr;
  int mclip1 = 0;              // the selected (moving) piece, 0: none
  int mclip2 = 0;              // the other piece of a swap; with one empty cell, the hole
  Vec2 temp_pos1, temp_pos2;   // where the two pieces stood when their swap began
  Sequence scale_Sequence;     // the selection pulse
  Sequence swap_Sequence;      // the extra pulse of a move onto an empty cell

  static void describe(Describe<Swap_Board>& d);

  void update() override;
  void click_fun() override;
  void single_empty_click_fun();
  void multi_empty_click_fun();
  void check_fun() override;
  void move_enab_fun();

  // Piece b<k> (1..N), or nullptr.
  GameObject* piece(int k) const;
  // Start-up stopped on an error in the board's data: no piece moves.
  bool broken() const { return broken_; }

 protected:
  Swap_Board();

  void setup() override;
  void reset_board() override;

  // Start-up of the board's own data: N, the empty cells and the joins.
  // False after a logged error (the board then takes no move).
  virtual bool start_up() = 0;
  // Whether a piece on slot `from` may trade places with the one on slot `to`.
  virtual bool joined(int from, int to) const = 0;
  // Pieces tested by the check.
  virtual int tested() const = 0;
  // Whether `count` right pieces solve the board (the skip aside).
  virtual bool enough(int count) const = 0;
  virtual bool empty_counts() const { return true; }
  virtual bool has_shine() const { return true; }
  // A tap on "view", and a fresh selection without empty cells.
  virtual void view_tapped() {}
  virtual void selected(int /*k*/) {}

  // Answer parsing and piece set-up shared by the start-ups.
  bool parse_answer();
  // Gives b<k> a collider and a Property when it lacks them and puts it on slot k.
  Property* take_piece(int k);
  // Logs an error about the board's data.
  void data_error(const std::string& what) const;

  // The child b<k>, whether or not it is one of the pieces set up.
  GameObject* find_piece(int k) const;
  Property* prop(int k) const;
  int slot_of(int k) const;
  // The piece a tap hit (current_target), 0 when it is none of b1..bN.
  int tapped_piece() const;
  // check_value_only within 0..n, and an answer that names a slot for each
  // tested piece (check_value_only of them, else `all`).
  bool limits_hold(int n, int all) const;

 private:
  Vec3 recorded_scale(int k) const;
  void set_order(int k, int order);
  void raise(int k);
  void restore_order(int k);
  void rescale(int k);
  Sequence pulse(int k, float factor, float half, bool endless);
  void stop_pulse();
  void swap_move(bool exchange_rotations);
  void trail();

  bool broken_ = false;
  bool trail_logged_ = false;
};

// The board joined through a slot graph generated from its grid and edited
// by its lists; empty cells named by number; pictures cut by the slicer.
class Swap_All_in_One : public Swap_Board {
  ER_COMPONENT(Swap_All_in_One, Swap_Board)
 public:
  Swap_All_in_One() = default;

  // Scene fields.
  std::string empty_numbers;  // numbers of the pieces that are empty cells
  int rows = 0, columns = 0;
  bool cross_path = false;
  std::vector<std::string> PathsToAdd, PathsToRemove;  // "a,b" each
  // Read by the photo slicer tool, not by the game.
  std::string Swap_Photo, Shine_Photo;
  float childDistance = 0.1f;

  static constexpr int kMaxPieces = 100;

  static void describe(Describe<Swap_All_in_One>& d);

  const swap_all_in_one::SlotGraph& graph() const { return graph_; }
  bool IsPathAvailable(int start, int end) const { return graph_.IsPathAvailable(start, end); }

 protected:
  bool start_up() override;
  bool joined(int from, int to) const override;
  int tested() const override;
  bool enough(int count) const override;

 private:
  swap_all_in_one::SlotGraph graph_;
};

// Registers the configurable swap board; safe to call more than once.
void register_swap_all_in_one_components();

}  // namespace er
