/*
 * Lets pieces be dragged onto cells and decides at release whether they stay. Trigger events
 * gather the facts: Check_hit notes the cell under a piece's anchor and the piece holding a cell,
 * while the piece itself lists the free cells it overlaps. on_pointer_up weighs these records, and
 * a piece that fits keeps its cell number in Property::pos, which placed_count reads for
 * check_fun. The pieces are separate components that agree through one Shared state, where a drag
 * or a skip is marked for the others.
 */
#include "puzzles/piece_fit/piece_fit.h"

#include <algorithm>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/float_text.h"
#include "platform/core/log.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/pointer_events.h"
#include "platform/motion/tween.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

namespace {

constexpr float kSnap = 0.2f;
constexpr float kHome = 0.3f;
constexpr float kHomeShift = 1.4f;
constexpr int kDragOrder = 20;
constexpr int kRestOrder = 10;

Property* prop_of(const GameObject* o) { return o ? o->get_component<Property>() : nullptr; }

// A zero val is refused because 0 in pos means that no cell is recorded.
bool is_cell(const Property* p) { return p && p->id == "in_hit" && p->val != 0; }

std::string index_text(std::size_t i, const GameObject* cell) {
  return std::to_string(i) + "..." + (cell ? cell->name() : std::string("none"));
}

}  // namespace

// ------------------------------------------------------------ Check_hit

void Check_hit_G3_L18::on_trigger_enter_2d(Collider2D& other) {
  Property* me = game_object().get_component<Property>();
  const Property* op = prop_of(&other.game_object());
  if (!me || !op) return;
  if (game_object().name() == "hit") {
    if (!is_cell(op)) return;
    me->pos = op->val;
    me->clip_mc = &other.game_object();
    return;
  }
  // The first piece to enter holds the cell and a second does not displace it. With b5 on a cell,
  // b2 dropped there still finds b5 as the holder and fails the fit test.
  if (op->id == "b_mc" && !me->clip_mc) me->clip_mc = &other.game_object();
}

void Check_hit_G3_L18::on_trigger_exit_2d(Collider2D& other) {
  Property* me = game_object().get_component<Property>();
  const Property* op = prop_of(&other.game_object());
  if (!me || !op) return;
  if (game_object().name() == "hit") {
    if (!is_cell(op)) return;
    me->pos = 0;
    me->clip_mc = nullptr;
    return;
  }
  // A cell is let go here when its holder leaves, not when another piece that brushed it does.
  if (op->id == "b_mc" && me->clip_mc.get() == &other.game_object()) me->clip_mc = nullptr;
}

// ------------------------------------------------------------ the pieces

struct Piece_Fit2_G3_L18::Shared {
  bool dragging = false;
  bool skip_static = false;
  // The frame of a tap on "skip" refused for lack of coins: the other pieces
  // leave that tap alone, a later one is taken again.
  std::uint64_t refused_frame = ~std::uint64_t{0};
};

// A fit solves the board and hands over after 1 s; a skip solves it 0.1 s
// after it is paid and hands over 0.3 s later. No clue gate, no test overlay.
Piece_Fit2_G3_L18::Piece_Fit2_G3_L18(const PieceFitData& d) {
  set_clue(d.clue);
  rules_.opening_test_fun = false;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.1f;
  rules_.fail_gives_mouse = true;
  rules_.success_delay = 1.0f;
  // A skip's solve: its own line after the other steps, handed over sooner.
  rules_.skip_success_log = "success";
  rules_.skip_success_log_last = true;
  rules_.skip_success_delay = 0.3f;
  rules_.door_sound = true;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
  // Each piece is a Puzzle of its own, so the board is the parent they share.
  rules_.board = PuzzleRules::BoardRoot::Parent;
}

void Piece_Fit2_G3_L18::describe(Describe<Piece_Fit2_G3_L18>&) {}

Piece_Fit2_G3_L18::Shared& Piece_Fit2_G3_L18::shared() const { return board_wide<Shared>(); }
bool Piece_Fit2_G3_L18::dragging() const { return shared().dragging; }
bool Piece_Fit2_G3_L18::skip_static() const { return shared().skip_static; }

Property* Piece_Fit2_G3_L18::own_prop() const { return game_object().get_component<Property>(); }
GameObject* Piece_Fit2_G3_L18::anchor() const { return game_object().find_child("hit"); }

void Piece_Fit2_G3_L18::set_anchor_collider(bool on) const {
  if (GameObject* a = anchor())
    if (auto* box = a->get_component<BoxCollider2D>()) box->set_enabled(on);
}

bool Piece_Fit2_G3_L18::listed(const GameObject& cell) const {
  return std::any_of(hitted_obj_arr.begin(), hitted_obj_arr.end(),
                     [&](const Ref<GameObject>& c) { return c.get() == &cell; });
}

