#pragma once
// Clue gadgets: small objects in a close-up view that show a clue for a
// puzzle elsewhere. No solved state, no skip, no flags; their switch states
// live in the scene objects only. Both poll the pointer while a view is open
// and input is on, and act only on their own children.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace er {

class Global;

// Four switches b1..b4 (each with a child "on") light one of the lamps.
class Color_Hint : public Component {
  ER_COMPONENT(Color_Hint, Component)
 public:
  static constexpr int kSwitches = 4;
  std::vector<Ref<GameObject>> Lights;  // lamp 0 is lit by every combination not listed
  static Ref<er::Global> Global;

  static void describe(Describe<Color_Hint>& d);
  void start() override;
  void update() override;
  void on_clk();

  // The lamp a set of switch states lights (on[0] is b1).
  static int lamp_for(const bool (&on)[kSwitches]);

 private:
  Ref<GameObject> current_target;
};

// A radio: five presets b1..b5 (children "on", "off" and a Property whose
// val indexes light_points) slide the needle "line" to their position.
class Radio_Hint : public Component {
  ER_COMPONENT(Radio_Hint, Component)
 public:
  static constexpr int kPresets = 5;
  static constexpr float kNeedleSeconds = 1.0f;
  static constexpr float kPauseSeconds = 1.1f;
  std::vector<float> light_points;  // needle local x by preset value
  bool move = true;
  static Ref<er::Global> Global;

  static void describe(Describe<Radio_Hint>& d);
  void start() override;
  void update() override;
  void on_clk();
  void enab_fun();

 private:
  Ref<GameObject> current_target;
};

void register_clue_gadgets();

}  // namespace er
