#pragma once
// A board's numbered pieces: the tap area and number each is given at
// start-up, which of them a tap hit, and whether an object lies in a board.
#include <cstddef>
#include <iterator>

namespace er {

class GameObject;
class Property;

// Gives a piece a tap area: a box collider, unless it has a collider.
void give_tap_area(GameObject& piece);
// The piece's Property (added when missing) holding its number n, and its
// tap area.
Property& number_piece(GameObject& piece, int n);

// The number of `o` among pieces[1..] (slot 0 unused, the slots held by
// Ref or pointer); 0 for null or none of them.
template <class Pieces>
int piece_number(const Pieces& pieces, const GameObject* o) {
  if (!o) return 0;
  for (std::size_t i = 1; i < std::size(pieces); ++i)
    if (static_cast<const GameObject*>(pieces[i]) == o) return static_cast<int>(i);
  return 0;
}

// Whether `o` is `root` or lies below it.
bool below(const GameObject& o, const GameObject& root);

}  // namespace er
