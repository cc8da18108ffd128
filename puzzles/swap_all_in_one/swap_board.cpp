/*
 * Plays a board of pieces that trade places, in one of three ways chosen by the number of empty
 * cells: none, one or several. A piece's name is fixed and its Property.val is the slot it stands
 * in. Taps fill mclip1 and mclip2, swap_move starts the tweens and schedules check_fun, and
 * check_fun exchanges the two vals before it judges the board, so slots lag behind the picture
 * during a move. Swap_Board holds play, drawing and check; Swap_All_in_One adds start-up, the slot
 * graph and the count that is enough.
 */
#include "puzzles/swap_all_in_one/swap_board.h"

#include <cmath>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "level/rooms/room_names.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "puzzles/common/pieces.h"
#include "puzzles/common/register_once.h"
#include "puzzles/swap_all_in_one/swap_check.h"

namespace er {

// ------------------------------------------------------------ Swap_Board

Swap_Board::Swap_Board() {
  // Taps need `move`, an open view and the level's input; the clue gate is
  // self_puzzle or the view's clue with need_conditions; the skip button is
  // set directly; the skip checks after 0.1 s; a refused gate logs
  // "True"/"False" first; a failed check gives the level's input back; no
  // door sound; wrong moves leave input to the board; kept while a view is
  // still open.
  rules_.gate_mouse = true;
  rules_.gate = PuzzleRules::Gate::SelfPuzzle;
  rules_.skip_offer = PuzzleRules::SkipOffer::Direct;
  rules_.skip_check_delay = 0.1f;
  rules_.gate_log_conditions = true;
  rules_.fail_gives_mouse = true;
  rules_.success_delay = 0.3f;
  rules_.door_sound = false;
  rules_.wrong_sound = "wrong_clk_snd";
  rules_.wrong_mouse_delay = -1;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileZoom;
  rules_.reset_restores = PuzzleRules::Restore::Mouse;
  iobj_conditions.clear();
}

void Swap_Board::describe(Describe<Swap_Board>& d) {
  d.field("answer", &Swap_Board::answer)
      .field("check_value_only", &Swap_Board::check_value_only)
      .field("need_conditions", &Puzzle::need_conditions)
      .field("self_puzzle", &Puzzle::self_puzzle)
      .field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions)
      .field("_moveDuration", &Swap_Board::_moveDuration)
      .field("_moveEffect", &Swap_Board::_moveEffect)
      .field("move_effect", &Swap_Board::move_effect)
      .field("move_with_rot", &Swap_Board::move_with_rot)
      .field("local_rotation", &Swap_Board::local_rotation)
      .field("path_available", &Swap_Board::path_available)
      .op("click_fun", &Swap_Board::click_fun)
      .op("single_empty_click_fun", &Swap_Board::single_empty_click_fun)
      .op("multi_empty_click_fun", &Swap_Board::multi_empty_click_fun)
      .op("move_enab_fun", &Swap_Board::move_enab_fun);
}

// Has no upper bound, because start_up counts the pieces with it before total_objects is known.
// piece() adds the bound, so a 0 in mclip1 or mclip2 gives nullptr there.
GameObject* Swap_Board::find_piece(int k) const { return game_object().find_child(numbered("b", k)); }

GameObject* Swap_Board::piece(int k) const { return k >= 1 && k <= total_objects ? find_piece(k) : nullptr; }

Property* Swap_Board::prop(int k) const {
  GameObject* o = piece(k);
  return o ? o->get_component<Property>() : nullptr;
}

int Swap_Board::slot_of(int k) const {
  Property* p = prop(k);
  // 0 stands for no slot, since slots are numbered from 1.
  return p ? p->val : 0;
}

int Swap_Board::tapped_piece() const {
  const GameObject* t = current_target;
  // Only direct children of the board count, so a hit on a piece's own child such as "shine" is no
  // tap on the piece.
  if (!t || t->parent() != &game_object()) return 0;
  const std::string& name = t->name();
  if (name.size() < 2 || name[0] != 'b' || name.size() > 4) return 0;
  int k = 0;
  for (std::size_t i = 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    k = k * 10 + (name[i] - '0');
  }
  // "b12" reads as 1, then 12. The comparison rejects names that give a number but are not the
  // piece itself: "b07" gives 7, yet piece 7 is the object named "b7".
  return piece(k) == t ? k : 0;
}

void Swap_Board::data_error(const std::string& what) const {
  log_error(type_name() + " " + game_object().path() + ": " + what + "; the board takes no move");
}

// ------------------------------------------------------------ start-up

