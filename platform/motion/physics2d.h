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
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/sorting.h"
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
  // The sorting layer and order the object is drawn with (the layer's name
  // where the field holds it, alive while the object's components and
  // parents are as they are); false: "Default", 0. They change only when
  // SortingClock advances or the components or parents do.
  bool (*sort_key)(const GameObject& o, const std::string*& layer, int& order) = nullptr;
  // The raycast_target flag of the object's drawing (off: it asks not to be
  // picked), alive as the above; nullptr when it has none.
  const bool* (*raycast_target)(const GameObject& o) = nullptr;
};
void set_collider_looks(const ColliderLooks& looks);

// The fields that make up a collider's shape advance one clock on every
// assignment (scene data, animations, copies and game code alike), so that
// boxes kept between picks know when to look at the shapes again.
struct ShapeFields;
using ShapeClock = FieldClock<ShapeFields>;

// A number of a shape: reads as a float.
class ShapeNumber {
 public:
  constexpr ShapeNumber(float v = 0) : v_(v) {}
  ShapeNumber(const ShapeNumber&) = default;
  ShapeNumber& operator=(float v) {
    v_ = v;
    ShapeClock::advance();
    return *this;
  }
  ShapeNumber& operator=(const ShapeNumber& o) { return *this = o.v_; }
  operator float() const { return v_; }

 private:
  float v_;
};

// A point or size of a shape: reads as a Vec2, and so do its x and y.
struct ShapeVec2 {
  ShapeNumber x, y;
  constexpr ShapeVec2() = default;
  constexpr ShapeVec2(Vec2 v) : x(v.x), y(v.y) {}
  ShapeVec2& operator=(Vec2 v) {
    x = v.x;
    y = v.y;
    return *this;
  }
  Vec2 get() const { return {x, y}; }
  operator Vec2() const { return get(); }
};

// A polygon's points: replaced whole, read as the list.
class ShapePoints {
 public:
  ShapePoints() = default;
  ShapePoints(const ShapePoints&) = default;
  ShapePoints(std::vector<Vec2> v) : v_(std::move(v)) {}
  ShapePoints& operator=(std::vector<Vec2> v) {
    v_ = std::move(v);
    ShapeClock::advance();
    return *this;
  }
  ShapePoints& operator=(const ShapePoints& o) { return *this = o.v_; }
  const std::vector<Vec2>& get() const { return v_; }
  operator const std::vector<Vec2>&() const { return v_; }
  bool empty() const { return v_.empty(); }
  std::size_t size() const { return v_.size(); }
  std::vector<Vec2>::const_iterator begin() const { return v_.begin(); }
  std::vector<Vec2>::const_iterator end() const { return v_.end(); }

 private:
  std::vector<Vec2> v_;
};

// Shape fields read and write as the values they hold.
template <>
struct FieldCodec<ShapeVec2> : HeldValueCodec<ShapeVec2, Vec2> {};
template <>
struct FieldCodec<ShapePoints> : HeldValueCodec<ShapePoints, std::vector<Vec2>> {};

// World-space corners of a box a pick looks in.
struct PickBox {
  float x0, y0, x1, y1;
};

// Subclasses (a UI widget's rect, say) give local_rect(); one that overrides
// on_enable or on_disable calls these first.
class Collider2D : public Component {
  ER_COMPONENT(Collider2D, Component)
 public:
  ShapeVec2 offset;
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
  // Whether local_rect() depends on the shape fields alone (and so changes
  // only when ShapeClock advances).
  virtual bool shape_in_fields() const { return false; }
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
  // The box may_hold() tests: cached_bounds() widened by the rounding margin.
  PickBox hold_box();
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
  ShapeVec2 size;

  static void describe(Describe<BoxCollider2D>& d);
  void awake() override;
  Rect local_rect() const override;
  bool shape_in_fields() const override { return true; }
};

class PolygonCollider2D : public Collider2D {
  ER_COMPONENT(PolygonCollider2D, Collider2D)
 public:
  // Local points; none: the sprite's box.
  ShapePoints points;
  // More points than this: the box that bounds them.
  static constexpr std::size_t kMaxPoints = 64;

