/*
 * Runs a board where a piece is dragged onto a starting cell and then slid in straight lines,
 * lighting the cells it passes until every open cell glows. The drag-in component places the
 * piece, sets hitted on the board and destroys itself; after that a tap on the piece shows the
 * arrows and an arrow starts a slide. Property::id says whether a cell can be entered, and the
 * active state of its glow is the only record of progress. Cells are marked at once, while
 * lighting and checking follow by delayed calls. A reset clears both and supplies a new drag-in.
 */
#include "puzzles/slide_light/slide_light.h"

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/float_text.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/pointer_events.h"
#include "platform/motion/tween.h"
#include "puzzles/common/arrow_set.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/common/pieces.h"

namespace er {

namespace {

// Times in seconds. kLight must stay below kCheck, because the check counts glowing cells and
// would miss the slide that has just been made. kCheck equals kSlide, so the check comes when the
// piece arrives.
constexpr float kLight = 0.25f;
constexpr float kSlide = 0.5f;
constexpr float kCheck = 0.5f;
// Time for a piece dropped off the board or on a wall to glide back.
constexpr float kHome = 0.3f;

constexpr const char* kFamily = "Move_Row_Col_and_hit";
constexpr const char* kHexaFamily = "Move_Row_Col_and_hit_hexa";

// A board drawn line by line: "X" a wall, "." an open cell.
std::vector<int> drawn(std::initializer_list<const char*> lines) {
  // A wall uses up a column as well, so ". X ." becomes 1, 0, 3. Spaces only separate and are not
  // counted.
  std::vector<int> out;
  for (const char* line : lines) {
    int col = 0;
    for (const char* c = line; *c; ++c) {
      if (*c == ' ') continue;
      ++col;
      out.push_back(*c == 'X' ? 0 : col);
    }
  }
  return out;
}

// row_count must equal the number of marks in each line, as the cells are stored as one flat list.
// The winning count is all open cells: the _G1_L4 drawing has 25 cells and 6 walls, so 19 must
// glow.
SlideLightData square(const char* level, int row_count, std::initializer_list<const char*> lines) {
  SlideLightData d;
  d.name = std::string(kFamily) + level;
  d.piece = std::string("puzzle_hit") + level;
  d.board.col_arr = drawn(lines);
  d.board.total_boxes = static_cast<int>(d.board.col_arr.size());
  d.board.row_count = row_count;
  d.board.ans_chk_cnt = d.board.open_cells();
  return d;
}

// Lines must alternate between 9 and 8 marks, starting with 9. The totals from square() still hold
// because they depend only on the cells; setting row_count2 is what makes the board hexagonal.
SlideLightData hexagonal(const char* level, std::initializer_list<const char*> lines) {
  SlideLightData d = square(level, 9, lines);
  d.name = std::string(kHexaFamily) + level;
  d.piece = std::string("puzzle_hexa_hit") + level;
  d.board.row_count2 = 8;
  return d;
}

std::vector<std::string> faults(const SlideLightData& d) { return slide_board_faults(d.board); }

// The copies of one shape, for their family's registration.
const std::vector<SlideLightData>& copies_shaped(bool hexa) {
  // Both lists are built together on the first call and kept, so the returned reference stays
  // valid.
  static const auto pick = [](bool h) {
    std::vector<SlideLightData> out;
    for (const SlideLightData& d : slide_light_copies())
      if (d.board.hexa() == h) out.push_back(d);
    return out;
  };
  static const std::vector<SlideLightData> squares = pick(false), hexas = pick(true);
  return hexa ? hexas : squares;
}

}  // namespace

// The one table of boards. The first string of an entry ends both the board's class name and its
// drag-in's class name; copies_shaped later divides the entries by shape.
const std::vector<SlideLightData>& slide_light_copies() {
  static const std::vector<SlideLightData> t = {
      square("_G1_L4", 5, {". . X . .", ". . X . .", ". X . . .", ". X . X .", ". . . X ."}),
      square("_G1_L7", 5, {". . . . .", ". X X . .", ". . . . .", ". . . . .", ". . . . ."}),
      square("_G1_L9", 5, {"X . . . .", ". . X . .", ". X . . .", ". X . X .", ". . . . ."}),
      square("_G1_L14", 6, {". . . X . .", ". X . . . .", ". . . X . .", ". . . . X .", ". . X . . ."}),
      square("_G1_L15", 5, {". . . . .", ". . X . .", ". . . . .", ". X . . .", ". . . . ."}),
      square("_G1_L17", 7,
             {". . . . . . .", ". . . . . X .", "X . . . . . .", ". . X . . . X", ". X X X X . .", ". . . . . . ."}),
      square("_G5_L5", 7, {". . . . . . .", ". X . . . X .", ". X . X . . .", ". . . . . . X", "X . . . . . ."}),
      square("_G5_L11", 6, {"X . . . . .", ". . . . X .", ". X . . X .", ". X . . . .", ". . . . . X"}),
      square("_G8_L1", 7, {"X X . . . . X", ". . . . . . .", ". X . . . X .", ". . X X X . .", "X . . . . . X"}),
      // The short rows sit half a cell to the right.
      hexagonal("_G3_L8", {"X X . . X . . X X", "X . . . . . . X", "X . . . . . . . X", ". . . . . . . .",
                           ". X X . . . . . .", ". . . . . . . .", "X X . . . . . . X", "X . . . X . X X",
                           "X X . . . . . X X"}),
  };
  return t;
}

// ------------------------------------------------------------ the board

// The skip shows through skip_visible on the next frame and solves 0.1 s
// after it is paid; no clue gate; an item close-up keeps the board.
Move_Row_Col_and_hit::Move_Row_Col_and_hit(const SlideLightData& d) : board_(d.board), piece_class_(d.piece) {
  set_clue(d.clue);
  rules_.gate = PuzzleRules::Gate::None;
  rules_.skip_offer = PuzzleRules::SkipOffer::Delayed;
  rules_.skip_offer_delay = 0;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
  rules_.skip_tap_log = "skip";
  rules_.success_delay = 0.3f;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
}

void Move_Row_Col_and_hit::describe(Describe<Move_Row_Col_and_hit>& d) {
  // btn_clk invokes set_active_fun by this string, so the two must stay equal.
  d.op("set_active_fun", &Puzzle::held<&Move_Row_Col_and_hit::set_active_fun>)
      .op("reset", &Move_Row_Col_and_hit::reset);
}

// A missing cell or a cell without a glow child counts as dark.
bool Move_Row_Col_and_hit::lit(int n) const {
  GameObject* c = cell(n);
  GameObject* g = c ? c->find_child("glow") : nullptr;
  return g && g->active_self();
}

int Move_Row_Col_and_hit::lit_count() const {
  int k = 0;
  for (int n = 1; n <= board_.total_boxes; ++n) k += lit(n);
  return k;
}

// Both tests are needed: a cell the piece has left is "empty" again but keeps its glow, and that
// glow closes it to later slides.
bool Move_Row_Col_and_hit::enterable(int n) const {
  const Property* p = cell_prop(n);
  return p && p->id == "empty" && !lit(n);
}

void Move_Row_Col_and_hit::setup() {
  const std::string me = type_name() + ": ";
  GameObject& root = board_root();
  arrow_mc = root.find_child("arrow_mc");
  if (!arrow_mc) log_error(me + "no arrow_mc");
  piece_ = root.find_child("b1");
  if (!piece_) log_error(me + "no piece b1");
  hit1_ = root.find_child("hit1");
  if (!hit1_) log_error(me + "no hit1");
  // Cells are collected before number_cells, which writes to their Property.
  cells_.collect(root, board_.total_boxes, [](int n) { return numbered("h", n); }, me);
  number_cells();
  setup_arrow_buttons(arrow_mc.get(), board_.buttons(), type_name());
  if (piece_) give_tap_area(*piece_);
  // Creates the piece's Property if the scene gave none; the lines below use it without a null
  // test.
  mark_pieces();
  if (piece_ && hit1_)
    if (const Property* h = hit1_->get_component<Property>()) piece_->get_component<Property>()->position = h->position;
  // Comes after number_cells, which has just set every open cell to "empty", so the cell a piece
  // already stands on is taken out again.
  if (piece_)
    if (Property* c = cell_prop(piece_->get_component<Property>()->pos))
      c->id = std::to_string(piece_->get_component<Property>()->pos);
  give_drag_in();
}

// Every cell free, walls blocked, rows and columns (and row types) by the board.
void Move_Row_Col_and_hit::number_cells() {
  // A wall has row 0 in slide_cell. That gives it the id "block", which no slide enters, and the
  // same row 0 makes puzzle_hit refuse a drop there.
  for (int n = 1; n <= board_.total_boxes; ++n) {
    Property* p = cell_prop(n);
    if (!p) continue;
    const SlideCell c = slide_cell(board_, n);
    p->val = n;
    p->row = c.row;
    p->col = c.col;
    p->id = c.row == 0 ? "block" : "empty";
    if (board_.hexa()) p->have_box = c.type;
  }
}

// takes() and click_fun know the piece by this id and a val other than 0. The val also becomes the
// id of the cell it occupies, "1".
void Move_Row_Col_and_hit::mark_pieces() {
  if (!piece_) return;
  Property* p = piece_->get_or_add_component<Property>();
  p->id = "b_mc";
  p->val = 1;
}

// The piece carries a drag-in component of the copy's own class (unless it
// has one that is still to be dropped).
void Move_Row_Col_and_hit::give_drag_in() {
  if (!piece_) return;
  // A drag-in that has done its job may still be listed until its destruction takes effect, so the
  // test asks placed() instead of mere presence.
  for (puzzle_hit* d : piece_->get_components<puzzle_hit>())
    if (!d->placed()) return;
  // Created by name because each copy has its own class; an unregistered name gives null and the
  // piece cannot be dragged in.
  auto c = component_registry().create(piece_class_);
  if (!c) {
    log_error(type_name() + ": no drag-in class " + piece_class_);
    return;
  }
  piece_->add_component(std::move(c));
}

bool Move_Row_Col_and_hit::takes(const GameObject& hit) const {
  if (hit.name() == "skip" || hit.name() == "reset") return true;
  const Property* p = hit.get_component<Property>();
  return p && ((p->id == "b_mc" && p->val != 0) || p->id == "button");
}

void Move_Row_Col_and_hit::click_fun() {
  GameObject* t = current_target.get();
  if (!t) return;
  const Property* p = t->get_component<Property>();
  if (p && p->id == "b_mc" && p->val != 0) {
    // Before the drop the piece is on no cell, so a tap on it shows nothing.
    if (hitted) show_arrows();
  } else if (t->name() == "reset") {
    reset();
  } else if (p && p->id == "button") {
    btn_clk(p->val);
  }
}

void Move_Row_Col_and_hit::show_arrows() {
  if (!arrow_mc || !piece_) return;
  arrow_mc->set_active(true);
  // Remembered for btn_clk, which slides from this cell.
  clip_pos = piece_->get_component<Property>()->pos;
  arrow_mc->set_local_position(piece_->local_position());
  log_info(std::to_string(clip_pos));
  const auto free = [this](int n) { return enterable(n); };
  // An arrow appears only if a slide that way would pass at least one cell.
  show_arrow_buttons(arrow_mc.get(), board_.buttons(),
                     [&](int d) { return !slide_path(board_, clip_pos, d, free).empty(); });
}

void Move_Row_Col_and_hit::btn_clk(int d) {
  if (arrow_mc) arrow_mc->set_active(false);
  Property* source = cell_prop(clip_pos);
  if (!source || !piece_) return;
  // On the _G1_L4 board, button 4 (down) from cell 1 gives 6, 11, 16 and 21. With cell 1 lit by
  // the drop, 5 of the 19 cells then glow.
  std::vector<int> path = slide_path(board_, clip_pos, d, [this](int n) { return enterable(n); });
  if (path.empty()) return;
  // The glow comes only after kLight, so the cells are closed now; otherwise a slide started in
  // between could run through them.
  for (int n : path) cell_prop(n)->id = "fill";
  const int to = path.back();
  // Each slide keeps its own cells, so a second slide before the first one
  // lights leaves none of them dark.
  pending_.push_back(std::move(path));
  invoke("set_active_fun", kLight);
  Property* piece = piece_->get_component<Property>();
  log_info("b" + std::to_string(clip_pos) + "..................This is position..." + piece_->name());
  // The piece belongs to its new cell at once, before the tween ends. The last path cell changes
  // from "fill" to the piece's number, and the source returns to "empty", which does not reopen it
  // once its glow is on.
  piece->pos = to;
  cell_prop(to)->id = std::to_string(piece->val);
  source->id = "empty";
  tweens().move_local(piece_.get(), cell(to)->local_position(), kSlide);
  invoke("check_fun", kCheck);
}

void Move_Row_Col_and_hit::set_active_fun() {
  // Each slide queues one path and one delayed call, so taking the oldest path pairs them in
  // order. The path is moved out before the pop destroys its slot.
  if (pending_.empty()) return;
  const std::vector<int> cells = std::move(pending_.front());
  pending_.pop_front();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    log_info("number..." + std::to_string(i + 1) + ".........glow.............." + std::to_string(cells[i]));
    if (GameObject* c = cell(cells[i]))
      if (GameObject* g = c->find_child("glow")) g->set_active(true);
  }
}

