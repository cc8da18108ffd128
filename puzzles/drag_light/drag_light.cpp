/*
 * Lets pieces be dragged onto a grid, where each one lights its row and column, and reports
 * success once enough cells glow. Every piece runs its own component, but the cell and piece
 * tables and the skip flag sit in one Shared record per board. The Property values tie things
 * together: a cell's pro counts the pieces lighting it, and pos links a piece with the cell it
 * occupies. A drag lifts the piece and takes its light back, a release drops it or sends it home,
 * and then the glowing cells are counted.
 */
#include "puzzles/drag_light/drag_light.h"

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/float_text.h"
#include "platform/core/log.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/pointer_events.h"
#include "platform/motion/tween.h"
#include "puzzles/common/grid.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

// Seconds a released piece takes to glide home.
constexpr float kHome = 0.3f;

// Joins the groups into one list, row after row. The grouping is only for reading: a group of the
// wrong length is not noticed here, though light_board_faults compares the total with the cell
// count.
std::vector<int> rows(std::initializer_list<std::initializer_list<int>> groups) {
  std::vector<int> out;
  for (const auto& g : groups) out.insert(out.end(), g.begin(), g.end());
  return out;
}

DragLightData copy(std::string name, int row_count, int total_objects, int total_boxes, int ans_chk_cnt,
                   std::vector<int> col_arr) {
  DragLightData d;
  d.name = std::move(name);
  // The braces fill LightBoard in the order of its members, and four of them are plain ints, so
  // reordering those fields would silently mix up the numbers.
  d.board = {row_count, total_objects, total_boxes, ans_chk_cnt, std::move(col_arr)};
  return d;
}

std::vector<std::string> faults(const DragLightData& d) { return light_board_faults(d.board); }

}  // namespace

// The first number is the cells in one row, so 7, 5, 35 means five rows of seven with five pieces.
// In these records the last number equals the count of ones in the grid (6+6+7+5+7 = 31 for that
// board), so every open cell has to be lit. Changing a 0 or 1 means changing that number too.
const std::vector<DragLightData>& drag_light_copies() {
  static const std::vector<DragLightData> t = {
      copy("drag_hit_puzzle_G3_L10", 6, 6, 36, 30,
           rows({{1, 1, 1, 1, 1, 1}, {1, 0, 1, 1, 0, 1}, {1, 1, 0, 1, 1, 1},
                 {1, 1, 1, 0, 1, 1}, {1, 0, 1, 1, 0, 1}, {1, 1, 1, 1, 1, 1}})),
      copy("drag_hit_puzzle_G3_L12", 6, 6, 36, 30,
           rows({{1, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 0}, {1, 1, 0, 1, 1, 1},
                 {1, 1, 1, 0, 1, 1}, {0, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1}})),
      copy("drag_hit_puzzle_G3_L17", 6, 6, 36, 29,
           rows({{1, 0, 1, 1, 0, 1}, {1, 1, 1, 1, 1, 1}, {0, 1, 0, 1, 1, 1},
                 {1, 1, 1, 1, 1, 1}, {1, 1, 0, 1, 1, 0}, {1, 1, 1, 0, 1, 1}})),
      copy("drag_hit_puzzle_G3_L2", 7, 5, 35, 31,
           rows({{1, 1, 1, 1, 1, 1, 0}, {1, 1, 0, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1},
                 {1, 1, 1, 0, 0, 1, 1}, {1, 1, 1, 1, 1, 1, 1}})),
      copy("drag_hit_puzzle_G8_L2", 9, 7, 54, 43,
           rows({{0, 1, 1, 1, 0, 1, 1, 1, 0}, {1, 1, 0, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 0, 1},
                 {1, 1, 1, 0, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 0, 1, 0}, {0, 1, 1, 1, 1, 1, 1, 1, 0}})),
  };
  return t;
}

// What the pieces of one board share.
struct drag_hit_puzzle::Shared {
  // Set by the first setup to run; until then presses are ignored.
  bool ready = false;
  bool skip_static = false;
  std::vector<Ref<GameObject>> cells;   // 1..N
  std::vector<Ref<GameObject>> pieces;  // 1..P
};

