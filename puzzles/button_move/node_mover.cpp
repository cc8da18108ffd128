/*
 * Keeps a board of numbered nodes whose occupancy lives in the nodes' Property: pro is 1 under a
 * piece and 0 when free, while a piece's val names the node it stands on. setup finds the objects
 * by name and puts piece i on node i. A derived class asks node_free and then calls move_piece,
 * which updates both sides of that record, starts the slide and schedules check_fun. reset_board
 * restores the starting occupancy using the objects setup stored.
 */
#include "puzzles/button_move/node_mover.h"

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/motion/physics2d.h"
#include "puzzles/common/pieces.h"
#include "puzzles/common/scene_values.h"

namespace er {

// Only a reference to the table is kept, so it must outlive the board. total_hits is its row
// count, taken once here.
Node_Mover::Node_Mover(const node_move::Table& table, int pieces, std::string node_prefix, std::string piece_prefix)
    : total_hits(static_cast<int>(table.size())),
      total_objects(pieces),
      table_(table),
      node_prefix_(std::move(node_prefix)),
      piece_prefix_(std::move(piece_prefix)) {
  // Taps while `move` and Global.zoom hold; the skip button offered 0 s after
  // the view opens; its check 0.1 s later; a closed clue gate is information.
  rules_.gate_move = true;
  rules_.gate_zoom = true;
  rules_.gate_mouse = false;
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0;
  rules_.skip_check_delay = 0.1f;
  rules_.keep_refused_skip = true;
  rules_.gate_log = "hint_false";
  rules_.gate_log_level = LogLevel::Info;
  rules_.gate_log_view = false;
  rules_.success_delay = 0.3f;
  rules_.door_sound = true;
  rules_.wrong_sound.clear();
  rules_.wrong_shake = false;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

void Node_Mover::describe(Describe<Node_Mover>& d) { d.op("move_enab_fun", &Node_Mover::move_enab_fun); }

void Node_Mover::move_enab_fun() { move = true; }

GameObject* Node_Mover::at(const std::vector<Ref<GameObject>>& v, int i) {
  return i >= 1 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)].get() : nullptr;
}

Property* Node_Mover::node_prop(int k) const {
  GameObject* o = node(k);
  return o ? o->get_component<Property>() : nullptr;
}

Property* Node_Mover::piece_prop(int i) const {
  GameObject* o = piece(i);
  return o ? o->get_component<Property>() : nullptr;
}

// A missing child leaves slot i empty, so later lookups of that index return nullptr and callers
// must test for it.
Property* Node_Mover::take(const std::string& name, bool collider, std::vector<Ref<GameObject>>& into, int i) {
  GameObject* o = game_object().find_child(name);
  if (!o) {
    log_error(type_name() + ": no " + name + " below the board");
    return nullptr;
  }
  into[static_cast<std::size_t>(i)] = o;
  if (collider) give_tap_area(*o);
  return o->get_or_add_component<Property>();
}

void Node_Mover::setup() {
  nodes_.assign(static_cast<std::size_t>(total_hits) + 1, Ref<GameObject>());
  pieces_.assign(static_cast<std::size_t>(total_objects) + 1, Ref<GameObject>());
  buttons_.assign(static_cast<std::size_t>(total_buttons) + 1, Ref<GameObject>());
  for (int i = 1; i <= total_hits; ++i) {
    setup_before_node(i);
    Property* n = take(numbered(node_prefix_, i), false, nodes_, i);
    if (n) {
      n->val = i;
      n->pro = 0;
    }
    if (i <= total_objects) {
      // The first total_objects nodes start occupied: with 3 pieces on 5 nodes, nodes 1 to 3 get
      // pro 1 while 4 and 5 stay 0.
      if (n) n->pro = 1;
      if (Property* p = take(numbered(piece_prefix_, i), true, pieces_, i)) {
        p->id = "b_num";
        p->val = i;
        p->pro = i;
      }
    }
    if (i <= total_buttons) {
      const std::string name = numbered("btn", i);
      GameObject* b = game_object().find_child(name);
      log_info(std::to_string(i) + "........" + (b ? b->name() : std::string()));
      if (Property* p = take(name, true, buttons_, i)) {
        p->val = i;
        p->pro = i;
        // The table column counts from zero, unlike val and pro, which hold the button's number.
        p->pos = i - 1;
        p->id = "button";
      }
    }
  }
  setup_done();
}

bool Node_Mover::node_free(int t) const {
  Property* n = node_prop(t);
  if (!n) {
    log_error(type_name() + ": no node " + std::to_string(t) + " to move to");
    return false;
  }
  if (n->pro != 0) {
    log_info("comee1111...return");
    return false;
  }
  return true;
}

void Node_Mover::move_piece(GameObject& piece, int t) {
  Property* p = piece.get_component<Property>();
  GameObject* to = node(t);
  if (!p || !to) return;
  log_info("comee2222");
  // Closes the gate that gate_move puts on taps, so no second move starts during the slide;
  // move_enab_fun opens it again.
  move = false;
  // The old node must be freed before val changes, since val is the link to it. Moving from 2 to 5
  // clears node 2, sets val to 5, then marks node 5.
  if (Property* from = node_prop(p->val)) from->pro = 0;
  p->val = t;
  node_prop(t)->pro = 1;
  log_info("comeeee" + std::to_string(t));
  tweens().move_local(&piece, to->local_position(), 0.5f);
  invoke("check_fun", 0.5f);
}

void Node_Mover::reset_board() {
  for (int i = 1; i <= total_hits; ++i) {
    reset_before_node(i);
    Property* n = node_prop(i);
    if (n) {
      n->val = i;
      n->pro = 0;
    }
    if (i <= total_objects) {
      if (n) n->pro = 1;
      if (Property* p = piece_prop(i)) {
        p->val = i;
        p->pro = i;
        // Before its Property has started, a piece only gets its numbers back and is left where it
        // stands.
        if (p->started()) {
          p->game_object().set_local_position(p->position);
          p->game_object().set_local_scale(p->scale);
        }
      }
    }
    if (i <= total_buttons)
      if (GameObject* b = button(i))
        if (Property* p = b->get_component<Property>()) {
          p->val = i;
          p->pro = i;
        }
  }
}

}  // namespace er
