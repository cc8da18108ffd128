/*
 * Plays a crate-pushing board on cells numbered from 1, where a sideways move changes the number
 * by 1 and an up or down move by row_count. Setup finds the templates and has lay_out build the
 * pieces, and a reset runs lay_out again over the same pieces. The rules live in each cell's
 * Property: pro says what stands there, have_box which crate, and id whether it is a goal. A press
 * changes that state at once, and the tweens only show it. The next step follows by delayed call,
 * either move_enab_fun or, for a crate reaching a goal, check_fun.
 */
#include "puzzles/crate_push/crate_push.h"

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/grid.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

// Tween time of a move and also the delay before move_enab_fun or check_fun, so both wait until
// the pieces have arrived.
constexpr float kStep = 0.3f;

int code_of(char c) {
  switch (c) {
    case '#': return kWall;
    case '.': return kFloor;
    case '$': return kCrate;
    case 'P': return kStart;
    case 'o': return kGoal;
    case '*': return kCrateOnGoal;
    default: return -1;
  }
}

bool is_crate(int pro) { return pro == kCrate || pro == kCrateOnGoal; }

// Gives null for slot 0 and for numbers past the end, because pieces count from 1. Moves rely on
// this: a step off the top or bottom of the board finds no cell and is refused.
template <class V>
auto at(const V& v, int i) -> decltype(v[0].get()) {
  return i >= 1 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)].get() : nullptr;
}

}  // namespace

std::vector<std::string> crate_faults(const CrateData& d) {
  std::vector<std::string> f;
  if (d.rows.empty() || d.rows[0].empty()) return {"no table"};
  int starts = 0, crates = 0, goals = 0;
  for (std::size_t r = 0; r < d.rows.size(); ++r) {
    if (d.rows[r].size() != d.rows[0].size())
      f.push_back("row " + std::to_string(r + 1) + " is " + std::to_string(d.rows[r].size()) + " wide, not " +
                  std::to_string(d.rows[0].size()));
    for (char c : d.rows[r]) {
      const int code = code_of(c);
      if (code < 0) f.push_back("row " + std::to_string(r + 1) + ": unknown mark '" + std::string(1, c) + "'");
      starts += code == kStart;
      crates += is_crate(code);
      // A crate already on its goal counts on both sides, so it leaves the comparison of crates
      // and goals even.
      goals += code == kGoal || code == kCrateOnGoal;
    }
  }
  if (starts != 1) f.push_back(std::to_string(starts) + " walker starts, not 1");
  if (crates != goals) f.push_back(std::to_string(crates) + " crates for " + std::to_string(goals) + " goals");
  if (d.rows.size() * d.rows[0].size() < 4) f.push_back("fewer than 4 cells");
  return f;
}

std::vector<int> crate_table(const CrateData& d) {
  std::vector<int> t;
  for (const auto& row : d.rows)
    for (char c : row) t.push_back(code_of(c));
  return t;
}

Sukoban_Auto1::Sukoban_Auto1(const CrateData& d)
    : level_arr(crate_table(d)), row_count(d.rows.empty() ? 0 : static_cast<int>(d.rows[0].size())) {
  set_clue(d.clue);
  // The skip is offered after 0 s and takes all input, its check 0.1 s
  // after; a skip the clue gate refuses stays paid for the first check
  // after the clue is seen; a held arrow key steps each time input comes
  // back; the door opens 0.3 s after success; an item close-up keeps the
  // board.
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0;
  rules_.gate = PuzzleRules::Gate::SeenVal;
  rules_.gate_log = "hint_false";
  rules_.gate_log_level = LogLevel::Info;
  rules_.gate_log_view = false;
  rules_.held_keys = {{Key::Left, "arrow_mc/btn1"},
                      {Key::Right, "arrow_mc/btn2"},
                      {Key::Up, "arrow_mc/btn3"},
                      {Key::Down, "arrow_mc/btn4"}};
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
  rules_.keep_refused_skip = true;
  rules_.success_delay = 0.3f;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

void Sukoban_Auto1::describe(Describe<Sukoban_Auto1>& d) {
  d.field("row_count", &Sukoban_Auto1::row_count)
      .field("seen_val", &Puzzle::seen_val)
      .field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions)
      .op("btn_clk", &Sukoban_Auto1::click_fun)
      .op("move_enab_fun", &Puzzle::held<&Sukoban_Auto1::move_enab_fun>);
}

