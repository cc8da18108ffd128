#pragma once
// The puzzle contract: how every puzzle kind meets the level hub. A kind
// derives from Puzzle, sets its PuzzleRules and its clue in its constructor,
// and supplies its start-up, its taps, its check and its reset; the opening
// step, the input routing, the skip, the success steps, the hand-over to the
// room, the wrong-move feedback and the hiding step are written here once.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "level/hub/global.h"
#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/motion/input.h"
#include "puzzles/common/clue.h"

namespace er {

// Renews every piece of class-wide puzzle state; runs when a level scene
// begins to load.
void renew_class_wide_state();
namespace detail {
void add_class_wide_renewal(std::function<void()> fn);
template <class>
struct member_class;
template <class C>
struct member_class<void (C::*)()> {
  using type = C;
};
}  // namespace detail

// Class-wide state of a per-level copy: one T for each registered name (so no
// two copies share it), put back to T{} whenever a level scene begins to
// load. Addresses stay valid for the whole run.
template <class T>
T& class_wide(std::string_view registered_name) {
  static std::map<std::string, T, std::less<>>* states = [] {
    auto* m = new std::map<std::string, T, std::less<>>();
    detail::add_class_wide_renewal([m] {
      for (auto& [name, v] : *m) v = T{};
    });
    return m;
  }();
  auto it = states->find(registered_name);
  if (it == states->end()) it = states->emplace(std::string(registered_name), T{}).first;
  return it->second;
}
template <class T>
T& class_wide(const Component& c) {
  return class_wide<T>(c.type_name());
}

// What differs between kinds in the shared flow. A kind sets these once, in
// its constructor.
struct PuzzleRules {
  // Input. Flags that must all hold for a tap, a press or a held key.
  bool gate_move = true;
  bool gate_zoom = true;
  bool gate_mouse = false;
  // The tap poll: a press picks the object under the pointer and routes it
  // ("skip" to skip_fun, what takes() accepts to click_fun).
  bool taps = true;
  // Drag routing: a press, each frame of holding, and the release go to
  // pointer_pressed, pointer_dragged and pointer_released.
  bool drags = false;
  // How the pointer picks: a 2D point ray cast, or a ray from the main camera
  // into the 3D colliders.
  enum class Pick { Point2D, Camera3D };
  Pick pick = Pick::Point2D;
  // Keys that, while held, tap the object at the path below the board; tested
  // before the pointer, the first held one wins.
  std::vector<std::pair<Key, std::string>> held_keys;

  // The clue gate: seen_val (0: none, else the view's clue), the self_puzzle
  // flag (set: none, else the view's clue), the view's clue always, or none.
  // need_conditions must hold too, for all but None.
  enum class Gate { SeenVal, SelfPuzzle, Always, None };
  Gate gate = Gate::SeenVal;

  // Opening step: Global.test_fun, and how the skip button is offered when
  // Skip is set and the gate holds (or always, when the offer ignores the
  // gate): through skip_visible at once or after skip_offer_delay, directly
  // (skip_btn_show_hide alone), or never; Leave neither shows nor hides it
  // (the scene may call skip_visible); HideUnlessOffered leaves it as it is
  // while the offer holds and hides it otherwise.
  bool opening_test_fun = true;
  enum class SkipOffer { AtOnce, Delayed, Direct, Never, Leave, HideUnlessOffered };
  SkipOffer skip_offer = SkipOffer::AtOnce;
  float skip_offer_delay = 0;
  bool offer_ignores_gate = false;

  // The skip. Without one a hit named "skip" does nothing and the skip
  // button is left alone. The coin test and its low_coin_alert argument;
  // whether it clears Global.mouse_enabled besides `move`; when the check
  // follows (0: at once). A skip the clue gate refuses gives input back and
  // is forgotten, or kept (still paid) so a later check succeeds once the
  // clue is seen.
  bool has_skip = true;
  bool skip_coin_test = true;
  std::string low_coin_arg = "Coin";
  bool skip_clears_mouse = true;
  float skip_check_delay = 0;
  bool keep_refused_skip = false;
  // A line the skip logs once its check is on its way (empty: none).
  std::string skip_log;
  // A line a tap routed to the skip logs first, whatever the coin test
  // then decides (empty: none).
  std::string skip_tap_log;

