/*
 * Turns taps and drags into lock state, shows that state with tweens or text, and hands the
 * verdict to finish_check of the shared Puzzle base. In the tapped locks, setup first gives pieces
 * a Property, because the click handlers tell pieces apart by it and keep angles or counts in it.
 * A tap changes that state at once and lets the picture follow, while check_fun is mostly invoked
 * after a short delay so that the player sees the move first. The knob instead works frame by
 * frame in update and compares its code as soon as the entry is full. Global::mouse_enabled is
 * shared with the rest of the game, so a path that switches input off must also lead to one that
 * switches it on.
 */
#include "puzzles/dial_locks/dial_locks.h"

#include <cmath>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/draw/sprite.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

std::string yes_no(bool b) { return b ? "True" : "False"; }

// A piece's Property, added (with a 2D box collider) when the scene gave none.
Property& marked_piece(GameObject& o) {
  o.get_or_add_component<BoxCollider2D>();
  return *o.get_or_add_component<Property>();
}

// Rounds instead of truncating: an angle read back as 89.9999 must count as 90, while a plain cast
// would give 89 and miss the answer.
int whole_degrees(float a) { return static_cast<int>(std::nearbyint(a)); }

// Replaces only z; the x and y angles the scene gave the object are read first and written back.
void set_local_z(GameObject& o, float z) {
  Vec3 e = o.local_euler_angles();
  e.z = z;
  o.set_local_euler_angles(e);
}

// "a=b" -> {a, b}: extra numbers after a second "=" are ignored; nothing
// when a piece is no whole number.
std::optional<metter_puzzle_G0_L0::Pair> parse_pair(std::string_view text) {
  // Reads at most two numbers, so "3=45=7" gives {3, 45} and the 7 is never looked at. A text
  // without "=" yields one number at best and is refused by the size test at the end.
  std::vector<int> nums;
  std::size_t from = 0;
  while (nums.size() < 2) {
    const std::size_t eq = text.find('=', from);
    auto one = parse_int_list(text.substr(from, eq == std::string_view::npos ? std::string_view::npos : eq - from));
    if (!one || one->size() != 1) return std::nullopt;
    nums.push_back(one->front());
    if (eq == std::string_view::npos) break;
    from = eq + 1;
  }
  if (nums.size() != 2) return std::nullopt;
  return metter_puzzle_G0_L0::Pair{nums[0], nums[1]};
}

}  // namespace

// ================================================================ meter dials

metter_puzzle_G0_L0::metter_puzzle_G0_L0(const CopyRecord& d) {
  set_clue(d.clue);
  rules_.gate = PuzzleRules::Gate::SelfPuzzle;
  rules_.opening_test_fun = false;
  rules_.skip_offer = PuzzleRules::SkipOffer::Direct;
  rules_.low_coin_arg = "Coin";
  rules_.skip_check_delay = 0.1f;
  rules_.success_delay = 0;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::Never;
}

void metter_puzzle_G0_L0::describe(Describe<metter_puzzle_G0_L0>& d) {
  // Both counts are declared non-negative because they bound the piece loops, and click_fun sizes
  // its angle list from total_objects + 1.
  d.field("answer", &metter_puzzle_G0_L0::answer)
      .field("total_objects", &metter_puzzle_G0_L0::total_objects)
      .non_negative()
      .field("total_lights", &metter_puzzle_G0_L0::total_lights)
      .non_negative()
      .field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions)
      .field("self_puzzle", &Puzzle::self_puzzle)
      .field("rot_angle", &metter_puzzle_G0_L0::rot_angle)
      .field("need_conditions", &Puzzle::need_conditions)
      .field("rot_arr", &metter_puzzle_G0_L0::rot_arr)
      .op("reset_fun", &metter_puzzle_G0_L0::reset_fun);
}

GameObject* metter_puzzle_G0_L0::part(const std::string& path) const { return board_root().find(path); }

// self_puzzle stands in for the view's seen flag only; need_conditions must hold either way, and
// an empty need_conditions asks for nothing.
bool metter_puzzle_G0_L0::clue_holds() const {
  const bool clue = self_puzzle || hub_flag(Global::seen_arr, view(), "seen_arr");
  return clue && (need_conditions.empty() || Global::conditions_checker(need_conditions));
}

