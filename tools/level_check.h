#pragma once
// Checks the levels of the games menu against the per-level copies. A
// registered name ending in _G<game>_L<level> (the copies, their companions
// and the level gadgets) belongs to that level, and the level scene holds it
// as a component type; a copy made from a record (its PuzzleClue) also needs
// what the record names: its seen_val's view holding it, the clue its gate reads, the views (code<k>),
// items (obj<k>), doors and clues (seen<k>) of its conditions, the items of
// its removal and a step that uses the clue it hands out.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/class_desc.h"
#include "puzzles/common/clue.h"
#include "puzzles/common/puzzle.h"

namespace er::level_check {

// A name that belongs to a level, with its record's clue (nullptr for a
// class registered without a record: a companion, a gadget).
struct Copy {
  std::string name;
  const PuzzleClue* clue = nullptr;
  bool seen_val_switch = false;  // the record's seen_val only switches the gate on (names no view)
  // How its clue gate reads the clue of the view it sits in; unknown: as a
  // seen_val gate that the self_puzzle flag turns off.
  std::optional<PuzzleRules::Gate> gate = std::nullopt;
};

struct LevelRef {
  int game = 0;
  int level = 0;
};
// The game and level of a name's suffix (_G<game>_L<level>, either letter
// maybe lower case, maybe followed by _<more>); nothing when it has none.
std::optional<LevelRef> level_of(std::string_view name);

// Every registered name of game 1 or above (the types must be registered first).
std::vector<Copy> registered_copies();

// One report: the file it is about and what is wrong.
struct Problem {
  std::string file;
  std::string text;
};

// The problems of one level scene (`doc`, read from `file`) of game `game`'s
// level `level`, those of the order a player meets it in included (a view
// never opened, an item found only behind the copy that removes it, a
// removal that waits for another view).
std::vector<Problem> check_level(const std::string& file, const Json& doc, LevelRef level,
                                 const std::vector<Copy>& copies);

// Every level the games menu (content/scenes/main_scene.json) names: a
// missing level of a live game (unless it is blocked), a level file that
// cannot be read, and the problems of each level there is; `levels` (when
// given) counts the level scenes read.
std::vector<Problem> check_content(const std::filesystem::path& content, const std::vector<Copy>& copies,
                                   int* levels = nullptr);

}  // namespace er::level_check
