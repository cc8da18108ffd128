/*
 * Runs a lock made of child pieces b1, b2 and so on. A tap found in update goes to on_clk, which
 * turns input off, changes the piece by one of four modes and schedules check_fun. That either
 * gives input back for another press or passes to success, which marks the view solved, saves, and
 * schedules open_fun. The hub's seen_arr and code_arr hold clue and solved flags by view number,
 * while val_arr and val_get_arr hold the current attempt. Steps due while the lock is covered wait
 * for on_enable; closing the view resets the attempt.
 */
#include "level/locks/number_lock.h"

#include <cmath>

#include "level/hub/global.h"
#include "level/hub/property.h"
#include "level/rooms/room_names.h"
#include "level/rooms/rooms.h"
#include "level/rooms/zoom_touch.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/draw/sprite.h"
#include "platform/draw/ui.h"
#include "platform/motion/input.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"

namespace er {
namespace {

using G = er::Global;

// Row and column target of the grid rule by its side.
constexpr std::array<int, 10> kGridTargets = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89};

// Rounds instead of cutting off, so an angle read back as 89.99999 counts as 90 and not 89.
int whole_degrees(float z) { return static_cast<int>(std::nearbyint(z)); }

}  // namespace

Ref<er::Global> NumberLock::Global;

void NumberLock::describe(Describe<NumberLock>& d) {
  d.field("answer", &NumberLock::answer)
      .field("order_click", &NumberLock::order_click)
      .field("click_count", &NumberLock::click_count)
      .field("rot_angle", &NumberLock::rot_angle)
      .field("suduku_row_num", &NumberLock::suduku_row_num)
      .field("loader", &NumberLock::loader)
      .field("order_click_blink_effect", &NumberLock::order_click_blink_effect)
      .field("click_eff", &NumberLock::click_eff)
      .field("move_effect", &NumberLock::move_effect)
      .field("Skip", &NumberLock::Skip)
      .field("need_conditions", &NumberLock::need_conditions)
      .field("saw_another_hint", &NumberLock::saw_another_hint)
      .field("iobj_remove", &NumberLock::iobj_remove)
      .field("iobj_conditions", &NumberLock::iobj_conditions)
      .op("check_fun", &NumberLock::check_fun)
      .op("active", &NumberLock::active)
      .op("skip_fun", &NumberLock::skip_fun)
      .op("open_fun", &NumberLock::open_fun)
      .op("mouse_enabled_fun", &NumberLock::mouse_enabled_fun);
}

void NumberLock::reset_program_state() { Global = nullptr; }

NumberLock::Mode NumberLock::mode() const {
  // The order of these tests decides when several fields are set: order_click wins over
  // click_count, and both win over rot_angle.
  if (order_click) return Mode::Order;
  if (click_count) return Mode::Count;
  if (rot_angle != 0) return Mode::Dial;
  return Mode::Digit;
}

GameObject* NumberLock::piece(int i) const { return game_object().find_child(numbered("b", i)); }

int NumberLock::piece_number(const GameObject& o) const {
  // Zero means "not a piece": only direct children named b1 up to b followed by total_buttons
  // count, so b0 or a deeper b2 is refused.
  if (o.parent() != &game_object()) return 0;
  auto n = number_after(o.name(), 1);
  return n && o.name()[0] == 'b' && *n >= 1 && *n <= total_buttons ? *n : 0;
}

Property* NumberLock::loader_property() const {
  GameObject* l = game_object().find("bg/loader");
  return l ? l->get_component<Property>() : nullptr;
}

void NumberLock::set_loader(float fill, float seconds) {
  GameObject* l = game_object().find("bg/loader");
  auto* img = l ? l->get_component<Image>() : nullptr;
  if (!img) return;
  Tweens& tw = world().service<Tweens>();
  if (seconds <= 0) {
    // A fill still running would overwrite the value set directly, so it is stopped first.
    tw.kill(l);
    img->fill_amount = fill;
  } else {
    tw.fill(img, fill, seconds);
  }
}

