/*
 * Measures flat polygon outlines by splitting them into convex pieces and adding up what the
 * pieces share. The shared area of two outlines is a sum over pairs of pieces, one piece being
 * clipped by the edges of the other. Cutting and clipping rest on counter-clockwise winding, so
 * outlines are turned that way first, while the point and convexity tests accept either winding.
 * No state is kept between calls.
 */
#include "platform/motion/shape2d.h"

#include <algorithm>
#include <cmath>

namespace er::shape2d {
namespace {

// Twice the signed area of the triangle o, a, b: positive when b lies left of o->a, zero when the
// three are in line. For (0,0), (1,0), (0,1) it is 1.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

std::vector<Vec2> ccw(const std::vector<Vec2>& poly) {
  std::vector<Vec2> p = poly;
  if (signed_area(p) < 0) std::reverse(p.begin(), p.end());
  return p;
}

bool in_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Holds for counter-clockwise corners. Points on the border count as inside, so a vertex that
  // merely touches an ear blocks it.
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// The part of `subject` inside the half-plane left of a->b (Sutherland-Hodgman, one edge).
void clip_edge(const std::vector<Vec2>& subject, Vec2 a, Vec2 b, std::vector<Vec2>& out) {
  out.clear();
  const std::size_t n = subject.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 p = subject[i], q = subject[(i + 1) % n];
    const float dp = cross(a, b, p), dq = cross(a, b, q);
    if (dp >= 0) out.push_back(p);
    if ((dp >= 0) != (dq >= 0)) {
      // p and q lie on different sides, so the divisor is not zero. With dp = 3 and dq = -1, t is
      // 0.75: the crossing is three quarters of the way to q.
      const float t = dp / (dp - dq);
      out.push_back(p + (q - p) * t);
    }
  }
}

// Area of a convex counter-clockwise subject inside a convex counter-clockwise clip.
float convex_shared_area(const std::vector<Vec2>& subject, const std::vector<Vec2>& clip) {
  std::vector<Vec2> cur = subject, next;
  const std::size_t n = clip.size();
  // Each clip edge trims what the edges before it left; an empty rest ends the loop early.
  for (std::size_t i = 0; i < n && !cur.empty(); ++i) {
    clip_edge(cur, clip[i], clip[(i + 1) % n], next);
    cur.swap(next);
  }
  return cur.size() < 3 ? 0.0f : std::fabs(signed_area(cur));
}

// Convex counter-clockwise pieces that cover the outline.
void convex_parts(const std::vector<Vec2>& poly, std::vector<std::vector<Vec2>>& parts) {
  parts.clear();
  if (poly.size() < 3) return;
  if (convex(poly)) {
    parts.push_back(ccw(poly));
    return;
  }
  std::vector<Vec2> tris;
  triangulate(poly, tris);
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) parts.push_back({tris[i], tris[i + 1], tris[i + 2]});
}

}  // namespace

float signed_area(const std::vector<Vec2>& poly) {
  // The products are summed in double so that large coordinates do not cancel out their small
  // difference. A unit square sums to 2, giving 1.
  double a = 0;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 p = poly[i], q = poly[(i + 1) % n];
    a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
  }
  return static_cast<float>(a * 0.5);
}

bool holds(const std::vector<Vec2>& poly, Vec2 p) {
  const std::size_t n = poly.size();
  if (n < 3) return false;
  bool in = false;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 a = poly[i], b = poly[j];
    // On the edge counts as inside.
    const float len = std::hypot(b.x - a.x, b.y - a.y);
    // The cross product grows with length squared, and the tolerance with it. The box test then
    // keeps points beyond the ends of the edge out.
    if (std::fabs(cross(a, b, p)) <= 1e-6f * (len + 1.0f) * (len + 1.0f) && p.x >= std::min(a.x, b.x) - 1e-6f &&
        p.x <= std::max(a.x, b.x) + 1e-6f && p.y >= std::min(a.y, b.y) - 1e-6f && p.y <= std::max(a.y, b.y) + 1e-6f)
      return true;
    // Counts edges crossed by a ray to the right. The first test excludes level edges, so the
    // division by b.y - a.y is never by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

bool convex(const std::vector<Vec2>& poly) {
  const std::size_t n = poly.size();
  if (n < 3) return false;
  int sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const float c = cross(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]);
    if (c == 0) continue;
    const int s = c > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  // An outline with nothing but flat corners has no turn at all and is not convex.
  return sign != 0;
}

void triangulate(const std::vector<Vec2>& poly, std::vector<Vec2>& tris) {
  tris.clear();
  std::vector<Vec2> p = ccw(poly);
  // A round removes one vertex or returns, so the loop ends.
  while (p.size() > 3) {
    const std::size_t n = p.size();
    bool cut = false;
    for (std::size_t i = 0; i < n && !cut; ++i) {
      const Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
      if (cross(a, b, c) <= 0) continue;  // reflex or flat: no ear here
      bool empty = true;
      for (std::size_t k = 0; k < n && empty; ++k) {
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        if (in_triangle(p[k], a, b, c)) empty = false;
      }
      if (!empty) continue;
      tris.insert(tris.end(), {a, b, c});
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
      cut = true;
    }
    // No ear left (a self-crossing or degenerate rest): drop a flat corner, or stop.
    if (!cut) {
      bool dropped = false;
      for (std::size_t i = 0; i < p.size() && !dropped; ++i)
        if (cross(p[(i + p.size() - 1) % p.size()], p[i], p[(i + 1) % p.size()]) == 0) {
          p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
          dropped = true;
        }
      if (!dropped) return;
    }
  }
  if (p.size() == 3 && cross(p[0], p[1], p[2]) > 0) tris.insert(tris.end(), {p[0], p[1], p[2]});
}

float shared_area(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
  std::vector<std::vector<Vec2>> pa, pb;
  convex_parts(a, pa);
  convex_parts(b, pb);
  float sum = 0;
  // Pieces of one simple outline do not overlap, so pair areas can be added. An outline of fewer
  // than three points has no pieces and adds nothing.
  for (const auto& x : pa)
    for (const auto& y : pb) sum += convex_shared_area(x, y);
  return sum;
}

}  // namespace er::shape2d
