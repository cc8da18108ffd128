#pragma once
// The slot-cycle board without any engine: N pieces on N slots, M buttons
// each owning a closed loop of slots; a press carries every piece on the
// loop one slot on. Solved when enough tested pieces stand right: each on
// its own answer slot, or each on a slot of its group.
#include <string>
#include <string_view>
#include <vector>

#include "puzzles/common/answer_rule.h"
#include "puzzles/common/clue.h"
#include "puzzles/common/loop_walk.h"

namespace er::slot_cycle {

constexpr int kMaxPieces = 25;
constexpr int kMaxButtons = 16;

struct BoardData {
  std::string name;  // the name the board is registered under
  PuzzleClue clue;   // seen_val 0: no clue gate; the items removed on success
  bool colour = false;  // the colour-path variant (button glows, door sound)

  int total_objects = 0;  // N pieces b1..bN on slots 1..N
  int total_buttons = 0;  // M buttons btn1..btnM
  std::vector<std::vector<int>> loops;  // loop of btn<k> at k-1, the first slot repeated at the end

  // The answer rule over pieces 1..tested: exact (ans_arr, the answer slot of
  // piece i at i-1) unless groups are given.
  std::vector<int> ans_arr;
  std::vector<PieceGroup> groups;
  int tested = 0;
  int threshold = 0;   // counted pieces at which the board is solved
  bool commas = true;  // the "ans..." line puts "," after each slot
};

// Every board record, in a fixed order.
const std::vector<BoardData>& level_tables();
const BoardData* find_level(std::string_view name);

// Faults of a record: counts out of range, loops not closed or naming a slot
// twice or out of range, answers or groups that are not a sound rule.
// Empty when the record is sound.
std::vector<std::string> validate(const BoardData& d);

class Board {
 public:
  explicit Board(const BoardData& d) : d_(&d) { reset(); }

  const BoardData& data() const { return *d_; }
  int pieces() const { return d_->total_objects; }
  // The slot a piece stands on (`val`), and its loop-walk mark (`pro`).
  int slot_of(int piece) const { return valid(piece) ? val_[static_cast<std::size_t>(piece)] : 0; }
  int mark(int piece) const { return valid(piece) ? pro_[static_cast<std::size_t>(piece)] : 0; }

  // A press of button k (1..M): the loop walk, its steps listed. False when
  // k names no loop or a step finds no piece.
  bool press(int k, std::vector<LoopStep>& steps);
  bool press(int k) {
    std::vector<LoopStep> s;
    return press(k, s);
  }

  bool stands_right(int piece) const;
  int count() const;
  bool solved() const { return count() >= d_->threshold; }
  // The slots of the tested pieces in piece order, as the check logs them.
  std::string answer_text() const;

  // Every piece back on its own slot, every mark 1.
  void reset();

 private:
  bool valid(int piece) const { return piece >= 1 && piece <= pieces(); }
  const BoardData* d_;
  std::vector<int> val_;
  std::vector<int> pro_;
};

}  // namespace er::slot_cycle
