/*
 * Plays a board where each tap on a border launcher shoots one tile. click_fun turns the
 * launcher's border index into a list of cells through line(), walks over the full ones and hands
 * the first empty one to land(), which fills it and runs check_fun. The state sits in the Property
 * of each object: on a launcher pos is the border index and pro the shots left, on a cell pro is
 * non-zero when full, id marks a block and position is its home. setup must have filled launchers_
 * and cells_ before a tap, a check or a reset has anything to work on.
 */
#include "puzzles/edge_launcher/edge_launcher.h"

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/pieces.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

SpriteRenderer* sprite_of(const GameObject* o) { return o ? o->get_component<SpriteRenderer>() : nullptr; }

std::vector<std::string> launcher_faults(const EdgeLauncherData& d) {
  std::vector<std::string> f;
  if (d.row_cnt < 1 || d.row_cnt > 10) f.push_back("row_cnt outside 1..10");
  // setup reads level_arr[n - 1] for each cell without a bounds test, so the length has to match
  // the square exactly: 16 entries for 4 rows.
  if (static_cast<int>(d.level_arr.size()) != d.row_cnt * d.row_cnt) f.push_back("level_arr is not row_cnt x row_cnt");
  // setup reads btn and clk_cnt with the same index k - 1, so a shorter clk_cnt would be read past
  // its end.
  if (d.btn.empty() || d.btn.size() != d.clk_cnt.size()) f.push_back("btn and clk_cnt differ in length");
  for (int s : d.clk_cnt)
    if (s < 0 || s > 9) f.push_back("a launcher's shots outside 0..9");
  return f;
}

}  // namespace

Swap_Move3::Swap_Move3(const EdgeLauncherData& d)
    : row_cnt(d.row_cnt),
      level_arr(d.level_arr),
      total_objects(static_cast<int>(d.btn.size())),
      btn(d.btn),
      clk_cnt(d.clk_cnt) {
  set_clue(d.clue);
  rules_.gate = PuzzleRules::Gate::SeenVal;
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0.01f;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
  rules_.skip_log = "skip fun";
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::Never;
}

void Swap_Move3::describe(Describe<Swap_Move3>& d) {
  d.op("click_fun", &Swap_Move3::click_fun)
      .op("sort_order_fun", &Puzzle::held<&Swap_Move3::sort_order_fun>)
      .op("skip_fun", &Swap_Move3::scene_skip);
}

// skip_val is set before the delayed check, because check_fun then passes over the count of full
// cells. Without a hub, or once the board is solved, the call does nothing.
void Swap_Move3::scene_skip() {
  Global* g = hub();
  if (!g || solved()) return;
  skip_val = true;
  g->skip_adfun();
  invoke("check_fun", 0.1f);
}

Property* Swap_Move3::prop(const GameObject* o) const { return o ? o->get_component<Property>() : nullptr; }

// Entry 0 is a null filler, so launchers go by their own numbers from 1. The result is null
// outside the range and also for a launcher that setup did not find; prop() takes null, so the two
// can be chained.
GameObject* Swap_Move3::launcher(int k) const {
  return k >= 1 && k < static_cast<int>(launchers_.size()) ? launchers_[static_cast<std::size_t>(k)].get() : nullptr;
}

GameObject* Swap_Move3::cell(int n) const {
  return n >= 1 && n < static_cast<int>(cells_.size()) ? cells_[static_cast<std::size_t>(n)].get() : nullptr;
}

// Top (downwards), left (rightwards), right (leftwards), bottom (upwards).
std::vector<int> Swap_Move3::line(int p) const {
  // The border is numbered side by side, r indexes to a side. first is the cell next to the
  // launcher and step the distance to the next cell. With r = 4, index 2 is on the top and walks
  // 2, 6, 10, 14.
  const int r = row_cnt;
  int first = 0, step = 0;
  if (p >= 1 && p <= r) {
    first = p, step = r;
  } else if (p > r && p <= 2 * r) {
    // With r = 4, index 8 is the fourth row: first = 4 * 4 - 4 + 1 = 13, so the walk is 13, 14,
    // 15, 16.
    first = r * (p - r) - r + 1, step = 1;
  } else if (p > 2 * r && p <= 3 * r) {
    // With r = 4, index 10 is the second row: first = 4 * 2 = 8, so the walk is 8, 7, 6, 5.
    first = r * (p - 2 * r), step = -1;
  } else if (p > 3 * r && p <= 4 * r) {
    // With r = 4, index 13 is the first column: first = 12 + 1 = 13, so the walk is 13, 9, 5, 1.
    first = r * (r - 1) + (p - 3 * r), step = -r;
  } else {
    // An index off the border gives no cells, which click_fun takes as a tap without a shot.
    return {};
  }
  std::vector<int> out;
  for (int i = 0; i < r; ++i) out.push_back(first + i * step);
  return out;
}

