#pragma once
// Puzzle locks `puzzle_lock<n>`: an object holding a puzzle outside the view
// mechanism. While the lock is the hub's current_puzzle_lock and active, the
// solved callback sets Global::puzzle_arr[n], saves and hands the solve to
// puzzle_solved, which counts progress and plays the lock's reveal.
#include <string>
#include <vector>

#include "level/rooms/zoom_touch.h"
#include "platform/core/component.h"

namespace er {

class Global;

class PuzzleLock : public Component, public PuzzleLockHandler {
  ER_COMPONENT(PuzzleLock, Component)
 public:
  // Set in the scene.
  std::vector<Ref<GameObject>> hide_arr, show_arr;  // hidden, resp. shown, once solved
  bool quick_object_show = false;               // "object" shows at once on solving
  std::string spcl_open_snd;                    // special sound (clip name)
  float volume = 1;
  float sound_delay_time = 0;

  // Not from the scene.
  int puzzle_lock_num = 0;  // 0: no usable number
  float Animation_Time = 0;
  static Ref<er::Global> Global;
  static Ref<GameObject> current_puzzle_mc;  // the lock solved last

  static void describe(Describe<PuzzleLock>& d);
  void start() override;
  void on_enable() override;
  void on_destroy() override;

  void puzzle_solved() override;
  // Final state of this lock: "object" on, "panel" off, hide_arr, show_arr.
  void Animation_Time_fun();

  static void reset_program_state();
};

}  // namespace er
