/*
 * Turns the frame's pointer state into enter, exit, down, drag, up and click hooks on the object
 * under the pointer. Dispatch picks once, stores the result in one event record, then updates the
 * hovered and pressed objects and sends that record to their components. The pressed object is
 * kept from press to release, so drags and the release reach it even when the pointer is
 * elsewhere.
 */
#include "platform/motion/pointer_events.h"

#include <vector>

#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/physics3d.h"

namespace er {
namespace {
// Counts for the whole process, not per world: one for constructed gates, one for enabled gates.
int g_existing = 0;
int g_live = 0;

using Hook = void (Component::*)(const PointerEvent&);

void send(GameObject* o, Hook hook, const PointerEvent& e) {
  if (!o || o->destroyed() || !o->active_in_hierarchy()) return;
  // Hooks run over a copy because one may change the object's component list; each component's
  // state is checked just before its call, so one disabled by an earlier hook is skipped.
  std::vector<Component*> comps;
  for (auto& c : o->components()) comps.push_back(c.get());
  for (Component* c : comps)
    if (!c->destroyed() && c->is_active_and_enabled()) (c->*hook)(e);
}
}  // namespace

EventSystem::EventSystem() { ++g_existing; }
EventSystem::~EventSystem() { --g_existing; }
void EventSystem::on_enable() { ++g_live; }
void EventSystem::on_disable() { --g_live; }
int EventSystem::existing() { return g_existing; }
int EventSystem::live() { return g_live; }

Collider2D* collider_under_pointer(World& w) {
  return w.service<Physics2D>().raycast_point(w.service<Input>().pointer_world_position().xy());
}

PointerEvents::PointerEvents(World& w) : world_(w) {
  w.service<Input>();
  w.add_phase_hook(Phase::Pointer, [this] { dispatch(); });
}

// Both are raw pointers kept across frames, so they must be dropped here.
void PointerEvents::on_object_destroyed(GameObject& o) {
  if (pressed_ == &o) pressed_ = nullptr;
  if (hovered_ == &o) hovered_ = nullptr;
}

void PointerEvents::dispatch() {
  if (!enabled || (EventSystem::existing() > 0 && EventSystem::live() == 0)) return;
  const Input& in = world_.service<Input>();
  if (!in.pointer_down() && !in.pointer_held() && !in.pointer_up()) return;

  // What is under the pointer now.
  Camera* cam = Camera::main();
  ev_.position = in.pointer_position();
  ev_.delta = in.pointer_delta();
  ev_.world_position = in.pointer_world_position();
  ev_.collider = collider_under_pointer(world_);
  ev_.collider3d = nullptr;
  GameObject* under = nullptr;
  if (ev_.collider) {
    under = &ev_.collider->game_object();
  } else if (cam) {
    // Reached only without a 2D hit, so a 2D collider wins over any 3D box, however near.
    if (RaycastHit h = world_.service<Physics3D>().raycast_from(*cam, ev_.position)) {
      ev_.collider3d = h.collider;
      under = &h.collider->game_object();
    }
  }
  ev_.current = under;

  auto move_hover = [&](GameObject* to) {
    if (hovered_ == to) return;
    GameObject* from = hovered_;
    // Set before the hooks run, so they already see the new object through hovered(); a null
    // target sends only the exit.
    hovered_ = to;
    send(from, &Component::on_pointer_exit, ev_);
    send(to, &Component::on_pointer_enter, ev_);
  };

  if (in.pointer_down()) {
    ev_.press_position = ev_.position;
    ev_.press_world_position = ev_.world_position;
    ev_.dragging = false;
    pressed_ = under;
    ev_.pressed = pressed_;
    move_hover(under);
    send(pressed_, &Component::on_pointer_down, ev_);
  } else if (in.pointer_held() || in.pointer_up()) {
    move_hover(under);
    ev_.pressed = pressed_;
    if (in.pointer_held() && (ev_.delta.x != 0 || ev_.delta.y != 0)) {
      ev_.dragging = true;
      send(pressed_, &Component::on_pointer_drag, ev_);
    }
  }
  if (in.pointer_up()) {
    GameObject* p = pressed_;
    ev_.pressed = p;
    send(p, &Component::on_pointer_up, ev_);
    // Dragging does not cancel a click: press A, move to B, return to A and release still clicks
    // A.
    if (p && p == under) send(p, &Component::on_pointer_click, ev_);
    pressed_ = nullptr;
    GameObject* h = hovered_;
    hovered_ = nullptr;
    send(h, &Component::on_pointer_exit, ev_);
    // Cleared last, so the up, click and exit hooks can still tell that a drag took place.
    ev_.dragging = false;
  }
}

}  // namespace er