GameObject* Sukoban_Auto1::cell(int i) const { return at(cells_, i); }
Property* Sukoban_Auto1::cell_prop(int i) const {
  GameObject* c = cell(i);
  return c ? c->get_component<Property>() : nullptr;
}
GameObject* Sukoban_Auto1::crate(int k) const { return at(crates_, k); }
int Sukoban_Auto1::man_cell() const {
  const Property* p = man_mc ? man_mc->get_component<Property>() : nullptr;
  return p ? p->pos : 0;
}

// ------------------------------------------------------------ start-up

void Sukoban_Auto1::setup() {
  const std::string me = type_name() + ": ";
  GameObject& root = board_root();
  playing_ = true;
  auto need = [&](Ref<GameObject>& slot, const char* name) {
    slot = root.find_child(name);
    if (!slot) {
      log_error(me + "no " + name);
      playing_ = false;
    }
  };
  need(tmpl_cell_, "b_mc");
  need(tmpl_wall_, "block_mc");
  need(tmpl_crate_, "box_mc");
  need(tmpl_goal_, "ans_mc");
  need(arrow_mc, "arrow_mc");
  need(man_mc, "man_mc");
  const int n = static_cast<int>(level_arr.size());
  // row_count can come from the scene, so it is checked against the table here. The test for less
  // than 1 comes first and keeps the remainder from dividing by 0.
  if (row_count < 1 || n % row_count != 0) {
    log_error(me + std::to_string(n) + " cells are no whole number of rows of " + std::to_string(row_count));
    playing_ = false;
  }
  if (!playing_) {
    log_error(me + "the board does not play");
    return;
  }
  for (int k = 1; k <= 4; ++k) {
    GameObject* b = arrow_mc->find_child(numbered("btn", k));
    if (!b) {
      log_error(me + "no arrow_mc/" + numbered("btn", k));
      continue;
    }
    Property* p = b->get_or_add_component<Property>();
    // The takes and click_fun methods know an arrow button by its id and read the direction from
    // this number: 1 left, 2 right, 3 up, 4 down.
    p->val = k;
    p->id = "button";
    if (!b->get_component<BoxCollider2D>()) b->add_component<BoxCollider2D>();
  }
  cells_.assign(static_cast<std::size_t>(n) + 1, nullptr);
  lay_out(true);
  show(root.find_child("arrow_alert"), true);
}

// When building, makes piece n from its template and stores it; otherwise returns the piece stored
// under that number. Numbers follow table order, so a reset finds the same object for the same
// table cell.
GameObject* Sukoban_Auto1::piece(std::vector<Ref<GameObject>>& v, GameObject* tmpl, const std::string& name,
                                 std::size_t n, bool build) {
  if (build) {
    GameObject* o = world().instantiate(*tmpl, &board_root());
    o->set_name(name + std::to_string(n));
    o->set_local_scale({1, 1, 1});
    o->set_active(true);
    if (v.size() <= n) v.resize(n + 1);
    v[n] = o;
  }
  return n < v.size() ? v[n].get() : nullptr;
}

