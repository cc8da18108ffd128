#pragma once
// Rooms: background objects Bg<n> under the level canvas, one shown at a
// time (Global::current_bg). `Bg_Enter` runs when its room shows (banner,
// arrows, resume flag, save); `Bgmove` on the arrows and room buttons
// switches the room on a tap.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace er {

class Global;

class Bg_Enter : public Component {
  ER_COMPONENT(Bg_Enter, Component)
 public:
  int left_bg_num = 0;    // room behind the left arrow; 0: no left arrow here
  int right_bg_num = 0;
  int left_bg_rot = 180;  // arrow rotation about the view axis, degrees
  int right_bg_rot = 0;
  std::string seen_true;  // clues marked seen on the room's first start

  Ref<GameObject> left_arw;
  Ref<GameObject> right_arw;
  static Ref<er::Global> Global;

  static void describe(Describe<Bg_Enter>& d);
  void on_enable() override;
  void start() override;
  void on_disable() override;

  // Puts `o` and everything below it into the named layer; an unknown layer is logged.
  static void SetLayerRecursively(GameObject& o, const std::string& layer_name);
};

class Bgmove : public Component {
  ER_COMPONENT(Bgmove, Component)
 public:
  // Shared by every navigation control.
  static Ref<er::Global> Global;
  static Vec3 temp_bgscale;  // the pressed control's scale before the press
  static int bgmove_enable;  // press gate: 0 idle, 1 pressed, 2 acting

  static void describe(Describe<Bgmove>& d);
  void start() override;
  void on_pointer_down(const PointerEvent&) override;
  void on_pointer_up(const PointerEvent&) override;
  void clk_enab_fun();
  static void reset_program_state();

 private:
  // The room this control leads to, or 0 (logged) when it names none.
  int target_room() const;
};

}  // namespace er
