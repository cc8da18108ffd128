#pragma once
// An arrow set: buttons "btn1".."btn<n>" below one object, button k marked
// by a Property (val k, id "button") and taken by a 2D box collider.
#include <functional>
#include <string>

#include "platform/core/game_object.h"

namespace er {

// Marks the set's buttons; a missing set or button is a logged error naming `owner`.
void setup_arrow_buttons(GameObject* set, int n, const std::string& owner);

// Shows button k (1..n) where open(k) holds, hides it elsewhere.
void show_arrow_buttons(GameObject* set, int n, const std::function<bool(int)>& open);

}  // namespace er
