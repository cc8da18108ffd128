/*
 * Moves numbered boxes between levels by buttons that shift one box and may shift a linked one,
 * and solves the board when the boxes stand at the copy's target level. setup finds the boxes and
 * starts them at level 0. click_fun turns the room's mouse flag off, moves the boxes through
 * step_box and schedules check_fun for after the motion. Property::pos is the level the tests
 * read; it changes at once, while the tween is still running. ball_fun is a separate op that
 * slides a ball when boxes line up.
 */
#include "puzzles/box_lifter/box_lifter.h"

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/motion/tween.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

// Indexed by button number; entry 0 links to no box. A pair is the linked box and its direction:
// button 1 also lifts box 3 one level, button 2 also lowers box 5.
const std::array<Box_Move::Link, Box_Move::kButtons + 1> Box_Move::connection_arr = {
    {{0, 0}, {3, 1}, {5, -1}, {5, -1}, {2, -1}, {1, -1}, {2, -1}, {4, 1}, {1, -1}, {2, 1}, {4, -1}}};

namespace {

constexpr float kStep = 0.5f;
// Longer than kStep, so that the check comes once the boxes or the ball have stopped.
constexpr float kCheck = 0.6f;

BoxLifterData copy(const char* name, int target, int seen_val) {
  BoxLifterData d;
  d.name = name;
  d.target_level = target;
  d.clue.seen_val = seen_val;
  d.clue.iobj_conditions = "";
  return d;
}

const std::vector<BoxLifterData>& copies() {
  static const std::vector<BoxLifterData> t = {copy("Box_Move_G1_L19", 3, 0), copy("Box_Move_G3_L16", 2, 20)};
  return t;
}

std::vector<std::string> faults(const BoxLifterData& d) {
  if (d.target_level < 0 || d.target_level >= Box_Move::kLevels) return {"target level outside 0..4"};
  return {};
}

}  // namespace

// Input through the room's mouse flag (no move flag); a refused skip stays
// paid; the gate's refusal is the information line "hint_false".
Box_Move::Box_Move(const BoxLifterData& d) : target_(d.target_level) {
  set_clue(d.clue);
  rules_.gate_move = false;
  rules_.gate_mouse = true;
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0.01f;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
  rules_.keep_refused_skip = true;
  rules_.fail_gives_mouse = true;
  rules_.gate_log = "hint_false";
  rules_.gate_log_level = LogLevel::Info;
  rules_.gate_log_view = false;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
  rules_.reset_restores = PuzzleRules::Restore::Mouse;
}

void Box_Move::describe(Describe<Box_Move>& d) {
  d.field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions)
      .op("ball_fun", &Puzzle::held<&Box_Move::ball_fun>);
}

GameObject* Box_Move::box(int i) const {
  return i >= 1 && i < static_cast<int>(boxes_.size()) ? boxes_[static_cast<std::size_t>(i)].get() : nullptr;
}

Property* Box_Move::box_prop(int i) const {
  GameObject* b = box(i);
  return b ? b->get_component<Property>() : nullptr;
}

// A missing box gives -1, which matches no target, as faults refuses targets below 0; such a board
// cannot be solved by moving boxes.
int Box_Move::level_of(int i) const {
  const Property* p = box_prop(i);
  return p ? p->pos : -1;
}

void Box_Move::setup() {
  boxes_.assign(total_objects + 1, Ref<GameObject>{});
  for (int i = 1; i <= total_objects; ++i) {
    GameObject* b = board_root().find("bg/" + numbered("b", i));
    if (!b) b = view_object().find("bg/" + numbered("b", i));
    if (!b) {
      log_error(type_name() + ": no box bg/b" + std::to_string(i));
      continue;
    }
    boxes_[static_cast<std::size_t>(i)] = b;
    Property* p = b->get_or_add_component<Property>();
    p->val = i;
    p->pos = 0;
  }
}

bool Box_Move::takes(const GameObject& hit) const {
  if (hit.name() == "skip") return true;
  const Property* p = hit.get_component<Property>();
  return p && p->id == "hhh";
}

// One level up or down, held at the bounds.
void Box_Move::step_box(int i, int dir) {
  Property* p = box_prop(i);
  if (!p || (dir != 1 && dir != -1)) return;
  const int to = p->pos + dir;
  // A step past a bound is dropped, and pos stays in step with the height, which the next move
  // relies on.
  if (to < 0 || to >= kLevels) return;
  p->pos = to;
  tweens().move_local_y(box(i), val_arr[static_cast<std::size_t>(to)], kStep);
}

// A button outside the link table or the boxes is a scene error: nothing
// moves and the room's input comes straight back.
void Box_Move::click_fun() {
  GameObject* t = current_target.get();
  if (!t) return;
  const Property* bp = t->get_component<Property>();
  const std::string& name = t->name();
  // The number is what follows the first character of the name, so "b7" gives 7 and a name of one
  // character gives none.
  const auto num = name.size() > 1 ? whole_number(std::string_view(name).substr(1)) : std::nullopt;
  if (!num || *num < 0 || *num > kButtons) {
    log_error(type_name() + ": button " + name + " is outside the link table 0..10");
    return;
  }
  if (!bp || !box_prop(bp->have_box)) {
    log_error(type_name() + ": button " + name + " moves no box (have_box " + std::to_string(bp ? bp->have_box : 0) +
              ")");
    return;
  }
  // Turned off after both tests, because the early returns above schedule no check_fun to follow
  // the press.
  Global::mouse_enabled = false;
  const int clk_num = *num;
  // Here have_box names the box the button moves: buttons 0 to 5 lift it, 6 to 10 lower it. The
  // linked box is stepped on its own, so with its own box at level 0, button 6 can still lower box
  // 2.
  step_box(bp->have_box, clk_num <= 5 ? 1 : -1);
  const Link& l = connection_arr[static_cast<std::size_t>(clk_num)];
  if (l.box != 0) step_box(l.box, l.dir);
  invoke("check_fun", kCheck);
}

void Box_Move::check_fun() {
  int count = 0;
  for (int i = 1; i <= total_objects; ++i) count += level_of(i) == target_;
  log_info("cnt..." + std::to_string(count));
  finish_check(count >= total_objects);
}

// Looks for a level shared by boxes 1 to 4 whose ball still has a negative x: with the four at
// level 2, that is ball3. The ball slides to 2.22, so it no longer qualifies on a later call, and
// check_fun runs after the slide.
void Box_Move::ball_fun() {
  for (int i = 0; i < total_objects; ++i) {
    bool all = true;
    for (int b = 1; b <= 4; ++b) all = all && level_of(b) == i;
    GameObject* ball = find_in_view(numbered("ball", i + 1));
    if (all && ball && ball->local_position().x < 0) {
      tweens().move_local_x(ball, 2.22f, kStep);
      invoke("check_fun", kCheck);
      return;
    }
  }
  // No ball moved and no check was scheduled, so the input is given back here.
  Global::mouse_enabled = true;
}

void Box_Move::reset_board() {
  for (int i = 1; i <= total_objects; ++i) {
    Property* p = box_prop(i);
    if (!p) continue;
    box(i)->set_local_position(p->position);
    p->val = i;
    // The level goes back together with the position, since step_box counts from pos and not from
    // the height.
    p->pos = 0;
  }
}

void register_box_lifter_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(copies(), copies_of<Box_Move, BoxLifterData>("Box_Move", faults));
  });
}

}  // namespace er
