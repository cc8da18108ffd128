#pragma once
// Checks a level scene file for a level author: it loads the scene with every
// object switched off (nothing starts), keeps what the loader reports, and
// reads the level's own conventions on top: numbered names, condition and
// item-removal strings, bank sound names, the hint list, calls, animation
// paths and the pictures and sounds named.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/class_desc.h"

namespace er::scene_check {

struct Finding {
  bool error = true;  // false: a warning (the level still works, drawn or played as a placeholder)
  std::string text;
};

// Component types must be registered before the call. Types the checker does
// not know are warnings: their fields are read by the level's field names only.
std::vector<Finding> check_scene_file(const std::string& path);

// Condition strings ("obj5,seen12"; "" and "0" are none) and item-removal
// strings ("7" or "7,12"); empty when well formed, else the reason.
std::string condition_problem(const std::string& cond);
std::string removal_problem(const std::string& removal);

// Reading scene JSON (shared with the level check).
// A member that is text, else `fallback` (a number or null there is the loader's to report).
std::string text_or(const Json& o, const char* key, const std::string& fallback = "");
// The number of <prefix><1..9 digits>; nothing for any other name.
std::optional<int> numbered_name(std::string_view name, std::string_view prefix);
// Whether a component type is the class `cls` or a registered class derived from it.
bool class_is(const std::string& type, const char* cls);

}  // namespace er::scene_check
