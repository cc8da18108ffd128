#pragma once
// Small helpers of the app's components for scene objects: whether one is
// shown, object arguments of named operations, and calls to components of
// other parts of the app by operation name.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace er::shell {

// Null-safe activation test (show() is beside GameObject).
bool shown(const GameObject* o);

// The object a named operation's text argument names: a path from the top
// level of `from`'s scene, else of any loaded scene. An empty or unknown path
// is a logged error (naming `op`) and gives null.
GameObject* object_arg(const Component& from, const std::string& path, const char* op);

// A download's fraction (0 to 1) as "<n>%", halves to the even neighbour.
std::string percent_text(float fraction);

// Runs operation `op` of the first component of `target` that has it; a
// missing target or operation is a logged error naming `where`.
bool call_on(GameObject* target, const std::string& op, const std::string& arg, const std::string& where);

}  // namespace er::shell
