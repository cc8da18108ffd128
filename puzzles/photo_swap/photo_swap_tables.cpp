/*
 * Supplies the photo boards' records: a literal list of names and row counts passes once through
 * boards(), which sets the clue fields they share.
 */
#include "puzzles/photo_swap/photo_swap.h"

namespace er {

namespace {

// Boards without a clue gate that remove no items.
std::vector<PhotoSwapData> boards(std::vector<PhotoSwapData> v) {
  // v is the function's own copy, so editing it in place touches no caller's records.
  for (auto& d : v) {
    d.clue.self_puzzle = true;
    d.clue.iobj_conditions.clear();
  }
  return v;
}

}  // namespace

// Each copy: name, clue, rows.
const std::vector<PhotoSwapData>& photo_swap_copies() {
  // Built on the first call and kept for the whole run, so references into it stay valid. The
  // empty braces stand for a default clue, completed by boards().
  static const std::vector<PhotoSwapData> copies = boards({
      {"Photo_5_3_G0_L0", {}, 3},  {"Photo_5_3_G1_L2", {}, 3},  {"Photo_5_3_G1_L3", {}, 3},
      {"Photo_5_3_G1_L15", {}, 3}, {"Photo_5_3_G1_L17", {}, 3}, {"Photo_5_3_G2_L1", {}, 3},
      {"Photo_5_4_G1_L17", {}, 4}, {"Photo_5_3_G1_L11", {}, 3}, {"Photo_5_3_G1_L12", {}, 3},
      {"Photo_5_3_G3_L1", {}, 3},  {"Photo_5_3_G3_L5", {}, 3},  {"Photo_5_3_G3_L10", {}, 3},
      {"Photo_5_3_G3_L14", {}, 3}, {"Photo_5_3_G3_L20", {}, 3}, {"Photo_5_3_G4_L10", {}, 3},
      {"Photo_5_3_G5_L3", {}, 3},  {"Photo_5_3_G5_L6", {}, 3},  {"Photo_5_3_G5_L9", {}, 3},
      {"Photo_5_3_G5_L14", {}, 3}, {"Photo_5_3_G5_L18", {}, 3}, {"Photo_5_3_G6_L1", {}, 3},
      {"Photo_5_3_G6_L2", {}, 3},  {"Photo_5_3_G8_L4", {}, 3},  {"Photo_5_4_G0_L0", {}, 4},
      {"Photo_5_4_G6_L1", {}, 4},
  });
  return copies;
}

}  // namespace er