bool Swap_Board::parse_answer() {
  answer_arr.clear();
  if (answer.empty()) return true;
  std::string text = answer;
  // One trailing comma is allowed: "3,1,2," reads as three items.
  if (text.back() == ',') text.pop_back();
  std::string bad;
  if (swap_all_in_one::read_int_list(text, answer_arr, bad)) return true;
  answer_arr.clear();
  data_error("answer item \"" + bad + "\" is not a whole number");
  return false;
}

bool Swap_Board::limits_hold(int n, int all) const {
  if (check_value_only < 0 || check_value_only > n) {
    data_error("check_value_only " + std::to_string(check_value_only) + " is outside 0.." + std::to_string(n));
    return false;
  }
  // The answer must cover the tested pieces and may be longer: with check_value_only 5, four items
  // are refused and six accepted. An empty answer is accepted at any size.
  const int k = check_value_only != 0 ? check_value_only : all;
  if (!answer_arr.empty() && static_cast<int>(answer_arr.size()) < k) {
    data_error("answer names " + std::to_string(answer_arr.size()) + " slots for " + std::to_string(k) +
               " tested pieces");
    return false;
  }
  return true;
}

Property* Swap_Board::take_piece(int k) {
  GameObject* o = piece(k);
  if (!o) return nullptr;
  give_tap_area(*o);
  Property* p = o->get_or_add_component<Property>();
  // Piece k starts in slot k. total_objects must be set before this is called, or piece() finds
  // nothing.
  p->val = k;
  return p;
}

void Swap_Board::setup() {
  broken_ = !start_up();
  if (broken_) {
    // With no pieces counted, piece() returns nullptr for any number, so the drawing, move and
    // reset code finds nothing to work on.
    total_objects = 0;
    mclip1 = mclip2 = 0;
  }
}

// ------------------------------------------------------------ drawing

Vec3 Swap_Board::recorded_scale(int k) const {
  Property* p = prop(k);
  GameObject* o = piece(k);
  // A pulse changes the live scale, so the recorded one is used as soon as the Property has
  // started. Reading the live scale in mid-pulse would make the enlarged size permanent.
  if (p && p->started()) return p->scale;
  return o ? o->local_scale() : Vec3{1, 1, 1};
}

void Swap_Board::set_order(int k, int order) {
  GameObject* o = piece(k);
  if (!o) return;
  if (auto* sr = o->get_component<SpriteRenderer>()) sr->sorting_order = order;
  if (!has_shine()) return;
  if (GameObject* shine = o->find_child("shine"))
    if (auto* sr = shine->get_component<SpriteRenderer>()) sr->sorting_order = order + 1;
}

void Swap_Board::raise(int k) {
  // Counts from the recorded order and not from the current one, so raising a piece twice does not
  // lift it twice. A piece at 0 goes to 5 and its overlay to 6, above neighbours at rest on 0 and
  // 1.
  if (Property* p = prop(k)) set_order(k, p->sort_order + 5);
}

void Swap_Board::restore_order(int k) {
  if (Property* p = prop(k)) set_order(k, p->sort_order);
}

void Swap_Board::rescale(int k) {
  if (GameObject* o = piece(k)) o->set_local_scale(recorded_scale(k));
}

Sequence Swap_Board::pulse(int k, float factor, float half, bool endless) {
  GameObject* o = piece(k);
  if (!o) return {};
  const Vec3 s = recorded_scale(k);
  Tweens& tw = tweens();
  Sequence seq = tw.sequence(o);
  // Ends on the recorded scale, so a pulse that runs out leaves the piece at its normal size. With
  // a half of 0.5 one beat lasts a second.
  seq.append(tw.scale(o, Vec3{s.x * factor, s.y * factor, s.z}, half)).append(tw.scale(o, s, half));
  if (endless) seq.set_loops(-1, LoopType::Restart);
  return seq;
}

void Swap_Board::stop_pulse() {
  scale_Sequence.kill();
  scale_Sequence = Sequence();
}

