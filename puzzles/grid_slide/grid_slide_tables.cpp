/*
 * Holds the level records of the three slide kinds as constant tables, each built on the first
 * call of its accessor and handed out by reference. Cells count from 1, row by row, in walls,
 * starts and targets alike. Entry k of the start and target lists belongs to block k behind a
 * filler 0, so the two lists of a record must keep the same length.
 */
#include "puzzles/grid_slide/grid_slide.h"

namespace er {

namespace {

// Records of no clue and no item removal.
std::vector<GridSlideData> plain(std::vector<GridSlideData> v) {
  // The {} clue in a row is a default PuzzleClue; its condition is emptied here once instead of in
  // each row.
  for (auto& d : v) d.clue.iobj_conditions.clear();
  return v;
}

}  // namespace

// Each copy: name, clue, columns, cells, walls, start cells, target cells.
const std::vector<GridSlideData>& slide_board_copies() {
  // In the first row 35 cells at 7 to a row make 5 rows, and block 1 goes from cell 1 to cell 10,
  // which is row 2, column 3.
  static const std::vector<GridSlideData> copies = plain({
      {"Move_Row_Col_Arrow_G1_L3", {}, 7, 35, {9, 12, 19, 24, 27, 32}, {0, 1, 2, 3, 4}, {0, 10, 11, 25, 26}},
      {"Move_Row_Col_Arrow_G1_L5", {}, 6, 36, {1, 6, 13, 15, 22, 31, 36}, {0, 2, 3, 4, 5}, {0, 16, 17, 20, 21}},
      {"Move_Row_Col_Arrow_G1_L8", {}, 7, 35, {9, 12, 17, 18, 19, 24, 27}, {0, 1, 2, 3, 4}, {0, 25, 26, 10, 11}},
      {"Move_Row_Col_Arrow_G1_L9",
       {},
       6,
       36,
       {1, 3, 4, 6, 7, 12, 13, 18, 19, 24, 30, 31, 32, 34},
       {0, 8, 9, 10, 11},
       {0, 2, 5, 25, 33}},
      {"Move_Row_Col_Arrow_G1_L10", {}, 7, 49, {5, 8, 14, 17, 26, 29, 35, 38, 45}, {0, 3, 39, 37, 6}, {0, 7, 4, 49, 22}},
      {"Move_Row_Col_Arrow_G1_L11",
       {},
       4,
       20,
       {5, 7, 8, 9, 12, 13, 15, 16},
       {0, 1, 2, 3, 4, 6},
       {0, 17, 20, 19, 18, 4}},
      {"Move_Row_Col_Arrow_G1_L12",
       {},
       7,
       49,
       {6, 9, 12, 16, 18, 20, 22, 23, 25, 37, 38, 39, 40, 47},
       {0, 15, 8, 1, 4},
       {0, 45, 43, 46, 44}},
      {"Move_Row_Col_Arrow_G1_L13",
       {},
       7,
       35,
       {1, 2, 5, 6, 7, 8, 9, 11, 12, 15, 19, 21, 24, 29, 30, 31, 34},
       {0, 32, 33, 25, 26},
       {0, 4, 22, 35, 14}},
      {"Move_Row_Col_Arrow_G1_L14",
       {},
       10,
       60,
       {3, 4, 8, 13, 17, 18, 23, 24, 28, 36, 43, 53, 58},
       {0, 7, 27, 25, 34},
       {0, 9, 1, 44, 5}},
      {"Move_Row_Col_Arrow_G1_L15",
       {},
       11,
       88,
       {3, 6, 11, 16, 40, 41, 45, 50, 54, 60, 84, 87},
       {0, 32, 73, 49, 52},
       {0, 83, 17, 61, 39}},
      {"Move_Row_Col_Arrow_G1_L16", {}, 7, 42, {17, 26}, {0, 20, 23, 40, 41}, {0, 25, 24, 19, 18}},
      {"Move_Row_Col_Arrow_G3_L1",
       {},
       7,
       49,
       {1, 2, 3, 4, 5, 6, 7, 8, 22, 28, 36, 42, 43, 44, 45, 46, 47, 48, 49},
       {0, 9, 16, 40, 23, 41},
       {0, 21, 29, 15, 14, 35}},
      {"Move_Row_Col_Arrow_G3_L9",
       {},
       8,
       48,
       {2, 4, 6, 10, 14, 20, 22, 32, 34, 40, 42, 46, 47, 48},
       {0, 1, 3, 5, 7},
       {0, 35, 36, 37, 38}},
      {"Move_Row_Col_Arrow_G3_L11", {}, 6, 36, {8, 15, 22, 29}, {0, 1, 2, 3, 4}, {0, 9, 16, 23, 30}},
      {"Move_Row_Col_Arrow_G5_L4", {}, 6, 30, {1, 10, 18, 20}, {0, 7, 30, 6, 17, 21}, {0, 28, 12, 15, 19, 3}},
      {"Move_Row_Col_Arrow_G8_L2", {}, 6, 24, {11, 14}, {0, 19, 1, 6, 24}, {0, 16, 15, 10, 9}},
  });
  // Grid_Slide declares its start and target lists as references, so the lists they bind to must
  // outlive the board.
  return copies;
}

const std::vector<GridSlideData>& tilt_board_copies() {
  // A start may equal its target: in the fourth row block 2 begins and ends on cell 11.
  static const std::vector<GridSlideData> copies = plain({
      {"Move_Row_Col_Multi1_G1_L7", {}, 7, 42, {16, 20}, {0, 1, 2, 3, 4}, {0, 24, 25, 26, 27}},
      {"Move_Row_Col_Multi1_G3_L7", {}, 8, 48, {10, 15, 20, 34, 39}, {0, 1, 2, 3, 4}, {0, 35, 38, 37, 36}},
      {"Move_Row_Col_Multi1_G5_L20",
       {},
       8,
       40,
       {1, 2, 3, 5, 6, 13, 19, 23, 29, 33},
       {0, 4, 14, 11, 26},
       {0, 40, 16, 32, 8}},
      {"Move_Row_Col_Multi1_G5_L6", {}, 6, 24, {}, {0, 21, 11, 24, 1, 14, 4}, {0, 23, 11, 2, 19, 6, 15}},
      {"Move_Row_Col_Multi1_G8_L3", {}, 6, 30, {10, 20, 30}, {0, 25, 22, 12, 1, 2}, {0, 8, 1, 27, 24, 5}},
  });
  return copies;
}

const std::vector<GridSlideData>& one_row_copies() {
  // The empty wall list leaves cells 15, 16, 21 and 22 open for the rotor. All four targets lie
  // off it, which matters because a turn schedules no check of its own.
  static const std::vector<GridSlideData> copies = plain({
      {"Move_One_Row_G1_L15", {}, 6, 36, {}, {0, 17, 18, 24, 30}, {0, 14, 7, 19, 13}},
  });
  return copies;
}

}  // namespace er
