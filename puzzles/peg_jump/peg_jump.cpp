/*
 * Plays peg solitaire by swapping cells: a hole is a cell object with its sprite off, and a jump
 * exchanges the places of the peg object and the hole object. setup checks and numbers the cells,
 * then tabulates the jumps of each position, and taps and checks read those tables. A tapped peg
 * goes to select and a tapped hole to jump_into, which starts the slide and schedules check_fun to
 * book the swap and decide between finish, further play and reset. An object's index in cells_ is
 * fixed while its position, Property::val, changes, so positions are looked up with at() during
 * play.
 */
#include "puzzles/peg_jump/peg_jump.h"

#include <algorithm>
#include <cmath>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/pieces.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

// Returned by reference for a position outside the tables, so callers can loop over the result
// without a range check.
const std::vector<int> kNone;

SpriteRenderer* sprite_of(const GameObject* o) { return o ? o->get_component<SpriteRenderer>() : nullptr; }

void set_sort(GameObject* o, int order) {
  if (SpriteRenderer* sr = sprite_of(o)) sr->sorting_order = order;
}

}  // namespace

Swap_Puzzle2::Swap_Puzzle2(const PegJumpData& d) {
  set_clue(d.clue);
  rules_.gate = PuzzleRules::Gate::SelfPuzzle;
  rules_.skip_offer = PuzzleRules::SkipOffer::Direct;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
  rules_.keep_refused_skip = true;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::Never;
}

void Swap_Puzzle2::describe(Describe<Swap_Puzzle2>& d) {
  d.field("total_objects", &Swap_Puzzle2::total_objects)
      .field("selfpuzzle", &Puzzle::self_puzzle)
      .field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions)
      .field("hiden_path", &Swap_Puzzle2::hiden_path)
      .field("delete_path", &Swap_Puzzle2::delete_path)
      .field("cross_path", &Swap_Puzzle2::cross_path)
      .field("row_count", &Swap_Puzzle2::row_count)
      .field("remining_count", &Swap_Puzzle2::remining_count)
      .op("click_fun", &Swap_Puzzle2::click_fun)
      .op("glow_remove", &Swap_Puzzle2::glow_remove)
      .op("reset_fun", &Swap_Puzzle2::reset_fun);
}

// Slot 0 is an unused null, and an index below 1 or past the end gives null too. set_path leans on
// this when an offset points off the board.
GameObject* Swap_Puzzle2::cell(int k) const {
  return k >= 1 && k < static_cast<int>(cells_.size()) ? cells_[static_cast<std::size_t>(k)].get() : nullptr;
}

Property* Swap_Puzzle2::prop(const GameObject* o) const { return o ? o->get_component<Property>() : nullptr; }

// Takes a cell index. set_path passes positions, which works because blocked cells take no part in
// jumps and it runs before any swap.
bool Swap_Puzzle2::is_blocked(int k) const {
  const Property* p = prop(cell(k));
  return p && p->id == "block";
}

// A peg is an active, unblocked cell whose sprite is enabled. Switching the sprite off is
// therefore what removes a peg, and there is no separate occupancy table to keep in step.
bool Swap_Puzzle2::is_peg(const GameObject* o) const {
  const SpriteRenderer* sr = sprite_of(o);
  return o && o->active_self() && sr && sr->enabled() && !(prop(o) && prop(o)->id == "block");
}

// Searches by val because jumps swap positions between objects: after b10 jumps into b12's place,
// at(12) gives b10.
GameObject* Swap_Puzzle2::at(int q) const {
  for (std::size_t k = 1; k < cells_.size(); ++k)
    if (const Property* p = prop(cells_[k]); p && p->val == q) return cells_[k];
  return nullptr;
}

const std::vector<int>& Swap_Puzzle2::targets(int p) const {
  return p >= 1 && p < static_cast<int>(arr_.size()) ? arr_[static_cast<std::size_t>(p)] : kNone;
}

const std::vector<int>& Swap_Puzzle2::middles(int p) const {
  return p >= 1 && p < static_cast<int>(mid_arr_.size()) ? mid_arr_[static_cast<std::size_t>(p)] : kNone;
}

// ------------------------------------------------------------ start-up

