#pragma once
// The hint button's answer: `Hint_Script` walks the hub's hint list
// (Global::hint_arr) from the cursor Global::current_hint, passes over the
// targets already done, and for the first open one points the hand
// (Global::hand_mc) at what to do next, or shows a message in the banner.
// It reads progress and never sets a progress flag.
#include <cstddef>
#include <string>

#include "platform/core/component.h"
#include "platform/motion/tween.h"

namespace er {

class Global;

// "/" and the names from the scene root down to `o` ("/Canvas/Bg2/obj5").
std::string GetPath(const GameObject& o);

class Hint_Script : public Component {
  ER_COMPONENT(Hint_Script, Component)
 public:
  // Keys of the targets the hand was sent to since the scene loaded, each
  // after a comma (",obj4,board2,inner_obj7").
  std::string hind_watched;
  // "zoom_zoom" when the last search matched a hotspot inside a view.
  std::string path_find_key;
  // The running box-to-target hand.
  Sequence move_Sequence;
  static Ref<er::Global> Global;

  static void describe(Describe<Hint_Script>& d);
  void start() override;
  void on_destroy() override;

  // The hint button.
  void hint_button_fun();
  // Finds `name` and runs the done test of its kind (a walk of its own).
  void hint_click_fun(const std::string& name);
  // Moves the cursor on and hints the next entry (a walk of its own).
  void next_hint_activate_fun();
  // Path of the one counted object named `name` below the level root, or "null".
  std::string path_finder(const std::string& name);
  // Hides the hand.
  void hint_activate();

  static void reset_program_state();

  // The most dispatches and pointings one walk spends on one hint entry.
  static int entry_step_bound(const er::Global& hub);

 private:
  // What a step of the walk leads to.
  struct Next {
    enum Kind { Stop, Advance, Dispatch, Point } kind = Stop;
    std::string name;
  };
  struct Found {
    std::string path = "null";
    Ref<GameObject> object;
    bool found() const { return object != nullptr; }
  };
  static Next stop() { return {}; }
  static Next advance() { return {Next::Advance, {}}; }

  void walk(Next first);
  Found search(const std::string& name);
  Next dispatch(const std::string& name);
  Next show_hint(const std::string& name);

  Next check_puzzle_lock(GameObject& o);
  Next obj_check(GameObject& o);
  Next door_check(GameObject& o);
  Next check_board(GameObject& board, bool in_room);
  Next check_zoom(GameObject& hotspot);
  Next show_hint_in_view(const std::string& name, const Found& f);
  Next show_inv_board_hint(const std::string& board_name, std::size_t box, GameObject* end);
  Next show_hint_inner(std::size_t box, int item);
  void go_bg_checker(GameObject& o);

  // Charges key K; false when the coins fall short (the alert is shown).
  bool charge(const std::string& key);
  // The timed hands: at an object, at a close button, on an inventory box.
  void point_at(GameObject& o);
  void close_button_hand(GameObject* button);
  void view_close_hand();
  GameObject* box_at(std::size_t box) const;
  void show_hand_at(Vec3 world_position);
  void restart_hand_clip() const;

  er::Global* hub() const;
};

// The debug aid that logs where every object of one name sits.
class FindObjectPaths : public Component {
  ER_COMPONENT(FindObjectPaths, Component)
 public:
  std::string objectName;
  Ref<GameObject> parentObject;

  static void describe(Describe<FindObjectPaths>& d);
  void start() override;
};

}  // namespace er
