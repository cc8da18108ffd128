/*
 * Moves a piece from node to node by direction buttons, with turning gates on some of the steps.
 * click_fun looks up the same node and direction in two tables, one for the node reached and one
 * for the gate passed, then tests the gate, flips it and calls move_piece. Each gate's turn, 0 or
 * 90, is kept in its Property::pro. The setup and reset hooks run per node and handle the gate
 * with the same number along the way.
 */
#include "puzzles/gated_path/gated_path.h"

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

const node_move::Table& Path_Based_Btn_Move::move_table() {
  // Row by row for nodes 1 to 36, one column per direction; 0 means no way. Node 5, the first
  // entry of the second line, leads to nodes 4, 9 and 6.
  static const node_move::Table t = {
      {0, 0, 2, 0}, {1, 3, 0, 0}, {4, 0, 0, 2}, {0, 0, 3, 5},
      {0, 4, 9, 6}, {0, 5, 13, 0}, {0, 0, 11, 8}, {0, 7, 14, 9},
      {5, 8, 15, 10}, {0, 9, 16, 0}, {7, 0, 0, 12}, {0, 11, 18, 13},
      {6, 12, 19, 0}, {8, 0, 17, 15}, {9, 14, 36, 19}, {10, 15, 0, 0},
      {14, 0, 0, 18}, {12, 17, 0, 19}, {13, 18, 24, 0}, {0, 0, 31, 21},
      {0, 20, 28, 34}, {0, 0, 27, 23}, {34, 22, 0, 24}, {19, 23, 0, 0},
      {36, 0, 0, 26}, {0, 25, 30, 0}, {22, 0, 0, 28}, {21, 27, 0, 29},
      {0, 28, 35, 30}, {26, 29, 33, 0}, {20, 0, 0, 32}, {0, 31, 0, 33},
      {30, 32, 0, 0}, {0, 21, 23, 0}, {29, 0, 0, 0}, {15, 0, 25, 0}
  };
  return t;
}

