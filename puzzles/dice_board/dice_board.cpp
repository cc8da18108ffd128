/*
 * Plays a board game in which clicking a die walks a ball along numbered cells towards a goal. A
 * click changes current_pos at once, while the ball catches up through a tween sequence and
 * delayed calls made by name. Those calls carry out a jump, swap the visible dice and reopen
 * input, so their delays have to agree with the tween lengths. The tables of dice, cells and jumps
 * leave slot 0 unused, and a move relies on the jumps having been checked at start-up.
 */
#include "puzzles/dice_board/dice_board.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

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

// Gathers the faults instead of stopping at the first; an empty list means none was found. The
// goal may be the last cell itself: ans 25 with total_hit 25 passes, ans 26 does not.
std::vector<std::string> dice_faults(const DiceBoardData& d) {
  std::vector<std::string> f;
  if (d.total_objects < 1 || d.total_objects > 9) f.push_back("total_objects outside 1..9");
  if (d.total_category < 1) f.push_back("no dice set");
  if (d.total_hit < 1 || d.total_hit > 100) f.push_back("total_hit outside 1..100");
  if (d.ans < 1 || d.ans > d.total_hit) f.push_back("ans off the track");
  return f;
}

// A cell's id: "0" and "1" are no jump, else a signed decimal number.
bool parse_jump(const std::string& id, int& out) {
  if (id == "0" || id == "1") {
    out = 0;
    return true;
  }
  // Four characters keep the value within -999..9999, so the cast to int loses nothing. Since "1"
  // was taken above as no jump, it cannot mean one cell forward, while "-1" does mean one cell
  // back.
  if (id.empty() || id.size() > 4) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(id.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so "3a" leaves end on the 'a' and is
  // refused.
  if (errno != 0 || *end != '\0') return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

Swap_Move2_ludo::Swap_Move2_ludo(const DiceBoardData& d)
    : total_objects(d.total_objects),
      total_category(d.total_category),
      current_category(d.total_category),
      ans(d.ans),
      total_hit(d.total_hit) {
  set_clue(d.clue);
  rules_.gate = PuzzleRules::Gate::SeenVal;
  rules_.skip_coin_test = false;
  rules_.skip_check_delay = 0.1f;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

void Swap_Move2_ludo::describe(Describe<Swap_Move2_ludo>& d) {
  // click_fun hands move_f, category_chk and move_enab_fun to invoke by these same strings, so a
  // rename has to be made in both places.
  d.op("click_fun", &Swap_Move2_ludo::click_fun)
      .op("move_f", &Puzzle::held<&Swap_Move2_ludo::move_f>)
      .op("category_chk", &Puzzle::held<&Swap_Move2_ludo::category_chk>)
      .op("reset", &Swap_Move2_ludo::reset)
      .op("move_enab_fun", &Puzzle::held<&Swap_Move2_ludo::move_enab_fun>);
}

GameObject* Swap_Move2_ludo::die(int k) const {
  return k >= 1 && k < static_cast<int>(dice_.size()) ? dice_[static_cast<std::size_t>(k)].get() : nullptr;
}

// Null for a number outside the track is a normal answer: click_fun uses it to notice a move past
// the last cell.
GameObject* Swap_Move2_ludo::track(int n) const {
  return n >= 1 && n < static_cast<int>(track_.size()) ? track_[static_cast<std::size_t>(n)].get() : nullptr;
}

int Swap_Move2_ludo::jump_of(int n) const {
  return n >= 1 && n < static_cast<int>(jumps_.size()) ? jumps_[static_cast<std::size_t>(n)] : 0;
}

// ------------------------------------------------------------ start-up

void Swap_Move2_ludo::setup() {
  const std::string me = type_name() + ": ";
  dice_.assign(static_cast<std::size_t>(total_objects) + 1, nullptr);
  for (int k = 1; k <= total_objects; ++k) {
    GameObject* b = game_object().find_child(numbered("b", k));
    if (!b) {
      log_error(me + "no die b" + std::to_string(k));
      continue;
    }
    dice_[static_cast<std::size_t>(k)] = b;
    number_piece(*b, k).row = 0;
  }
  // The track ends at the first missing cell; a jump is checked once here.
  track_.assign(1, nullptr);
  jumps_.assign(1, 0);
  for (int n = 1; n <= total_hit; ++n) {
    GameObject* c = game_object().find(numbered("bg/h", n));
    if (!c) break;
    track_.push_back(c);
    jumps_.push_back(0);
  }
  const int cells = static_cast<int>(track_.size()) - 1;
  if (cells < ans) log_error(me + "the track has " + std::to_string(cells) + " cells, short of the goal " + std::to_string(ans));
  for (int n = 1; n <= cells; ++n) {
    const Property* p = track(n)->get_component<Property>();
    int j = 0;
    if (p && !parse_jump(p->id, j)) {
      log_error(me + "bg/h" + std::to_string(n) + " id \"" + p->id + "\" is no jump; taken as none");
      j = 0;
    } else if (j != 0 && (n + j < 1 || n + j > cells)) {
      // With 25 cells, a 5 on cell 23 would lead to 28 and is dropped. click_fun adds the jump
      // without testing the result, so this check is what keeps current_pos on the track.
      log_error(me + "bg/h" + std::to_string(n) + " jumps to " + std::to_string(n + j) + ", off the track; taken as none");
      j = 0;
    }
    jumps_[static_cast<std::size_t>(n)] = j;
  }
  ball_ = game_object().find_child("ball");
  if (!ball_) log_error(me + "no ball");
  glow_ = game_object().find("bg/glow");
  current_pos = 1;
  current_category = total_category;
  show_set();
}

// Only the dice of the current set show.
void Swap_Move2_ludo::show_set() {
  // Each die found must carry a Property, whose pro holds the number of its set.
  for (int k = 1; k <= total_objects; ++k)
    if (GameObject* b = die(k)) b->set_active(b->get_component<Property>()->pro == current_category);
}

void Swap_Move2_ludo::move_ball(int n, float seconds) {
  GameObject* ball = ball_.get();
  GameObject* c = track(n);
  if (!ball || !c) return;
  if (seconds <= 0)
    ball->set_local_position(c->local_position());
  else
    tweens().move_local(ball, c->local_position(), seconds);
}

// ------------------------------------------------------------ a move

void Swap_Move2_ludo::click_fun() {
  GameObject* b = current_target;
  const Property* p = b ? b->get_component<Property>() : nullptr;
  // Only direct children with row 0 count as dice; setup gives the dice that row.
  if (!p || p->row != 0 || b->parent() != &game_object()) return;
  Global::Play_Sound("clk_snd");
  const int steps = p->val;
  old_pos = current_pos;
  current_pos += steps;
  move = false;
  // On 25 cells, a 2 thrown from cell 23 ends on 25, but a 3 gives 26, where there is no cell.
  if (!track(current_pos)) {
    // Past the last cell: the game starts over once the ball is back.
    reset();
    invoke("move_enab_fun", 0.3f);
    return;
  }
  Tweens& tw = tweens();
  scale_Sequence = tw.sequence(ball_.get());
  // One 0.2 s tween per cell makes the ball follow the track instead of cutting straight to the
  // end.
  for (int i = 0; i < steps; ++i) {
    old_pos += 1;
    GameObject* c = track(old_pos);
    if (!c) continue;
    log_info("old_pos............" + c->name());
    if (ball_) scale_Sequence.append(tw.move_local(ball_.get(), c->local_position(), 0.2f));
  }
  // Four steps need 0.8 s; two need only 0.4 s but still wait 0.6 s, the moment category_chk swaps
  // the dice.
  float ready = std::max(0.6f, 0.2f * static_cast<float>(steps));
  if (const int j = jump_of(current_pos); j == 0) {
    log_info("This is a currect position");
  } else {
    // Only one jump is taken, as the new cell's own jump is not looked up. move_f starts at 0.5 s
    // and glides for 0.5 s, hence the wait of at least 1.0 s below.
    current_pos += j;
    invoke("move_f", 0.5f);
    ready = std::max(ready, 1.0f);
  }
  show(glow_.get(), true);
  // Tested after the jump, so a jump can also reach the goal. The early return leaves move false
  // and input shut.
  if (current_pos == ans) {
    invoke("check_fun", 0.6f);
    return;
  }
  invoke("category_chk", 0.6f);
  invoke("move_enab_fun", ready);
}

void Swap_Move2_ludo::move_f() { move_ball(current_pos, 0.5f); }

void Swap_Move2_ludo::category_chk() {
  show(glow_.get(), false);
  log_info("current_category..............." + std::to_string(current_category));
  // With two sets the order is 2, 1, 2; the last set wraps round to 1.
  current_category = current_category < total_category ? current_category + 1 : 1;
  show_set();
}

void Swap_Move2_ludo::move_enab_fun() {
  // A delayed call that comes due after the board is solved must not reopen input.
  if (!solved()) move = true;
}

// ------------------------------------------------------------ the check

void Swap_Move2_ludo::check_fun() {
  // The position is not examined here; click_fun schedules this call only once current_pos equals
  // ans.
  log_info("puzzle done.................");
  finish_check(true);
}

// ------------------------------------------------------------ reset

// Back to the start: set 2 shown, the ball home to cell 1.
void Swap_Move2_ludo::reset() {
  current_category = total_category;
  show_set();
  current_pos = 1;
  show(glow_.get(), false);
  move_ball(1, 0.3f);
}

// On leaving the view the ball is put home at once.
void Swap_Move2_ludo::reset_board() {
  reset();
  // The kill has to follow reset, which has just started a 0.3 s glide that would otherwise pull
  // the ball away from where the next line puts it.
  tweens().kill(ball_.get());
  move_ball(1, 0);
}

void register_dice_board_components() {
  register_once([] {
    register_puzzle_common();
    static const std::vector<DiceBoardData> copies = [] {
      DiceBoardData d;
      d.name = "Swap_Move2_ludo_G3_L11";
      d.clue.iobj_conditions = "";
      return std::vector<DiceBoardData>{d};
    }();
    register_copies(copies, copies_of<Swap_Move2_ludo, DiceBoardData>("Swap_Move2_ludo", dice_faults));
  });
}

}  // namespace er
