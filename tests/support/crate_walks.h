#pragma once
// The shortest walk that solves each crate-pushing board (1 left, 2 right,
// 3 up, 4 down), kept as data so that the kind's test and a test over every
// view scene tap the same arrows.
#include <string>
#include <vector>

namespace er::test {

struct CrateWalk {
  std::string name;
  int width;
  std::string walk;
};

inline const std::vector<CrateWalk>& crate_walks() {
  static const std::vector<CrateWalk> v = {
      {"Sukoban_Auto1_G1_L16", 7,
       "41133442231311144223231122323111242441411323214423234241131323241442231413314142"},
      {"Sukoban_Auto1_G5_L11", 8, "222322331144141132223322413143144"},
      {"Sukoban_Auto1_G5_L13", 8,
       "413331324442233124411331311424422331314222244141334223311133244223141131142222324"},
      {"Sukoban_Auto1_G5_L2", 10, "3311442441113311423222244111313222424133331143222241314443114113222"},
      {"Sukoban_Auto1_G5_L7", 10, "24223224113133244141132422441323322412223111"},
  };
  return v;
}

}  // namespace er::test