void Swap_Puzzle2::setup() {
  const std::string me = type_name() + ": ";
  move = true;
  playing_ = false;
  // Cleared before the checks, so a setup that stops early leaves no jump tables from a previous
  // run, and playing_ stays false to shut out taps.
  cells_.assign(1, nullptr);
  arr_.assign(1, {});
  mid_arr_.assign(1, {});
  if (row_count < 1 || row_count > kMaxCells) {
    log_error(me + "row_count " + std::to_string(row_count) + " outside 1.." + std::to_string(kMaxCells));
    return;
  }
  if (total_objects < 1 || total_objects > kMaxCells) {
    log_error(me + "total_objects " + std::to_string(total_objects) + " outside 1.." + std::to_string(kMaxCells));
    return;
  }
  const int n = total_objects;
  cells_.assign(static_cast<std::size_t>(n) + 1, nullptr);
  for (int k = 1; k <= n; ++k) {
    GameObject* o = game_object().find_child(numbered("b", k));
    if (!o || !sprite_of(o) || !o->find_child("glow")) {
      log_error(me + "cell b" + std::to_string(k) + (o ? " has no sprite or no glow" : " is missing"));
      return;
    }
    cells_[static_cast<std::size_t>(k)] = o;
    Property* p = &number_piece(*o, k);
    // Positions run row by row from 1. With row_count 7, k = 10 gives row 9 / 7 + 1 = 2 and column
    // 9 % 7 + 1 = 3.
    p->row = (k - 1) / row_count + 1;
    p->col = (k - 1) % row_count + 1;
    // The resting state: reset_board restores place, scale and sort order from here, and
    // stop_pulse takes the scale.
    p->position = o->local_position();
    p->scale = o->local_scale();
    p->sort_order = sprite_of(o)->sorting_order;
  }
  // Only the first N entries of each list count; every one must name a cell.
  auto apply = [&](const std::vector<int>& list, const char* what, bool block) {
    const std::size_t count = std::min(list.size(), static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < count; ++i) {
      GameObject* o = cell(list[i]);
      // A bad entry is logged and skipped; the rest of the list still applies and the board stays
      // playable.
      if (!o) {
        log_error(me + what + " entry " + std::to_string(list[i]) + " names no cell b1..b" + std::to_string(n));
        continue;
      }
      sprite_of(o)->set_enabled(false);
      if (block) {
        // This id is the mark is_blocked and is_peg test, so it must be set before set_path builds
        // the jumps.
        prop(o)->id = "block";
        o->set_active(false);
      }
    }
  };
  apply(delete_path, "delete_path", true);
  apply(hiden_path, "hiden_path", false);
  playing_ = true;
  set_path();
}

// Up, right, down, left, then (cross_path) the four diagonals; a jump stays
// in its column, its row, or two columns over, and neither its target nor
// the position it crosses is blocked.
void Swap_Puzzle2::set_path() {
  const int r = row_count, n = total_objects;
  struct Jump {
    int target, middle, cols;
    bool by_col;  // tested on the column (cols over), else on the row
  };
  // Offsets are in positions, so the row or column test must reject jumps that wrap round an edge.
  // With row_count 7, a right jump from 6 would land on 8, but 8 is in row 2 and 6 in row 1. From
  // 10 (row 2, column 3) the down-right jump lands on 26 (row 4, column 5) over 18, and column 5 =
  // 3 + 2 fits.
  const Jump jumps[8] = {{-2 * r, -r, 0, true},         {2, 1, 0, false},           {2 * r, r, 0, true},
                         {-2, -1, 0, false},            {-2 * r - 2, -r - 1, -2, true}, {-2 * r + 2, -r + 1, 2, true},
                         {2 * r + 2, r + 1, 2, true},   {2 * r - 2, r - 1, -2, true}};
  arr_.assign(static_cast<std::size_t>(n) + 1, {});
  mid_arr_.assign(static_cast<std::size_t>(n) + 1, {});
  for (int a = 1; a <= n; ++a) {
    if (is_blocked(a)) continue;
    const Property* pa = prop(cell(a));
    const int tries = cross_path ? 8 : 4;
    if (cross_path) log_info("This is Cross path...");
    for (int j = 0; j < tries; ++j) {
      const int t = a + jumps[j].target, m = a + jumps[j].middle;
      const Property* pt = prop(cell(t));
      if (!pt || !cell(m) || is_blocked(t) || is_blocked(m)) continue;
      const bool fits = jumps[j].by_col ? pt->col == pa->col + jumps[j].cols : pt->row == pa->row;
      if (!fits) continue;
      // Both lists grow together: entry i of mid_arr_ is the position crossed to reach entry i of
      // arr_, and readers use one index for both.
      arr_[static_cast<std::size_t>(a)].push_back(t);
      mid_arr_[static_cast<std::size_t>(a)].push_back(m);
    }
  }
}

// ------------------------------------------------------------ taps

void Swap_Puzzle2::click_fun() {
  GameObject* hit = current_target;
  if (!hit || !playing_) return;
  // The object named "view" is no cell; with a peg selected it shows that peg's targets by turning
  // them.
  if (hit->name() == "view") {
    if (mclip1) spin_targets();
    return;
  }
  // Other hits count only when they are direct children of this board carrying a Property.
  if (!prop(hit) || hit->parent() != &game_object()) return;
  // Old glows go first, since select lights a new set and a jump or a wrong move should leave
  // none.
  glow_remove();
  if (is_peg(hit)) {
    select(*hit);
    return;
  }
  if (!mclip1 || hit == mclip1.get()) return;
  jump_into(*hit);
}

