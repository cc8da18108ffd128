#pragma once
// Doors `door<n>`: a tap opens the door (Global::door_arr[n]), counts
// progress, plays its sound, saves and shows the open look with one of four
// effects: the panel's animation, a slide of the moving part, a one-way flip,
// or a flip that toggles on every tap (never counted as opened). A door may
// end the level in its final state.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace er {

class Global;

class Door_script : public Component {
  ER_COMPONENT(Door_script, Component)
 public:
  // Set in the scene.
  int door_val = 0;                  // 0: the number in the name
  Ref<GameObject> move_clip;   // shown (and slid) on opening; the door itself when none
  float moveX = 0, moveY = 0;        // local position the moving part slides to; both 0: no slide
  bool skew_effect = false;          // one-way flip
  bool loop_skew_effect = false;     // flip on every tap
  bool zooming = false;              // lives in a view: taps count only while one is open
  int saw_another_hint = 0;          // clue marked seen on a tap
  int iobj_remove = 0;               // inventory item removed on a tap
  bool open_eff = true;              // the hub's open effect at the door
  std::string spcl_open_snd;         // special opening sound (clip name)
  float volume = 1;
  float sound_delay_time = 0;
  std::vector<Ref<GameObject>> hide_arr, show_arr;
  bool game_end = false;             // the final state opens the completion page

  // Not from the scene.
  float Animation_Time = 0;
  Vec3 obj_scale{1, 1, 1}, panel_scale{1, 1, 1};
  static Ref<er::Global> Global;

  static void describe(Describe<Door_script>& d);
  void start() override;
  void on_pointer_down(const PointerEvent&) override;

  // Final state: the open look, the lists, the moving part; the completion page with game_end.
  void hide_show_fun();
  void congrts_page();

  static constexpr float kFlipSeconds = 0.3f;
  static constexpr float kSlideSeconds = 0.4f;

 private:
  GameObject& moving_part() const;
  void flip();
  int door_num_ = 0;  // 0: no usable number
};

}  // namespace er
