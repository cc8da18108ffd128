#pragma once
// Collectables `obj<n>`: taken into the inventory by a press, or on their own
// when shown. Taking one sets Global::obj_arr[n], may consume other items,
// flies the icon Global::tween_mc to the strip's top slot, appends n to
// Global::inv_arr, counts progress and saves; the strip (`box_add`) then
// shows the box and gives input back. An appear effect may run the first
// time the object is shown.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace er {

class Global;

enum class effectz { None, Thunder1, BlueStar, Ground, Blast };
inline constexpr const char* kEffectzNames[] = {"None", "Thunder1", "BlueStar", "Ground", "Blast"};
template <>
struct FieldCodec<effectz> : NamedEnumCodec<effectz, kEffectzNames> {
  static constexpr const char* type_name = "effectz (None|Thunder1|BlueStar|Ground|Blast)";
};

// What the 2D and 3D collectables share.
class CollectableBase : public Component {
  ER_COMPONENT(CollectableBase, Component)
 public:
  static constexpr std::size_t kPrefix = 3;  // "obj"

  bool auto_collect = false;
  std::string iobj_remove;
  std::string iobj_conditions;
  effectz appear_effect = effectz::None;

  static void describe(Describe<CollectableBase>& d);
  void awake() override;
  void start() override;

  void on_pointer_down(const PointerEvent& e) override;
  // The appear animation.
  void obj_showing_fun1();
  void obj_showing_fun2() { obj_showing_fun1(); }
  // Collects without a press.
  void auto_take_fun();

  int item() const { return item_; }

 protected:
  // The hub of this class (each class keeps its own).
  virtual Ref<er::Global>& hub_slot() = 0;
  virtual bool fades() const { return true; }
  // The collection from the point where the flying icon starts (old style).
  virtual void collect(er::Global& hub, Vec3 from) = 0;
  // Where the icon starts for a collection without a press.
  virtual Vec3 auto_take_start() const = 0;
  virtual void log_press() const {}
  // The steps of a collection up to the flight: gate off, flags, removal, object hidden.
  void take(er::Global& hub);
  // The icon shows the item; the item joins the inventory; progress, sound, save.
  void land_in_inventory(er::Global& hub);
  // Whether a press may collect now.
  bool press_allowed() const;

  Vec3 target{};
  int item_ = -1;  // -1: the name carries no usable item number
};

class Object_Collect : public CollectableBase {
  ER_COMPONENT(Object_Collect, CollectableBase)
 public:
  static Ref<er::Global> Global;
  static void describe(Describe<Object_Collect>& d);
  // The second half of the flight: to the strip, which then shows the box.
  void object_move_effect();

 protected:
  Ref<er::Global>& hub_slot() override { return Global; }
  void collect(er::Global& hub, Vec3 pointer) override;
  Vec3 auto_take_start() const override;
};

class Object_Collect_3D : public CollectableBase {
  ER_COMPONENT(Object_Collect_3D, CollectableBase)
 public:
  static Ref<er::Global> Global;
  static void describe(Describe<Object_Collect_3D>& d);

 protected:
  Ref<er::Global>& hub_slot() override { return Global; }
  bool fades() const override { return false; }
  void collect(er::Global& hub, Vec3 icon_start) override;
  Vec3 auto_take_start() const override;
  void log_press() const override;
};

}  // namespace er
