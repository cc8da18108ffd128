#pragma once
// Path walks on the puzzle contract: a ball on a board of numbered cells
// b1..bN steps, one tap a step, to a cell of the list of the cell it stands
// on. A cell's sprite is its mark; its child "glow" is lit while the cell may
// be tapped. The walk is written once here; a kind says which taps count,
// when a cell is marked, when the walk is solved, what follows a step that
// does not solve it, and what a reset shows.
#include <string>
#include <vector>

#include "puzzles/common/puzzle.h"

namespace er {

class Property;

class Path_Walk : public Puzzle {
  ER_COMPONENT(Path_Walk, Puzzle)
 public:
  // Scene field: the walking piece, in the cells' coordinate frame.
  Ref<GameObject> ball;

  // Working state.
  Ref<GameObject> mclip1;  // the ball
  Ref<GameObject> mclip2;  // the cell the ball stands on, or moves to
  std::vector<int> temp_arr;     // the list in use

  static void describe(Describe<Path_Walk>& d);

  void check_fun() override;
  // Builds the lists again from the board.
  void set_path();
  // The step's sound.
  void tween_mclip2();
  // Plays the animation of the child "panel".
  void animation_play();

  // The board's N; cell b<i> (nullptr outside 1..N or when missing).
  int cells() const { return static_cast<int>(cells_.size()) - 1; }
  GameObject* cell(int i) const;
  Property* cell_prop(int i) const;
  // The cell's sprite is shown.
  bool marked(int i) const;
  // The cell the ball stands on (its Property's val), 0 without a ball.
  int ball_cell() const;
  // The list of cell i; empty outside 1..N.
  const std::vector<int>& moves(int i) const;
  // The board's scene values were sound at start-up, so the walk plays.
  bool playing() const { return playing_; }

 protected:
  struct Timing {
    float step;   // the ball's move to the tapped cell
    float check;  // the check after the tap
  };
  Timing timing_;
  explicit Path_Walk(Timing t);

  // The kind's board: N, the cell a reset starts from, cells per row for
  // Property.row/col (0: not set); whether start-up logs each cell and
  // makes it active.
  virtual int cell_count() const = 0;
  virtual int start_cell() const = 0;
  virtual int row_length() const { return 0; }
  bool logs_cells_ = true;
  bool activates_cells_ = false;
  // Whether a tap logs the ball's cell as it looks up its list.
  bool logs_lookup_ = false;
  // Checks the kind's scene values, logging each fault; false: the walk
  // does not play.
  virtual bool board_sound() { return true; }
  // total_objects in 1..max_cells and row_count at least 1, each fault logged.
  bool grid_sound(int total_objects, int row_count, int max_cells) const;
  // Fills the lists (entries 1..N, empty when called).
  virtual void fill_lists() = 0;
  // A press on this object counts (the object named "skip" always does).
  virtual bool takes_tap(const GameObject& hit) const;
  // The log line of an accepted tap.
  virtual std::string tap_log() const;
  // A legal tap on cell c, before the ball moves.
  virtual void stepping(int /*c*/) {}
  // The check after a step: the ball stands on its new cell; marks, counts
  // and logs what the kind does (after a skip, only the logs); true when solved.
  virtual bool count(bool skipped) = 0;
  // A step that did not solve the walk: what comes next.
  virtual void carry_on() = 0;
  // A reset has put the ball on the start cell and cleared every cell: what
  // the start shows (default: the glows of the start cell's list).
  virtual void after_reset();

  void set_marked(int i, bool on);
  void set_glow(int i, bool on);
  // Lights the cells of the ball's list (all, or the unmarked ones only) and
  // logs "vallll" with the ball's cell; true when one of them is unmarked.
  bool light_moves(bool unmarked_only);
  // Back to the start: at once, or with the ball's 0.15 s move.
  void reset_fun(bool snap = false);
  void append_move(int from, int to);
  // Lists of a grid row_length() wide: up, right, down, left to a cell that
  // exists, neither cell a "block".
  void append_grid_moves();
  bool blocked(int i) const;
  // The Property of cell or ball objects; nullptr when missing.
  Property* ball_prop() const;

  void setup() override;
  bool takes(const GameObject& hit) const override;
  void click_fun() override;
  void reset_board() override;
  void outside_pieces(std::vector<GameObject*>& out) const override;

 private:
  int cell_index(const GameObject* o) const;
  void move_ball(GameObject* to, float seconds, bool snap);

  std::vector<Ref<GameObject>> cells_{nullptr};  // index 1..N
  std::vector<std::vector<int>> lists_{{}};
  bool playing_ = false;
  bool stepping_ = false;  // a step took the room's input until its check
};

}  // namespace er
