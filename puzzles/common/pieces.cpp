/*
 * Prepares board pieces for tapping and numbering, and tells whether an object belongs to a board.
 */
#include "puzzles/common/pieces.h"

#include "level/hub/property.h"
#include "platform/core/game_object.h"
#include "platform/motion/physics2d.h"

namespace er {

void give_tap_area(GameObject& piece) {
  if (!piece.get_component<Collider2D>()) piece.add_component<BoxCollider2D>();
}

Property& number_piece(GameObject& piece, int n) {
  Property* p = piece.get_or_add_component<Property>();
  // A number the Property already held is overwritten.
  p->val = n;
  give_tap_area(piece);
  return *p;
}

bool below(const GameObject& o, const GameObject& root) { return &o == &root || o.is_child_of(&root); }

}  // namespace er
