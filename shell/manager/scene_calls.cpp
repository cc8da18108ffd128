/*
 * Resolves scene paths, formats progress and passes named operations on, with a failed path lookup
 * logged and returned as null.
 */
#include "shell/manager/scene_calls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/ui.h"

namespace er::shell {

bool shown(const GameObject* o) { return o && o->active_self(); }

GameObject* object_arg(const Component& from, const std::string& path, const char* op) {
  GameObject* o = nullptr;
  if (!path.empty()) {
    if (Scene* s = from.game_object().scene()) o = s->find(path);
    if (!o) o = from.world().find_path(path);
  }
  if (!o) log_error(std::string(op) + ": no object at path \"" + path + "\"");
  return o;
}

std::string percent_text(float fraction) {
  // NaN would pass through clamp and has no defined int conversion, so it becomes 0 first;
  // infinity also reads as 0%.
  if (!std::isfinite(fraction)) fraction = 0;
  fraction = std::clamp(fraction, 0.f, 1.f);
  // 0.125 gives 12.5, which rounds to 12%.
  return std::to_string(static_cast<int>(std::nearbyint(fraction * 100.0))) + "%";
}

bool call_on(GameObject* target, const std::string& op, const std::string& arg, const std::string& where) {
  return run_ui_call(UiCall{target, op, arg}, arg, where);
}

}  // namespace er::shell
