/*
 * Runs a lock of handles where pressing one flips every handle on its toggle list, and the lock
 * opens when all are on. Setup gives each handle a Property whose pro is 1 for on and 0 for off; a
 * press flips those values at once, starts the slides and schedules the check. The check counts
 * the values, not the positions, so the slides are only for show. One class body serves the wheel
 * and the sliding lock, which differ in rules, toggle lists and the axis the handles move along.
 */
#include "puzzles/handle_wheel/handle_wheel.h"

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/motion/tween.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

constexpr float kSlide = 0.3f;
// Longer than the 0.3 s slide, so the last handle has settled before the result comes.
constexpr float kCheck = 0.5f;
constexpr int kMaxHandles = 10;

// The ten-handle wheel; the sliding lock's seven handles keep lists 8 to 10
// of it, which none of its presses reach.
const ToggleLists& wheel_lists() {
  // Entry k belongs to handle k and entry 0 is a filler. Pressing 3 and then 4 from all off leaves
  // 1, 3 and 5 on, because handles 2 and 4 are flipped twice.
  static const ToggleLists t = {{},           {1, 2, 5, 7, 9}, {2, 7, 10, 1}, {3, 2, 4, 5}, {4, 1, 2}, {5, 1, 2, 4},
                                {6, 1, 2, 7}, {7, 1, 2},       {2, 4, 8},     {9, 10, 1, 2}, {10, 2, 3}};
  return t;
}
const ToggleLists& sliding_lists() {
  // From all off, pressing 2, 3, 6 and 7 once each, in whatever order, turns all seven on. Handles
  // 3 and 6 each appear only in their own list among the first seven, so both presses are needed;
  // a changed list can leave the lock with no solution.
  static const ToggleLists t = {{},           {1, 2, 5, 7}, {2, 7, 1},     {3, 2, 4, 5}, {4, 1, 2}, {5, 1, 2, 4},
                                {6, 1, 2, 7}, {7, 1},       {2, 4, 8},     {9, 10, 1, 2}, {10, 2, 3}};
  return t;
}

HandleWheelData copy(const char* name, int handles, const ToggleLists& lists, bool sliding) {
  HandleWheelData d;
  d.name = name;
  d.handles = handles;
  d.lists = lists;
  d.sliding = sliding;
  d.clue.iobj_remove = "0";
  d.clue.iobj_conditions.clear();
  return d;
}

}  // namespace

const std::vector<HandleWheelData>& handle_wheel_copies() {
  static const std::vector<HandleWheelData> copies = {
      copy("Wheel_puzzle_G3_L18", 10, wheel_lists(), false),
      copy("Wheel_puzzle_G5_L11", 10, wheel_lists(), false),
      copy("Wheel_puzzle_G5_L9", 7, sliding_lists(), true),
  };
  return copies;
}

std::vector<std::string> handle_wheel_faults(const HandleWheelData& d) {
  std::vector<std::string> f;
  if (d.handles < 1 || d.handles > kMaxHandles) f.push_back(std::to_string(d.handles) + " handles (1 to 10)");
  // Lists are indexed from 1, so there must be one more of them than handles.
  if (static_cast<int>(d.lists.size()) <= d.handles) f.push_back("no toggle list for every handle");
  // Only the lists of real handles are checked. The seven-handle lock keeps lists 8 to 10, whose
  // numbers above 7 would otherwise be reported.
  for (std::size_t k = 1; k < d.lists.size() && static_cast<int>(k) <= d.handles; ++k)
    for (int h : d.lists[k])
      if (h < 1 || h > d.handles) f.push_back("list " + std::to_string(k) + " names handle " + std::to_string(h));
  return f;
}

// Works on plain numbers, with states indexed from 1 like the lists. Entries must be 0 or 1 for
// the flip to hold, and a second press of the same handle undoes the first. Numbers out of range
// are ignored.
void wheel_press(std::vector<int>& states, const ToggleLists& lists, int k) {
  if (k < 1 || static_cast<std::size_t>(k) >= lists.size()) return;
  for (int h : lists[static_cast<std::size_t>(k)])
    if (h >= 1 && static_cast<std::size_t>(h) < states.size()) states[static_cast<std::size_t>(h)] ^= 1;
}

Wheel_puzzle::Wheel_puzzle(const HandleWheelData& d)
    : total_objects(d.handles), sliding(d.sliding), lists_(d.lists) {
  set_clue(d.clue);
  rules_.gate_mouse = true;
  rules_.low_coin_arg = "Coin";
  rules_.skip_check_delay = 0.1f;
  rules_.fail_gives_mouse = true;
  rules_.keep_refused_skip = true;
  rules_.success_delay = 0.3f;
  rules_.door_sound = false;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileZoom;
  rules_.opening_test_fun = false;
  if (sliding) {
    rules_.gate_zoom = false;
    rules_.gate = PuzzleRules::Gate::None;
    rules_.skip_offer = PuzzleRules::SkipOffer::HideUnlessOffered;
    rules_.hand_over = PuzzleRules::HandOver::ShowHide;
  } else {
    rules_.gate = PuzzleRules::Gate::SeenVal;
    rules_.skip_offer = PuzzleRules::SkipOffer::Direct;
    rules_.refuse_when_solved = true;
  }
}