// A piece that cannot be found counts as not placed, so the total then stays below seven.
int Piece_Fit2_G3_L18::placed_count() const {
  const GameObject* parent = game_object().parent();
  if (!parent) return 0;
  int n = 0;
  for (int k = 1; k <= total_objects; ++k) {
    const Property* p = prop_of(parent->find_child(numbered("b", k)));
    if (p && p->pos != 0) ++n;
  }
  return n;
}

void Piece_Fit2_G3_L18::move_fun(GameObject& obj_mc) {
  if (const Property* p = prop_of(&obj_mc)) {
    const Vec3 h = p->position;
    Vec3 to;
    bool moves = true;
    // The target depends on the piece's orientation. From a home of (2, 3), 90 leads to (2, 1.6),
    // 180 to (3.4, 1.6) and 270 to (3.4, 3); another value starts no slide, though the list is
    // still cleared.
    switch (p->pro) {
      case 0: to = h; break;
      case 90: to = {h.x, h.y - kHomeShift, 0}; break;
      case 180: to = {h.x + kHomeShift, h.y - kHomeShift, 0}; break;
      case 270: to = {h.x + kHomeShift, h.y, 0}; break;
      default: moves = false;
    }
    if (moves) tweens().move_local(&obj_mc, to, kHome);
  }
  hitted_obj_arr.clear();
}

void Piece_Fit2_G3_L18::go_home() {
  hitted_obj_arr.clear();
  if (Property* me = own_prop()) me->pos = 0;
  move_fun(game_object());
}

void Piece_Fit2_G3_L18::on_pointer_down(const PointerEvent& e) {
  if (solved()) return;
  for (std::size_t i = 0; i < hitted_obj_arr.size(); ++i)
    log_info("Start...down...." + index_text(i, hitted_obj_arr[i].get()));
  // The anchor's collider is on for the drag and goes off at release, so a piece at rest records
  // no new cell under its anchor.
  set_anchor_collider(true);
  GameObject& o = game_object();
  if (auto* sr = o.get_component<SpriteRenderer>()) sr->sorting_order = kDragOrder;
  for (std::size_t i = 0; i < o.child_count(); ++i)
    if (auto* sr = o.child(i)->get_component<SpriteRenderer>()) sr->sorting_order = kDragOrder;
  shared().dragging = true;
  pressed_ = true;
  // A piece still snapping or sliding home is caught where it is.
  tweens().kill(&o);
  // Taken after the kill, so a running slide cannot pull the piece away from the pointer. A piece
  // at (2, 1) pressed at (2.3, 1.2) gets (-0.3, -0.2), and a pointer at (4, 4) then puts it at
  // (3.7, 3.8) without a jump.
  offset = o.position() - Vec3{e.world_position.x, e.world_position.y, 0};
  start_pos = o.local_position();
}

void Piece_Fit2_G3_L18::on_pointer_drag(const PointerEvent& e) {
  if (!pressed_ || !(shared().dragging || Global::mouse_enabled)) return;
  GameObject& o = game_object();
  const Vec3 at = Vec3{e.world_position.x, e.world_position.y, 0} + offset;
  o.set_position({at.x, at.y, o.position().z});
}

void Piece_Fit2_G3_L18::on_pointer_up(const PointerEvent&) {
  if (!pressed_) return;
  pressed_ = false;
  GameObject& o = game_object();
  end_pos = o.local_position();
  for (std::size_t i = 0; i < o.child_count(); ++i)
    if (auto* sr = o.child(i)->get_component<SpriteRenderer>()) sr->sorting_order = kRestOrder;
  Shared& s = shared();
  if (!s.dragging) return;
  s.dragging = false;
  // Released while input is off (a notice, a skip, a solve under way): home, not placed.
  if (!Global::mouse_enabled) {
    set_anchor_collider(false);
    go_home();
    return;
  }
  log_info("distance..." + shortest_float_text(distance(start_pos, end_pos)));
  Property* me = own_prop();
  const Property* ap = prop_of(anchor());
  GameObject* cell = ap ? ap->clip_mc.get() : nullptr;
  // Provisional: pos is set and the snap begins before the cover test. If that test fails, go_home
  // zeroes pos and sends the piece back.
  if (me && ap && ap->pos != 0 && cell) {
    me->pos = ap->pos;
    tweens().move_local(&o, cell->local_position(), kSnap);
  } else {
    go_home();
  }
  set_anchor_collider(false);
  log_info(std::to_string(o.child_count()) + "..count..." + std::to_string(hitted_obj_arr.size()));
  // One listed cell is needed for each child, and the anchor is a child too. A piece with four
  // children over three free cells fails here, as does one sent home above, whose list is now
  // empty.
  if (hitted_obj_arr.size() == o.child_count()) {
    bool fit = true;
    for (std::size_t i = 0; i < hitted_obj_arr.size(); ++i) {
      log_info(index_text(i, hitted_obj_arr[i].get()));
      const Property* cp = prop_of(hitted_obj_arr[i].get());
      if (!cp || cp->clip_mc.get() != &o) fit = false;
    }
    if (fit && me && me->pos != 0) {
      check_fun();
      for (std::size_t i = 0; i < hitted_obj_arr.size(); ++i)
        log_info("End...up...." + index_text(i, hitted_obj_arr[i].get()));
      return;
    }
  } else {
    log_info("zeroo");
  }
  // Holders are released before go_home empties the list they are found through.
  for (const Ref<GameObject>& c : hitted_obj_arr)
    if (Property* cp = prop_of(c.get()); cp && cp->clip_mc.get() == &o) cp->clip_mc = nullptr;
  go_home();
}