// Builds one table per light, in light order. A failed entry still adds an empty table, so that
// light n stays at index n - 1 and the tables after it do not shift.
void metter_puzzle_G0_L0::ParsePairs() {
  pairsDictionary.clear();
  if (rot_arr.empty()) {
    log_error("rot_arr is empty or not assigned.");
    return;
  }
  for (std::size_t i = 0; i < rot_arr.size() && i < static_cast<std::size_t>(kMaxPieces); ++i) {
    std::vector<Pair> pairs;
    std::string_view rest = rot_arr[i];
    bool ok = true;
    while (ok) {
      const std::size_t comma = rest.find(',');
      // Unlike the answer, an entry may not end in a comma: the empty piece after it is no pair,
      // and one bad piece empties the whole table.
      auto p = parse_pair(rest.substr(0, comma));
      if (p)
        pairs.push_back(*p);
      else
        ok = false;
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    if (!ok) {
      // A light whose table does not parse turns nothing.
      log_error(type_name() + ": rot_arr entry " + std::to_string(i) + " \"" + rot_arr[i] +
                "\" is not a list of dial=angle pairs");
      pairs.clear();
    }
    pairsDictionary.emplace_back("pairs" + std::to_string(i + 1), std::move(pairs));
  }
}

// The counts are capped before anything else, since the answer check and the piece loops rely on
// them.
void metter_puzzle_G0_L0::setup() {
  if (total_objects > kMaxPieces || total_lights > kMaxPieces) {
    log_error(type_name() + ": more than " + std::to_string(kMaxPieces) + " dials or lights; taken as " +
              std::to_string(kMaxPieces));
    total_objects = std::min(total_objects, kMaxPieces);
    total_lights = std::min(total_lights, kMaxPieces);
  }
  answer_arr.clear();
  if (!answer.empty()) {
    std::string_view a = answer;
    if (a.back() == ',') a.remove_suffix(1);
    auto list = parse_int_list(a);
    if (!list || list->size() > static_cast<std::size_t>(total_objects)) {
      log_error(type_name() + ": answer \"" + answer + "\" is not one whole number per dial; the dials never match");
      // The flag is needed because answer_arr stays empty here, and compare would take zero
      // matches out of zero positions for a solved lock. The dials still turn, but no shutter
      // moves.
      answer_ok_ = false;
    } else {
      answer_arr = std::move(*list);
    }
  }
  ParsePairs();
  for (int n = 1; n <= total_objects; ++n) {
    if (GameObject* b = part(numbered("b", n)))
      marked_piece(*b).val = n;
    else
      log_error(type_name() + ": no dial " + numbered("b", n));
  }
  for (int n = 1; n <= total_lights; ++n) {
    // All glows go off here, so that after the loop only the light named by current_light_num is
    // lit.
    if (GameObject* g = part(numbered("light", n) + "/glow")) g->set_active(false);
    GameObject* l = part(numbered("light", n));
    if (!l) {
      log_error(type_name() + ": no light " + numbered("light", n));
      continue;
    }
    Property& p = marked_piece(*l);
    p.val = n;
    // This id is what makes click_fun treat a tap as choosing a light; dials and lights share the
    // same val numbers.
    p.id = "light";
  }
  if (GameObject* g = part(numbered("light", current_light_num) + "/glow")) g->set_active(true);
  for (const auto& [key, pairs] : pairsDictionary) {
    log_info("Pairs for " + key + ":");
    for (const Pair& p : pairs) log_info("[" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + "]");
  }
}

// Changes only which table the next dial tap uses; the dials keep their angles.
void metter_puzzle_G0_L0::select_light(int n) {
  current_light_num = n;
  for (int k = 1; k <= total_lights; ++k)
    if (GameObject* g = part(numbered("light", k) + "/glow")) g->set_active(false);
  if (GameObject* g = part(numbered("light", current_light_num) + "/glow")) g->set_active(true);
}

// A tap on a light picks a table, and a tap on a dial turns two dials and then compares all of
// them. With light 1's table "2=90,3=45", a tap on dial 2 takes the second pair: dial 2 turns by
// rot_angle and dial 3 by 45.
void metter_puzzle_G0_L0::click_fun() {
  GameObject* t = current_target;
  if (!t || solved()) return;
  auto* tp = t->get_component<Property>();
  if (!tp) return;
  if (tp->id == "light") {
    select_light(tp->val);
    return;
  }
  const int d = tp->val;
  // Slot 0 stays unused so that a dial's number is its index. Dials without a Property keep 0.
  std::vector<int> angles(static_cast<std::size_t>(total_objects) + 1, 0);
  std::string text;
  if (rot_angle != 0) {
    // Both range checks come before any turn, so a light without a table, or a dial its table does
    // not cover, leaves the board untouched.
    if (current_light_num < 1 || current_light_num > static_cast<int>(pairsDictionary.size())) return;
    const auto& pairs = pairsDictionary[static_cast<std::size_t>(current_light_num - 1)].second;
    if (d < 1 || d > static_cast<int>(pairs.size())) return;
    const auto [p, a] = pairs[static_cast<std::size_t>(d - 1)];
    log_info("Rotate Object..." + std::to_string(p));
    log_info("Rotate Angle...." + std::to_string(a));
    rotate_fun(t, rot_angle);
    GameObject* partner = p >= 1 && p <= total_objects ? part(numbered("b", p)) : nullptr;
    if (partner)
      rotate_fun(partner, a);
    else
      log_error(type_name() + ": light " + std::to_string(current_light_num) + " names no dial " + std::to_string(p));
    // Read after both turns. rotate_fun updates pro at once, so these are the final angles even
    // though the tweens are still running.
    for (int n = 1; n <= total_objects; ++n) {
      GameObject* b = part(numbered("b", n));
      const auto* bp = b ? b->get_component<Property>() : nullptr;
      int x = bp ? bp->pro : 0;
      // A remainder in C++ keeps its sign, so backward turns leave pro between -359 and -1. Here
      // -90 becomes 270, the form in which the answer is compared.
      if (x < 0) x = (x + 360) % 360;
      angles[static_cast<std::size_t>(n)] = x;
      text += std::to_string(x) + ",";
    }
  }
  log_info("ans.." + text);
  // Dials may be turned before the clue is known, but until then no shutter moves and no check
  // starts.
  if (!clue_holds()) return;
  compare(angles);
}

// Each answer position slides its shutter open or shut; all matched sends
// the check on its way.
void metter_puzzle_G0_L0::compare(const std::vector<int>& angles) {
  // Positions beyond the end of answer_arr are not compared, so an answer shorter than the row of
  // dials leaves the last dials free.
  if (!answer_ok_) return;
  std::size_t c = 0;
  Tweens& tw = tweens();
  for (std::size_t k = 1; k <= answer_arr.size(); ++k) {
    const int want = answer_arr[k - 1];
    const int got = k < angles.size() ? angles[k] : 0;
    GameObject* open = part("bg/" + numbered("steelopen", static_cast<int>(k)));
    GameObject* shut = part("bg/" + numbered("steelclose", static_cast<int>(k)));
    const bool match = want == got;
    if (match)
      log_info("Matched............" + std::to_string(got) + ".......answer_arr......" + std::to_string(want));
    if (open) {
      // Only the "steelclose" piece moves: to the recorded place of "steelopen" on a match,
      // otherwise back to its own. A later tap that spoils a match therefore shuts that shutter
      // again.
      GameObject* place = match ? open : shut;
      const auto* pp = place ? place->get_component<Property>() : nullptr;
      if (shut && pp) tw.move_local(shut, {pp->position.x, pp->position.y, 0}, 0.7f);
      // A match counts only where the "steelopen" piece exists, so a position without one keeps
      // the lock from being solved by turning.
      if (match) ++c;
    }
    if (!match)
      log_info("Not Matched............" + std::to_string(got) + ".......answer_arr......" + std::to_string(want));
  }
  if (c == answer_arr.size()) {
    // matched_ carries the result over to check_fun, which takes no argument. The 0.5 s wait
    // outlasts the 0.2 s dial turn.
    move = false;
    matched_ = true;
    invoke("check_fun", 0.5f);
  }
}

void metter_puzzle_G0_L0::rotate_fun(GameObject* dial, int angle) {
  if (!dial) return;
  auto* p = dial->get_component<Property>();
  if (!p) return;
  // A non-zero pos gives this dial a range from 0 to pos with a restart at the limit; zero leaves
  // it uncapped.
  const dial::Cap<int> cap = p->pos != 0 ? dial::Cap<int>{dial::AtCap::Restart, 0, p->pos} : dial::Cap<int>{};
  const auto s = dial::capped_step(p->pro, angle, cap);
  // On a restart the dial is put at 0 before the tween, so it turns up from there and does not run
  // back through the whole range.
  if (s.capped) dial->set_local_euler_angles({0, 0, 0});
  p->pro = s.value % 360;
  // The tween goes to the stored total, not by a step from the current pose, so a tap during a
  // running turn cannot make picture and pro drift apart.
  tweens().local_rotate_z(dial, static_cast<float>(p->pro), 0.2f);
}

void metter_puzzle_G0_L0::reset_fun() {
  for (int n = 1; n <= total_objects; ++n) {
    GameObject* b = part(numbered("b", n));
    auto* p = b ? b->get_component<Property>() : nullptr;
    if (!p) continue;
    // With rot_angle 0 the dials have no angle to restore; only their glow and pos are cleared.
    // Otherwise pro and the visible angle are both set from the recorded rotation, at once and
    // without a tween, so that they agree.
    if (rot_angle == 0) {
      if (GameObject* g = b->find_child("glow")) g->set_active(false);
      p->pos = 0;
    } else {
      p->pro = whole_degrees(p->rotation.z);
      b->set_local_euler_angles({0, 0, static_cast<float>(p->pro)});
    }
  }
}

// matched_ is dropped too, otherwise a match from before the reset could still be used by the next
// check.
void metter_puzzle_G0_L0::reset_board() {
  matched_ = false;
  reset_fun();
}

void metter_puzzle_G0_L0::check_fun() {
  if (solved()) return;
  const bool matched = matched_;
  // Taken and cleared in one go, so one match serves one check only, whichever branch follows.
  matched_ = false;
  if (total_lights >= 1 && (!(matched || skip_val) || hub_flag(Global::code_arr, view(), "code_arr"))) {
    // Solved before (or nothing paid for): the dials start over, input back.
    if (skip_val) {
      skip_val = false;
      Global::mouse_enabled = true;
    }
    move = true;
    reset_fun();
    return;
  }
  finish_check(matched);
}

// ================================================================ segments

Deer_Puzzle_G0_L0::Deer_Puzzle_G0_L0(const CopyRecord& d) {
  set_clue(d.clue);
  rules_.gate_move = false;
  rules_.gate_mouse = true;
  rules_.gate = PuzzleRules::Gate::Always;
  rules_.offer_ignores_gate = true;
  rules_.opening_test_fun = false;
  rules_.refuse_when_solved = true;
  rules_.fail_gives_mouse = true;
  rules_.skip_check_delay = 0;
  rules_.keep_refused_skip = true;
  rules_.low_coin_arg = "Coin";
  rules_.keep_on_hide = PuzzleRules::Keep::WhileZoom;
  rules_.reset_restores = PuzzleRules::Restore::Mouse;
}

void Deer_Puzzle_G0_L0::describe(Describe<Deer_Puzzle_G0_L0>& d) {
  d.field("answer", &Deer_Puzzle_G0_L0::answer)
      .field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions)
      .field("rot_angle", &Deer_Puzzle_G0_L0::rot_angle)
      .field("b_mc", &Deer_Puzzle_G0_L0::b_mc)
      .field("init_rotation", &Deer_Puzzle_G0_L0::init_rotation);
}