// ------------------------------------------------------------ start-up

void Swap_Move3::setup() {
  const std::string me = type_name() + ": ";
  // One entry more than there are launchers, so that entry k belongs to launcher k. One that is
  // missing is logged and stays null while the rest are still set up.
  launchers_.assign(static_cast<std::size_t>(total_objects) + 1, nullptr);
  for (int k = 1; k <= total_objects; ++k) {
    GameObject* b = game_object().find_child(numbered("b", k));
    if (!b) {
      log_error(me + "no launcher b" + std::to_string(k));
      continue;
    }
    launchers_[static_cast<std::size_t>(k)] = b;
    Property* p = b->get_or_add_component<Property>();
    give_tap_area(*b);
    // A tile that lands in the very first cell of the walk starts its flight from this place.
    p->position = b->local_position();
    p->pos = btn[static_cast<std::size_t>(k - 1)];
    p->pro = clk_cnt[static_cast<std::size_t>(k - 1)];
    if (static_cast<int>(b->child_count()) < p->pro)
      log_error(me + "b" + std::to_string(k) + " has fewer markers than its " + std::to_string(p->pro) + " shots");
    show_shots(k, p->pro);
  }
  const int cells = row_cnt * row_cnt;
  cells_.assign(static_cast<std::size_t>(cells) + 1, nullptr);
  for (int n = 1; n <= cells; ++n) {
    GameObject* c = game_object().find(numbered("bg/h", n));
    if (!c || !sprite_of(c)) {
      log_error(me + "cell bg/h" + std::to_string(n) + (c ? " has no sprite" : " is missing"));
      continue;
    }
    // Only a cell that has a sprite gets in here. land() and reset_board() rely on that and use
    // the sprite without a null test.
    cells_[static_cast<std::size_t>(n)] = c;
    Property* p = c->get_or_add_component<Property>();
    // The home place has to be saved before any shot, because land() moves the cell object itself
    // and needs to know where it must end.
    p->position = c->local_position();
    if (level_arr[static_cast<std::size_t>(n - 1)] == 0) p->id = "block";
  }
}

// Only the marker of the shots left shows; none at 0.
void Swap_Move3::show_shots(int k, int shots) {
  GameObject* b = launcher(k);
  if (!b) return;
  // Child i stands for i + 1 shots: with 2 shots left only child 1 is active, and with 0 no child
  // matches.
  for (std::size_t i = 0; i < b->child_count(); ++i) b->child(i)->set_active(static_cast<int>(i) + 1 == shots);
}

// ------------------------------------------------------------ a shot

void Swap_Move3::click_fun() {
  GameObject* b = current_target;
  Property* bp = prop(b);
  if (!bp) return;
  const int k = piece_number(launchers_, b);
  if (k == 0) return;
  Global::Play_Sound("clk_snd");
  const int p = bp->pos;
  const std::vector<int> cells = line(p);
  // The click sound has already played here, so an empty launcher still answers a tap but changes
  // nothing.
  if (cells.empty() || bp->pro < 1) return;
  // These two flags decide below whether the shot is spent. If the whole line is full, the loop
  // ends with click still false and the launcher keeps its shot.
  countiue = true;
  click = false;
  const bool logs = p <= row_cnt;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int n = cells[i];
    temp_arr1[i + 1] = n;
    Property* cp = prop(cell(n));
    if (!cp) {
      log_error(type_name() + ": the shot meets no cell bg/h" + std::to_string(n));
      countiue = false;
      break;
    }
    // A full cell is flown over. With 4 rows, index 3 walks 3, 7, 11, 15: once 3 and 7 are full, a
    // block at 11 ends the shot and nothing is spent.
    if (cp->pro != 0) continue;
    if (cp->id == "block") {
      countiue = false;
      break;
    }
    if (logs) log_info("current position.................bg/h" + std::to_string(n));
    land(n, static_cast<int>(i), *bp);
    break;
  }
  if (logs) {
    log_info(std::string("countiue.................") + (countiue ? "True" : "False"));
    log_info(std::string("click..............") + (click ? "True" : "False"));
  }
  // land() has already run check_fun by now. That is harmless to the order, as the check counts
  // cells and does not look at the shots left.
  if (countiue && click) {
    bp->pro -= 1;
    show_shots(k, bp->pro);
  }
}