  static void describe(Describe<PolygonCollider2D>& d);
  Rect local_rect() const override;
  void local_outline(std::vector<Vec2>& out) const override;
  bool plain_box() const override;
  bool shape_in_fields() const override { return !points.empty(); }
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
  // What the boxes of the colliders and what picks compare of them depend
  // on: while none of these moves, every kept box and key stays as it is.
  struct PickState {
    std::uint64_t transforms = 0, shapes = 0, members = 0, rosters = 0, sorting = 0, siblings = 0;
    bool operator==(const PickState&) const = default;
  };
  PickState pick_state() const {
    return {GameObject::transform_clock(), ShapeClock::now(), members_, Component::roster_clock(),
            SortingClock::now(), GameObject::sibling_clock()};
  }
  // Whether the grid holds for this pick: built on the second pick in one
  // state (while things move, each pick tests every box, as building would).
  bool use_grid() const;
  void build_pick_grid() const;
  // Whether the collider passes the trigger and layer filters.
  bool passes_filters(const Collider2D& c, unsigned layer_mask) const;
  // What a pick compares of one collider, kept with the grid (one copy in
  // each cell the collider is entered in, so that a pick reads its cell's
  // colliders from one run of memory).
  struct PickItem {
    enum Test : std::uint8_t { kNone, kBox, kShape };
    enum Flags : std::uint8_t { kRaycastFlag = 1, kLivePlace = 2 };
    PickBox box;          // the hold box
    Rect exact;           // kBox: the exact test is this world box
    float z;              // depth
    int order;            // sorting order
    std::uint32_t layer;  // sorting layer, an index into grid_layers_
    std::uint32_t rank;   // place in draw order, of two on one object the later enabled later
    std::uint32_t slot;   // in colliders_
    Test test;            // kShape: the collider's own overlap_point()
    // kRaycastFlag: raycast_targets_[slot] says whether it takes rays;
    // kLivePlace: against another such, rank does not decide (the tree does).
    std::uint8_t flags;
  };
  // Calls fn(item) for each collider whose shape holds p and that passes
  // the filters, in list order, from the grid.
  template <class Fn>
  void each_grid_hit(Vec2 p, unsigned layer_mask, Fn fn) const;
  // Rules 2 and 3 on kept items at one depth.
  bool item_front_at_equal_depth(const PickItem& a, const PickItem& b) const;
  // Without the grid: the colliders whose boxes may hold p, in list order.
  const std::vector<std::uint32_t>& scan_candidates(Vec2 p) const;

  std::vector<Collider2D*> colliders_;
  std::uint64_t members_ = 0;  // advanced by every add and remove
  std::uint64_t next_serial_ = 0;
  std::uint64_t next_enable_ = 0;
  std::vector<Contact> contacts_;  // sorted by serials
  std::vector<Contact> next_contacts_;
  // Scratch of step_triggers: the boxes of the colliders, by coordinate.
  std::vector<float> x0_, y0_, x1_, y1_;
  std::vector<Collider2D*> triggers_;

  // Picks: the items laid out in a grid of cells, kept while the state it
  // was built in holds.
  mutable PickState grid_state_;
  mutable PickState last_pick_state_;
  mutable bool grid_valid_ = false;
  mutable bool last_pick_seen_ = false;
  mutable float grid_x0_ = 0, grid_y0_ = 0, grid_sx_ = 0, grid_sy_ = 0;
  mutable int grid_cols_ = 0, grid_rows_ = 0;
  mutable std::vector<std::uint32_t> cell_start_;  // cols * rows + 1 offsets into cell_items_
  mutable std::vector<PickItem> cell_items_;       // each cell's in list order
  // Tested on every pick, in list order: shapes not made of fields alone,
  // huge or unbounded boxes.
  mutable std::vector<PickItem> always_;
  // The sorting layers' names the items refer to.
  mutable std::vector<std::string> grid_layers_;
  // By slot: where the raycast flag of the collider's drawing is held.
  mutable std::vector<const bool*> raycast_targets_;
  mutable std::vector<std::uint32_t> candidates_;
};

}  // namespace er
