#pragma once
// Clickable scene controls (`Click_fun`: the views' close control, the strip's
// scroll buttons, the home button, special objects, code-lock buttons) and the
// level's small single-purpose components.
#include <string>
#include <vector>

#include "level/hub/level_effects.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace er {

class Global;

class Click_fun : public Component {
  ER_COMPONENT(Click_fun, Component)
 public:
  Vec3 temp_scale{1, 1, 1};  // local scale at the press

  // The press gate shared by every clickable control: 0 idle, 1 pressed.
  static int clk_enable;
  static Ref<er::Global> Global;

  static void describe(Describe<Click_fun>& d);
  void on_pointer_down(const PointerEvent&) override;
  void on_pointer_up(const PointerEvent&) override;
  void clk_enab_fun();
  static void reset_program_state();

 private:
  void act(er::Global& hub);
};

// Cursor textures and the level's particle effects, referenced by the hub.
class Custom_Script : public Component, public LevelEffects {
  ER_COMPONENT(Custom_Script, Component)
 public:
  std::vector<std::string> cursor_arr;  // cursor pictures; the first is the level's pointer cursor
  int cursorMode = 0;
  Vec2 hotSpot{0, 0};
  Ref<GameObject> hit_eff;
  Ref<GameObject> open_eff;
  Ref<GameObject> obj_col_eff;

  static void describe(Describe<Custom_Script>& d);
  // Makes the first cursor texture the pointer cursor.
  void apply_cursor() const;
  GameObject* open_effect() const override { return open_eff; }
  GameObject* collect_effect() const override { return obj_col_eff; }
};

// Sets the cursor from the hub's Custom_Script (when it has one).
void apply_level_cursor(const er::Global& hub);

// Destroys its object `destroy_time` seconds after it starts.
class Auto_Destroy : public Component {
  ER_COMPONENT(Auto_Destroy, Component)
 public:
  float destroy_time = 1;
  static void describe(Describe<Auto_Destroy>& d);
  void start() override;
};

// Hides its object when it becomes active while item 9 is collected.
class Obj_Test : public Component {
  ER_COMPONENT(Obj_Test, Component)
 public:
  void on_enable() override;
};

// Tuning aid: each frame the particle system's start size follows
// hSliderValue (a tuning slider's value, 0 to 10).
class particle_size_change : public Component {
  ER_COMPONENT(particle_size_change, Component)
 public:
  float hSliderValue = 1;
  static void describe(Describe<particle_size_change>& d);
  void update() override;
};

// Markers without behaviour.
class Book_Script : public Component {
  ER_COMPONENT(Book_Script, Component)
};
class Hint_mc : public Component {
  ER_COMPONENT(Hint_mc, Component)
};
class getHint : public Component {
  ER_COMPONENT(getHint, Component)
};

}  // namespace er
