#pragma once
// Strokes round the knobs of a wave board, and the two that solve the
// shipped board, kept here so that the kind's test and a test over every
// view scene turn the same.
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "puzzles/wave_match/wave_match.h"

namespace er::test {

// Strokes round a knob of the board at `board_path`: points at `radius`
// pixels, from one angle of the pointer round the knob to another (degrees,
// 0 to the right, counter-clockwise).
class WaveKnobPlay {
 public:
  WaveKnobPlay(Headless& h, std::string board_path) : h_(h), board_(std::move(board_path)) {}
  GameObject* part(const std::string& rel) const { return h_.world().find_path(board_ + "/" + rel); }
  GameObject* ray() const { return part("Ray"); }
  WaveKnob* knob(int k) const { return part("b" + std::to_string(k))->get_component<WaveKnob>(); }
  void circle(int k, float from, float to, int frames, float radius = 30) {
    const Vec3 c = Camera::main()->world_to_screen(part("b" + std::to_string(k))->position());
    std::vector<Vec2> pts;
    for (int i = 0; i <= frames; ++i) {
      const float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(frames)) *
                      std::numbers::pi_v<float> / 180.0f;
      pts.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    }
    h_.world().service<Input>().stroke(pts, 1);
    h_.step(frames + 3);
  }
  // A press and release on knob k without moving.
  void tap(int k) {
    const Vec3 c = Camera::main()->world_to_screen(part("b" + std::to_string(k))->position());
    h_.world().service<Input>().tap({c.x, c.y});
    h_.step(3);
  }

 private:
  Headless& h_;
  std::string board_;
};

// A stroke round a knob, as WaveKnobPlay::circle takes it.
struct KnobCircle {
  int knob;
  float from, to;
  int frames;
};

// The shipped wave starts 2 units off and 1.2 high: the phase knob
// clockwise, left of it, then the height knob likewise.
inline const std::vector<KnobCircle>& wave_match_circles() {
  static const std::vector<KnobCircle> s = {{1, 240, 120, 60}, {2, 240, 120, 20}};
  return s;
}

}  // namespace er::test
