#pragma once
// The turret-ray step mover: a figure "man_mc" on a board of 70 cells
// "b1 (n)", 10 to a row, is stepped by the arrows riding with it; after
// each step two turrets "Danger" and "Danger2" turn to their next pose and
// 1 s later the figure's cell is tested against their beams. A hit destroys
// the figure and resets the board; standing safe on cell 60 solves it.
#include <array>
#include <string>
#include <vector>

#include "puzzles/common/copies.h"
#include "puzzles/common/numbered_cells.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

using RayStepData = CopyRecord;

class Move_Without_Path2_1 : public Puzzle {
  ER_COMPONENT(Move_Without_Path2_1, Puzzle)
 public:
  explicit Move_Without_Path2_1(const RayStepData& d);

  static constexpr int row_count = 10;
  static constexpr int kCells = 70;
  static constexpr int kStart = 53;
  static constexpr int kGoal = 60;
  static constexpr int kPoses = 5;
  // Cell codes: 0 floor, 1 wall, 3 the figure's start.
  static constexpr std::array<int, kCells> level_arr = [] {
    std::array<int, kCells> a{};
    a[7 - 1] = 1;
    a[kStart - 1] = 3;
    return a;
  }();
  // The lethal cells of each turret by the ray counter at the check.
  static const std::array<std::vector<int>, 4> ray_main_arr;
  static const std::array<std::vector<int>, 4> secondray_main_arr;

  int Ray_Count = 0;

  // The figure's cell (0 before start-up).
  int figure_cell() const;
  // The cell a button (1..4) leads to from the figure's cell, 0 when closed.
  int candidate(int button) const;

  static void describe(Describe<Move_Without_Path2_1>& d);

  void check_fun() override;
  void move_availability();
  void Ray_Fun();
  void ray_hide();
  void destroy_fun();
  void reset_fun();

 protected:
  void setup() override;
  bool takes(const GameObject& hit) const override;
  void click_fun() override;
  void reset_board() override;

 private:
  GameObject* cell(int n) const;
  Property* cell_prop(int n) const;
  void set_turrets(int pose, bool shown, bool beam);
  void lay_out();

  NumberedCells cells_;
  Ref<GameObject> man_mc;
  Ref<GameObject> arrow_mc;
  std::vector<int> temp_arr;
  std::vector<int> temp_arr1;
};

// Registers the copy; safe to call more than once.
void register_ray_step_components();

}  // namespace er
