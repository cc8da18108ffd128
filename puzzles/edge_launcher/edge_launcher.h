#pragma once
// The edge launcher board: launchers on the border of a square grid, each
// with a number of shots; a shot flies along the launcher's row or column
// over the cells that hold a tile into the first empty one, and a block
// stops it. The board is solved when every open cell holds a tile. The
// board's layout and shots are the copy's record; only Skip is a scene value.
#include <string>
#include <vector>

#include "puzzles/common/puzzle.h"

namespace er {

class Property;

struct EdgeLauncherData {
  std::string name;
  PuzzleClue clue;
  int row_cnt = 0;             // cells per row, and rows
  std::vector<int> level_arr;  // row by row: 1 open, 0 block
  std::vector<int> btn;        // border index of launcher k at k-1
  std::vector<int> clk_cnt;    // its starting shots
};

class Swap_Move3 : public Puzzle {
  ER_COMPONENT(Swap_Move3, Puzzle)
 public:
  explicit Swap_Move3(const EdgeLauncherData& d);

  int row_cnt;
  std::vector<int> level_arr;
  int total_objects;
  std::vector<int> btn;
  std::vector<int> clk_cnt;

  // The shot under way: not stopped by a block, a tile landed, the cells
  // walked (step i at i+1), and the cell filled last.
  bool countiue = true;
  bool click = false;
  std::vector<int> temp_arr1 = std::vector<int>(10, 0);
  Ref<GameObject> current_obj;

  static void describe(Describe<Swap_Move3>& d);

  void check_fun() override;
  void sort_order_fun();
  // The named skip for a control in the scene: no coin test, input stays on.
  void scene_skip();

  // The cells a shot from border index p walks, in order; empty off the border.
  std::vector<int> line(int p) const;
  GameObject* launcher(int k) const;
  GameObject* cell(int n) const;

 protected:
  void setup() override;
  void click_fun() override;
  void reset_board() override;

 private:
  Property* prop(const GameObject* o) const;
  void show_shots(int k, int shots);
  void land(int n, int step, const Property& from);

  std::vector<Ref<GameObject>> launchers_{nullptr};  // index 1..total_objects
  std::vector<Ref<GameObject>> cells_{nullptr};      // index 1..R*R
};

void register_edge_launcher_components();

}  // namespace er
