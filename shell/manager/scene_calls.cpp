#include "shell/manager/scene_calls.h"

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

bool call_on(GameObject* target, const std::string& op, const std::string& arg, const std::string& where) {
  return run_ui_call(UiCall{target, op, arg}, arg, where);
}

}  // namespace er::shell
