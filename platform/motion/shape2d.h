#pragma once
// Flat shapes as outlines (simple polygons, either winding, convex or not):
// their area, whether a point lies in one, and the area two of them share.
// Engine-free; the 2D colliders test their exact shapes with these.
#include <vector>

#include "platform/core/math.h"

namespace er::shape2d {

// Signed area: positive for a counter-clockwise outline.
float signed_area(const std::vector<Vec2>& poly);
// The point is inside the outline or on its edge.
bool holds(const std::vector<Vec2>& poly, Vec2 p);
// Whether every corner turns the same way (no reflex corner).
bool convex(const std::vector<Vec2>& poly);
// Counter-clockwise triangles covering the outline (ear clipping; a fan for
// a convex one). A self-crossing outline gives what ears it has.
void triangulate(const std::vector<Vec2>& poly, std::vector<Vec2>& tris);
// The area the two outlines share (0 when they only touch).
float shared_area(const std::vector<Vec2>& a, const std::vector<Vec2>& b);

}  // namespace er::shape2d