// Unset entries are passed on as null, not left out.
void Deer_Puzzle_G0_L0::outside_pieces(std::vector<GameObject*>& out) const {
  for (const auto& s : b_mc) out.push_back(s);
}

// Segments beyond the end of init_rotation keep the angle they have.
void Deer_Puzzle_G0_L0::start_angle(std::size_t i) const {
  GameObject* s = b_mc[i];
  if (!s || i >= init_rotation.size()) return;
  s->set_local_euler_angles({0, 0, static_cast<float>(init_rotation[i])});
}

void Deer_Puzzle_G0_L0::setup() {
  if (init_rotation.size() < b_mc.size())
    log_error(type_name() + ": init_rotation has " + std::to_string(init_rotation.size()) + " angles for " +
              std::to_string(b_mc.size()) + " segments; the others keep their angle");
  for (std::size_t i = 0; i < b_mc.size(); ++i) {
    GameObject* s = b_mc[i];
    if (!s) {
      log_error(type_name() + ": segment " + std::to_string(i) + " of b_mc is not set");
      continue;
    }
    start_angle(i);
    // A segment that already has a Property keeps its val here; reset_board, by contrast, sets
    // each count to 0.
    if (s->get_component<Property>()) continue;
    s->add_component<Property>()->val = 0;
    // The world angle is set, not the local one: the group hangs under the segment, and this
    // cancels the segment's start angle so that the buttons stay upright.
    if (GameObject* g = s->find_child("rot_btns")) g->set_euler_angles({0, 0, 0});
  }
}

