#pragma once
// The count-up of a coin or key counter: the label runs through the values
// between the old count and the new one, then shows the count as it is then.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/world.h"

namespace er {

// Seconds a counter takes for a change of n: n x 0.25 s below 9, 2.2 s from
// 9 on, 1 s for no change or a fall.
float count_up_seconds(int n);

// Each frame for count_up_seconds(n) of game time the label shows
// floor(start + (end - start) x t), t the share of the time gone (`each`
// sees each value); then the value `last` gives, when it gives one. The
// label is asked for at every step, so one that goes meanwhile is not
// written.
Routine count_up(World& world, std::function<GameObject*()> label, int start, int end, int n,
                 std::function<std::optional<int>()> last, std::function<void(std::int64_t)> each = {});

}  // namespace er