void Move_Row_Col_and_hit::check_fun() {
  // Stays 0 on a skip, so finish_check gets false for the count.
  int count = 0;
  if (!skip_val) {
    count = lit_count();
    log_info("cnt..." + std::to_string(count));
  }
  finish_check(count >= board_.ans_chk_cnt);
}

// The reset button: like the close, it ends a running slide and drops its
// pending lighting and check.
void Move_Row_Col_and_hit::reset() { reset_now(); }

void Move_Row_Col_and_hit::reset_board() {
  // Paths of slides not yet lit are dropped, or they would light cells on the fresh board.
  pending_.clear();
  show_arrow_buttons(arrow_mc.get(), board_.buttons(), [](int) { return false; });
  number_cells();
  for (int n = 1; n <= board_.total_boxes; ++n)
    if (GameObject* c = cell(n))
      if (GameObject* g = c->find_child("glow")) g->set_active(false);
  // Restores the number and id by which takes() and click_fun recognise an arrow and its
  // direction.
  for (int d = 1; d <= board_.buttons(); ++d)
    if (GameObject* btn = arrow_mc ? arrow_mc->find(numbered("btn", d)) : nullptr)
      if (Property* p = btn->get_component<Property>()) {
        p->val = d;
        p->id = "button";
      }
  mark_pieces();
  // The piece returns to where hit1 stands, and that place is also its home for failed drops. pos
  // 0 means it is on no cell.
  if (piece_ && hit1_) {
    piece_->set_local_position(hit1_->local_position());
    Property* p = piece_->get_component<Property>();
    p->position = hit1_->local_position();
    p->pos = 0;
  }
  // Ends a press still held and forgets the touched cell before give_drag_in runs; a drag-in not
  // yet placed is kept and reused.
  if (piece_)
    for (puzzle_hit* d : piece_->get_components<puzzle_hit>()) d->forget();
  hitted = false;
  give_drag_in();
}

