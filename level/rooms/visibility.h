#pragma once
// Showing and hiding objects by the progress flags, from scene data alone:
// `Hide_Show` walks a list of condition events each time its object becomes
// active; `show_hide_chk` applies a hide list and a show list when it starts
// and can play a short animation on a tap until a condition holds.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace er {

class Global;

// One element of Hide_Show's list.
struct ConditionEvent {
  std::string conditions;  // "obj3,door1"; "" or "0" ends the walk
  std::vector<Ref<GameObject>> hide_arr;
  std::vector<Ref<GameObject>> show_arr;
};

// Scene form: {"conditions": "obj3", "hide_arr": ["Canvas/A"], "show_arr": []}.
template <>
struct FieldCodec<ConditionEvent> {
  static constexpr const char* type_name = "ConditionEvent";
  static bool load(ConditionEvent& v, const Json& j, LoadContext& ctx);
  static void copy(ConditionEvent& d, const ConditionEvent& s, const CloneContext& c);
  static Json save(const ConditionEvent& v);
};

class Hide_Show : public Component {
  ER_COMPONENT(Hide_Show, Component)
 public:
  std::vector<ConditionEvent> Condition_Event;
  static Ref<er::Global> Global;

  static void describe(Describe<Hide_Show>& d);
  void on_enable() override;
};

class show_hide_chk : public Component {
  ER_COMPONENT(show_hide_chk, Component)
 public:
  std::string hide_arr_condition;
  std::vector<Ref<GameObject>> hide_arr;
  std::string show_arr_condition;
  std::vector<Ref<GameObject>> show_arr;
  std::string animation_hide_condition;
  static Ref<er::Global> Global;

  static void describe(Describe<show_hide_chk>& d);
  void start() override;
  void on_pointer_up(const PointerEvent&) override;
  void mouse_enable_fun();
};

}  // namespace er