// The tile flies in from the launcher, or from the last full cell it passed.
void Swap_Move3::land(int n, int step, const Property& from) {
  // The cell object is itself the tile: it is put at the start of the flight, made visible and
  // moved back to its home.
  click = true;
  GameObject* c = cell(n);
  Property* cp = prop(c);
  // Step i was stored at i + 1, so the entry at step is the cell before this one. From index 8
  // with cell 13 full, step is 1, temp_arr1[1] is 13, and the tile slides from 13 to 14.
  c->set_local_position(step == 0 ? from.position : cell(temp_arr1[static_cast<std::size_t>(step)])->local_position());
  sprite_of(c)->set_enabled(true);
  current_obj = c;
  sprite_of(c)->sorting_order = 4;
  tweens().move_local(c, cp->position, 0.5f);
  // The same 0.5 seconds as the flight, so the tile gets its resting draw order when it arrives.
  invoke("sort_order_fun", 0.5f);
  // Full from this moment and not from the end of the flight, so another shot fired meanwhile
  // passes over this cell.
  cp->pro = 1;
  check_fun();
}

void Swap_Move3::sort_order_fun() {
  // After a reset current_obj is null, and a call that was still waiting then does nothing.
  if (SpriteRenderer* sr = sprite_of(current_obj.get())) sr->sorting_order = 5;
}

// ------------------------------------------------------------ the check

void Swap_Move3::check_fun() {
  // A block counts as full. On a board with 4 rows and 3 blocks the count reaches 16 with the 13th
  // tile. A cell that setup could not find is not counted, so the count then stays short.
  if (!skip_val) {
    int full = 0;
    for (std::size_t n = 1; n < cells_.size(); ++n)
      if (const Property* p = prop(cells_[n]); p && (p->pro != 0 || p->id == "block")) ++full;
    if (full < row_cnt * row_cnt) return;
  }
  // Remembered so that only the call that solves the board sets move, not a later one.
  const bool before = solved();
  finish_check(true);
  // Launcher taps are still taken (a click, nothing more) until the view closes.
  if (!before && solved()) move = true;
}

// ------------------------------------------------------------ reset

// Every launcher's shots back, every cell empty and home.
void Swap_Move3::reset_board() {
  for (int k = 1; k <= total_objects; ++k) {
    if (Property* p = prop(launcher(k))) p->pro = clk_cnt[static_cast<std::size_t>(k - 1)];
    show_shots(k, clk_cnt[static_cast<std::size_t>(k - 1)]);
  }
  for (std::size_t n = 1; n < cells_.size(); ++n) {
    GameObject* c = cells_[n];
    if (!c) continue;
    // Clearing pro empties the cell, while id is left alone, so blocks stay blocks.
    Property* p = prop(c);
    sprite_of(c)->set_enabled(false);
    p->pro = 0;
    c->set_local_position(p->position);
  }
  current_obj = nullptr;
}

void register_edge_launcher_components() {
  register_once([] {
    register_puzzle_common();
    static const std::vector<EdgeLauncherData> copies = [] {
      EdgeLauncherData d;
      d.name = "Swap_Move3_G2_L1";
      d.clue.iobj_conditions = "";
      d.row_cnt = 4;
      d.level_arr = {1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1};
      d.btn = {1, 2, 3, 4, 8, 10, 12, 13, 15};
      // The shots add up to 13, and the board has 13 open cells (16 less the blocks 5, 10 and 11),
      // so every shot is needed.
      d.clk_cnt = {1, 2, 1, 3, 1, 1, 2, 1, 1};
      return std::vector<EdgeLauncherData>{d};
    }();
    register_copies(copies, copies_of<Swap_Move3, EdgeLauncherData>("Swap_Move3", launcher_faults));
  });
}

}  // namespace er
