/*
 * A board whose 2 x 2 blocks of pieces are turned under a movable cursor. setup checks the scene
 * values, numbers pieces and blocks and builds the cell cycles; a tap then goes through click_fun
 * to cursor_move, which picks the block, or to turn and move_fun, which shift its pieces. A
 * piece's cell is the val of its Property, changed at once while the tween catches up, and
 * check_fun compares it with the answer once the turn time is over. move_fun raises press and
 * check_fun or reset_board drops it, so turns do not overlap.
 */
#include "puzzles/grid_rotator/grid_rotator.h"

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/motion/tween.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/grid.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

// move_fun uses this both as the slide time and as the delay of chk_fun, so the check comes as the
// pieces arrive and the glows do not light under moving pieces.
constexpr float kTurn = 0.5f;
constexpr float kPulse = 0.2f;
// Glide time of the cursor and also the delay before OnPosition, so the arrows change when the
// cursor reaches its block.
constexpr float kCursor = 0.2f;

// The cycle lists of one copy, shared by its boards.
struct Cycles {
  std::vector<std::vector<int>> main_arr;
};

// cycle returns a reference, so a block number out of range needs an empty list that outlives the
// call.
const std::vector<int> kNoCycle;

GridRotatorData copy(const char* name, bool strict = false) {
  GridRotatorData d;
  d.name = name;
  d.clue.self_puzzle = true;
  d.clue.iobj_conditions = "";
  d.strict_answer = strict;
  return d;
}

const std::vector<GridRotatorData>& copies() {
  static const std::vector<GridRotatorData> t = {
      copy("move_puzzle2_G1_L17"), copy("move_puzzle2_G1_L6"),  copy("move_puzzle2_G3_L1"),
      copy("move_puzzle2_G3_L20"), copy("move_puzzle2_G5_L17"), copy("move_puzzle2_G6_L1", true)};
  return t;
}

// An unknown id still yields Up, so the caller must test ok before it uses the direction.
GridDir arrow_dir(const std::string& id, bool& ok) {
  ok = true;
  if (id == "right") return GridDir::Right;
  if (id == "left") return GridDir::Left;
  if (id == "top") return GridDir::Up;
  if (id == "bot") return GridDir::Down;
  ok = false;
  return GridDir::Up;
}

}  // namespace

move_puzzle2::move_puzzle2(const GridRotatorData& d) : strict_answer_(d.strict_answer) {
  set_clue(d.clue);
  rules_.gate = PuzzleRules::Gate::SelfPuzzle;
  rules_.opening_test_fun = false;
  rules_.skip_offer = PuzzleRules::SkipOffer::Direct;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
  rules_.keep_refused_skip = true;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

// cursor_move and move_fun invoke "OnPosition" and "chk_fun" by these strings, so a name changed
// here must change there too. Note that chk_fun is bound to check_fun.
void move_puzzle2::describe(Describe<move_puzzle2>& d) {
  d.field("total_objects", &move_puzzle2::total_objects)
      .field("object_row_count", &move_puzzle2::object_row_count)
      .field("answer", &move_puzzle2::answer)
      .field("selfpuzzle", &Puzzle::self_puzzle)
      .field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions)
      .op("set_path", &move_puzzle2::set_path)
      .op("OnPosition", &Puzzle::held<&move_puzzle2::OnPosition>)
      .op("move_fun", &Puzzle::held<&move_puzzle2::move_fun>)
      .op("chk_fun", &Puzzle::held<&move_puzzle2::check_fun>);
}

// ------------------------------------------------------------ the board

GameObject* move_puzzle2::piece(int i) const {
  return i >= 1 && i <= total_objects ? board_root().find_child(numbered("b", i)) : nullptr;
}

Property* move_puzzle2::piece_prop(int i) const {
  GameObject* p = piece(i);
  return p ? p->get_component<Property>() : nullptr;
}

GameObject* move_puzzle2::glow(int i) const {
  GameObject* p = piece(i);
  return p ? p->find_child("glow") : nullptr;
}

GameObject* move_puzzle2::marker(int k) const {
  return k >= 1 && k <= total_buttons ? board_root().find_child(numbered("btn", k)) : nullptr;
}

GameObject* move_puzzle2::part(const char* path) const { return board_root().find(path); }

const std::vector<int>& move_puzzle2::cycle(int k) const {
  const auto& m = class_wide<Cycles>(*this).main_arr;
  return k >= 1 && k < static_cast<int>(m.size()) ? m[static_cast<std::size_t>(k)] : kNoCycle;
}

