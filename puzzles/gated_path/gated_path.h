#pragma once
// The gated path board: one piece walks the 36 nodes by the four direction
// buttons; thirteen gates on the paths let a move pass only at the angle its
// button needs (buttons 1 and 3: 0, buttons 2 and 4: 90) and turn by 90
// degrees with each pass. Solved when the piece reaches node 35.
#include <string>
#include <vector>

#include "puzzles/button_move/node_mover.h"
#include "puzzles/common/copies.h"

namespace er {

using GatedPathData = CopyRecord;

class Path_Based_Btn_Move : public Node_Mover {
  ER_COMPONENT(Path_Based_Btn_Move, Node_Mover)
 public:
  explicit Path_Based_Btn_Move(const GatedPathData& d);

  static constexpr int end_position = 35;
  static constexpr int kGates = 13;
  // Start angle of gate k at k; 0 is no gate.
  static const std::vector<int>& btn_pro_arr();
  // For node k, the gate on each button's move (0: none).
  static const node_move::Table& gate_table();
  static const node_move::Table& move_table();

  // Gate k (1..13), or nullptr when the scene has none.
  GameObject* gate(int k) const;

  void check_fun() override;

 protected:
  bool takes(const GameObject& hit) const override;
  void click_fun() override;
  void setup_before_node(int i) override;
  void setup_done() override;
  void reset_before_node(int i) override;

 private:
  // Gate i at its start angle, at once.
  void set_gate(int i);
  std::vector<Ref<GameObject>> gates_;  // index 1..13
};

void register_gated_path_components();

}  // namespace er
