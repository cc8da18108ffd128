/*
 * Holds the neighbour lists of the two board shapes and the records of the playable copies. The
 * tables and the record list are function-local statics, built on first call and kept until the
 * program ends, so the table pointers inside the records stay valid. The smaller table is derived
 * from the larger, and copy() picks between them by tile count.
 */
#include "puzzles/stick_tiles/stick_tiles.h"

namespace er {

const StickNeighbours& stick_neighbours_5x5() {
  // The first braces are the unused entry 0. Tile 6 lists 2 above, 5 and 7 beside it and 10 below;
  // the fifth column hangs on the row ends, so 8 lists 22 and 22 lists 8. A link must stand in
  // both lists, because a tap reads only the tapped tile's own.
  static const StickNeighbours t = {{{},
                                     {2, 5},
                                     {1, 3, 6},
                                     {2, 4, 7},
                                     {3, 8, 21},
                                     {1, 6, 9},
                                     {2, 5, 7, 10},
                                     {3, 6, 8, 11},
                                     {4, 7, 12, 22},
                                     {5, 10, 13},
                                     {6, 9, 11, 14},
                                     {7, 10, 12, 15},
                                     {8, 11, 16, 23},
                                     {9, 14, 17},
                                     {10, 13, 15, 18},
                                     {11, 14, 16, 19},
                                     {12, 15, 20, 24},
                                     {13, 18},
                                     {17, 14, 19},
                                     {18, 15, 20},
                                     {19, 16, 25},
                                     {4, 22},
                                     {21, 8, 23},
                                     {22, 12, 24},
                                     {23, 16, 25},
                                     {20, 24}}};
  return t;
}

// The 4 x 4 board has no fifth column and no fifth row; the lists past its
// tiles keep the 5 x 5 values.
const StickNeighbours& stick_neighbours_4x4() {
  static const StickNeighbours t = [] {
    // Works on a copy, so the 5 x 5 table stays as it is.
    StickNeighbours n = stick_neighbours_5x5();
    // Tiles 4, 8 and 12 lose the fifth column and 13 to 16 the row below. Tile 16 loses both: {12,
    // 15, 20, 24} becomes {12, 15}.
    n[4] = {3, 8};
    n[8] = {4, 7, 12};
    n[12] = {8, 11, 16};
    n[13] = {9, 14};
    n[14] = {10, 13, 15};
    n[15] = {11, 14, 16};
    n[16] = {12, 15};
    return n;
  }();
  return t;
}

namespace {

StickTilesData copy(const char* name, int tiles, int markers, int seen, const char* remove, const char* conditions) {
  StickTilesData d;
  d.name = name;
  d.tiles = tiles;
  d.markers = markers;
  // Exactly 16 tiles selects the 4 x 4 lists; any other count gets the 5 x 5 ones.
  d.neighbours = tiles == 16 ? &stick_neighbours_4x4() : &stick_neighbours_5x5();
  d.clue.seen_val = seen;
  d.clue.iobj_remove = remove;
  d.clue.iobj_conditions = conditions;
  return d;
}

}  // namespace

// Each copy: name, tiles, markers, clue gate, items removed on success and their condition.
const std::vector<StickTilesData>& stick_tiles_copies() {
  static const std::vector<StickTilesData> copies = {
      copy("Stick_Move_G1_L3", 25, 26, 4, "29", "code4"),    copy("Stick_Move_G1_L6", 25, 24, 3, "27", "code3"),
      copy("Stick_Move_G3_L1", 25, 30, 24, "22", "code24"),  copy("Stick_Move_G3_L12", 25, 26, 12, "9", "code12"),
      copy("Stick_Move_G4_L4", 25, 30, 18, "24", "code18"),  copy("Stick_Move_G5_L1", 16, 16, 19, "30", ""),
      copy("Stick_Move_G8_L6", 25, 20, 28, "16", ""),        copy("Stick_Move_G1_L11", 25, 30, 17, "24", ""),
      copy("Stick_Move_G1_L13", 25, 30, 6, "8", "code6"),
  };
  return copies;
}

}  // namespace er
