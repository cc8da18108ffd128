/*
 * Runs a board whose lit sticks move between touching tiles and turn with the tile that holds
 * them. A tap goes through click_fun, which pulls sticks over with pull_sticks, starts a quarter
 * turn and schedules check_fun; that counts the covered markers and hands the verdict to
 * finish_check. Marker values are written by the trigger contacts of hit_pro, so the count means
 * something only after physics has seen the shown board. Property carries the state: val is a
 * tile's number or a marker's covered flag, and pro is a stick place's starting state.
 */
#include "puzzles/stick_tiles/stick_tiles.h"

#include <cmath>

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

// The check is scheduled with the same delay as the turn's length. A shorter kCheck would count
// the markers with the sticks still on their way.
constexpr float kTurn = 0.5f;
constexpr float kCheck = 0.5f;
constexpr int kPlaces = 4;
// Equals the last index of StickNeighbours (26 entries, 0 unused), so a tile number within this
// limit can index the table directly.
constexpr int kMaxTiles = 25;

std::string numbered_name(const char* prefix, int i) { return prefix + std::to_string(i); }

// Boxes that overlap or merely touch.
bool touching(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.w && a.x + a.w >= b.x && a.y <= b.y + b.h && a.y + a.h >= b.y;
}

void set_lit(GameObject* o, bool on) {
  if (auto* sr = o ? o->get_component<SpriteRenderer>() : nullptr) sr->set_enabled(on);
}

// Teardown (the object destroyed, its level unloading) is no view closing.
bool torn_down(const Component& c) {
  const Scene* scene = c.game_object().scene();
  return c.destroyed() || c.game_object().destroyed() || (scene && scene->unloading());
}

}  // namespace

bool is_lit_stick(const GameObject& o) {
  const auto* p = o.get_component<Property>();
  const auto* sr = o.get_component<SpriteRenderer>();
  return p && p->id == "line" && sr && sr->enabled();
}

std::vector<std::string> stick_tiles_faults(const StickTilesData& d) {
  std::vector<std::string> f;
  if (d.tiles < 1 || d.tiles > kMaxTiles) f.push_back(std::to_string(d.tiles) + " tiles (1 to 25)");
  if (d.markers < 1) f.push_back(std::to_string(d.markers) + " markers (at least 1)");
  // The loop below reads the table, so without one the faults found so far are returned at once.
  if (!d.neighbours) {
    f.push_back("no neighbour table");
    return f;
  }
  // All 25 lists are tested, even for a smaller board. A neighbour above d.tiles is no fault here,
  // because pull_sticks passes over it.
  for (int t = 1; t <= kMaxTiles; ++t)
    for (int nb : (*d.neighbours)[static_cast<std::size_t>(t)])
      if (nb < 1 || nb > kMaxTiles || nb == t)
        f.push_back("tile " + std::to_string(t) + " lists neighbour " + std::to_string(nb));
  return f;
}

