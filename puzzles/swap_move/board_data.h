#pragma once
// The per-level record of a slot-graph swap board: its pieces, clue and item
// settings, neighbour graph, loops and answer. Plain data; one record per
// registered board name.
#include <string>
#include <string_view>
#include <vector>

#include "puzzles/common/answer_rule.h"
#include "puzzles/common/clue.h"

namespace er::swap_move {

constexpr int kMaxSlots = 20;  // size of the neighbour table (entries 1..20)
constexpr int kMaxLoops = 4;   // size of the loop table (entries 1..4)

// Which rules beyond the plain board a record uses.
enum class Variant {
  Plain,      // selection, neighbour swaps, loop buttons
  Glow,       // plain, plus a `glow` child lit on each piece that stands right
  HandRot,    // ring that turns carried pieces to their slot's angle, with piece and slot markers
  Levers,     // levers exchanging shown and hidden pieces with a conveyor loop
  Wheel,      // no loops; a wheel button switches between two neighbour graphs
};

// One line of a neighbour table: a slot and the slots next to it.
struct Neighbours {
  int slot = 0;
  std::vector<int> next;
};

using er::PieceGroup;

struct BoardData {
  std::string name;  // the name the board is registered under
  Variant variant = Variant::Plain;

  int total_objects = 0;   // N pieces b1..bN
  int how_many_empty = 0;  // the last E pieces are empty
  int total_buttons = 0;   // K loop buttons btn1..btnK

  PuzzleClue clue;  // the clue gate (seen_val), the further clue and the items removed on success
  bool move_condition = true;  // a swap needs neighbouring slots

  std::vector<Neighbours> neighbours;  // slots not named have none
  std::vector<std::vector<int>> loops; // loop of btn<k> at k-1, the first slot repeated at the end

  // Check: pieces 1..tested must all count. Exact (ans_arr, answer slot of
  // piece i at i-1) unless groups are given.
  std::vector<int> ans_arr;
  int tested = 0;
  std::vector<PieceGroup> groups;

  bool log_seen5 = true;            // log "seen5." with clue flag 5 at start-up
  bool empty_object_default = true; // scene default of empty-piece mode

  // Wheel: the graph in force at odd wheel positions, and the turn per tap.
  std::vector<Neighbours> neighbours_alt;
  int rot_angle = 0;
};

// Every board record, in a fixed order.
const std::vector<BoardData>& level_tables();
// The record registered under `name`, or nullptr.
const BoardData* find_level(std::string_view name);

// Faults of a record: counts out of range, loops not closed or naming a slot
// twice or out of range, neighbours out of range or not symmetric, answers
// out of range. Empty when the record is sound.
std::vector<std::string> validate(const BoardData& d);

}  // namespace er::swap_move
