#pragma once
// The puzzle contract: how every puzzle kind meets the level hub. A kind
// derives from Puzzle, sets its PuzzleRules and PuzzleClue in its
// constructor, and supplies its start-up, its taps, its check and its reset;
// the opening step, the tap poll, the skip, the success steps, the hand-over
// to the room, the wrong-move feedback and the hiding step are written here
// once.
#include <functional>
#include <map>
#include <string>

#include "level/hub/global.h"
#include "platform/core/component.h"

namespace er {

// Renews every piece of class-wide puzzle state; run at each level start.
void renew_class_wide_state();
namespace detail {
void add_class_wide_renewal(std::function<void()> fn);
}

// Class-wide state of a per-level copy: one T for each registered name (so no
// two copies share it), put back to T{} at each level start. Addresses stay
// valid for the whole run.
template <class T>
T& class_wide(const Component& c) {
  static std::map<std::string, T, std::less<>>* states = [] {
    auto* m = new std::map<std::string, T, std::less<>>();
    detail::add_class_wide_renewal([m] {
      for (auto& [name, v] : *m) v = T{};
    });
    return m;
  }();
  auto it = states->find(c.type_name());
  if (it == states->end()) it = states->emplace(c.type_name(), T{}).first;
  return it->second;
}

// What differs between kinds in the shared flow.
struct PuzzleRules {
  // Flags that must all hold for a tap to be taken.
  bool gate_move = true;
  bool gate_zoom = true;
  bool gate_mouse = false;

  // How the opening step offers the skip button when it may be offered:
  // through skip_visible at once or after skip_offer_delay, directly
  // (skip_btn_show_hide alone, no skip_ad_alert_show), or never.
  enum class SkipOffer { AtOnce, Delayed, Direct, Never };
  SkipOffer skip_offer = SkipOffer::AtOnce;
  float skip_offer_delay = 0;

  // The skip: the argument of low_coin_alert, whether it clears
  // Global.mouse_enabled besides `move`, and when the check follows
  // (0: at once).
  std::string low_coin_arg = "Coin";
  bool skip_clears_mouse = true;
  float skip_check_delay = 0;

  // Success: open_fun after this delay (0: at once), with or without the door sound.
  float success_delay = 0.3f;
  bool door_sound = false;

  // Hiding step: when the puzzle keeps its state instead of resetting.
  enum class Keep { WhileZoom, WhileInnerOpen, Never, Always };
  Keep keep_on_hide = Keep::WhileZoom;

  // Wrong move: its sound, whether the level shakes, and when input comes
  // back through the hub's mouse_enab_fun (< 0: input untouched).
  std::string wrong_sound = "wrong_clk_snd";
  bool wrong_shake = true;
  float wrong_mouse_delay = -1;
};

// The clue gate and the success extras of one puzzle copy.
struct PuzzleClue {
  int seen_val = 0;          // 0: no gate; else seen_arr[current_zoom] must be set
  int saw_another_hint = 0;  // clue flag set on success; 0: none
  std::string iobj_remove;   // items removed on success; empty: none
  std::string iobj_conditions = "0";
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
  // Success steps ran since the puzzle was created.
  bool solved() const { return solved_; }
  const PuzzleRules& rules() const { return rules_; }
  const PuzzleClue& clue() const { return clue_; }

 protected:
  PuzzleRules rules_;
  PuzzleClue clue_;

  // Start-up of the kind (after the hub is found).
  virtual void setup() {}
  // Whether a hit object goes on to routing; default: it carries a
  // Property, or it is named "skip" or "view".
  virtual bool takes(const GameObject& hit) const;
  // Handles current_target; a hit named "skip" is routed to skip_fun before.
  virtual void click_fun() = 0;
  // Puts the board back to its recorded start.
  virtual void reset_board() {}
  // Default: no gate, or the clue flag of the open view is set.
  virtual bool clue_holds() const;

  // Ends a check: success when `enough` or a skip and the clue gate holds;
  // otherwise the error log, and input back.
  void finish_check(bool enough);
  // The success steps, at most once.
  void success();
  // Wrong-move feedback by the rules.
  void wrong_move();

 private:
  void find_hub() const;
  bool keeps_on_hide() const;
  bool solved_ = false;
};

// A flag of one of the hub's progress arrays by number; out of range is a
// logged error (false, nothing written).
bool hub_flag(const Global::Flags& arr, int index, const char* what);
bool set_hub_flag(Global::Flags& arr, int index, const char* what);

// Registers the contract's shared parts; safe to call more than once.
void register_puzzle_common();

}  // namespace er
