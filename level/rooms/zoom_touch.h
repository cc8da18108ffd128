#pragma once
// Close-up hotspots `zoom<k>`: a tap opens view zoom_container/zoom<k> over
// the backdrop "bg"; open views form a stack (Global::zoom_arr). The solved
// callback `hide_show_fun`, which every puzzle calls on the hub's
// `Zoom_Touch`, closes or pops the view and reveals the hotspot that opened it.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace er {

class Global;

// What the solved callback hands the solve of an active puzzle lock to: the
// lock component implements it.
class PuzzleLockHandler {
 public:
  virtual ~PuzzleLockHandler() = default;
  // Called after the lock's flag in Global::puzzle_arr is set and saved.
  virtual void puzzle_solved() = 0;
};

class Zoom_Touch : public Component {
  ER_COMPONENT(Zoom_Touch, Component)
 public:
  // Set in the scene.
  std::string seen_true;            // clues marked seen when the view opens ("4,9")
  std::string zoom_end_conditions;  // once it holds the hotspot stops taking taps
  std::string spcl_open_snd;        // special sound of a solved view (clip name)
  float volume = 1;
  float sound_delay_time = 0;
  std::string zoom_hint_end;        // read by the hint system
  bool selfpuzzle = false;          // read by the hint system
  bool already_viewed = false;      // set when the view has been opened
  float char_scale = 0;             // non-zero: solving it opens the completion page
  bool quick_object_show = false;
  std::vector<Ref<GameObject>> hide_arr, show_arr;

  // Not from the scene.
  int zoom_num = 0;
  bool solved_zoom = false;
  float Animation_Time = 0;

  // The hotspot that opened the current view (the hub's `current_zoom_mc`).
  static Ref<GameObject>& current_zoom_mc;
  static Ref<er::Global> Global;

  static void describe(Describe<Zoom_Touch>& d);

  void start() override;
  void on_pointer_down(const PointerEvent&) override;
  void on_pointer_up(const PointerEvent&) override;

  // End-condition evaluation: sets solved_zoom and drives the collider.
  void condition_fun();
  // The solved callback of the current view.
  void hide_show_fun();
  // Final state of this hotspot: "object" on, "panel" off, hide_arr, show_arr.
  void Animation_Time_fun();
  // Completion page.
  void game_complete_fun();

  // Opens this hotspot's view (the release step, after its gates).
  void open_view();
  // The close step of the shared close control "zoom_close".
  static void close_step(er::Global& hub);
  // Closes the open item view (the first case of the close step).
  static void close_item_view(er::Global& hub);
  // Empties the view stack.
  static void empty_stack();
  // Takes the top view off the stack and shows the one below it.
  static void pop_view(er::Global& hub);
  // The hub's `Zoom_Touch` component, or nullptr (logged).
  static Zoom_Touch* of_hub(const er::Global& hub);
  // Which hotspot opened each view on the stack, as (view number, hotspot).
  static const std::vector<std::pair<int, Ref<GameObject>>>& opened_by() { return opened_by_; }
  static void reset_program_state();

 private:
  void hide_show_puzzle_lock(er::Global& hub, bool& handled);
  void record_opener(int k);
  static std::vector<std::pair<int, Ref<GameObject>>> opened_by_;
  bool named_ = false;  // the name carries a usable view number
};

}  // namespace er
