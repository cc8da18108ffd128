#pragma once
// Checks a level scene file for a level author: it loads the scene with every
// object switched off (nothing starts), keeps what the loader reports, and
// reads the level's own conventions on top: numbered names, condition and
// item-removal strings, bank sound names, the hint list, calls, animation
// paths and the pictures and sounds named.
#include <string>
#include <vector>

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

}  // namespace er::scene_check
