#pragma once
// Moves that solve each swap board from its start layout, in the mode its
// view scene plays it in, kept as data so that a board's test and a level's
// test replay the same moves instead of searching for them.
//
// The table is the output of the disabled test SwapSolutions.PrintTable
// (tests/puzzles/swap_move/model/solvable_test.cpp), which runs the searches
// of tests/puzzles/swap_move/solver.h:
//   build/tests/puzzles/puzzle_swap_move_tests --gtest_also_run_disabled_tests
//   --gtest_filter=SwapSolutions.DISABLED_PrintTable
// Moves are written as to_string() writes them: "btn<k>" or "btn<k>x<n>" (loop
// k tapped n times), "<a>-<b>" (the pieces on slots a and b swapped), "a<n>"
// (lever n) and "wheel".
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "puzzles/swap_move/board.h"

namespace er::swap_move::search {

struct Move {
  enum Kind { Loop, Swap, Lever, Wheel } kind;
  int a = 0;  // loop / lever number, or the slot of the selected piece
  int b = 1;  // the slot of the second piece; for a loop, how many taps
  bool operator==(const Move&) const = default;
};

// "b" and 3 -> "b3", by appending (the literal-plus-string form trips a false
// overlap warning of GCC 12 in optimised builds).
inline std::string numbered(std::string_view prefix, int n) {
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}

inline std::string to_string(const Move& m) {
  switch (m.kind) {
    case Move::Loop: return numbered("btn", m.a) + (m.b > 1 ? numbered("x", m.b) : "");
    case Move::Swap: return std::to_string(m.a) + "-" + std::to_string(m.b);
    case Move::Lever: return numbered("a", m.a);
    case Move::Wheel: return "wheel";
  }
  return "?";
}

// Plays one move on the board by its rules; false when the rules refuse it.
inline bool apply(Board& b, const Move& m) {
  switch (m.kind) {
    case Move::Loop:
      for (int i = 0; i < m.b; ++i)
        if (!b.loop_walk(m.a)) return false;
      return true;
    case Move::Swap: {
      if (b.tap_piece(b.piece_on(m.a)).kind != Board::TapKind::Selected) return false;
      if (b.tap_piece(b.piece_on(m.b)).kind != Board::TapKind::Swap) {
        b.clear_selection();
        return false;
      }
      return b.commit();
    }
    case Move::Lever: {
      auto t = b.lever(m.a).kind;
      if (t != Board::LeverKind::Lift && t != Board::LeverKind::Lower) return false;
      b.commit();
      return b.loop_walk(1);
    }
    case Move::Wheel:
      return b.turn_wheel().turned;
  }
  return false;
}

// Reads moves as to_string() writes them, separated by spaces; false on a
// word it cannot read.
inline bool parse_moves(std::string_view text, std::vector<Move>& out) {
  std::istringstream in{std::string(text)};
  for (std::string w; in >> w;) {
    auto num = [&](std::size_t from, std::size_t to, int& v) {
      if (from >= to || to > w.size()) return false;
      for (std::size_t i = from; i < to; ++i)
        if (w[i] < '0' || w[i] > '9') return false;
      v = std::atoi(w.substr(from, to - from).c_str());
      return true;
    };
    Move m{Move::Loop, 0, 1};
    const std::size_t x = w.find('x'), dash = w.find('-');
    if (w == "wheel") {
      m = {Move::Wheel, 0, 0};
    } else if (w.rfind("btn", 0) == 0) {
      if (!num(3, x == std::string::npos ? w.size() : x, m.a)) return false;
      if (x != std::string::npos && !num(x + 1, w.size(), m.b)) return false;
    } else if (w[0] == 'a') {
      m = {Move::Lever, 0, 0};
      if (!num(1, w.size(), m.a)) return false;
    } else if (dash != std::string::npos) {
      m = {Move::Swap, 0, 0};
      if (!num(0, dash, m.a) || !num(dash + 1, w.size(), m.b)) return false;
    } else {
      return false;
    }
    out.push_back(m);
  }
  return true;
}

struct StoredSolution {
  const char* name;
  bool empty_mode;    // the mode the board's view scene plays it in
  const char* moves;  // the last one solves the board
};

// clang-format off
inline const std::vector<StoredSolution>& stored_solutions() {
  static const std::vector<StoredSolution> t = {
      {"Swap_Move_G1_L18", false,
       "btn2 1-6 btn2x2 1-6 btn1x2 btn2x2 1-6 btn2x4"},
      {"Swap_Move_G1_L20", false,
       "btn1x3 btn2 btn1x3 btn2x2 btn3x3 2-7 btn3 2-7"},
      {"Swap_Move_G1_L3", false,
       "6-10 btn1 1-5 5-8 3-6 6-10 btn1 2-5 5-8 4-6 6-10"},
      {"Swap_Move_G1_L4", false,
       "1-12 btn1x2 2-6"},
      {"Swap_Move_G1_L6", false,
       "btn2 5-9 btn1x2 btn2 5-9 8-10 btn4 7-12 btn4 btn1x3 8-10 btn1x2 btn3x2 7-12 btn3x3 btn4x2 "
       "7-12 8-10 btn2 5-9 btn1x2 btn4x3 8-10 btn2 5-9"},
      {"Swap_Move_G1_L8", false,
       "5-12 btn1x4 5-13 8-10 btn1x8 5-12 8-11 btn1x2"},
      {"Swap_Move_G1_L9", false,
       "3-15 btn1 btn2 3-15 btn1 btn2 3-15 btn1 btn2 3-15 btn1 btn2 3-15 btn1 btn2 3-15 btn1 btn2 "
       "3-15 btn1 btn2 3-15"},
      {"Swap_Move_G3_L1", true,
       "btn3x5 btn1x7 10-3 btn3x5 btn1x8 10-3 btn3x5 btn1x8 10-3 btn3x5 btn1x8 10-3 btn3x5 btn1x8 "
       "10-3 btn1x5 3-10 btn1x6 btn3x5 3-10 btn3 10-3 btn1x3 btn3x5 10-3 btn1 btn1x3 3-10 btn1x7 "
       "btn3x5 3-10 btn3 10-3 btn1x2 btn3x5 10-3 btn1x6 btn1x8 3-10 btn1 btn3x5 3-10 btn3 10-3 "
       "btn1x8 btn3x5 10-3 btn1 btn1x3 3-10 btn1x4 btn3x5 3-10 btn3 10-3 btn1x5 btn3x5 10-3 btn1x6 "
       "btn1x2 3-10 btn1x4 btn3x5 3-10 btn3 10-3 btn1x5 btn3x5 10-3 btn1x7 btn1x3 3-10 btn1x2 "
       "btn3x5 3-10 btn3 10-3 btn1x7 btn3x5 10-3 btn1x6 btn1x2 3-10 btn1x2 btn3x5 3-10 btn3 10-3 "
       "btn1x7 btn3x5 10-3 btn1x7 btn1x2 3-10 btn1 btn3x5 3-10 btn3 10-3 btn1x8 btn3x5 10-3 btn1x7"},
      {"Swap_Move", true,
       "2-14 4-16 btn1x7 14-2 5-11 btn1x7 16-4 6-15 btn1x2 11-5 3-10 btn1x3 15-6 1-9 btn1x7 9-1 "
       "7-12 btn1 12-7 10-3 btn1x5 3-10 btn1 8-13 btn1x5 10-3 13-8 btn1x3 5-11 btn1x6 11-5 btn1 "
       "5-11 btn1 11-5"},
      {"Swap_Move1", true,
       "btn1x3 4-14 btn1 14-4 btn1 4-14 btn1x10 14-4 btn1x9 btn1x4 4-14 btn1x5 10-13 btn1x6 14-4 "
       "btn1x7 13-10 btn1x2 btn1 4-14 btn1x7 10-13 btn1x6 14-4 btn1x5 13-10 btn1x5 btn1x7 4-14 "
       "10-13 btn1x6 14-4 13-10 btn1x11 btn1x11 4-14 btn1x7 10-13 btn1x6 14-4 btn1x5 13-10 btn1x7 "
       "btn1x7 4-14 btn1x10 10-13 btn1x6 14-4 btn1x2 13-10 btn1x11 btn1x4 4-14 btn1x9 10-13 btn1x6 "
       "14-4 btn1x3 13-10 btn1x2 btn1x4 4-14 btn1x8 10-13 btn1x6 14-4 btn1x4 13-10 btn1x2"},
      {"Swap_Move2", true,
       "3-10 btn1 1-9 btn1x2 7-12 btn1x3 5-11 btn1x6 10-3 btn1x2 9-1 btn1x7 3-10 btn1x2 12-7 btn1x6 "
       "7-12 btn1x2 10-3 btn1x7 1-9 3-10 btn1x2 11-5 btn1x6 5-11 btn1 9-1 11-5 btn1 10-3 12-7"},
      {"Swap_Move_G4_L11", true,
       "3-9 2-3 1-10 4-8 btn1 10-1 1-2 5-4 btn1 4-8 btn1 10-1 6-5 5-4 btn2 7-6 btn1 4-8 btn1 8-4 "
       "4-5 btn1 8-4"},
      {"Swap_Move_G4_L2", false,
       "3-6 5-7 btn1x6 1-13 btn1x2 2-4 4-8"},
      {"Swap_Move_G4_L3", true,
       "1-15 4-16 btn1x5 3-10 5-12 btn1x5 12-5 btn1 10-3 6-13 btn1x4 7-11 btn1x5 15-1 16-4 btn1x4 "
       "8-14 btn1x4 14-8 btn1 13-6 11-7 btn1 7-11 btn1 11-7 btn1"},
      {"Swap_Move_G5_L12_P1", true,
       "btn1x10 4-12 btn1x10 10-13 btn1x5 12-4 btn1x2 13-10 btn1x6 btn1x7 4-12 btn1 10-13 btn1x5 "
       "12-4 13-10 btn1x9 btn1x8 4-12 btn1x10 10-13 btn1x5 12-4 btn1x2 13-10 btn1x8 btn1x5 4-12 "
       "btn1 10-13 btn1x5 12-4 13-10 btn1x9 4-12 btn1x7 10-13 btn1x5 12-4 btn1x5 13-10 btn1x7 "
       "btn1x4 4-12 10-13 btn1x5 12-4 btn1 13-10 btn1 btn1x6 4-12 btn1x8 10-13 btn1x5 12-4 btn1x4 "
       "13-10 btn1x10 btn1x5 4-12 btn1x8 10-13 btn1x5 12-4 btn1x4 13-10 btn1x4 4-12 btn1x8 10-13 "
       "btn1x5 12-4 btn1x4 13-10 btn1 btn1x4 4-12 btn1x7 10-13 btn1x5 12-4 btn1x5 13-10 btn1"},
      {"Swap_Move_G5_L12_P2", false,
       "1-10 2-16 6-14 btn2x3 11-12"},
      {"Swap_Move_G5_L13", true,
       "2-14 4-16 btn1x7 14-2 5-11 btn1x7 16-4 6-15 btn1x2 11-5 3-10 btn1x3 15-6 1-9 btn1x7 9-1 "
       "7-12 btn1 12-7 10-3 btn1x5 3-10 btn1 8-13 btn1x5 10-3 13-8 btn1x3 5-11 btn1x6 11-5 btn1 "
       "5-11 btn1 11-5"},
      {"Swap_Move_G5_L3", false,
       "btn1x2 btn2x2 btn4x2 btn1 5-6 btn2x2 btn4x2 btn2 5-6"},
      {"Hand_Rot_Swap_Move_G0_L0", true,
       "btn1x4 4-13 btn1x5 10-14 btn1x6 13-4 btn1x7 14-10 btn1x2 btn1x5 4-13 btn1x3 10-14 btn1x6 "
       "13-4 btn1x9 14-10 btn1 btn1x7 4-13 10-14 btn1x6 13-4 14-10 btn1x11 btn1x8 4-13 btn1x10 "
       "10-14 btn1x6 13-4 btn1x2 14-10 btn1x10 btn1x9 4-13 btn1x8 10-14 btn1x6 13-4 btn1x4 14-10 "
       "btn1x9 btn1x5 4-13 btn1x7 10-14 btn1x6 13-4 btn1x5 14-10 btn1 btn1x4 4-13 btn1x7 10-14 "
       "btn1x6 13-4 btn1x5 14-10 btn1x2"},
      {"Swap_Moveauto_G4_L2", false,
       "a1 a3 a2 a7 btn1 a8 a4 a6 a5"},
      {"swap_path_move_G5_L11", false,
       "2-7 3-6 wheel 3-8 4-7 2-5 wheel 2-7 5-8 3-6 wheel 3-8 wheel 3-6"},
  };
  return t;
}
// clang-format on

// The stored moves of a board in a mode (empty when there are none).
inline std::vector<Move> stored_moves(std::string_view name, bool empty_mode) {
  std::vector<Move> out;
  for (const StoredSolution& s : stored_solutions())
    if (s.name == name && s.empty_mode == empty_mode) {
      if (!parse_moves(s.moves, out)) out.clear();
      break;
    }
  return out;
}

}  // namespace er::swap_move::search
