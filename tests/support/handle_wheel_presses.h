#pragma once
// The handles that open each wheel lock, each pressed once from all off,
// kept as data so that the kind's test and a test over every view scene
// press the same.
#include <map>
#include <string>
#include <vector>

namespace er::test {

inline const std::map<std::string, std::vector<int>>& handle_wheel_presses() {
  static const std::map<std::string, std::vector<int>> s = {
      {"Wheel_puzzle_G3_L18", {1, 6, 7, 8, 10}},
      {"Wheel_puzzle_G5_L11", {1, 6, 7, 8, 10}},
      {"Wheel_puzzle_G5_L9", {2, 3, 6, 7}},
  };
  return s;
}

}  // namespace er::test