// The skip shows at once and solves 0.1 s after it is paid; no clue gate,
// no test overlay, no wrong moves; the board resets whenever it hides.
drag_hit_puzzle::drag_hit_puzzle(const DragLightData& d) : board_(d.board) {
  set_clue(d.clue);
  rules_.gate_move = true;
  rules_.gate_zoom = true;
  rules_.gate = PuzzleRules::Gate::None;
  rules_.opening_test_fun = false;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
  rules_.success_log = "success";
  rules_.success_log_last = true;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::Never;
  rules_.board = PuzzleRules::BoardRoot::Parent;
}

void drag_hit_puzzle::describe(Describe<drag_hit_puzzle>&) {}

drag_hit_puzzle::Shared& drag_hit_puzzle::shared() const { return board_wide<Shared>(); }

bool drag_hit_puzzle::skip_static() const { return shared().skip_static; }

// Null both for a number outside the board and for a cell that was not found at start-up, so
// callers test the result.
GameObject* drag_hit_puzzle::cell(int i) const {
  const auto& v = shared().cells;
  return i >= 1 && i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)].get() : nullptr;
}

GameObject* drag_hit_puzzle::piece(int k) const {
  const auto& v = shared().pieces;
  return k >= 1 && k < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(k)].get() : nullptr;
}

Property* drag_hit_puzzle::cell_prop(int i) const {
  GameObject* c = cell(i);
  return c ? c->get_component<Property>() : nullptr;
}

// In a piece's Property, val is its number, pos the cell it rests on (0 for none) and position its
// home in local coordinates.
Property* drag_hit_puzzle::own_prop() const { return game_object().get_component<Property>(); }

// Once per board, by whichever piece starts first.
void drag_hit_puzzle::setup() {
  Shared& s = shared();
  if (s.ready) return;
  // Set before the lookups, so a board with missing objects logs its errors once and not once per
  // piece.
  s.ready = true;
  const LightBoard& b = data();
  const std::string me = type_name() + ": ";
  GameObject& root = board_root();
  GameObject* bg = root.find_child("bg");
  if (!bg) log_error(me + "no bg");
  const SpriteRenderer* block = nullptr;
  if (GameObject* o = bg ? bg->find_child("block") : nullptr) block = o->get_component<SpriteRenderer>();
  if (bg && !block) log_error(me + "no bg/block with a sprite");
  s.cells.assign(static_cast<std::size_t>(b.total_boxes) + 1, Ref<GameObject>{});
  for (int i = 1; i <= b.total_boxes; ++i) {
    GameObject* c = bg ? bg->find_child(numbered("h", i)) : nullptr;
    if (!c) {
      if (bg) log_error(me + "no cell bg/" + numbered("h", i));
      continue;
    }
    s.cells[static_cast<std::size_t>(i)] = c;
    if (!c->find_child("glow")) log_error(me + "cell " + c->name() + " has no glow");
    Property* p = c->get_or_add_component<Property>();
    const GridCell rc = grid_cell(i, b.row_count);
    p->id = "empty";
    // Must not be 0: is_cell tells cells by it, and drop_on copies it into pos, where 0 means
    // free.
    p->val = i;
    p->pro = 0;
    p->row = rc.row;
    p->col = rc.col;
    // Row 0 marks a blocked cell, which on_pointer_up refuses as a target, so this has to come
    // after the grid row is stored. In drag_hit_puzzle_G3_L12 the seventh entry is 0, so h7, the
    // first cell of the second row, becomes a block.
    if (!b.open(i)) {
      p->row = 0;
      p->id = "block";
      auto* sr = c->get_component<SpriteRenderer>();
      if (sr && block) sr->sprite = block->sprite;
    }
  }
  s.pieces.assign(static_cast<std::size_t>(b.total_objects) + 1, Ref<GameObject>{});
  for (int k = 1; k <= b.total_objects; ++k) {
    GameObject* o = root.find_child(numbered("b", k));
    if (!o) {
      log_error(me + "no piece " + numbered("b", k));
      continue;
    }
    s.pieces[static_cast<std::size_t>(k)] = o;
    o->get_or_add_component<Property>()->val = k;
    // The drop target is learned only from trigger events, so a piece without a collider is given
    // one.
    if (!o->get_component<Collider2D>()) o->add_component<BoxCollider2D>()->is_trigger = true;
  }
}

