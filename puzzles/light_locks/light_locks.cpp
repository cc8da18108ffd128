/*
 * Runs two kinds of lock. In Light_Order a replay button selects a lamp and fades that lamp's six
 * buttons in and out; the presses that follow are compared with the sequence one by one, and a
 * full match turns the lamp from red to green. In click_lock_pz each press flips a switch, and the
 * row of switch states, written as text, is compared with the lamps' patterns. Both hold input off
 * through the move flag while a timed step runs, and both report success through finish_check().
 * The copy tables give each registered lock its name and, for Light_Order, its board.
 */
#include "puzzles/light_locks/light_locks.h"

#include <algorithm>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "puzzles/common/pieces.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

constexpr float kFade = 0.5f;
// The time a whole replay takes: each button fades in for 0.5 s and out for 0.5 s, so six buttons
// take 2 * 0.5 * 6 = 6 s. light_fun() waits this long before it gives input back, so the value has
// to follow any change to the fades or to the sequence length.
constexpr float kReplay = 2 * kFade * kSequenceLength;
constexpr float kLampCheck = 0.5f;
constexpr int kMaxButtons = 100;

constexpr const char* kLightOrder = "Light_Order";
constexpr const char* kClickLock = "click_lock_pz";

// Every switch and button gets its number and a tap area of its own.
Property* mark(GameObject* b, int n) { return b ? &number_piece(*b, n) : nullptr; }

// Builds one record, named for example "Light_Order_G1_L2". Row 0 of glow_Arr is filled with an
// empty sequence so that the lamp number, 1 or 2, can be used as the index directly.
LightOrderData light_copy(const char* level, int total, LightSequence one, LightSequence two) {
  LightOrderData d;
  d.name = std::string(kLightOrder) + level;
  d.total_objects = total;
  d.glow_Arr = {LightSequence{}, one, two};
  return d;
}

constexpr LightSequence kOne = {5, 7, 9, 6, 8, 3};
constexpr LightSequence kTwo = {4, 1, 2, 6, 8, 9};

}  // namespace

// ------------------------------------------------------------ watch and repeat

const std::vector<LightOrderData>& light_order_copies() {
  // Two things must hold for a row: its button count lies in 1..100, and no sequence names a
  // button above that count. The "_G8_L3" copy sits right at the limit, since its 9 buttons just
  // cover the 9 that ends kTwo.
  static const std::vector<LightOrderData> t = {
      light_copy("_G1_L2", 17, kOne, kTwo),
      light_copy("_G1_L3", 13, kOne, kTwo),
      light_copy("_G1_L4", 18, kOne, kTwo),
      light_copy("_G1_L7", 15, kOne, kTwo),
      light_copy("_G1_L20", 16, {15, 7, 9, 16, 8, 13}, {4, 11, 12, 6, 8, 9}),
      light_copy("_G3_L4", 10, kOne, kTwo),
      light_copy("_G1_L14", 14, {5, 7, 9, 6, 8, 13}, {4, 1, 2, 6, 12, 9}),
      light_copy("_G1_L15", 11, kOne, {4, 1, 2, 6, 8, 11}),
      light_copy("_G4_L6", 10, kOne, kTwo),
      light_copy("_G5_L6", 20, {11, 12, 3, 14, 5, 16}, {14, 11, 20, 6, 18, 9}),
      light_copy("_G8_L3", 9, kOne, kTwo),
  };
  return t;
}

// Gives one text per fault, and an empty list for a usable record. A bad button count ends the
// check at once, because the sequence entries can't be judged against it.
std::vector<std::string> light_order_faults(const LightOrderData& d) {
  std::vector<std::string> f;
  if (d.total_objects < 1 || d.total_objects > kMaxButtons) {
    f.push_back(std::to_string(d.total_objects) + " buttons: 1.." + std::to_string(kMaxButtons));
    return f;
  }
  for (int n = 1; n <= 2; ++n)
    for (int b : d.glow_Arr[static_cast<std::size_t>(n)])
      if (b < 1 || b > d.total_objects)
        f.push_back("sequence " + std::to_string(n) + ": button " + std::to_string(b) + " outside 1.." +
                    std::to_string(d.total_objects));
  return f;
}