// The table is dereferenced here and kept by reference, so a record needs a non-null table that
// outlives the component.
Stick_Move::Stick_Move(const StickTilesData& d)
    : total_objects(d.tiles), marker_count(d.markers), neighbours_(*d.neighbours) {
  set_clue(d.clue);
  rules_.gate = PuzzleRules::Gate::SeenVal;
  rules_.gate_log = "hint_false";
  rules_.gate_log_level = LogLevel::Info;
  rules_.gate_log_view = false;
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
  // A skip the clue gate refused stays paid: the check after the clue is seen passes.
  rules_.keep_refused_skip = true;
  rules_.success_delay = 0.3f;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

void Stick_Move::describe(Describe<Stick_Move>& d) { d.op("move_enab_fun", &Stick_Move::move_enab_fun); }

Stick_Move::Shared& Stick_Move::shared() const { return class_wide<Shared>(*this); }

GameObject* Stick_Move::tile(int i) const { return board_root().find_child(numbered_name("b", i)); }

GameObject* Stick_Move::segment(int t, int k) const {
  GameObject* b = tile(t);
  return b ? b->find_child(numbered_name("l", k)) : nullptr;
}

GameObject* Stick_Move::marker(int i) const { return board_root().find_child(numbered_name("hit", i)); }

int Stick_Move::covered() const {
  int n = 0;
  for (int i = 1; i <= marker_count; ++i) {
    GameObject* m = marker(i);
    const auto* p = m ? m->get_component<Property>() : nullptr;
    if (p && p->val == 1) ++n;
  }
  return n;
}

void Stick_Move::setup() {
  Shared& s = shared();
  // The lists are class-wide, so they are filled only while empty; a later instance sharing them
  // uses what is already there.
  if (s.main_arr.empty()) s.main_arr.assign(neighbours_.begin(), neighbours_.end());
  const std::string me = type_name() + ": ";
  for (int i = 1; i <= total_objects; ++i) {
    GameObject* t = tile(i);
    if (!t) {
      log_error(me + "no tile b" + std::to_string(i));
      continue;
    }
    // takes() recognises a tile by the id set here, so a tile without this Property would not
    // accept a tap.
    auto* p = t->add_component<Property>();
    p->val = i;
    p->id = "button";
    t->add_component<BoxCollider2D>();
  }
  for (int i = 1; i <= marker_count; ++i) {
    GameObject* m = marker(i);
    // A marker without a Property is never counted by covered(), so such a board can then be
    // passed only by a skip.
    if (!m || !m->get_component<Property>()) log_error(me + "no marker hit" + std::to_string(i) + " with a Property");
  }
}

bool Stick_Move::takes(const GameObject& hit) const {
  if (hit.name() == "skip") return true;
  const auto* p = hit.get_component<Property>();
  return p && p->id == "button";
}

void Stick_Move::click_fun() {
  GameObject* t = current_target.get();
  if (!move || !t) return;
  const int n = number_after_prefix(t->name(), 1);
  Shared& s = shared();
  // The name "b7" gives 7. Comparing tile(7) with the tapped object then rejects an object
  // elsewhere whose name merely fits.
  if (n < 1 || n > total_objects || static_cast<std::size_t>(n) >= s.main_arr.size() || tile(n) != t) {
    log_error(type_name() + ": tapped " + t->name() + ", no tile of this board");
    return;
  }
  // Closed before anything moves, so a further tap returns at the top while this turn runs.
  move = false;
  s.current_mc = t;
  st = n;
  temp_arr = s.main_arr[static_cast<std::size_t>(st)];
  // Reads st and temp_arr, so both are set first. It comes before the turn because places are
  // matched by where their boxes lie with the tile at rest.
  pull_sticks();
  // Rounding keeps small angle errors from adding up over many turns: 89.9999 + 90 becomes 180. A
  // tile at 270 reaches 360, which is written as 0.
  const double z = std::nearbyint(static_cast<double>(t->local_euler_angles().z) + 90.0);
  const float to = z >= 360.0 ? 0.0f : static_cast<float>(z);
  tweens().local_rotate(t, Vec3{0, 0, to}, kTurn, RotateMode::Fast);
  log_info("clk_mc");
  invoke("check_fun", kCheck);
}

// Every place of a neighbour that touches a place of the tapped tile, where
// either holds a stick: the neighbour's goes out, the tapped tile's lights.
void Stick_Move::pull_sticks() {
  for (int nb : temp_arr) {
    // A list may name tiles a smaller board lacks: in the 5 x 5 table tile 4 lists 21, which is
    // passed over when there are only 20 tiles.
    if (nb < 1 || nb > total_objects) continue;
    for (int p = 1; p <= kPlaces; ++p) {
      GameObject* theirs = segment(nb, p);
      auto* their_box = theirs ? theirs->get_component<BoxCollider2D>() : nullptr;
      if (!their_box) continue;
      for (int k = 1; k <= kPlaces; ++k) {
        GameObject* mine = segment(st, k);
        auto* my_box = mine ? mine->get_component<BoxCollider2D>() : nullptr;
        if (!my_box || !touching(my_box->bounds(), their_box->bounds())) continue;
        // Two dark places must stay dark, or the tapped tile would gain a stick from nothing. A
        // stick on the tapped tile alone stays as it is.
        if (!is_lit_stick(*theirs) && !is_lit_stick(*mine)) continue;
        set_lit(theirs, false);
        set_lit(mine, true);
      }
    }
  }
}

void Stick_Move::on_enable() {
  Puzzle::on_enable();
  const World& w = world();
  // Enabled inside frame 10, the board is seen by that frame's trigger step and check_fun goes
  // ahead from frame 11. Enabled between frames, it is seen in 11 and the check waits for 12.
  contacts_frame_ = w.time().frame_count + (w.in_frame() ? 0 : 1);
}

void Stick_Move::check_fun() {
  // Markers learn what lies on them from the contacts of a shown board: a
  // check held while the board was hidden waits until they have been seen.
  if (world().time().frame_count <= contacts_frame_) {
    invoke("check_fun", 0);
    return;
  }
  // A skip passes without a count, whatever the markers say.
  if (!skip_val) {
    const int count = covered();
    log_info("cnt..." + std::to_string(count));
    if (count < marker_count) {
      finish_check(false);
      return;
    }
  }
  finish_check(true);
}

// Every tile back at angle 0 (a running turn completed first); the markers
// forget what they saw, and the contacts of the reopened board set them again.
void Stick_Move::reset_board() {
  // Only angles and markers are reset here; the sticks' sprites are put back by
  // Stick_hit::on_disable.
  for (int i = 1; i <= total_objects; ++i)
    if (GameObject* t = tile(i)) t->set_local_euler_angles(Vec3{0, 0, 0});
  for (int i = 1; i <= marker_count; ++i)
    if (GameObject* m = marker(i))
      if (auto* p = m->get_component<Property>()) p->val = 0;
  shared().current_mc = nullptr;
}

void Stick_hit::start() {
  if (auto* p = get_component<Property>())
    if (is_lit_stick(game_object())) p->pro = 1;
}

void Stick_hit::on_disable() {
  // Before start nothing has been recorded to put back. While an inner view is open the board
  // keeps its progress, in step with the keep_on_hide rule of Stick_Move.
  if (!started() || torn_down(*this) || Global::inner_open) return;
  if (const auto* p = get_component<Property>()) set_lit(&game_object(), p->pro == 1);
}

void hit_pro::on_trigger_enter_2d(Collider2D& other) {
  log_info("enter..." + other.game_object().name());
  // Dark places have colliders too, so a contact counts only if its sprite is shown.
  if (is_lit_stick(other.game_object()))
    if (auto* p = get_component<Property>()) p->val = 1;
}

void hit_pro::on_trigger_exit_2d(Collider2D& other) {
  if (is_lit_stick(other.game_object()))
    if (auto* p = get_component<Property>()) p->val = 0;
}

void register_stick_tiles_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(stick_tiles_copies(),
                    copies_of<Stick_Move, StickTilesData>(
                        "Stick_Move", stick_tiles_faults,
                        {{"Stick_hit", &Stick_hit::class_desc(), [] { return std::make_unique<Stick_hit>(); }},
                         {"hit_pro", &hit_pro::class_desc(), [] { return std::make_unique<hit_pro>(); }}}));
  });
}

}  // namespace er
