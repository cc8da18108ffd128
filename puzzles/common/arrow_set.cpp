/*
 * Prepares the numbered arrow buttons below one object for pressing and later shows or hides each
 * by the caller's test.
 */
#include "puzzles/common/arrow_set.h"
#include "puzzles/common/pieces.h"

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "platform/motion/physics2d.h"
#include "puzzles/common/scene_values.h"

namespace er {

void setup_arrow_buttons(GameObject* set, int n, const std::string& owner) {
  for (int k = 1; k <= n; ++k) {
    // A null set takes the same path as a missing button, so it logs n errors.
    GameObject* b = set ? set->find(numbered("btn", k)) : nullptr;
    if (!b) {
      log_error(owner + ": no arrow button " + numbered("btn", k));
      continue;
    }
    number_piece(*b, k).id = "button";
  }
}

void show_arrow_buttons(GameObject* set, int n, const std::function<bool(int)>& open) {
  if (!set) return;
  for (int k = 1; k <= n; ++k)
    if (GameObject* b = set->find(numbered("btn", k))) b->set_active(open(k));
}

}  // namespace er
