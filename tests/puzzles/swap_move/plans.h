#pragma once
// How each board is solved in the tests: the scene's mode and the search
// that finds its moves.
#include <vector>

#include "tests/puzzles/swap_move/solver.h"

namespace er::swap_move::search {

struct Plan {
  const char* name;
  bool empty_mode;  // the mode the board's scene plays it in
  enum Method { Beam, Hub, Buffers } method;
};

// Each board in its scene's own mode: empty-piece mode (the scene field's
// default) where the board has empty pieces, free mode where it has none
// (its scene sets it, or it could not swap at all) and on the wheel board
// (whose default is free mode); the lever board has no such mode.
inline const std::vector<Plan>& plans() {
  static const std::vector<Plan> p = {
      {"Swap_Move_G1_L18", false, Plan::Beam},      {"Swap_Move_G1_L20", false, Plan::Beam},
      {"Swap_Move_G1_L3", false, Plan::Beam},       {"Swap_Move_G1_L4", false, Plan::Beam},
      {"Swap_Move_G1_L6", false, Plan::Beam},       {"Swap_Move_G1_L8", false, Plan::Beam},
      {"Swap_Move_G1_L9", false, Plan::Beam},       {"Swap_Move_G3_L1", true, Plan::Buffers},
      {"Swap_Move", true, Plan::Beam},              {"Swap_Move1", true, Plan::Buffers},
      {"Swap_Move2", true, Plan::Beam},             {"Swap_Move_G4_L11", true, Plan::Beam},
      {"Swap_Move_G4_L2", false, Plan::Beam},       {"Swap_Move_G4_L3", true, Plan::Beam},
      {"Swap_Move_G5_L12_P1", true, Plan::Buffers}, {"Swap_Move_G5_L12_P2", false, Plan::Beam},
      {"Swap_Move_G5_L13", true, Plan::Beam},       {"Swap_Move_G5_L3", false, Plan::Beam},
      {"Hand_Rot_Swap_Move_G0_L0", true, Plan::Buffers},
      {"Swap_Moveauto_G4_L2", false, Plan::Beam},   {"swap_path_move_G5_L11", false, Plan::Beam},
  };
  return p;
}

// The lever board's scene hides b1..b8; every other board shows all pieces.
inline void prepare(Board& b) {
  if (b.data().variant == Variant::Levers)
    for (int i = 1; i <= 8; ++i) b.set_shown(i, false);
}

// The moves, cut after the first one that solves the board.
inline SearchResult find(const Plan& p) {
  Board b(*find_level(p.name), p.empty_mode);
  prepare(b);
  SearchResult r = p.method == Plan::Hub       ? solve_by_hub(b)
                   : p.method == Plan::Buffers ? solve_by_buffers(b)
                                               : solve(b, true);
  for (std::size_t i = 0; i < r.moves.size(); ++i) {
    if (!apply(b, r.moves[i])) break;
    if (b.solved()) {
      r.moves.resize(i + 1);
      break;
    }
  }
  return r;
}

}  // namespace er::swap_move::search