// The pulse can be cut at any size, so the saved scale is put back after the kill. The selection
// must still be set when this runs, as the peg is found through mclip1.
void Swap_Puzzle2::stop_pulse() {
  if (scale_Sequence.valid()) scale_Sequence.kill();
  scale_Sequence = {};
  if (GameObject* peg = mclip1.get())
    if (Property* p = prop(peg)) peg->set_local_scale(p->scale);
}

void Swap_Puzzle2::select(GameObject& peg) {
  if (mclip1) {
    stop_pulse();
    set_sort(mclip1.get(), prop(mclip1.get())->sort_order);
    mclip1 = nullptr;
  }
  Global::Play_Sound("clk_snd");
  mclip1 = &peg;
  Property* p = prop(&peg);
  // Read after stop_pulse above: tapping the selected peg again would otherwise take a mid-pulse
  // size as its base, and the peg would grow with each tap.
  const Vec3 s = peg.local_scale();
  Tweens& tw = tweens();
  scale_Sequence = tw.sequence(&peg);
  scale_Sequence.append(tw.scale(&peg, Vec3{s.x * 115 / 100, s.y * 115 / 100, s.z}, 0.5f))
      .append(tw.scale(&peg, s, 0.5f));
  scale_Sequence.set_loops(-1, LoopType::Yoyo).set_auto_kill(false);
  current_target = nullptr;
  set_sort(&peg, p->sort_order + 5);
  const auto& list = targets(p->val);
  const auto& mids = middles(p->val);
  for (std::size_t i = 0; i < list.size(); ++i) {
    log_info("pos..." + std::to_string(i) + "..." + std::to_string(list[i]));
    log_info("pos11..." + std::to_string(i) + "..." + std::to_string(mids[i]));
    GameObject* target = at(list[i]);
    // Tables hold geometry alone, so occupancy is tested here: the target must be a hole and the
    // crossed cell a peg.
    if (target && !is_peg(target) && is_peg(at(mids[i]))) show(target->find_child("glow"), true);
  }
}

// Expects a selected peg and a cell that is not a peg, as click_fun ensures. The jump is legal if
// the hole's position is among the peg's targets and the crossed position still holds a peg;
// otherwise the selection is dropped.
void Swap_Puzzle2::jump_into(GameObject& hole) {
  GameObject* peg = mclip1.get();
  Property* pp = prop(peg);
  Property* ph = prop(&hole);
  const auto& list = targets(pp->val);
  const auto& mids = middles(pp->val);
  bool jump = false;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == ph->val) {
      mid_mc = at(mids[i]);
      if (mid_mc) log_info("return...mid_mc" + mid_mc->name());
      jump = is_peg(mid_mc.get());
      break;
    }
  if (!jump) {
    // The pulse ends with the selection.
    stop_pulse();
    wrong_move();
    set_sort(peg, pp->sort_order);
    set_sort(&hole, ph->sort_order);
    mclip1 = nullptr;
    mclip2 = nullptr;
    return;
  }
  mclip2 = &hole;
  stop_pulse();
  // Hidden at once, so peg_count in check_fun already sees one peg fewer.
  sprite_of(mid_mc.get())->set_enabled(false);
  Global::Play_Sound("ches puzzle");
  move = false;
  const Vec3 from = peg->local_position(), to = hole.local_position();
  temp_pos1 = {from.x, from.y, 0};
  temp_pos2 = {to.x, to.y, 0};
  Tweens& tw = tweens();
  // Peg and hole trade places in 0.2 s, and check_fun follows at 0.3 s, after both slides have
  // ended. mclip1 and mclip2 stay set until then because check_fun needs them to swap the
  // positions.
  tw.move_local(peg, temp_pos2, 0.2f);
  tw.move_local(&hole, temp_pos1, 0.2f);
  set_sort(&hole, pp->sort_order + 5);
  invoke("check_fun", 0.3f);
}

// The selected peg's targets turn half a turn and back.
void Swap_Puzzle2::spin_targets() {
  Tweens& tw = tweens();
  for (int t : targets(prop(mclip1.get())->val)) {
    GameObject* o = at(t);
    if (!o) continue;
    // A target at 0 degrees turns to 180 and back to 0; one at 90 turns to 270 and back to 90.
    const float z = static_cast<float>(std::nearbyint(o->local_euler_angles().z + 180.0f));
    Sequence s = tw.sequence(o);
    s.append(tw.local_rotate(o, Vec3{0, 0, z}, 0.2f)).append(tw.local_rotate(o, Vec3{0, 0, z - 180}, 0.5f));
    s.set_auto_kill(false);
  }
}

