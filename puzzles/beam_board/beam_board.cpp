/*
 * Traces a beam over a numbered grid of turnable tiles, draws it as a line and tests where it
 * ends. setup records the cells and their start poses and sets ready_, which guards taps, the beam
 * and the reset. A tap changes a tile's angle and calls line_fun, which runs walk, draw and
 * check_fun in that order, because walk fills position_arr and the other two read it.
 * Property::pro is the angle the logic uses, apart from the picture that may still be turning. A
 * second component animates the texture and opacity of the line on its own object.
 */
#include "puzzles/beam_board/beam_board.h"

#include <cmath>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/capped_step.h"
#include "puzzles/common/flip_book.h"
#include "puzzles/common/pieces.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

constexpr float kTurn = 0.2f;
constexpr float kPulseStep = 0.05f;
constexpr float kAlphaLow = 0.8f;
constexpr float kAlphaHigh = 1.0f;

// Directions of the walk, by the angle of the tile that sends the beam.
enum class Dir { Right, Up, Left, Down };

// Gives false and leaves out unchanged for an angle other than these four, 360 and -90 included;
// walk then lets the beam keep its direction.
bool dir_of_angle(int angle, Dir& out) {
  switch (angle) {
    case 0: out = Dir::Right; return true;
    case 90: out = Dir::Up; return true;
    case 180: out = Dir::Left; return true;
    case 270: out = Dir::Down; return true;
    default: return false;
  }
}

BeamBoardData beam(std::string name, int total, int row, bool from_scene) {
  BeamBoardData d;
  d.name = std::move(name);
  d.clue.self_puzzle = true;
  d.clue.iobj_conditions = "";
  d.total_objects = total;
  d.row_cont = row;
  d.size_from_scene = from_scene;
  return d;
}

// The upper bound comes from position_arr, which has room for entries 1 to 99, and the row length
// is a divisor in walk, so it may not be 0. 49 cells in rows of 7 give an empty string, 100 cells
// give a fault text.
std::string size_faults(int total, int row) {
  if (total < 1 || total > laser_light_puzzle::kMaxCells)
    return std::to_string(total) + " cells (1.." + std::to_string(laser_light_puzzle::kMaxCells) + ")";
  if (row < 1 || row > total) return std::to_string(row) + " cells per row (1.." + std::to_string(total) + ")";
  return {};
}

// Opacity steps kept on whole hundredths, so the pulse meets its bounds exactly.
float hundredths(float v) { return std::round(v * 100.0f) / 100.0f; }

}  // namespace

std::vector<std::string> beam_board_faults(const BeamBoardData& d) {
  std::string f = size_faults(d.total_objects, d.row_cont);
  if (f.empty()) return {};
  return {f};
}

// The table is static because a board keeps a reference to its record in rec_, so the record has
// to outlive the board.
const std::vector<BeamBoardData>& beam_board_copies() {
  static const std::vector<BeamBoardData> t = {
      beam("laser_light_puzzle", 49, 7, true),
      beam("laser_light_puzzle_G2_L2", 54, 9, false),
      beam("laser_light_puzzle_G1_L12", 25, 5, false),
  };
  return t;
}

// The skip offered through skip_visible at once, solved 0.1 s after it is
// paid; the view closes 0.3 s after a solve, only while a view is open; the
// board keeps its state under an item close-up.
laser_light_puzzle::laser_light_puzzle(const BeamBoardData& d)
    : total_objects(d.total_objects), row_cont(d.row_cont), rec_(d) {
  set_clue(d.clue);
  rules_.gate = PuzzleRules::Gate::SelfPuzzle;
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
  rules_.keep_refused_skip = true;
  rules_.success_delay = 0.3f;
  rules_.door_sound = true;
  rules_.hand_over = PuzzleRules::HandOver::WhileZoom;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

void laser_light_puzzle::describe(Describe<laser_light_puzzle>& d) {
  d.field("total_objects", &laser_light_puzzle::total_objects)
      .field("row_cont", &laser_light_puzzle::row_cont)
      .field("top_posY", &laser_light_puzzle::top_posY)
      .field("bot_posY", &laser_light_puzzle::bot_posY)
      .field("left_posX", &laser_light_puzzle::left_posX)
      .field("right_posX", &laser_light_puzzle::right_posX)
      .field("line_start_pos", &laser_light_puzzle::line_start_pos)
      .field("chk_count", &laser_light_puzzle::chk_count)
      .field("final_rotation", &laser_light_puzzle::final_rotation)
      .field("final_position", &laser_light_puzzle::final_position)
      .field("selfpuzzle", &Puzzle::self_puzzle)
      .field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions);
}

