/*
 * Moves a figure one cell at a time while a pair of turrets changes pose with each step. click_fun
 * updates the figure's cell and starts the slide, Ray_Fun shows the next pose with its beams, and
 * ray_hide later looks the cell up in two beam lists. A miss leads to check_fun, which tests for
 * the goal; a hit plays an effect, hides the figure and resets the board. Ray_Count links these
 * steps, choosing both the pose and the lists.
 */
#include "puzzles/ray_step/ray_step.h"

#include <algorithm>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/draw/effects.h"
#include "platform/motion/tween.h"
#include "puzzles/common/arrow_set.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/grid.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

// Cells struck by a beam, indexed by Ray_Count as it stands after the step. Entry 0 belongs to
// pose 4, because Ray_Fun wraps the count to 0 once that pose is shown.
const std::array<std::vector<int>, 4> Move_Without_Path2_1::ray_main_arr = {{
    {7, 17, 27, 37, 47, 57, 67},
    {7, 18, 29, 40},
    {7, 17, 27, 37, 47, 57, 67},
    {7, 16, 25, 34, 43, 52, 61},
}};
const std::array<std::vector<int>, 4> Move_Without_Path2_1::secondray_main_arr = {{
    {10, 20, 30, 40, 50, 60, 70},
    {4, 15, 26, 37, 48, 59, 70},
    {61, 62, 63, 64, 65, 66, 67, 68, 69, 70},
    {4, 15, 26, 37, 48, 59, 70},
}};

namespace {

constexpr float kStep = 0.3f;
// Longer than kStep, so the figure has arrived before its cell is judged.
constexpr float kCheck = 1.0f;
constexpr float kDestroy = 0.3f;
constexpr float kReset = 1.0f;

// Button numbers run from 1 to 4; entry 0 is filler, since candidate() turns 0 away.
constexpr GridDir kButtonDir[5] = {GridDir::Up, GridDir::Left, GridDir::Right, GridDir::Up, GridDir::Down};

std::string cell_name(int n) { return "b1 (" + std::to_string(n) + ")"; }

const std::vector<RayStepData>& copies() {
  static const std::vector<RayStepData> t = [] {
    RayStepData d;
    d.name = "Move_Without_Path2_1";
    d.clue.iobj_conditions = "";
    return std::vector<RayStepData>{d};
  }();
  return t;
}

bool lists(const std::vector<int>& v, int cell) { return std::find(v.begin(), v.end(), cell) != v.end(); }

}  // namespace

