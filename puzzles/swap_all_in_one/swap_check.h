#pragma once
// The answer check of the configurable swap boards, without any engine:
// which of the tested pieces count as right, and whose glow shows.
#include <string>
#include <vector>

namespace er::swap_all_in_one {

// One tested piece: the slot it stands on and its id ("no": always right;
// "empty": an empty cell, right where the board counts them so; other text
// but "" and "0": a group of interchangeable pieces).
struct TestedPiece {
  int val = 0;
  std::string id;
};

struct CheckResult {
  int count = 0;            // pieces that count as right
  std::vector<int> glows;   // pieces (1-based) whose glow shows, in order
  std::string report;       // every tested piece's slot, each followed by ","
};

// Pieces b1..bK are pieces[0..K-1]; bk must stand on answer[k - 1]. With an
// empty answer nothing counts. `empty_counts`: the id "empty" counts as right.
CheckResult check_pieces(const std::vector<TestedPiece>& pieces, const std::vector<int>& answer, bool empty_counts);

// Parses a comma list of decimal integers (blanks around each allowed);
// false, with `bad` set to the first item that is none, when one is not.
bool read_int_list(const std::string& text, std::vector<int>& out, std::string& bad);

}  // namespace er::swap_all_in_one
