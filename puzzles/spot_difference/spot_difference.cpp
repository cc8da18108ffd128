/*
 * Runs the find-the-difference boards: one engine whose mode, fixed at construction, decides what
 * a tap changes and what counts as found. setup prepares the spots and deals them into groups,
 * takes lets hits through by the id that setup gave, and click_fun sends each tap to the handler
 * of its mode. The handlers change rings, sprites or active flags and schedule check_fun, which
 * counts the found spots afresh and hands the verdict to finish_check. Progress therefore lives
 * mostly in the scene objects, and reset_board has to put back exactly what the handlers and the
 * check use.
 */
#include "puzzles/spot_difference/spot_difference.h"

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/draw/effects.h"
#include "platform/draw/sprite.h"
#include "platform/draw/ui.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

constexpr float kFill = 0.5f;
// Longer than kFill, so a ring's tween has ended when check_fun asks for a fill of exactly 1. With
// a shorter delay the newest find would be missed.
constexpr float kCheck = 0.6f;
// Where a burst waits between taps, in the board's space.
constexpr Vec3 kParked{10, 10, 10};

// Passes null through, so lookups can be chained on spots that a scene lacks.
Property* first_prop(GameObject* o) { return o ? o->get_component<Property>() : nullptr; }

SpriteRenderer* picture(GameObject* b) { return b ? b->get_component<SpriteRenderer>() : nullptr; }

void set_active(GameObject* o, bool on) {
  if (o) o->set_active(on);
}

}  // namespace

// ------------------------------------------------------------ copies

const std::vector<SpotDifferenceData>& spot_difference_copies() {
  using M = SpotMode;
  static const std::vector<SpotDifferenceData> copies = [] {
    std::vector<SpotDifferenceData> v;
    // The last two values of each record are log_hits and log_groups; among the Plain copies only
    // G3_L11 logs its hits.
    for (const char* lv : {"G0_L0", "G1_L13", "G3_L3", "G3_L11", "G3_L13", "G3_L15", "G4_L1", "G4_L5", "G4_L7",
                           "G4_L9", "G5_L4", "G5_L5", "G5_L8", "G5_L17", "G5_L19", "G8_L2"})
      v.push_back({std::string("Find_The_Difference_") + lv, {}, M::Plain, std::string(lv) == "G3_L11", false});
    // G4_L7 is also in the list above; the different prefix keeps the two registered names apart.
    for (const char* lv : {"G3_L14", "G4_L7"})
      v.push_back({std::string("Find_The_Difference_001_") + lv, {}, M::Grouped, false, false});
    for (const char* lv : {"G2_L2", "G5_L13", "G5_L15", "G6_L2"})
      v.push_back({std::string("Find_The_Difference_hide_show_") + lv, {}, M::HideShow, false,
                   std::string(lv) == "G5_L15"});
    v.push_back({"photo_click_puzzle_G5_L15", {}, M::Toggle, false, true});
    // No copy removes items.
    for (auto& d : v) d.clue.iobj_conditions.clear();
    return v;
  }();
  return copies;
}

// ------------------------------------------------------------ the board

Find_The_Difference::Find_The_Difference(const SpotDifferenceData& d)
    : mode_(d.mode), log_hits_(d.log_hits), log_groups_(d.log_groups) {
  set_clue(d.clue);
  const bool plain = d.mode == SpotMode::Plain;
  // Replaces the member's default of 6; the field is described, so a scene can still give its own
  // number.
  if (!plain) total_differences = 8;
  rules_.gate_zoom = false;
  rules_.gate_mouse = true;
  rules_.gate_log = "hint_false";
  rules_.gate_log_level = LogLevel::Info;
  rules_.gate_log_view = false;
  rules_.low_coin_arg = plain ? "star" : "Coin";
  rules_.skip_check_delay = 0.1f;
  rules_.success_delay = 0.3f;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
  // The skip delay and the door sound are set only for Plain and Grouped; the other two modes keep
  // the defaults of PuzzleRules for them.
  if (d.mode == SpotMode::HideShow || d.mode == SpotMode::Toggle) {
    rules_.skip_offer = PuzzleRules::SkipOffer::Direct;
    rules_.opening_test_fun = false;
  } else {
    rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
    rules_.skip_offer_delay = 0;
    rules_.door_sound = true;
  }
}

void Find_The_Difference::describe(Describe<Find_The_Difference>& d) {
  d.field("total_differences", &Find_The_Difference::total_differences)
      .field("two_side_differences", &Find_The_Difference::two_side_differences)
      .op("move_enab_fun", &Find_The_Difference::move_enab_fun);
}

