#pragma once
// A level's closing animation object: when it becomes active it plays its
// animation, stops the level sound "bg_Sound" and, half a second after the
// animation, starts the level end (Global::game_completed). Registered once
// per level that has one; only some copies allow an object without animation.
#include "platform/core/component.h"

namespace er {

class ComponentRegistry;
class Global;

class BeEnterGameComplited : public Component {
  ER_COMPONENT(BeEnterGameComplited, Component)
 public:
  explicit BeEnterGameComplited(bool animation_optional = false) : animation_optional_(animation_optional) {}

  static Ref<er::Global> Global;
  static constexpr float kAfterAnimation = 0.5f;

  void on_enable() override;

  // The per-level copies: BeEnterGameComplited_G2_L2, _G5_L7 and _G5_L9.
  static void register_copies(ComponentRegistry& r);

 private:
  bool animation_optional_;
};

}  // namespace er