// ------------------------------------------------------------ the drag-in piece

Move_Row_Col_and_hit* puzzle_hit::board() const {
  // The board is looked up on the piece's parent, so the piece must be its direct child; otherwise
  // this is null and callers skip the board.
  GameObject* parent = game_object().parent();
  return parent ? parent->get_component<Move_Row_Col_and_hit>() : nullptr;
}

// A fresh drag-in means the piece is off the board, so taps must not show arrows yet.
void puzzle_hit::start() {
  if (Move_Row_Col_and_hit* b = board()) b->hitted = false;
}

void puzzle_hit::forget() {
  pressed_ = false;
  current_hit_mc = nullptr;
}

void puzzle_hit::on_pointer_down(const PointerEvent& e) {
  if (placed_) return;
  pressed_ = true;
  GameObject& o = game_object();
  // A piece on its way home is caught where it is.
  tweens().kill(&o);
  // Keeps the grip point: a piece at x 3 pressed at x 2.5 has offset 0.5, and a pointer at x 4
  // puts it at 4.5 without a jump.
  offset = o.position() - Vec3{e.world_position.x, e.world_position.y, 0};
  start_pos = o.local_position();
}

void puzzle_hit::on_pointer_drag(const PointerEvent& e) {
  if (!pressed_ || placed_) return;
  GameObject& o = game_object();
  const Vec3 at = Vec3{e.world_position.x, e.world_position.y, 0} + offset;
  // Only x and y follow the pointer; the piece keeps its own depth.
  o.set_position({at.x, at.y, o.position().z});
}

