/*
 * Shows hidden pictures through lenses, driven by a table of rules. An inv_mask holds a pointer to
 * its rule and tests it each frame: the picture's local x, the held item and the current view
 * decide whether it shows, then the paired pictures are switched and clues are recorded in the
 * hub's seen_arr. Telescopt works apart from the table: a press stores the grab offset and drags
 * move the object by it.
 */
#include "level/items/lens.h"

#include "level/hub/global.h"
#include "level/items/inventory_item.h"
#include "level/rooms/rooms.h"
#include "platform/core/game_object.h"
#include "platform/motion/pointer_events.h"

namespace er {
namespace {

using G = er::Global;
using Swap = LensRule::Swap;

LensRule lens(std::string name, float shown_below, int item = 0) {
  LensRule r;
  r.name = std::move(name);
  r.shown_below = shown_below;
  r.item = item;
  return r;
}

std::vector<LensRule> build_rules() {
  std::vector<LensRule> t;
  LensRule r = lens("inv_mask", -2);
  // The lens and its clue have separate limits: at x = -5 the picture shows but nothing is marked,
  // while at x = -8 in room 5 clue 19 is marked.
  r.clue_below = -7, r.room_clues = {{5, 19}};
  t.push_back(r);

  r = lens("inv_mask_g3_l13", -1, 15);
  r.room_clues = {{3, 19}}, r.room_object = "Bg3/green", r.object_room = 3;
  t.push_back(r);

  r = lens("inv_mask_g4_l2", -1, 2);
  r.swap = Swap::DragMc;
  t.push_back(r);

  r = lens("inv_mask_g4_l5", -1, 21);
  r.not_in_view = 19, r.room_clues = {{0, 18}}, r.save = false, r.swap = Swap::DragMc;
  t.push_back(r);

  r = lens("inv_mask_G5_L10", -1);
  r.room_clues = {{3, 24}, {1, 50}, {2, 51}, {4, 52}};
  t.push_back(r);

  r = lens("inv_mask_G5_L11", -1);
  r.clue_below = -7, r.room_clues = {{1, 16}};
  t.push_back(r);

  r = lens("inv_mask_G5_L12", -2);
  r.clue_below = -7, r.room_clues = {{5, 23}}, r.swap = Swap::HideMc;
  t.push_back(r);

  r = lens("inv_mask_G5_L16", -3);
  r.room_clues = {{3, 8}};
  t.push_back(r);
  return t;
}

}  // namespace

// ---------------------------------------------------------------- inv_mask

Ref<er::Global> inv_mask::Global;

const std::vector<LensRule>& inv_mask::rules() {
  // Built on the first call and kept for the whole run, since lenses and their factories hold
  // pointers into it.
  static const std::vector<LensRule> r = build_rules();
  return r;
}

void inv_mask::describe(Describe<inv_mask>& d) {
  d.field("show_mc", &inv_mask::show_mc)
      .field("hide_mc", &inv_mask::hide_mc)
      .field("Inventory_Script", &inv_mask::Inventory_Script);
}

void inv_mask::start() {
  find_hub(*this, Global);
  if (!Inventory_Script) Inventory_Script = get_component<er::Inventory_Script>();
}

bool inv_mask::shown(float x) const {
  if (!(x < rule_->shown_below)) return false;
  // A rule with an item needs an Inventory_Script that is being dragged with that item number;
  // without one the lens stays hidden.
  if (rule_->item != 0) {
    const er::Inventory_Script* inv = Inventory_Script;
    if (!inv || !inv->dragging || inv->drag_val != rule_->item) return false;
  }
  return rule_->not_in_view == 0 || G::current_zoom != rule_->not_in_view;
}

void inv_mask::mark_clue(G& hub, float x) {
  if (rule_->clue_below != 0 && !(x < rule_->clue_below)) return;
  for (const auto& [room, clue] : rule_->room_clues) {
    if (room != 0 && room != G::current_bg) continue;
    // This runs each frame while the lens shows, so a saving rule writes the game only when the
    // flag first changes.
    if (!rule_->save) {
      G::seen_arr[clue] = true;
    } else if (!G::seen_arr[clue]) {
      G::seen_arr[clue] = true;
      hub.SaveGame();
    }
  }
}

void inv_mask::update() {
  if (!Global || !rule_) return;
  GameObject& o = game_object();
  const float x = o.local_position().x;
  const bool on = shown(x);
  set_shown(show_mc, on);
  if (rule_->swap == Swap::DragMc) set_shown(o.find_child("drag_mc"), !on);
  else if (rule_->swap == Swap::HideMc) set_shown(hide_mc, !on);
  if (!rule_->room_object.empty() && G::current_bg == rule_->object_room)
    set_shown(canvas_of(*Global).find(rule_->room_object), on);
  if (on) mark_clue(*Global, x);
}

// --------------------------------------------------------------- Telescopt

void Telescopt::describe(Describe<Telescopt>& d) { d.field("dragging", &Telescopt::dragging); }

void Telescopt::on_pointer_down(const PointerEvent& e) {
  dragging = true;
  // Keeps the grabbed point under the pointer; without the offset the lens's centre would jump to
  // the pointer on the first drag.
  offset = game_object().position() - e.world_position;
}

// Outside the rectangle the lens stays where it last was inside it.
void Telescopt::on_pointer_drag(const PointerEvent& e) {
  if (!dragging && !G::mouse_enabled) return;
  const Vec3 p = e.world_position + offset;
  if (p.x >= -kHalfWidth && p.x <= kHalfWidth && p.y >= -kHalfHeight && p.y <= kHalfHeight) game_object().set_position(p);
}

}  // namespace er
