/*
 * Lets frogs change sides by swapping places with one empty piece. Each piece keeps its current
 * slot in Property::val, and mclip2 stays the empty piece throughout. click_fun tests direction
 * and reach, then either calls refuse() or slides both pieces and schedules check_fun, which swaps
 * the slots and counts the pieces in place. Input is off from the press until check_fun or
 * move_enab_fun sets move again.
 */
#include "puzzles/frog_jump/frog_jump.h"

#include <algorithm>
#include <string>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "puzzles/common/pieces.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

constexpr float kPulse = 0.2f;
constexpr float kSlide = 0.4f;
// Longer than kSlide, so both pieces have arrived before check_fun swaps their slots and allows
// the next press.
constexpr float kCheck = 0.5f;
// As long as the whole pulse, 0.2 seconds up and 0.2 back.
constexpr float kWrongWay = 0.4f;
constexpr float kTooFar = 0.5f;

const std::vector<int> kNone;
// Entry 0 is a filler so that the slot number is the index. The order within a row has no effect,
// as the row is only searched.
const std::array<std::vector<int>, 8> kMainArr = {
    {{}, {2, 3}, {1, 3, 4}, {2, 5, 1, 4}, {2, 3, 5, 6}, {3, 4, 6, 7}, {4, 5, 7}, {5, 6}}};

void set_sort(GameObject* o, int order) {
  if (auto* sr = o ? o->get_component<SpriteRenderer>() : nullptr) sr->sorting_order = order;
}

}  // namespace

