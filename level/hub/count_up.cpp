/*
 * Animates a counter label one frame at a time as a routine. From 10 to 14 with n = 4 it takes 1
 * s, and halfway it shows 12.
 */
#include "level/hub/count_up.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/hub/bridge.h"

namespace er {

float count_up_seconds(int n) {
  if (n <= 0) return 1.0f;
  return n < 9 ? static_cast<float>(n) * 0.25f : 2.2f;
}

Routine count_up(World& world, std::function<GameObject*()> label, int start, int end, int n,
                 std::function<std::optional<int>()> last, std::function<void(std::int64_t)> each) {
  const float duration = count_up_seconds(n);
  float elapsed = 0;
  // The duration is above 0 for any n, so the division below is defined and at least one step is
  // shown.
  while (elapsed < duration) {
    elapsed += world.time().delta_time;
    const double t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    const auto shown = static_cast<std::int64_t>(std::floor(start + (static_cast<double>(end) - start) * t));
    if (each) each(shown);
    bridge::set_text(label(), std::to_string(shown));
    co_await next_frame();
  }
  if (const std::optional<int> value = last ? last() : std::nullopt) bridge::set_text(label(), std::to_string(*value));
}

}  // namespace er
