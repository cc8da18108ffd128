/*
 * Runs a lock whose numbered buttons must be pressed in the order given by answer. A press turns
 * the mouse off, adds the button's number to val_get_arr where presses are recorded, plays the
 * press look and leads to check_fun, at once or after a delay. The check compares the entry so far
 * with the start of the answer, so a wrong press starts the order over without waiting for the
 * rest. One derived class gives way in place to the object it held, the other closes its view;
 * they differ mainly in press look and hand-over.
 */
#include "puzzles/cupboard_lock/cupboard_lock.h"

#include <algorithm>

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/draw/sprite.h"
#include "platform/draw/ui.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/pieces.h"
#include "puzzles/common/register_once.h"

namespace er {

namespace {

constexpr float kLook = 0.1f;
constexpr float kHold = 0.5f;
constexpr float kFill = 0.5f;
constexpr float kBlinkHold = 0.1f;
constexpr float kPulse = 0.8f;

SpriteRenderer* sprite_of(GameObject* o) { return o ? o->get_component<SpriteRenderer>() : nullptr; }

void set_look(GameObject* o, float alpha) {
  if (!o) return;
  o->set_active(true);
  if (auto* sr = sprite_of(o)) sr->color = Color{1, 1, 1, alpha};
}

CupboardData copy(const char* name, bool closing, float check_delay = 0.5f, bool final_mc = false) {
  CupboardData d;
  d.name = name;
  d.closing = closing;
  d.check_delay = check_delay;
  d.final_mc = final_mc;
  d.clue.iobj_conditions.clear();
  return d;
}

}  // namespace

const std::vector<CupboardData>& cupboard_lock_copies() {
  static const std::vector<CupboardData> copies = {
      copy("caboard_puzzle_G0_L1", false),        copy("caboard_puzzle_G0_L0", false, 1.0f),
      copy("caboard_puzzle_G3_L20", false, 0.5f, true), copy("caboard_puzzle_G5_L15", false, 0.5f, true),
      copy("caboard_puzzle_G5_L18", true),        copy("caboard_puzzle_G8_L1", true),
  };
  return copies;
}

Cupboard_Lock::Cupboard_Lock(const CupboardData& d) : data_(d) {
  set_clue(d.clue);
  rules_.gate_move = false;
  rules_.gate_mouse = true;
  rules_.gate = PuzzleRules::Gate::Always;
  rules_.gate_log_conditions = true;
  rules_.skip_offer = PuzzleRules::SkipOffer::AtOnce;
  rules_.low_coin_arg = "star";
  rules_.skip_check_delay = 0.2f;
  rules_.keep_refused_skip = true;
  rules_.fail_gives_mouse = true;
  rules_.wrong_sound.clear();
  rules_.wrong_shake = false;
  rules_.keep_on_hide = PuzzleRules::Keep::WhileZoom;
  rules_.reset_restores = PuzzleRules::Restore::Mouse;
  rules_.success_delay = 0;
  rules_.door_sound = false;
}

void Cupboard_Lock::describe(Describe<Cupboard_Lock>& d) {
  d.field("answer", &Cupboard_Lock::answer)
      .field("saw_another_hint", &Puzzle::saw_another_hint)
      .field("iobj_remove", &Puzzle::iobj_remove)
      .field("iobj_conditions", &Puzzle::iobj_conditions)
      .field("loader", &Cupboard_Lock::loader)
      .field("need_conditions", &Puzzle::need_conditions)
      .op("mouse_enabled_fun", &Cupboard_Lock::mouse_enabled_fun);
}

void Cupboard_Lock::mouse_enabled_fun() {
  Global::mouse_enabled = true;
  log_info("zoom mouse enable.........True");
}

// Each number is followed by a comma, the last one too, so answer must be written the same way.
// The comma also keeps numbers whole in the prefix test: pressing 1 gives "1,", which does not
// match the start of "12,3,".
std::string Cupboard_Lock::entry_text() const {
  std::string s;
  for (const auto& v : val_get_arr) s += v + ",";
  return s;
}

GameObject* Cupboard_Lock::button(int n) const { return board_root().find_child("b" + std::to_string(n)); }

Image* Cupboard_Lock::ring() const {
  GameObject* r = board_root().find("bg/loader");
  return r ? r->get_component<Image>() : nullptr;
}

// The ring's rot_val holds the fill the ring is heading for, while the image's fill_amount lags
// behind during a tween. Steps are therefore added to rot_val.
Property* Cupboard_Lock::ring_prop() const {
  GameObject* r = board_root().find("bg/loader");
  return r ? r->get_component<Property>() : nullptr;
}

void Cupboard_Lock::on_enable() {
  // A lock that is already solved shows its solved state and skips the usual opening.
  if (shows_solved()) return;
  Puzzle::on_enable();
  log_info(Skip && clue_holds() ? "show" : "hide");
}

void Cupboard_Lock::on_disable() {
  Puzzle::on_disable();
  if (!destroyed()) shows_solved();
}

void Cupboard_Lock::setup() {
  const int children = static_cast<int>(board_root().child_count());
  for (int n = 1; n <= children; ++n) {
    GameObject* b = button(n);
    if (!b) continue;
    // Later loops run from 1 to this count, so the buttons must be named from b1 upwards without a
    // gap.
    ++total_buttons;
    give_tap_area(*b);
    if (!b->get_component<Property>()) b->add_component<Property>();
  }
  if (loader) {
    if (GameObject* r = board_root().find("bg/loader"))
      r->add_component<Property>();
    else
      log_error(type_name() + ": no ring bg/loader");
  }
}

// Presses come from what lies under the open view.
bool Cupboard_Lock::takes(const GameObject& hit) const {
  if (hit.name() == "skip") return true;
  if (!hit.get_component<Property>()) return false;
  Global* g = hub();
  GameObject* views = g ? g->zoom_container.get() : nullptr;
  GameObject* open = views ? views->find_child("zoom" + std::to_string(Global::current_zoom)) : nullptr;
  // Climbs from the pressed object to see whether the currently open view is among its parents.
  // With no such view, open is null, nothing matches and the press is refused.
  for (const GameObject* o = &hit; o; o = o->parent())
    if (o == open) return true;
  return false;
}

void Cupboard_Lock::click_fun() {
  GameObject* b = current_target.get();
  if (!b || hub_flag(Global::code_arr, Global::current_zoom, "code_arr")) return;
  Global::mouse_enabled = false;
  Global::Play_Sound("Clk_snd");
  // Drops the leading "b" of the name, so b12 is recorded as "12".
  if (records()) val_get_arr.push_back(b->name().substr(1));
  // Worked out before the look is played, because the completing press keeps its pressed look
  // instead of fading back.
  const bool complete = records() && entry_text() == answer;
  press_look(*b, complete);
  const float delay = check_delay(complete);
  if (delay > 0)
    invoke("check_fun", delay);
  else
    check_fun();
}

// Fades the pressed look in (and, unless `back` is false, out again to the
// alphas the button's own looks had).
void Cupboard_Lock::flash(GameObject& b, SpriteRenderer* top, SpriteRenderer* bot, bool back) {
  const SpriteRenderer* own_top = sprite_of(b.find_child("top"));
  const SpriteRenderer* own_bot = sprite_of(b.find_child("bot"));
  // Read before the fades below change them. The fallbacks 1 and 0 are the resting alphas that
  // rest_looks sets.
  const float was_top = own_top ? own_top->color.a : 1, was_bot = own_bot ? own_bot->color.a : 0;
  if (!top || !bot) return;
  Tweens& tw = tweens();
  Sequence s = tw.sequence(&b);
  s.append(tw.fade(top, 0, kLook)).join(tw.fade(bot, 1, kLook));
  if (back) s.append_interval(kHold).append(tw.fade(top, was_top, kLook)).join(tw.fade(bot, was_bot, kLook));
}

void Cupboard_Lock::start_over() {
  val_get_arr.clear();
  if (!loader) {
    Global::mouse_enabled = true;
    return;
  }
  if (Property* p = ring_prop()) p->rot_val = 0;
  if (Image* r = ring()) {
    tweens().kill(&r->game_object());
    tweens().fill(r, 0, kFill);
  }
  // The mouse comes back through the hub only when the ring has had time to empty; without a ring
  // it came back at once above.
  if (Global* g = hub()) g->invoke("mouse_enab_fun", kFill);
}

void Cupboard_Lock::check_fun() {
  bool complete = skip_val;
  if (!skip_val && records()) {
    const std::string text = entry_text();
    const bool seen = hub_flag(Global::seen_arr, view(), "seen_arr");
    if (!seen) log_error("Please Watch hint..." + std::to_string(view()));
    // Tests the entry as a prefix of the answer. With answer "2,1,3,", presses 2 and 1 give "2,1,"
    // and the order goes on, while 2 and 3 give "2,3," and start it over. An unseen hint also
    // starts it over, even after a right press.
    if (!seen || text.size() > answer.size() || answer.compare(0, text.size(), text) != 0) {
      start_over();
      return;
    }
    if (loader) {
      // One step a press, whatever the width of the buttons' numbers.
      const int presses = static_cast<int>(std::count(answer.begin(), answer.end(), ','));
      const float step = 1.0f / static_cast<float>(std::max(presses, 1));
      log_info(std::to_string(answer.size()) + "div..." + std::to_string(step));
      Property* p = ring_prop();
      Image* r = ring();
      if (p && r) {
        p->rot_val = std::min(p->rot_val + step, 1.0f);
        tweens().fill(r, p->rot_val, kFill);
      }
      if (Global* g = hub()) g->invoke("mouse_enab_fun", kFill);
    } else if (data_.closing) {
      log_info(text);
    }
    complete = text == answer;
    if (!complete) {
      // With a ring the mouse is left to the delayed hub call above, so that no press lands while
      // the ring is still filling.
      if (!loader) Global::mouse_enabled = true;
      return;
    }
  } else if (!skip_val) {
    // Without recorded presses there is no entry to compare, so a press completes the lock only
    // when no answer is set.
    complete = answer.empty();
  }
  if (!complete) {
    Global::mouse_enabled = true;
    return;
  }
  val_get_arr.clear();
  finish_check(true);
}

void Cupboard_Lock::rest_looks() {
  for (int n = 1; n <= total_buttons; ++n)
    if (GameObject* b = button(n)) {
      set_look(b->find_child("top"), 1);
      set_look(b->find_child("bot"), 0);
    }
}

// Closed to the room: the order starts over, the ring empties and every
// button shows its resting look.
void Cupboard_Lock::reset_board() {
  val_get_arr.clear();
  if (Property* p = ring_prop()) p->rot_val = 0;
  if (Image* r = ring()) r->fill_amount = 0;
  rest_looks();
}

// ------------------------------------------------------------ open in place

caboard_puzzle::caboard_puzzle(const CupboardData& d) : Cupboard_Lock(d) {
  // This is the flag that shows_solved reads.
  rules_.solved_flag = kCupboardFlag;
  rules_.success_log.clear();
  rules_.hand_over = PuzzleRules::HandOver::Own;
}

void caboard_puzzle::describe(Describe<caboard_puzzle>& d) {
  d.field("order_click", &caboard_puzzle::order_click)
      .field("final_mc", &caboard_puzzle::final_mc)
      .field("collect_obj", &caboard_puzzle::collect_obj)
      .field("click_eff", &caboard_puzzle::click_eff);
}

// Once the flag is set, puts the held object in the lock's place. The true result tells setup and
// on_enable to stop there.
bool caboard_puzzle::shows_solved() {
  if (!Global::code_arr[kCupboardFlag]) return false;
  if (collect_obj) collect_obj->set_active(true);
  game_object().set_active(false);
  return true;
}

// Without recorded presses each button's first child is shown afresh instead.
void caboard_puzzle::reset_board() {
  if (order_click) {
    Cupboard_Lock::reset_board();
    return;
  }
  val_get_arr.clear();
  for (int n = 1; n <= total_buttons; ++n)
    if (GameObject* first = button(n) ? button(n)->child(0) : nullptr) {
      first->set_active(false);
      first->set_active(true);
    }
}

void caboard_puzzle::setup() {
  if (shows_solved()) return;
  // Hidden until the lock opens; own_hand_over takes an inactive collect_obj as the sign that it
  // has yet to be handed over.
  if (collect_obj) collect_obj->set_active(false);
  Cupboard_Lock::setup();
  if (!order_click) return;
  if (Property* p = ring_prop()) p->rot_val = 0;
  if (Image* r = ring()) r->fill_amount = 0;
  rest_looks();
}

void caboard_puzzle::press_look(GameObject& b, bool complete) {
  GameObject* top = b.find_child("top");
  GameObject* bot = b.find_child("bot");
  // Remembers the latest pair of looks that were both active. A button without such a pair flashes
  // the remembered one, and if there is none yet, flash does nothing.
  if (top && bot && top->active_self() && bot->active_self()) {
    top_renderer_ = top;
    bot_renderer_ = bot;
  }
  if (order_click) {
    flash(b, sprite_of(top_renderer_.get()), sprite_of(bot_renderer_.get()), !complete);
    if (complete) {
      // The last press reveals either the lock's one final_mc or the "ball" child of the button
      // just pressed, as the copy's record chooses.
      GameObject* shown = data_.final_mc ? final_mc.get() : b.find_child("ball");
      if (shown)
        shown->set_active(true);
      else
        log_error(type_name() + ": " + (data_.final_mc ? "no final_mc" : "no ball on " + b.name()));
    }
  }
  if (click_eff) {
    // The scale before the pulse is kept, so the button returns to its own size: 1 shrinks to 0.8
    // and grows back to 1, 0.2 s in all.
    const Vec3 s = b.local_scale();
    Tweens& tw = tweens();
    Sequence pulse = tw.sequence(&b);
    pulse.append(tw.scale(&b, Vec3{s.x * kPulse, s.y * kPulse, s.z}, kLook)).append(tw.scale(&b, s, kLook));
  }
}

// The lock gives way to what it held; input comes back either way.
void caboard_puzzle::own_hand_over() {
  if (collect_obj && !collect_obj->active_self()) {
    for (int n = 1; n <= total_buttons; ++n)
      if (GameObject* b = button(n))
        if (auto* c = b->get_component<Collider2D>()) c->set_enabled(false);
    collect_obj->set_active(true);
    game_object().set_active(false);
  }
  Global::mouse_enabled = true;
}

// ------------------------------------------------------------ view-closing

caboard_puzzle_closing::caboard_puzzle_closing(const CupboardData& d) : Cupboard_Lock(d) {
  rules_.hand_over = PuzzleRules::HandOver::CloseView;
}

void caboard_puzzle_closing::describe(Describe<caboard_puzzle_closing>& d) {
  d.field("order_click_blink_effect", &caboard_puzzle_closing::order_click_blink_effect);
}

// The success line names the board's view, known from its first opening on.
void caboard_puzzle_closing::setup() {
  rules_.success_log = "sucessss...zoom..." + std::to_string(view());
  Cupboard_Lock::setup();
  // Must follow the base setup, which counts the buttons that this loops over.
  rest_looks();
}

void caboard_puzzle_closing::press_look(GameObject& b, bool complete) {
  if (order_click_blink_effect)
    if (auto* own = b.get_component<SpriteRenderer>()) {
      Tweens& tw = tweens();
      tw.kill(own);
      Sequence blink = tw.sequence(own);
      // Ends at alpha 0, so the button's own sprite shows only during the blink.
      blink.append(tw.fade(own, 1, kLook)).append_interval(kBlinkHold).append(tw.fade(own, 0, kLook));
    }
  flash(b, sprite_of(b.find_child("top")), sprite_of(b.find_child("bot")), !complete);
}

void register_cupboard_lock_components() {
  register_once([] {
    register_puzzle_common();
    CopyKind<CupboardData> kind;
    kind.family = "caboard_puzzle";
    // This choice and the one in make must test the same field, or a copy would be described as
    // one class and built as the other.
    kind.cls = [](const CupboardData& d) -> const ClassDesc& {
      return d.closing ? caboard_puzzle_closing::class_desc() : caboard_puzzle::class_desc();
    };
    kind.make = [](const CupboardData& d) -> std::unique_ptr<Component> {
      if (d.closing) return std::make_unique<caboard_puzzle_closing>(d);
      return std::make_unique<caboard_puzzle>(d);
    };
    register_copies(cupboard_lock_copies(), kind);
  });
}

}  // namespace er