// Copies of the hub's trail template behind the moving piece, one a frame.
void Swap_Board::trail() {
  GameObject* a = piece(mclip1);
  Global* g = hub();
  if (!a || !g) return;
  if (!g->Prefab_Move_effect) {
    // trail() runs every frame of a move, so the flag keeps the message to one per board.
    if (!trail_logged_) log_error(type_name() + ": the hub has no Prefab_Move_effect; the move leaves no trail");
    trail_logged_ = true;
    return;
  }
  // The fade and the destruction share this time, so a copy goes when it has become invisible. A
  // move of 0.4 s leaves copies that last 0.2 s.
  const float life = _moveDuration * 0.5f;
  GameObject* c = world().instantiate(*g->Prefab_Move_effect, &game_object());
  if (!c) return;
  c->set_active(true);
  c->set_local_rotation(Quat::identity());
  c->set_local_scale(recorded_scale(mclip1));
  c->set_local_position(a->local_position());
  auto* sr = c->get_or_add_component<SpriteRenderer>();
  if (const auto* from = a->get_component<SpriteRenderer>()) {
    sr->sprite = from->sprite;
    sr->rect = from->rect;
    sr->size = from->size;
    sr->pixels_per_unit = from->pixels_per_unit;
    sr->sorting_layer = from->sorting_layer;
    // One below the moving piece. That piece is raised by 5, so its trail still passes above
    // resting pieces of the same order.
    sr->sorting_order = from->sorting_order - 1;
  }
  sr->color.a = 0.5f;
  tweens().fade(sr, 0.0f, life);
  world().destroy(c, life);
}

void Swap_Board::update() {
  // While a piece travels, input is closed and mclip1 is set.
  if (!move && mclip1 && move_effect && !solved()) trail();
  Puzzle::update();
}

// ------------------------------------------------------------ moves

void Swap_Board::swap_move(bool exchange_rotations) {
  GameObject* a = piece(mclip1);
  GameObject* b = piece(mclip2);
  if (!a || !b) return;
  Global::Play_Sound("move_btn_snd");
  // Both places are read before either tween is made, because each piece's goal is the other's
  // start.
  temp_pos1 = a->local_position().xy();
  temp_pos2 = b->local_position().xy();
  Tweens& tw = tweens();
  const float d = _moveDuration;
  tw.move_local(a, Vec3{temp_pos2.x, temp_pos2.y, 0}, d).set_ease(_moveEffect);
  tw.move_local(b, Vec3{temp_pos1.x, temp_pos1.y, 0}, d).set_ease(_moveEffect);
  // click_fun asks for this exchange; the two ways with empty cells do not, so a piece moved into
  // a hole keeps its own angle.
  if (exchange_rotations && local_rotation) {
    const Vec3 ra = a->local_euler_angles(), rb = b->local_euler_angles();
    tw.local_rotate(a, rb, d, RotateMode::Fast);
    tw.local_rotate(b, ra, d, RotateMode::Fast);
  }
  if (move_with_rot)
    for (GameObject* o : {a, b}) {
      // A full spin is built from two half turns, since a single goal of 360 more is the angle the
      // piece already has. From 90 it goes to 270, then to 450, which is 90 again.
      const float t = std::nearbyint(o->euler_angles().z + 180.0f);
      Sequence seq = tw.sequence(o);
      seq.append(tw.rotate(o, Vec3{0, 0, t}, d * 0.5f, RotateMode::Fast))
          .append(tw.rotate(o, Vec3{0, 0, t + 180.0f}, d * 0.5f, RotateMode::Fast));
    }
  // Lifts the partner as high as the chosen piece, so both pass over the resting ones. check_fun
  // puts both orders back.
  if (Property* pa = prop(mclip1)) set_order(mclip2, pa->sort_order + 5);
  // The extra 0.1 s lets the tweens finish before the slots are exchanged and the board is judged.
  invoke("check_fun", d + 0.1f);
}

// Routes a tap by the way of play; without empty cells: select a piece, then
// swap it with a joined one.
void Swap_Board::click_fun() {
  if (how_many_empty == 1) return single_empty_click_fun();
  if (how_many_empty > 1) return multi_empty_click_fun();
  if (current_target && current_target->name() == "view") return view_tapped();
  const int t = broken_ ? 0 : tapped_piece();
  if (!t) return;
  if (!mclip1) {
    Global::Play_Sound("clk_snd");
    mclip1 = t;
    scale_Sequence = pulse(t, 1.15f, 0.5f, true);
    raise(t);
    selected(t);
    return;
  }
  // A second tap on the chosen piece changes nothing; it stays chosen.
  if (t == mclip1) return;
  mclip2 = t;
  // Stopped before the size is set, because a running pulse would write its own scale over it.
  stop_pulse();
  rescale(mclip1);
  // Joined is asked of slots, not of piece numbers: after some swaps b3 may stand in slot 7, and
  // then the neighbours of 7 count.
  if (path_available && !joined(slot_of(mclip1), slot_of(t))) {
    wrong_move();
    restore_order(mclip1);
    restore_order(t);
    // A refused pair clears both choices, so the next tap chooses a first piece again.
    mclip1 = mclip2 = 0;
    return;
  }
  Global::mouse_enabled = false;
  move = false;
  swap_move(true);
}