void Wheel_puzzle::describe(Describe<Wheel_puzzle>&) {}

void Wheel_puzzle_slide::describe(Describe<Wheel_puzzle_slide>& d) {
  d.field("show_arr", &Puzzle::show_arr).field("hide_arr", &Puzzle::hide_arr);
}

GameObject* Wheel_puzzle::handle(int k) const { return board_root().find_child("b" + std::to_string(k)); }

Property* Wheel_puzzle::prop(int k) const {
  GameObject* h = handle(k);
  return h ? h->get_component<Property>() : nullptr;
}

// Reads the coordinate the handle slides along, x for the sliding lock and y for the wheel. A
// missing handle or child also gives 0, so 0 does not prove that one is there.
float Wheel_puzzle::place_of(int k) const {
  GameObject* h = handle(k);
  GameObject* c = h ? h->find_child("handle") : nullptr;
  if (!c) return 0;
  return sliding ? c->local_position().x : c->local_position().y;
}

void Wheel_puzzle::setup() {
  for (int k = 1; k <= total_objects; ++k) {
    GameObject* h = handle(k);
    if (!h) {
      log_error(type_name() + ": no handle b" + std::to_string(k));
      continue;
    }
    auto* p = h->get_component<Property>();
    // Taps are accepted by Property and the state lives in it, so a handle that comes without one
    // is given one.
    if (!p) p = h->add_component<Property>();
    p->id = "Handle";
    p->val = k;
    p->pro = 0;
    if (!h->find_child("handle")) log_error(type_name() + ": handle b" + std::to_string(k) + " has no \"handle\"");
  }
}

bool Wheel_puzzle::takes(const GameObject& hit) const {
  // Lets through whatever carries a Property; click_fun then narrows it down to handles by id.
  return hit.name() == "skip" || hit.get_component<Property>() != nullptr;
}

void Wheel_puzzle::click_fun() {
  GameObject* t = current_target.get();
  const auto* hp = t ? t->get_component<Property>() : nullptr;
  // A solved lock takes no more presses.
  if (!hp || hp->id != "Handle" || solved()) return;
  // The number comes from the name, b10 giving 10. Looking that handle up again rejects an object
  // that merely shares the name of a handle.
  const int k = number_after_prefix(t->name(), 1);
  if (k < 1 || k > total_objects || handle(k) != t) {
    log_error(type_name() + ": pressed " + t->name() + ", no handle of this lock");
    return;
  }
  move = false;
  Global::Play_Sound("clk_snd");
  temp_arr = lists_[static_cast<std::size_t>(k)];
  for (int n : temp_arr) {
    Property* p = prop(n);
    GameObject* c = p ? handle(n)->find_child("handle") : nullptr;
    if (!p) continue;
    // The state flips even when the child is missing; only the slide is left out, so the count
    // stays right.
    p->pro = p->pro != 0 ? 0 : 1;
    if (!c) continue;
    const float to = p->pro ? on_place() : off_place();
    if (sliding)
      tweens().move_local_x(c, to, kSlide);
    else
      tweens().move_local_y(c, to, kSlide);
  }
  invoke("check_fun", kCheck);
}

void Wheel_puzzle::check_fun() {
  int count = 0;
  // A handle without a Property is never counted, so the lock cannot open while one is missing.
  for (int k = 1; k <= total_objects; ++k)
    if (const Property* p = prop(k); p && p->pro == 1) ++count;
  log_info("ans...");
  log_info("cnt..." + std::to_string(count));
  finish_check(count >= total_objects);
}

// Every handle off, its child at the off place.
void Wheel_puzzle::reset_board() {
  for (int k = 1; k <= total_objects; ++k) {
    Property* p = prop(k);
    if (!p) continue;
    p->val = k;
    p->pro = 0;
    if (GameObject* c = handle(k)->find_child("handle")) {
      Vec3 at = c->local_position();
      (sliding ? at.x : at.y) = off_place();
      // Set directly, without a slide, so the position agrees with pro at once.
      c->set_local_position(at);
    }
  }
}

void register_handle_wheel_components() {
  register_once([] {
    register_puzzle_common();
    CopyKind<HandleWheelData> kind;
    kind.family = "Wheel_puzzle";
    kind.faults = handle_wheel_faults;
    // This choice and the one in make must test the same flag, or a copy would be described as one
    // class and built as the other.
    kind.cls = [](const HandleWheelData& d) -> const ClassDesc& {
      return d.sliding ? Wheel_puzzle_slide::class_desc() : Wheel_puzzle::class_desc();
    };
    kind.make = [](const HandleWheelData& d) -> std::unique_ptr<Component> {
      if (d.sliding) return std::make_unique<Wheel_puzzle_slide>(d);
      return std::make_unique<Wheel_puzzle>(d);
    };
    register_copies(handle_wheel_copies(), kind);
  });
}

}  // namespace er
