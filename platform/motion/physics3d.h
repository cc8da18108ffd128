#pragma once
// 3D box colliders, ray casts against them, and planes.
#include <vector>

#include "platform/motion/camera.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/world.h"

namespace er {

class BoxCollider : public Component {
  ER_COMPONENT(BoxCollider, Component)
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};  // local units, turned and scaled with the object
  bool is_trigger = false;

  static void describe(Describe<BoxCollider>& d);
  // Distance along the ray to the box's surface, when the ray meets it.
  bool intersect(const Ray& ray, float& distance) const;

  void on_enable() override;
  void on_disable() override;
};

struct RaycastHit {
  BoxCollider* collider = nullptr;
  Vec3 point;
  float distance = 0;
  explicit operator bool() const { return collider != nullptr; }
};

// A plane through `point` with unit `normal`.
struct Plane {
  Vec3 normal{0, 0, -1};
  float distance = 0;  // from the origin along the normal
  Plane() = default;
  Plane(Vec3 n, Vec3 point) : normal(n.normalized()), distance(-normal.dot(point)) {}
  // Where the ray cuts the plane: enter is the distance along the ray. False
  // when the ray runs parallel or the cut lies behind its origin.
  bool raycast(const Ray& ray, float& enter) const;
};

class Physics3D : public Service {
 public:
  explicit Physics3D(World& w);
  // Nearest hit within max_distance.
  RaycastHit raycast(const Ray& ray, float max_distance = 1e30f, unsigned layer_mask = ~0u) const;
  // Every hit, nearest first.
  std::vector<RaycastHit> raycast_all(const Ray& ray, float max_distance = 1e30f, unsigned layer_mask = ~0u) const;
  // Through a screen point of a camera.
  RaycastHit raycast_from(const Camera& cam, Vec2 screen, float max_distance = 1e30f) const;
  bool hit_triggers = true;

  void add(BoxCollider* c);
  void remove(BoxCollider* c);
  void on_component_destroyed(Component& c) override;

 private:
  std::vector<BoxCollider*> colliders_;
};

}  // namespace er