void Piece_Fit2_G3_L18::on_trigger_enter_2d(Collider2D& other) {
  GameObject& c = other.game_object();
  const Property* p = prop_of(&c);
  // Overlaps count only during a drag, so the snap or slide after a release does not disturb the
  // list. A cell whose pro is not 0 is left out, and a piece reaching over it comes up short in
  // the count.
  if (shared().dragging && is_cell(p) && p->pro == 0 && !listed(c)) hitted_obj_arr.push_back(&c);
}

void Piece_Fit2_G3_L18::on_trigger_exit_2d(Collider2D& other) {
  GameObject& c = other.game_object();
  if (!shared().dragging || !is_cell(prop_of(&c))) return;
  std::erase_if(hitted_obj_arr, [&](const Ref<GameObject>& r) { return r.get() == &c; });
}

// Visits all seven pieces, since the held one may be a sibling. end_drag returns at once for a
// piece that is not pressed, so repeated calls change nothing.
void Piece_Fit2_G3_L18::end_drags() {
  const GameObject* parent = game_object().parent();
  if (!parent) return;
  for (int k = 1; k <= total_objects; ++k)
    if (GameObject* o = parent->find_child(numbered("b", k)))
      for (Piece_Fit2_G3_L18* p : o->get_components<Piece_Fit2_G3_L18>()) p->end_drag();
}

// A skip the close cut short leaves the latch free for the next one.
void Piece_Fit2_G3_L18::reset_board() {
  end_drags();
  if (!solved()) shared().skip_static = false;
}

void Piece_Fit2_G3_L18::end_drag() {
  if (!pressed_) return;
  pressed_ = false;
  shared().dragging = false;
  set_anchor_collider(false);
  for (const Ref<GameObject>& c : hitted_obj_arr)
    if (Property* cp = prop_of(c.get()); cp && cp->clip_mc.get() == &game_object()) cp->clip_mc = nullptr;
  go_home();
  // go_home has just started a slide; completing it puts the piece at home at once instead of
  // leaving it partway.
  tweens().kill(&game_object(), true);
}

// Every piece examines the press; the first that takes a skip latches it for
// the others, and a skip refused for lack of coins is refused once.
bool Piece_Fit2_G3_L18::takes(const GameObject& hit) const {
  Shared& s = shared();
  if (s.skip_static || solved()) return false;
  log_info("Update fun......" + hit.name());
  if (hit.name() != "skip") return false;
  const std::uint64_t frame = world().time().frame_count;
  if (s.refused_frame == frame) return false;
  // Both outcomes return true, so one piece takes the tap and the others answer false. If a tap in
  // frame 900 finds too few coins, 900 is stored and the other six ignore that frame; a tap in
  // frame 960 is examined afresh.
  if (Global::Coin >= Global::Skip_need_Coin)
    s.skip_static = true;
  else
    s.refused_frame = frame;
  return true;
}

// A skip passes whatever the pieces show; otherwise all seven must have a cell number in pos.
void Piece_Fit2_G3_L18::check_fun() {
  if (skip_val) {
    finish_check(true);
    return;
  }
  const int count = placed_count();
  log_info("cnt..." + std::to_string(count));
  finish_check(count >= total_objects);
}

void register_piece_fit_components() {
  register_once([] {
    register_puzzle_common();
    static const std::vector<PieceFitData> copies = [] {
      PieceFitData d{"Piece_Fit2_G3_L18", {}};
      d.clue.iobj_conditions = "";
      return std::vector<PieceFitData>{d};
    }();
    // Check_hit goes in with the piece, because the fit test depends on the anchor and holder
    // records it makes.
    register_copies(copies, copies_of<Piece_Fit2_G3_L18, PieceFitData>(
                                "Piece_Fit2", {},
                                {{"Check_hit", &Check_hit_G3_L18::class_desc(),
                                  [] { return std::unique_ptr<Component>(new Check_hit_G3_L18()); }}}));
  });
}

}  // namespace er
