#include "puzzles/conveyor/conveyor.h"

namespace er {

namespace {

// No clue gate, no item removal: every board value comes from the scene.
ConveyorData plain(std::string name, std::vector<std::vector<int>> fixed = {}, bool own_colliders = false) {
  ConveyorData d{std::move(name), {}, std::move(fixed), own_colliders};
  d.clue.self_puzzle = true;
  d.clue.iobj_conditions.clear();
  return d;
}

}  // namespace

const std::vector<ConveyorData>& conveyor_copies() {
  static const std::vector<ConveyorData> copies = {
      plain("Arrow_Move2_G0_L0"),
      // A cross of two double columns and two double rows, each pushed either way.
      plain("Arrow_Move2_G3_L1", {{},
                                  {1, 3, 7, 13, 17, 19},
                                  {2, 4, 8, 14, 18, 20},
                                  {10, 9, 8, 7, 6, 5},
                                  {16, 15, 14, 13, 12, 11},
                                  {5, 6, 7, 8, 9, 10},
                                  {11, 12, 13, 14, 15, 16},
                                  {19, 17, 13, 7, 3, 1},
                                  {20, 18, 14, 8, 4, 2}}),
      plain("Arrow_Move2_G3_L7"),
      plain("Arrow_Move2_G4_L9"),
      plain("Arrow_Move2_G5_L14"),
      plain("Arrow_Move2_G5_L3"),
      plain("Arrow_Move2_G5_L8"),
      plain("Arrow_Move2_G6_L2"),
      plain("Arrow_Move2_G8_L5", {}, true),
  };
  return copies;
}

const std::vector<ConveyorData>& gap_conveyor_copies() {
  static const std::vector<ConveyorData> copies = {plain("Arrow_Move4_G5_L2"), plain("Arrow_Move4_G8_L4")};
  return copies;
}

}  // namespace er