void puzzle_hit::on_pointer_up(const PointerEvent&) {
  if (!pressed_ || placed_) return;
  pressed_ = false;
  GameObject& o = game_object();
  end_pos = o.local_position();
  log_info(shortest_float_text(o.local_euler_angles().z) + "Distance to other: " +
           shortest_float_text(distance(start_pos, end_pos)));
  Property* me = o.get_component<Property>();
  GameObject* c = current_hit_mc.get();
  const Property* cp = c ? c->get_component<Property>() : nullptr;
  Move_Row_Col_and_hit* b = board();
  // row is 0 for a wall, so a drop there is treated like a miss and the piece glides home.
  if (cp && cp->row != 0 && me) {
    const Vec3 at = c->local_position();
    me->position = at;
    o.set_local_position(at);
    GameObject* drop = o.parent() ? o.parent()->find_child(numbered("h", cp->val)) : nullptr;
    if (Property* dp = drop ? drop->get_component<Property>() : nullptr) {
      // Takes the starting cell out of the empty ones and lights it, since it counts towards the
      // win like the cells of a slide. The drop itself runs no check; the first comes with the
      // first slide.
      dp->id = "1";
      if (GameObject* g = drop->find_child("glow")) g->set_active(true);
    }
    me->pos = cp->val;
    log_info("current_hit_mc.. hit value.sd..........." + std::to_string(cp->val));
    if (b) b->hitted = true;
    // Set before the destroy call, because give_drag_in reads it to tell a used drag-in from a
    // live one. Only this component goes; the piece stays.
    placed_ = true;
    world().destroy(this);
    return;
  }
  if (cp) log_info("current_hit_mc.. hit value............" + std::to_string(cp->val));
  if (me) {
    log_info("current_object.............." + std::to_string(me->val));
    tweens().move_local(&o, me->position, kHome);
  }
}