  // The check. A passing check on a view already marked solved gives input
  // back instead; a failed check gives Global.mouse_enabled back too; the
  // refused-gate log: the result of need_conditions ("True"/"False") first,
  // the text, the view number last; an empty text logs nothing.
  bool refuse_when_solved = false;
  bool fail_gives_mouse = false;
  std::string gate_log = "Please Watch Hint....";
  LogLevel gate_log_level = LogLevel::Error;
  bool gate_log_conditions = false;
  bool gate_log_view = true;

  // Success: its log line (empty: none), the code_arr flag it sets (< 0: the
  // board's view), the save, and the hand-over after this delay (0: at once).
  std::string success_log = "sucesss";
  // The log line comes after the other success steps instead of first.
  bool success_log_last = false;
  int solved_flag = -1;
  bool save_on_success = true;
  float success_delay = 0.3f;
  // A skipped solve's own line, its place and its hand-over delay, where the
  // kind has them (an empty line: as a counted solve).
  std::string skip_success_log;
  bool skip_success_log_last = false;
  float skip_success_delay = 0.3f;
  // The hand-over (open_fun): close the view through Zoom_Touch.hide_show_fun
  // and give input back; give input back only; show show_arr, give input
  // back, hide hide_arr (with Global.zoom clear; a view the lists hide is
  // closed to the room as the last open view, else Global.zoom stays); close
  // the view only while Global.zoom is set; nothing; or the kind's
  // own_hand_over. The door sound plays first whenever it acts.
  enum class HandOver { CloseView, InputOnly, ShowHide, WhileZoom, None, Own };
  HandOver hand_over = HandOver::CloseView;
  bool door_sound = false;

  // Wrong move: its sound (empty: none), whether the level shakes, and when
  // input comes back through the hub's mouse_enab_fun (< 0: input untouched).
  std::string wrong_sound = "wrong_clk_snd";
  bool wrong_shake = true;
  float wrong_mouse_delay = -1;

  // Hiding step: when the board keeps its state instead of resetting; the
  // input flag a reset restores; delayed operations a reset leaves pending.
  enum class Keep { WhileZoom, WhileInnerOpen, Never, Always };
  Keep keep_on_hide = Keep::WhileZoom;
  enum class Restore { Move, Mouse };
  Restore reset_restores = Restore::Move;
  std::vector<std::string> outlive_reset;

  // The board: this component's object, or its parent when one board is
  // made of several components (one success, hand-over, opening and reset
  // for all of them).
  enum class BoardRoot { Self, Parent };
  BoardRoot board = BoardRoot::Self;
};

class Puzzle : public Component {
  ER_COMPONENT(Puzzle, Component)
 public:
  // Scene field: the skip button may be offered for this puzzle.
  bool Skip = true;
  // The puzzle takes taps.
  bool move = true;
  // Set by a skip: the next check succeeds without counting (the clue gate still decides).
  bool skip_val = false;
  // The object hit by the latest tap.
  Ref<GameObject> current_target;

  // The clue gate and the success extras; a copy's record sets them, and a
  // kind may make any of them scene fields under its own names.
  int seen_val = 0;
  bool self_puzzle = false;
  std::string need_conditions;
  int saw_another_hint = 0;
  std::string iobj_remove;
  std::string iobj_conditions = "0";
  // The show and hide lists of the ShowHide hand-over (scene fields of the kinds that have one).
  std::vector<Ref<GameObject>> show_arr;
  std::vector<Ref<GameObject>> hide_arr;

  static void describe(Describe<Puzzle>& d);

  void on_enable() override;
  void start() override;
  void update() override;
  void on_disable() override;

  // Named operations shared by every kind.
  void skip_fun();
  void open_fun();
  void skip_visible();
  virtual void check_fun() = 0;

  // The hub this copy's class found (class-wide per registered name), or nullptr.
  Global* hub() const;
  // Success steps ran for this board.
  bool solved() const;
  // The view the board was last opened in (Global.current_zoom before that).
  int view() const;
  // The object the board is (this component's, or its parent).
  GameObject& board_root() const;
  // The close-up view holding the board: the child of the hub's
  // zoom_container above it, or the board itself outside any view.
  GameObject& view_object() const;
  const PuzzleRules& rules() const { return rules_; }
  PuzzleClue clue() const;

