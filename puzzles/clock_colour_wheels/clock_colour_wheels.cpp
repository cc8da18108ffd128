/*
 * Runs three locks that share a tap filter, a turning piece and one path: click_fun changes the
 * state and starts a tween, a delayed check_fun compares the state with the wanted one, and
 * finish_check gets the result. Two of the locks step an index through an IndexedWheel table; the
 * index is folded as soon as the tween is started, so the check sees the folded value. The third
 * adds up an angle in its button's Property and collects entered angles into a class-wide list.
 * Each reset_board puts the numbers and the pieces back together, so that they agree.
 */
#include "puzzles/clock_colour_wheels/clock_colour_wheels.h"

#include <algorithm>
#include <cstdlib>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/draw/ui.h"
#include "puzzles/common/capped_step.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

bool named_btn(const GameObject& o) { return o.name().find("btn") != std::string::npos; }

// An answer as entries spell it: whole numbers, each followed by a comma,
// nothing else.
bool answer_formed(const std::string& a) {
  // The closing comma is required because entry_text writes one after each number: "30,60," passes
  // and "30,60" does not. It is cut off again before the list is parsed.
  if (a.empty() || a.back() != ',') return false;
  if (a.find_first_not_of("-0123456789,") != std::string::npos) return false;
  return parse_int_list(std::string_view(a).substr(0, a.size() - 1)).has_value();
}

// The non-empty pieces of an answer split at its commas.
int answer_parts(const std::string& a) {
  // For "90,180," the pieces are "90", "180" and an empty tail after the last comma, which is not
  // counted, so the result is 2. The last pass moves start beyond the size and ends the loop.
  int n = 0;
  std::size_t start = 0;
  while (start <= a.size()) {
    std::size_t end = a.find(',', start);
    if (end == std::string::npos) end = a.size();
    if (end > start) ++n;
    start = end + 1;
  }
  return n;
}

}  // namespace

// ------------------------------------------------------------ the frame

