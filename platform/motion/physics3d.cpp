/*
 * Casts rays against boxes that turn and scale with their objects. Boxes join one list when
 * enabled and leave it when disabled or destroyed; a cast filters that list, runs each box's slab
 * test and sorts the hits by distance. Distances count in lengths of the ray's direction, so they
 * are world units only when that direction has unit length.
 */
#include "platform/motion/physics3d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/motion/pointer_events.h"

namespace er {

void BoxCollider::describe(Describe<BoxCollider>& d) {
  d.field("center", &BoxCollider::center).field("size", &BoxCollider::size).non_negative().field("is_trigger", &BoxCollider::is_trigger);
}

bool BoxCollider::intersect(const Ray& ray, float& distance) const {
  const GameObject& o = game_object();
  // Slab test in the object's local space; t is shared by both spaces since
  // the local direction is the world direction carried along.
  Vec3 lo = o.inverse_transform_point(ray.origin);
  // Not normalized, which keeps t in world terms: at scale 2, a unit box seen from z = -5 along +z
  // gives lo.z = -2.5 and ld.z = 0.5, so t0 = (-0.5 + 2.5) / 0.5 = 4, where the world face z = -1
  // is.
  Vec3 lp = o.inverse_transform_point(ray.origin + ray.direction);
  Vec3 ld = lp - lo;
  Vec3 mn = center - size * 0.5f, mx = center + size * 0.5f;
  float t0 = -INFINITY, t1 = INFINITY;
  const float o3[3] = {lo.x, lo.y, lo.z}, d3[3] = {ld.x, ld.y, ld.z};
  const float a3[3] = {mn.x, mn.y, mn.z}, b3[3] = {mx.x, mx.y, mx.z};
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing would blow up, so the origin must already lie
    // between them, faces included.
    if (std::fabs(d3[i]) < 1e-12f) {
      if (o3[i] < a3[i] || o3[i] > b3[i]) return false;
      continue;
    }
    float ta = (a3[i] - o3[i]) / d3[i], tb = (b3[i] - o3[i]) / d3[i];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  if (t1 < 0) return false;
  // An origin inside the box counts as a hit at 0.
  distance = t0 >= 0 ? t0 : 0;
  return true;
}

void BoxCollider::on_enable() { world().service<Physics3D>().add(this); }
void BoxCollider::on_disable() { world().service<Physics3D>().remove(this); }

bool Plane::raycast(const Ray& ray, float& enter) const {
  float denom = normal.dot(ray.direction);
  if (std::fabs(denom) < 1e-12f) {
    enter = 0;
    return false;
  }
  // Solves normal.dot(p) + distance = 0 along the ray.
  enter = -(normal.dot(ray.origin) + distance) / denom;
  return enter >= 0;
}

Physics3D::Physics3D(World& w) { w.service<PointerEvents>(); }

void Physics3D::add(BoxCollider* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}
void Physics3D::remove(BoxCollider* c) { std::erase(colliders_, c); }
void Physics3D::on_component_destroyed(Component& c) {
  if (auto* b = dynamic_cast<BoxCollider*>(&c)) remove(b);
}

std::vector<RaycastHit> Physics3D::raycast_all(const Ray& ray, float max_distance, unsigned layer_mask) const {
  std::vector<RaycastHit> out;
  for (BoxCollider* c : colliders_) {
    if (!hit_triggers && c->is_trigger) continue;
    if (!(layer_mask & layer_bit(c->game_object().layer()))) continue;
    float d;
    if (c->intersect(ray, d) && d <= max_distance) out.push_back({c, ray.point_at(d), d});
  }
  // Stable, so boxes at equal distance, such as several holding the origin, stay in the order they
  // were enabled.
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

RaycastHit Physics3D::raycast(const Ray& ray, float max_distance, unsigned layer_mask) const {
  auto all = raycast_all(ray, max_distance, layer_mask);
  return all.empty() ? RaycastHit{} : all.front();
}

RaycastHit Physics3D::raycast_from(const Camera& cam, Vec2 screen, float max_distance) const {
  return raycast(cam.screen_point_to_ray({screen.x, screen.y, 0}), max_distance, cam.culling_mask);
}

}  // namespace er