// The skip button is shown directly; the skip's check follows 0.1 s later;
// a board closed under an item close-up keeps its state.
Move_Without_Path2_1::Move_Without_Path2_1(const RayStepData& d) {
  set_clue(d.clue);
  rules_.skip_offer = PuzzleRules::SkipOffer::Direct;
  rules_.skip_check_delay = 0.1f;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

void Move_Without_Path2_1::describe(Describe<Move_Without_Path2_1>& d) {
  d.op("move_availability", &Move_Without_Path2_1::move_availability)
      .op("Ray_Fun", &Move_Without_Path2_1::Ray_Fun)
      .op("ray_hide", &Puzzle::held<&Move_Without_Path2_1::ray_hide>)
      .op("destroy_fun", &Puzzle::held<&Move_Without_Path2_1::destroy_fun>)
      .op("reset_fun", &Puzzle::held<&Move_Without_Path2_1::reset_fun>);
}

GameObject* Move_Without_Path2_1::cell(int n) const { return cells_.at(n); }

Property* Move_Without_Path2_1::cell_prop(int n) const { return cells_.prop(n); }

int Move_Without_Path2_1::figure_cell() const {
  const Property* p = man_mc ? man_mc->get_component<Property>() : nullptr;
  return p ? p->pos : 0;
}

// Gives 0 for an unknown button, a missing cell or one whose pro is not 0, such as a wall. A
// nonzero result names a cell with a Property, which click_fun relies on when it uses that cell
// untested.
int Move_Without_Path2_1::candidate(int button) const {
  if (button < 1 || button > 4) return 0;
  const int to = grid_step(figure_cell(), kButtonDir[button], row_count, kCells);
  const Property* p = cell_prop(to);
  return p && p->pro == 0 ? to : 0;
}

void Move_Without_Path2_1::setup() {
  const std::string me = type_name() + ": ";
  man_mc = board_root().find("man_mc");
  arrow_mc = man_mc ? man_mc->find("arrow_mc") : nullptr;
  if (!man_mc || !arrow_mc) log_error(me + "no man_mc/arrow_mc");
  if (man_mc) man_mc->get_or_add_component<Property>();
  cells_.collect(board_root(), kCells, cell_name, me, [](int n) { log_info("b(" + std::to_string(n)); });
  setup_arrow_buttons(arrow_mc.get(), 4, type_name());
  lay_out();
  move_availability();
}

// Cells, wall markers and the figure by the level table.
void Move_Without_Path2_1::lay_out() {
  int wall = 1;
  for (int n = 1; n <= kCells; ++n) {
    const int code = level_arr[static_cast<std::size_t>(n - 1)];
    Property* p = cell_prop(n);
    if (!p) continue;
    const GridCell rc = grid_cell(n, row_count);
    p->val = n;
    p->row = rc.row;
    p->col = rc.col;
    if (code == 1) {
      if (GameObject* b = board_root().find(numbered("block", wall))) {
        Property* bp = b->get_or_add_component<Property>();
        bp->pro = 1;
        bp->id = "block";
        b->set_local_position(cell(n)->local_position());
      }
      // Counts the wall even when its marker was not found, so the second wall cell still takes
      // block2.
      ++wall;
    }
    if (code == 3) {
      p->pro = 0;
      if (man_mc) {
        man_mc->get_component<Property>()->pos = n;
        man_mc->set_local_position(cell(n)->local_position());
      }
    } else {
      // A wall's 1 stored here keeps candidate() from choosing the cell. Rewriting pro also undoes
      // the 3 that a step leaves behind, which reset_board needs.
      p->pro = code;
      p->id = "none";
    }
  }
}

void Move_Without_Path2_1::move_availability() {
  show_arrow_buttons(arrow_mc.get(), 4, [this](int k) { return candidate(k) != 0; });
}

bool Move_Without_Path2_1::takes(const GameObject& hit) const {
  if (hit.name() == "skip") return true;
  const Property* p = hit.get_component<Property>();
  return p && p->id == "button";
}

void Move_Without_Path2_1::click_fun() {
  GameObject* t = current_target.get();
  if (!t || !man_mc) return;
  move = false;
  const int p = figure_cell();
  const Property* bp = t->get_component<Property>();
  const int q = bp ? candidate(bp->val) : 0;
  if (q != 0) {
    // pos moves ahead of the picture, so figure_cell() and the arrows go by the new cell while the
    // slide still runs.
    if (Property* old = cell_prop(p)) old->pro = 0;
    man_mc->get_component<Property>()->pos = q;
  }
  log_info(std::to_string(p) + "..." + std::to_string(q ? q : p));
  if (q == 0) {
    move = true;
    return;
  }
  tweens().move_local(man_mc.get(), cell(q)->local_position(), kStep);
  cell_prop(q)->pro = 3;
  move_availability();
  Ray_Fun();
}

// Pose `pose` of both turrets shown or hidden, with or without its beam.
void Move_Without_Path2_1::set_turrets(int pose, bool shown, bool beam) {
  for (const char* turret : {"Danger", "Danger2"}) {
    const std::string path = std::string(turret) + "/" + std::to_string(pose);
    if (GameObject* o = board_root().find(path)) o->set_active(shown);
    if (GameObject* r = board_root().find(path + "/Ray")) r->set_active(beam);
  }
}

void Move_Without_Path2_1::Ray_Fun() {
  move = false;
  // The count reads 0 on a fresh board, with pose 0 showing, and after a full turn, with pose 4
  // still showing, so both are hidden. Poses run 0, 1, 2, 3, 4, 1, while the count after each step
  // runs 1, 2, 3, 0, 1.
  if (Ray_Count == 0) set_turrets(4, false, false);
  set_turrets(Ray_Count, false, false);
  ++Ray_Count;
  set_turrets(Ray_Count, true, true);
  if (Ray_Count == 4) Ray_Count = 0;
  invoke("ray_hide", kCheck);
}

void Move_Without_Path2_1::ray_hide() {
  const auto c = static_cast<std::size_t>(Ray_Count);
  temp_arr = ray_main_arr[c];
  temp_arr1 = secondray_main_arr[c];
  const int p = figure_cell();
  const std::string hitted = "hitted" + std::to_string(Ray_Count) + "..pos..." + std::to_string(p);
  log_info(hitted);
  for (const auto* list : {&temp_arr, &temp_arr1})
    for (std::size_t i = 0; i < list->size(); ++i)
      log_info("i..........." + std::to_string(i) + ".........val....." + std::to_string((*list)[i]));
  // After the first step the count is 1: cell 18 is struck through the first list and 15 through
  // the second, while 17 is clear. One step later 17 is struck.
  if (!lists(temp_arr, p) && !lists(temp_arr1, p)) {
    // The beams go out but the turrets keep their pose. Pose 0 is left out because Ray_Fun lights
    // beams from pose 1 on.
    for (int j = 1; j < kPoses; ++j)
      for (const char* turret : {"Danger", "Danger2"})
        if (GameObject* r = board_root().find(std::string(turret) + "/" + std::to_string(j) + "/Ray")) r->set_active(false);
    check_fun();
    return;
  }
  log_info(hitted);
  if (GameObject* eff = find_in_view("desroy_eff")) {
    // man_mc needs no test here: figure_cell() gives 0 without a figure, and 0 is in neither list.
    eff->set_local_position(man_mc->local_position());
    eff->set_active(true);
    if (auto* ps = eff->get_component<ParticleSystem>()) ps->play();
  }
  invoke("destroy_fun", kDestroy);
  invoke("reset_fun", kReset);
}

void Move_Without_Path2_1::destroy_fun() {
  if (man_mc) man_mc->set_active(false);
}

// Held while an item close-up covers the board, so it runs once that closes.
void Move_Without_Path2_1::reset_fun() { reset_now(); }

void Move_Without_Path2_1::reset_board() {
  lay_out();
  Ray_Count = 0;
  // Clears whichever pose was showing; pose 0 without a beam then goes up, the state Ray_Fun
  // expects at count 0.
  for (int d = 0; d < kPoses; ++d) set_turrets(d, false, false);
  set_turrets(0, true, false);
  if (man_mc) man_mc->set_active(true);
  if (GameObject* eff = find_in_view("desroy_eff")) eff->set_active(false);
  move = true;
  move_availability();
}

void Move_Without_Path2_1::check_fun() {
  if (!skip_val) log_info("cnt..." + std::to_string(-10));
  // After a step this is reached through ray_hide's miss branch, so standing on the goal cell
  // under a beam does not solve the board.
  finish_check(figure_cell() == kGoal);
}

void register_ray_step_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(copies(), copies_of<Move_Without_Path2_1, RayStepData>("Move_Without_Path2_1"));
  });
}

}  // namespace er
