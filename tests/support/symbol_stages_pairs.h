#pragma once
// The symbol pairs of the eight stages and the taps that select a pair, kept
// here so that the kind's test and a test over every view scene play the same.
#include <array>
#include <set>
#include <string>

#include "puzzles/common/scene_values.h"
#include "puzzles/symbol_stages/symbol_stages.h"

namespace er::test {

// Each stage's two symbols.
inline constexpr std::array<std::array<int, 2>, 8> kSymbolStagePairs = {
    {{1, 7}, {2, 6}, {3, 5}, {2, 4}, {3, 9}, {1, 5}, {2, 8}, {1, 7}}};

// Taps that select the symbols (switching to their page first) on a board
// whose page switch has ended: tap(rel) below the board, wait(seconds).
template <class Tap, class Wait>
void select_symbols(Tap&& tap, Wait&& wait, const Match_Symbol_G3_L13& b, GameObject& board,
                    const std::set<int>& symbols) {
  for (int k : symbols) {
    const bool second_page = board.find_child("b4")->local_scale().x < 0.8f;
    if (k >= 4 && (k >= 7) != second_page) {
      tap("change");
      wait(0.45f);
    }
    if (!b.selected(k)) tap(numbered("b", k));
  }
}

}  // namespace er::test