// Names the hit, as the segments' log has it; turn buttons and the skip go on.
bool Deer_Puzzle_G0_L0::takes(const GameObject& hit) const {
  log_info(hit.name());
  const auto* p = hit.get_component<Property>();
  return (p && p->id == "rot_btn") || hit.name() == "skip";
}

// The button sits in a group and the group in its segment, so the segment is two parents up. Its
// val counts the steps taken, with "left" adding one and the other button taking one away.
void Deer_Puzzle_G0_L0::click_fun() {
  GameObject* b = current_target;
  GameObject* g = b ? b->parent() : nullptr;
  GameObject* s = g ? g->parent() : nullptr;
  const auto* bp = b ? b->get_component<Property>() : nullptr;
  auto* sp = s ? s->get_component<Property>() : nullptr;
  if (!bp || !sp || solved()) return;
  // Input goes off only after the guards, so an early return cannot leave it off. It stays off
  // while the segment moves, because the next angle is worked out from the pose read below.
  Global::mouse_enabled = false;
  const float z = s->local_euler_angles().z;
  const int before = whole_degrees(z);
  const int v = sp->val;
  const bool left = b->name() == "left";
  // Both ends of the cap are the button's own pro. With val 2 and a left button whose pro is 3,
  // the step would reach 3 and is refused; the count stays 2.
  const auto turn = dial::capped_step(v, left ? 1 : -1, dial::Cap<int>{dial::AtCap::Refuse, bp->pro, bp->pro});
  float e = left ? z + static_cast<float>(rot_angle) : z - static_cast<float>(rot_angle);
  // Wraps a turn below zero: from 0 a right turn of 30 gives -30, which becomes 330.
  if (e < 0) e += 360.0f;
  // Rounded to whole degrees so that small float errors do not add up over many turns.
  const auto f = static_cast<float>(whole_degrees(e));
  Tweens& tw = tweens();
  if (turn.capped) {
    // The turn swings past its target and back; input returns by the hub.
    tw.sequence(s)
        .append(tw.local_rotate_z(s, left ? f + 10.0f : f - 10.0f, 0.2f))
        .append(tw.local_rotate_z(s, static_cast<float>(before), 0.2f));
    if (Global* h = hub()) h->invoke("mouse_enab_fun", 0.5f);
    return;
  }
  // The count changes before the tween ends; check_fun reads counts, not angles, and its 0.3 s
  // delay lets the 0.2 s turn finish.
  sp->val = turn.value;
  tw.local_rotate_z(s, f, 0.2f);
  // Turns the group back to world angle 0 as the segment moves, which keeps the buttons upright.
  tw.rotate_z(g, 0.0f, 0.2f);
  invoke("check_fun", 0.3f);
}

