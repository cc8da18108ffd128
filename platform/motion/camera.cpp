/*
 * Lists cameras with their world while they are enabled, picks the main one, and converts points
 * between screen pixels, viewport and world. The viewport is the middle step, so each conversion
 * between screen and world chains two others. The maths uses only the object's position, the
 * orthographic size and the screen size; rotation and scale have no effect.
 */
#include "platform/motion/camera.h"

#include "platform/core/live_list.h"
#include "platform/core/world.h"

namespace er {

void Camera::describe(Describe<Camera>& d) {
  d.field("orthographic_size", &Camera::orthographic_size).non_negative()
      .field("culling_mask", &Camera::culling_mask)
      .field("depth", &Camera::depth)
      .field("background", &Camera::background)
      .field("target_texture", &Camera::target_texture)
      .field("target_width", &Camera::target_width).non_negative()
      .field("target_height", &Camera::target_height).non_negative();
}

void Camera::on_enable() { world().service<LiveList<Camera>>().add(this); }
void Camera::on_disable() { world().service<LiveList<Camera>>().remove(this); }

const std::vector<Camera*>& Camera::all_live(World& world) { return LiveList<Camera>::of(world); }

Camera* Camera::main() {
  if (!World::has_current()) return nullptr;
  const std::vector<Camera*>& live = all_live(World::current());
  for (Camera* c : live)
    if (c->game_object().compare_tag("MainCamera")) return c;
  return live.empty() ? nullptr : live.front();
}

int Camera::pixel_width() const { return world().screen_width(); }
int Camera::pixel_height() const { return world().screen_height(); }
float Camera::aspect() const {
  return pixel_height() > 0 ? static_cast<float>(pixel_width()) / static_cast<float>(pixel_height()) : 1.0f;
}

Vec3 Camera::viewport_to_world(Vec3 v) const {
  Vec3 c = game_object().position();
  // With size 5 on a 1280 by 640 screen, h is 10 and w is 20, so viewport (1, 0.5) lies 10 units
  // right of the camera.
  float h = orthographic_size * 2.0f;
  float w = h * aspect();
  return {c.x + (v.x - 0.5f) * w, c.y + (v.y - 0.5f) * h, c.z + v.z};
}

Vec3 Camera::world_to_viewport(Vec3 p) const {
  Vec3 c = game_object().position();
  // Inverse of viewport_to_world; it divides by both extents, so orthographic_size must be above
  // 0.
  float h = orthographic_size * 2.0f;
  float w = h * aspect();
  return {(p.x - c.x) / w + 0.5f, (p.y - c.y) / h + 0.5f, p.z - c.z};
}

Vec3 Camera::screen_to_viewport(Vec3 s) const {
  return {s.x / static_cast<float>(pixel_width()), s.y / static_cast<float>(pixel_height()), s.z};
}

Vec3 Camera::viewport_to_screen(Vec3 v) const {
  return {v.x * static_cast<float>(pixel_width()), v.y * static_cast<float>(pixel_height()), v.z};
}

Vec3 Camera::screen_to_world(Vec3 s) const { return viewport_to_world(screen_to_viewport(s)); }
Vec3 Camera::world_to_screen(Vec3 p) const { return viewport_to_screen(world_to_viewport(p)); }

Ray Camera::screen_point_to_ray(Vec3 s) const {
  // Passing z as 0 puts the origin on the camera's plane, whatever s.z is.
  Vec3 o = screen_to_world({s.x, s.y, 0});
  return {o, {0, 0, 1}};
}

}  // namespace er
