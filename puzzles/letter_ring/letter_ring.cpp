/*
 * Reorders lettered balls with a rotator: point it at a slot, lift the ball there, turn to another
 * slot and insert it. click_fun() sorts taps into rotate_fun(), lift() and insert_ball_fun(), and
 * an insert schedules check_fun() for when the balls have moved. The order is held twice, in the
 * list pos_arr and as val on each ball's Property; a lift changes the list alone, and the insert
 * brings val back in line. setup() sets playing_ once it has found all the parts, and until then
 * taps, checks and resets do nothing.
 */
#include "puzzles/letter_ring/letter_ring.h"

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

// Ten slots share the circle: slot 3 stands at 108 degrees, slot 9 at 324.
constexpr float kSlotAngle = 36.0f;
// Also the wait before check_fun, so the check falls when the balls reach their slots.
constexpr float kMoveTime = 0.5f;

// Entry s is the number of the ball in slot s. Entries are matched against a ball's pro when
// lifting and used as an index into balls_ when inserting, so the two numberings have to agree.
struct RingState {
  std::vector<int> pos_arr;
};

SpriteRenderer* sprite_of(const GameObject* o) { return o ? o->get_component<SpriteRenderer>() : nullptr; }

bool has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

}  // namespace

Letter_Arrange_G3_L10::Letter_Arrange_G3_L10(const LetterRingData& d) {
  set_clue(d.clue);
  rules_.gate_log = "hint_false";
  rules_.gate_log_level = LogLevel::Info;
  rules_.gate_log_view = false;
  rules_.low_coin_arg = "star";
  // The skip leaves Global.mouse_enabled alone; a refused one stays paid.
  rules_.skip_clears_mouse = false;
  rules_.skip_check_delay = 0.1f;
  rules_.keep_refused_skip = true;
  rules_.success_delay = 0.5f;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

void Letter_Arrange_G3_L10::describe(Describe<Letter_Arrange_G3_L10>& d) {
  d.field("rotator", &Letter_Arrange_G3_L10::rotator)
      .op("rotate_fun", &Letter_Arrange_G3_L10::rotate_fun)
      .op("insert_ball_fun", &Letter_Arrange_G3_L10::insert_ball_fun);
}

std::vector<int>& Letter_Arrange_G3_L10::pos_arr() const { return class_wide<RingState>(*this).pos_arr; }

GameObject* Letter_Arrange_G3_L10::ball(int i) const {
  return i >= 0 && i < total_objects ? balls_[static_cast<std::size_t>(i)].get() : nullptr;
}

// The rotator field wins when set; otherwise the child of that name serves.
GameObject* Letter_Arrange_G3_L10::rot() const { return rotator ? rotator.get() : game_object().find_child("rotator"); }

Property* Letter_Arrange_G3_L10::rot_prop() const {
  GameObject* r = rot();
  return r ? r->get_component<Property>() : nullptr;
}

GameObject* Letter_Arrange_G3_L10::display() const {
  GameObject* r = rot();
  return r ? r->find_child("ball") : nullptr;
}

int Letter_Arrange_G3_L10::rotator_slot() const {
  const Property* p = rot_prop();
  return p ? p->val : -1;
}

void Letter_Arrange_G3_L10::show_display_letter(int n, bool on) const {
  if (GameObject* d = display()) show(d->find_child(std::to_string(n)), on);
}

void Letter_Arrange_G3_L10::start_order() const {
  std::vector<int>& slots = pos_arr();
  slots.clear();
  for (int i = 0; i < total_objects; ++i) slots.push_back(i);
}

// ------------------------------------------------------------ start-up

void Letter_Arrange_G3_L10::setup() {
  playing_ = false;
  for (int i = 0; i < total_objects; ++i) {
    GameObject* b = game_object().find_child(numbered("b", i));
    if (!b) {
      log_error(type_name() + ": ball b" + std::to_string(i) + " is missing");
      return;
    }
    balls_[static_cast<std::size_t>(i)] = b;
    // The slots keep these places while the balls travel between them.
    slot_pos_[static_cast<std::size_t>(i)] = b->local_position();
    Property* p = b->get_or_add_component<Property>();
    // On a ball, val is its current slot and changes with inserts, while pro is its fixed letter
    // number. On the rotator, val is the slot pointed at and pro the letter last put on the
    // display.
    p->val = p->pro = letter_arr[static_cast<std::size_t>(i)];
    p->position = b->local_position();
    p->scale = b->local_scale();
    if (const SpriteRenderer* sr = sprite_of(b)) p->sort_order = sr->sorting_order;
    give_tap_area(*b);
    show(b->find_child(std::to_string(letter_arr[static_cast<std::size_t>(i)])), true);
  }
  GameObject* r = rot();
  if (!r || !display() || !r->find_child("pos1") || !r->find_child("pos2")) {
    log_error(type_name() + ": no rotator with the children ball, pos1 and pos2");
    return;
  }
  Property* rp = r->get_or_add_component<Property>();
  rp->val = 0;
  rp->pro = 0;
  show_display_letter(rp->pro, false);
  // The list is shared by the class, so a full one is kept as it stands. It is refilled when empty
  // at first, or when one short because a ball was left lifted.
  if (pos_arr().size() != static_cast<std::size_t>(total_objects)) start_order();
  playing_ = true;
}

// ------------------------------------------------------------ taps

bool Letter_Arrange_G3_L10::takes(const GameObject& hit) const {
  return has(hit.name(), "rot_btn") || has(hit.name(), "ball") || Puzzle::takes(hit);
}

void Letter_Arrange_G3_L10::click_fun() {
  GameObject* t = current_target;
  if (!t || !playing_) return;
  log_info(t->name());
  if (has(t->name(), "rot_btn")) {
    rotate_fun();
    return;
  }
  // The display is named "ball" and the ring's own balls "b0" upwards, so this catches a tap on
  // the lifted letter, not on a ball in its slot.
  if (has(t->name(), "ball")) {
    insert_ball_fun();
    return;
  }
  const Property* p = t->get_component<Property>();
  // A lift needs a direct child of the ring, no ball lifted already, and the rotator pointing at
  // that ball's slot.
  if (!p || t->parent() != &game_object() || mclip1 || p->val != rotator_slot()) return;
  lift(*t);
}

// The slot number changes at once while the turn takes 0.5 s, so a tap during the turn already
// counts for the new slot. Callers must have checked that the rotator has a Property.
void Letter_Arrange_G3_L10::turn_to(int slot) {
  Property* rp = rot_prop();
  rp->val = slot;
  log_info(std::to_string(slot));
  tweens().local_rotate_z(rot(), static_cast<float>(slot) * kSlotAngle, kMoveTime);
}

void Letter_Arrange_G3_L10::rotate_fun() {
  GameObject* t = current_target;
  if (!t || !playing_ || !rot_prop()) return;
  // Button 1 steps up and wraps from 9 to 0; button 2 steps down and wraps from 0 to 9. Turning is
  // allowed with a ball lifted, which is how it gets to another slot.
  if (has(t->name(), "rot_btn1")) turn_to(rotator_slot() + 1 > 9 ? 0 : rotator_slot() + 1);
  if (has(t->name(), "rot_btn2")) turn_to(rotator_slot() - 1 < 0 ? 9 : rotator_slot() - 1);
}

void Letter_Arrange_G3_L10::lift(GameObject& b) {
  Property* rp = rot_prop();
  Property* bp = b.get_component<Property>();
  // The old letter is hidden before pro is overwritten, since pro is the record of which one is
  // showing.
  show_display_letter(rp->pro, false);
  b.set_active(false);
  mclip1 = &b;
  rp->pro = bp->pro;
  show_display_letter(rp->pro, true);
  // Only the list closes up here: the other balls keep their val and place until the insert, so
  // the ring shows a gap.
  std::vector<int>& slots = pos_arr();
  for (auto it = slots.begin(); it != slots.end(); ++it)
    if (*it == bp->pro) {
      slots.erase(it);
      break;
    }
  GameObject* d = display();
  d->set_active(true);
  d->set_local_position(rot()->find_child("pos1")->local_position());
  tweens().move_local(d, rot()->find_child("pos2")->local_position(), kMoveTime);
}

void Letter_Arrange_G3_L10::insert_ball_fun() {
  GameObject* b = mclip1.get();
  GameObject* r = rot();
  if (!playing_ || !b || !r || !display()) return;
  move = false;
  Property* bp = b->get_component<Property>();
  // The ball takes over at the world position where the display stood, then glides from there to
  // its slot.
  b->set_position(r->find_child("pos2")->position());
  b->set_active(true);
  GameObject* d = display();
  d->set_active(false);
  std::vector<int>& slots = pos_arr();
  // Example: from the order 0 to 9, ball 2 is lifted and the rotator turned to slot 5. The list
  // 0,1,3,4,5,6,7,8,9 becomes 0,1,3,4,5,2,6,7,8,9, so balls 3, 4 and 5 each move down one slot.
  // The list is one short during a lift, so slot 9 inserts at its end.
  const std::size_t at = std::min(static_cast<std::size_t>(rotator_slot()), slots.size());
  slots.insert(slots.begin() + static_cast<std::ptrdiff_t>(at), bp->pro);
  log_info(std::to_string(rotator_slot()) + "insert_pos..." + std::to_string(bp->val) + "mclip..name" + b->name());
  tweens().move_local(d, r->find_child("pos1")->local_position(), kMoveTime);
  // Renumbers all balls from the list, as one insert can shift several; the moves below depend on
  // these new values.
  for (std::size_t s = 0; s < slots.size(); ++s)
    if (GameObject* o = ball(slots[s])) o->get_component<Property>()->val = static_cast<int>(s);
  for (int a = 0; a < total_objects; ++a) {
    GameObject* o = ball(a);
    if (!o) continue;
    const int slot = o->get_component<Property>()->val;
    if (slot >= 0 && slot < total_objects) tweens().move_local(o, slot_pos_[static_cast<std::size_t>(slot)], kMoveTime);
  }
  invoke("check_fun", kMoveTime);
}

// ------------------------------------------------------------ the check

void Letter_Arrange_G3_L10::check_fun() {
  if (!playing_) return;
  int count = 0;
  if (!skip_val) {
    // Held until now so that no other ball could be lifted while the balls were moving. A skip
    // leaves it as it is and does not read the order, so count stays 0.
    mclip1 = nullptr;
    std::string text;
    for (int i = 0; i < total_objects; ++i) {
      const GameObject* o = ball(i);
      const int v = o ? o->get_component<Property>()->val : -1;
      text += std::to_string(v) + ",";
      // ans_arr is indexed by ball, not by slot: entry i is the slot ball i has to be in.
      if (v == ans_arr[static_cast<std::size_t>(i)]) ++count;
    }
    log_info(text);
    log_info("cnt..." + std::to_string(count));
  }
  finish_check(count >= total_objects);
}

// ------------------------------------------------------------ reset

// Balls, slot numbers, the slot list and the rotator as at the start; a
// lifted ball is back in its slot and the display hidden.
void Letter_Arrange_G3_L10::reset_board() {
  // Before a complete setup() a ball may lack the Property that is read below.
  if (!playing_) return;
  for (int i = 0; i < total_objects; ++i) {
    GameObject* b = ball(i);
    if (!b) continue;
    Property* p = b->get_component<Property>();
    b->set_local_position(p->position);
    b->set_local_scale(p->scale);
    p->val = letter_arr[static_cast<std::size_t>(i)];
    if (SpriteRenderer* sr = sprite_of(b)) sr->sorting_order = p->sort_order;
    b->set_active(true);
    show(b->find_child(std::to_string(letter_arr[static_cast<std::size_t>(i)])), true);
  }
  start_order();
  mclip1 = nullptr;
  Property* rp = rot_prop();
  if (!rp || !display()) return;
  // Has to come before pro is set to 0, or the letter still showing could no longer be found.
  show_display_letter(rp->pro, false);
  rp->val = 0;
  rp->pro = 0;
  rot()->set_local_euler_angles({0, 0, 0});
  GameObject* d = display();
  d->set_local_position(rot()->find_child("pos1")->local_position());
  d->set_active(false);
}

void register_letter_ring_components() {
  register_once([] {
    register_puzzle_common();
    static const std::vector<LetterRingData> copies = [] {
      LetterRingData d{"Letter_Arrange_G3_L10", {}};
      d.clue.seen_val = 17;
      d.clue.iobj_remove = "18";
      d.clue.iobj_conditions = "code17";
      return std::vector<LetterRingData>{d};
    }();
    register_copies(copies, copies_of<Letter_Arrange_G3_L10, LetterRingData>("Letter_Arrange"));
  });
}

}  // namespace er
