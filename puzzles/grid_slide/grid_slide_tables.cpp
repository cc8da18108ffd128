#include "puzzles/grid_slide/grid_slide.h"

namespace er {

namespace {

// Records of no clue and no item removal.
std::vector<GridSlideData> plain(std::vector<GridSlideData> v) {
  for (auto& d : v) d.clue.iobj_conditions.clear();
  return v;
}

}  // namespace

// Each copy: name, clue, columns, cells, walls, start cells, target cells.
const std::vector<GridSlideData>& slide_board_copies() {
  static const std::vector<GridSlideData> copies = plain({
      {"Move_Row_Col_Arrow_G1_L15",
       {},
       11,
       88,
       {3, 6, 11, 16, 40, 41, 45, 50, 54, 60, 84, 87},
       {0, 32, 73, 49, 52},
       {0, 83, 17, 61, 39}},
  });
  return copies;
}

const std::vector<GridSlideData>& tilt_board_copies() {
  static const std::vector<GridSlideData> copies = plain({
      {"Move_Row_Col_Multi1_G5_L20",
       {},
       8,
       40,
       {1, 2, 3, 5, 6, 13, 19, 23, 29, 33},
       {0, 4, 14, 11, 26},
       {0, 40, 16, 32, 8}},
  });
  return copies;
}

const std::vector<GridSlideData>& one_row_copies() {
  static const std::vector<GridSlideData> copies = plain({
      {"Move_One_Row_G1_L15", {}, 6, 36, {}, {0, 17, 18, 24, 30}, {0, 14, 7, 19, 13}},
  });
  return copies;
}

}  // namespace er
