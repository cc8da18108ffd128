#pragma once
// The answer rule of the boards whose pieces stand on numbered slots: each
// tested piece on its own answer slot, or each on any slot of its group.
// Engine free and header only.
#include <algorithm>
#include <vector>

namespace er {

// Pieces first..last (1-based, inclusive) stand right on any slot of `slots`.
struct PieceGroup {
  int first = 0;
  int last = 0;
  std::vector<int> slots;
};

// Whether `piece` (1-based) standing on `slot` stands right: by its group
// when groups are given, else on ans_arr[piece - 1].
inline bool stands_right(const std::vector<int>& ans_arr, const std::vector<PieceGroup>& groups, int piece, int slot) {
  if (groups.empty())
    return piece >= 1 && piece <= static_cast<int>(ans_arr.size()) && ans_arr[static_cast<std::size_t>(piece - 1)] == slot;
  for (const PieceGroup& g : groups)
    if (piece >= g.first && piece <= g.last) return std::find(g.slots.begin(), g.slots.end(), slot) != g.slots.end();
  return false;
}

}  // namespace er
