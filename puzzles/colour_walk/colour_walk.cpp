#include "puzzles/colour_walk/colour_walk.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "level/hub/global.h"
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

namespace {

using Board = color_based_move_G3_L14;

constexpr float kDefaultMove = 0.3f;
constexpr float kCheckAfter = 0.1f;
constexpr float kWrongPause = 0.2f;
constexpr const char* kDots = "...............................";

const std::vector<ColourWalkData>& copies() {
  static const std::vector<ColourWalkData> t = [] {
    ColourWalkData d;
    d.name = "color_based_move_G3_L14";
    d.clue.iobj_conditions = "";
    return std::vector<ColourWalkData>{d};
  }();
  return t;
}

void set_colliders(GameObject* o, bool on) {
  if (!o) return;
  for (Collider2D* c : o->get_components<Collider2D>()) c->set_enabled(on);
}

void set_sorting(GameObject* o, int order) {
  if (auto* sr = o ? o->get_component<SpriteRenderer>() : nullptr) sr->sorting_order = order;
}

}  // namespace

// Cells in half-cell columns: a row of five at 0, 2, .. 8, of four at 1 .. 7,
// of three at 2, 4, 6. Neighbours lie 2 apart in a row, 1 apart in the rows
// before and after.
const std::vector<std::vector<int>>& Board::main_arr() {
  static const std::vector<std::vector<int>> arr = [] {
    std::map<std::pair<int, int>, int> at;
    std::vector<std::pair<int, int>> place(total_boxes + 1);
    int n = 0;
    for (int r = 0; r < static_cast<int>(row_sizes.size()); ++r) {
      const int size = row_sizes[static_cast<std::size_t>(r)];
      for (int i = 0; i < size; ++i) {
        place[static_cast<std::size_t>(++n)] = {r, 5 - size + 2 * i};
        at[place[static_cast<std::size_t>(n)]] = n;
      }
    }
    std::vector<std::vector<int>> out(total_boxes + 1);
    for (int c = 1; c <= total_boxes; ++c) {
      const auto [r, h] = place[static_cast<std::size_t>(c)];
      for (const auto& [dr, dh] : {std::pair{0, -2}, {0, 2}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}}) {
        auto it = at.find({r + dr, h + dh});
        if (it != at.end()) out[static_cast<std::size_t>(c)].push_back(it->second);
      }
      std::sort(out[static_cast<std::size_t>(c)].begin(), out[static_cast<std::size_t>(c)].end());
    }
    return out;
  }();
  return arr;
}

// The skip is offered after 0 s once the view's clue is seen and checked
// 0.1 s later; a skip the clue refuses stays paid; a failed check gives the
// room its input back; any hiding resets the board.
Board::color_based_move_G3_L14(const ColourWalkData& d) {
  set_clue(d.clue);
  rules_.gate = PuzzleRules::Gate::Always;
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0;
  rules_.skip_check_delay = kCheckAfter;
  rules_.keep_refused_skip = true;
  rules_.fail_gives_mouse = true;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::Never;
}

void Board::describe(Describe<color_based_move_G3_L14>& d) {
  d.field("_moveDuration", &Board::_moveDuration).op("move_enab_fun", &Board::move_enab_fun);
}

GameObject* Board::cell(int n) const { return cells_.at(n); }

Property* Board::cell_prop(int n) const { return cells_.prop(n); }

GameObject* Board::token(int k) const {
  return k >= 1 && k <= total_objects ? tokens_[static_cast<std::size_t>(k)].get() : nullptr;
}

int Board::token_cell(int k) const {
  const GameObject* t = token(k);
  const Property* p = t ? t->get_component<Property>() : nullptr;
  return p ? p->val : 0;
}

int Board::cell_colour(int n) const {
  const Property* p = cell_prop(n);
  return p ? p->pro : -1;
}

// The picture and tint of a template below "bg".
void Board::show_look(GameObject& c, const std::string& look) const {
  const GameObject* t = board_root().find("bg/" + look);
  const auto* from = t ? t->get_component<SpriteRenderer>() : nullptr;
  auto* to = c.get_component<SpriteRenderer>();
  if (!from || !to) return;
  to->sprite = from->sprite;
  to->color = from->color;
}