bool move_puzzle2::board_sound() {
  const std::string me = type_name() + ": ";
  const int n = total_objects, r = object_row_count;
  // r < 2 is tested first, so a width of 0 does not reach n % r. The smallest board that passes is
  // r = 2 with n = 4, a single block; r = 3 with n = 8 fails on the remainder.
  if (r < 2 || n < 2 * r || n % r != 0) {
    log_error(me + "total_objects " + std::to_string(n) + " and object_row_count " + std::to_string(r) +
              " make no board of at least 2 x 2");
    return false;
  }
  // Blocks overlap, so there is one fewer than the pieces in each direction. An 8 x 8 board has 7
  // * 7 = 49 and passes; 9 x 8 has 8 * 7 = 56 and does not.
  if ((r - 1) * (n / r - 1) > kMaxBlocks) {
    log_error(me + "the board has more than " + std::to_string(kMaxBlocks) + " blocks");
    return false;
  }
  return true;
}

// One cell number per piece; an answer that is not one is logged and left
// empty, so only a skip solves the board.
void move_puzzle2::read_answer() {
  answer_arr.clear();
  answer_set_ = false;
  if (answer.empty()) return;
  std::string text = answer;
  // A copy that is not strict accepts one closing comma, as in "2,1,4,3,"; a strict one hands the
  // comma on to the parser. The empty answer has already returned, which back() relies on.
  if (!strict_answer_ && text.back() == ',') text.pop_back();
  const auto parsed = parse_int_list(text);
  const std::string me = type_name() + ": answer \"" + answer + "\" ";
  if (!parsed) {
    log_error(me + "is not a list of numbers; only the skip solves the board");
    return;
  }
  if (static_cast<int>(parsed->size()) != total_objects) {
    log_error(me + "has " + std::to_string(parsed->size()) + " cells for " + std::to_string(total_objects) +
              " pieces; only the skip solves the board");
    return;
  }
  for (int c : *parsed)
    if (c < 1 || c > total_objects) {
      log_error(me + "names cell " + std::to_string(c) + ", outside 1.." + std::to_string(total_objects) +
                "; only the skip solves the board");
      return;
    }
  // Stored only after all checks have passed, so check_fun can index answer_arr by piece whenever
  // it is not empty.
  answer_arr = *parsed;
  answer_set_ = true;
}

// An early return leaves playing_ false, and that shuts off taps, resets and the win for a board
// with a part missing. For n = 9 and r = 3 there are 2 blocks per row and 2 * (3 - 1) = 4 in
// total.
void move_puzzle2::setup() {
  playing_ = false;
  if (!board_sound()) return;
  const int n = total_objects, r = object_row_count;
  button_row_cnt = r - 1;
  total_buttons = button_row_cnt * (n / r - 1);
  read_answer();
  log_info("Total button cnt........" + std::to_string(total_buttons) + "......total button row cnt......." +
           std::to_string(button_row_cnt));
  const std::string me = type_name() + ": ";
  // The extra slot lets pieces count from 1. start_pos_ is also the table of cell positions: piece
  // i starts on cell i, so move_fun reads start_pos_[to] as the place of cell `to`.
  start_pos_.assign(static_cast<std::size_t>(n) + 1, Vec3{});
  start_scale_.assign(static_cast<std::size_t>(n) + 1, Vec3{});
  for (int i = 1; i <= n; ++i) {
    GameObject* p = piece(i);
    if (!p) {
      log_error(me + "no piece b" + std::to_string(i));
      return;
    }
    Property* pp = p->get_or_add_component<Property>();
    const GridCell rc = grid_cell(i, r);
    pp->val = i;
    pp->row = rc.row;
    pp->col = rc.col;
    start_pos_[static_cast<std::size_t>(i)] = p->local_position();
    start_scale_[static_cast<std::size_t>(i)] = p->local_scale();
  }
  for (int k = 1; k <= total_buttons; ++k) {
    GameObject* m = marker(k);
    if (!m) {
      log_error(me + "no block marker btn" + std::to_string(k));
      return;
    }
    Property* mp = m->get_or_add_component<Property>();
    mp->val = k;
    mp->pro = 1;
  }
  for (const char* path : {"button", "button/bg", "button/right", "button/left", "button/top", "button/bot"})
    if (!part(path)) {
      log_error(me + "no cursor part " + path);
      return;
    }
  GameObject* bg = part("button/bg");
  bg_scale_ = bg->local_scale();
  current_btn_number = 1;
  bg->get_or_add_component<Property>()->val = current_btn_number;
  // Must come before the calls below: OnPosition and set_path return early while playing_ is
  // false, which would leave the arrows as they were and the cycles empty.
  playing_ = true;
  OnPosition();
  place_cursor();
  set_path();
}

