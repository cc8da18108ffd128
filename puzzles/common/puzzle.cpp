/*
 * Runs the flow that puzzle kinds share, from showing a board to giving the room back. Showing
 * finds the hub and offers the skip; update routes input to click_fun or skip_fun; a check ends in
 * finish_check, and a pass goes through success and open_fun to hand_over. Hiding either keeps the
 * board or resets it. Components with the same board root share one BoardState, so opening,
 * solving and hiding are handled once for the board. Held operations that fall due on a hidden
 * board wait in held_ for its next showing.
 */
#include "puzzles/common/puzzle.h"

#include <algorithm>

#include "level/hub/property.h"
#include "level/rooms/room_look.h"
#include "level/rooms/rooms.h"
#include "level/rooms/zoom_touch.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/motion/camera.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/physics3d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/register_once.h"

namespace er {

namespace {

// The list is built on first use, so adding a renewal does not depend on the order in which static
// objects are initialised.
std::vector<std::function<void()>>& renewals() {
  static std::vector<std::function<void()>> v;
  return v;
}

// The hub a copy's class keeps.
struct HubSlot {
  Ref<::er::Global> hub;
};

// Only the root objects are looked at: a Global deeper in the tree does not make the scene a
// level.
bool is_level_scene(const Scene& s) {
  for (std::size_t i = 0; i < s.root_count(); ++i)
    if (s.root(i)->get_component<Global>()) return true;
  return false;
}

bool flag_index_ok(int index, const char* what) {
  if (index >= 0 && index < Global::kFlagCount) return true;
  log_error(std::string(what) + " index " + std::to_string(index) + " out of range");
  return false;
}

}  // namespace

// What the components of one board share.
struct Puzzle::BoardState {
  // Set by success and left alone by a reset, so a board that is reset after its solve cannot
  // succeed a second time.
  bool solved = false;
  // Keeps the opening and hiding steps to one run per showing, however many components the board
  // has.
  bool shown = false;
  // -1 until the first opening. After that it holds the zoom number of the latest opening, so the
  // board's flags do not shift when Global::current_zoom changes.
  int view = -1;
  // One object per type, made by board_wide. The type_index key is what makes its cast back from
  // void valid.
  std::map<std::type_index, std::shared_ptr<void>> kind_state;
};

namespace detail {
void add_class_wide_renewal(std::function<void()> fn) { renewals().push_back(std::move(fn)); }
}  // namespace detail

void renew_class_wide_state() {
  for (auto& fn : renewals()) fn();
}

void register_puzzle_common() {
  register_once([] {
    // Before any component of the level wakes, so state a copy sets in its
    // start-up survives the hub's own start in the same frame.
    World::add_scene_loading_hook([](Scene& s) {
      if (is_level_scene(s)) renew_class_wide_state();
    });
  });
}

bool hub_flag(const Global::Flags& arr, int index, const char* what) {
  // The index test comes first, so the array is not read out of range.
  return flag_index_ok(index, what) && arr[static_cast<std::size_t>(index)];
}

bool set_hub_flag(Global::Flags& arr, int index, const char* what) {
  if (!flag_index_ok(index, what)) return false;
  arr[static_cast<std::size_t>(index)] = true;
  return true;
}

void Puzzle::describe(Describe<Puzzle>& d) {
  // check_fun and open_fun are registered in their held form, so an invoke by name that falls due
  // on a hidden board is queued instead of run. The names here must match the strings given to
  // invoke and listed in outlive_reset.
  d.field("Skip", &Puzzle::Skip)
      .op("skip_fun", &Puzzle::skip_fun)
      .op("check_fun", &Puzzle::held<&Puzzle::check_fun>)
      .op("open_fun", &Puzzle::held<&Puzzle::open_fun>)
      .op("skip_visible", &Puzzle::skip_visible)
      .op("run_held", &Puzzle::run_held);
}

void Puzzle::set_clue(const PuzzleClue& c) {
  seen_val = c.seen_val;
  self_puzzle = c.self_puzzle;
  need_conditions = c.need_conditions;
  saw_another_hint = c.saw_another_hint;
  iobj_remove = c.iobj_remove;
  iobj_conditions = c.iobj_conditions;
}

PuzzleClue Puzzle::clue() const {
  return {seen_val, self_puzzle, need_conditions, saw_another_hint, iobj_remove, iobj_conditions};
}

// ------------------------------------------------------------ the board

GameObject& Puzzle::board_root() const {
  GameObject& o = game_object();
  if (rules_.board == PuzzleRules::BoardRoot::Parent && o.parent()) return *o.parent();
  return o;
}

// The state is found on first use: the first component to ask makes it, later ones adopt it from a
// sibling, and board_ then keeps it.
Puzzle::BoardState& Puzzle::board_state() const {
  if (!board_) {
    GameObject& root = board_root();
    // Comparing roots leaves out a puzzle that lies below this board but has a board of its own.
    for (Puzzle* p : root.get_components_in_children<Puzzle>(true))
      if (p != this && p->board_ && &p->board_root() == &root) {
        board_ = p->board_;
        break;
      }
    if (!board_) board_ = std::make_shared<BoardState>();
  }
  return *board_;
}

std::shared_ptr<void>& Puzzle::board_wide_slot(std::type_index type) const { return board_state().kind_state[type]; }

std::vector<Puzzle*> Puzzle::members() const {
  // Called for its effect on board_. Were it still null, the comparison below would match
  // components that have no state yet.
  board_state();
  std::vector<Puzzle*> out;
  for (Puzzle* p : board_root().get_components_in_children<Puzzle>(true))
    if (p->board_ == board_) out.push_back(p);
  return out;
}

bool Puzzle::solved() const { return board_state().solved; }

int Puzzle::view() const {
  const int v = board_state().view;
  return v >= 0 ? v : Global::current_zoom;
}

bool Puzzle::shown() const { return board_root().active_in_hierarchy(); }

GameObject& Puzzle::view_object() const {
  GameObject* views = nullptr;
  if (Global* g = Global::of(game_object())) views = g->zoom_container;
  GameObject& root = board_root();
  if (!views) return root;
  // Climbs to the object directly below the container. A board that is itself such a child is
  // returned on the first turn.
  for (GameObject* o = &root; o; o = o->parent())
    if (o->parent() == views) return *o;
  return root;
}

GameObject* Puzzle::find_in_view(std::string_view name) const {
  if (GameObject* o = board_root().find_descendant(name)) return o;
  return view_object().find_descendant(name);
}

// ------------------------------------------------------------ the hub

void Puzzle::find_hub() const {
  // The slot belongs to the registered name, so components of one class share it and the latest
  // search overwrites it.
  HubSlot& slot = class_wide<HubSlot>(*this);
  slot.hub = Global::of(game_object());
  if (!slot.hub) log_error(type_name() + ": no Global on the scene root");
}

Global* Puzzle::hub() const {
  HubSlot& slot = class_wide<HubSlot>(*this);
  // Renewed by a level load that came after this copy found it.
  if (!slot.hub) find_hub();
  return slot.hub;
}

bool Puzzle::conditions_hold() const { return need_conditions.empty() || Global::conditions_checker(need_conditions); }

bool Puzzle::clue_holds() const {
  const int v = view();
  switch (rules_.gate) {
    case PuzzleRules::Gate::None: return true;
    // A seen_val of 0 waives the seen flag but still needs the conditions, whereas self_puzzle in
    // the next case waives both.
    case PuzzleRules::Gate::SeenVal: return (seen_val == 0 || hub_flag(Global::seen_arr, v, "seen_arr")) && conditions_hold();
    case PuzzleRules::Gate::SelfPuzzle: return self_puzzle || (hub_flag(Global::seen_arr, v, "seen_arr") && conditions_hold());
    case PuzzleRules::Gate::Always: return hub_flag(Global::seen_arr, v, "seen_arr") && conditions_hold();
  }
  return false;
}

bool Puzzle::takes(const GameObject& hit) const {
  return hit.get_component<Property>() || hit.name() == "skip" || hit.name() == "view";
}

// ------------------------------------------------------------ life cycle

// Opening step: each time the board is shown (the first time before start-up).
void Puzzle::on_enable() {
  find_hub();
  BoardState& b = board_state();
  if (!b.shown) {
    b.shown = true;
    // Stored before opening_step, which reads it through view() for test_fun and the clue gate.
    b.view = Global::current_zoom;
    opening_step();
  }
  // Queued calls go through invoke and do not run here, in the middle of the board's enabling.
  if (!held_.empty()) invoke("run_held", 0);
}

void Puzzle::opening_step() {
  Global* g = hub();
  if (!g) return;
  const int v = view();
  if (rules_.opening_test_fun) {
    // The range is tested here by hand, so a view outside the array counts as unseen without the
    // error line hub_flag would log.
    const bool clue_seen = v >= 0 && v < Global::kFlagCount && Global::seen_arr[static_cast<std::size_t>(v)];
    g->test_fun(std::to_string(v), clue_seen, iobj_remove, saw_another_hint);
  }
  if (!rules_.has_skip || rules_.skip_offer == PuzzleRules::SkipOffer::Leave) return;
  // The button is hidden unless the skip is on offer and the gate holds or is ignored.
  // HideUnlessOffered does its hiding here, which is why its case below does nothing.
  if (rules_.skip_offer == PuzzleRules::SkipOffer::Never || !Skip || !(rules_.offer_ignores_gate || clue_holds())) {
    g->skip_btn_show_hide("hide");
    return;
  }
  switch (rules_.skip_offer) {
    case PuzzleRules::SkipOffer::AtOnce: skip_visible(); break;
    case PuzzleRules::SkipOffer::Delayed: invoke("skip_visible", rules_.skip_offer_delay); break;
    case PuzzleRules::SkipOffer::Direct: g->skip_btn_show_hide("show"); break;
    case PuzzleRules::SkipOffer::Never:
    case PuzzleRules::SkipOffer::Leave:
    case PuzzleRules::SkipOffer::HideUnlessOffered: break;
  }
}

void Puzzle::start() {
  find_hub();
  setup();
}

void Puzzle::skip_visible() {
  // A delayed offer can fall due after the board was hidden; the button must not appear over
  // another view then.
  if (!game_object().active_in_hierarchy()) return;
  if (Global* g = hub()) {
    g->skip_btn_show_hide("show");
    g->skip_ad_alert_show();
  }
}

// ------------------------------------------------------------ input

bool Puzzle::gates_hold() const {
  // A rule that is off counts as passed. With the defaults, move and Global::zoom must be true and
  // the mouse flag is not asked.
  return (!rules_.gate_move || move) && (!rules_.gate_zoom || Global::zoom) &&
         (!rules_.gate_mouse || Global::mouse_enabled);
}

GameObject* Puzzle::pick() const {
  Input& in = world().service<Input>();
  if (rules_.pick == PuzzleRules::Pick::Camera3D) {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    RaycastHit h = world().service<Physics3D>().raycast_from(*cam, in.pointer_position());
    return h ? &h.collider->game_object() : nullptr;
  }
  const Vec3 p = in.pointer_world_position();
  Collider2D* hit = world().service<Physics2D>().raycast_point({p.x, p.y});
  return hit ? &hit->game_object() : nullptr;
}

// Input routing, each frame: held keys, then a drag under way, then a press.
void Puzzle::update() {
  Input& in = world().service<Input>();
  // A held key taps again on each frame while the gates hold, without asking takes() or skips(). A
  // path that finds nothing passes the turn to the next key. A key that does tap ends the frame's
  // input, so a drag under way gets no call in that frame.
  if (!rules_.held_keys.empty() && gates_hold())
    for (const auto& [key, path] : rules_.held_keys) {
      if (!in.key_held(key)) continue;
      GameObject* target = board_root().find(path);
      if (!target) continue;
      current_target = target;
      click_fun();
      return;
    }
  // A drag under way is followed without asking the gates, so its release still arrives when move
  // or the zoom flag is cleared halfway.
  if (dragging_) {
    if (in.pointer_held() && !in.pointer_up()) {
      pointer_dragged(pick());
    } else {
      dragging_ = false;
      pointer_released(pick());
    }
  }
  if (!in.pointer_down() || !gates_hold()) return;
  GameObject* hit = pick();
  // With both drags and taps set, one press goes to pointer_pressed and then on to the tap
  // routing. The drag starts even when nothing was hit, with a null object.
  if (rules_.drags) {
    dragging_ = true;
    pointer_pressed(hit);
  }
  if (!rules_.taps || !hit) return;
  // Recorded before takes() decides, so it changes even when the hit is then refused.
  current_target = hit;
  if (!takes(*hit)) return;
  if (skips(*hit)) {
    if (!rules_.has_skip) return;
    if (!rules_.skip_tap_log.empty()) log_info(rules_.skip_tap_log);
    skip_fun();
    return;
  }
  click_fun();
}

// ------------------------------------------------------------ skip and check

void Puzzle::skip_fun() {
  Global* g = hub();
  if (!g || !rules_.has_skip) return;
  // Holding exactly the needed coins is enough. This test precedes the solved one, so a player
  // short of coins gets the alert on a solved board too.
  if (rules_.skip_coin_test && Global::Coin < Global::Skip_need_Coin) {
    g->low_coin_alert(rules_.low_coin_arg);
    return;
  }
  if (solved()) return;
  if (rules_.skip_clears_mouse) Global::mouse_enabled = false;
  move = false;
  // Must be set before the check runs: finish_check reads it to pass a count that is not enough.
  skip_val = true;
  skip_refused_ = false;
  g->skip_adfun();
  // Without a delay the check, and perhaps the whole success, has run before skip_log is written.
  if (rules_.skip_check_delay > 0)
    invoke("check_fun", rules_.skip_check_delay);
  else
    check_fun();
  if (!rules_.skip_log.empty()) log_info(rules_.skip_log);
}

void Puzzle::give_input_back() {
  move = true;
  if (rules_.fail_gives_mouse) Global::mouse_enabled = true;
}

void Puzzle::finish_check(bool enough) {
  if (solved()) return;
  if (enough || skip_val) {
    // The view's code_arr flag is separate from solved(). When the rule is on and the flag is set,
    // a passing check skips both success and the gate log and only gives input back.
    const bool already = rules_.refuse_when_solved && hub_flag(Global::code_arr, view(), "code_arr");
    if (!already && clue_holds()) {
      success();
      return;
    }
    if (!already && !rules_.gate_log.empty()) {
      std::string line = rules_.gate_log;
      // With both extras on, conditions that hold and view 7, the default text becomes "TruePlease
      // Watch Hint....7".
      if (rules_.gate_log_conditions) line = (conditions_hold() ? "True" : "False") + line;
      if (rules_.gate_log_view) line += std::to_string(view());
      log_write(rules_.gate_log_level, line);
    }
    if (skip_val) {
      // A refused skip gives the room its input back.
      Global::mouse_enabled = true;
      // skip_val stays true here, so a later check passes once the gate holds. The mark tells
      // drop_pending that this is not a skip still in progress.
      if (rules_.keep_refused_skip) skip_refused_ = true;
      else skip_val = false;
    }
  }
  // Reached alike by a failed count, a refused gate and a view already marked solved.
  give_input_back();
}

void Puzzle::success() {
  BoardState& b = board_state();
  if (b.solved) return;
  Global* g = hub();
  if (!g) return;
  // Set before the steps below, so a second success arriving during them returns at the top.
  // Without a hub nothing is marked, and a later check can try again.
  b.solved = true;
  move = false;
  // A skip uses its own delay only together with its own line: while skip_success_log is empty,
  // skip_success_delay is ignored and success_delay applies.
  const bool skipped = skip_val && !rules_.skip_success_log.empty();
  const std::string& line = skipped ? rules_.skip_success_log : rules_.success_log;
  const bool line_last = skipped ? rules_.skip_success_log_last : rules_.success_log_last;
  const float delay = skipped ? rules_.skip_success_delay : rules_.success_delay;
  if (!line.empty() && !line_last) log_info(line);
  Global::mouse_enabled = false;
  // An index out of range is logged, and the remaining steps still run.
  set_hub_flag(Global::code_arr, rules_.solved_flag >= 0 ? rules_.solved_flag : view(), "code_arr");
  // The clue handed out goes into this save with the solved flag: left to a
  // later save, a stop before it would keep a solved view that never plays
  // again and a clue nothing else can set.
  if (saw_another_hint != 0) set_hub_flag(Global::seen_arr, saw_another_hint, "seen_arr");
  if (rules_.save_on_success) g->SaveGame();
  if (!iobj_remove.empty()) g->iobj_remove_conditions(iobj_conditions, iobj_remove);
  // Both branches use the held form of open_fun, so a board hidden in the meantime hands over at
  // its next showing.
  if (delay > 0)
    invoke("open_fun", delay);
  else
    held<&Puzzle::open_fun>();
  if (!line.empty() && line_last) log_info(line);
}

void Puzzle::open_fun() { hand_over(); }

// The hand-over to the room; every path to it comes here. Global.zoom stays
// as Zoom_Touch.hide_show_fun left it.
void Puzzle::hand_over() {
  using H = PuzzleRules::HandOver;
  Global* g = hub();
  if (!g || rules_.hand_over == H::None) return;
  // Own leaves before the shared steps, so the door sound and the return of input are up to
  // own_hand_over.
  if (rules_.hand_over == H::Own) {
    own_hand_over();
    return;
  }
  if (rules_.hand_over == H::WhileZoom && !Global::zoom) return;
  if (rules_.door_sound) Global::Play_Sound("Dooropen_snd");
  switch (rules_.hand_over) {
    case H::CloseView:
    case H::WhileZoom:
      if (Component* zt = g->zoom_touch())
        zt->call("hide_show_fun");
      else
        log_error(type_name() + ": the hub has no Zoom_Touch");
      // Given back even when no Zoom_Touch was found, because success turned input off.
      Global::mouse_enabled = true;
      break;
    case H::InputOnly: Global::mouse_enabled = true; break;
    case H::ShowHide: {
      // The lists may name objects destroyed since: those read null.
      set_all_active(show_arr, true);
      Global::mouse_enabled = true;
      GameObject& v = view_object();
      const bool zoom = Global::zoom;
      // keeps_on_hide reads this flag while objects are being disabled. With it clear, a WhileZoom
      // board hidden by hide_arr resets instead of keeping its state.
      Global::zoom = false;
      set_all_active(hide_arr, false);
      // A board outside any view, or one whose view is still open, gets the earlier zoom value
      // back. Otherwise zoom stays false, as the view is closed.
      if (&v == &board_root() || v.active_in_hierarchy()) {
        Global::zoom = zoom;
        break;
      }
      // The lists hid the board's view: the room comes back as when the last
      // open view closes, so no later close pops back into it.
      Zoom_Touch::empty_stack();
      set_shown(in_container(*g, "bg"), false);
      set_shown(in_container(*g, "zoom_close"), false);
      set_shown(background_of(*g, Global::current_bg), true);
      break;
    }
    case H::None:
    case H::Own: break;
  }
}

void Puzzle::wrong_move() {
  if (!rules_.wrong_sound.empty()) Global::Play_Sound(rules_.wrong_sound);
  Global* g = hub();
  if (!g) return;
  if (rules_.wrong_shake) g->shake_effect();
  if (rules_.wrong_mouse_delay >= 0) g->invoke("mouse_enab_fun", rules_.wrong_mouse_delay);
}

// ------------------------------------------------------------ hidden board

void Puzzle::hold(std::function<void()> fn, bool hand_over) { held_.push_back({std::move(fn), hand_over}); }

void Puzzle::run_held() {
  // The list is moved out first, so a call that holds something new adds to held_ and not to the
  // list being walked.
  std::vector<Held> due = std::move(held_);
  held_.clear();
  // If three calls are due and the first hides the board, the second and third go back to the
  // front of held_, ahead of calls queued meanwhile, so their order is kept.
  for (std::size_t i = 0; i < due.size(); ++i) {
    if (!shown()) {
      // Hidden again by what ran before: the rest waits for the next showing.
      held_.insert(held_.begin(), std::make_move_iterator(due.begin() + static_cast<std::ptrdiff_t>(i)),
                   std::make_move_iterator(due.end()));
      return;
    }
    due[i].fn();
  }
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

// Hiding step, once per board: the skip button goes; the board resets unless
// the kind keeps it.
void Puzzle::on_disable() {
  const Scene* scene = game_object().scene();
  // Destroying the object or unloading the scene also disables it; a reset then would work on
  // objects that are going away.
  if (destroyed() || game_object().destroyed() || (scene && scene->unloading())) return;
  BoardState& b = board_state();
  // A clear mark means a sibling has already done this step. If the board itself is still active,
  // only this component was switched off and nothing is reset.
  if (!b.shown || shown()) return;
  b.shown = false;
  if (rules_.has_skip)
    if (Global* g = hub()) g->skip_btn_show_hide("hide");
  if (keeps_on_hide()) {
    on_kept_hide();
    return;
  }
  reset_now();
}

void Puzzle::complete_tweens() {
  Tweens& tw = tweens();
  tw.kill_tree(&board_root(), true);
  std::vector<GameObject*> outside;
  outside_pieces(outside);
  // Entries may be null where a kind's field holds no object.
  for (GameObject* o : outside)
    if (o) tw.kill_tree(o, true);
}

// Nothing of an interrupted move may act on the reset board or on another
// view; a hand-over already due still runs, at the board's next showing.
void Puzzle::drop_pending(bool is_solved) {
  const auto& keep = rules_.outlive_reset;
  // Goes from the kind's own class up through its bases and cancels by operation name, so a timed
  // call must be described to be dropped here. run_held is cancelled too, and on_enable starts it
  // again if calls remain.
  for (const ClassDesc* d = &own_class_desc(); d; d = d->base)
    for (const OpDesc& op : d->ops) {
      if (std::find(keep.begin(), keep.end(), op.name) != keep.end()) continue;
      // Spared because solved() blocks another success, so a cancelled hand-over would not be
      // scheduled again.
      if (is_solved && op.name == "open_fun") continue;
      cancel_invoke(op.name);
    }
  // Held entries carry no name, so outlive_reset does not spare them: an unsolved board loses its
  // whole queue and a solved one keeps just the hand-overs.
  std::erase_if(held_, [is_solved](const Held& h) { return !(is_solved && h.hand_over); });
  dragging_ = false;
  // A skip still on its way is cut short and gives the room its input back;
  // one the clue gate refused stays paid where the kind keeps it.
  if (skip_val && !skip_refused_) {
    if (!is_solved) Global::mouse_enabled = true;
    skip_val = false;
  } else if (!rules_.keep_refused_skip) {
    skip_val = false;
    skip_refused_ = false;
  }
  // A solved board ends with move false under Restore::Move; under Restore::Mouse its mouse flag
  // is left as it is.
  if (rules_.reset_restores == PuzzleRules::Restore::Move)
    move = !is_solved;
  else if (!is_solved)
    Global::mouse_enabled = true;
}

void Puzzle::reset_now() {
  // Finished first, so that calls queued by an ending tween are dropped below and reset_board
  // places pieces that no tween still moves.
  complete_tweens();
  const bool is_solved = solved();
  // Each component has its own timers and queue, so all members are cleared, while reset_board
  // runs just on the component that started the reset.
  for (Puzzle* m : members()) m->drop_pending(is_solved);
  reset_board();
}

}  // namespace er