void Board::setup() {
  const std::string me = type_name() + ": ";
  if (!std::isfinite(_moveDuration) || _moveDuration < 0.2f || _moveDuration > 2.0f) {
    log_error(me + "_moveDuration " + std::to_string(_moveDuration) + " is outside 0.2..2; 0.3 s it is");
    _moveDuration = kDefaultMove;
  }
  for (int c = 0; c <= 3; ++c)
    if (!board_root().find("bg/" + std::to_string(c))) log_error(me + "no colour template bg/" + std::to_string(c));
  cells_.collect(board_root(), total_boxes, [](int n) { return numbered("b", n); }, me);
  for (int n = 1; n <= total_boxes; ++n) {
    GameObject* c = cells_.at(n);
    if (!c) continue;
    if (!c->get_component<BoxCollider2D>()) c->add_component<BoxCollider2D>();
    if (!c->find_child("glow")) log_error(me + "cell " + c->name() + " has no glow");
  }
  for (int k = 1; k <= total_objects; ++k) {
    GameObject* t = board_root().find(numbered("btn", k));
    tokens_[static_cast<std::size_t>(k)] = t;
    if (!t) {
      log_error(me + "no token " + numbered("btn", k));
      continue;
    }
    t->get_or_add_component<Property>();
    if (!t->get_component<BoxCollider2D>()) t->add_component<BoxCollider2D>();
  }
  for (int k = 1; k <= 3; ++k)
    if (board_root().find("bg/ans" + std::to_string(k)))
      if (Property* p = cell_prop(ans_arr[static_cast<std::size_t>(k - 1)])) p->have_box = 1;
  // The start cells go under the tokens, and moves back onto them land there.
  for (int k = 1; k <= total_objects; ++k) {
    GameObject* t = token(k);
    const int start = start_pos_arr[static_cast<std::size_t>(k)];
    if (!t || !cell(start)) continue;
    cell(start)->set_local_position(t->local_position());
    cell_prop(start)->position = t->local_position();
  }
  reset_board();
}

// Every cell in its start colour, free and dark, every token on its start
// cell; the selection stays, unlit.
void Board::reset_board() {
  for (int n = 1; n <= total_boxes; ++n) {
    GameObject* c = cell(n);
    if (!c) continue;
    Property* p = c->get_component<Property>();
    const int col = col_arr[static_cast<std::size_t>(n - 1)];
    set_colliders(c, true);
    if (GameObject* glow = c->find_child("glow")) glow->set_active(false);
    p->id = col == 0 ? "block" : "empty";
    p->val = n;
    p->pro = col;
    show_look(*c, std::to_string(col));
  }
  for (int k = 1; k <= 3; ++k)
    if (board_root().find("bg/ans" + std::to_string(k)))
      if (GameObject* c = cell(ans_arr[static_cast<std::size_t>(k - 1)])) show_look(*c, "ans" + std::to_string(k));
  for (int k = 1; k <= total_objects; ++k) {
    GameObject* t = token(k);
    const int start = start_pos_arr[static_cast<std::size_t>(k)];
    if (!t || !cell(start)) continue;
    t->set_local_position(cell(start)->local_position());
    set_colliders(cell(start), false);
    Property* p = t->get_component<Property>();
    p->val = start;
    p->pro = start;
    p->id = "button";
  }
  // The check this move waited for is gone.
  mclip2 = nullptr;
}

// Only the view's own pieces (and the skip button) are taken: a level may
// hold other boards whose pieces share these names.
bool Board::takes(const GameObject& hit) const {
  if (hit.name() == "skip") return true;
  if (!below(hit, view_object())) return false;
  return hit.get_component<Property>() || hit.name() == "reset" || hit.name() == "view";
}