// Joins the counts in b_mc order with a comma after each, so counts 1, -2 and 0 give "1,-2,0,".
// The answer needs that last comma as well. An unset segment adds nothing to the text.
void Deer_Puzzle_G0_L0::check_fun() {
  if (solved()) return;
  std::string text;
  if (!skip_val)
    for (const auto& s : b_mc) {
      const auto* p = s ? s->get_component<Property>() : nullptr;
      if (p) text += std::to_string(p->val) + ",";
    }
  log_info(text);
  finish_check(text == answer);
}

void Deer_Puzzle_G0_L0::reset_board() {
  for (std::size_t i = 0; i < b_mc.size(); ++i) {
    GameObject* s = b_mc[i];
    if (!s) continue;
    start_angle(i);
    if (auto* p = s->get_component<Property>()) p->val = 0;
    if (GameObject* g = s->find_child("rot_btns")) g->set_euler_angles({0, 0, 0});
  }
}

// ================================================================ knob

RotatorWithStops::RotatorWithStops(const CopyRecord& d) {
  set_clue(d.clue);
  rules_.gate_move = false;
  rules_.gate_zoom = false;
  rules_.gate_mouse = false;
  rules_.drags = true;
  rules_.gate = PuzzleRules::Gate::SelfPuzzle;
  rules_.gate_log_conditions = true;
  rules_.opening_test_fun = false;
  rules_.skip_offer = PuzzleRules::SkipOffer::Leave;
  rules_.refuse_when_solved = true;
  rules_.fail_gives_mouse = true;
  rules_.skip_check_delay = 0;
  rules_.keep_refused_skip = true;
  rules_.low_coin_arg = "Coin";
  rules_.keep_on_hide = PuzzleRules::Keep::Always;
}

