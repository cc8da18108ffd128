/*
 * Holds the lookup from registered copy names to their clues, and the range check a clue must pass
 * before its copy is registered.
 */
#include "puzzles/common/copies.h"

#include <map>

#include "level/hub/global.h"

namespace er {
namespace {

std::map<std::string, RegisteredClue>& clue_table() {
  static std::map<std::string, RegisteredClue> table;
  return table;
}

}  // namespace

const RegisteredClue* registered_clue(const std::string& name) {
  auto it = clue_table().find(name);
  return it == clue_table().end() ? nullptr : &it->second;
}

// A repeated name replaces its entry; only a pointer to the clue is kept.
void note_registered_clue(const std::string& name, RegisteredClue clue) { clue_table()[name] = clue; }

// Zero passes both tests, as it means no gate and no flag.
std::vector<std::string> clue_faults(const PuzzleClue& c) {
  std::vector<std::string> out;
  if (c.seen_val < 0) out.push_back("seen_val " + std::to_string(c.seen_val) + " below 0");
  if (c.saw_another_hint < 0 || c.saw_another_hint >= Global::kFlagCount)
    out.push_back("saw_another_hint " + std::to_string(c.saw_another_hint) + " out of range");
  return out;
}

}  // namespace er
