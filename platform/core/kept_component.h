#pragma once
// The first component of a type on an object, kept between frames: looked
// up again only when asked of another object or when the roster clock moved
// (a component joined an object or was destroyed anywhere), so a caller that
// reads the same object's component every frame casts nothing.
//
//   KeptComponent<Text> label_;
//   if (Text* t = label_.of(timerText)) ...
#include <cstdint>

#include "platform/core/game_object.h"

namespace er {

template <class T>
class KeptComponent {
 public:
  T* of(const GameObject* o) {
    const std::uint64_t now = Component::roster_clock();
    if (o != object_ || now != roster_ || !known_) {
      object_ = o;
      roster_ = now;
      known_ = true;
      component_ = o ? o->get_component<T>() : nullptr;
    }
    return component_;
  }

 private:
  const GameObject* object_ = nullptr;
  std::uint64_t roster_ = 0;
  bool known_ = false;
  T* component_ = nullptr;
};

}  // namespace er
