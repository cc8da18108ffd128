#pragma once
// The tiles that solve each stick board, tapped in order, kept as data so
// that the kind's test and a test over every view scene tap the same.
#include <map>
#include <string>
#include <vector>

namespace er::test {

// The tiles each shipped board is solved by, in order.
inline const std::map<std::string, std::vector<int>>& stick_tiles_taps() {
  static const std::map<std::string, std::vector<int>> s = {
      {"Stick_Move_G1_L3", {2, 8, 20, 16, 13, 14}},      {"Stick_Move_G1_L6", {22, 25, 19, 18, 11}},
      {"Stick_Move_G3_L1", {4, 3, 13, 10, 8, 7}},        {"Stick_Move_G3_L12", {4, 7, 22, 15, 23, 12, 9}},
      {"Stick_Move_G4_L4", {1, 2, 4, 17, 18, 12, 8}},    {"Stick_Move_G5_L1", {2, 5, 7, 12, 16, 14, 9}},
      {"Stick_Move_G8_L6", {1, 3, 20, 19, 17, 4}},       {"Stick_Move_G1_L11", {2, 4, 25, 16, 23, 10}},
      {"Stick_Move_G1_L13", {2, 3, 6, 11, 22, 7, 5}},
  };
  return s;
}

}  // namespace er::test