GameObject* laser_light_puzzle::cell(int n) const { return ready_ ? cells_.at(n) : nullptr; }

Property* laser_light_puzzle::prop(int n) const { return ready_ ? cells_.prop(n) : nullptr; }

// A cell counts as a mirror while its sprite renderer is enabled; the beam passes straight over
// other cells and taps on them do nothing.
bool laser_light_puzzle::is_tile(const GameObject* c) const {
  const auto* sr = c ? c->get_component<SpriteRenderer>() : nullptr;
  return sr && sr->enabled();
}

LineRenderer* laser_light_puzzle::beam_line() const {
  return start_ ? start_->get_component<LineRenderer>() : nullptr;
}

// Counts the entries before the first 0 and stays inside the array: 4, 5, 12, 0 gives 3.
int laser_light_puzzle::reached() const {
  int m = 0;
  while (m + 1 <= total_objects && m + 1 <= kMaxCells && position_arr[static_cast<std::size_t>(m + 1)] != 0) ++m;
  return m;
}

void laser_light_puzzle::setup() {
  const std::string me = type_name() + ": ";
  // A copy with a fixed size puts its own numbers back before the size is tested, so a wrong scene
  // value cannot disable it.
  if (!rec_.size_from_scene && (total_objects != rec_.total_objects || row_cont != rec_.row_cont)) {
    log_error(me + "the board is " + std::to_string(rec_.total_objects) + " cells in rows of " +
              std::to_string(rec_.row_cont) + "; the scene's size is ignored");
    total_objects = rec_.total_objects;
    row_cont = rec_.row_cont;
  }
  // Returning here leaves ready_ false, so cell and prop give nullptr and the tap, beam and reset
  // methods return early.
  if (const std::string f = size_faults(total_objects, row_cont); !f.empty()) {
    log_error(me + f + "; the board takes no taps");
    return;
  }
  cells_.collect(board_root(), total_objects, [](int n) { return numbered("b", n); }, me);
  // One entry more than there are cells, so that starts_ is indexed by cell number; entry 0 is
  // unused.
  starts_.assign(static_cast<std::size_t>(total_objects) + 1, CellStart{});
  ready_ = true;
  for (int n = 1; n <= total_objects; ++n) {
    GameObject* c = cell(n);
    Property* p = prop(n);
    if (!c || !p) continue;
    p->val = n;
    const auto* sr = c->get_component<SpriteRenderer>();
    CellStart& s = starts_[static_cast<std::size_t>(n)];
    s = {c->local_position(), c->local_scale(), c->local_euler_angles(), sr ? sr->sorting_order : 0};
    p->position = s.position;
    p->scale = s.scale;
    p->rotation = s.rotation;
    p->sort_order = s.sort_order;
    if (!is_tile(c)) continue;
    give_tap_area(*c);
    // An angle read back as 89.99 must become 90: a plain cast would give 89, which matches no
    // direction. rot_val keeps this start angle for reset_board.
    const float z = std::nearbyint(s.rotation.z);
    p->pro = static_cast<int>(z);
    p->rot_val = z;
  }
  start_ = board_root().find_child("start");
  if (LineRenderer* l = beam_line()) {
    l->set_position_count(total_objects);
    l->set_position(0, start_->position());
  } else {
    log_error(me + "no start with a line");
  }
  line_fun();
}

// A quarter turn of a tile of this board; the beam follows the new angle at
// once, while the tile is still turning.
void laser_light_puzzle::click_fun() {
  GameObject* t = current_target.get();
  if (!t || !ready_) return;
  Property* p = t->get_component<Property>();
  // The last test makes sure that this board holds this very object under that number, so a
  // foreign object with a Property is ignored.
  if (!p || !is_tile(t) || p->val < 1 || cell(p->val) != t) return;
  const auto turn = dial::capped_turn(p->pro, rot_angle, p->pos);
  // pro takes the final angle before the tween starts, and walk reads pro, not the transform. The
  // tile's earlier tween is ended first, so that two turns do not pull at the same angle.
  p->pro = turn.value;
  tweens().kill(t, true);
  if (turn.capped) t->set_local_euler_angles({0, 0, 0});
  tweens().local_rotate(t, Vec3{0, 0, static_cast<float>(turn.value)}, kTurn, RotateMode::Fast);
  line_fun();
}