void NumberLock::show_released_looks() {
  for (int i = 1; i <= total_buttons; ++i)
    if (GameObject* b = piece(i)) {
      show(b->find_child("top"), true);
      show(b->find_child("bot"), false);
    }
}

int NumberLock::start_value(const Property& p) const {
  // A piece turned to 90 starts at 90; one standing at 0 takes its pos instead.
  if (p.pro != 0) return p.pro;
  return p.pos;
}

bool NumberLock::clue_seen() const {
  // The range test comes first because current_zoom is used as an index; a view number out of
  // range counts as a clue not seen.
  return index_in_range(G::current_zoom, G::kFlagCount, "NumberLock: view number") && G::seen_arr[G::current_zoom];
}

// Zero switches the grid rule off, and it also stands for a side that has no entry in
// kGridTargets.
int NumberLock::grid_side() const { return suduku_row_num >= 1 && suduku_row_num <= 9 ? suduku_row_num : 0; }

// ------------------------------------------------------------ life cycle

void NumberLock::start() {
  find_hub(*this, Global);
  GameObject& self = game_object();
  const int children = static_cast<int>(self.child_count());
  total_buttons = 0;
  // Goes by number, not by child order. Later loops run from 1 to total_buttons, so with b1, b2
  // and b4 the count is 3 and b4 is never reached; hence the rule against gaps.
  for (int i = 1; i <= children; ++i) {
    GameObject* b = piece(i);
    if (!b) continue;
    if (i > kMaxPieces) {
      log_error(self.name() + ": NumberLock takes at most " + std::to_string(kMaxPieces) + " pieces; b" +
                std::to_string(i) + " is left out");
      continue;
    }
    if (i != total_buttons + 1) log_error(self.name() + ": NumberLock pieces must be numbered from b1 without gaps");
    total_buttons += 1;
    // Presses are found by a physics raycast, so a piece without a collider could not be pressed.
    if (!b->get_component<Collider2D>()) b->add_component<BoxCollider2D>();
    Property* p = b->get_or_add_component<Property>();
    p->val = i;
    p->pro = whole_degrees(b->local_euler_angles().z);
    if (rot_angle != 0) val_arr[static_cast<std::size_t>(i)] = start_value(*p);
  }
  if (suduku_row_num != 0 && !grid_side())
    log_error(self.name() + ": grid side " + std::to_string(suduku_row_num) + " is outside 1 to 9; the grid rule is off");
  if (loader) {
    if (GameObject* l = self.find("bg/loader")) l->get_or_add_component<Property>();
    else log_error(self.name() + ": NumberLock has loader set but no \"bg/loader\"");
  }
}

void NumberLock::on_enable() {
  er::Global* g = find_hub(*this, Global);
  if (!g) return;
  g->skip_btn_show_hide("hide");
  const bool seen = clue_seen();
  // The skip button needs all three: a lock that allows skipping, its clue seen and its conditions
  // met.
  if (Skip && seen && G::conditions_checker(need_conditions)) {
    g->skip_btn_show_hide("show");
    g->skip_ad_alert_show();
  } else {
    g->skip_btn_show_hide("hide");
  }
  g->test_fun(std::to_string(G::current_zoom), seen, iobj_remove, saw_another_hint);
  // Face 0 is the one shown after a reset, and an earlier roll may have left it a face height
  // below the middle.
  if (move_effect)
    for (int i = 1; i <= total_buttons; ++i)
      if (GameObject* b = piece(i))
        if (GameObject* face = b->child(0)) face->set_local_position({0, 0, 0});
  if (!deferred_.empty()) {
    invoke(deferred_, 0);
    deferred_.clear();
  }
}

bool NumberLock::defer_while_hidden(const char* op) {
  // Postpones a step only while the view is open and this object is inactive; the caller must then
  // return. One name is kept, so a later step replaces an earlier one, and on_enable runs it.
  if (game_object().active_in_hierarchy() || !G::zoom) return false;
  deferred_ = op;
  return true;
}

