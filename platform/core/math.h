/*
 * Value types for vectors, rotations, colours and rectangles, with the short operations inline.
 * Operators return new values, except Vec3's += and -=, which change it in place. Equality is
 * exact, component by component, with no tolerance, so results that went through arithmetic may
 * differ by a rounding error and compare unequal. No component is clamped or checked for range
 * here.
 */
#pragma once
// Small vector, quaternion and colour types of the engine.
#include <cmath>

namespace er {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  // z may be left out, so {x, y} gives a point at depth 0.
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  constexpr float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
  // Order matters: x cross y gives +z, y cross x gives -z.
  constexpr Vec3 cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
  float length() const { return std::sqrt(dot(*this)); }
  // A zero vector stays zero instead of dividing by zero, so the result is not always of length 1.
  Vec3 normalized() const { float l = length(); return l > 0 ? *this / l : Vec3{}; }
  constexpr Vec2 xy() const { return {x, y}; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
};

float distance(Vec3 a, Vec3 b);
Vec3 lerp(Vec3 a, Vec3 b, float t);
float lerp(float a, float b, float t);
// Angle in degrees brought into [0, 360).
float normalize_angle(float degrees);

// Rotation as a unit quaternion. Euler angles are degrees applied z, then x,
// then y (the usual order of 2D-first engines).
struct Quat {
  // The default, with w = 1, is no turn.
  float x = 0, y = 0, z = 0, w = 1;
  static Quat identity() { return {}; }
  static Quat from_euler(Vec3 degrees);
  static Quat angle_axis(float degrees, Vec3 axis);
  // Euler angles in degrees, each in [0, 360).
  Vec3 euler() const;
  // In a * b the turn b is applied first, then a.
  Quat operator*(const Quat& o) const;
  Vec3 rotate(Vec3 v) const {
    // An exact test: for a unit quaternion, x = y = z = 0 leaves w at 1 or -1, and both mean no
    // turn.
    if (x == 0 && y == 0 && z == 0) return v;  // no turn (the same result, without the work)
    return rotate_turned(v);
  }
  // Negating x, y and z gives the inverse only at unit length, as there is no division by the
  // squared length.
  Quat inverse() const { return {-x, -y, -z, w}; }
  // q and -q are the same rotation but compare unequal.
  bool operator==(const Quat&) const = default;

 private:
  Vec3 rotate_turned(Vec3 v) const;
};

struct Color {
  // Opaque white by default.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};
Color lerp(Color a, Color b, float t);

// Axis-aligned rectangle.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // x, y: lower-left corner
  // All four edges count as inside, so a point on the edge shared by two touching rectangles is in
  // both.
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const Rect&) const = default;
};

}  // namespace er
