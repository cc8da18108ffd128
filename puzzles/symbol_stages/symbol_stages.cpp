/*
 * Each tap toggles a symbol's glow, and the glows are the selection itself: check() reads them
 * back, then clears them. A right pair advances solved_num, which picks both the row of ans_arr to
 * test and the numbered children of "hint" and "light" to switch. Page turns only scale symbols,
 * so they change neither the stage nor the selection. Taps count only once setup() has found every
 * symbol with its glow.
 */
#include "puzzles/symbol_stages/symbol_stages.h"

#include <string>

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/pieces.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

// Length of one half of a page turn: 0.2 s to shrink the old symbol, then 0.2 s to grow the new
// one.
constexpr float kPageHalf = 0.2f;
constexpr float kFlashStep = 0.1f;

bool has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

}  // namespace

Match_Symbol_G3_L13::Match_Symbol_G3_L13(const SymbolStagesData& d) {
  set_clue(d.clue);
  rules_.skip_check_delay = 0.1f;
  rules_.door_sound = true;
  // The board resets nothing: stage, selection and page stay while the level lasts.
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

void Match_Symbol_G3_L13::describe(Describe<Match_Symbol_G3_L13>& d) {
  d.op("click_fun", &Match_Symbol_G3_L13::click_fun).op("move_enab_fun", &Match_Symbol_G3_L13::move_enab_fun);
}

GameObject* Match_Symbol_G3_L13::symbol(int k) const {
  return k >= 1 && k <= total_objects ? game_object().find_child(numbered("b", k)) : nullptr;
}

GameObject* Match_Symbol_G3_L13::below(const std::string& path) const { return game_object().find(path); }

// A missing symbol or glow reads as not selected, so check() can ask for any number without
// testing it first.
bool Match_Symbol_G3_L13::selected(int k) const {
  const GameObject* s = symbol(k);
  const GameObject* glow = s ? s->find_child("glow") : nullptr;
  return glow && glow->active_self();
}

void Match_Symbol_G3_L13::setup() {
  // Stays false if any symbol is incomplete, and click_fun() then ignores every tap, the check
  // button's included.
  playing_ = false;
  for (int k = 1; k <= total_objects; ++k) {
    GameObject* s = symbol(k);
    if (!s || !s->find_child("glow")) {
      log_error(type_name() + ": symbol b" + std::to_string(k) + (s ? " has no glow" : " is missing"));
      return;
    }
    give_tap_area(*s);
    Property* p = s->get_or_add_component<Property>();
    p->val = k;
    // click_fun() tells symbols from other targets by this id, and uses val to find the matching
    // child of "view".
    p->id = "clk_b";
  }
  playing_ = true;
}

void Match_Symbol_G3_L13::click_fun() {
  GameObject* t = current_target;
  if (!t || !playing_) return;
  if (has(t->name(), "check_btn")) {
    check();
    return;
  }
  if (has(t->name(), "change")) {
    switch_page();
    return;
  }
  const Property* p = t->get_component<Property>();
  if (!p || p->id != "clk_b" || t->parent() != &game_object()) return;
  GameObject* glow = t->find_child("glow");
  if (!glow) return;
  const bool on = !glow->active_self();
  glow->set_active(on);
  show(below("view/" + std::to_string(p->val)), on);
}

void Match_Symbol_G3_L13::check() {
  // After the last stage there is no row to test.
  if (solved_num < 0 || solved_num >= stages) return;
  const auto& row = ans_arr[static_cast<std::size_t>(solved_num)];
  int matched = 0, unselected = 0;
  // One pass makes two counts: the first two rounds look up the stage's answers, and all nine
  // count the unselected. For row {1, 7}, glows on b1 and b7 give 2 matched and 7 unselected,
  // which passes. An extra glow on b3 leaves 6 unselected and fails.
  for (int k = 1; k <= total_objects; ++k) {
    if (k <= 2) {
      const int v = row[static_cast<std::size_t>(k - 1)];
      log_info(std::to_string(v));
      if (selected(v)) ++matched;
    }
    if (!selected(k)) ++unselected;
  }
  log_info("count..." + std::to_string(matched) + "..." + std::to_string(unselected));
  // Cleared before the verdict, so right or wrong the next try starts with nothing selected. The
  // counts above must already be taken.
  for (int k = 1; k <= total_objects; ++k) {
    show(below("view/" + std::to_string(k)), false);
    if (GameObject* s = symbol(k)) show(s->find_child("glow"), false);
  }
  if (matched != 2 || unselected != total_objects - 2) {
    log_info("wrong");
    flash_wrong();
    return;
  }
  log_info("solved");
  // After the increment solved_num is the 1-based number of the stage just solved: going from 0 to
  // 1 hides hint/1, lights light/1 and shows hint/2.
  ++solved_num;
  show(below("hint/" + std::to_string(solved_num)), false);
  show(below("light/" + std::to_string(solved_num)), true);
  if (solved_num >= stages) {
    check_fun();
    return;
  }
  show(below("hint/" + std::to_string(solved_num + 1)), true);
}

void Match_Symbol_G3_L13::flash_wrong() {
  GameObject* mark = below("view/wrong");
  auto* sr = mark ? mark->get_component<SpriteRenderer>() : nullptr;
  if (!sr) return;
  Tweens& tw = tweens();
  Sequence s = tw.sequence(&sr->game_object());
  // Fades up to half opacity, holds, and fades out again, 0.3 s in all.
  s.append(tw.fade(sr, 0.5f, kFlashStep)).append_interval(kFlashStep).append(tw.fade(sr, 0.0f, kFlashStep));
}

// Page 2 shows 7, 8, 9 in the places of 4, 5, 6; b4's scale tells which is shown.
void Match_Symbol_G3_L13::switch_page() {
  if (!symbol(4)) return;
  move = false;
  // b4 rests at scale 1 on the first page and 0 on the second. Glows are left alone, so a symbol
  // selected on the page turned away still counts in check().
  const bool to_first = symbol(4)->local_scale().x < 0.8f;
  Tweens& tw = tweens();
  for (int k = 4; k <= 6; ++k) {
    GameObject* out = symbol(to_first ? k + 3 : k);
    GameObject* in = symbol(to_first ? k : k + 3);
    if (!out || !in) continue;
    Sequence s = tw.sequence(&game_object());
    s.append(tw.scale(out, 0.0f, kPageHalf)).append(tw.scale(in, 1.0f, kPageHalf));
  }
  invoke("move_enab_fun", kPageHalf);
}

void Match_Symbol_G3_L13::check_fun() { finish_check(solved_num >= stages); }

void register_symbol_stages_components() {
  register_once([] {
    register_puzzle_common();
    static const std::vector<SymbolStagesData> copies = [] {
      SymbolStagesData d{"Match_Symbol_G3_L13", {}};
      d.clue.iobj_conditions = "";
      return std::vector<SymbolStagesData>{d};
    }();
    register_copies(copies, copies_of<Match_Symbol_G3_L13, SymbolStagesData>("Match_Symbol"));
  });
}

}  // namespace er