const node_move::Table& Path_Based_Btn_Move::gate_table() {
  // Laid out like the move table, but each entry is the gate on that step, or 0 for a free one. A
  // gate can stand on more than one path: gate 1 is on the step between 1 and 2 and on that
  // between 4 and 5, so passing on one changes the other.
  static const node_move::Table t = {
      {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1},
      {0, 1, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 0}, {0, 0, 4, 2},
      {0, 2, 5, 3}, {0, 3, 6, 0}, {0, 0, 0, 4}, {0, 4, 7, 5},
      {3, 5, 8, 6}, {4, 0, 0, 7}, {5, 7, 9, 8}, {6, 8, 0, 0},
      {0, 0, 0, 0}, {7, 0, 0, 9}, {0, 9, 0, 0}, {0, 0, 0, 0},
      {0, 0, 10, 0}, {0, 0, 0, 10}, {0, 10, 0, 11}, {0, 11, 0, 0},
      {11, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {10, 0, 0, 0},
      {0, 0, 12, 0}, {0, 0, 0, 0}, {0, 0, 0, 12}, {0, 12, 13, 0},
      {0, 13, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {9, 0, 11, 0}
  };
  return t;
}

const std::vector<int>& Path_Based_Btn_Move::btn_pro_arr() {
  // Starting turn of gate k in degrees at index k, with index 0 as a filler. Gates 2, 7, 9, 12 and
  // 13 start at 90.
  static const std::vector<int> a = {0, 0, 90, 0, 0, 0, 0, 90, 0, 90, 0, 0, 90, 90};
  return a;
}

Path_Based_Btn_Move::Path_Based_Btn_Move(const GatedPathData& d) : Node_Mover(move_table(), 1, "b", "c") {
  set_clue(d.clue);
  rules_.low_coin_arg = "Coin";
}

GameObject* Path_Based_Btn_Move::gate(int k) const {
  return k >= 1 && k < static_cast<int>(gates_.size()) ? gates_[static_cast<std::size_t>(k)].get() : nullptr;
}

// Only the buttons and the skip button take taps; the piece does not.
bool Path_Based_Btn_Move::takes(const GameObject& hit) const {
  if (hit.name() == "skip") return true;
  const Property* p = hit.get_component<Property>();
  return p && p->id == "button";
}

void Path_Based_Btn_Move::set_gate(int i) {
  GameObject* g = gate(i);
  if (!g) return;
  Property* p = g->get_or_add_component<Property>();
  // pro is what click_fun tests and the angle is what the player sees, so both are set from the
  // same value.
  p->pro = btn_pro_arr()[static_cast<std::size_t>(i)];
  g->set_local_euler_angles(Vec3{0, 0, static_cast<float>(p->pro)});
}

void Path_Based_Btn_Move::setup_before_node(int i) {
  // The first node makes room for all the gates, so it has to come before the others. Index 0
  // stays unused.
  if (i == 1) gates_.assign(kGates + 1, Ref<GameObject>());
  if (i > kGates) return;
  // Stored before set_gate(), which finds the gate through this list. A gate that is not found is
  // passed over there.
  gates_[static_cast<std::size_t>(i)] = game_object().find_child(numbered("a", i));
  set_gate(i);
}

void Path_Based_Btn_Move::setup_done() { mclip1 = piece(1); }

void Path_Based_Btn_Move::reset_before_node(int i) {
  if (i <= kGates) set_gate(i);
}

void Path_Based_Btn_Move::click_fun() {
  GameObject* hit = current_target;
  const Property* b = hit ? hit->get_component<Property>() : nullptr;
  GameObject* m = mclip1;
  Property* mp = m ? m->get_component<Property>() : nullptr;
  if (!mp || !b || b->id != "button" || !button_index(hit)) {
    log_info("come");
    return;
  }
  const int n = mp->val;
  const int t = node_move::target(table(), n, b->pos);
  // Both refusals come before the gate is touched, so a blocked step never turns it.
  if (t == 0 || !node_free(t)) return;
  const int g = node_move::target(gate_table(), n, b->pos);
  if (g != 0) {
    log_info("..poss..." + std::to_string(g));
    // A button with pro 1 or 3 needs the gate at 0, the others need 90. Gate 1 starts at 0: a
    // button with pro 1 passes and turns it to 90, and that kind is then refused until one of the
    // other kind turns it back.
    const int need = (b->pro == 1 || b->pro == 3) ? 0 : 90;
    GameObject* go = gate(g);
    Property* gp = go ? go->get_component<Property>() : nullptr;
    if (!gp) {
      log_error(type_name() + ": no gate " + numbered("a", g) + " on the move");
      return;
    }
    if (gp->pro != need) {
      log_info(need == 0 ? "return...1" : "return...2");
      return;
    }
    // The recorded turn changes at once while the picture takes half a second, so a quick second
    // tap is judged by the new state.
    gp->pro = gp->pro == 0 ? 90 : 0;
    tweens().local_rotate(go, Vec3{0, 0, static_cast<float>(gp->pro)}, 0.5f, RotateMode::Fast);
  }
  move_piece(*m, t);
}

void Path_Based_Btn_Move::check_fun() {
  const Property* p = piece_prop(1);
  // A missing piece counts as not solved.
  finish_check(p && p->val == end_position);
}

void register_gated_path_components() {
  register_once([] {
    register_puzzle_common();
    static const std::vector<GatedPathData> copies = [] {
      GatedPathData d{"", {}};
      d.clue.saw_another_hint = 4;
      d.clue.iobj_conditions.clear();
      // Both copies share one record and differ only in name; the tables are the same for each.
      std::vector<GatedPathData> v(2, d);
      v[0].name = "Path_Based_Btn_Move_G3_L17";
      v[1].name = "Path_Based_Btn_Move_G5_L18";
      return v;
    }();
    register_copies(copies, copies_of<Path_Based_Btn_Move, GatedPathData>(
                                "Path_Based_Btn_Move", [](const GatedPathData&) {
                                  // The moves come from the shared table and not from the record,
                                  // so the record is ignored and the table itself is tested.
                                  return node_move::table_faults(Path_Based_Btn_Move::move_table());
                                }));
  });
}

}  // namespace er
