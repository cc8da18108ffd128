/*
 * Keeps the state of a tour over numbered nodes in three child marks of each node: "1" while it is
 * unvisited, "2" while the next press may go there, "3" once it is visited. setup numbers the
 * nodes. A press goes through click_fun to visit, which moves the marks on and then lets check_fun
 * choose between waiting, a wipe and the win. check_fun reads path_available_, so visit has to set
 * it before that call. reset_board puts the marks, the current node and that flag back for a new
 * tour.
 */
#include "puzzles/arrow_graph_tour/arrow_graph_tour.h"

#include <cmath>

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/pieces.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

// Entry k-1 lists the nodes that node k points to, so node 3 sits at index 2 and leads to 12, 2
// and 1. Node 7 stands in no list, so a full tour has to start there: 7, 3, 1, 8, 4, 6, 10, 11, 9,
// 5, 2, 12.
const std::vector<std::vector<int>>& arrow_puzzle_G5_L4::successors() {
  static const std::vector<std::vector<int>> t = {
      {4, 8},      // 1
      {12},        // 2
      {12, 2, 1},  // 3
      {5, 6},      // 4
      {2},         // 5
      {10},        // 6
      {3},         // 7
      {4},         // 8
      {5},         // 9
      {11},        // 10
      {9, 10},     // 11
      {},          // 12
  };
  return t;
}