// The member sits in the base class, whose code reads it, but is described only here, so group
// sizes are not offered as a field of Plain boards.
void Find_The_Difference_001::describe(Describe<Find_The_Difference_001>& d) {
  d.field("sum_of_cnt", &Find_The_Difference::sum_of_cnt);
}

GameObject* Find_The_Difference::spot(char side, int i) const {
  return board_root().find_child(std::string(1, side) + std::to_string(i));
}

Image* Find_The_Difference::ring(char side, int i) const {
  GameObject* s = spot(side, i);
  GameObject* c = s ? s->find_child("circle") : nullptr;
  return c ? c->get_component<Image>() : nullptr;
}

Property* Find_The_Difference::prop(char side, int i) const { return first_prop(spot(side, i)); }

// Gives the spots their colliders and Property components, then numbers the groups. Scene mistakes
// are logged and setup goes on; a missing spot still counts in n_.
void Find_The_Difference::setup() {
  const std::string me = type_name() + ": ";
  n_ = total_differences;
  // n_ is the number used from here on, held within 0..kMaxSpots, while total_differences keeps
  // the scene's value.
  if (n_ > kMaxSpots) {
    log_error(me + "total_differences " + std::to_string(n_) + " above " + std::to_string(kMaxSpots));
    n_ = kMaxSpots;
  }
  if (n_ < 0) n_ = 0;
  const bool plain = mode_ == SpotMode::Plain;
  const int groups = grouped() ? static_cast<int>(sum_of_cnt.size()) : 0;
  for (int i = 1; i <= n_; ++i) {
    for (char side : {'b', 'a'}) {
      GameObject* s = spot(side, i);
      // A "b" spot is always needed. An "a" spot is needed if there are no groups, if it takes
      // taps, or if it is a group's marker: with sizes {3, 5} and one-sided taps, a1 and a2 must
      // exist but a3 to a8 may be absent.
      const bool needed = side == 'b' || !grouped() || two_side_differences || i <= groups;
      if (!s) {
        if (needed) log_error(me + "no spot " + side + std::to_string(i));
        continue;
      }
      // Toggle boards show their state by sprite and active flag, so they need no ring.
      if (mode_ != SpotMode::Toggle && needed && !ring(side, i))
        log_error(me + "spot " + side + std::to_string(i) + " has no circle");
      const bool tappable = side == 'b' || two_side_differences;
      // On a one-sided Plain board the "a" spots still get a collider and a Property, but not the
      // id, so takes turns their hits down.
      if (!tappable && !plain) continue;
      s->get_or_add_component<BoxCollider2D>();
      auto* p = s->get_or_add_component<Property>();
      if (tappable) p->id = "difference";
    }
  }
  // One extra entry lets the spot number be the index; entry 0 stays unused.
  tapped_.assign(static_cast<std::size_t>(n_) + 1, false);
  if (!grouped()) return;
  for (int g = 1; g <= groups; ++g) {
    // With one-sided taps the loop above skipped this spot, so its Property may not exist yet;
    // add_to_group needs it to keep the group's running share.
    if (GameObject* marker = spot('a', g))
      marker->get_or_add_component<Property>()->rot_val = 0;
    // temp2 is the current group and temp1 the last spot dealt out. With sizes {3, 5}, b1 to b3
    // get pos 1 and b4 to b8 get pos 2. Neither counter is set back here, so the numbering relies
    // on setup running once per board.
    ++temp2;
    const int size = sum_of_cnt[static_cast<std::size_t>(g - 1)];
    if (size < 0) log_error(me + "group " + std::to_string(g) + " has a size below 0");
    for (int k = 0; k < size; ++k) {
      // Stops sizes that add up to more than n_; the break leaves only this group, so each later
      // group with a size above 0 is reported too.
      if (temp1 >= n_) {
        log_error(me + "group " + std::to_string(g) + " reaches past spot " + std::to_string(n_));
        break;
      }
      ++temp1;
      if (Property* p = prop('b', temp1)) p->pos = temp2;
      if (log_groups_) log_info("b" + std::to_string(temp1) + "..." + std::to_string(temp2));
    }
  }
  for (int i = temp1 + 1; i <= n_; ++i) log_error(me + "spot b" + std::to_string(i) + " is in no group");
}

bool Find_The_Difference::takes(const GameObject& hit) const {
  const Property* p = hit.get_component<Property>();
  const bool goes_on = hit.name() == "skip" || (p && p->id == "difference");
  if (goes_on && log_hits_) log_info(hit.name());
  return goes_on;
}

