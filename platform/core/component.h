#pragma once
// Base class of everything attached to a GameObject, with its life cycle,
// named operations, delayed calls and routines.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/class_desc.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace er {

class GameObject;
class World;
struct PointerEvent;
class Collider2D;

struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class Component : public Lifetime {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  static const ClassDesc& class_desc();
  virtual const ClassDesc& own_class_desc() const { return class_desc(); }
  // The name this component was registered or created under (a per-level
  // copy's own name, e.g. "Swap_Move_G1_L18").
  const std::string& type_name() const { return type_name_.empty() ? own_class_desc().name : type_name_; }

  GameObject& game_object() const { return *owner_; }
  World& world() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool is_active_and_enabled() const { return live_; }
  // True from the moment the engine starts tearing it (or its object) down,
  // so also inside the on_disable and on_destroy that teardown runs.
  bool destroyed() const { return destroyed_; }
  bool started() const { return started_; }
  // A clock that every component joining an object or being destroyed
  // advances: while it stands, every object's components are as they were.
  static std::uint64_t roster_clock() { return roster_clock_; }

  // Life cycle, in the order the architecture gives.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_application_pause(bool /*paused*/) {}
  virtual void on_application_focus(bool /*focused*/) {}

  // Pointer hooks over this object's collider (delivered by the input system).
  virtual void on_pointer_down(const PointerEvent&) {}
  virtual void on_pointer_up(const PointerEvent&) {}
  virtual void on_pointer_click(const PointerEvent&) {}
  virtual void on_pointer_drag(const PointerEvent&) {}
  virtual void on_pointer_enter(const PointerEvent&) {}
  virtual void on_pointer_exit(const PointerEvent&) {}
  // 2D trigger contacts; `other` is the other side's collider.
  virtual void on_trigger_enter_2d(Collider2D& /*other*/) {}
  virtual void on_trigger_exit_2d(Collider2D& /*other*/) {}

  // Named operations. Unknown names log an error and do nothing; returns whether it ran.
  bool call(std::string_view op, const std::string& arg = {});
  bool has_op(std::string_view op) const { return own_class_desc().find_op(op) != nullptr; }

  // Delayed calls of a named operation after scaled seconds (0: next frame).
  void invoke(std::string_view op, float seconds, std::string arg = {});
  void invoke_repeating(std::string_view op, float first, float period, std::string arg = {});
  void cancel_invoke();
  void cancel_invoke(std::string_view op);
  bool is_invoking() const;
  bool is_invoking(std::string_view op) const;

  // Routines; they stop when this object stops being active in the hierarchy.
  RoutineHandle start_routine(Routine r);
  void stop_routine(RoutineHandle h);
  void stop_all_routines();

  // Shorthands through the object.
  template <class T>
  T* get_component() const;

 private:
  friend class GameObject;
  friend class World;
  friend class ComponentRegistry;
  void mark_destroyed() {
    destroyed_ = true;
    ++roster_clock_;
    end_life();
  }
  inline static std::uint64_t roster_clock_ = 0;

  GameObject* owner_ = nullptr;
  std::string type_name_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;            // on_enable ran without a matching on_disable
  bool started_ = false;
  bool start_queued_ = false;
  bool destroyed_ = false;
  std::uint64_t enable_frame_ = 0;
  int live_index_ = -1;          // slot in the world's list of live components
  int update_index_ = -1;        // slot in its list of those it updates
  std::int8_t updates_ = -1;     // whether update() has work (-1: not yet asked)
  int routine_count_ = 0;
};

}  // namespace er
