#pragma once
// Moves that solve the Garden Maze's boards from their start, kept as data so
// that each board's own view-scene test and the level's test play the same.
#include <vector>

namespace er::test::garden {

// start_to_end_G6_L1: the cells the token steps onto after its start, one
// stroke through every open cell.
inline const std::vector<int> kWalkG6L1 = {5, 9, 10, 11, 7, 3, 4, 8, 12};
// move_puzzle2_G6_L1: the blocks turned in order.
inline const std::vector<int> kTurnsG6L1 = {2, 3};
// move_puzzle1_G6_L2: the loop buttons pressed in order.
inline const std::vector<int> kLoopsG6L2 = {3, 2, 2, 3, 1};
// Arrow_Move2_G6_L2: the conveyor's buttons pressed in order.
inline const std::vector<int> kConveyorG6L2 = {1, 13, 15, 3, 8, 10, 6};

}  // namespace er::test::garden