// Drops the side letter, so a3 and b3 both give 3. Returns 0 for a name outside 1..n_, which
// click_fun takes as no spot; the handlers can then index tapped_ without a check of their own.
int Find_The_Difference::spot_number(const GameObject& clip) const {
  const int n = number_after_prefix(clip.name(), 1);
  if (n < 1 || n > n_) {
    log_error(type_name() + ": " + clip.name() + " names no spot of 1.." + std::to_string(n_));
    return 0;
  }
  return n;
}

// With 0 seconds the amount is set at once, as reset_board needs; otherwise a tween runs towards
// it.
void Find_The_Difference::fill(char side, int i, float amount, float seconds) const {
  Image* r = ring(side, i);
  if (!r) return;
  if (seconds > 0)
    tweens().fill(r, amount, seconds);
  else
    r->fill_amount = amount;
}

// Copying the local position works because the effect and the spots are children of the same
// board.
void Find_The_Difference::burst(const char* effect, const GameObject* at) const {
  GameObject* e = board_root().find_child(effect);
  if (!e || !at) return;
  e->set_local_position(at->local_position());
  if (auto* ps = e->get_component<ParticleSystem>()) ps->play();
}

void Find_The_Difference::park(const char* effect) const {
  if (GameObject* e = board_root().find_child(effect)) e->set_local_position(kParked);
}

void Find_The_Difference::click_fun() {
  GameObject* clip = current_target.get();
  const int n = clip ? spot_number(*clip) : 0;
  if (n == 0) return;
  // Toggle must be tested before the groups, since it has a group handler of its own. Grouped
  // HideShow boards do go to group_tap, so their spots are not hidden.
  if (mode_ == SpotMode::Toggle) {
    grouped() ? toggle_group_tap(n) : toggle_tap(n);
    return;
  }
  if (grouped()) {
    group_tap(n);
    return;
  }
  mode_ == SpotMode::HideShow ? hide_show_tap(n) : plain_tap(n);
}

// A repeated tap on a found spot changes nothing in the result, because check_fun counts full
// rings, not taps.
void Find_The_Difference::plain_tap(int n) {
  log_info("click..." + std::to_string(n));
  move = false;
  fill('b', n, 1, kFill);
  fill('a', n, 1, kFill);
  invoke("check_fun", kCheck);
}

// Adds one spot's share to the group's marker: in a group of 4, the first find gives 0.25 and the
// second 0.5. Sizes below 1 are refused before the division, and now is written only on success.
bool Find_The_Difference::add_to_group(int g, float& now) {
  if (g < 1 || g > static_cast<int>(sum_of_cnt.size()) || sum_of_cnt[static_cast<std::size_t>(g - 1)] < 1) {
    log_error(type_name() + ": a spot of group " + std::to_string(g) + ", which is no group");
    return false;
  }
  Property* marker = prop('a', g);
  if (!marker) return false;
  marker->rot_val = 1.0f / static_cast<float>(sum_of_cnt[static_cast<std::size_t>(g - 1)]) + marker->rot_val;
  now = marker->rot_val;
  return true;
}

void Find_The_Difference::group_tap(int n) {
  const Image* own = ring('b', n);
  // A full ring means this spot has already been counted. Without the return, another tap would
  // add its share again, and a group of 4 could show 0.5 with one spot found.
  if (own && own->fill_amount == 1) return;
  log_info("click..." + std::to_string(n));
  move = false;
  fill('b', n, 1, kFill);
  const Property* p = prop('b', n);
  float now = 0;
  const int g = p ? p->pos : 0;
  // If the group is refused, only the marker stays as it is; the spot's own ring still fills and
  // counts towards the solution.
  if (add_to_group(g, now)) fill('a', g, now, kFill);
  invoke("check_fun", kCheck);
}

void Find_The_Difference::hide_show_tap(int n) {
  log_info("click..." + std::to_string(n));
  move = false;
  GameObject* b = spot('b', n);
  burst("effect", b);
  // Only the "a" ring fills, and that is the one check_fun reads for this mode.
  fill('a', n, 1, kFill);
  set_active(b, false);
  set_active(spot('a', n), true);
  invoke("check_fun", kCheck);
}

// Switches the sprite off rather than the whole object: "b" stays active, and toggle_tap reads the
// sprite's enabled flag to learn which way to flip next.
void Find_The_Difference::toggle_look(int n, bool switched) {
  GameObject* b = spot('b', n);
  set_active(b ? b->find_child("glow") : nullptr, switched);
  if (SpriteRenderer* pic = picture(b)) pic->set_enabled(!switched);
}

