#pragma once
// The Garden Maze's boards played by taps: the stored moves of
// garden_moves.h, and the photo boards' tiles swapped home from the order
// they were dealt in.
#include <string>
#include <vector>

#include "level/hub/property.h"
#include "puzzles/common/grid.h"
#include "puzzles/grid_rotator/grid_rotator.h"
#include "tests/support/garden_moves.h"
#include "tests/support/level_play.h"

namespace er::test::garden {

// The arrow that moves a rotator's cursor one block towards block `to`
// (nullptr once it is there).
inline const char* cursor_arrow(const move_puzzle2& r, int to) {
  if (r.current_btn_number == to) return nullptr;
  const GridCell at = grid_cell(r.current_btn_number, r.button_row_cnt), want = grid_cell(to, r.button_row_cnt);
  return want.col > at.col ? "right" : want.col < at.col ? "left" : want.row > at.row ? "bot" : "top";
}

// The swaps (pairs of tiles) that bring every dealt tile home: vals[i - 1]
// is the value tile b<i> holds.
inline std::vector<std::pair<int, int>> photo_swaps_home(std::vector<int> vals) {
  std::vector<std::pair<int, int>> swaps;
  for (int i = 1; i <= static_cast<int>(vals.size()); ++i) {
    if (vals[static_cast<std::size_t>(i - 1)] == i) continue;
    int j = i + 1;
    while (vals[static_cast<std::size_t>(j - 1)] != i) ++j;
    std::swap(vals[static_cast<std::size_t>(i - 1)], vals[static_cast<std::size_t>(j - 1)]);
    swaps.emplace_back(i, j);
  }
  return swaps;
}

class GardenPlay : public LevelPlay {
 public:
  using LevelPlay::LevelPlay;

  // The token stepped along the path, each step's check awaited.
  void walk(const std::string& board, const std::vector<int>& path) {
    for (int k : path) {
      tap_now(board + "/b" + std::to_string(k));
      h.run_seconds(0.65f);
    }
  }
  // Each block in turn: the cursor moved to it by its arrows, then turned.
  void rotate(const std::string& board, const std::vector<int>& turns) {
    auto* r = obj(board)->get_component<move_puzzle2>();
    ASSERT_NE(r, nullptr) << board;
    for (int to : turns) {
      for (int guard = 0; const char* arrow = cursor_arrow(*r, to); ++guard) {
        ASSERT_LT(guard, 16) << "the cursor does not reach block " << to;
        tap_now(board + "/button/" + arrow);
        h.run_seconds(0.25f);
      }
      tap_now(board + "/button/bg");
      h.run_seconds(0.55f);
    }
  }
  // Buttons pressed in order, each press's move awaited.
  void press(const std::string& buttons, const std::vector<int>& order, float wait) {
    for (int k : order) {
      tap_now(buttons + "/btn" + std::to_string(k));
      h.run_seconds(wait);
    }
  }
  // The spots b1..bn found in order.
  void find_spots(const std::string& board, int n) {
    for (int i = 1; i <= n; ++i) {
      tap_now(board + "/b" + std::to_string(i));
      h.run_seconds(0.62f);
    }
  }
  // The photo's tiles swapped home, two taps a swap (a swap away and back
  // when the deal left it whole).
  void restore_photo(const std::string& board, int tiles) {
    std::vector<int> vals;
    for (int i = 1; i <= tiles; ++i) {
      auto* p = obj(board + "/b" + std::to_string(i))->get_component<Property>();
      ASSERT_NE(p, nullptr) << board << " tile " << i;
      vals.push_back(p->val);
    }
    auto swaps = photo_swaps_home(vals);
    if (swaps.empty()) swaps = {{1, 2}, {1, 2}};
    for (const auto& [a, b] : swaps) {
      tap_now(board + "/b" + std::to_string(a));
      tap_now(board + "/b" + std::to_string(b));
      h.run_seconds(0.35f);
    }
    h.run_seconds(1.2f);
  }
};

}  // namespace er::test::garden