void NumberLock::update() {
  const Input& in = world().service<Input>();
  // Input is off from a press until its check, so this test also keeps a second tap from entering
  // a press still being handled.
  if (!in.pointer_down() || !G::zoom || !G::mouse_enabled) return;
  const Vec3 p = in.pointer_world_position();
  Collider2D* hit = world().service<Physics2D>().raycast_point({p.x, p.y});
  if (!hit) return;
  current_target = &hit->game_object();
  GameObject* view = Global ? view_of(*Global, G::current_zoom) : nullptr;
  // The hit must carry a Property and lie in the current view, which keeps objects of other views
  // from being taken as pieces.
  if (current_target->get_component<Property>() && view && current_target->is_child_of(view)) {
    if (piece_number(*current_target)) on_clk(*current_target);
    else log_info(game_object().name() + ": " + current_target->name() + " is not a piece of this lock");
  } else if (current_target->name() == "skip") {
    skip_fun();
  }
}

// ---------------------------------------------------------------- press

void NumberLock::on_clk(GameObject& b) {
  if (!index_in_range(G::current_zoom, G::kFlagCount, "NumberLock: view number") || G::code_arr[G::current_zoom]) return;
  const int number = piece_number(b);
  auto* prop = b.get_component<Property>();
  if (!number || !prop) return;
  const auto n = static_cast<std::size_t>(number);
  // Input comes back by way of check_fun, or through open_fun once the lock is solved, so a press
  // must end in one of them.
  G::mouse_enabled = false;
  G::Play_Sound("Clk_snd");
  target_number_ = number;
  bool rolling = false;
  switch (mode()) {
    case Mode::Order: {
      if (order_click_blink_effect)
        if (auto* sprite = b.get_component<SpriteRenderer>()) {
          Tweens& tw = world().service<Tweens>();
          tw.kill(sprite);
          Sequence s = tw.sequence(sprite);
          s.append(tw.fade(sprite, 1, 0.1f)).append_interval(0.1f).append(tw.fade(sprite, 0, 0.1f));
        }
      show(b.find_child("top"), false);
      show(b.find_child("bot"), true);
      // Keeps the number as text: b12 adds "12", which check_fun joins as "12,".
      val_get_arr.push_back(b.name().substr(1));
      break;
    }
    case Mode::Count: val_arr[n] += 1; break;
    case Mode::Dial: {
      prop->pro += rot_angle;
      // A nonzero pos is the dial's highest reading. With rot_angle 90 and pos 270, a press at 270
      // makes 360, so the dial is put at 0 and turned to 90.
      if (prop->pos != 0 && prop->pos < prop->pro) {
        b.set_local_euler_angles({0, 0, 0});
        prop->pro = rot_angle;
      }
      // With pos 0 the dial passes through zero instead: 270 plus 90 is a full turn and reads 0.
      if (prop->pro % 360 == 0) prop->pro = 0;
      // A dial with the id "no" turns like the others but adds 0 to the code whatever its angle.
      val_arr[n] = prop->id == "no" ? 0 : prop->pro;
      world().service<Tweens>().local_rotate(&b, {0, 0, static_cast<float>(prop->pro)}, 0.2f, RotateMode::Fast);
      break;
    }
    case Mode::Digit:
      if (move_effect) {
        roll_digit(b, number);
        rolling = true;
      } else {
        const int old = val_arr[n];
        // The children are the faces, numbered from 0, and the last one wraps round: with ten
        // faces, 9 is followed by 0.
        const int next = old + 1 > static_cast<int>(b.child_count()) - 1 ? 0 : old + 1;
        show(b.child(static_cast<std::size_t>(old)), false);
        val_arr[n] = next;
        show(b.child(static_cast<std::size_t>(next)), true);
      }
      break;
  }
  press_effects(b);
  // The roll schedules the check itself; every other press checks after 0.2 s.
  if (!rolling) invoke("check_fun", kCheckDelay);
}