void RotatorWithStops::describe(Describe<RotatorWithStops>& d) {
  d.field("answer", &RotatorWithStops::answer)
      .field("target", &RotatorWithStops::target)
      .field("ans_txt", &RotatorWithStops::ans_txt)
      .field("type_txt", &RotatorWithStops::type_txt)
      .field("minRotation", &RotatorWithStops::minRotation)
      .field("maxRotation", &RotatorWithStops::maxRotation)
      .field("stopAngles", &RotatorWithStops::stopAngles)
      .field("stopText", &RotatorWithStops::stopText)
      .field("snapSpeed", &RotatorWithStops::snapSpeed)
      .field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions)
      .field("self_puzzle", &Puzzle::self_puzzle)
      .field("need_conditions", &Puzzle::need_conditions)
      .op("text_entry", &RotatorWithStops::text_entry)
      .op("SnapToClosestAngle", &RotatorWithStops::SnapToClosestAngle);
}

// Only reports missing parts. The methods below test for them again, so a lock with gaps in its
// scene keeps running.
void RotatorWithStops::setup() {
  if (!target) log_error(type_name() + ": no knob (target)");
  if (!ans_txt || !type_txt) log_error(type_name() + ": the entry display or the stop label is not set");
  if (stopAngles.empty()) log_error(type_name() + ": no stopAngles");
  if (stopText.size() < stopAngles.size())
    log_error(type_name() + ": stopText has " + std::to_string(stopText.size()) + " texts for " +
              std::to_string(stopAngles.size()) + " stops");
}

void RotatorWithStops::outside_pieces(std::vector<GameObject*>& out) const { out.push_back(target); }

// Only the skip control is taken as a click. Turning the knob goes through pointer_pressed and
// pointer_released instead, and click_fun is empty.
bool RotatorWithStops::takes(const GameObject& hit) const { return Global::zoom && hit.name() == "skip"; }

float RotatorWithStops::pointer_angle() const {
  Camera* cam = Camera::main();
  GameObject* knob = target;
  if (!cam || !knob) return 0;
  // The knob's centre is brought into screen space first, because the pointer position is in
  // screen units too.
  const Vec3 c = cam->world_to_screen(knob->position());
  const Vec2 m = world().service<Input>().pointer_position();
  return dial::angle_around(c.x, c.y, m.x, m.y);
}

void RotatorWithStops::SetLocalZRotation(float angle) {
  if (GameObject* knob = target) set_local_z(*knob, angle);
}

// Remembers how far the pointer's angle is from the knob's, so the knob does not jump when
// grabbed. With the knob at 30 and the pointer at 100 the offset is 70; moving the pointer to 120
// then turns the knob to 50. A glide still under way is stopped, or it would pull against the
// drag.
void RotatorWithStops::pointer_pressed(GameObject*) {
  GameObject* knob = target;
  if (!knob) return;
  offsetAngle = pointer_angle() - knob->local_euler_angles().z;
  isDragging = true;
  isSnapping = false;
}

void RotatorWithStops::pointer_released(GameObject*) {
  isDragging = false;
  SnapToClosestAngle();
}

// The drag and the glide run whatever the input gates say.
void RotatorWithStops::update() {
  Puzzle::update();
  if (isDragging && target) {
    const float a = pointer_angle() - offsetAngle;
    // A step of 0 uses capped_step purely as a clamp: with a maxRotation of 180, a drag to 200
    // holds at 180.
    currentAngle = dial::capped_step(a, 0.0f, dial::Cap<float>{dial::AtCap::Clamp, minRotation, maxRotation}).value;
    SetLocalZRotation(currentAngle);
  }
  if (isSnapping) {
    // Each frame covers a share of the remaining way, so the glide slows towards the stop. At
    // 0.016 s and snapSpeed 10 the share is 0.16, or 14.4 of 90 degrees. The upper limit of 1
    // keeps a long frame from overshooting.
    const float t = std::clamp(world().time().delta_time * snapSpeed, 0.0f, 1.0f);
    currentAngle += dial::delta_angle(currentAngle, targetAngle) * t;
    // A share of the rest never quite reaches the stop, so within 0.1 degree the exact angle is
    // set and the glide ends.
    if (std::fabs(dial::delta_angle(currentAngle, targetAngle)) < 0.1f) {
      currentAngle = targetAngle;
      isSnapping = false;
    }
    SetLocalZRotation(currentAngle);
  }
  // Runs each frame, so the label changes during a drag or glide as stops are passed, not just at
  // rest.
  CheckNearStopPoint(currentAngle);
}

// Picks the target and starts the glide; update does the moving. The comparison is strict, so on a
// tie the earlier stop in the list wins: at 45 between stops 0 and 90, listed in that order, it is
// 0. Without stops the knob stays where it was let go.
void RotatorWithStops::SnapToClosestAngle() {
  if (stopAngles.empty()) return;
  float best = stopAngles.front();
  float dist = std::fabs(dial::delta_angle(currentAngle, best));
  for (float s : stopAngles) {
    const float d = std::fabs(dial::delta_angle(currentAngle, s));
    if (d < dist) {
      best = s;
      dist = d;
    }
  }
  targetAngle = best;
  isSnapping = true;
}

