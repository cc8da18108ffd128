#include "puzzles/common/puzzle.h"

#include <vector>

#include "level/hub/property.h"
#include "platform/motion/input.h"
#include "platform/core/log.h"
#include "platform/motion/physics2d.h"
#include "platform/core/scene.h"
#include "platform/motion/tween.h"

namespace er {

namespace {

std::vector<std::function<void()>>& renewals() {
  static std::vector<std::function<void()>> v;
  return v;
}

// The hub a copy's class keeps.
struct HubSlot {
  Ref<::er::Global> hub;
};

void kill_tweens_below(GameObject& o) {
  tweens().kill(&o);
  for (std::size_t i = 0; i < o.child_count(); ++i) kill_tweens_below(*o.child(i));
}

}  // namespace

namespace detail {
void add_class_wide_renewal(std::function<void()> fn) { renewals().push_back(std::move(fn)); }
}  // namespace detail

void renew_class_wide_state() {
  for (auto& fn : renewals()) fn();
}

void register_puzzle_common() {
  static bool done = false;
  if (done) return;
  done = true;
  Global::add_level_start_hook(renew_class_wide_state);
}

namespace {
bool flag_index_ok(int index, const char* what) {
  if (index >= 0 && index < Global::kFlagCount) return true;
  log_error(std::string(what) + " index " + std::to_string(index) + " out of range");
  return false;
}
}  // namespace

bool hub_flag(const Global::Flags& arr, int index, const char* what) {
  return flag_index_ok(index, what) && arr[static_cast<std::size_t>(index)];
}

bool set_hub_flag(Global::Flags& arr, int index, const char* what) {
  if (!flag_index_ok(index, what)) return false;
  arr[static_cast<std::size_t>(index)] = true;
  return true;
}

void Puzzle::describe(Describe<Puzzle>& d) {
  d.field("Skip", &Puzzle::Skip)
      .op("skip_fun", &Puzzle::skip_fun)
      .op("check_fun", &Puzzle::check_fun)
      .op("open_fun", &Puzzle::open_fun)
      .op("skip_visible", &Puzzle::skip_visible);
}

void Puzzle::find_hub() const {
  HubSlot& slot = class_wide<HubSlot>(*this);
  slot.hub = Global::of(game_object());
  if (!slot.hub) log_error(type_name() + ": no Global on the scene root");
}

Global* Puzzle::hub() const {
  HubSlot& slot = class_wide<HubSlot>(*this);
  // Renewed at a level start that came after this copy found it.
  if (!slot.hub) find_hub();
  return slot.hub;
}

bool Puzzle::clue_holds() const {
  return clue_.seen_val == 0 || hub_flag(Global::seen_arr, Global::current_zoom, "seen_arr");
}

bool Puzzle::takes(const GameObject& hit) const {
  return hit.get_component<Property>() || hit.name() == "skip" || hit.name() == "view";
}

// Opening step: each time the view is shown (the first time before start-up).
void Puzzle::on_enable() {
  find_hub();
  Global* g = hub();
  if (!g) return;
  const bool clue_seen =
      Global::current_zoom >= 0 && Global::current_zoom < Global::kFlagCount && Global::seen_arr[Global::current_zoom];
  g->test_fun(std::to_string(Global::current_zoom), clue_seen, clue_.iobj_remove, clue_.saw_another_hint);
  if (rules_.skip_offer == PuzzleRules::SkipOffer::Never || !Skip || !clue_holds()) {
    g->skip_btn_show_hide("hide");
    return;
  }
  switch (rules_.skip_offer) {
    case PuzzleRules::SkipOffer::AtOnce: skip_visible(); break;
    case PuzzleRules::SkipOffer::Delayed: invoke("skip_visible", rules_.skip_offer_delay); break;
    case PuzzleRules::SkipOffer::Direct: g->skip_btn_show_hide("show"); break;
    case PuzzleRules::SkipOffer::Never: break;
  }
}

void Puzzle::start() {
  find_hub();
  setup();
}

void Puzzle::skip_visible() {
  if (!game_object().active_in_hierarchy()) return;
  if (Global* g = hub()) {
    g->skip_btn_show_hide("show");
    g->skip_ad_alert_show();
  }
}

// Tap poll: a press this frame, the kind's gates, a point ray cast at the pointer.
void Puzzle::update() {
  Input* in = &world().service<Input>();
  if (!in->pointer_down()) return;
  if (rules_.gate_move && !move) return;
  if (rules_.gate_zoom && !Global::zoom) return;
  if (rules_.gate_mouse && !Global::mouse_enabled) return;
  const Vec3 p = in->pointer_world_position();
  Collider2D* hit = world().service<Physics2D>().raycast_point({p.x, p.y});
  if (!hit) return;
  current_target = &hit->game_object();
  if (!takes(*current_target)) return;
  if (current_target->name() == "skip") {
    skip_fun();
    return;
  }
  click_fun();
}

void Puzzle::skip_fun() {
  Global* g = hub();
  if (!g) return;
  if (Global::Coin < Global::Skip_need_Coin) {
    g->low_coin_alert(rules_.low_coin_arg);
    return;
  }
  if (solved_) return;
  if (rules_.skip_clears_mouse) Global::mouse_enabled = false;
  move = false;
  skip_val = true;
  g->skip_adfun();
  if (rules_.skip_check_delay > 0)
    invoke("check_fun", rules_.skip_check_delay);
  else
    check_fun();
}

void Puzzle::finish_check(bool enough) {
  if (solved_) return;
  if (enough || skip_val) {
    if (clue_holds()) {
      success();
      return;
    }
    log_error("Please Watch Hint...." + std::to_string(Global::current_zoom));
    if (skip_val) {
      // A refused skip gives input back and counts again from the next move.
      skip_val = false;
      Global::mouse_enabled = true;
    }
  }
  move = true;
}

void Puzzle::success() {
  if (solved_) return;
  Global* g = hub();
  if (!g) return;
  solved_ = true;
  move = false;
  log_info("sucesss");
  Global::mouse_enabled = false;
  set_hub_flag(Global::code_arr, Global::current_zoom, "code_arr");
  g->SaveGame();
  if (clue_.saw_another_hint != 0) set_hub_flag(Global::seen_arr, clue_.saw_another_hint, "seen_arr");
  if (!clue_.iobj_remove.empty()) g->iobj_remove_conditions(clue_.iobj_conditions, clue_.iobj_remove);
  if (rules_.success_delay > 0)
    invoke("open_fun", rules_.success_delay);
  else
    open_fun();
}

// Hand-over to the room. Global.zoom stays as Zoom_Touch.hide_show_fun left it.
void Puzzle::open_fun() {
  Global* g = hub();
  if (!g) return;
  if (rules_.door_sound) Global::Play_Sound("Dooropen_snd");
  Component* zt = g->Zoom_Touch ? g->Zoom_Touch->get_component("Zoom_Touch") : nullptr;
  if (zt)
    zt->call("hide_show_fun");
  else
    log_error(type_name() + ": the hub has no Zoom_Touch");
  Global::mouse_enabled = true;
}

void Puzzle::wrong_move() {
  Global::Play_Sound(rules_.wrong_sound);
  Global* g = hub();
  if (!g) return;
  if (rules_.wrong_shake) g->shake_effect();
  if (rules_.wrong_mouse_delay >= 0) g->invoke("mouse_enab_fun", rules_.wrong_mouse_delay);
}

bool Puzzle::keeps_on_hide() const {
  switch (rules_.keep_on_hide) {
    case PuzzleRules::Keep::WhileZoom: return Global::zoom;
    case PuzzleRules::Keep::WhileInnerOpen: return Global::inner_open;
    case PuzzleRules::Keep::Never: return false;
    case PuzzleRules::Keep::Always: return true;
  }
  return false;
}

// Hiding step: the skip button goes; the board resets unless the kind keeps it.
void Puzzle::on_disable() {
  const Scene* scene = game_object().scene();
  if (destroyed() || game_object().destroyed() || (scene && scene->unloading())) return;
  if (Global* g = hub()) g->skip_btn_show_hide("hide");
  if (keeps_on_hide()) return;
  // Nothing of an interrupted move may act on the reset board; a hand-over
  // already due still runs.
  kill_tweens_below(game_object());
  const bool hand_over_due = solved_ && is_invoking("open_fun");
  for (const ClassDesc* d = &own_class_desc(); d; d = d->base)
    for (const OpDesc& op : d->ops)
      if (!(hand_over_due && op.name == "open_fun")) cancel_invoke(op.name);
  if (skip_val && !solved_) Global::mouse_enabled = true;
  skip_val = false;
  move = !solved_;
  reset_board();
}

}  // namespace er
