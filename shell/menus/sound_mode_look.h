#pragma once
// The look of the app's sound button: of its children "Mode1", "Mode2" and
// "Mode3" the one of the current sound mode is shown (music and effects,
// effects only, nothing), from its first frame and after every change.
#include "platform/core/component.h"

namespace er {

class SoundModeLook : public Component {
  ER_COMPONENT(SoundModeLook, Component)
 public:
  static void describe(Describe<SoundModeLook>&) {}
  void on_enable() override { show_mode(); }
  void update() override {
    if (shown_ != current()) show_mode();
  }

 private:
  static int current();
  void show_mode();
  int shown_ = 0;
};

}  // namespace er