// ------------------------------------------------------------ light

void drag_hit_puzzle::give_light(int c) {
  for (int n : light_of(data(), c)) {
    GameObject* o = cell(n);
    Property* p = cell_prop(n);
    if (!o || !p) continue;
    if (GameObject* g = o->find_child("glow")) g->set_active(true);
    ++p->pro;
  }
}

// Mirrors give_light: the same board and cell yield the same list, so each count added is taken
// off again. The glow goes out only when no piece lights the cell any more.
void drag_hit_puzzle::take_light(int c) {
  std::vector<int> looked;
  // looked receives the numbers tried in one column direction, some possibly off the board; it
  // only feeds the log.
  const std::vector<int> lit = light_of(data(), c, &looked);
  for (int n : looked) log_info("current position ....................." + std::to_string(n));
  for (int n : lit) {
    GameObject* o = cell(n);
    Property* p = cell_prop(n);
    if (!o || !p) continue;
    if (--p->pro < 1)
      if (GameObject* g = o->find_child("glow")) g->set_active(false);
  }
}

// Counts glow objects that are switched on, not the pro values, so a cell without a glow child
// adds nothing.
int drag_hit_puzzle::lit_count() const {
  int n = 0;
  for (int i = 1; i <= data().total_boxes; ++i) {
    GameObject* c = cell(i);
    GameObject* g = c ? c->find_child("glow") : nullptr;
    if (g && g->active_self()) ++n;
  }
  return n;
}

// Runs on each drag event, but only the first finds pos set; after that it returns at once. This
// keeps the light from being taken off twice.
void drag_hit_puzzle::lift() {
  Property* me = own_prop();
  if (!me || me->pos == 0) return;
  const int c = me->pos;
  take_light(c);
  if (Property* p = cell_prop(c)) p->pos = 0;
  me->pos = 0;
}

// Expects the piece to be lifted already, since the old pos is overwritten without taking its
// light back. The cell's local position is used unchanged for the piece, so bg and the pieces'
// parent must share the same local coordinates.
void drag_hit_puzzle::drop_on(GameObject& c) {
  Property* p = c.get_component<Property>();
  Property* me = own_prop();
  if (!p || !me) return;
  game_object().set_local_position(c.local_position());
  me->pos = p->val;
  p->pos = p->val;
  give_light(p->val);
}

// ------------------------------------------------------------ pointer

// Pieces move whatever the input gates say; a solved board takes no more.
void drag_hit_puzzle::on_pointer_down(const PointerEvent& e) {
  if (solved() || !shared().ready) return;
  pressed_ = true;
  GameObject& o = game_object();
  // A piece gliding home is caught where it is.
  tweens().kill(&o);
  // This is the piece minus the pointer, so adding it during the drag keeps the grabbed spot under
  // the pointer. A piece at x 2 pressed at 1.5 stores 0.5; with the pointer at 3 it stands at 3.5.
  offset = o.position() - Vec3{e.world_position.x, e.world_position.y, 0};
  start_pos = o.local_position();
}

void drag_hit_puzzle::on_pointer_drag(const PointerEvent& e) {
  if (!pressed_ || solved()) return;
  GameObject& o = game_object();
  const Vec3 at = Vec3{e.world_position.x, e.world_position.y, 0} + offset;
  // The piece keeps its own z, so dragging does not change its depth.
  o.set_position({at.x, at.y, o.position().z});
  lift();
}