void Sukoban_Auto1::lay_out(bool build) {
  box_cnt = 0;
  std::size_t walls = 0, goals = 0;
  for (int i = 1; i <= static_cast<int>(level_arr.size()); ++i) {
    const int code = level_arr[static_cast<std::size_t>(i - 1)];
    const GridCell rc = grid_cell(i, row_count);
    const int r = rc.row, c = rc.col;
    // The first cell lies at the origin, columns run towards +x and rows towards -y: row 2, column
    // 3 lands at (2, -1).
    const Vec3 where{static_cast<float>(c - 1), static_cast<float>(1 - r), 0};
    GameObject* cl = piece(cells_, tmpl_cell_.get(), "b", static_cast<std::size_t>(i), build);
    if (!cl) continue;
    cl->set_local_position(where);
    Property* cp = cl->get_or_add_component<Property>();
    cp->val = i;
    cp->row = r;
    cp->col = c;
    // The id keeps whether the cell is a goal and does not change in play, while pro keeps what
    // stands on it. Goal and start cells begin with pro 0, as free cells do.
    cp->id = code == kGoal || code == kCrateOnGoal ? "fit" : "none";
    cp->pro = code == kGoal || code == kStart ? 0 : code;
    if (code == kWall) {
      GameObject* w = piece(walls_, tmpl_wall_.get(), "block", ++walls, build);
      Property* wp = w->get_or_add_component<Property>();
      wp->pro = 1;
      wp->id = "block";
      w->set_local_position(where);
    }
    if (code == kGoal || code == kCrateOnGoal)
      piece(goals_, tmpl_goal_.get(), "ans", ++goals, build)->set_local_position(where);
    if (is_crate(code)) {
      GameObject* b = piece(crates_, tmpl_crate_.get(), "box", static_cast<std::size_t>(++box_cnt), build);
      Property* bp = b->get_or_add_component<Property>();
      bp->val = box_cnt;
      bp->pos = i;
      bp->id = cp->id;
      show(b->find_child("glow"), code == kCrateOnGoal);
      b->set_local_position(where);
      // Read only while pro marks a crate, so a number left in another cell by earlier play goes
      // unread after a reset.
      cp->have_box = box_cnt;
    }
    if (code == kStart) {
      man_mc->get_or_add_component<Property>()->pos = i;
      man_mc->set_local_position(where);
    }
  }
}

// ------------------------------------------------------------ presses

bool Sukoban_Auto1::takes(const GameObject& hit) const {
  if (hit.name() == "skip") return true;
  const Property* p = hit.get_component<Property>();
  return p && p->id == "button";
}

// Stops a sideways step from wrapping into the next row: with row_count 7, cell 7 plus 1 is cell
// 8, the first of row 2, so the rows differ and the move is refused. Cells off the board have no
// Property and are refused too.
bool Sukoban_Auto1::in_line(int p, int t, int dir) const {
  const Property* a = cell_prop(p);
  const Property* b = cell_prop(t);
  if (!a || !b) return false;
  return dir <= 2 ? a->row == b->row : a->col == b->col;
}

void Sukoban_Auto1::step_to(GameObject* o, int cell_no) {
  if (GameObject* c = cell(cell_no)) tweens().move_local(o, c->local_position(), kStep);
}

void Sukoban_Auto1::click_fun() {
  GameObject* t = current_target.get();
  if (!t || !playing_) return;
  // Stays false while a press is carried out. A refused move sets it back at once in
  // walk_to_place, and a step or push does so through the delayed move_enab_fun, unless the push
  // leads to check_fun.
  move = false;
  flash_button(*t);
  Property* man = man_mc->get_component<Property>();
  const int p = man->pos;
  show(board_root().find_child("arrow_alert"), false);
  const Property* bp = t->get_component<Property>();
  const int dir = bp && bp->id == "button" ? bp->val : 0;
  if (dir >= 1 && dir <= 4) {
    face(dir);
    if (step_or_push(*man, p, dir)) return;
  }
  walk_to_place(*man, p);
}

void Sukoban_Auto1::flash_button(GameObject& button) {
  GameObject* glow = button.find_child("glow");
  auto* sr = glow ? glow->get_component<SpriteRenderer>() : nullptr;
  if (!sr) return;
  auto& tw = tweens();
  tw.kill(sr);
  Sequence flash = tw.sequence(sr);
  flash.append(tw.fade(sr, 1.0f, 0.2f)).append(tw.fade(sr, 0.0f, 0.2f));
}

