/*
 * Moves two tokens in mirror image over a grid whose cells record in their Property id whether
 * they are blocked, empty or occupied. A tap stores both tokens' cells, an arrow press steps both
 * from those stored cells, and check_fun() follows once the slide has ended. A danger cell leads
 * through danger_fun() back to the start layout. Occupancy is held twice, in the cell's id and in
 * the token's pos, and the two must change together. The tokens carry position and taps, while
 * separate visuals follow them and take the scaling.
 */
#include "puzzles/twin_walk/twin_walk.h"

#include <algorithm>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/arrow_set.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/grid.h"
#include "puzzles/common/pieces.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

// Each of these is an open cell in col_arr, so step_target() lets tokens onto them; the fall is
// decided afterwards in check_fun().
const std::vector<int> Move_Red_Blue_G3_L14::danger_arr = {5, 9, 13, 22, 28, 48, 62, 65, 74};

namespace {

constexpr float kStep = 0.5f;
// Not shorter than kStep, so the check comes when the tokens have finished sliding.
constexpr float kCheck = 0.5f;
constexpr float kFall = 0.5f;
// The tapped token's step by button 1..4; the other token steps the opposite way.
constexpr int kStepBy[5] = {0, -1, 1, -10, 10};

const std::vector<TwinWalkData>& copies() {
  static const std::vector<TwinWalkData> t = [] {
    TwinWalkData d;
    d.name = "Move_Red_Blue_G3_L14";
    d.clue.iobj_conditions = "";
    return std::vector<TwinWalkData>{d};
  }();
  return t;
}

}  // namespace