arrow_puzzle_G5_L4::arrow_puzzle_G5_L4(const ArrowGraphTourData& d) {
  set_clue(d.clue);
  // No coin test; the skip leaves Global.mouse_enabled alone and checks at
  // once. The tour is kept under an item close-up.
  rules_.skip_coin_test = false;
  rules_.skip_clears_mouse = false;
  rules_.skip_check_delay = 0;
  rules_.success_delay = 1.0f;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

void arrow_puzzle_G5_L4::describe(Describe<arrow_puzzle_G5_L4>& d) {
  d.op("click_fun", &arrow_puzzle_G5_L4::click_fun)
      .op("reset", &Puzzle::held<&arrow_puzzle_G5_L4::reset>)
      .op("move_enab_fun", &arrow_puzzle_G5_L4::move_enab_fun);
}

GameObject* arrow_puzzle_G5_L4::node(int k) const { return game_object().find_child(numbered("b", k)); }

GameObject* arrow_puzzle_G5_L4::mark(int k, const char* which) const {
  GameObject* n = node(k);
  return n ? n->find_child(which) : nullptr;
}

bool arrow_puzzle_G5_L4::mark_shown(int k, const char* which) const {
  GameObject* m = mark(k, which);
  return m && m->active_self();
}

void arrow_puzzle_G5_L4::show_mark(int k, const char* which, bool on) const {
  if (GameObject* m = mark(k, which)) m->set_active(on);
}

void arrow_puzzle_G5_L4::setup() {
  for (int k = 1; k <= total_objects; ++k) {
    GameObject* n = node(k);
    if (!n) {
      log_error(type_name() + ": no node " + numbered("b", k));
      continue;
    }
    give_tap_area(*n);
    n->get_or_add_component<Property>()->val = k;
  }
}

void arrow_puzzle_G5_L4::click_fun() {
  GameObject* t = current_target;
  if (!t) return;
  // Handled before move is tested, so the hint does not depend on that flag; it needs a current
  // node, because it shows that node's successors.
  if (t->name() == "view") {
    if (mclip1) flip();
    return;
  }
  auto* p = t->get_component<Property>();
  if (!p || !move) return;
  const GameObject* two = t->find_child("2");
  const GameObject* one = t->find_child("1");
  // Once a tour has begun, mark "2" alone opens a node. The first press has no current node, so a
  // shown mark "1" is enough.
  const bool reachable = two && two->active_self();
  if (reachable || (!mclip1 && one && one->active_self())) visit(*t, *p);
}

void arrow_puzzle_G5_L4::visit(GameObject& n, const Property& p) {
  if (p.val < 1 || p.val > total_objects) {
    log_error(type_name() + ": node " + n.name() + " has val " + std::to_string(p.val) + " outside 1.." +
              std::to_string(total_objects));
    return;
  }
  mclip1 = &n;
  for (const char* m : {"1", "2"})
    if (GameObject* c = n.find_child(m)) c->set_active(false);
  if (GameObject* c = n.find_child("3")) c->set_active(true);
  // The marks lit for the previous node must go before the new ones are lit, or its other
  // successors would stay open to a press.
  for (int k = 1; k <= total_objects; ++k)
    if (mark_shown(k, "2")) show_mark(k, "2", false);
  path_available_ = false;
  // A successor is lit while it still shows mark "1", which leaves out visited nodes: from 11 with
  // 10 already visited, just 9 lights up.
  for (int s : successors()[static_cast<std::size_t>(p.val - 1)])
    if (mark_shown(s, "1")) {
      show_mark(s, "2", true);
      path_available_ = true;
    }
  check_fun();
}

// Each successor of the current node turns half a turn and back.
void arrow_puzzle_G5_L4::flip() {
  auto* cur = mclip1->get_component<Property>();
  if (!cur || cur->val < 1 || cur->val > total_objects) return;
  for (int s : successors()[static_cast<std::size_t>(cur->val - 1)])
    for (int k = 1; k <= total_objects; ++k) {
      GameObject* n = node(k);
      auto* p = n ? n->get_component<Property>() : nullptr;
      if (!p || p->val != s) continue;
      // A node at 0 turns to 180 and back to 0. Rounding to whole degrees keeps small errors in
      // the angle read back from building up over repeated flips.
      const float c = std::nearbyint(n->local_euler_angles().z + 180.0f);
      Tweens& tw = tweens();
      tw.sequence(n).append(tw.local_rotate_z(n, c, 0.2f)).append(tw.local_rotate_z(n, c - 180.0f, 0.5f));
      break;
    }
}

void arrow_puzzle_G5_L4::check_fun() {
  int count = 0;
  const GameObject* t = current_target;
  const auto* p = t ? t->get_component<Property>() : nullptr;
  const bool at_goal = p && p->val == kGoal;
  // The visited marks are counted at the goal node alone; elsewhere count stays 0 and the branch
  // below decides.
  if (!skip_val && at_goal)
    for (int k = 1; k <= total_objects; ++k) count += mark_shown(k, "3");
  log_info("ans...");
  log_info("cnt..." + std::to_string(count));
  if (count < total_objects && !skip_val) {
    // An open arrow away from the goal lets the tour go on. Starting at 11 and going to 10 leaves
    // none, as 10 leads back to 11; going from 3 straight to 12 counts 2. Both end in the wipe,
    // and move stays false until then so that no press lands on the failed tour.
    if (path_available_ && !at_goal) return;
    move = false;
    invoke("reset", 1.0f);
    return;
  }
  finish_check(true);
}

void arrow_puzzle_G5_L4::reset() { reset_now(); }

void arrow_puzzle_G5_L4::reset_board() {
  for (int k = 1; k <= total_objects; ++k) {
    GameObject* n = node(k);
    if (!n) continue;
    show_mark(k, "2", false);
    show_mark(k, "3", false);
    show_mark(k, "1", true);
    auto* p = n->get_component<Property>();
    if (!p) continue;
    n->set_local_position(p->position);
    n->set_local_scale(p->scale);
    p->val = k;
    if (auto* sr = n->get_component<SpriteRenderer>()) sr->sorting_order = p->sort_order;
  }
  mclip1 = nullptr;
  path_available_ = false;
  // After a solve move is left as it is, so restoring the board does not open it to presses again.
  if (!solved()) move = true;
}

void register_arrow_graph_tour_components() {
  register_once([] {
    register_puzzle_common();
    static const std::vector<ArrowGraphTourData> copies = {{"arrow_puzzle_G5_L4", PuzzleClue{}}};
    register_copies(copies, copies_of<arrow_puzzle_G5_L4, ArrowGraphTourData>("arrow_puzzle_G5_L4"));
  });
}

}  // namespace er
