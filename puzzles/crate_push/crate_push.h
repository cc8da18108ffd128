#pragma once
// Crate-pushing boards. The board builds its cells "b<i>", walls
// "block<q>", crates "box<k>" and goal marks "ans<n>" as copies of its
// templates "b_mc", "block_mc", "box_mc" and "ans_mc" from its level table,
// one unit per cell. The walker "man_mc" steps one cell per press of the
// arrow buttons "arrow_mc/btn1".."btn4" (left, right, up, down) or per step
// of a held arrow key, pushing one crate ahead into a free cell. Solved with
// every crate on a goal.
#include <string>
#include <vector>

#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

// Table codes.
enum CrateCode { kFloor = 0, kWall = 1, kCrate = 2, kStart = 3, kGoal = 5, kCrateOnGoal = 6 };

// A copy: its table, one text per row ('#' wall, '.' floor, '$' crate, 'P'
// the walker's start, 'o' goal, '*' crate on a goal).
struct CrateData {
  std::string name;
  PuzzleClue clue;
  std::vector<std::string> rows;
};

// Faults of a record (rows of unequal width, unknown marks, not one start,
// goals unlike crates, fewer than 4 cells); empty when sound.
std::vector<std::string> crate_faults(const CrateData& d);
// The table's codes row by row.
std::vector<int> crate_table(const CrateData& d);

const std::vector<CrateData>& crate_copies();

class Sukoban_Auto1 : public Puzzle {
  ER_COMPONENT(Sukoban_Auto1, Puzzle)
 public:
  explicit Sukoban_Auto1(const CrateData& d);

  const std::vector<int> level_arr;
  // Scene value: cells per row; the table's own width unless the level sets it.
  int row_count = 0;
  int box_cnt = 0;
  Ref<GameObject> arrow_mc;
  Ref<GameObject> man_mc;

  static void describe(Describe<Sukoban_Auto1>& d);

  void check_fun() override;
  void move_enab_fun();

  GameObject* cell(int i) const;
  Property* cell_prop(int i) const;
  GameObject* crate(int k) const;
  // The walker's cell, 0 before the board is built.
  int man_cell() const;
  bool playing() const { return playing_; }

 protected:
  void setup() override;
  void click_fun() override;
  bool takes(const GameObject& hit) const override;
  void reset_board() override;
  void outside_pieces(std::vector<GameObject*>& out) const override;

 private:
  // Walks the table: builds the pieces the first time, puts them back after.
  void lay_out(bool build);
  GameObject* piece(std::vector<Ref<GameObject>>& v, GameObject* tmpl, const std::string& name, std::size_t n, bool build);
  bool in_line(int p, int t, int dir) const;
  void step_to(GameObject* o, int cell_no);
  // The steps of a press: the button's glow, the walker turned to its
  // direction, a step or a push (true when the push has taken the press
  // over), and the walker's move to where it stands now.
  void flash_button(GameObject& button);
  void face(int dir);
  bool step_or_push(Property& man, int from, int dir);
  void walk_to_place(Property& man, int from);

  Ref<GameObject> tmpl_cell_, tmpl_wall_, tmpl_crate_, tmpl_goal_;
  std::vector<Ref<GameObject>> cells_{nullptr}, crates_{nullptr}, walls_{nullptr}, goals_{nullptr};
  bool playing_ = false;
};

void register_crate_push_components();

}  // namespace er
