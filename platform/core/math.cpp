/*
 * Interpolation, angle and rotation arithmetic for the engine's value types. Euler angles become a
 * quaternion through three angle_axis products, and euler() reads them back through
 * normalize_angle, so both must keep one axis order. Interpolation does not clamp t.
 */
#include "platform/core/math.h"

#include <numbers>

namespace er {
namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
}

float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
float lerp(float a, float b, float t) { return a + (b - a) * t; }
Color lerp(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

float normalize_angle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360 in float.
  if (a >= 360.0f) a -= 360.0f;
  // Round away float noise so that 90 stays 90 after a round trip.
  float r = std::nearbyint(a * 1e4f) / 1e4f;
  if (std::fabs(r - a) < 1e-4f) a = r;
  // The rounding above can lift 359.99997 to 360, which must read as 0.
  if (a >= 360.0f) a = 0;
  return a == 0 ? 0.0f : a;  // never -0
}

Quat Quat::angle_axis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  // A quaternion holds the half angle: 90 degrees about z gives z = w = 0.7071.
  float h = degrees * kDeg * 0.5f;
  float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w,
          w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::rotate_turned(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = u.cross(v) * 2.0f;
  return v + t * w + u.cross(t);
}

Quat Quat::from_euler(Vec3 d) {
  // Applied z first, then x, then y: q = qy * qx * qz.
  return angle_axis(d.y, {0, 1, 0}) * angle_axis(d.x, {1, 0, 0}) * angle_axis(d.z, {0, 0, 1});
}

Vec3 Quat::euler() const {
  // Inverse of from_euler (Y * X * Z order).
  float sinx = 2.0f * (w * x - y * z);
  // Float error can push this just past 1, where asin would return NaN.
  sinx = std::fmax(-1.0f, std::fmin(1.0f, sinx));
  float ex, ey, ez;
  // With x at 90 or -90, y and z turn about the same line, so z is set to 0 and y takes the
  // combined turn: (90, 30, 10) comes back as (90, 20, 0).
  if (std::fabs(sinx) > 0.99999f) {
    ex = std::copysign(90.0f, sinx);
    ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) / kDeg;
    ez = 0;
  } else {
    ex = std::asin(sinx) / kDeg;
    ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) / kDeg;
    ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) / kDeg;
  }
  return {normalize_angle(ex), normalize_angle(ey), normalize_angle(ez)};
}

}  // namespace er
