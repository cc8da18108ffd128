#pragma once
// The clue gate and the success extras of one puzzle copy: plain data, so
// engine-free board records can carry it.
#include <string>

namespace er {

struct PuzzleClue {
  int seen_val = 0;             // 0: no gate; else seen_arr of the board's view must be set
  bool self_puzzle = false;     // for kinds gated on it: set means no gate at all
  std::string need_conditions;  // condition string that must hold too; empty: none
  int saw_another_hint = 0;     // clue flag set on success; 0: none
  std::string iobj_remove;      // items removed on success; empty: none
  std::string iobj_conditions = "0";
};

}  // namespace er