// One empty cell: a piece joined to the hole slides into it.
void Swap_Board::single_empty_click_fun() {
  const int t = broken_ ? 0 : tapped_piece();
  if (!t) return;
  restore_order(t);
  // Here mclip2 is the hole for the whole game and mclip1 is set only while a piece is being
  // handled. A tap on the hole or during a slide therefore ends here.
  if (mclip1 || t == mclip2) return;
  Global::mouse_enabled = false;
  move = false;
  Global::Play_Sound("clk_snd");
  mclip1 = t;
  scale_Sequence = pulse(t, 1.2f, 0.2f, false);
  raise(t);
  if (path_available && !joined(slot_of(t), slot_of(mclip2))) {
    wrong_move();
    mclip1 = 0;
    // No check follows a refused slide, so input is given back by this call.
    invoke("move_enab_fun", 0.2f);
    return;
  }
  swap_move(false);
}

// Several empty cells: select a movable piece, then a joined empty cell.
void Swap_Board::multi_empty_click_fun() {
  if (!move) return;
  if (current_target && current_target->name() == "view") return view_tapped();
  const int t = broken_ ? 0 : tapped_piece();
  if (!t) return;
  // A nonzero t is a counted piece, and start_up gave each of those a Property, so prop(t) is not
  // null. pro is 1 on movable pieces, which start_up sets here and leaves alone on the empty
  // cells.
  const int pro = prop(t)->pro;
  if (pro == 1) {
    if (mclip1) rescale(mclip1);
    stop_pulse();
    rescale(t);
    Global::Play_Sound("clk_snd");
    restore_order(t);
    mclip1 = t;
    scale_Sequence = pulse(t, 1.15f, 0.5f, true);
    raise(t);
    return;
  }
  // An empty cell is a goal only once a piece has been chosen.
  if (pro != 0 || !mclip1) return;
  mclip2 = t;
  move = false;
  rescale(mclip1);
  if (path_available && !joined(slot_of(mclip1), slot_of(t))) {
    wrong_move();
    restore_order(t);
    // Only the goal is dropped; the chosen piece stays chosen, so another cell can be tried
    // directly.
    mclip2 = 0;
    invoke("move_enab_fun", 0.2f);
    return;
  }
  swap_Sequence = pulse(mclip1, 1.4f, 0.2f, false);
  // Until the check: a step back to an enclosing view mid-move would let
  // the check mark and close that view.
  Global::mouse_enabled = false;
  swap_move(false);
}

void Swap_Board::move_enab_fun() {
  move = true;
  Global::mouse_enabled = true;
}

// ------------------------------------------------------------ check

void Swap_Board::check_fun() {
  if (!skip_val) {
    Property* a = prop(mclip1);
    Property* b = prop(mclip2);
    // The step that makes the move count. If b8 in slot 8 slides into hole b9 in slot 9, b8 then
    // holds 9 and the hole 8. A skip makes no move and so exchanges nothing.
    if (a && b) std::swap(a->val, b->val);
    restore_order(mclip1);
    restore_order(mclip2);
    // With several empty cells the moved piece stays chosen for its next step. With one, mclip2
    // must survive because it names the hole. Without any, both choices end.
    if (how_many_empty > 1)
      mclip2 = 0;
    else if (how_many_empty == 1)
      mclip1 = 0;
    else
      mclip1 = mclip2 = 0;
  }
  const int k_count = tested();
  swap_all_in_one::CheckResult r;
  if (!skip_val && k_count >= 1) {
    std::vector<swap_all_in_one::TestedPiece> pieces;
    for (int k = 1; k <= k_count; ++k) {
      GameObject* o = piece(k);
      Property* p = prop(k);
      // Old glows go out before the new result is known, so a piece that has left its right place
      // does not keep one.
      if (o) show(o->find_child("glow"), false);
      // A missing piece still adds an entry, with slot 0, so entry k - 1 remains that of piece k.
      pieces.push_back({p ? p->val : 0, p ? p->id : std::string()});
    }
    r = swap_all_in_one::check_pieces(pieces, answer_arr, empty_counts());
    const int v = view();
    // Glows tell the player which pieces are right, so they appear only on a self_puzzle board or
    // once the view's clue has been seen.
    if (self_puzzle || hub_flag(Global::seen_arr, v, "seen_arr"))
      for (int k : r.glows)
        if (GameObject* o = piece(k)) show(o->find_child("glow"), true);
  }
  log_info(r.report);
  log_info("cnt..." + std::to_string(r.count));
  // broken_ has to be tested apart: a failed start leaves total_objects at 0, and a count of 0
  // would then be enough.
  finish_check(!broken_ && enough(r.count));
}