void NumberLock::roll_digit(GameObject& b, int number) {
  const auto n = static_cast<std::size_t>(number);
  const int old = val_arr[n];
  const int next = old + 1 > static_cast<int>(b.child_count()) - 1 ? 0 : old + 1;
  GameObject* old_face = b.child(static_cast<std::size_t>(old));
  GameObject* new_face = b.child(static_cast<std::size_t>(next));
  // The height of one face sets the roll's distance: the new face starts that far above the middle
  // while the old one moves as far below. Without a sprite it is 0 and the faces only swap.
  float h = 0;
  if (old_face)
    if (auto* sprite = old_face->get_component<SpriteRenderer>()) h = sprite->local_size().y * old_face->local_scale().y;
  val_arr[n] = next;
  Tweens& tw = world().service<Tweens>();
  if (new_face) {
    new_face->set_local_position({0, h, 0});
    new_face->set_active(true);
    tw.move_local(new_face, {0, 0, 0}, 0.5f);
  }
  if (old_face && old_face != new_face) tw.move_local(old_face, {0, -h, 0}, 0.5f);
  // Remembered for active(), which hides this face and then schedules the check.
  temp = old;
  invoke("active", kCheckDelay);
}

void NumberLock::press_effects(GameObject& b) {
  if (!click_eff) return;
  Tweens& tw = world().service<Tweens>();
  // The present scale is taken as the resting one, so an earlier bounce must be over; its two
  // halves take 0.2 s, during which input is off.
  const Vec3 s = b.local_scale();
  Sequence seq = tw.sequence(&b);
  seq.append(tw.scale(&b, Vec3{s.x * 0.8f, s.y * 0.8f, s.z}, 0.1f)).append(tw.scale(&b, s, 0.1f));
}

void NumberLock::active() {
  if (defer_while_hidden("active")) return;
  if (GameObject* b = target_number_ ? piece(target_number_) : nullptr) show(b->child(static_cast<std::size_t>(temp)), false);
  invoke("check_fun", kCheckDelay);
}

// ---------------------------------------------------------------- check

std::string NumberLock::code_text() const {
  // Pieces at 3, 0 and 7 give "3,0,7,". The comma after the last value belongs to the format, so
  // answer must end with one too.
  std::string s;
  for (int i = 1; i <= total_buttons; ++i) s += std::to_string(val_arr[static_cast<std::size_t>(i)]) + ",";
  return s;
}

bool NumberLock::IsValidGrid(std::span<const int> values, int sum, int d) {
  if (d <= 0) return true;
  const auto side = static_cast<std::size_t>(d);
  // The values are read row by row. Too few of them fail the grid instead of being read past their
  // end.
  if (values.size() < side * side) return false;
  for (std::size_t r = 0; r < side; ++r) {
    int row = 0, col = 0;
    for (std::size_t c = 0; c < side; ++c) {
      // One pass sums row r and column r together by swapping the indices. With side 2 and sum 3,
      // the values 1, 2, 2, 1 hold: both rows and both columns make 3.
      row += values[r * side + c];
      col += values[c * side + r];
    }
    if (row != sum || col != sum) return false;
  }
  return true;
}

bool NumberLock::view_101_sums_hold(const std::array<int, kMaxPieces + 1>& v) {
  // Any values that meet the seven sums pass, so there is more than one solution; 1, 2, 3, 2, 3,
  // 2, 4, 2, 2, 5, 2, 2 for b1 to b12 is one.
  return v[1] + v[2] + v[3] == 6 && v[4] + v[5] + v[6] == 7 && v[7] + v[8] + v[9] == 8 && v[1] + v[4] + v[10] == 8 &&
         v[2] + v[5] + v[7] == 9 && v[3] + v[8] + v[11] == 7 && v[6] + v[9] + v[12] == 6;
}

