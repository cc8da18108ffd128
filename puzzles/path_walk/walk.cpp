/*
 * Moves a ball over numbered cells, one legal tap at a time. setup gathers the cells, has set_path
 * fill the move lists and puts the ball on the start cell. click_fun looks a tapped cell up in the
 * list of the ball's cell, starts the move and schedules check_fun, which lets the kind count the
 * step and then finishes the walk or carries on. The ball's Property `val` records its cell and
 * takes the new one at the check, not at the tap; `stepping_` covers the time between, while the
 * room's input is off.
 */
#include "puzzles/path_walk/walk.h"

#include <algorithm>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/draw/sprite.h"
#include "platform/motion/animation.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/grid.h"
#include "puzzles/common/pieces.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

// moves() returns a reference, so the empty answer has to be an object that outlives the call.
const std::vector<int> kNoMoves;

// A cell without a SpriteRenderer reads as unmarked.
bool sprite_shown(const GameObject& o) {
  const auto* sr = o.get_component<SpriteRenderer>();
  return sr && sr->enabled();
}

GameObject* glow_of(const GameObject* o) { return o ? o->find_child("glow") : nullptr; }

}  // namespace

// What every walk does alike: a failed check gives the room its input back,
// a refused skip stays paid until the walk resets, the door sound on the
// hand-over, the walk kept under an item close-up, and a refused tap's input
// back 0.2 s after its wrong sound.
Path_Walk::Path_Walk(Timing t) : timing_(t) {
  rules_.fail_gives_mouse = true;
  rules_.keep_refused_skip = true;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
  rules_.wrong_sound = "wrong_click";
  rules_.wrong_mouse_delay = 0.2f;
}

void Path_Walk::describe(Describe<Path_Walk>& d) {
  d.field("ball", &Path_Walk::ball)
      .op("click_fun", &Path_Walk::click_fun)
      .op("set_path", &Path_Walk::set_path)
      .op("tween_mclip2", &Path_Walk::tween_mclip2)
      .op("animation_play", &Path_Walk::animation_play);
}

// ------------------------------------------------------------ the board

GameObject* Path_Walk::cell(int i) const {
  return i >= 1 && i <= cells() ? cells_[static_cast<std::size_t>(i)].get() : nullptr;
}

Property* Path_Walk::cell_prop(int i) const {
  GameObject* c = cell(i);
  return c ? c->get_component<Property>() : nullptr;
}

bool Path_Walk::marked(int i) const {
  GameObject* c = cell(i);
  return c && sprite_shown(*c);
}

void Path_Walk::set_marked(int i, bool on) {
  if (GameObject* c = cell(i))
    if (auto* sr = c->get_component<SpriteRenderer>()) sr->set_enabled(on);
}

void Path_Walk::set_glow(int i, bool on) {
  if (GameObject* g = glow_of(cell(i))) g->set_active(on);
}

Property* Path_Walk::ball_prop() const { return mclip1 ? mclip1->get_component<Property>() : nullptr; }

int Path_Walk::ball_cell() const {
  Property* p = ball_prop();
  return p ? p->val : 0;
}

const std::vector<int>& Path_Walk::moves(int i) const {
  return i >= 1 && i < static_cast<int>(lists_.size()) ? lists_[static_cast<std::size_t>(i)] : kNoMoves;
}

// A `from` outside the lists is dropped, but `to` is stored as given, so the caller has to pass a
// real cell.
void Path_Walk::append_move(int from, int to) {
  if (from >= 1 && from < static_cast<int>(lists_.size())) lists_[static_cast<std::size_t>(from)].push_back(to);
}

// A missing cell counts as blocked too, so a gap in the scene acts as a wall in the grid.
bool Path_Walk::blocked(int i) const {
  const Property* p = cell_prop(i);
  return !p || p->id == "block";
}

void Path_Walk::append_grid_moves() {
  const auto wall = [this](int i) { return blocked(i); };
  for (int a = 1; a <= cells(); ++a)
    for (GridDir d : kGridDirs)
      if (const int k = grid_step(a, d, row_length(), cells(), wall)) append_move(a, k);
}

int Path_Walk::cell_index(const GameObject* o) const { return piece_number(cells_, o); }

// ------------------------------------------------------------ start-up

void Path_Walk::setup() {
  // On an unsound board n is 0: cells_ keeps just its unused entry 0, cells() is 0 and the loops
  // over the cells do nothing.
  playing_ = board_sound();
  const int n = playing_ ? cell_count() : 0;
  const int r = row_length();
  cells_.assign(static_cast<std::size_t>(n) + 1, nullptr);
  for (int i = 1; i <= n; ++i) {
    if (logs_cells_) log_info("..." + std::to_string(i));
    GameObject* c = game_object().find_child(numbered("b", i));
    if (!c) {
      log_error(type_name() + ": no cell b" + std::to_string(i));
      continue;
    }
    if (activates_cells_) c->set_active(true);
    cells_[static_cast<std::size_t>(i)] = c;
    Property* p = &number_piece(*c, i);
    if (r > 0) {
      const GridCell rc = grid_cell(i, r);
      p->row = rc.row;
      p->col = rc.col;
    }
    if (!glow_of(c)) log_error(type_name() + ": cell b" + std::to_string(i) + " has no glow");
  }
  // The ball needs its Property before reset_fun writes `val` into it. Without a ball playing_
  // turns false, which leaves the lists empty and makes reset_fun return at once.
  mclip1 = ball;
  if (!ball) {
    log_error(type_name() + ": no ball");
    playing_ = false;
  } else {
    ball->get_or_add_component<Property>();
  }
  set_path();
  reset_fun(true);
}