// The skip is offered after 0 s and checked 0.1 s after; a failed check
// gives the room's input back too; a board under an item close-up keeps.
Move_Red_Blue_G3_L14::Move_Red_Blue_G3_L14(const TwinWalkData& d) {
  set_clue(d.clue);
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0;
  rules_.skip_check_delay = 0.1f;
  rules_.fail_gives_mouse = true;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

void Move_Red_Blue_G3_L14::describe(Describe<Move_Red_Blue_G3_L14>& d) {
  // invoke() calls these by name, so the strings here and there must match.
  d.op("danger_fun", &Puzzle::held<&Move_Red_Blue_G3_L14::danger_fun>)
      .op("move_enab_fun", &Move_Red_Blue_G3_L14::move_enab_fun);
}

GameObject* Move_Red_Blue_G3_L14::cell(int n) const { return cells_.at(n); }

Property* Move_Red_Blue_G3_L14::cell_prop(int n) const { return cells_.prop(n); }

GameObject* Move_Red_Blue_G3_L14::token(int k) const {
  return k >= 1 && k <= total_objects ? tokens_[static_cast<std::size_t>(k)].get() : nullptr;
}

GameObject* Move_Red_Blue_G3_L14::visual(int k) const {
  return k >= 1 && k <= total_objects ? visuals_[static_cast<std::size_t>(k)].get() : nullptr;
}

// A token that is missing gives 0, which is neither a cell, a danger cell nor a goal.
int Move_Red_Blue_G3_L14::token_cell(int k) const {
  const GameObject* t = token(k);
  const Property* p = t ? t->get_component<Property>() : nullptr;
  return p ? p->pos : 0;
}

// The target must exist and be "empty", so a blocked cell and the other token's cell are both
// closed. Sideways steps also need the same row: 10 + 1 is 11, a real cell, but it starts the next
// row. Steps of 10 need no such test, since they run off the board or land in the same column.
int Move_Red_Blue_G3_L14::step_target(int p, int by) const {
  const int t = p + by;
  const Property* to = cell_prop(t);
  const Property* from = cell_prop(p);
  if (!to || !from || to->id != "empty") return 0;
  if ((by == 1 || by == -1) && to->row != from->row) return 0;
  return t;
}

void Move_Red_Blue_G3_L14::setup() {
  const std::string me = type_name() + ": ";
  arrow_mc = board_root().find("arrow_mc");
  if (!arrow_mc) log_error(me + "no arrow_mc");
  cells_.collect(board_root(), total_boxes, [](int n) { return numbered("h", n); }, me);
  setup_arrow_buttons(arrow_mc.get(), 4, type_name());
  for (int k = 1; k <= total_objects; ++k) {
    const auto i = static_cast<std::size_t>(k);
    tokens_[i] = board_root().find(numbered("b", k));
    visuals_[i] = board_root().find(numbered("b", k) + "_mc");
    if (!tokens_[i] || !visuals_[i]) {
      log_error(me + "no token " + numbered("b", k) + " or its visual");
      continue;
    }
    tokens_[i]->get_or_add_component<Property>();
    give_tap_area(*tokens_[i]);
    // Taken before any fall can shrink the visual; reset_board() and danger_fun() bring it back to
    // this scale.
    normal_[i] = visuals_[i]->local_scale();
  }
  lay_out();
}

// Cells by the column table, every open one empty, then the tokens on
// their start cells.
void Move_Red_Blue_G3_L14::lay_out() {
  // This pass also wipes the token numbers left in cell ids by earlier steps, so it has to run
  // before the tokens are placed.
  for (int n = 1; n <= total_boxes; ++n) {
    Property* p = cell_prop(n);
    if (!p) continue;
    const int col = col_arr[static_cast<std::size_t>(n - 1)];
    p->val = n;
    p->col = col;
    p->row = col == 0 ? 0 : grid_cell(n, row_count).row;
    p->id = col == 0 ? "block" : "empty";
  }
  for (int k = 1; k <= total_objects; ++k) {
    GameObject* t = token(k);
    const int start = b_pos_arr[static_cast<std::size_t>(k)];
    if (!t || !cell(start)) continue;
    Property* p = t->get_component<Property>();
    p->id = "b_mc";
    p->val = k;
    p->pos = start;
    // The token's number replaces "empty", which closes the cell to the other token.
    cell_prop(start)->id = std::to_string(k);
    t->set_local_position(cell(start)->local_position());
  }
}

void Move_Red_Blue_G3_L14::update() {
  Puzzle::update();
  for (int k = 1; k <= total_objects; ++k) {
    GameObject* t = token(k);
    GameObject* v = visual(k);
    if (!t || !v) continue;
    const Vec3 at = t->local_position();
    // Only x and y follow the token; the visual keeps its own z. Scaling a visual in a fall leaves
    // the token and its tap area at full size.
    v->set_local_position({at.x, at.y, v->local_position().z});
  }
}

bool Move_Red_Blue_G3_L14::takes(const GameObject& hit) const {
  if (hit.name() == "skip") return true;
  const Property* p = hit.get_component<Property>();
  return p && (p->id == "b_mc" || p->id == "button");
}

void Move_Red_Blue_G3_L14::click_fun() {
  GameObject* t = current_target.get();
  const Property* p = t ? t->get_component<Property>() : nullptr;
  if (!p) return;
  if (p->id == "b_mc")
    on_clk(*t);
  else if (p->id == "button")
    arrow_press(p->val);
}

// The arrows gather round the tapped token, each where that token can step.
void Move_Red_Blue_G3_L14::on_clk(GameObject& t) {
  const Property* p = t.get_component<Property>();
  if (!arrow_mc || p->val < 1 || p->val > total_objects) return;
  tapped_ = p->val;
  arrow_mc->set_active(true);
  clip_pos = p->pos;
  clip_pos1 = token_cell(tapped_);
  // With tokens 1 and 2, 3 minus the tapped number is the other one.
  clip_pos2 = token_cell(3 - tapped_);
  arrow_mc->set_local_position(t.local_position());
  log_info(std::to_string(clip_pos));
  // Only the tapped token decides which arrows show. The other may be blocked in its direction and
  // then stays where it is.
  show_arrow_buttons(arrow_mc.get(), 4, [this](int k) { return step_target(clip_pos, kStepBy[k]) != 0; });
}

// Token k on `from` steps by `by` when that is open.
bool Move_Red_Blue_G3_L14::step_token(int k, int from, int by) {
  const int to = step_target(from, by);
  GameObject* t = token(k);
  if (to == 0 || !t) return false;
  // The id is copied before the old cell is emptied; the other way round the new cell would read
  // "empty" with a token on it. pos changes at once, ahead of the 0.5 s slide.
  cell_prop(to)->id = cell_prop(from)->id;
  t->get_component<Property>()->pos = to;
  cell_prop(from)->id = "empty";
  tweens().move_local(t, cell(to)->local_position(), kStep);
  return true;
}

void Move_Red_Blue_G3_L14::arrow_press(int k) {
  if (k < 1 || k > 4) return;
  if (arrow_mc) arrow_mc->set_active(false);
  // The tapped token goes first and wins a contested cell. With the tapped one on 43 and the other
  // on 45, a step right takes 44, and the other, stepping left, finds 44 occupied and stays. Side
  // by side on 44 and 45 and stepping towards each other, neither moves.
  const bool first = step_token(tapped_, clip_pos1, kStepBy[k]);
  if (first) move = false;
  const bool second = step_token(3 - tapped_, clip_pos2, -kStepBy[k]);
  if (first || second) invoke("check_fun", kCheck);
}

void Move_Red_Blue_G3_L14::check_fun() {
  const auto in_danger = [](int c) { return std::find(danger_arr.begin(), danger_arr.end(), c) != danger_arr.end(); };
  // Danger is tested before the goals, and finish_check() is then not reached. From the start,
  // tapping b1 and pressing button 4 moves b1 from 20 to 30 and b2 from 72 to 62, a danger cell,
  // so both fall.
  if (in_danger(token_cell(1)) || in_danger(token_cell(2))) {
    Global::mouse_enabled = false;
    for (int k = 1; k <= total_objects; ++k)
      if (GameObject* v = visual(k)) tweens().scale(v, Vec3{0, 0, 0}, kFall);
    invoke("danger_fun", kFall);
    return;
  }
  int count = 0;
  if (!skip_val)
    for (int k = 1; k <= total_objects; ++k) {
      log_info("b" + std::to_string(k) + "....pos..." + std::to_string(token_cell(k)));
      // Adds 1 for a token on its own goal, so both must be home at the same check: b1 on 71 and
      // b2 on 10.
      count += token_cell(k) == ans_pos_arr[static_cast<std::size_t>(k)];
    }
  if (!skip_val) log_info("cnt..." + std::to_string(count));
  finish_check(count >= total_objects);
}

// After a fall: the board back to its start, the visuals growing back,
// input again once they have.
void Move_Red_Blue_G3_L14::danger_fun() {
  if (Global* g = hub()) g->skip_btn_show_hide("hide");
  reset_now();
  // The lock and the zero scales below come after the reset because reset_board() switches the
  // mouse on and restores full size.
  move = false;
  Global::mouse_enabled = false;
  for (int k = 1; k <= total_objects; ++k)
    if (GameObject* v = visual(k)) {
      v->set_local_scale({0, 0, 0});
      tweens().scale(v, normal_[static_cast<std::size_t>(k)], kFall);
    }
  invoke("move_enab_fun", kFall);
}

void Move_Red_Blue_G3_L14::move_enab_fun() {
  Global::mouse_enabled = true;
  move = true;
}

// A fall cut short leaves no shrunk visual and no room input held back.
void Move_Red_Blue_G3_L14::reset_board() {
  show_arrow_buttons(arrow_mc.get(), 4, [](int) { return false; });
  // Rewrites every cell's id and each token's pos together, so no step of the abandoned walk stays
  // recorded.
  lay_out();
  for (int k = 1; k <= total_objects; ++k)
    if (GameObject* v = visual(k)) v->set_local_scale(normal_[static_cast<std::size_t>(k)]);
  Global::mouse_enabled = true;
}

void register_twin_walk_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(copies(), copies_of<Move_Red_Blue_G3_L14, TwinWalkData>("Move_Red_Blue_G3_L14"));
  });
}

}  // namespace er