// Follows the beam cell by cell and writes the tiles it reaches to position_arr in order. have_box
// marks a tile this beam has already used, so a second crossing goes straight through, with no
// turn and no new entry.
void laser_light_puzzle::walk() {
  // The last beam's traces must go first: an old have_box would make a tile look used, and old
  // entries past the new end would count as reached.
  for (int n = 1; n <= total_objects; ++n) {
    if (Property* p = prop(n)) p->have_box = 0;
    position_arr[static_cast<std::size_t>(n)] = 0;
  }
  int c = line_start_pos;
  Dir dir = Dir::Right;
  int i = 1;
  // Every step moves straight on or reaches a new tile, so the walk ends;
  // the bound only guards against a board that breaks that.
  for (int guard = 0; guard < (kMaxCells + 2) * (kMaxCells + 2); ++guard) {
    GameObject* o = c >= 1 && c <= total_objects ? cell(c) : nullptr;
    Property* p = o ? prop(c) : nullptr;
    if (p && is_tile(o) && p->have_box == 0 && i <= kMaxCells) {
      p->have_box = 1;
      position_arr[static_cast<std::size_t>(i++)] = c;
      current_rotation = p->pro;
      c = p->val;
      dir_of_angle(p->pro, dir);
    }
    // A sideways beam stops at the end of its row, since the next number lies in another row. In
    // rows of 7, moving right stops at 7 (7 % 7 is 0) and moving left stops at 8 ((8 - 1) % 7 is
    // 0).
    switch (dir) {
      case Dir::Right:
        if (c % row_cont == 0 || c >= total_objects) return;
        c += 1;
        break;
      case Dir::Left:
        if (c - 1 < 0 || (c - 1) % row_cont == 0) return;
        c -= 1;
        break;
      case Dir::Up:
        // Above the top row c is 0 or less and names no cell. In rows of 7, a beam going up from 3
        // gets -4 and returns on the next pass; from 7 it gets 0, then -7, then returns.
        if (c < 0) return;
        c -= row_cont;
        break;
      case Dir::Down:
        if (c > total_objects) return;
        c += row_cont;
        break;
    }
    // Ends a beam that leaves the bottom row: 45 + 7 is 52, past the 49 cells.
    if (c > total_objects) return;
  }
}

// Point 0 is the start, then come the tiles in beam order, then the exit. The line has a fixed
// number of points, so the spare ones are stacked on the exit, where they add no length: with 3
// tiles reached on a board of 49, points 1 to 3 are tiles and 4 to 48 are the exit.
void laser_light_puzzle::draw() {
  LineRenderer* l = beam_line();
  if (!l) return;
  if (l->position_count() != total_objects) l->set_position_count(total_objects);
  const Vec3 from = start_->position();
  l->set_position(0, from);
  // A beam that reaches no tile has no last tile to leave from: it draws nothing.
  if (position_arr[1] == 0) {
    for (int k = 1; k < total_objects; ++k) l->set_position(k, from);
    return;
  }
  Vec3 exit{};
  bool have_exit = false;
  for (int k = 1; k < total_objects; ++k) {
    const int n = position_arr[static_cast<std::size_t>(k)];
    if (n != 0 && !have_exit) {
      GameObject* c = cell(n);
      l->set_position(k, c ? c->position() : from);
      continue;
    }
    if (!have_exit) {
      have_exit = true;
      const int t = position_arr[static_cast<std::size_t>(k - 1)];
      GameObject* c = cell(t);
      const Property* p = prop(t);
      // The exit keeps the last tile's position and replaces one axis with the edge value, so the
      // final stretch runs straight: at 90 degrees x stays and y becomes top_posY.
      exit = c ? c->position() : from;
      if (p) {
        current_rotation = p->pro;
        switch (p->pro) {
          case 0: exit.x = right_posX; break;
          case 90: exit.y = top_posY; break;
          case 180: exit.x = left_posX; break;
          case 270: exit.y = bot_posY; break;
          default: break;
        }
      }
    }
    l->set_position(k, exit);
  }
}

