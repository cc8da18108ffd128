/*
 * Plays a swap board in the scene, while board_ holds the logical state: who stands on which slot,
 * the selection, the levers and the wheel. Setup finds the pieces, and a click is then routed by
 * name to a button, a hint or a piece. The board decides what a tap does, sync() copies the
 * outcome to the pieces' Property components, and tweens show it. A timed check_fun commits a
 * swap, counts the right pieces and reports the result. Subclasses replace single steps for turned
 * pieces, levers and a wheel; registration picks the class from the record's variant.
 */
#include "puzzles/swap_move/swap_move.h"

#include <cmath>
#include <memory>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/motion/physics2d.h"
#include "platform/core/registry.h"
#include "platform/draw/sprite.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/pieces.h"
#include "puzzles/common/register_once.h"
#include "puzzles/common/scene_values.h"

namespace er {

using swap_move::Board;

namespace {

Vec3 flat(Vec3 v) { return {v.x, v.y, 0}; }

}  // namespace

// ------------------------------------------------------------ Swap_Move

Swap_Move::Swap_Move(const swap_move::BoardData& d)
    : empty_object(d.empty_object_default), data_(d), board_(d, d.empty_object_default) {
  set_clue(d.clue);
  // Swap boards: skip checks at once, no door sound, wrong taps leave input alone,
  // and the board keeps its state while a view is still open.
  rules_.skip_check_delay = 0;
  rules_.success_delay = 0.3f;
  rules_.door_sound = false;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileZoom;
  rules_.wrong_sound = "wrong_clk_snd";
  rules_.wrong_shake = true;
  rules_.wrong_mouse_delay = -1;
}

void Swap_Move::describe(Describe<Swap_Move>& d) {
  d.field("empty_object", &Swap_Move::empty_object)
      .op("move_fun", &Puzzle::held<&Swap_Move::move_fun>)
      .op("click_fun", &Swap_Move::click_fun);
}

// Piece numbers start at 1 and index pieces_ directly. Number 0, the board's value for no
// selection, gives null, as does a piece that setup did not find.
GameObject* Swap_Move::piece(int i) const {
  return i >= 1 && i < static_cast<int>(pieces_.size()) ? pieces_[static_cast<std::size_t>(i)] : nullptr;
}

Property* Swap_Move::prop(int i) const {
  GameObject* o = piece(i);
  return o ? o->get_component<Property>() : nullptr;
}

void Swap_Move::set_order(GameObject* o, int order) {
  if (!o) return;
  if (auto* sr = o->get_component<SpriteRenderer>()) sr->sorting_order = order;
}

// Copies one way, from the board to the scene. Call it after a change to board_, or val, pro and
// the two selected clips keep the old state.
void Swap_Move::sync() {
  for (int i = 1; i <= data_.total_objects; ++i)
    if (Property* p = prop(i)) {
      p->val = board_.slot_of(i);
      p->pro = board_.mark(i);
    }
  mclip1 = piece(board_.selected());
  mclip2 = piece(board_.second());
}

// pieces_ must already have its full size. A missing child is logged and leaves a null entry; a
// found piece starts on the slot of its own number.
Property* Swap_Move::take_piece(int i) {
  GameObject* o = game_object().find(numbered("b", i));
  if (!o) {
    log_error(type_name() + ": no piece b" + std::to_string(i));
    return nullptr;
  }
  pieces_[static_cast<std::size_t>(i)] = o;
  Property* p = o->get_or_add_component<Property>();
  p->val = i;
  return p;
}

void Swap_Move::setup() {
  const int n = data_.total_objects;
  pieces_.assign(static_cast<std::size_t>(n) + 1, nullptr);
  for (int i = 1; i <= n; ++i) {
    Property* p = take_piece(i);
    if (!p) continue;
    GameObject& o = p->game_object();
    give_tap_area(o);
    // Empty pieces have the highest numbers: with 16 pieces and 4 empty they are 13 to 16.
    if (board_.is_empty(i)) p->id = "empty";
  }
  for (int k = 1; k <= data_.total_buttons; ++k) {
    const std::string name = numbered("btn", k);
    GameObject* b = find_in_view(name);
    if (!b) {
      log_error(type_name() + ": no button " + name);
      continue;
    }
    number_piece(*b, k);
  }
  if (data_.log_seen5) log_info(std::string("seen5.") + (Global::seen_arr[5] ? "True" : "False"));
  // The constructor used the record's default; the scene may have set empty_object since, so its
  // present value is passed on.
  board_.set_empty_mode(empty_object);
}

// The order of the tests matters little to pieces but fixes the rest: "btn" anywhere in a name
// means a button, exactly "view" flips the neighbours of the selected piece as a hint, and other
// targets count only if they are known pieces.
void Swap_Move::click_fun() {
  if (!current_target) return;
  const std::string& name = current_target->name();
  if (name.find("btn") != std::string::npos) {
    button_tapped(*current_target);
    return;
  }
  if (name == "view") {
    if (board_.selected()) neighbour_flip(board_.selected());
    return;
  }
  if (const int i = piece_number(pieces_, current_target)) piece_tapped(i);
}

void Swap_Move::button_tapped(GameObject& button) {
  const int k = number_after_prefix(button.name());
  if (k < 1 || k > static_cast<int>(data_.loops.size())) {
    log_error(type_name() + ": " + button.name() + " names no loop");
    return;
  }
  loop_tapped(k);
}

void Swap_Move::loop_tapped(int k) {
  // move_fun asks the board for new steps when count1 is 1, so this has to be set before the call.
  count1 = 1;
  Global::Play_Sound("clk_snd");
  walk_loop_ = k;
  move_fun();
}

// One step of the loop walk; the whole walk runs in one frame.
void Swap_Move::move_fun() {
  if (walk_loop_ < 1 || walk_loop_ > static_cast<int>(data_.loops.size())) return;
  // The board works out the whole turn on the first pass and sync() publishes it. Later passes
  // just start the tweens for the steps already stored.
  if (count1 == 1) {
    walk_steps_.clear();
    board_.loop_walk(walk_loop_, walk_steps_);
    sync();
  }
  // The list names its first slot twice, so n is one more than the number of moves: {5, 6, 7, 5}
  // gives n = 4, passes 1 to 3 each start a move, and pass 4 ends the walk.
  const int n = static_cast<int>(data_.loops[static_cast<std::size_t>(walk_loop_ - 1)].size());
  if (walk_logs_) log_info("000000000000" + std::to_string(count1) + "....." + std::to_string(n));
  if (count1 >= n) {
    if (walk_logs_) log_info("2222222222222");
    // Matches the 0.5 s moves, which all start in the same frame, so the check comes as the pieces
    // arrive.
    invoke("check_fun", 0.5f);
    return;
  }
  if (walk_logs_) log_info("11111111111");
  move = false;
  if (count1 - 1 >= static_cast<int>(walk_steps_.size())) {
    // A loop that does not fit the pieces: end the walk, but give input back.
    log_error(type_name() + ": loop " + std::to_string(walk_loop_) + " found no piece to carry");
    invoke("check_fun", 0.5f);
    return;
  }
  const auto step = walk_steps_[static_cast<std::size_t>(count1 - 1)];
  count1 += 1;
  walk_step(step.piece, step.to);
  move_fun();
}

// A slot has no object of its own: the place of slot s is the home position kept in the Property
// of piece s, wherever that piece stands now.
void Swap_Move::walk_step(int piece_index, int to_slot) {
  GameObject* o = piece(piece_index);
  Property* dest = prop(to_slot);
  if (o && dest) tweens().move_local(o, flat(dest->position), 0.5f);
}

// Ends both loop walks and swaps. A swap stays pending until commit(), and the two piece numbers
// are read before it because they are needed afterwards to restore the drawing order. With
// skip_val set, nothing is committed or counted and count stays 0.
void Swap_Move::check_fun() {
  std::string line;
  int count = 0;
  if (!skip_val) {
    const int a = board_.selected(), b = board_.second();
    if (board_.commit()) {
      if (Property* p = prop(a)) set_order(piece(a), p->sort_order);
      if (Property* p = prop(b)) set_order(piece(b), p->sort_order);
    }
    sync();
    for (int i = 1; i <= logged_pieces(); ++i) line += std::to_string(board_.slot_of(i)) + ",";
    count = count_right();
  }
  log_info(line);
  log_info("cnt..." + std::to_string(count));
  finish_check(count >= data_.tested);
}

// Glow boards count piece by piece so that each right piece can be lit. All glows go out first, or
// a piece that has left its place would stay lit.
int Swap_Move::count_right() {
  if (data_.variant != swap_move::Variant::Glow) return board_.count();
  for (int i = 1; i <= data_.total_objects; ++i)
    if (GameObject* o = piece(i)) show(o->find_child("glow"), false);
  int count = 0;
  for (int i = 1; i <= data_.tested; ++i) {
    if (!board_.stands_right(i)) continue;
    if (GameObject* o = piece(i)) show(o->find_child("glow"), true);
    ++count;
  }
  return count;
}

void Swap_Move::piece_tap(int t) {
  // The board judges the tap before anything moves, and the cases below stage its verdict.
  const Board::Tap r = board_.tap_piece(t);
  GameObject* tp = piece(t);
  GameObject* pp = piece(r.selected);
  Property* pprop = prop(r.selected);
  switch (r.kind) {
    case Board::TapKind::Selected: {
      Global::Play_Sound("clk_snd");
      // The pulse runs from the present scale to 115 % of it and back, say 1.0 to 1.15 to 1.0,
      // half a second each way, until stop_pulse() ends it.
      const Vec3 s = tp->local_scale();
      auto& tw = tweens();
      scale_Sequence = tw.sequence(tp);
      scale_Sequence.append(tw.scale(tp, Vec3{s.x * 115.0f / 100.0f, s.y * 115.0f / 100.0f, s.z}, 0.5f))
          .append(tw.scale(tp, s, 0.5f));
      scale_Sequence.set_loops(-1, LoopType::Yoyo);
      if (Property* p = prop(t)) set_order(tp, p->sort_order + 5);
      Global* g = hub();
      if (g && g->testing) neighbour_flip(t);
      break;
    }
    case Board::TapKind::Swap: {
      stop_pulse();
      // The pulse may stop part way, say at 1.08, so the stored scale is put back.
      if (pp && pprop) pp->set_local_scale(pprop->scale);
      temp_arr = board_.neighbours(board_.slot_of(r.selected));
      Global::Play_Sound("move_btn_snd");
      move = false;
      // Both places are noted before either piece moves, because swap_motion and its override in
      // swap_path_move use them as targets.
      temp_pos1 = pp->local_position().xy();
      temp_pos2 = tp->local_position().xy();
      swap_motion(pp, tp);
      if (pprop) set_order(tp, pprop->sort_order + 5);
      // Leaves time for the 0.2 s moves of Swap_Move::swap_motion to end before the swap is
      // committed.
      invoke("check_fun", 0.3f);
      break;
    }
    case Board::TapKind::Refused: {
      stop_pulse();
      if (pp && pprop) pp->set_local_scale(pprop->scale);
      temp_arr = board_.neighbours(board_.slot_of(r.selected));
      wrong_move();
      if (pprop) set_order(pp, pprop->sort_order);
      if (Property* p = prop(t)) set_order(tp, p->sort_order);
      break;
    }
    case Board::TapKind::Wrong: {
      wrong_move();
      if (pp) {
        stop_pulse();
        if (pprop) {
          pp->set_local_scale(pprop->scale);
          set_order(pp, pprop->sort_order);
        }
      }
      break;
    }
    case Board::TapKind::Ignored:
      break;
  }
  sync();
}

void Swap_Move::swap_motion(GameObject* p, GameObject* t) {
  tweens().move_local(p, Vec3{temp_pos2.x, temp_pos2.y, 0}, 0.2f);
  tweens().move_local(t, Vec3{temp_pos1.x, temp_pos1.y, 0}, 0.2f);
}

void Swap_Move::neighbour_flip(int piece_index) {
  for (int s : board_.neighbours(board_.slot_of(piece_index))) {
    GameObject* o = piece(board_.piece_on(s));
    if (!o) continue;
    // Rounding keeps the half turn and the return on whole degrees: an angle read as 89.9999 gives
    // 270 and then 90.
    const float a = std::nearbyint(o->local_euler_angles().z + 180.0f);
    auto& tw = tweens();
    Sequence seq = tw.sequence(o);
    seq.append(tw.local_rotate_z(o, a, 0.5f)).append(tw.local_rotate_z(o, a - 180.0f, 0.5f));
  }
}

void Swap_Move::stop_pulse() {
  // The pulse repeats without end, so it must be killed before its handle is replaced.
  scale_Sequence.kill();
  scale_Sequence = Sequence();
}

void Swap_Move::reset_board() {
  for (int i = 1; i <= data_.total_objects; ++i) reset_piece(i);
  board_.reset();
  stop_pulse();
  sync();
}

void Swap_Move::reset_piece(int i) {
  GameObject* o = piece(i);
  Property* p = prop(i);
  if (!o || !p) return;
  // The stored pose is applied once the Property has started; before that the piece keeps its
  // place.
  if (p->started()) {
    o->set_local_position(p->position);
    o->set_local_scale(p->scale);
    o->set_local_euler_angles(p->rotation);
    set_order(o, p->sort_order);
  }
  if (data_.variant == swap_move::Variant::Glow) show(o->find_child("glow"), false);
}

// ---------------------------------------------------- Hand_Rot_Swap_Move

namespace {
GameObject* slot_marker(GameObject& board, int n) {
  GameObject* g = board.find_child("glow");
  return g ? g->find_child(std::to_string(n)) : nullptr;
}
}  // namespace

void Hand_Rot_Swap_Move::loop_tapped(int k) {
  count1 = 1;
  Global::Play_Sound("clk_snd");
  // Clears both kinds of marker before the ring turns, since pieces are about to leave their
  // places. j serves as piece number and as slot number.
  for (int j = 1; j <= data_.total_objects; ++j) {
    if (GameObject* o = piece(j)) show(o->find_child("glow1"), false);
    show(slot_marker(game_object(), j), false);
  }
  walk_loop_ = k;
  move_fun();
}

void Hand_Rot_Swap_Move::walk_step(int piece_index, int to_slot) {
  // The base call moves the piece. The turn below takes the same 0.5 s, so both end together, and
  // its angle also comes from the Property of the piece numbered as the slot.
  Swap_Move::walk_step(piece_index, to_slot);
  GameObject* o = piece(piece_index);
  Property* dest = prop(to_slot);
  if (o && dest) tweens().rotate(o, Vec3{0, 0, dest->rotation.z}, 0.5f, RotateMode::Fast);
}

int Hand_Rot_Swap_Move::count_right() {
  int count = 0;
  for (int i = 1; i <= data_.tested; ++i) {
    // The piece marker goes by i, the slot marker by the answer: piece 1 with answer 11 lights
    // marker 11. Answers must differ, or a later piece could put out a marker an earlier one lit.
    const int a = data_.ans_arr[static_cast<std::size_t>(i - 1)];
    const bool right = board_.stands_right(i);
    if (GameObject* o = piece(i)) show(o->find_child("glow1"), right);
    show(slot_marker(game_object(), a), right);
    if (right) ++count;
  }
  return count;
}

void Hand_Rot_Swap_Move::reset_piece(int i) {
  Swap_Move::reset_piece(i);
  GameObject* o = piece(i);
  Property* p = prop(i);
  // Sets the non-local angle, the kind walk_step tweens, after the base reset has set the local
  // one.
  if (o && p && p->started()) o->set_euler_angles(p->rotation);
  if (o) show(o->find_child("glow1"), false);
  show(slot_marker(game_object(), i), false);
}

// --------------------------------------------------------- Swap_Moveauto

Swap_Moveauto::Swap_Moveauto(const swap_move::BoardData& d) : Swap_Move(d) {
  // The lever board: the skip's check after 0.1 s, a door sound on the
  // hand-over, refused lifts only sound, the skip button set directly, and
  // a reset unless an item close-up covers the view.
  rules_.skip_check_delay = 0.1f;
  rules_.door_sound = true;
  rules_.wrong_shake = false;
  rules_.skip_offer = PuzzleRules::SkipOffer::Direct;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileInnerOpen;
  walk_logs_ = false;
}

// Pieces only: no colliders, no empty pieces, no buttons, no log.
void Swap_Moveauto::setup() {
  pieces_.assign(static_cast<std::size_t>(data_.total_objects) + 1, nullptr);
  for (int i = 1; i <= data_.total_objects; ++i) take_piece(i);
}

void Swap_Moveauto::click_fun() {
  if (!current_target) return;
  const std::string& name = current_target->name();
  if (name.find("btn") != std::string::npos) {
    count1 = 1;
    Global::Play_Sound("numclk_snd");
    walk_loop_ = 1;
    move_fun();
    return;
  }
  if (name == "view") return;
  lever_tap(*current_target);
}

void Swap_Moveauto::lever_tap(GameObject& lever) {
  const std::string& name = lever.name();
  // The last character is the lever number, so a name ending in 7 is lever 7. With 16 pieces the
  // highest lever is 8, so one digit is enough, and a letter falls outside the range.
  const int n = name.empty() ? 0 : name.back() - '0';
  Property* lp = lever.get_component<Property>();
  if (!lp || n < 1 || n > data_.total_objects / 2) {
    log_error(type_name() + ": " + name + " is no lever of this board");
    return;
  }
  move = false;
  // Here the scene feeds the board: the lever's position and the shown sprites must go in before
  // lever() decides, or it would judge by old values.
  board_.set_lever_state(n, lp->pro);
  for (int i = 1; i <= data_.total_objects; ++i) {
    GameObject* o = piece(i);
    auto* sr = o ? o->get_component<SpriteRenderer>() : nullptr;
    board_.set_shown(i, sr && sr->enabled());
  }
  const Board::LeverTap t = board_.lever(n);
  switch (t.kind) {
    case Board::LeverKind::Lift:
    case Board::LeverKind::Lower: {
      GameObject* p = piece(t.lever_piece);
      GameObject* q = piece(t.conveyor_piece);
      if (!p || !q) {
        // No check follows on this path, so input is given back here.
        move = true;
        return;
      }
      const bool lift = t.kind == Board::LeverKind::Lift;
      const Vec3 pp = p->local_position(), qp = q->local_position();
      tweens().move_local(p, flat(qp), 0.2f);
      tweens().move_local(q, flat(pp), 0.2f);
      if (GameObject* l = lever.find_child("l")) tweens().local_rotate_z(l, lift ? -50.0f : -30.0f, 0.2f);
      if (GameObject* r = lever.find_child("r")) tweens().local_rotate_z(r, -50.0f, 0.2f);
      if (Property* ppr = prop(t.lever_piece)) set_order(q, ppr->sort_order + 5);
      lp->pro = board_.lever_state(n);
      sync();
      // The check commits the exchange, and the delayed move_fun then turns the conveyor once,
      // ending in a second check. count1 and walk_loop_ are set now so that this walk starts from
      // its first step.
      invoke("check_fun", 0.3f);
      count1 = 1;
      Global::Play_Sound("move_btn_snd");
      walk_loop_ = 1;
      invoke("move_fun", 0.3f);
      break;
    }
    case Board::LeverKind::RefusedLift:
      wrong_move();
      move = true;
      break;
    default:
      move = true;
      break;
  }
}

void Swap_Moveauto::reset_board() {
  for (int i = 1; i <= data_.total_objects; ++i) {
    // Looks for as many levers as there are pieces, twice what lever_tap accepts; names not found
    // are passed over.
    if (GameObject* lever = game_object().find(numbered("bg/a", i))) {
      if (GameObject* l = lever->find_child("l")) tweens().local_rotate_z(l, -30.0f, 0.1f);
      if (GameObject* r = lever->find_child("r")) tweens().local_rotate_z(r, -55.0f, 0.1f);
      if (Property* lp = lever->get_component<Property>()) lp->pro = 0;
    }
    reset_piece(i);
  }
  board_.reset();
  board_.reset_levers();
  sync();
}

// -------------------------------------------------------- swap_path_move

void swap_path_move::piece_tapped(int i) {
  if (!empty_object) log_info("id" + std::to_string(board_.current_angle()));
  piece_tap(i);
}

// The wheel turn.
void swap_path_move::button_tapped(GameObject& button) {
  Property* bp = button.get_component<Property>();
  if (!bp || data_.rot_angle == 0) return;
  // The button's Property keeps the wheel state between taps. It is loaded into the board, turned,
  // and written back below, so that the next tap goes on from the new angle.
  board_.set_wheel({bp->pro, bp->have_box, bp->pos});
  const Board::WheelTurn t = board_.turn_wheel();
  bp->pro = board_.wheel().angle;
  bp->have_box = board_.wheel().turns;
  if (t.zero_button) button.set_local_rotation(Quat::identity());
  if (GameObject* h1 = game_object().find_child("h1")) tweens().local_rotate_z(h1, static_cast<float>(bp->pro), 0.2f);
}

void swap_path_move::swap_motion(GameObject* p, GameObject* t) {
  const int va = board_.slot_of(board_.selected()), vb = board_.slot_of(board_.second());
  // A waypoint serves a pair of slots in both directions and is named with the lower slot first,
  // so 4 to 1 and 1 to 4 both use m14.
  const int a = std::min(va, vb), b = std::max(va, vb);
  GameObject* way = game_object().find(numbered("m", a) + std::to_string(b));
  if (!way) {
    log_error(type_name() + ": no waypoint m" + std::to_string(a) + std::to_string(b));
    Swap_Move::swap_motion(p, t);
    return;
  }
  const Vec3 w = flat(way->local_position());
  auto& tw = tweens();
  // join runs alongside the step before it: both pieces reach the waypoint after 0.3 s, then each
  // goes on to the other's old place, 0.6 s in all.
  Sequence seq = tw.sequence(p);
  seq.append(tw.move_local(p, w, 0.3f))
      .join(tw.move_local(t, w, 0.3f))
      .append(tw.move_local(p, Vec3{temp_pos2.x, temp_pos2.y, 0}, 0.3f))
      .join(tw.move_local(t, Vec3{temp_pos1.x, temp_pos1.y, 0}, 0.3f));
}

// ------------------------------------------------------------ registry

void register_swap_move_components() {
  register_once([] {
    register_puzzle_common();
    CopyKind<swap_move::BoardData> kind;
    kind.faults = swap_move::validate;
    // cls and make must choose the same class for a variant, since one describes what the other
    // creates. Glow shares Swap_Move with Plain because that class tests for Glow itself.
    kind.cls = [](const swap_move::BoardData& d) -> const ClassDesc& {
      switch (d.variant) {
        case swap_move::Variant::HandRot: return Hand_Rot_Swap_Move::class_desc();
        case swap_move::Variant::Levers: return Swap_Moveauto::class_desc();
        case swap_move::Variant::Wheel: return swap_path_move::class_desc();
        case swap_move::Variant::Plain:
        case swap_move::Variant::Glow: break;
      }
      return Swap_Move::class_desc();
    };
    kind.make = [](const swap_move::BoardData& d) -> std::unique_ptr<Component> {
      switch (d.variant) {
        case swap_move::Variant::HandRot: return std::make_unique<Hand_Rot_Swap_Move>(d);
        case swap_move::Variant::Levers: return std::make_unique<Swap_Moveauto>(d);
        case swap_move::Variant::Wheel: return std::make_unique<swap_path_move>(d);
        case swap_move::Variant::Plain:
        case swap_move::Variant::Glow: break;
      }
      return std::make_unique<Swap_Move>(d);
    };
    register_copies(swap_move::level_tables(), kind);
  });
}

}  // namespace er