Wheel_Lock::Wheel_Lock(const PuzzleClue& clue) {
  set_clue(clue);
  rules_.gate_log = "hint_false";
  rules_.gate_log_level = LogLevel::Info;
  rules_.gate_log_view = false;
  rules_.low_coin_arg = "Coin";
  rules_.skip_check_delay = 0.1f;
  rules_.keep_refused_skip = true;
  rules_.success_delay = 0.3f;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

// click_fun is virtual, so the op "on_clk" runs the handler of the derived lock.
void Wheel_Lock::describe(Describe<Wheel_Lock>& d) {
  d.field("rot_mc", &Wheel_Lock::rot_mc).op("on_clk", &Wheel_Lock::click_fun);
}

bool Wheel_Lock::takes(const GameObject& hit) const {
  if (hit.name() == "skip") return true;
  const auto* p = hit.get_component<Property>();
  return p && p->id == "button";
}

void Wheel_Lock::outside_pieces(std::vector<GameObject*>& out) const {
  if (rot_mc) out.push_back(rot_mc);
}

// ------------------------------------------------------------ the wheel

IndexedWheel::IndexedWheel(int step_degrees, int entries, int fold_above_, int period_)
    : fold_above(fold_above_), period(period_) {
  // The table may run past a full turn: 60 degrees with 9 entries gives 0, 60 and so on up to 480.
  // Those extra entries let a step go on from the last resting index before it is folded.
  for (int k = 0; k < entries; ++k) rot_arr.push_back(step_degrees * k);
}

void turn_piece_z(GameObject* piece, float angle, float seconds, bool local) {
  if (!piece) return;
  Tweens& tw = tweens();
  if (local)
    tw.local_rotate_z(piece, angle, seconds);
  else
    tw.rotate_z(piece, angle, seconds);
}

// The index is not checked, so the caller must keep it inside rot_arr. Without a piece the index
// still folds, and the lock's state stays valid.
void IndexedWheel::turn(GameObject* piece, int& index, float seconds) const {
  const int a = rot_arr[static_cast<std::size_t>(index)];
  if (piece) {
    Tweens& tw = tweens();
    // With 60-degree steps, index 7 means 420: the piece goes to 360 in the first half of the time
    // and on to 420 in the second. Index 6 is exactly 360 and takes the single tween.
    if (a > 360)
      tw.sequence(piece)
          .append(tw.rotate_z(piece, 360.0f, seconds / 2))
          .append(tw.rotate_z(piece, static_cast<float>(a), seconds / 2));
    else
      tw.rotate_z(piece, static_cast<float>(a), seconds);
  }
  // Folding comes after the angle has been read. With fold_above 6 and period 6, index 7 becomes
  // 1, and 420 and 60 degrees look the same.
  if (index > fold_above) index -= period;
}

void IndexedWheel::set(GameObject* piece, int index) const {
  if (!piece) return;
  Vec3 e = piece->euler_angles();
  e.z = static_cast<float>(rot_arr[static_cast<std::size_t>(index)]);
  piece->set_euler_angles(e);
}

// ------------------------------------------------------------ two-hand clock

// Nine angles a sixth of a turn apart; index 7 folds back to 1.
const IndexedWheel Clock_two_sides::wheel{60, 9, 6, 6};

std::vector<std::string> two_hand_clock_faults(const TwoHandClockData& d) {
  std::vector<std::string> f;
  // Step 6 is allowed beside 0 because it is a resting index of its own: folding starts only above
  // 6.
  auto bad = [](int i) { return i < 0 || i > 6; };
  if (bad(d.hand1)) f.push_back("hand 1 wins at step " + std::to_string(d.hand1) + ", outside 0..6");
  if (d.hand2.empty()) f.push_back("no winning step for hand 2");
  for (int i : d.hand2)
    if (bad(i)) f.push_back("hand 2 wins at step " + std::to_string(i) + ", outside 0..6");
  return f;
}

const std::vector<TwoHandClockData>& two_hand_clock_copies() {
  // Hand 2 of the first copy wins at 0 and at 6, which are the same angle: 0 after a reset, 6
  // after a full turn of taps. The list is static, so references to its records stay valid.
  static const std::vector<TwoHandClockData> copies = {
      {"Clock_two_sides_G3_L12", {0, false, {}, 0, "", ""}, 1, {0, 6}},
      {"Clock_two_sides_G3_L14", {9, false, {}, 0, "", ""}, 2, {4}},
  };
  return copies;
}

Clock_two_sides::Clock_two_sides(const TwoHandClockData& d) : Wheel_Lock(d.clue), data_(d) {}

void Clock_two_sides::describe(Describe<Clock_two_sides>& d) { d.field("rot_mc2", &Clock_two_sides::rot_mc2); }

void Clock_two_sides::click_fun() {
  GameObject* t = current_target;
  if (!t || !named_btn(*t)) return;
  const auto* p = t->get_component<Property>();
  if (!p) return;
  if (p->val == 1)
    ++rot_val;
  else
    ++rot_val2;
  log_info("...rotation..val...1..." + std::to_string(rot_val));
  log_info("...rotation...val..2..." + std::to_string(rot_val2));
  log_info(std::to_string(rot_val) + "..b.....rotation" +
           std::to_string(wheel.rot_arr[static_cast<std::size_t>(rot_val)]));
  // Both hands are turned on each tap, the untapped one to the angle of its unchanged index. An
  // index rests at 6 or less, so one step reaches at most 7, inside the nine entries.
  wheel.turn(rot_mc, rot_val);
  log_info(std::to_string(rot_val2) + "..b.....rotation" +
           std::to_string(wheel.rot_arr[static_cast<std::size_t>(rot_val2)]));
  wheel.turn(rot_mc2, rot_val2);
  // The delay equals the default turning time, so the check comes as the hand arrives.
  invoke("check_fun", 0.5f);
}

bool Clock_two_sides::winning() const {
  return rot_val == data_.hand1 && std::find(data_.hand2.begin(), data_.hand2.end(), rot_val2) != data_.hand2.end();
}

void Clock_two_sides::check_fun() {
  log_info("ans..." + std::to_string(rot_val) + "..." + std::to_string(rot_val2));
  finish_check(winning());
}

void Clock_two_sides::reset_board() {
  rot_val = 0;
  rot_val2 = 0;
  wheel.set(rot_mc, 0);
  wheel.set(rot_mc2, 0);
}

void Clock_two_sides::outside_pieces(std::vector<GameObject*>& out) const {
  Wheel_Lock::outside_pieces(out);
  if (rot_mc2) out.push_back(rot_mc2);
}

// ------------------------------------------------------------ colour wheel

// Positions 36 degrees apart; an index of 10 or more folds back by 10.
const IndexedWheel Rotate_Colour::wheel{36, 21, 9, 10};

std::vector<std::string> colour_code_faults(const ColourCodeData& d) {
  std::vector<std::string> f;
  if (d.frame_arr.size() != static_cast<std::size_t>(Rotate_Colour::kLamps + 1))
    f.push_back("the code has " + std::to_string(d.frame_arr.size()) + " entries, not " +
                std::to_string(Rotate_Colour::kLamps + 1));
  // Entry 0 counts toward the required size but is not checked, as lamps are numbered from 1 and
  // check_fun does not read it.
  for (std::size_t i = 1; i < d.frame_arr.size(); ++i)
    if (d.frame_arr[i] < 0 || d.frame_arr[i] >= Rotate_Colour::kPositions)
      f.push_back("lamp " + std::to_string(i) + " lights at position " + std::to_string(d.frame_arr[i]) +
                  ", outside 0..9");
  return f;
}

const std::vector<ColourCodeData>& colour_code_copies() {
  static const std::vector<ColourCodeData> copies = {
      {"Rotate_Colour_G3_L3", {11, false, {}, 0, "13", ""}, {0, 2, 4, 1, 8, 6}},
  };
  return copies;
}

Rotate_Colour::Rotate_Colour(const ColourCodeData& d) : Wheel_Lock(d.clue), data_(d) {
  // The skip button is shown or hidden directly, and the skip checks at once.
  rules_.skip_offer = PuzzleRules::SkipOffer::Direct;
  rules_.skip_check_delay = 0;
}

void Rotate_Colour::describe(Describe<Rotate_Colour>&) {}

GameObject* Rotate_Colour::lamp(int i) const { return game_object().find_child(numbered("ans", i)); }

// The lamp's own active flag is the only record of progress. A missing lamp counts as unlit, so
// the code can then never be completed.
bool Rotate_Colour::lit(int i) const {
  const GameObject* l = lamp(i);
  return l && l->active_self();
}

void Rotate_Colour::click_fun() {
  GameObject* t = current_target;
  if (!t || !named_btn(*t)) return;
  const auto* p = t->get_component<Property>();
  if (!p) return;
  // Steps of 1..10 keep the index within the table (at most 9 + 10).
  if (p->val < 1 || p->val > kPositions) {
    log_error(type_name() + ": button " + t->name() + " steps by " + std::to_string(p->val) +
              ", outside 1..10; the tap is ignored");
    return;
  }
  // From position 7 a step of 5 gives index 12: the wheel turns to 432 degrees by way of 360, and
  // the index folds to 2. The check therefore compares positions 0 to 9.
  rot_val += p->val;
  wheel.turn(rot_mc, rot_val);
  log_info("rot...val.." + std::to_string(rot_val));
  invoke("check_fun", 0.5f);
}

void Rotate_Colour::check_fun() {
  int count = 0;
  if (!skip_val) {
    const bool gate = clue_holds();
    for (int i = 1; i <= kLamps; ++i) {
      // A lamp needs its predecessor lit, which enforces the order: with stops 2, 4, 1, 8, 6,
      // stopping at 4 does nothing until lamp 1 was lit at 2. A wrong stop puts no lamp out.
      // Without the clue no further lamp lights, but lit ones still count.
      if (data_.frame_arr[static_cast<std::size_t>(i)] == rot_val && (i == 1 || lit(i - 1)) && gate)
        if (GameObject* l = lamp(i)) l->set_active(true);
      if (lit(i)) ++count;
    }
  }
  log_info(std::to_string(count) + "...cnt..." + "0");
  finish_check(count == kLamps);
}

void Rotate_Colour::reset_board() {
  for (int i = 1; i <= kLamps; ++i)
    if (GameObject* l = lamp(i)) l->set_active(false);
  rot_val = 0;
  wheel.set(rot_mc, 0);
}

// ------------------------------------------------------------ code clock

const std::vector<AngleCodeData>& angle_code_copies() {
  static const std::vector<AngleCodeData> copies = {
      {"Clock_rotate_G5_L19", {10, false, {}, 0, "11", ""}},
  };
  return copies;
}

Clock_rotate::Clock_rotate(const AngleCodeData& d) : Wheel_Lock(d.clue) {}

void Clock_rotate::describe(Describe<Clock_rotate>& d) {
  d.field("answer", &Clock_rotate::answer)
      .field("rot_angle", &Clock_rotate::rot_angle)
      .field("loader", &Clock_rotate::loader);
}

std::vector<int>& Clock_rotate::val_arr() const { return class_wide<std::vector<int>>(*this); }

// The comma after each number also keeps prefix comparison to whole numbers: "30," is not a prefix
// of "300,".
std::string Clock_rotate::entry_text() const {
  std::string s;
  for (int v : val_arr()) s += std::to_string(v) + ",";
  return s;
}

Property* Clock_rotate::bar() const {
  if (!loader) return nullptr;
  GameObject* b = game_object().find("bg/loader");
  return b ? b->get_component<Property>() : nullptr;
}

Image* Clock_rotate::bar_image() const {
  GameObject* b = loader ? game_object().find("bg/loader") : nullptr;
  return b ? b->get_component<Image>() : nullptr;
}

void Clock_rotate::setup() {
  // Beyond a whole turn a step means nothing, and the running angle would
  // soon overflow.
  if (rot_angle < -360 || rot_angle > 360) {
    log_error(type_name() + ": rot_angle " + std::to_string(rot_angle) + " is outside -360..360; the hand never turns");
    rot_angle = 0;
  } else if (rot_angle == 0) {
    log_error(type_name() + ": rot_angle is 0; the hand never turns");
  }
  // The number of steps in a full turn, whatever the direction: 30 gives 12 and -45 gives 8. The
  // test for 0 prevents a division by zero, also after the range check above has set the step to
  // 0.
  total_buttons = rot_angle == 0 ? 0 : std::abs(360 / rot_angle);
  if (!answer_formed(answer))
    log_error(type_name() + ": answer \"" + answer + "\" is not angles each followed by a comma; it cannot be entered");
  if (!loader) return;
  GameObject* b = game_object().find("bg/loader");
  if (!b) {
    log_error(type_name() + ": loader set but no bar bg/loader");
    return;
  }
  // bar() only looks for an existing Property, so it must be added here or the bar would have
  // nowhere to keep its progress.
  b->get_or_add_component<Property>();
}

void Clock_rotate::click_fun() {
  GameObject* t = current_target;
  if (!t) return;
  auto* p = t->get_component<Property>();
  if (!p || p->id != "button") return;
  if (p->val == 1)
    rotate_tap(*p);
  else
    enter_tap();
}

void Clock_rotate::rotate_tap(Property& p) {
  const auto turn = dial::capped_turn(p.pro, rot_angle, p.pos);
  p.pro = turn.value;
  // This acts on the tapped button, whereas the tween below acts on rot_mc. It comes first so that
  // it cannot undo a turn already started.
  if (turn.capped) p.game_object().set_local_euler_angles({0, 0, 0});
  turn_piece_z(rot_mc, static_cast<float>(turn.value), 0.2f, true);
  // The target angle is recorded at once, so an entry made during the turn takes the angle the
  // hand is heading for.
  current_val = turn.value;
}

void Clock_rotate::bar_to(float progress, float seconds) {
  // The stored progress jumps to its final value while the picture may still be filling. enter_tap
  // adds to the stored value, so it never builds on a half-finished fill.
  if (Property* b = bar()) b->rot_val = progress;
  Image* img = bar_image();
  if (!img) return;
  if (seconds > 0)
    tweens().fill(img, progress, seconds);
  else
    img->fill_amount = progress;
}

void Clock_rotate::enter_tap() {
  std::vector<int>& vals = val_arr();
  vals.push_back(current_val);
  // Integer division counts whole turns: 330 looks for bg/h0/glow and 720 for bg/h2/glow. If there
  // is no such object, nothing lights.
  if (GameObject* glow = game_object().find("bg/h" + std::to_string(current_val / 360) + "/glow"))
    glow->set_active(true);
  const std::string entry = entry_text();
  // The whole entry so far must be a prefix of the answer: for "90,180," the entry "90," is
  // accepted and "180," is refused. A closed clue gate refuses it too.
  const bool accepted = answer.compare(0, entry.size(), entry) == 0 && clue_holds();
  Global* g = hub();
  if (!accepted) {
    // The text in entry was built before this, so the logs below still show the refused code,
    // while check_fun rebuilds it from the emptied list.
    vals.clear();
    if (bar()) {
      bar_to(0, 0.5f);
      if (g) g->invoke("mouse_enab_fun", 0.5f);
      return;
    }
  } else if (Property* b = bar()) {
    // Each accepted angle adds an equal share, a quarter for an answer of four parts. The lower
    // limit of 1 avoids dividing by zero when the answer has none.
    const int parts = answer_parts(answer);
    bar_to(b->rot_val + 1.0f / static_cast<float>(std::max(parts, 1)), 0.5f);
    if (g) g->invoke("mouse_enab_fun", 0.5f);
    // With a bar, only the complete answer goes on to check_fun; without one, each entry does,
    // partial or refused.
    if (entry != answer) return;
  }
  log_info("answer..." + answer);
  log_info("str..." + entry);
  log_info(std::string("answer...") + (answer.find(entry) != std::string::npos ? "True" : "False"));
  invoke("check_fun", 0.5f);
}

void Clock_rotate::check_fun() {
  const std::string entry = entry_text();
  log_info("total_buttons..." + std::to_string(total_buttons));
  log_info("val_arr..." + std::to_string(val_arr().size()));
  log_info(entry);
  finish_check(entry == answer);
}

void Clock_rotate::reset_board() {
  val_arr().clear();
  if (rot_mc) {
    rot_mc->set_local_euler_angles({0, 0, 0});
    rot_mc->set_local_scale({1, 1, 1});
  }
  // The running angle lives in the rotate button's Property, so it must return to 0 with the hand,
  // or the next tap would continue from the old angle.
  if (GameObject* r = game_object().find_descendant("rot"))
    if (auto* p = r->get_component<Property>()) p->pro = 0;
  if (bar()) bar_to(0, 0);
  // The next entry records the hand as it now stands.
  current_val = 0;
}

// ------------------------------------------------------------ registration

void register_clock_colour_wheels_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(two_hand_clock_copies(),
                    copies_of<Clock_two_sides, TwoHandClockData>("Clock_two_sides", two_hand_clock_faults));
    register_copies(colour_code_copies(),
                    copies_of<Rotate_Colour, ColourCodeData>("Rotate_Colour", colour_code_faults));
    // No fault function is passed for these copies; answer and rot_angle are fields of the
    // component, and setup checks them.
    register_copies(angle_code_copies(), copies_of<Clock_rotate, AngleCodeData>("Clock_rotate"));
  });
}

}  // namespace er
