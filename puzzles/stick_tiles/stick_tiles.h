#pragma once
// Rotating stick tiles. Tiles "b1".."bN" each hold four stick places
// "l1".."l4" (a place holds a stick while its sprite is shown). A tap on a
// tile first pulls onto it every stick of a neighbouring tile whose place
// touches one of its own, then turns it a quarter turn with its sticks.
// Markers "hit1".."hitM" record, from trigger contacts, whether a stick
// lies on them; the board is solved with every marker covered.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "puzzles/common/copies.h"
#include "puzzles/common/puzzle.h"

namespace er {

class Collider2D;
class Property;

// Neighbour lists of tiles 1..25 (entry 0 unused).
using StickNeighbours = std::array<std::vector<int>, 26>;
// The 5 x 5 board: tiles 1..20 four to a row, 21..25 a fifth column.
const StickNeighbours& stick_neighbours_5x5();
// The 4 x 4 board: tiles 1..16 four to a row.
const StickNeighbours& stick_neighbours_4x4();

struct StickTilesData {
  std::string name;
  PuzzleClue clue;
  int tiles = 25;
  int markers = 0;
  const StickNeighbours* neighbours = nullptr;
};

// Faults of a record (sizes, neighbour numbers); empty when sound.
std::vector<std::string> stick_tiles_faults(const StickTilesData& d);

// The copies' records.
const std::vector<StickTilesData>& stick_tiles_copies();

class Stick_Move : public Puzzle {
  ER_COMPONENT(Stick_Move, Puzzle)
 public:
  explicit Stick_Move(const StickTilesData& d);

  const int total_objects;
  const int marker_count;
  // The tile being turned (its number) and its neighbour list.
  int st = 1;
  std::vector<int> temp_arr;

  static void describe(Describe<Stick_Move>& d);
  void on_enable() override;
  void check_fun() override;
  void move_enab_fun() { move = true; }

  // Class-wide state of a copy: the neighbour lists (entry t for tile t)
  // and the tile being turned.
  struct Shared {
    std::vector<std::vector<int>> main_arr;
    Ref<GameObject> current_mc;
  };
  Shared& shared() const;

  GameObject* tile(int i) const;
  GameObject* segment(int tile, int k) const;
  GameObject* marker(int i) const;
  // Markers whose val is 1.
  int covered() const;

 protected:
  void setup() override;
  bool takes(const GameObject& hit) const override;
  void click_fun() override;
  void reset_board() override;

 private:
  void pull_sticks();

  const StickNeighbours& neighbours_;
  // The frame whose trigger step first sees the colliders of the board as shown.
  std::uint64_t contacts_frame_ = 0;
};

// On every stick place: keeps whether the place held a stick when the board
// first started (Property.pro 1), and puts that back when the view closes.
class Stick_hit : public Component {
  ER_COMPONENT(Stick_hit, Component)
 public:
  void start() override;
  void on_disable() override;
};

// On every marker: Property.val 1 while a stick lies on it, from contacts.
class hit_pro : public Component {
  ER_COMPONENT(hit_pro, Component)
 public:
  void on_trigger_enter_2d(Collider2D& other) override;
  void on_trigger_exit_2d(Collider2D& other) override;
};

// A stick place that holds a stick: a Property "line" and its sprite shown.
bool is_lit_stick(const GameObject& o);

// Registers every copy with its two companions; safe to call more than once.
void register_stick_tiles_components();

}  // namespace er