// The first stop in range wins. Between stops nothing is written, so the label keeps the last text
// shown, and that is what text_entry would append.
void RotatorWithStops::CheckNearStopPoint(float angle) {
  for (std::size_t i = 0; i < stopAngles.size(); ++i)
    if (std::fabs(dial::delta_angle(angle, stopAngles[i])) <= kNear) {
      if (type_txt && i < stopText.size()) type_txt->text = stopText[i];
      return;
    }
}

// The display's own text is the entry; no other copy is kept. A full entry is cleared by the next
// press, so after a wrong "1234" in red, entering "5" shows a white "5".
void RotatorWithStops::text_entry() {
  Text* shown = ans_txt;
  if (!shown) return;
  dial::EntryLine e(shown->text);
  if (e.due(kEntryLength)) e.clear();
  if (Text* label = type_txt) e.append(label->text);
  shown->text = e.text();
  shown->color = Color::white();
  if (!e.due(kEntryLength)) return;
  if (!e.matches(answer)) {
    shown->color = {1, 0, 0, 1};
    return;
  }
  check_fun();
}

// Compares the display again and does not rely on text_entry, so a call from elsewhere gets the
// same test. Without a display the entry counts as wrong.
void RotatorWithStops::check_fun() {
  if (solved()) return;
  Text* shown = ans_txt;
  finish_check(shown && shown->text == answer);
}

// ================================================================ keypad

Text_Puzzle::Text_Puzzle(const CopyRecord& d) {
  set_clue(d.clue);
  rules_.gate_move = false;
  rules_.gate_zoom = false;
  rules_.gate_mouse = false;
  rules_.gate = PuzzleRules::Gate::Always;
  rules_.opening_test_fun = false;
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
  rules_.keep_refused_skip = true;
  rules_.success_delay = 0.3f;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
  rules_.reset_restores = PuzzleRules::Restore::Mouse;
}

void Text_Puzzle::describe(Describe<Text_Puzzle>& d) {
  d.field("ans", &Text_Puzzle::ans)
      .field("click_eff", &Text_Puzzle::click_eff)
      .field("enter_button", &Text_Puzzle::enter_button)
      .field("total_objects", &Text_Puzzle::total_objects)
      .non_negative()
      .op("click_fun", &Text_Puzzle::click_fun)
      .op("click_normal_pos", &Text_Puzzle::click_normal_pos);
}

void Text_Puzzle::setup() {
  // Keys share the meter dials' piece limit.
  if (total_objects > metter_puzzle_G0_L0::kMaxPieces) {
    log_error(type_name() + ": more than " + std::to_string(metter_puzzle_G0_L0::kMaxPieces) + " keys");
    total_objects = metter_puzzle_G0_L0::kMaxPieces;
  }
  for (int i = 1; i <= total_objects; ++i) {
    if (GameObject* k = find_in_view(numbered("b", i)))
      marked_piece(*k).val = i;
    else
      log_error(type_name() + ": no key " + numbered("b", i));
  }
}

void Text_Puzzle::show(const std::string& text) const {
  GameObject* o = board_root().find_child("Text");
  if (Text* t = o ? o->get_component<Text>() : nullptr) t->text = text;
}

// Each opening starts with a blank entry; display and output are cleared together because
// click_fun redraws the one from the other.
void Text_Puzzle::on_enable() {
  Puzzle::on_enable();
  show("");
  if (GameObject* o = board_root().find_child("Text")) o->set_active(true);
  output.clear();
}

// Taps after the solve are ignored.
void Text_Puzzle::click_fun() {
  GameObject* t = current_target;
  if (!t || solved()) return;
  const std::string& name = t->name();
  // The loose test for a "b" comes last because it would also catch a name such as "remove_btn".
  if (name == "skip") {
    skip_fun();
  } else if (name.find("enter") != std::string::npos) {
    effect();
    // The short delay lets the redraw at the end of this method show the entry before check_fun
    // may clear it.
    invoke("check_fun", kCheckDelay);
  } else if (name.find("remove") != std::string::npos) {
    effect();
    if (output.remove_last()) log_info("value........" + output.text());
  } else if (name.find('b') != std::string::npos) {
    if (const auto* p = t->get_component<Property>()) {
      effect();
      // The key types its id, not its number, so a key can stand for any text.
      output.append(p->id);
      log_info("value........" + output.text() + ".............lenth............" + std::to_string(output.length()));
      // Without an enter button the entry is checked once it has as many characters as ans.
      if (!enter_button && output.due(dial::EntryLine::characters(ans))) invoke("check_fun", kCheckDelay);
    }
  }
  show(output.text());
}

