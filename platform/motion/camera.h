#pragma once
// Orthographic camera: size, position (its object's), layer culling mask and
// the conversions between screen pixels, viewport and world.
//
// Screen pixels have their origin at the bottom-left of the window, y up;
// the viewport is 0..1 over the window. A camera's view is centred on its
// object's world position; orthographic_size is half the view height in
// world units.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace er {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 point_at(float t) const { return origin + direction * t; }
};

class Camera : public Component {
  ER_COMPONENT(Camera, Component)
 public:
  float orthographic_size = 5.0f;
  unsigned culling_mask = 0xffffffffu;
  int depth = 0;
  Color background{0.19f, 0.3f, 0.47f, 1};
  // When set, the camera draws into this texture (a picture name) instead of the screen.
  std::string target_texture;
  int target_width = 0;   // 0: the screen's size
  int target_height = 0;

  static void describe(Describe<Camera>& d);
  void on_enable() override;
  void on_disable() override;

  // The first live camera on an object tagged "MainCamera" (else the first live camera).
  static Camera* main();
  // Every live camera, in tree order.
  static const std::vector<Camera*>& all_live(World& world);

  float aspect() const;
  int pixel_width() const;
  int pixel_height() const;
  Vec3 screen_to_world(Vec3 screen) const;  // z of the result: the camera's plane + screen.z
  Vec3 world_to_screen(Vec3 world) const;
  Vec3 viewport_to_world(Vec3 viewport) const;
  Vec3 world_to_viewport(Vec3 world) const;
  Vec3 screen_to_viewport(Vec3 screen) const;
  Vec3 viewport_to_screen(Vec3 viewport) const;
  // Orthographic: parallel rays along +z from the screen point on the camera's plane.
  Ray screen_point_to_ray(Vec3 screen) const;
  bool renders_layer(int layer) const { return (culling_mask >> layer) & 1u; }
};

}  // namespace er