// ------------------------------------------------------------ reset

void Swap_Board::reset_board() {
  for (int k = 1; k <= total_objects; ++k) {
    GameObject* o = piece(k);
    Property* p = prop(k);
    if (!o || !p) continue;
    show(o->find_child("glow"), false);
    // Place, angle and scale were recorded when the Property started; before that there is nothing
    // to go back to.
    if (p->started()) {
      o->set_local_position(p->position);
      o->set_local_euler_angles(p->rotation);
      o->set_local_scale(p->scale);
    }
    p->val = k;
    restore_order(k);
  }
  scale_Sequence = Sequence();
  swap_Sequence = Sequence();
  mclip1 = 0;
  // start_up names the single hole once, so its number must outlast a reset. Its slot is back at
  // its own number like that of the others.
  if (how_many_empty != 1) mclip2 = 0;
  move = !solved();
}

// ------------------------------------------------------------ Swap_All_in_One

void Swap_All_in_One::describe(Describe<Swap_All_in_One>& d) {
  // rows, columns, childDistance, Swap_Photo and Shine_Photo are also the keys the photo slicer
  // reads from this component's JSON, so a renamed key must change in both places.
  d.field("empty_numbers", &Swap_All_in_One::empty_numbers)
      .field("rows", &Swap_All_in_One::rows)
      .field("columns", &Swap_All_in_One::columns)
      .field("cross_path", &Swap_All_in_One::cross_path)
      .field("PathsToAdd", &Swap_All_in_One::PathsToAdd)
      .field("PathsToRemove", &Swap_All_in_One::PathsToRemove)
      .field("Swap_Photo", &Swap_All_in_One::Swap_Photo)
      .field("Shine_Photo", &Swap_All_in_One::Shine_Photo)
      .field("childDistance", &Swap_All_in_One::childDistance);
}

bool Swap_All_in_One::start_up() {
  graph_.build(rows, columns, cross_path);
  if (!parse_answer()) return false;
  std::vector<int> empties;
  for (std::string_view item : swap_all_in_one::split_at_commas(empty_numbers)) {
    // Empty items are passed over, so "3,,5," names two cells.
    if (item.empty()) continue;
    const auto v = swap_all_in_one::read_int(item);
    if (!v) {
      data_error("empty_numbers item \"" + std::string(item) + "\" is not a whole number");
      return false;
    }
    empties.push_back(*v);
  }
  how_many_empty = static_cast<int>(empties.size());
  // Counts up to the first gap: b1, b2 and b4 give 2. The loop also stops at kMaxPieces.
  int n = 0;
  while (n < kMaxPieces && find_piece(n + 1)) ++n;
  // Tested before total_objects is set and before pieces are prepared, so a bad number leaves the
  // pieces untouched.
  for (int e : empties)
    if (e < 1 || e > n) {
      data_error("empty_numbers names b" + std::to_string(e) + ", which is none of b1..b" + std::to_string(n));
      return false;
    }
  if (!limits_hold(n, n)) return false;
  // Must come before the loop, because take_piece reaches its piece through this bound.
  total_objects = n;
  for (int k = 1; k <= n; ++k) {
    Property* p = take_piece(k);
    // With several empty cells pro tells pieces from cells, so the cells do not get it. A single
    // hole passes through the other branch and is marked below, being known by mclip2.
    if (how_many_empty > 1 && std::find(empties.begin(), empties.end(), k) != empties.end())
      p->id = "empty";
    else
      p->pro = 1;
  }
  if (how_many_empty == 1) {
    mclip2 = empties.front();
    prop(mclip2)->id = "empty";
  }
  // The result is not used: after a bad entry the error is logged, the edits made so far stay and
  // the board can still be played.
  graph_.apply_edits(PathsToAdd, PathsToRemove, type_name() + " " + game_object().path());
  return true;
}

bool Swap_All_in_One::joined(int from, int to) const { return graph_.IsPathAvailable(from, to); }

int Swap_All_in_One::tested() const { return check_value_only != 0 ? check_value_only : total_objects; }

bool Swap_All_in_One::enough(int count) const {
  if (hub_flag(Global::code_arr, view(), "code_arr")) return false;
  // With check_value_only 4 on a board of 9, the first four pieces are tested and a count of 4 is
  // enough. With 0 all nine must count.
  return count >= total_objects || (check_value_only != 0 && count >= check_value_only);
}

void register_swap_all_in_one_components() {
  register_once([] {
    register_puzzle_common();
    component_registry().add<Swap_All_in_One>();
  });
}

}  // namespace er