// No clue gate; the skip shows on the next frame and solves 0.1 s after it
// is paid; the door opens 0.3 s after success; an item close-up keeps the
// lock as it is.
Light_Order::Light_Order(const LightOrderData& d) : total_objects(d.total_objects), data_(d) {
  set_clue(d.clue);
  rules_.gate = PuzzleRules::Gate::None;
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
  rules_.success_delay = 0.3f;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

void Light_Order::describe(Describe<Light_Order>& d) {
  // light_fun() schedules this operation by name, so the text here and the one in its invoke()
  // call must stay the same.
  d.op("move_enab_fun", &Puzzle::held<&Light_Order::move_enab_fun>);
}

void Light_Order::setup() {
  buttons_.collect(board_root(), total_objects, [](int i) { return numbered("b", i); }, type_name() + ": ");
  for (int i = 1; i <= total_objects; ++i) {
    GameObject* b = button(i);
    // This id is how takes() and click_fun() recognise a panel button; a piece without it gets no
    // press through.
    if (Property* p = mark(b, i)) p->id = "button";
    if (GameObject* g = b ? b->find_child("glow") : nullptr) {
      // The glow object stays active for good and only its alpha changes. Alpha 0 is dark and 1 is
      // lit, which lets the replay fade it without switching objects on and off.
      set_glow(b, 0);
      g->set_active(true);
    } else if (b) {
      log_error(type_name() + ": no glow on " + b->name());
    }
  }
  for (int n = 1; n <= 2; ++n)
    if (!lamp_face(n, "red") || !lamp_face(n, "green")) log_error(type_name() + ": lamp " + std::to_string(n) + " lacks a face");
}

SpriteRenderer* Light_Order::glow_sprite(int i) const {
  GameObject* b = button(i);
  GameObject* g = b ? b->find_child("glow") : nullptr;
  return g ? g->get_component<SpriteRenderer>() : nullptr;
}

float Light_Order::glow(int i) const {
  const SpriteRenderer* s = glow_sprite(i);
  return s ? s->color.a : 0.0f;
}

void Light_Order::set_glow(GameObject* b, float alpha) const {
  GameObject* g = b ? b->find_child("glow") : nullptr;
  if (SpriteRenderer* s = g ? g->get_component<SpriteRenderer>() : nullptr) s->color.a = alpha;
}

void Light_Order::darken_all() const {
  for (int i = 1; i <= total_objects; ++i) set_glow(button(i), 0);
}

GameObject* Light_Order::lamp_face(int lamp, const char* face) const {
  GameObject* l = find_in_view(numbered("light", lamp));
  return l ? l->find_child(face) : nullptr;
}

// The lamp has no flag of its own: the active state of its green face is the state. A lamp without
// that face therefore reads as not green.
bool Light_Order::green(int lamp) const {
  const GameObject* g = lamp_face(lamp, "green");
  return g && g->active_self();
}

// Both faces are switched together so that just one of them shows; a face that is absent is passed
// over.
void Light_Order::set_lamp(int lamp, bool is_green) const {
  if (GameObject* g = lamp_face(lamp, "green")) g->set_active(is_green);
  if (GameObject* r = lamp_face(lamp, "red")) r->set_active(!is_green);
}

// Buttons of this board, its replay buttons (a name with "on" below its
// view) and the skip.
bool Light_Order::takes(const GameObject& hit) const {
  if (hit.name() == "skip") return true;
  if (hit.name().find("on") != std::string::npos && below(hit, view_object())) return true;
  const Property* p = hit.get_component<Property>();
  return p && p->id == "button";
}

void Light_Order::click_fun() {
  GameObject* t = current_target.get();
  if (!t) return;
  if (t->name().find("on") != std::string::npos && below(*t, view_object())) {
    // The number starts after the two characters of "on", so "on2" gives 2. Other numbers are
    // logged and start no replay.
    const int n = number_after_prefix(t->name(), 2);
    if (n == 1 || n == 2)
      light_fun(n);
    else
      log_error(type_name() + ": " + t->name() + " names no lamp");
  }
  const Property* p = t->get_component<Property>();
  if (p && p->id == "button" && below(*t, board_root())) press_button();
}

// Selects a lamp and plays its sequence. A lamp that is already green is refused before anything
// changes, so the earlier selection and entries stay. Otherwise the entries of both lamps are
// dropped, which means that switching lamps halfway loses what was entered for the first one.
void Light_Order::light_fun(int light_num) {
  if (light_num != 1 && light_num != 2) return;
  if (green(light_num)) return;
  click_arr1.clear();
  click_arr2.clear();
  darken_all();
  // Input stays off until move_enab_fun() runs at the end of the replay, so presses can't mix with
  // the buttons being shown.
  move = false;
  current_num = light_num;
  Sequence seq = tweens().sequence(this);
  for (int b : data_.glow_Arr[static_cast<std::size_t>(light_num)]) {
    SpriteRenderer* s = glow_sprite(b);
    if (!s) {
      // A button without a glow sprite still takes its full second, which keeps the later buttons
      // in time and the whole replay at kReplay.
      seq.append_interval(2 * kFade);
      continue;
    }
    seq.append(tweens().fade(s, 1.0f, kFade));
    seq.append(tweens().fade(s, 0.0f, kFade));
  }
  tween_Sequence = seq;
  invoke("move_enab_fun", kReplay);
}

void Light_Order::move_enab_fun() { move = true; }

// Enters the pressed button for the lamp replayed last; before the first replay there is no such
// lamp and the press is ignored. Once that lamp is green, further presses light their button but
// add no entry.
void Light_Order::press_button() {
  if (current_num == 0) return;
  GameObject* t = current_target.get();
  set_glow(t, 1);
  const int n = current_num;
  if (!green(n)) {
    std::vector<int>& list = entries(n);
    list.push_back(t->get_component<Property>()->val);
    const LightSequence& want = data_.glow_Arr[static_cast<std::size_t>(n)];
    // The entries so far must be a prefix of the sequence. With 5, 7, 9, 6, 8, 3 wanted, the
    // entries 5, 7 stand, while 5, 9 fail at the second place. The size test comes first because
    // it keeps want[j] within its six places.
    bool right = list.size() <= want.size();
    for (std::size_t j = 0; right && j < list.size(); ++j) right = list[j] == want[j];
    if (!right) {
      darken_all();
      // A wrong press empties the list and isn't kept as the first entry of a new try, so the
      // player starts again from the first button.
      list.clear();
    } else if (list.size() == want.size()) {
      set_lamp(n, true);
      darken_all();
    }
  }
  check_fun();
}

void Light_Order::check_fun() { finish_check(green(1) && green(2)); }

// Back to the closed look; the lamp selected last stays selected.
void Light_Order::reset_board() {
  darken_all();
  set_lamp(1, false);
  set_lamp(2, false);
  click_arr1.clear();
  click_arr2.clear();
}

void register_light_order_components() {
  register_once([] {
    register_puzzle_common();
    // The fault check is handed over with the records, so the limits in light_order_faults() apply
    // to this table.
    register_copies(light_order_copies(), copies_of<Light_Order, LightOrderData>(kLightOrder, light_order_faults));
  });
}

// ------------------------------------------------------------ lamp switches

const std::vector<CopyRecord>& click_lock_copies() {
  static const std::vector<CopyRecord> t = [] {
    std::vector<CopyRecord> v;
    for (const char* level : {"_G1_L4", "_G1_L9", "_G1_L16", "_G1_L20", "_G3_L19", "_G1_L13", "_G1_L14", "_G4_L5",
                              "_G5_L4", "_G5_L7", "_G5_L14", "_G8_L5"}) {
      CopyRecord r;
      // The record carries only the name and the clue. Switch count, lamp count and patterns are
      // scene fields, listed in describe(), and setup() checks them.
      r.name = std::string(kClickLock) + level;
      r.clue.iobj_conditions = "";
      v.push_back(r);
    }
    return v;
  }();
  return t;
}

// No skip and no test_fun; the clue decides only whether a press may light
// a lamp; the door opens at once on success. Every hiding turns the
// switches off; a check due then still runs, once the view shows again.
click_lock_pz::click_lock_pz(const CopyRecord& r) {
  set_clue(r.clue);
  rules_.has_skip = false;
  rules_.opening_test_fun = false;
  rules_.gate = PuzzleRules::Gate::None;
  rules_.success_delay = 0;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::Never;
  rules_.outlive_reset = {"check_fun"};
}

void click_lock_pz::describe(Describe<click_lock_pz>& d) {
  d.field("total_objects", &click_lock_pz::total_objects)
      .field("total_lights", &click_lock_pz::total_lights)
      .field("ans_arr", &click_lock_pz::ans_arr)
      .field("solve_any_order", &click_lock_pz::solve_any_order)
      .field("self_puzzle", &Puzzle::self_puzzle)
      .field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions)
      .op("reset_fun", &click_lock_pz::reset_fun);
}

