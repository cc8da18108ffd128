#pragma once
// The 3D lamp drum: a panel turned about its vertical axis by horizontal
// drags, carrying eight push lamps "panel/b1".."b8" and, inside, a drum of
// eight bricks "panel/bricks/brick1".."brick8" that turns one eighth after
// every accepted press. A press (a release that barely turned the panel,
// over a lamp's 3D box) moves the lamp and the brick facing it together
// between their end and start depths, only when both stand alike; all eight
// lamps in, the drum is solved and the panel plays its animation.
#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/draw/mesh.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Camera;

class Rotate_3D_Puzzle : public Puzzle {
  ER_COMPONENT(Rotate_3D_Puzzle, Puzzle)
 public:
  Rotate_3D_Puzzle();

  Ref<Camera> Main_Camera;
  // Local positions of a lamp's "Lamp" child and of a brick's inner "brick";
  // only z counts after set-up, and at or below the start z a lamp is lit.
  Vec3 b1_start_pos{}, b1_end_pos{};
  Vec3 brick_start_pos{}, brick_end_pos{};
  Material normal_lamp, glow_lamp;
  float rotationSpeed = 250;  // degrees per unit of "Mouse X" a second

  static constexpr int total_objects = 8;
  // The drum's y angle once the step counter reaches c (entry 0 unused).
  static constexpr std::array<float, 10> brick_rot_arr{0, 0, -45, -90, -135, -180, -225, -270, -315, -360};
  // Entry i (1..8): the brick facing lamp i.
  std::array<int, 11> brick_entry_arr{};
  int brick_rot_cnt = 1;
  float yRotation = 0, startRotation = 0, endRotation = 0;

  // The lamp being pressed and the brick it moves with (set while a press is under way).
  Ref<GameObject> mclip1, brick_clip;

  static void describe(Describe<Rotate_3D_Puzzle>& d);

  void update() override;
  void check_fun() override;
  void rot_fun();
  // Lamps lit (at or below the start depth).
  int lit_count() const;
  GameObject* lamp(int i) const;
  GameObject* brick(int i) const;
  // Any drum solved since the level began: every drum then ignores input.
  bool puzzle_solved() const;

 protected:
  void setup() override;
  bool takes(const GameObject& hit) const override;
  bool skips(const GameObject& hit) const override { return takes(hit); }
  void click_fun() override;
  void reset_board() override;

 private:
  GameObject* panel() const;
  void show_solved();
  void set_lamp_material(int i, const Material& m);
  void fresh_entries();
};

// Turns its object about the vertical by horizontal drags; no goal.
class Rotate_Y : public Component {
  ER_COMPONENT(Rotate_Y, Component)
 public:
  float rotationSpeed = 250;
  float yRotation = 0, startRotation = 0, endRotation = 0;
  static void describe(Describe<Rotate_Y>& d);
  void update() override;
};

// Registers the drum and Rotate_Y; safe to call more than once.
void register_lamp_drum_components();

}  // namespace er
