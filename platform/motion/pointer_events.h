#pragma once
// Pointer events over colliders, dispatched in Phase::Pointer (after the
// input phase and the start phase, before update).
//
// Each frame the pointer's screen position is turned into a world point at
// depth 0 by the main camera and picked with Physics2D::raycast_point (see
// physics2d.h for the rule); when no 2D collider is hit, the main camera's
// ray is cast against the 3D box colliders. UI widgets take part the same
// way by carrying a Collider2D (a BoxCollider2D, or a subclass whose
// local_rect() is the widget's rect).
//
// Touch semantics, in this order within a frame:
// - press: enter to the picked object (if not already entered), then down;
//   that object becomes the pressed object;
// - while held: moving onto another object sends exit to the one left and
//   enter to the new one (also while a drag is held, so pattern locks can
//   follow the finger); a pointer that moved sends drag to the pressed object;
// - release: up to the pressed object, click when it is still under the
//   pointer, then exit to the object under the pointer.
// Nothing is sent while the pointer is up (no hover). Every live component
// of the receiving object gets the hook; objects that become inactive or are
// destroyed stop receiving.
//
// Pointer events are dispatched while at least one EventSystem component is
// live, or while none exists at all.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/world.h"

namespace er {

class Collider2D;
class BoxCollider;

struct PointerEvent {
  Vec2 position;               // screen pixels, origin bottom-left
  Vec2 delta;                  // movement since the last frame, pixels
  Vec2 press_position;         // where the press began, pixels
  Vec3 world_position;         // at depth 0
  Vec3 press_world_position;
  GameObject* pressed = nullptr;  // the object picked at the press
  GameObject* current = nullptr;  // the object under the pointer now
  Collider2D* collider = nullptr; // the 2D collider under the pointer now
  BoxCollider* collider3d = nullptr;
  bool dragging = false;       // the pointer moved while held
  int button = 0;
};

// Gate for pointer events (a scene's event system object).
class EventSystem : public Component {
  ER_COMPONENT(EventSystem, Component)
 public:
  EventSystem();
  ~EventSystem() override;
  void on_enable() override;
  void on_disable() override;
  static int existing();
  static int live();
};

// The front-most 2D collider under the pointer (for components that poll the
// pointer and pick themselves), or nullptr.
Collider2D* collider_under_pointer(World& w);

class PointerEvents : public Service {
 public:
  explicit PointerEvents(World& w);
  void dispatch();
  // Set false to stop every pointer event.
  bool enabled = true;
  GameObject* pressed() const { return pressed_; }
  GameObject* hovered() const { return hovered_; }
  void on_object_destroyed(GameObject& o) override;

 private:
  World& world_;
  GameObject* pressed_ = nullptr;
  GameObject* hovered_ = nullptr;
  PointerEvent ev_;
};

}  // namespace er
