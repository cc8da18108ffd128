#pragma once
// The route that solves each sliding-light board, kept as data so that the
// kind's test and a test over every view scene play the same.
#include <vector>

namespace er::test {

// A drop cell and the arrows that light every open cell from it.
struct SlideLightRoute {
  const char* copy;
  int drop;
  std::vector<int> arrows;
};
inline const std::vector<SlideLightRoute>& slide_light_routes() {
  static const std::vector<SlideLightRoute> r = {
      {"Move_Row_Col_and_hit_G1_L4", 25, {3, 1, 4, 1, 4, 1, 3, 2, 4}},
      {"Move_Row_Col_and_hit_G1_L7", 3, {1, 4, 2, 3, 1, 4, 1, 3, 2}},
      {"Move_Row_Col_and_hit_G1_L9", 3, {1, 4, 1, 4, 2, 3, 1, 4, 1, 4}},
      {"Move_Row_Col_and_hit_G1_L14", 10, {1, 3, 1, 4, 2, 3, 2, 4, 2, 4, 2, 3, 1, 4}},
      {"Move_Row_Col_and_hit_G1_L15", 3, {1, 4, 2, 3, 1, 4, 1, 3, 1, 3}},
      {"Move_Row_Col_and_hit_G1_L17", 1, {4, 2, 4, 1, 3, 1, 4, 1, 4, 2, 3, 1, 3, 2, 3, 1}},
      {"Move_Row_Col_and_hit_G5_L5", 33, {1, 3, 1, 3, 2, 4, 1, 3, 1, 4, 2, 4, 2}},
      {"Move_Row_Col_and_hit_G5_L11", 2, {4, 1, 4, 2, 3, 2, 3, 1, 4, 2, 3}},
      {"Move_Row_Col_and_hit_G8_L1", 3, {2, 4, 2, 4, 1, 4, 1, 3, 1, 3, 2, 4, 1}},
      {"Move_Row_Col_and_hit_hexa_G3_L8", 6,
       {2, 3, 5, 3, 1, 2, 4, 5, 3, 5, 6, 2, 6, 4, 6, 5, 6, 1, 2, 4, 2, 6, 4, 5, 1, 2}},
  };
  return r;
}

}  // namespace er::test