void NumberLock::check_fun() {
  // A check that falls due after the solve must not save and open a second time.
  if (solved_) return;
  if (defer_while_hidden("check_fun")) return;
  er::Global* g = Global;
  // A skip passes over the code comparison only; the clue and the conditions below still have to
  // hold.
  if (!skip_val) {
    std::string code;
    if (mode() == Mode::Order) {
      for (const std::string& v : val_get_arr) code += v + ",";
      const bool seen = clue_seen();
      if (!seen) log_error("Please Watch hint..." + std::to_string(G::current_zoom));
      // Order mode checks after each press, so a correct beginning must pass: for "3,1,2," the
      // presses 3 and 1 give "3,1," and go on, while a first press on 2 gives "2," and clears the
      // attempt. Until the clue is seen, each press fails.
      if (answer.rfind(code, 0) != 0 || !seen) {
        val_get_arr.clear();
        show_released_looks();
        // A wrong try shows: the wrong sound and a shake.
        G::Play_Sound("wrong_clk_snd");
        if (g) g->shake_effect();
        if (loader) {
          if (Property* p = loader_property()) p->rot_val = 0;
          // The kill goes first, so the bar still ends at 0.
          if (GameObject* l = game_object().find("bg/loader")) world().service<Tweens>().kill(l);
          set_loader(0, kLoaderSeconds);
          if (g) g->invoke("mouse_enab_fun", kLoaderSeconds);
        } else {
          G::mouse_enabled = true;
        }
        return;
      }
      if (loader) {
        if (Property* p = loader_property()) {
          // A one-digit piece takes two characters of answer, so half the length is the number of
          // presses: "3,1,2," has six characters and each press adds a third of the bar.
          p->rot_val += 1.0f / (static_cast<float>(answer.size()) * 0.5f);
          set_loader(p->rot_val, kLoaderSeconds);
        }
        if (g) g->invoke("mouse_enab_fun", kLoaderSeconds);
        if (code != answer) return;
      }
    } else {
      code = code_text();
    }
    if (G::current_zoom == 101 && view_101_sums_hold(val_arr)) skip_val = true;
    // Any filling with the right sums is accepted, even if it differs from answer; a grid of side
    // 3 needs 5 in each row and column. Entry 0 of val_arr belongs to no piece, so the grid starts
    // at entry 1.
    if (const int d = grid_side())
      skip_val = IsValidGrid(std::span<const int>(val_arr).subspan(1), kGridTargets[static_cast<std::size_t>(d)], d);
    // An unfinished order without a loader also ends here: input comes back and the presses made
    // so far are kept.
    if (code != answer && !skip_val) {
      G::mouse_enabled = true;
      return;
    }
  }
  const bool conditions = G::conditions_checker(need_conditions);
  // The right code doesn't open the lock while its clue is unseen or a condition is unmet; the
  // recorded presses are dropped and input returns.
  if (!clue_seen() || !conditions) {
    val_get_arr.clear();
    log_error(std::string(flag_text(conditions)) + "Please Watch Hint...." + std::to_string(G::current_zoom));
    G::mouse_enabled = true;
    return;
  }
  success();
}

void NumberLock::success() {
  er::Global* g = Global;
  if (solved_ || !g) return;
  solved_ = true;
  log_info("sucessss...zoom..." + std::to_string(G::current_zoom));
  G::mouse_enabled = false;
  // The index is in range here, because check_fun gets this far only after clue_seen has tested
  // it.
  G::code_arr[G::current_zoom] = true;
  // The further clue goes into the save of the solve: a stop before the next
  // save would leave a solved lock whose clue nothing can set again.
  if (saw_another_hint != 0 && index_in_range(saw_another_hint, G::kFlagCount, "NumberLock: saw_another_hint"))
    G::seen_arr[saw_another_hint] = true;
  g->SaveGame();
  if (!iobj_remove.empty()) g->iobj_remove_conditions(iobj_conditions, iobj_remove);
  invoke("open_fun", kOpenDelay);
}

// ------------------------------------------------------------ skip, open

