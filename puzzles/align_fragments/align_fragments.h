#pragma once
// Rotate-to-align fragments: a piece whose direct children are flat picture
// fragments, pushed to random depths and turned to a random pose at start.
// Dragging on the piece's 3D box collider turns it; released with its x and
// y angles within 1.5 degrees of zero, the fragments form one picture. The
// fragments keep facing the camera (PolyPiece holds their world rotation).
#include <string>

#include "platform/core/component.h"
#include "puzzles/common/puzzle.h"

namespace er {

// Holds its object's world rotation at zero; registered also under a level
// scene's own name for the same job.
class PolyPiece : public Component {
  ER_COMPONENT(PolyPiece, Component)
 public:
  static void describe(Describe<PolyPiece>&) {}
  void update() override;
};

class PolyRotatePiece : public Puzzle {
  ER_COMPONENT(PolyRotatePiece, Puzzle)
 public:
  PolyRotatePiece();

  float rotationSpeed = 2;  // degrees per unit of pointer axis, each drag frame
  float minZ = -10, maxZ = 10;

  static void describe(Describe<PolyRotatePiece>& d);

  void check_fun() override;
  void on_pointer_down(const PointerEvent& e) override;
  void on_pointer_drag(const PointerEvent& e) override;
  void on_pointer_up(const PointerEvent& e) override;
  void on_disable() override;

 protected:
  void setup() override;
  bool takes(const GameObject& hit) const override;
  bool skips(const GameObject& hit) const override { return takes(hit); }
  void click_fun() override {}
  void reset_board() override;

 private:
  // The alignment test of a release.
  void release_test();
  // Home in 0.5 s, the collider off.
  void ans_show();
  void set_collider(bool on);
  float draw(float lo, float hi);

  bool dragging_ = false;
};

// Registers the kind and the upright holder; safe to call more than once.
void register_align_fragments_components();

}  // namespace er