// Block k's cells clockwise from the top left, each a step on the grid.
void move_puzzle2::set_path() {
  auto& m = class_wide<Cycles>(*this).main_arr;
  // The store is class-wide, so this replaces the lists for the other boards of the same copy as
  // well. Slot 0 stays empty so that block k is found at k.
  m.assign(static_cast<std::size_t>(total_buttons) + 1, {});
  if (!playing_) return;
  const int r = object_row_count, n = total_objects;
  for (int k = 1; k <= total_buttons; ++k) {
    // A block has the same row and column among the blocks as its top left cell has among the
    // pieces. With n = 9 and r = 3, block 4 is the second of the second row, so its top left is
    // cell 5 and its list is 0, 5, 6, 9, 8, 5.
    const GridCell b = grid_cell(k, button_row_cnt);
    const int tl = grid_index(b, r, n);
    const int tr = grid_step(tl, GridDir::Right, r, n);
    const int br = grid_step(tr, GridDir::Down, r, n);
    const int bl = grid_step(tl, GridDir::Down, r, n);
    m[static_cast<std::size_t>(k)] = {0, tl, tr, br, bl, tl};
  }
}

// The cursor at once on its block's marker.
void move_puzzle2::place_cursor() {
  GameObject* cursor = part("button");
  if (GameObject* m = marker(current_btn_number); cursor && m) cursor->set_local_position(m->local_position());
}

// The arrows that lead to another block show.
void move_puzzle2::OnPosition() {
  if (!playing_) return;
  const struct {
    const char* path;
    GridDir d;
  } arrows[] = {{"button/right", GridDir::Right},
                {"button/left", GridDir::Left},
                {"button/top", GridDir::Up},
                {"button/bot", GridDir::Down}};
  // grid_step gives 0 where there is no neighbour. With 2 x 2 blocks and the cursor on block 1,
  // right and bot show while left and top hide.
  for (const auto& a : arrows)
    if (GameObject* o = part(a.path))
      o->set_active(grid_step(current_btn_number, a.d, button_row_cnt, total_buttons) != 0);
}

// ------------------------------------------------------------ taps

void move_puzzle2::click_fun() {
  GameObject* t = current_target.get();
  if (!t || !playing_) return;
  // The centre is known by "bg" anywhere in its name, and this is tested before the Property, so
  // the name of an arrow must not contain it.
  if (t->name().find("bg") != std::string::npos) {
    turn();
    return;
  }
  if (const Property* p = t->get_component<Property>()) cursor_move(p->id);
}

// The block comes from the val on the cursor's centre, which setup and cursor_move keep equal to
// current_btn_number. While press is up the sound and the pulse still play, but move_fun returns
// before it moves a piece.
void move_puzzle2::turn() {
  GameObject* bg = current_target.get();
  const Property* bp = bg->get_component<Property>();
  const int k = bp ? bp->val : 0;
  if (k < 1 || k > total_buttons) {
    log_error(type_name() + ": the cursor's centre names block " + std::to_string(k) + ", outside 1.." +
              std::to_string(total_buttons));
    return;
  }
  move = false;
  count1 = 1;
  Global::Play_Sound("clk_snd");
  st = k;
  // pro is 1 for a piece that has not moved in this turn and 2 once move_fun has moved it, so the
  // marks of the last turn are cleared first.
  for (int i = 1; i <= total_objects; ++i)
    if (Property* p = piece_prop(i)) p->pro = 1;
  // Worked out from the scale saved at setup, not the current one, so a tap in the middle of a
  // pulse does not make the centre grow further.
  const Vec3 up{bg_scale_.x * 1.2f, bg_scale_.y * 1.2f, bg_scale_.z};
  tweens().sequence(bg).append(tweens().scale(bg, up, kPulse)).append(tweens().scale(bg, bg_scale_, kPulse));
  move_fun();
}

// Arrows lead only to a block of the board, whatever arrows still show.
void move_puzzle2::cursor_move(const std::string& id) {
  bool arrow = false;
  const GridDir d = arrow_dir(id, arrow);
  // The number changes at once and the cursor glides after it, so a second arrow tap during the
  // glide steps on from the new block. At an edge grid_step gives 0 and the number stays.
  if (arrow)
    if (const int to = grid_step(current_btn_number, d, button_row_cnt, total_buttons)) current_btn_number = to;
  if (GameObject* bg = part("button/bg")) bg->get_or_add_component<Property>()->val = current_btn_number;
  GameObject* cursor = part("button");
  if (GameObject* m = marker(current_btn_number); cursor && m)
    tweens().move_local(cursor, m->local_position(), kCursor);
  invoke("OnPosition", kCursor);
}

