#pragma once
// Whether a node board's button art matches its table: each button's arrow
// (its sprite's angle; 0 points right) points the way its moves run, on the
// whole and for all but `allowed_off` of them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/math.h"
#include "puzzles/button_move/node_table.h"

namespace er::test {

inline void expect_arrows_match(const node_move::Table& t, const std::function<Vec3(int)>& node_at,
                                const std::function<float(int)>& arrow_degrees, int allowed_off = 2) {
  for (int j = 1; j <= node_move::kButtons; ++j) {
    const float a = arrow_degrees(j) * 3.14159265f / 180.0f;
    const Vec3 arrow{std::cos(a), std::sin(a), 0};
    float sum = 0;
    int moves = 0, off = 0;
    for (int k = 1; k <= static_cast<int>(t.size()); ++k) {
      const int to = node_move::target(t, k, j - 1);
      if (to == 0) continue;
      const Vec3 v = node_at(to) - node_at(k);
      const float c = (v.x * arrow.x + v.y * arrow.y) / std::sqrt(v.x * v.x + v.y * v.y);
      sum += c;
      ++moves;
      off += c < 0.5f;
    }
    EXPECT_GT(sum / static_cast<float>(moves), 0.8f) << "btn" << j;
    EXPECT_LE(off, allowed_off) << "btn" << j;
  }
}

}  // namespace er::test
