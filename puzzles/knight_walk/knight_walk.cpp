#include "puzzles/knight_walk/knight_walk.h"

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/draw/sprite.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/register_once.h"

namespace er {

ches_swapp_many_posible::ches_swapp_many_posible(const KnightWalkData& d) : Path_Walk({0.5f, 0.5f}) {
  set_clue(d.clue);
  logs_cells_ = false;
  activates_cells_ = true;
  rules_.gate = PuzzleRules::Gate::SelfPuzzle;
  rules_.opening_test_fun = false;
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0;
  rules_.skip_check_delay = 0.1f;
}

void ches_swapp_many_posible::describe(Describe<ches_swapp_many_posible>& d) {
  d.field("total_objects", &ches_swapp_many_posible::total_objects)
      .field("row_count", &ches_swapp_many_posible::row_count)
      .field("start_pos", &ches_swapp_many_posible::start_pos)
      .field("selfpuzzle", &Puzzle::self_puzzle)
      .field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions);
}

bool ches_swapp_many_posible::board_sound() {
  const std::string me = type_name() + ": ";
  if (!grid_sound(total_objects, row_count, kMaxCells)) return false;
  if (start_pos < 1 || start_pos > total_objects) {
    log_error(me + "start_pos " + std::to_string(start_pos) + " outside 1.." + std::to_string(total_objects));
    return false;
  }
  return true;
}

// The eight knight moves in their order; a move is kept when its cell is on
// the board in the row it must be in (which also keeps it off the sides). No
// move leads out of a "block" cell.
void ches_swapp_many_posible::fill_lists() {
  const int r = row_count, n = total_objects;
  struct Jump {
    int delta, rows;
  };
  const Jump jumps[8] = {{-2 * r + 1, -2}, {-2 * r - 1, -2}, {2 * r - 1, 2}, {2 * r + 1, 2},
                         {-r + 2, -1},    {-r - 2, -1},    {r - 2, 1},     {r + 2, 1}};
  auto row = [r](int i) { return (i - 1) / r + 1; };
  for (int a = 1; a <= n; ++a) {
    const Property* p = cell_prop(a);
    if (p && p->id == "block") continue;
    for (const Jump& j : jumps) {
      const int t = a + j.delta;
      if (t >= 1 && t <= n && row(t) == row(a) + j.rows) append_move(a, t);
    }
  }
}

// Any cell with a glow child: a tap off the knight's moves restarts the walk.
bool ches_swapp_many_posible::takes_tap(const GameObject& hit) const {
  return hit.get_component<Property>() && hit.find_child("glow");
}

std::string ches_swapp_many_posible::tap_log() const { return "current..zoom..." + current_target->name(); }

void ches_swapp_many_posible::stepping(int c) { set_marked(c, !marked(c)); }

bool ches_swapp_many_posible::count(bool skipped) {
  int n = 0;
  if (!skipped)
    for (int i = 1; i <= total_objects; ++i) n += marked(i);
  log_info("");
  log_info("cnt..." + std::to_string(n));
  return n >= total_objects;
}

// Every move of the new cell glows, lit or not; with none to an unlit cell
// the ball is hidden until a landing that has one.
void ches_swapp_many_posible::carry_on() { show_ball(light_moves(false)); }

void ches_swapp_many_posible::after_reset() {
  show_ball(true);
  temp_arr = moves(start_pos);
  for (std::size_t i = 0; i < temp_arr.size(); ++i) {
    set_glow(temp_arr[i], true);
    log_info("........index.." + std::to_string(i) + "......data....." + std::to_string(temp_arr[i]));
  }
}

void ches_swapp_many_posible::show_ball(bool on) {
  if (auto* sr = mclip1 ? mclip1->get_component<SpriteRenderer>() : nullptr) sr->set_enabled(on);
}

void register_knight_walk_components() {
  register_once([] {
    register_puzzle_common();
    static const std::vector<KnightWalkData> copies = [] {
      KnightWalkData d{"ches_swapp_many_posible_G4_L2", {}};
      d.clue.self_puzzle = true;
      d.clue.iobj_conditions = "";
      return std::vector<KnightWalkData>{d};
    }();
    register_copies(copies, copies_of<ches_swapp_many_posible, KnightWalkData>("ches_swapp_many_posible"));
  });
}

}  // namespace er