// Walls pass this test too, as number_cells gives them a val; the row test at the drop is what
// refuses them.
bool puzzle_hit::is_cell(const GameObject& o) const {
  const Property* p = o.get_component<Property>();
  return o.name().find('h') != std::string::npos && p && p->val != 0;
}

void puzzle_hit::on_trigger_enter_2d(Collider2D& other) {
  GameObject& o = other.game_object();
  if (!is_cell(o)) return;
  log_info("in..." + o.name());
  // The cell entered last wins when the piece touches several.
  current_hit_mc = &o;
}

// Leaving a cell forgets it only when it is the current one, so a drop lands
// on a cell the piece still touches.
void puzzle_hit::on_trigger_exit_2d(Collider2D& other) {
  GameObject& o = other.game_object();
  if (!is_cell(o)) return;
  log_info("out..." + o.name());
  // Going from h7 to h8 the piece may enter h8 before it leaves h7; the late exit from h7 must not
  // wipe out h8.
  if (current_hit_mc.get() == &o) current_hit_mc = nullptr;
}

// ------------------------------------------------------------ registration

void register_slide_light_components() {
  // The two shapes are registered as separate families, each with its own board class and drag-in
  // class. The drag-in has to be passed along with its factory because give_drag_in creates it by
  // name at run time.
  register_once([] {
    register_puzzle_common();
    register_copies(copies_shaped(false),
                    copies_of<Move_Row_Col_and_hit, SlideLightData>(
                        kFamily, faults,
                        {{"puzzle_hit", &puzzle_hit::class_desc(), [] { return std::make_unique<puzzle_hit>(); }}}));
    register_copies(copies_shaped(true),
                    copies_of<Move_Row_Col_and_hit_hexa, SlideLightData>(
                        kHexaFamily, faults,
                        {{"puzzle_hexa_hit", &puzzle_hexa_hit::class_desc(),
                          [] { return std::make_unique<puzzle_hexa_hit>(); }}}));
  });
}

}  // namespace er
