#pragma once
// Memory-pair boards. Cards "b1".."bN" lie face-down where the scene puts
// them, each with its face picture "ans" (shown at scale 1, hidden at 0)
// and a Property whose `id` is its pair key. A tap turns a card up; a tap on
// a second card turns it up too and, 1 s later, the two stay up as a pair
// (`pro` 1) when their ids are equal, or both turn back. Solved with every
// card paired.
#include <string>
#include <vector>

#include "platform/motion/tween.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Property;

struct MemoryPairsData {
  std::string name;
  PuzzleClue clue;
  int total_objects = 12;
};

// Faults of a record (the card count); empty when sound.
std::vector<std::string> memory_pairs_faults(const MemoryPairsData& d);

// The copies' records.
const std::vector<MemoryPairsData>& memory_pairs_copies();

class FindSame : public Puzzle {
  ER_COMPONENT(FindSame, Puzzle)
 public:
  static constexpr int kMaxCards = 64;

  explicit FindSame(const MemoryPairsData& d);

  const int total_objects;
  // The first and the second card of the turn under way.
  Ref<GameObject> mclip1;
  Ref<GameObject> mclip2;

  static void describe(Describe<FindSame>& d);
  void check_fun() override;
  // The comparison of the two cards turned up.
  void cond_chk();
  void enable_fun() { move = true; }
  void move_enab_fun() { move = true; }

  // Card bi (1..N) below the board, or nullptr.
  GameObject* card(int i) const;
  // A card is turning.
  bool turning() const { return scale_Sequence.is_active() || scale_Sequence2.is_active(); }

 protected:
  void setup() override;
  void click_fun() override;
  void reset_board() override;

 private:
  // Turns a card edge-on, shows or hides its face, and back (1 s).
  Sequence turn(GameObject* c, float face);

  Sequence scale_Sequence;
  Sequence scale_Sequence2;
};

// Registers every copy under its own name; safe to call more than once.
void register_memory_pairs_components();

}  // namespace er