bool Path_Walk::grid_sound(int total_objects, int row_count, int max_cells) const {
  const std::string me = type_name() + ": ";
  // Both values are tested before returning, so one start logs both faults.
  bool ok = true;
  if (total_objects < 1 || total_objects > max_cells) {
    log_error(me + "total_objects " + std::to_string(total_objects) + " outside 1.." + std::to_string(max_cells));
    ok = false;
  }
  if (row_count < 1) {
    log_error(me + "row_count " + std::to_string(row_count) + ": a row needs at least one cell");
    ok = false;
  }
  return ok;
}

void Path_Walk::set_path() {
  // Emptied first, because append_move only adds: a second set_path would otherwise list every
  // move twice.
  lists_.assign(cells_.size(), {});
  if (playing_) fill_lists();
}

// ------------------------------------------------------------ taps

bool Path_Walk::takes(const GameObject& hit) const { return hit.name() == "skip" || takes_tap(hit); }

// A cell that is not marked and glows.
bool Path_Walk::takes_tap(const GameObject& hit) const {
  if (!hit.get_component<Property>() || sprite_shown(hit)) return false;
  const GameObject* g = glow_of(&hit);
  return g && g->active_self();
}

std::string Path_Walk::tap_log() const { return "current..zoom..." + std::to_string(Global::current_zoom); }

void Path_Walk::click_fun() {
  if (!current_target) return;
  log_info(tap_log());
  const int c = cell_index(current_target);
  if (!playing_ || c == 0 || !mclip1) return;
  // Off from here on. A refused tap gets it back through wrong_move, an unsolved step through
  // check_fun, and a step cut short by hiding through reset_board.
  Global::mouse_enabled = false;
  temp_arr = moves(ball_cell());
  if (logs_lookup_) log_info("mclip2..." + std::to_string(ball_cell()));
  // With the ball on a cell listing {2, 6, 8}, a tap on 6 goes through; a tap on 9 is wrong and
  // sends the ball back to the start cell.
  if (std::find(temp_arr.begin(), temp_arr.end(), c) == temp_arr.end()) {
    wrong_move();
    reset_fun();
    return;
  }
  // The old list goes dark before the ball leaves, as a lit cell is one that takes_tap accepts.
  for (int t : temp_arr) set_glow(t, false);
  move = false;
  stepping_ = true;
  // Runs while ball_cell() still gives the cell being left; the new cell is only in `c`.
  stepping(c);
  mclip2 = cell(c);
  move_ball(mclip2, timing_.step, false);
  invoke("tween_mclip2", 0.3f);
  invoke("check_fun", timing_.check);
}

void Path_Walk::tween_mclip2() { Global::Play_Sound("puzzle_btn_move"); }

// ------------------------------------------------------------ the check

void Path_Walk::check_fun() {
  stepping_ = false;
  bool done = false;
  // After a skip the ball's cell stays as it was, and the result of count() is not used.
  if (!skip_val) {
    // Must come before count() and carry_on(), so that ball_cell() gives them the cell just
    // reached.
    if (Property* bp = ball_prop()) bp->val = cell_index(mclip2);
    done = playing_ && count(false);
  } else {
    count(true);
  }
  if (done || skip_val) {
    finish_check(true);
    return;
  }
  carry_on();
  if (Global* g = hub()) g->invoke("mouse_enab_fun", 0.2f);
  finish_check(false);
}

// The result looks at the whole list, whatever was lit. With {2, 6} and 2 marked, `unmarked_only`
// lights 6 alone and returns true; with both marked it lights nothing and returns false.
bool Path_Walk::light_moves(bool unmarked_only) {
  const int b = ball_cell();
  temp_arr = moves(b);
  bool open = false;
  for (int t : temp_arr) {
    const bool free = !marked(t);
    open = open || free;
    if (free || !unmarked_only) set_glow(t, true);
  }
  log_info("vallll" + std::to_string(b));
  return open;
}

// ------------------------------------------------------------ reset

void Path_Walk::reset_fun(bool snap) {
  if (!playing_) return;
  const int s = start_cell();
  mclip2 = cell(s);
  if (Property* bp = ball_prop()) bp->val = s;
  // Every cell is cleared before after_reset lights the start, since clearing later would put
  // those glows out again.
  for (int i = 1; i <= cells(); ++i) {
    set_marked(i, false);
    set_glow(i, false);
  }
  move_ball(mclip2, 0.15f, snap);
  after_reset();
}

void Path_Walk::after_reset() {
  temp_arr = moves(start_cell());
  for (int t : temp_arr) set_glow(t, true);
}

void Path_Walk::move_ball(GameObject* to, float seconds, bool snap) {
  if (!mclip1 || !to) return;
  if (snap)
    mclip1->set_local_position(to->local_position());
  else
    tweens().move_local(mclip1, to->local_position(), seconds);
}

// The hiding step: the walk back at its start, the ball already there; a
// step cut short gives the room its input back.
void Path_Walk::reset_board() {
  // Given back only when a step took it, so input switched off for another reason stays off.
  if (stepping_) Global::mouse_enabled = true;
  stepping_ = false;
  reset_fun(true);
}

void Path_Walk::outside_pieces(std::vector<GameObject*>& out) const { out.push_back(mclip1); }

void Path_Walk::animation_play() {
  GameObject* panel = game_object().find_child("panel");
  auto* a = panel ? panel->get_component<Animation>() : nullptr;
  if (!a) {
    log_error(type_name() + ": no panel animation");
    return;
  }
  a->play();
}

}  // namespace er
