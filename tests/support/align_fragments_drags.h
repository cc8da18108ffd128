#pragma once
// The drags that turn a rotate-to-align piece's face back to the camera,
// kept here so that the kind's test and a test over every view scene drag
// the same.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace er::test {

// Where the piece's face points: its turn about the vertical, or about the
// horizontal (degrees, 0 towards the camera).
inline float align_face(const GameObject& piece, bool vertical) {
  const Vec3 v = piece.rotation().rotate({0, 0, 1});
  return std::atan2(vertical ? v.x : v.y, v.z) * 57.29578f;
}

// About the vertical, then about the horizontal: a first drag of 50 pixels
// measures the degrees of turn a pixel (kept in `rates`), then drags that
// cancel the turn left until the face is within 0.2 degrees or done().
// drag(by) drags the pointer from the piece's centre by `by` pixels.
template <class Drag, class Done>
void align_fragments_drags(const GameObject& piece, Drag&& drag, Done&& done, std::vector<float>& rates) {
  for (bool vertical : {true, false}) {
    const float before = align_face(piece, vertical);
    drag(vertical ? Vec2{50, 0} : Vec2{0, 50});
    const float per_pixel = std::remainder(align_face(piece, vertical) - before, 360.0f) / 50;
    rates.push_back(per_pixel);
    if (std::fabs(per_pixel) < 0.05f) return;  // hardly turning: no drag would bring it home
    for (int i = 0; i < 20 && std::fabs(align_face(piece, vertical)) > 0.2f && !done(); ++i) {
      const float px = std::clamp(-align_face(piece, vertical) / per_pixel, -250.0f, 250.0f);
      drag(vertical ? Vec2{px, 0} : Vec2{0, px});
    }
  }
}

}  // namespace er::test
