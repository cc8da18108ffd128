/*
 * Turns taps into selection and movement. A tap on a piece makes it the selection in mclip1 and
 * starts its pulse; a later tap on a direction button looks up the neighbour table from that
 * piece's node and, if the target is free, hands the move to the base class. The base then
 * schedules check_fun, which compares where the pieces stand with the answer nodes. Buttons do
 * nothing until a piece has been selected.
 */
#include "puzzles/button_move/button_move.h"

#include <set>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/draw/sprite.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/register_once.h"

namespace er {

// Both the answers and the table are kept as references into d, so the record must outlive the
// component.
Btn_Move::Btn_Move(const ButtonMoveData& d)
    : Node_Mover(d.table, static_cast<int>(d.ans_arr.size()), "h", "b"), ans_arr(d.ans_arr) {
  set_clue(d.clue);
  rules_.low_coin_arg = "star";
}

void Btn_Move::click_fun() {
  GameObject* hit = current_target;
  if (!hit) return;
  const Property* p = hit->get_component<Property>();
  if (!p) return;
  if (p->id == "b_num" && piece_index(hit)) {
    select(*hit);
  } else if (p->id == "button" && mclip1 && button_index(hit)) {
    press(*p);
  }
}

void Btn_Move::select(GameObject& piece) {
  // The old piece may be caught mid-pulse, so its resting scale is written back.
  if (GameObject* old = mclip1)
    if (Property* op = old->get_component<Property>()) old->set_local_scale(op->scale);
  stop_pulse();
  Property* p = piece.get_component<Property>();
  const Vec3 s = p->scale;
  piece.set_local_scale(s);
  Global::Play_Sound("clk_snd");
  mclip1 = &piece;
  auto& tw = tweens();
  scale_Sequence = tw.sequence(&piece);
  scale_Sequence.append(tw.scale(&piece, Vec3{s.x * 115.0f / 100.0f, s.y * 115.0f / 100.0f, s.z}, 0.5f))
      .append(tw.scale(&piece, s, 0.5f));
  scale_Sequence.set_loops(-1, LoopType::Yoyo);
  current_target = nullptr;
  // The raised order stays after the selection moves on: pieces at rest never overlap.
  if (auto* sr = piece.get_component<SpriteRenderer>()) sr->sorting_order = p->sort_order + 5;
}

void Btn_Move::press(const Property& button) {
  log_info("comee1111");
  GameObject* m = mclip1;
  // pos is a zero-based column: button 3 has pos 2 and reads the third entry of the row for the
  // piece's current node.
  const int t = node_move::target(table(), m->get_component<Property>()->val, button.pos);
  if (t == 0 || !node_free(t)) return;
  move_piece(*m, t);
}

void Btn_Move::check_fun() {
  int count = 0;
  if (!skip_val) {
    std::string line;
    for (int i = 1; i <= total_objects; ++i) {
      const Property* p = piece_prop(i);
      const int at = p ? p->val : 0;
      line += std::to_string(at) + ",";
      if (p && at == ans_arr[static_cast<std::size_t>(i - 1)]) ++count;
    }
    log_info(line);
    log_info("cnt..." + std::to_string(count));
  }
  finish_check(count >= total_objects);
}

void Btn_Move::stop_pulse() {
  scale_Sequence.kill();
  scale_Sequence = Sequence();
}

void Btn_Move::reset_board() {
  // The pulse stops first, because the base restores the resting scale and a running tween would
  // overwrite it.
  stop_pulse();
  mclip1 = nullptr;
  Node_Mover::reset_board();
}

std::vector<std::string> button_move_faults(const ButtonMoveData& d) {
  std::vector<std::string> out = node_move::table_faults(d.table);
  const int h = static_cast<int>(d.table.size()), n = static_cast<int>(d.ans_arr.size());
  if (n < 1 || n > h) out.push_back(std::to_string(n) + " pieces on " + std::to_string(h) + " nodes");
  // Two pieces cannot share a node, so a repeated answer could never be reached.
  std::set<int> seen;
  for (int a : d.ans_arr) {
    if (a < 1 || a > h)
      out.push_back("answer node " + std::to_string(a) + " outside 1.." + std::to_string(h));
    else if (!seen.insert(a).second)
      out.push_back("answer node " + std::to_string(a) + " given twice");
  }
  return out;
}

void register_button_move_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(button_move_copies(), copies_of<Btn_Move, ButtonMoveData>("Btn_Move", button_move_faults));
  });
}

}  // namespace er