Frog_Puzzle_G5_L15::Frog_Puzzle_G5_L15(const FrogJumpData& d) {
  set_clue(d.clue);
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0;
  rules_.gate_log = "hint_false";
  rules_.gate_log_level = LogLevel::Info;
  rules_.gate_log_view = false;
  rules_.skip_check_delay = 0.1f;
  rules_.keep_refused_skip = true;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

void Frog_Puzzle_G5_L15::describe(Describe<Frog_Puzzle_G5_L15>& d) {
  d.op("click_fun", &Frog_Puzzle_G5_L15::click_fun).op("move_enab_fun", &Frog_Puzzle_G5_L15::move_enab_fun);
}

const std::vector<int>& Frog_Puzzle_G5_L15::moves_from(int slot) {
  // A slot outside 1..7 gets the shared empty list, so the returned reference stays valid and no
  // move is found in it.
  return slot >= 1 && slot <= total_objects ? kMainArr[static_cast<std::size_t>(slot)] : kNone;
}

GameObject* Frog_Puzzle_G5_L15::piece(int i) const {
  return i >= 1 && i <= total_objects ? pieces_[static_cast<std::size_t>(i)].get() : nullptr;
}

Property* Frog_Puzzle_G5_L15::prop(const GameObject* o) const { return o ? o->get_component<Property>() : nullptr; }

void Frog_Puzzle_G5_L15::setup() {
  // Stays false until all seven pieces are found. With one missing, setup stops here and both
  // click_fun and check_fun return at once.
  playing_ = false;
  for (int i = 1; i <= total_objects; ++i) {
    GameObject* o = game_object().find_child(numbered("b", i));
    if (!o) {
      log_error(type_name() + ": piece b" + std::to_string(i) + " is missing");
      return;
    }
    pieces_[static_cast<std::size_t>(i)] = o;
    Property* p = &number_piece(*o, i);
    p->position = o->local_position();
    p->scale = o->local_scale();
    if (const auto* sr = o->get_component<SpriteRenderer>()) p->sort_order = sr->sorting_order;
  }
  // The empty place is a piece like the others: it remains the same object for the whole game, and
  // only its val and position change.
  mclip2 = piece(empty_val);
  playing_ = true;
}

void Frog_Puzzle_G5_L15::click_fun() {
  GameObject* t = current_target;
  Property* p = prop(t);
  if (!playing_ || !p || t->parent() != &game_object() || !mclip2) return;
  set_sort(t, p->sort_order);
  // A frog in mclip1 means a move is still under way; a second one would mix up the swap that
  // check_fun is about to make.
  if (mclip1) return;
  move = false;
  Global::Play_Sound("clk_snd");
  mclip1 = t;
  // Back to the saved size first, so a pulse cut short by this press does not become the starting
  // size of the new one.
  t->set_local_scale(p->scale);
  Tweens& tw = tweens();
  scale_Sequence = tw.sequence(t);
  scale_Sequence.append(tw.scale(t, Vec3{p->scale.x * 1.4f, p->scale.y * 1.4f, p->scale.z}, kPulse))
      .append(tw.scale(t, p->scale, kPulse));
  scale_Sequence.set_auto_kill(false);
  current_target = nullptr;
  set_sort(t, p->sort_order + 5);
  const std::vector<int>& temp_arr = moves_from(p->val);
  // The side comes from the number in the name, since val changes with each move and no longer
  // tells where the frog started.
  const int n = number_after_prefix(t->name(), 1);
  const int s = p->val;
  const int e = prop(mclip2.get())->val;
  // Frogs 1 to 3 need the empty slot above them, the others below. Pressing the empty piece itself
  // gives e equal to s, which is refused.
  const bool ahead = (n <= 3 && e > s) || (n >= 4 && e < s);
  log_info(std::to_string(n) + "...." + std::to_string(e) + "..." + std::to_string(s));
  if (!ahead) {
    refuse(*t, kWrongWay);
    return;
  }
  // At the start the empty slot is 4. Frog 3 has 4 in its row and may go; frog 1 faces the right
  // way, but its row holds only 2 and 3, so it is refused.
  if (std::find(temp_arr.begin(), temp_arr.end(), e) == temp_arr.end()) {
    refuse(*t, kTooFar);
    return;
  }
  Global::Play_Sound("move_btn_snd");
  GameObject* gap = mclip2.get();
  // Both places are read before either tween is made, as each piece travels to where the other one
  // stood.
  const Vec3 from = t->local_position(), to = gap->local_position();
  tw.move_local(t, {to.x, to.y, 0}, kSlide);
  tw.move_local(gap, {from.x, from.y, 0}, kSlide);
  set_sort(gap, p->sort_order + 5);
  invoke("check_fun", kCheck);
}

// A wrong move: the frog stays, its pulse runs out, presses come back after the pause.
void Frog_Puzzle_G5_L15::refuse(GameObject& p, float pause) {
  // mclip1 is cleared at once but move stays false, so the pause and not the guard in click_fun
  // holds back the next press.
  wrong_move();
  set_sort(&p, prop(&p)->sort_order);
  mclip1 = nullptr;
  invoke("move_enab_fun", pause);
}

void Frog_Puzzle_G5_L15::check_fun() {
  if (!playing_) return;
  int count = 0;
  // A skip leaves the slots alone and goes straight to finish_check.
  if (!skip_val) {
    Property* a = prop(mclip1.get());
    Property* b = prop(mclip2.get());
    if (a && b) {
      // The slots change only now, after the slide. The count below and the next press both depend
      // on the new values.
      std::swap(a->val, b->val);
      set_sort(mclip1.get(), a->sort_order);
      set_sort(mclip2.get(), b->sort_order);
    }
    mclip1 = nullptr;
    std::string text;
    for (int i = 1; i <= empty_val; ++i) {
      const Property* q = prop(piece(i));
      const int slot = q ? q->val : 0;
      text += std::to_string(slot) + ",";
      // Frogs 1 to 3 count in slots 5 to 7 and the empty piece in slot 4, so 4 means solved. Frogs
      // 5 to 7 need no test, as only slots 1 to 3 are then left for them.
      if (i < empty_val ? slot >= 5 && slot <= 7 : slot == empty_val) ++count;
    }
    log_info(text);
    log_info("cnt..." + std::to_string(count));
    if (count <= 3) {
      move = true;
      return;
    }
  }
  finish_check(true);
}

void Frog_Puzzle_G5_L15::reset_board() {
  for (int i = 1; i <= total_objects; ++i) {
    GameObject* o = piece(i);
    Property* p = prop(o);
    if (!p) continue;
    o->set_local_position(p->position);
    o->set_local_scale(p->scale);
    // Slot and position have to be restored together, because moves are judged by val alone. This
    // also gives the empty piece slot 4 again.
    p->val = i;
    set_sort(o, p->sort_order);
  }
  scale_Sequence = {};
  mclip1 = nullptr;
}

void register_frog_jump_components() {
  register_once([] {
    register_puzzle_common();
    static const std::vector<FrogJumpData> copies = [] {
      FrogJumpData d{"Frog_Puzzle_G5_L15", {}};
      d.clue.seen_val = 6;
      d.clue.saw_another_hint = 11;
      d.clue.iobj_remove = "19";
      d.clue.iobj_conditions = "code6,obj3";
      return std::vector<FrogJumpData>{d};
    }();
    register_copies(copies, copies_of<Frog_Puzzle_G5_L15, FrogJumpData>("Frog_Puzzle"));
  });
}

}  // namespace er