void click_lock_pz::setup() {
  const std::string me = type_name() + ": ";
  if (total_objects < 1 || total_objects > kMaxSwitches) {
    log_error(me + std::to_string(total_objects) + " switches: 1.." + std::to_string(kMaxSwitches));
    // Bringing the count into 0..64 keeps the loops over the switches bounded: 70 becomes 64, and
    // a negative count becomes 0. total_lights is only reported, not changed, and check_fun()
    // tests its range again.
    total_objects = std::clamp(total_objects, 0, kMaxSwitches);
  }
  const int entries = static_cast<int>(ans_arr.size());
  if (entries > kMaxLamps)
    log_error(me + std::to_string(entries) + " lamp patterns: at most " + std::to_string(kMaxLamps) +
              "; the rest light nothing");
  if (total_lights < 1 || total_lights > kMaxLamps)
    log_error(me + "total_lights " + std::to_string(total_lights) + ": 1.." + std::to_string(kMaxLamps) +
              "; the lock cannot open");
  else if (entries < total_lights)
    log_error(me + std::to_string(entries) + " lamp patterns for " + std::to_string(total_lights) +
              " lamps; the lock cannot open");
  switches_.collect(board_root(), total_objects, [](int i) { return numbered("b", i); }, me);
  for (int i = 1; i <= total_objects; ++i) {
    GameObject* s = switch_at(i);
    if (Property* p = mark(s, i)) p->pos = 0;
    if (s && !s->find_child("glow")) log_error(me + "no glow on " + s->name());
  }
  for (int i = 1; i <= lamp_count(); ++i)
    if (!lamp(i)) log_error(me + "no lamp " + numbered("light", i));
}

