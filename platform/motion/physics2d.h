#pragma once
// 2D colliders, point ray casts and trigger contacts.
//
// Picking rule (raycast_point, pointer events, UI widgets alike): among the
// enabled colliders of active objects whose shape holds the point, the
// front-most one wins:
//   1. lowest world z of the collider's object (the camera looks along +z);
//   2. then the one drawn later by sorting: the later sorting layer, then the
//      higher sorting order, of the object's SpriteRenderer (an object under
//      a UI Canvas takes the canvas's; anything else counts as "Default", 0);
//   3. then the one later in draw order: scenes in load order, objects depth
//      first with children after their parent and in sibling order; of two
//      colliders on one object, the one enabled latest.
// raycast_point_all returns every hit in that order, front-most first.
// Trigger colliders are hit as well (hit_triggers). An object whose UI
// graphic (Image, Text, ...) has raycast_target off is not hit.
//
// Shapes: a box is tested as a box turned with its object, a polygon as its
// outline (convex or not; one of more than PolygonCollider2D::kMaxPoints
// points as the box that bounds them). A shape without area (scaled to 0 on
// x or y) is never picked and touches nothing.
//
// Trigger contacts: after the tweens and animations of each frame, every pair
// of enabled colliders of which at least one is a trigger and whose shapes
// share some area (shapes that only touch along an edge or at a corner do
// not count) is compared with the last frame. Ended contacts are delivered
// first, then new ones, both in the order the colliders were first enabled;
// each side's components get on_trigger_exit_2d / on_trigger_enter_2d with
// the other side's collider.
// A collider that is disabled or whose object goes inactive ends its
// contacts at the next trigger step; a destroyed one ends them silently.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/world.h"

namespace er {

class GameObject;

// What colliders need of the drawing layer, which installs it at start-up:
// an object's drawn box (sizes a collider that has no size of its own) and
// its sorting layer and order (rule 2 of picking). Without it every object
// counts as 1 x 1 on "Default", 0.
struct ColliderLooks {
  // Local box of the object's picture, else (unless sprite_only) its UI rect;
  // false when it has neither.
  bool (*drawn_box)(const GameObject& o, bool sprite_only, Rect& out) = nullptr;
  // Sorting layer index and order the object is drawn with; false: "Default", 0.
  bool (*sort_key)(const GameObject& o, int& layer, int& order) = nullptr;
  // Whether the object's drawing asks not to be picked (raycast_target off).
  bool (*ignores_rays)(const GameObject& o) = nullptr;
};
void set_collider_looks(const ColliderLooks& looks);

// Subclasses (a UI widget's rect, say) give local_rect(); one that overrides
// on_enable or on_disable calls these first.
class Collider2D : public Component {
  ER_COMPONENT(Collider2D, Component)
 public:
  Vec2 offset{0, 0};
  bool is_trigger = false;

  static void describe(Describe<Collider2D>& d);

  // The shape's box in the object's local space.
  virtual Rect local_rect() const = 0;
  // The shape's outline in the object's local space (a box: its corners).
  virtual void local_outline(std::vector<Vec2>& out) const;
  // The outline in world space.
  void world_outline(std::vector<Vec2>& out) const;
  // Whether the shape is local_rect() itself.
  virtual bool plain_box() const { return true; }
  // World-space axis-aligned bounding box.
  Rect bounds() const;
  bool overlap_point(Vec2 world) const;

  void on_enable() override;
  void on_disable() override;
  // Order of first enabling (trigger contacts go out in it).
  std::uint64_t serial() const { return serial_; }
  // Order of the latest enabling (of two colliders on one object, the later picks).
  std::uint64_t enable_order() const { return enable_order_; }

 private:
  friend class Physics2D;
  // bounds(), kept while neither the shape nor a transform above it changes.
  const Rect& cached_bounds();
  // Whether the point is in (or within rounding of) cached_bounds(): picks
  // test the exact shape only then.
  bool may_hold(Vec2 p);
  std::uint64_t serial_ = 0;
  std::uint64_t enable_order_ = 0;
  int slot_ = -1;  // index in Physics2D's list
  Rect bounds_{};
  Rect bounds_shape_{};
  std::uint64_t bounds_clock_ = 0;
  bool bounds_valid_ = false;
};

class BoxCollider2D : public Collider2D {
  ER_COMPONENT(BoxCollider2D, Collider2D)
 public:
  // Local units; 0 x 0: taken when the collider wakes from the object's
  // SpriteRenderer, else from its RectTransform (the rect, pivot included),
  // else 1 x 1.
  Vec2 size{0, 0};

  static void describe(Describe<BoxCollider2D>& d);
  void awake() override;
  Rect local_rect() const override;
};

class PolygonCollider2D : public Collider2D {
  ER_COMPONENT(PolygonCollider2D, Collider2D)
 public:
  // Local points; none: the sprite's box.
  std::vector<Vec2> points;
  // More points than this: the box that bounds them.
  static constexpr std::size_t kMaxPoints = 64;

  static void describe(Describe<PolygonCollider2D>& d);
  Rect local_rect() const override;
  void local_outline(std::vector<Vec2>& out) const override;
  bool plain_box() const override;
};

class Physics2D : public Service {
 public:
  explicit Physics2D(World& w);

  // Front-most collider at the world point, or nullptr.
  Collider2D* raycast_point(Vec2 p, unsigned layer_mask = ~0u) const;
  std::vector<Collider2D*> raycast_point_all(Vec2 p, unsigned layer_mask = ~0u) const;
  // Whether a is in front of b by the picking rule.
  static bool in_front(const Collider2D& a, const Collider2D& b);
  // Whether object a comes later than b in draw order.
  static bool later_in_draw_order(const GameObject& a, const GameObject& b);

  bool hit_triggers = true;
  // Enabled colliders of active objects, in no particular order.
  const std::vector<Collider2D*>& colliders() const { return colliders_; }

  // Plumbing.
  void add(Collider2D* c);
  void remove(Collider2D* c);
  void step_triggers();
  void on_component_destroyed(Component& c) override;

 private:
  struct Contact {
    Collider2D* a;  // lower serial
    Collider2D* b;
    bool operator==(const Contact&) const = default;
  };
  World& world_;
  std::vector<Collider2D*> colliders_;
  std::uint64_t next_serial_ = 0;
  std::uint64_t next_enable_ = 0;
  std::vector<Contact> contacts_;  // sorted by serials
  // Scratch of step_triggers: the boxes of the colliders, by coordinate.
  std::vector<float> x0_, y0_, x1_, y1_;
  std::vector<Collider2D*> triggers_;
};

}  // namespace er