// The sound plays on each call, but the animation is left out while input is off, so a second
// press cannot start from a half-shrunk key. Typing does not depend on either.
void Text_Puzzle::effect() {
  Global::Play_Sound("clk_snd");
  GameObject* key = current_target;
  if (!key || !click_eff || !Global::mouse_enabled) return;
  Global::mouse_enabled = false;
  // Kept separately because current_target may be another object by the time click_normal_pos
  // runs.
  pressed_ = key;
  Tweens& tw = tweens();
  const Vec3 s = key->local_scale();
  const auto* p = key->get_component<Property>();
  tw.sequence(key)
      .append(tw.scale(key, Vec3{s.x * 80 / 100, s.y * 80 / 100, s.z}, 0.1f))
      .append(tw.scale(key, p ? p->scale : s, 0.1f));
  // Input returns after kPressTime, 0.3 s, when the two scale steps of 0.1 s each are over.
  invoke("click_normal_pos", kPressTime);
  if (GameObject* glow = key->find_child("glow")) {
    if (!glow->active_self()) glow->set_active(true);
    if (auto* sr = glow->get_component<SpriteRenderer>())
      tw.sequence(glow).append(tw.fade(sr, 1.0f, 0.1f)).append(tw.fade(sr, 0.0f, 0.1f));
  }
  log_info("click function..........." + yes_no(Global::mouse_enabled));
}

// Ends the press feedback on the key that was pressed.
void Text_Puzzle::click_normal_pos() {
  // Comes before the key is looked up, so input returns even if reset_board has cleared pressed_
  // in the meantime.
  Global::mouse_enabled = true;
  GameObject* key = pressed_;
  const auto* p = key ? key->get_component<Property>() : nullptr;
  if (p) tweens().scale(key, p->scale, 0.01f);
}

void Text_Puzzle::check_fun() {
  if (solved()) return;
  log_info("str..." + output.text());
  const bool right = output.matches(ans);
  // Only the keypad without an enter button wipes a wrong entry. With one, the text stays and can
  // be corrected with the remove key.
  if (!right && !skip_val && !enter_button) {
    output.clear();
    show("");
  }
  finish_check(right);
  // Asked again after finish_check, which can change the answer; a solved keypad shows no code.
  if (solved()) show("");
}

void Text_Puzzle::reset_board() {
  output.clear();
  show("");
  // A click_normal_pos still pending then finds no key and only gives input back.
  pressed_ = nullptr;
  for (int i = 1; i <= total_objects; ++i) {
    GameObject* k = find_in_view(numbered("b", i));
    auto* p = k ? k->get_component<Property>() : nullptr;
    if (!p) continue;
    // Position, scale and drawing order come back from the values recorded in the key's Property,
    // which undoes a press animation caught halfway.
    k->set_local_position(p->position);
    k->set_local_scale(p->scale);
    p->val = i;
    if (auto* sr = k->get_component<SpriteRenderer>()) sr->sorting_order = p->sort_order;
  }
}

// ================================================================ registration

void register_dial_lock_components() {
  register_once([] {
    register_puzzle_common();
    // The record lists are static so that they outlive this call; components are built from the
    // records later.
    static const std::vector<CopyRecord> meters = {{"metter_puzzle_G0_L0", PuzzleClue{}}};
    static const std::vector<CopyRecord> segments = {{"Deer_Puzzle_G0_L0", PuzzleClue{}}};
    static const std::vector<CopyRecord> knobs = {{"RotatorWithStops", PuzzleClue{}}};
    // Every keypad marks clue 4 seen when solved and removes no item.
    static const std::vector<CopyRecord> keypads = {{"Text_Puzzle", PuzzleClue{20, false, "", 4, "", ""}}};
    register_copies(meters, copies_of<metter_puzzle_G0_L0, CopyRecord>("metter_puzzle"));
    register_copies(segments, copies_of<Deer_Puzzle_G0_L0, CopyRecord>("Deer_Puzzle"));
    register_copies(knobs, copies_of<RotatorWithStops, CopyRecord>("RotatorWithStops"));
    register_copies(keypads, copies_of<Text_Puzzle, CopyRecord>("Text_Puzzle"));
  });
}

}  // namespace er
