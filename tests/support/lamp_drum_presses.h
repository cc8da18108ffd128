#pragma once
// Playing the lamp drum (turning its panel by drags, pressing lamps through
// the camera's ray) and the presses that solve the shipped drum, kept here
// so that the kind's test and a test over every view scene play the same.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "puzzles/lamp_drum/lamp_drum.h"

namespace er::test {

// The shortest way from the start to all eight lamps in.
inline const std::vector<int>& lamp_drum_presses() {
  static const std::vector<int> s = {1, 2, 1, 1, 3, 5, 7, 2, 8, 2, 4, 6};
  return s;
}

// Playing the drum: turning it by drags and pressing lamps through the ray.
class DrumPlay {
 public:
  DrumPlay(Headless& h, std::string board_path) : h_(h), board_(std::move(board_path)) {}
  GameObject* board() const { return h_.world().find_path(board_); }
  Rotate_3D_Puzzle* drum() const { return board()->get_component<Rotate_3D_Puzzle>(); }
  GameObject* bulb(int i) const { return drum()->lamp(i)->find_child("Lamp"); }
  bool in(int i) const { return bulb(i)->local_position().z <= drum()->b1_start_pos.z; }
  bool brick_in(int i) const { return drum()->brick(i)->local_position().z <= drum()->brick_start_pos.z; }
  Vec2 screen(const GameObject* o) const {
    const Vec3 s = Camera::main()->world_to_screen(o->position());
    return {s.x, s.y};
  }
  // Degrees of lamp i from straight towards the camera.
  float off_front(int i) const {
    const Vec3 d = bulb(i)->position() - drum()->game_object().find_child("panel")->position();
    return std::atan2(d.x, -d.z) * 57.29578f;
  }
  // A drag of the panel sideways by `dx` pixels.
  void drag(float dx) {
    const Vec2 at{200, 200};
    h_.world().service<Input>().drag(at, at + Vec2{dx, 0}, 3);
    h_.step(5);
  }
  // Drags the panel round until lamp i faces the camera, each drag through drag_by(dx).
  template <class DragBy>
  void turn_to(int i, DragBy&& drag_by) {
    float step = 30;
    for (int k = 0; k < 40 && std::fabs(off_front(i)) > 25; ++k) {
      const float before = std::fabs(off_front(i));
      drag_by(step);
      if (std::fabs(off_front(i)) > before) step = -step;
    }
    ASSERT_LE(std::fabs(off_front(i)), 25.0f) << "lamp " << i;
  }
  void turn_to(int i) {
    turn_to(i, [this](float dx) { drag(dx); });
  }
  // A press on lamp i (a tap over it), and the time for the drum's turn and check.
  void press(int i) {
    h_.world().service<Input>().tap(screen(bulb(i)));
    h_.step(2);
    h_.run_seconds(0.6f);
  }

 private:
  Headless& h_;
  std::string board_;
};

}  // namespace er::test
