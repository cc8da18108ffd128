#pragma once
// The presses that solve each dial lock in its view scene (its clue seen),
// kept as data so that the kind's test and a test over every view scene
// play the same.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"

namespace er::test {

// The board's parts tapped in order: the meters, the segments' buttons, the keypad's keys.
inline const std::map<std::string, std::vector<std::string>>& dial_lock_taps() {
  static const std::map<std::string, std::vector<std::string>> s = {
      {"metter_puzzle_G0_L0", {"light2", "b2", "b3"}},
      {"Deer_Puzzle_G0_L0", {"seg1/rot_btns/left", "seg1/rot_btns/left", "seg2/rot_btns/right", "seg3/rot_btns/left"}},
      {"Text_Puzzle", {"b4", "b10", "b7", "b1", "enter"}},
  };
  return s;
}

// The knob's stops whose texts, each entered, spell its answer (D, A, C, E).
inline const std::vector<float>& knob_stops() {
  static const std::vector<float> s = {135.0f, 0.0f, 90.0f, 180.0f};
  return s;
}

// A drag on the knob from where it rests (`at`, degrees) to a little past
// `stop` (short of the top, where the angle jumps), released there, a
// frame a five-degree step; the glide to the stop is still to come.
inline void drag_knob(Headless& h, const GameObject& knob, float at, float stop) {
  Input& in = h.world().service<Input>();
  const Vec3 c = Camera::main()->world_to_screen(knob.position());
  auto around = [&](float deg) {
    const float a = deg * 3.14159265f / 180.0f;
    return Vec2{c.x - 80.0f * std::sin(a), c.y + 80.0f * std::cos(a)};
  };
  in.press(around(at));
  h.step();
  const float to = std::max(stop + (stop > at ? 8.0f : -8.0f), 3.0f);
  const int n = static_cast<int>(std::ceil(std::fabs(to - at) / 5.0f)) + 1;
  for (int i = 1; i <= n; ++i) {
    in.move_to(around(at + (to - at) * static_cast<float>(i) / static_cast<float>(n)));
    h.step();
  }
  in.release();
}

}  // namespace er::test