  // A named operation that never runs while the board is hidden: falling due
  // then, it runs in the frame after the board shows again. Describe a kind's
  // timed operations with it: d.op("reset_fun", &Puzzle::held<&Kind::reset_fun>).
  // check_fun and open_fun are held already.
  template <auto Fn>
  void held();

 protected:
  PuzzleRules rules_;

  void set_clue(const PuzzleClue& c);

  // Start-up of the kind (after the hub is found).
  virtual void setup() {}
  // Whether a hit object goes on to routing; default: it carries a
  // Property, or it is named "skip" or "view".
  virtual bool takes(const GameObject& hit) const;
  // Whether a hit it takes goes to skip_fun instead of click_fun; default:
  // it is named "skip".
  virtual bool skips(const GameObject& hit) const { return hit.name() == "skip"; }
  // Handles current_target; a hit that skips() is routed to skip_fun before.
  virtual void click_fun() = 0;
  // Drag routing (rules_.drags): the object picked, nullptr when none.
  virtual void pointer_pressed(GameObject* /*hit*/) {}
  virtual void pointer_dragged(GameObject* /*hit*/) {}
  virtual void pointer_released(GameObject* /*hit*/) {}
  // Puts the board back to its recorded start; the board's tweens are
  // complete and its pending calls gone when it runs.
  virtual void reset_board() {}
  // The hiding step of a board that keeps its state.
  virtual void on_kept_hide() {}
  // Pieces the board moves that lie outside its object (held in the kind's
  // fields); the hiding step completes their tweens too.
  virtual void outside_pieces(std::vector<GameObject*>& /*out*/) const {}
  // The hand-over of rules_.hand_over == Own.
  virtual void own_hand_over() {}
  // The gate of rules_.gate over the board's view.
  virtual bool clue_holds() const;

  // Ends a check: success when `enough` or a skip and the gate holds;
  // otherwise the gate's log, and input back.
  void finish_check(bool enough);
  // The success steps, once per board.
  void success();
  // Wrong-move feedback by the rules.
  void wrong_move();
  // State the components of one board share (one T for all of them, made on
  // first use), for a board of several components that must act as one.
  template <class T>
  T& board_wide() const;
  // The reset of the hiding step, for a kind that resets on its own: the
  // board's tweens completed (whole sequences), its pending calls cancelled,
  // its input flag restored, then reset_board.
  void reset_now();
  // Completes every tween of the board and of its outside pieces.
  void complete_tweens();
  // A named object of the board: below the board first, then below its view.
  GameObject* find_in_view(std::string_view name) const;

 private:
  struct BoardState;
  struct Held {
    std::function<void()> fn;
    bool hand_over;
  };
  void find_hub() const;
  bool keeps_on_hide() const;
  bool gates_hold() const;
  bool shown() const;
  GameObject* pick() const;
  BoardState& board_state() const;
  std::shared_ptr<void>& board_wide_slot(std::type_index type) const;
  std::vector<Puzzle*> members() const;
  void opening_step();
  void drop_pending(bool solved);
  void give_input_back();
  void run_held();
  void hold(std::function<void()> fn, bool hand_over);
  void hand_over();
  bool conditions_hold() const;

  mutable std::shared_ptr<BoardState> board_;
  std::vector<Held> held_;
  bool dragging_ = false;
  // skip_val is a skip the clue gate refused and the kind keeps.
  bool skip_refused_ = false;
};

template <auto Fn>
void Puzzle::held() {
  using K = typename detail::member_class<decltype(Fn)>::type;
  static_assert(std::is_base_of_v<Puzzle, K>);
  K* self = static_cast<K*>(this);
  if (shown()) {
    (self->*Fn)();
    return;
  }
  hold([self] { (self->*Fn)(); }, Fn == static_cast<decltype(Fn)>(&Puzzle::open_fun));
}

template <class T>
T& Puzzle::board_wide() const {
  std::shared_ptr<void>& slot = board_wide_slot(typeid(T));
  if (!slot) slot = std::make_shared<T>();
  return *static_cast<T*>(slot.get());
}

// A flag of one of the hub's progress arrays by number; out of range is a
// logged error (false, nothing written).
bool hub_flag(const Global::Flags& arr, int index, const char* what);
bool set_hub_flag(Global::Flags& arr, int index, const char* what);

// Registers the contract's shared parts; safe to call more than once.
void register_puzzle_common();

}  // namespace er