void Sukoban_Auto1::face(int dir) {
  // Two poses cover four directions. Unmirrored, the sprite's +x side points right, or up after
  // the 90 degree turn; mirrored, the same side points left, or down after the turn.
  const bool flip = dir == 1 || dir == 4;
  man_mc->set_local_scale({flip ? -1.0f : 1.0f, 1, 1});
  tweens().rotate(man_mc.get(), {0, 0, dir <= 2 ? 0.0f : 90.0f}, 0.1f);
}

// Returns false both for a plain step and for a refused move; walk_to_place tells them apart by
// whether man.pos has changed. With row_count 7 and the walker on 34, left gives to 33 and far 32;
// if both hold crates, fp is not free and nothing moves.
bool Sukoban_Auto1::step_or_push(Property& man, int p, int dir) {
  const int d = dir == 1 ? -1 : dir == 2 ? 1 : dir == 3 ? -row_count : row_count;
  const int to = p + d, far = p + 2 * d;
  Property* tp = in_line(p, to, dir) ? cell_prop(to) : nullptr;
  if (tp && tp->pro == 0) {
    // A free cell: the walker steps onto it.
    cell_prop(p)->pro = 0;
    man.pos = to;
    return false;
  }
  Property* fp = tp && is_crate(tp->pro) && in_line(p, far, dir) ? cell_prop(far) : nullptr;
  if (!fp || fp->pro != 0) return false;
  // A crate with a free cell behind it: both move one cell.
  cell_prop(p)->pro = 0;
  man.pos = to;
  const int k = tp->have_box;
  fp->have_box = k;
  tp->have_box = 0;
  step_to(man_mc.get(), to);
  tp->pro = kStart;
  // Plain kCrate even on a goal: the cell's id still marks the goal, and is_crate accepts both
  // codes.
  fp->pro = kCrate;
  GameObject* box = crate(k);
  if (Property* kp = box ? box->get_component<Property>() : nullptr) {
    kp->pos = far;
    // The crate takes over the id of its new cell, so check_fun can count crates on goals from the
    // crates alone.
    kp->id = fp->id;
    step_to(box, far);
    if (kp->id == "fit") {
      // Only a crate arriving on a goal can complete the board, so other pushes go without the
      // check.
      invoke("check_fun", kStep);
      return true;
    }
    show(box->find_child("glow"), false);
  }
  invoke("move_enab_fun", kStep);
  return true;
}

void Sukoban_Auto1::walk_to_place(Property& man, int from) {
  if (man.pos == from) {
    move = true;
    return;
  }
  step_to(man_mc.get(), man.pos);
  cell_prop(man.pos)->pro = kStart;
  invoke("move_enab_fun", kStep);
}

void Sukoban_Auto1::move_enab_fun() { move = true; }

// ------------------------------------------------------------ the check

void Sukoban_Auto1::check_fun() {
  int count = 0;
  if (!skip_val) {
    for (int k = 1; k <= box_cnt; ++k) {
      GameObject* b = crate(k);
      const Property* p = b ? b->get_component<Property>() : nullptr;
      const bool fit = p && p->id == "fit";
      if (b) show(b->find_child("glow"), fit);
      count += fit;
    }
    log_info("cnt..." + std::to_string(count));
  }
  // A board that failed setup has no crates, and 0 of 0 would count as solved without playing_.
  finish_check(playing_ && count >= box_cnt);
}

// ------------------------------------------------------------ reset

// Every crate and the walker back on their table cells, the glows as the
// table has them; the walker keeps its facing.
void Sukoban_Auto1::reset_board() {
  // lay_out uses the walker and the built pieces without null checks, so it runs only when setup
  // found everything.
  if (playing_) lay_out(false);
}

void Sukoban_Auto1::outside_pieces(std::vector<GameObject*>& out) const {
  if (arrow_mc)
    for (int k = 1; k <= 4; ++k)
      if (GameObject* b = arrow_mc->find_child(numbered("btn", k))) out.push_back(b);
}

void register_crate_push_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(crate_copies(), copies_of<Sukoban_Auto1, CrateData>("Sukoban_Auto1", crate_faults));
  });
}

}  // namespace er
