#pragma once
// A built level scene walked the way a player can go through it: from the
// first room, what can be reached, held and solved grows until nothing more
// changes. What the walk does not follow counts as reachable, so that it
// errs towards a level that can be played.
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/class_desc.h"
#include "puzzles/common/clue.h"

namespace er::level_walk {

// A puzzle whose clue the caller knows: its object's path, its component
// type, its clue as the scene gives it and the clue its gate waits for (0: none).
struct Solver {
  std::string path;
  std::string type;
  PuzzleClue clue;
  int gate_clue = 0;
};

// What one walk reached.
struct Reach {
  std::set<int> views;      // opened
  std::set<int> items;      // collected
  std::vector<bool> solved;  // by solver, in the order given
};

class Walk {
 public:
  // `free_clues`: clues that something the walk does not follow sets (held from the start).
  Walk(const Json& doc, const std::vector<Solver>& solvers, const std::set<int>& free_clues);
  ~Walk();
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  // Whether the scene has the first room (Bg1), where play starts.
  bool has_start() const;
  // The views the scene has (zoom<k> of the view container).
  const std::set<int>& views() const;
  // A walk in which solver `blocked` (an index into the solvers) is never solved.
  Reach run(std::optional<std::size_t> blocked = std::nullopt) const;

 private:
  struct Scene;
  std::unique_ptr<Scene> scene_;
};

}  // namespace er::level_walk