// Lights (or darkens) the neighbours of the selected token's cell that have
// its colour.
void Board::glow_fun(bool active_condition) {
  const Property* sp = mclip1 ? mclip1->get_component<Property>() : nullptr;
  if (!sp || sp->val < 1 || sp->val > total_boxes) {
    temp_arr.clear();
    return;
  }
  temp_arr = main_arr()[static_cast<std::size_t>(sp->val)];
  for (int m : temp_arr) {
    const Property* cp = cell_prop(m);
    if (!cp || cp->pro != sp->pro) continue;
    if (GameObject* glow = cell(m)->find_child("glow")) glow->set_active(active_condition);
  }
}

void Board::select(GameObject& t) {
  Global::Play_Sound("clk_snd");
  if (mclip1) glow_fun(false);
  mclip1 = &t;
  glow_fun(true);
  current_target = nullptr;
  if (const Property* p = t.get_component<Property>()) set_sorting(&t, p->sort_order + 5);
}

void Board::colour_wrong_move() {
  wrong_move();
  mclip1 = nullptr;
  invoke("move_enab_fun", kWrongPause);
}

void Board::click_fun() {
  GameObject* t = current_target.get();
  if (!t) return;
  if (t->name() == "reset") {
    // A token put back must not glide on: the tweens end first.
    reset_now();
    return;
  }
  Property* p = t->get_component<Property>();
  if (!p) return;
  set_sorting(t, p->sort_order);
  if (!mclip1 && t->name().find("btn") != std::string::npos) {
    select(*t);
    log_info(std::string("mclip1") + kDots + std::to_string(p->val));
    return;
  }
  const GameObject* glow = t->find_child("glow");
  if (mclip1 && p->id == "empty" && glow && glow->active_self()) {
    step_to(*t);
    return;
  }
  if (p->id == "button") {
    select(*t);
    return;
  }
  if (mclip1) glow_fun(false);
  colour_wrong_move();
}

// The selected token steps onto the lit cell t; the cell it leaves takes the
// next colour unless it is a goal.
void Board::step_to(GameObject& t) {
  GameObject* tok = mclip1.get();
  Property* sp = tok->get_component<Property>();
  const Property* tp = t.get_component<Property>();
  glow_fun(false);
  mclip2 = &t;
  log_info(std::string("mclip2") + kDots + std::to_string(tp->val));
  if (std::find(temp_arr.begin(), temp_arr.end(), tp->val) == temp_arr.end()) {
    colour_wrong_move();
    return;
  }
  Global::Play_Sound("move_btn_snd");
  const int from = sp->val;
  set_colliders(cell(from), true);
  // A token still gliding from its last move turns towards the new cell.
  tweens().kill(tok);
  tweens().move_local(tok, tp->position, _moveDuration);
  if (Property* fp = cell_prop(from); fp && fp->have_box == 0) {
    fp->pro = fp->pro + 1 > 3 ? 1 : fp->pro + 1;
    show_look(*cell(from), std::to_string(fp->pro));
  }
  sp->val = tp->val;
  set_colliders(&t, false);
  glow_fun(true);
  invoke("check_fun", _moveDuration + kCheckAfter);
}

void Board::check_fun() {
  if (solved()) return;
  std::string text;
  int count = 0;
  if (!skip_val) {
    if (mclip1 && mclip2)
      for (GameObject* o : {mclip1.get(), mclip2.get()})
        if (const Property* p = o->get_component<Property>()) set_sorting(o, p->sort_order);
    mclip2 = nullptr;
    for (int k = 1; k <= check_value_only; ++k) {
      const int at = token_cell(k);
      text += std::to_string(at) + ",";
      count += at == answer_arr[static_cast<std::size_t>(k - 1)];
    }
  }
  log_info(text);
  log_info("cnt..." + std::to_string(count));
  finish_check(count >= static_cast<int>(answer_arr.size()));
}

// Input back after a wrong move; a solved board takes no more taps.
void Board::move_enab_fun() {
  if (solved()) return;
  move = true;
  Global::mouse_enabled = true;
}

void register_colour_walk_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(copies(), copies_of<color_based_move_G3_L14, ColourWalkData>("color_based_move"));
  });
}

}  // namespace er