// The cap keeps lamp numbers within the flag array, which has kMaxLamps + 1 entries with entry 0
// unused.
int click_lock_pz::lamp_count() const { return std::min(static_cast<int>(ans_arr.size()), kMaxLamps); }

GameObject* click_lock_pz::lamp(int i) const { return board_root().find_child(numbered("light", i)); }

bool click_lock_pz::on(int i) const {
  const GameObject* s = switch_at(i);
  const Property* p = s ? s->get_component<Property>() : nullptr;
  return p && p->pos == 1;
}

// Each switch adds its digit and a comma, the last one too. Four switches with the first and
// fourth on give "1,0,0,1,", and a scene pattern without the final comma would never match.
std::string click_lock_pz::pattern() const {
  std::string text;
  for (int i = 1; i <= total_objects; ++i) text += on(i) ? "1," : "0,";
  return text;
}

// Counts only lamps 1..total_lights. With total_lights 2 and lamps 1 and 3 lit the result is 1, so
// a lamp beyond the needed ones can't stand in for one of them.
int click_lock_pz::lit_count() const {
  const LampFlags& lit = solve_arr();
  int k = 0;
  for (int i = 1; i <= std::min(total_lights, kMaxLamps); ++i) k += lit[static_cast<std::size_t>(i)];
  return k;
}

bool click_lock_pz::clue_seen() const { return self_puzzle || hub_flag(Global::seen_arr, view(), "seen_arr"); }

// Flips the pressed switch, then looks for a lamp whose pattern the switches now show. One press
// lights at most one lamp, since the search ends at the first match.
void click_lock_pz::click_fun() {
  GameObject* t = current_target.get();
  if (!t || !t->get_component<Property>() || !below(*t, board_root())) return;
  const int i = switches_.number_of(t);
  if (!i) return;
  Property* p = t->get_component<Property>();
  GameObject* g = t->find_child("glow");
  // The visible glow decides which way the switch flips; pos is used only where there is no glow.
  // Both are written afterwards so that they agree again.
  const bool was_on = g ? g->active_self() : p->pos == 1;
  p->pos = was_on ? 0 : 1;
  if (g) g->set_active(!was_on);
  const std::string text = pattern();
  log_info("ans.." + text);
  // The switch has already flipped by now, so without the clue the switches still respond but no
  // lamp can light.
  if (!clue_seen()) return;
  LampFlags& lit = solve_arr();
  for (int n = 1; n <= lamp_count(); ++n) {
    const auto at = static_cast<std::size_t>(n);
    // Unless any order is allowed, lamp n is tried only once lamp n - 1 is lit. With lamp 1 dark,
    // a press that shows lamp 2's pattern stops here.
    if (n > 1 && !solve_any_order && !lit[at - 1]) {
      log_info("..return..");
      return;
    }
    if (lit[at] || ans_arr[at - 1] != text) continue;
    // No further press may change the switches before check_fun() runs half a second later; it
    // gives input back if more lamps are needed.
    move = false;
    lit[at] = true;
    if (GameObject* l = lamp(n)) l->set_active(true);
    invoke("check_fun", kLampCheck);
    return;
  }
}

// Runs after a lamp has lit. With too few lamps the switches go off for the next pattern, while
// the lamp flags stay set, so progress is kept from one pattern to the next.
void click_lock_pz::check_fun() {
  const bool enough = total_lights >= 1 && total_lights <= kMaxLamps && lit_count() >= total_lights;
  if (!enough) {
    move = true;
    reset_fun();
    return;
  }
  finish_check(true);
}

// Turns off glow and pos together, because on() reads pos while click_fun() reads the glow. Lamps
// and their flags aren't touched.
void click_lock_pz::reset_fun() {
  for (int i = 1; i <= total_objects; ++i) {
    GameObject* s = switch_at(i);
    if (!s) continue;
    if (GameObject* g = s->find_child("glow")) g->set_active(false);
    if (Property* p = s->get_component<Property>()) p->pos = 0;
  }
}

// The switches go off; a lamp's check still on its way keeps input off
// until it has run.
void click_lock_pz::reset_board() {
  reset_fun();
  if (is_invoking("check_fun")) move = false;
}

void register_click_lock_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(click_lock_copies(), copies_of<click_lock_pz, CopyRecord>(kClickLock));
  });
}

void register_light_lock_components() {
  register_light_order_components();
  register_click_lock_components();
}

}  // namespace er
