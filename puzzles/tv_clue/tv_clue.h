#pragma once
// The TV colour clue: a screen that shows one of its pictures (the children
// of `images_mc`, in order) with its light (the child of `lights_mc` at the
// same index); btn_click, bound to a control of the scene, steps to the next
// picture and wraps after the last. A clue to read, not a puzzle: no goal,
// no check, no skip.
#include "platform/core/component.h"

namespace er {

class TV_Color_Puzzle : public Component {
  ER_COMPONENT(TV_Color_Puzzle, Component)
 public:
  Ref<GameObject> images_mc;
  Ref<GameObject> lights_mc;
  // The picture shown; kept across closes of the view.
  int current_val = 0;

  static void describe(Describe<TV_Color_Puzzle>& d);
  void btn_click();
};

// Registers the component; safe to call more than once.
void register_tv_clue_components();

}  // namespace er