// Each piece of the block steps one place along its cycle; the check
// follows when the cycle is done.
void move_puzzle2::move_fun() {
  log_info("move");
  if (press) return;
  const std::vector<int>& l = cycle(st);
  // For the list 0, 5, 6, 9, 8, 5 count1 runs from 1 to 4 and the moves are 5 to 6, 6 to 9, 9 to 8
  // and 8 to 5. An empty list makes no move.
  while (count1 + 1 < static_cast<int>(l.size())) {
    const int from = l[static_cast<std::size_t>(count1)];
    int i = 1;
    for (; i <= total_objects; ++i) {
      const Property* p = piece_prop(i);
      // After the first move two pieces have val 6, the one just moved and the one still to go.
      // pro tells them apart; without it the same piece could be carried on round the block.
      if (p && p->val == from && p->pro == 1) break;
    }
    ++count1;
    // No unmoved piece stands on this cell, so the step is passed over; count1 has already gone
    // up, so the loop still ends.
    if (i > total_objects) continue;
    const int to = l[static_cast<std::size_t>(count1)];
    Property* p = piece_prop(i);
    p->val = to;
    p->pro = 2;
    const Vec3 at = start_pos_[static_cast<std::size_t>(to)];
    tweens().move_local(piece(i), {at.x, at.y, 0}, kTurn);
    log_info("move");
  }
  press = true;
  invoke("chk_fun", kTurn);
}

// ------------------------------------------------------------ the check

void move_puzzle2::check_fun() {
  for (int j = 1; j <= total_objects; ++j)
    if (GameObject* g = glow(j)) g->set_active(false);
  const bool open = clue_holds();
  int count = 0;
  std::string text;
  for (int l = 1; l <= total_objects; ++l) {
    const Property* p = piece_prop(l);
    if (!p) continue;
    text += std::to_string(p->val) + ",";
    // Without a stored answer no piece is counted, so count stays 0 and finish_check receives
    // false.
    if (answer_arr.empty()) {
      if (strict_answer_ && !answer_set_) log_info("Please set the answer array");
      continue;
    }
    const int want = answer_arr[static_cast<std::size_t>(l - 1)];
    const std::string tag = "...........b" + std::to_string(l);
    if (p->id == "no") {
      ++count;
      log_info("This is not check" + tag);
    } else if (p->val == want) {
      ++count;
      // clue_holds only decides whether the glow shows; the piece counts either way.
      if (GameObject* g = glow(l)) g->set_active(open);
      log_info("This is ans correct" + tag);
    } else if (!p->id.empty() && p->id != "0") {
      // Pieces with one id stand in for each other. If pieces 2 and 3 share an id and piece 2
      // belongs on cell 5, piece 3 standing there counts for piece 2, and it is piece 3 that
      // glows. The break keeps the gain at one.
      for (int i = 1; i <= total_objects; ++i) {
        const Property* q = piece_prop(i);
        if (q && q->id == p->id && q->val == want) {
          log_info("This is ans id based" + tag);
          ++count;
          if (GameObject* g = glow(i)) g->set_active(open);
          break;
        }
      }
    }
  }
  log_info("ans..." + text);
  log_info("cnt..." + std::to_string(count));
  press = false;
  // A piece adds at most one to count, so the total is reached only when each of them is
  // satisfied.
  finish_check(playing_ && count >= total_objects);
}

// The hiding step: pieces on their own cells, the cursor on its block's
// marker with that block's arrows, no glow, and no turn waiting for its check.
void move_puzzle2::reset_board() {
  if (!playing_) return;
  for (int i = 1; i <= total_objects; ++i) {
    GameObject* p = piece(i);
    Property* pp = piece_prop(i);
    if (!p || !pp) continue;
    // Position and val have to go back together: move_fun and check_fun read only val, so a piece
    // moved home with its old val would be turned and judged as if it stood elsewhere.
    p->set_local_position(start_pos_[static_cast<std::size_t>(i)]);
    p->set_local_scale(start_scale_[static_cast<std::size_t>(i)]);
    pp->val = i;
    pp->pro = 1;
    if (GameObject* g = glow(i)) g->set_active(false);
  }
  place_cursor();
  if (GameObject* bg = part("button/bg")) bg->set_local_scale(bg_scale_);
  OnPosition();
  press = false;
}

void register_grid_rotator_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(copies(), copies_of<move_puzzle2, GridRotatorData>("move_puzzle2"));
  });
}

}  // namespace er
