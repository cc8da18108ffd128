#pragma once
// Where a drag-and-light board's pieces go, searched, so that the kind's
// test and a test over every view scene drop them on the same cells.
#include <bit>
#include <cstdint>
#include <vector>

#include "puzzles/drag_light/drag_light.h"

namespace er::test {

// Cells for `pieces` pieces whose lights cover every open cell, or nothing:
// the first open cell left dark must be lit by a piece in its row or column.
struct DragLightCover {
  using Cells = std::uint64_t;  // bit i - 1: cell i
  static Cells mask_of(const std::vector<int>& cells) {
    Cells m = 0;
    for (int c : cells) m |= Cells{1} << (c - 1);
    return m;
  }

  const LightBoard& b;
  std::vector<Cells> light;
  Cells all = 0;
  std::vector<int> chosen;

  explicit DragLightCover(const LightBoard& board)
      : b(board), light(static_cast<std::size_t>(board.total_boxes) + 1, 0) {
    for (int c = 1; c <= b.total_boxes; ++c)
      if (b.open(c)) {
        light[static_cast<std::size_t>(c)] = mask_of(light_of(b, c));
        all |= Cells{1} << (c - 1);
      }
  }
  bool search(Cells lit, int left) {
    if (lit == all) return true;
    if (left == 0) return false;
    const int dark = std::countr_zero(all & ~lit) + 1;
    for (int c = 1; c <= b.total_boxes; ++c) {
      if (!(light[static_cast<std::size_t>(c)] >> (dark - 1) & 1)) continue;
      chosen.push_back(c);
      if (search(lit | light[static_cast<std::size_t>(c)], left - 1)) return true;
      chosen.pop_back();
    }
    return false;
  }
  std::vector<int> find(int pieces) {
    chosen.clear();
    return search(0, pieces) ? chosen : std::vector<int>{};
  }
};

}  // namespace er::test