void Find_The_Difference::toggle_tap(int n) {
  GameObject* b = spot('b', n);
  GameObject* a = spot('a', n);
  const SpriteRenderer* pic = picture(b);
  // A spot without a sprite counts as showing its picture, so each tap on it switches it over and
  // none switches it back.
  const bool shown = !pic || pic->enabled();
  log_info("click..." + std::to_string(n));
  move = false;
  if (shown) {
    toggle_look(n, true);
    burst("effect1", a);
    set_active(a, true);
  } else {
    if (GameObject* e = board_root().find_child("effect"); e && b) e->set_local_position(b->local_position());
    toggle_look(n, false);
    burst("effect1", a);
    set_active(a, false);
  }
  invoke("check_fun", kCheck);
}

// Every spot counts once: a second tap adds nothing to its group.
void Find_The_Difference::toggle_group_tap(int n) {
  log_info("clip.name.Substring(1).." + std::to_string(n));
  const SpriteRenderer* pic = picture(spot('b', n));
  // A spot whose sprite is off is only put back to its look; the tap adds no share and schedules
  // no check.
  if (pic && !pic->enabled()) {
    set_active(spot('b', n), true);
    set_active(spot('a', n), false);
    // Needs no null test, since pic was found on this same spot.
    set_active(spot('b', n)->find_child("glow"), false);
    return;
  }
  log_info("click..." + std::to_string(n));
  move = false;
  if (!tapped_[static_cast<std::size_t>(n)]) {
    const Property* p = prop('b', n);
    float now = 0;
    add_to_group(p ? p->pos : 0, now);
    // Set even when add_to_group refuses, so a spot with a bad group still counts towards the
    // solution.
    tapped_[static_cast<std::size_t>(n)] = true;
  }
  invoke("check_fun", kCheck);
}

void Find_The_Difference::check_fun() {
  if (mode_ == SpotMode::HideShow) park("effect");
  if (mode_ == SpotMode::Toggle) park("effect1");
  int count = 0;
  // With skip_val set nothing is counted and count stays 0.
  if (!skip_val) {
    for (int i = 1; i <= n_; ++i) {
      bool found = false;
      if (mode_ == SpotMode::Toggle) {
        const GameObject* a = spot('a', i);
        found = grouped() ? tapped_[static_cast<std::size_t>(i)] : a && a->active_self();
      } else {
        // In grouped boards the "a" rings are group markers holding partial sums, so the "b" rings
        // are read; without groups the "a" ring is filled in both remaining modes.
        const Image* r = ring(grouped() ? 'b' : 'a', i);
        found = r && r->fill_amount == 1;
      }
      if (found) ++count;
    }
    log_info("cnt..." + std::to_string(count));
  }
  finish_check(count >= n_);
}

// Clears by n_ and the group count, the same ranges the taps work on.
void Find_The_Difference::reset_board() {
  const int groups = grouped() ? static_cast<int>(sum_of_cnt.size()) : 0;
  if (grouped()) {
    for (int i = 1; i <= n_; ++i) fill('b', i, 0, 0);
    for (int g = 1; g <= groups; ++g) {
      fill('a', g, 0, 0);
      // The stored share must go together with the ring, or the first find after a reset would
      // continue from the old total.
      if (Property* p = prop('a', g)) p->rot_val = 0;
    }
    tapped_.assign(tapped_.size(), false);
    return;
  }
  for (int i = 1; i <= n_; ++i) {
    if (mode_ == SpotMode::HideShow || mode_ == SpotMode::Toggle) {
      set_active(spot('b', i), true);
      set_active(spot('a', i), false);
    }
    if (mode_ == SpotMode::Toggle) {
      // Reopens as recorded: picture on, glow off.
      toggle_look(i, false);
      // Toggle boards don't use rings, so there is nothing to empty.
      continue;
    }
    fill('a', i, 0, 0);
    fill('b', i, 0, 0);
  }
}

void register_spot_difference_components() {
  register_once([] {
    register_puzzle_common();
    CopyKind<SpotDifferenceData> kind;
    // This choice and the one in make must test the mode alike; otherwise a copy would be
    // described as one class and built as the other.
    kind.cls = [](const SpotDifferenceData& d) -> const ClassDesc& {
      return d.mode == SpotMode::Plain ? Find_The_Difference::class_desc() : Find_The_Difference_001::class_desc();
    };
    kind.make = [](const SpotDifferenceData& d) -> std::unique_ptr<Component> {
      if (d.mode == SpotMode::Plain) return std::make_unique<Find_The_Difference>(d);
      return std::make_unique<Find_The_Difference_001>(d);
    };
    register_copies(spot_difference_copies(), kind);
  });
}

}  // namespace er