void drag_hit_puzzle::on_pointer_up(const PointerEvent&) {
  if (!pressed_ || solved()) return;
  pressed_ = false;
  GameObject& o = game_object();
  end_pos = o.local_position();
  log_info(shortest_float_text(o.local_euler_angles().z) + "Distance to other: " +
           shortest_float_text(distance(start_pos, end_pos)));
  Property* me = own_prop();
  GameObject* c = current_hit_mc.get();
  const Property* cp = c ? c->get_component<Property>() : nullptr;
  // The cell must be open (row not 0) and free (pos 0). A piece that was not dragged still holds
  // its own cell, so that cell fails the test and the piece goes home.
  if (c && cp && cp->row != 0 && cp->pos == 0) {
    drop_on(*c);
  } else {
    // Pressed and released without a drag: its cell must not stay lit and taken.
    lift();
    if (me) {
      tweens().move_local(&o, me->position, kHome);
      me->pos = 0;
    }
  }
  const int count = lit_count();
  log_info("cnt..." + std::to_string(count));
  // Too few lit cells is no wrong move: nothing is reported and play goes on.
  if (count >= data().ans_chk_cnt) finish_check(true);
}

// ------------------------------------------------------------ triggers

bool drag_hit_puzzle::is_cell(const GameObject& o) const {
  const Property* p = o.get_component<Property>();
  // Pieces have a non-zero val as well, so the 'h' in the name is what tells a cell from a piece
  // such as b1.
  return o.name().find('h') != std::string::npos && p && p->val != 0;
}

void drag_hit_puzzle::on_trigger_enter_2d(Collider2D& other) {
  GameObject& o = other.game_object();
  if (!is_cell(o)) return;
  log_info("in..." + o.name());
  current_hit_mc = &o;
}

void drag_hit_puzzle::on_trigger_exit_2d(Collider2D& other) {
  GameObject& o = other.game_object();
  if (!is_cell(o)) return;
  log_info("out..." + o.name());
  current_hit_mc = nullptr;
}

// ------------------------------------------------------------ skip, check, reset

// Each piece's component examines the press; the first that takes a skip
// blocks the rest, unless the skip is refused for lack of coins, when the
// later pieces examine the same press again.
bool drag_hit_puzzle::takes(const GameObject& hit) const {
  Shared& s = shared();
  if (s.skip_static || solved()) return false;
  log_info("Update fun......" + hit.name());
  if (hit.name() != "skip") return false;
  log_info("game.............." + hit.name());
  // Having exactly the price is enough. The press counts as taken either way, but only a payable
  // skip raises the flag, which stays up until reset_board.
  if (Global::Coin >= Global::Skip_need_Coin) s.skip_static = true;
  return true;
}

// Unlike a release, this passes a failed count on as well.
void drag_hit_puzzle::check_fun() { finish_check(lit_count() >= data().ans_chk_cnt); }

// Clears the press, so drag and release events that arrive after a reset are ignored.
void drag_hit_puzzle::forget_drag() {
  pressed_ = false;
  current_hit_mc = nullptr;
}

// Every piece home, no cell lit or taken, no drag under way.
void drag_hit_puzzle::reset_board() {
  // Whichever piece this runs on, it resets the whole board. Counts, links and glows are cleared
  // together, because a leftover pro would keep a cell glowing after its last piece is lifted.
  Shared& s = shared();
  s.skip_static = false;
  for (int i = 1; i <= data().total_boxes; ++i) {
    if (Property* p = cell_prop(i)) {
      p->pro = 0;
      p->pos = 0;
    }
    if (GameObject* c = cell(i))
      if (GameObject* g = c->find_child("glow")) g->set_active(false);
  }
  for (int k = 1; k <= data().total_objects; ++k) {
    GameObject* o = piece(k);
    if (!o) continue;
    if (Property* p = o->get_component<Property>()) {
      p->val = k;
      p->pos = 0;
      o->set_local_position(p->position);
    }
    for (drag_hit_puzzle* m : o->get_components<drag_hit_puzzle>()) m->forget_drag();
  }
}

void register_drag_light_components() {
  register_once([] {
    register_puzzle_common();
    register_copies(drag_light_copies(), copies_of<drag_hit_puzzle, DragLightData>("drag_hit_puzzle", faults));
  });
}

}  // namespace er