void Swap_Puzzle2::glow_remove() {
  for (std::size_t k = 1; k < cells_.size(); ++k)
    if (cells_[k]) show(cells_[k]->find_child("glow"), false);
}

// ------------------------------------------------------------ the check

int Swap_Puzzle2::peg_count() const {
  int n = 0;
  for (std::size_t k = 1; k < cells_.size(); ++k)
    if (is_peg(cells_[k])) ++n;
  return n;
}

// Counts peg and target pairs, so a peg with two open jumps adds two. Zero means the position is
// stuck.
int Swap_Puzzle2::legal_jumps() const {
  int n = 0;
  for (std::size_t k = 1; k < cells_.size(); ++k) {
    if (!is_peg(cells_[k])) continue;
    const int p = prop(cells_[k])->val;
    const auto& list = targets(p);
    const auto& mids = middles(p);
    for (std::size_t i = 0; i < list.size(); ++i) {
      GameObject* t = at(list[i]);
      if (t && !is_peg(t) && is_peg(at(mids[i]))) ++n;
    }
  }
  return n;
}

void Swap_Puzzle2::check_fun() {
  // A skip settles the board: the jump it follows is not booked.
  if (!skip_val && mclip1 && mclip2) {
    Property* a = prop(mclip1.get());
    Property* b = prop(mclip2.get());
    // Books the move: a peg going from 10 to 12 gets val 12 and the hole object gets 10, while the
    // jumped cell keeps 11 as a new hole. This must precede legal_jumps, which reads val.
    std::swap(a->val, b->val);
    set_sort(mclip1.get(), a->sort_order);
    set_sort(mclip2.get(), b->sort_order);
    mclip1 = nullptr;
    mclip2 = nullptr;
  }
  const int count = skip_val ? 0 : peg_count();
  log_info("");
  log_info("cnt..." + std::to_string(count));
  // Play goes on while the count differs from remining_count and a jump is left; with none left
  // the board resets. A skip bypasses this test and finishes.
  if (count != remining_count && !skip_val) {
    move = true;
    const int n = legal_jumps();
    if (n > 0) {
      log_info("Countinue.........." + std::to_string(n) + "...........lastnumber..........");
      return;
    }
    log_info("Chk all.........." + std::to_string(n) + "...........lastnumber..........");
    reset_fun();
    return;
  }
  finish_check(true);
}

// ------------------------------------------------------------ reset

void Swap_Puzzle2::reset_fun() { reset_now(); }

void Swap_Puzzle2::reset_board() {
  for (std::size_t k = 1; k < cells_.size(); ++k) {
    GameObject* o = cells_[k];
    Property* p = prop(o);
    if (!p) continue;
    o->set_local_position(p->position);
    o->set_local_scale(p->scale);
    // Undoes the swaps: position equals index again, matching the restored places. The jump tables
    // need no rebuild, being keyed by position.
    p->val = static_cast<int>(k);
    // Blocked cells leave here, before the sprite is enabled, so they stay out of the board.
    if (p->id == "block") continue;
    sprite_of(o)->set_enabled(true);
    set_sort(o, p->sort_order);
  }
  // Runs after the loop, which has switched on the sprite of each unblocked cell; the starting
  // holes are then hidden again. The count is capped at N, as in setup.
  const std::size_t count = std::min(hiden_path.size(), cells_.size() - 1);
  for (std::size_t i = 0; i < count; ++i)
    if (GameObject* o = cell(hiden_path[i])) sprite_of(o)->set_enabled(false);
  scale_Sequence = {};
  glow_remove();
  mclip1 = nullptr;
  mclip2 = nullptr;
}

void register_peg_jump_components() {
  register_once([] {
    register_puzzle_common();
    // Built once, on the first registration; the records differ in name, except that G1_L10 also
    // carries a default iobj_remove.
    static const std::vector<PegJumpData> copies = [] {
      std::vector<PegJumpData> v;
      for (const char* level : {"G1_L2", "G1_L4", "G1_L10", "G1_L12", "G1_L17", "G1_L19", "G2_L2", "G3_L2", "G3_L6",
                                "G3_L8", "G3_L15", "G3_L19", "G4_L1", "G4_L7", "G4_L11", "G5_L1", "G5_L5", "G5_L8",
                                "G5_L14"}) {
        PegJumpData d{std::string("Swap_Puzzle2_") + level, {}};
        d.clue.self_puzzle = true;
        d.clue.iobj_conditions = "";
        if (d.name == "Swap_Puzzle2_G1_L10") d.clue.iobj_remove = "10";
        v.push_back(d);
      }
      return v;
    }();
    register_copies(copies, copies_of<Swap_Puzzle2, PegJumpData>("Swap_Puzzle2"));
  });
}

}  // namespace er