void NumberLock::skip_fun() {
  er::Global* g = find_hub(*this, Global);
  if (!g) return;
  if (G::Coin < G::Skip_need_Coin) {
    g->low_coin_alert("star");
    return;
  }
  // A solved view stops before skip_adfun, so it cannot be skipped again.
  if (solved_ || (index_in_range(G::current_zoom, G::kFlagCount, "NumberLock: view number") && G::code_arr[G::current_zoom]))
    return;
  G::mouse_enabled = false;
  // Makes the scheduled check_fun accept the lock whatever its pieces show.
  skip_val = true;
  g->skip_adfun();
  invoke("check_fun", kCheckDelay);
}

void NumberLock::open_fun() {
  // If the lock is covered when this falls due, the view stays open and input stays off until
  // on_enable runs it again.
  if (defer_while_hidden("open_fun")) return;
  er::Global* g = Global;
  if (!g) return;
  if (auto* z = Zoom_Touch::of_hub(*g)) z->hide_show_fun();
  G::mouse_enabled = true;
}

void NumberLock::mouse_enabled_fun() {
  G::mouse_enabled = true;
  log_info(std::string("zoom mouse enable.........") + flag_text(G::mouse_enabled));
}

// ---------------------------------------------------------------- reset

void NumberLock::on_disable() {
  const Scene* scene = game_object().scene();
  // During destruction or scene unloading the hub and the pieces may be going too, so nothing is
  // reset.
  if (destroyed() || game_object().destroyed() || (scene && scene->unloading())) return;
  if (er::Global* g = Global) g->skip_btn_show_hide("hide");
  if (G::zoom) return;  // only covered: everything stays
  reset_pieces();
}

void NumberLock::reset_pieces() {
  // Nothing of an interrupted press acts on the reset lock; a due hand-over still runs.
  world().service<Tweens>().kill_tree(&game_object(), true);
  // Read before the cancels below, which would erase the answer. The interrupted press had turned
  // input off and its check will no longer run, so input has to be given back here.
  const bool pending = is_invoking("check_fun") || is_invoking("active") ||
                       deferred_ == "check_fun" || deferred_ == "active";
  cancel_invoke("check_fun");
  cancel_invoke("active");
  // A postponed open_fun is kept because the lock is already solved and saved and its opening
  // still has to happen.
  if (deferred_ != "open_fun") deferred_.clear();
  if (pending && !solved_) G::mouse_enabled = true;

  val_get_arr.clear();
  // Copied before the values are cleared, since the digit case needs to know which face was
  // showing.
  const auto old = val_arr;
  val_arr.fill(0);
  for (int i = 1; i <= total_buttons; ++i) {
    GameObject* b = piece(i);
    if (!b) continue;
    const auto n = static_cast<std::size_t>(i);
    auto* p = b->get_component<Property>();
    switch (mode()) {
      case Mode::Order: break;
      // A count has no look of its own, so clearing val_arr is enough.
      case Mode::Count: break;
      case Mode::Dial:
        if (!p) break;
        // The dial returns to the angle held in the Property's rotation, and its value is worked
        // out again as in start().
        p->pro = whole_degrees(p->rotation.z);
        b->set_local_euler_angles({0, 0, static_cast<float>(p->pro)});
        val_arr[n] = start_value(*p);
        break;
      case Mode::Digit:
        // A cut-off roll may leave the face before it showing too.
        if (move_effect)
          for (std::size_t c = 1; c < b->child_count(); ++c) show(b->child(c), false);
        // Hiding comes before showing, so a piece already at face 0 ends up visible.
        show(b->child(static_cast<std::size_t>(old[n])), false);
        show(b->child(0), true);
        break;
    }
  }
  if (mode() == Mode::Order) {
    if (loader) {
      if (Property* p = loader_property()) p->rot_val = 0;
      set_loader(0, 0);
    }
    show_released_looks();
  }
}

void register_lock_components() { component_registry().add<NumberLock>(); }

}  // namespace er