void laser_light_puzzle::line_fun() {
  if (!ready_) return;
  walk();
  draw();
  check_fun();
}

// Scores one point for each tile reached and one for leaving from final_position at
// final_rotation, and needs chk_count + 1. With chk_count 12, twelve tiles and the right exit make
// 13 and solve the board; twelve with a wrong exit do not, while thirteen tiles do with any exit.
void laser_light_puzzle::check_fun() {
  if (!ready_) return;
  int count = 0;
  if (!skip_val) {
    int last = -1;
    for (int k = 1; k <= total_objects; ++k) {
      const int n = position_arr[static_cast<std::size_t>(k)];
      if (n == 0) {
        // The entry before the first 0 is the last tile. When no tile is reached, k is 1 and this
        // reads the unused entry 0, whose 0 the test below turns away.
        last = position_arr[static_cast<std::size_t>(k - 1)];
        log_info("Last position............" + std::to_string(last));
        break;
      }
      ++count;
      log_info("current position............" + std::to_string(n) + "......a......." + std::to_string(k) +
               "......count........" + std::to_string(count));
    }
    // With no tile reached there is no last tile to test.
    if (last > 0) {
      const Property* p = prop(last);
      if (p && last == final_position && p->pro == final_rotation) ++count;
    }
  }
  log_info("cnt..." + std::to_string(count));
  finish_check(count >= chk_count + 1);
}

// Every cell back to its start record and the beam drawn for it; the win
// test is not run again (a paid skip would repeat the success).
void laser_light_puzzle::reset_board() {
  if (!ready_) return;
  for (int n = 1; n <= total_objects; ++n) {
    GameObject* c = cell(n);
    Property* p = prop(n);
    if (!c || !p) continue;
    const CellStart& s = starts_[static_cast<std::size_t>(n)];
    c->set_local_position(s.position);
    c->set_local_scale(s.scale);
    c->set_local_euler_angles(s.rotation);
    // pro has to agree with the restored transform, or the beam drawn below would not fit the
    // tiles on show.
    p->pro = static_cast<int>(p->rot_val);
    p->val = n;
    if (auto* sr = c->get_component<SpriteRenderer>()) sr->sorting_order = s.sort_order;
  }
  walk();
  draw();
}

// ------------------------------------------------------------ the line's look

void laser_light_Line::describe(Describe<laser_light_Line>& d) {
  d.field("fix_line", &laser_light_Line::fix_line)
      .field("textures", &laser_light_Line::textures)
      .field("fix_textures", &laser_light_Line::fix_textures)
      .field("fps", &laser_light_Line::fps);
}

void laser_light_Line::awake() { lineRenderer = game_object().get_component<LineRenderer>(); }

void laser_light_Line::update() {
  // Texture and opacity share this timer, so the pulse keeps to fps and not to the game's frame
  // rate.
  if (!flip_book_due(fpsCounter, fps, world().time().delta_time)) return;
  AnimateTexture();
  UpdateAlpha();
}

void laser_light_Line::AnimateTexture() {
  flip_book_next(animationStep, fix_line ? fix_textures : textures, lineRenderer.get());
}

// One pulse runs 0.8, 0.85, 0.9, 0.95, 1 and back, 8 steps in all, or about 0.27 s at 30 fps. The
// value goes on changing even when there is no line to show it.
void laser_light_Line::UpdateAlpha() {
  if (increasing) {
    alpha = hundredths(alpha + kPulseStep);
    if (alpha >= kAlphaHigh) {
      alpha = kAlphaHigh;
      increasing = false;
    }
  } else {
    alpha = hundredths(alpha - kPulseStep);
    if (alpha <= kAlphaLow) {
      alpha = kAlphaLow;
      increasing = true;
    }
  }
  if (!lineRenderer) return;
  lineRenderer->start_color.a = alpha;
  lineRenderer->end_color.a = alpha;
}

void register_beam_board_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(beam_board_copies(),
                    copies_of<laser_light_puzzle, BeamBoardData>("laser_light_puzzle", beam_board_faults));
    // The line look has no records to make copies from, so it is added to the registry directly
    // with its own factory.
    component_registry().add("laser_light_Line", laser_light_Line::class_desc(),
                             [] { return std::unique_ptr<Component>(new laser_light_Line()); });
  });
}

}  // namespace er
