// Board records, one per registered board name.
#include <set>

#include "puzzles/common/loop_walk.h"
#include "puzzles/swap_move/board_data.h"

namespace er::swap_move {
namespace {

// The slots a..b.
std::vector<int> range(int a, int b) {
  // Both ends are included, so range(1, 8) gives eight slots; b below a gives none. The result is
  // not a closed loop until its first slot is added again.
  std::vector<int> v;
  for (int i = a; i <= b; ++i) v.push_back(i);
  return v;
}

// Each block starts from a fresh BoardData, so a field it leaves unset keeps the header's default,
// such as log_seen5 = true.
std::vector<BoardData> build() {
  std::vector<BoardData> t;
  auto add = [&t](BoardData d) { t.push_back(std::move(d)); };

  // Game 1.
  {
    BoardData d;
    d.name = "Swap_Move_G1_L18";
    d.total_objects = 8, d.how_many_empty = 0, d.total_buttons = 2;
    d.clue.seen_val = 10, d.clue.iobj_remove = "13", d.clue.iobj_conditions = "0";
    // The two loops share no slot, so the link between 1 and 6 is the one way for a piece to
    // change rings.
    d.neighbours = {{1, {6}}, {6, {1}}};
    // A loop's place in this list picks its button: {5, 6, 7, 5}, a ring of three slots, turns
    // with btn1, and the five-slot ring with btn2.
    d.loops = {{5, 6, 7, 5}, {1, 8, 3, 2, 4, 1}};
    // Read by piece, not by slot: piece 1 belongs on slot 6, piece 2 on slot 3 and piece 8 on slot
    // 1.
    d.ans_arr = {6, 3, 5, 8, 7, 2, 4, 1};
    d.tested = 8;
    add(d);
  }
  {
    BoardData d;
    d.name = "Swap_Move_G1_L20";
    d.total_objects = 9, d.how_many_empty = 0, d.total_buttons = 3;
    d.clue.seen_val = 13, d.clue.iobj_remove = "26", d.clue.iobj_conditions = "0";
    d.neighbours = {{2, {7}}, {7, {2}}};
    // These loops overlap, so the buttons alone can pass pieces between rings: loops 1 and 2 share
    // slots 1 and 4, loops 1 and 3 share slots 8 and 9. Slot 7 is in no loop and is reached
    // through slot 2.
    d.loops = {{3, 4, 1, 9, 8, 3}, {4, 5, 1, 4}, {8, 9, 2, 6, 8}};
    d.ans_arr = {9, 7, 1, 5, 3, 2, 6, 8, 4};
    d.tested = 9;
    add(d);
  }
  {
    BoardData d;
    d.name = "Swap_Move_G1_L3";
    d.total_objects = 10, d.how_many_empty = 0, d.total_buttons = 1;
    d.clue.seen_val = 2, d.clue.iobj_remove = "17", d.clue.iobj_conditions = "code2";
    d.neighbours = {{1, {5}}, {2, {5}}, {3, {6}}, {4, {6}}, {5, {1, 8, 2}},
                    {6, {3, 10, 4}}, {8, {5}}, {10, {6}}};
    d.loops = {{7, 8, 9, 10, 7}};
    d.tested = 10;
    // Each group gives a first piece, a last piece and the slots they may fill: pieces 1 to 4 may
    // stand on slots 7 to 10 in any order. Together the groups cover all ten pieces and all ten
    // slots once, so no ans_arr is needed.
    d.groups = {{1, 4, {7, 8, 9, 10}}, {5, 7, {1, 2, 5}}, {8, 10, {3, 4, 6}}};
    add(d);
  }
  {
    BoardData d;
    d.name = "Swap_Move_G1_L4";
    d.total_objects = 12, d.how_many_empty = 0, d.total_buttons = 2;
    d.clue.seen_val = 7, d.clue.iobj_remove = "22", d.clue.iobj_conditions = "code7";
    d.neighbours = {{1, {12}}, {2, {6}}, {6, {2}}, {12, {1}}};
    d.loops = {{12, 11, 4, 6, 5, 3, 12}, {1, 7, 8, 2, 9, 10, 1}};
    d.tested = 12;
    // These are the slot sets of the two loops, so a change to a loop's slots needs the same
    // change here.
    d.groups = {{1, 6, {3, 4, 5, 6, 11, 12}}, {7, 12, {1, 2, 7, 8, 9, 10}}};
    add(d);
  }
  {
    BoardData d;
    d.name = "Swap_Move_G1_L6";
    d.total_objects = 16, d.how_many_empty = 0, d.total_buttons = 4;
    d.clue.seen_val = 8, d.clue.iobj_remove = "28", d.clue.iobj_conditions = "code8";
    // The links string the four separate loops into a chain: 5-9 joins loops 1 and 2, 8-10 joins 1
    // and 4, and 7-12 joins 4 and 3.
    d.neighbours = {{5, {9}}, {7, {12}}, {8, {10}}, {9, {5}}, {10, {8}}, {12, {7}}};
    d.loops = {{1, 8, 13, 5, 1}, {9, 14, 11, 3, 9}, {15, 12, 2, 6, 15}, {10, 4, 7, 16, 10}};
    d.tested = 16;
    // Groups do not follow loop order: pieces 1 to 4 belong on loop 3, 5 to 8 on loop 2, 9 to 12
    // on loop 1 and 13 to 16 on loop 4.
    d.groups = {{1, 4, {2, 6, 12, 15}},
                {5, 8, {3, 9, 11, 14}},
                {9, 12, {1, 5, 8, 13}},
                {13, 16, {4, 7, 10, 16}}};
    add(d);
  }
  {
    BoardData d;
    d.name = "Swap_Move_G1_L8";
    d.total_objects = 13, d.how_many_empty = 0, d.total_buttons = 1;
    d.clue.seen_val = 11, d.clue.iobj_remove = "20", d.clue.iobj_conditions = "code11";
    d.neighbours = {{5, {12, 13}}, {8, {10, 11}}, {10, {8}}, {11, {8}}, {12, {5}}, {13, {5}}};
    d.loops = {{1, 2, 3, 6, 4, 5, 7, 8, 9, 1}};
    d.tested = 13;
    d.groups = {{1, 3, {5, 12, 13}}, {4, 6, {8, 10, 11}}, {7, 13, {1, 2, 3, 4, 6, 7, 9}}};
    add(d);
  }
  {
    BoardData d;
    d.name = "Swap_Move_G1_L9";
    d.total_objects = 16, d.how_many_empty = 0, d.total_buttons = 2;
    d.clue.seen_val = 9, d.clue.iobj_remove = "20", d.clue.iobj_conditions = "code9";
    d.neighbours = {{3, {15}}, {15, {3}}};
    d.loops = {{1, 2, 3, 4, 5, 6, 7, 8, 1}, {9, 10, 11, 12, 13, 14, 15, 16, 9}};
    d.tested = 16;
    // The halves cross over: pieces 1 to 8 belong on the second loop and 9 to 16 on the first,
    // with 3-15 as the one link.
    d.groups = {{1, 8, range(9, 16)}, {9, 16, range(1, 8)}};
    add(d);
  }

  // Games 3 and 4, and the unsuffixed boards.
  {
    BoardData d;
    d.name = "Swap_Move_G3_L1";
    d.total_objects = 15, d.how_many_empty = 6, d.total_buttons = 4;
    d.clue.seen_val = 12, d.clue.iobj_remove = "12", d.clue.iobj_conditions = "code12";
    d.neighbours = {{3, {10}}, {10, {3}}};
    // Two rings, each listed in both directions: btn1 and btn2 turn the nine-slot ring opposite
    // ways, btn3 and btn4 the six-slot one. An edit to one list needs the reversed edit in its
    // partner.
    d.loops = {{1, 2, 3, 9, 11, 12, 13, 14, 15, 1},
               {1, 15, 14, 13, 12, 11, 9, 3, 2, 1},
               {10, 4, 5, 6, 7, 8, 10},
               {10, 8, 7, 6, 5, 4, 10}};
    // The nine targets are exactly the slots of the large ring, which leaves the small ring to the
    // empty pieces 10 to 15.
    d.ans_arr = {12, 11, 9, 13, 14, 3, 15, 2, 1};
    d.tested = 9;
    add(d);
  }
  // Sixteen slots: eight outer slots each paired with a slot of one loop.
  const std::vector<Neighbours> paired_ring = {
      {1, {9}},  {2, {14}}, {3, {10}}, {4, {16}}, {5, {11}}, {6, {15}}, {7, {12}}, {8, {13}},
      {9, {1}},  {10, {3}}, {11, {5}}, {12, {7}}, {13, {8}}, {14, {2}}, {15, {6}}, {16, {4}}};
  {
    BoardData d;
    d.name = "Swap_Move";
    d.total_objects = 16, d.how_many_empty = 4, d.total_buttons = 1;
    d.clue.seen_val = 5, d.clue.iobj_remove = "9", d.clue.iobj_conditions = "0";
    // Swap_Move_G5_L13 below uses the same table, so an edit to paired_ring changes both boards.
    d.neighbours = paired_ring;
    d.loops = {{9, 14, 10, 16, 11, 15, 12, 13, 9}};
    d.ans_arr = {15, 8, 6, 7, 4, 16, 3, 13, 14, 2, 5, 1};
    d.tested = 12;
    add(d);
  }
  {
    BoardData d;
    d.name = "Swap_Move1";
    d.total_objects = 14, d.how_many_empty = 3, d.total_buttons = 1;
    d.clue.seen_val = 11, d.clue.iobj_remove = "22", d.clue.iobj_conditions = "";
    d.neighbours = {{4, {14}}, {10, {13}}, {13, {10}}, {14, {4}}};
    d.loops = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}};
    // With 14 pieces and 3 empty, the real ones are 1 to 11; the twelfth entry wants empty piece
    // 12 on slot 11.
    d.ans_arr = {1, 5, 2, 10, 4, 6, 7, 8, 3, 12, 9, 11};
    d.tested = 12;  // takes in the empty piece 12
    d.log_seen5 = false;
    add(d);
  }
  {
    BoardData d;
    d.name = "Swap_Move2";
    d.total_objects = 12, d.how_many_empty = 4, d.total_buttons = 1;
    d.clue.seen_val = 16, d.clue.iobj_remove = "22", d.clue.iobj_conditions = "";
    d.neighbours = {{1, {9}}, {3, {10}}, {5, {11}}, {7, {12}},
                    {9, {1}}, {10, {3}}, {11, {5}}, {12, {7}}};
    d.loops = {{1, 2, 3, 4, 5, 6, 7, 8, 1}};
    d.ans_arr = {1, 7, 6, 8, 3, 4, 5, 2};
    d.tested = 8;
    d.log_seen5 = false;
    add(d);
  }
  {
    BoardData d;
    d.name = "Swap_Move_G4_L11";
    d.total_objects = 10, d.how_many_empty = 4, d.total_buttons = 2;
    d.clue.seen_val = 16, d.clue.iobj_remove = "15", d.clue.iobj_conditions = "code16";
    // Two chains, 10-1-2-3-9 and 8-4-5-6-7. Their ends are joined by the two loops below, not by
    // neighbour links.
    d.neighbours = {{1, {10, 2}}, {2, {1, 3}}, {3, {9, 2}}, {4, {8, 5}}, {5, {4, 6}},
                    {6, {5, 7}},  {7, {6}},    {8, {4}},    {9, {3}},    {10, {1}}};
    // A loop of two slots makes its button exchange two pieces, here those on 8 and 10.
    d.loops = {{8, 10, 8}, {7, 9, 7}};
    d.ans_arr = {5, 3, 6, 2, 1, 4};
    d.tested = 6;
    add(d);
  }
  {
    BoardData d;
    d.name = "Swap_Move_G4_L2";
    d.total_objects = 13, d.how_many_empty = 0, d.total_buttons = 1;
    d.clue.seen_val = 18, d.clue.iobj_remove = "14", d.clue.iobj_conditions = "code18";
    d.neighbours = {{1, {13}}, {2, {4}}, {3, {6}}, {4, {8, 2}}, {5, {7}},
                    {6, {3}},  {7, {5}}, {8, {4}}, {13, {1}}};
    d.loops = {{3, 9, 13, 12, 4, 11, 5, 10, 3}};
    d.tested = 13;
    // A group of one works as an exact answer: piece 1 must stand on slot 2.
    d.groups = {{1, 1, {2}}, {2, 5, {1, 6, 7, 8}}, {6, 13, {3, 4, 5, 9, 10, 11, 12, 13}}};
    add(d);
  }
  {
    BoardData d;
    d.name = "Swap_Move_G4_L3";
    d.variant = Variant::Glow;
    d.total_objects = 16, d.how_many_empty = 4, d.total_buttons = 1;
    d.clue.seen_val = 0, d.clue.iobj_remove = "", d.clue.iobj_conditions = "0";
    d.neighbours = {{1, {15}}, {2, {9}},  {3, {10}}, {4, {16}}, {5, {12}}, {6, {13}},
                    {7, {11}}, {8, {14}}, {9, {2}},  {10, {3}}, {11, {7}}, {12, {5}},
                    {13, {6}}, {14, {8}}, {15, {1}}, {16, {4}}};
    d.loops = {{15, 10, 16, 12, 13, 11, 14, 9, 15}};
    d.ans_arr = {9, 2, 1, 8, 3, 10, 4, 7, 6, 5, 11, 12};
    d.tested = 12;
    add(d);
  }

  // Game 5.
  {
    BoardData d;
    d.name = "Swap_Move_G5_L12_P1";
    d.total_objects = 13, d.how_many_empty = 2, d.total_buttons = 1;
    d.clue.seen_val = 8, d.clue.iobj_remove = "6", d.clue.iobj_conditions = "0";
    d.neighbours = {{4, {12}}, {10, {13}}, {12, {4}}, {13, {10}}};
    d.loops = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1}};
    d.ans_arr = {9, 11, 10, 8, 1, 5, 3, 2, 7, 4, 6};
    d.tested = 11;
    add(d);
  }
  {
    BoardData d;
    d.name = "Swap_Move_G5_L12_P2";
    d.total_objects = 16, d.how_many_empty = 0, d.total_buttons = 2;
    d.clue.seen_val = 28, d.clue.iobj_remove = "32", d.clue.iobj_conditions = "0";
    d.neighbours = {{1, {10}}, {2, {16}}, {6, {14}}, {10, {1}},
                    {11, {12}}, {12, {11}}, {14, {6}}, {16, {2}}};
    d.loops = {{10, 7, 11, 5, 14, 4, 16, 3, 10}, {1, 9, 12, 13, 6, 15, 2, 8, 1}};
    d.tested = 16;
    d.groups = {{1, 8, {3, 4, 5, 7, 10, 11, 14, 16}}, {9, 16, {1, 2, 6, 8, 9, 12, 13, 15}}};
    add(d);
  }
  {
    BoardData d;
    d.name = "Swap_Move_G5_L13";
    d.total_objects = 16, d.how_many_empty = 4, d.total_buttons = 1;
    d.clue.seen_val = 5, d.clue.iobj_remove = "33", d.clue.iobj_conditions = "0";
    d.neighbours = paired_ring;
    d.loops = {{9, 14, 10, 16, 11, 15, 12, 13, 9}};
    d.ans_arr = {15, 8, 6, 7, 4, 16, 3, 13, 14, 2, 5, 1};
    d.tested = 12;
    add(d);
  }
  {
    BoardData d;
    d.name = "Swap_Move_G5_L3";
    d.total_objects = 9, d.how_many_empty = 0, d.total_buttons = 4;
    d.clue.seen_val = 12, d.clue.iobj_remove = "18", d.clue.iobj_conditions = "0";
    d.neighbours = {{5, {6}}, {6, {5}}};
    // Slots 2, 4 and 7 each lie in three of the four loops, so turning one ring disturbs the
    // others.
    d.loops = {{8, 9, 4, 7, 3, 8}, {7, 2, 6, 7}, {7, 4, 2, 7}, {4, 1, 2, 4}};
    d.ans_arr = {7, 3, 5, 8, 1, 4, 9, 2, 6};
    d.tested = 9;
    add(d);
  }

  // Variants.
  {
    BoardData d;
    d.name = "Hand_Rot_Swap_Move_G0_L0";
    d.variant = Variant::HandRot;
    d.total_objects = 14, d.how_many_empty = 2, d.total_buttons = 2;
    d.clue.seen_val = 0, d.clue.iobj_remove = "", d.clue.iobj_conditions = "0";
    d.neighbours = {{4, {13}}, {10, {14}}, {13, {4}}, {14, {10}}};
    // The second list is the first ring backwards. range(1, 12) stops at 12, so the next line adds
    // the closing 1.
    d.loops = {range(1, 12), {1, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}};
    d.loops[0].push_back(1);
    d.ans_arr = {11, 10, 9, 8, 7, 6, 5, 4, 3, 12, 2, 1};
    d.tested = 12;
    add(d);
  }
  {
    BoardData d;
    d.name = "Swap_Moveauto_G4_L2";
    d.variant = Variant::Levers;
    d.total_objects = 16, d.how_many_empty = 0, d.total_buttons = 1;
    d.clue.seen_val = 0, d.clue.iobj_remove = "", d.clue.iobj_conditions = "0";
    // Pairs slot n with slot n + 8 in both directions, from 1 with 9 to 8 with 16, since validate
    // wants links listed from both ends.
    for (int n = 1; n <= 8; ++n) d.neighbours.push_back({n, {n + 8}});
    for (int n = 1; n <= 8; ++n) d.neighbours.push_back({n + 8, {n}});
    d.loops = {{9, 10, 11, 12, 13, 14, 15, 16, 9}};
    d.tested = 8;  // pieces 1..8 carried by the last conveyor run
    d.log_seen5 = false;
    add(d);
  }
  {
    BoardData d;
    d.name = "swap_path_move_G5_L11";
    d.variant = Variant::Wheel;
    d.total_objects = 8, d.how_many_empty = 0, d.total_buttons = 1;
    d.clue.seen_val = 0, d.clue.iobj_remove = "", d.clue.iobj_conditions = "0";
    // Together the two graphs make one ring, 1-4-7-2-5-8-3-6-1, whose links alternate between
    // them. In either graph a slot has a single partner, so a piece gets further round by a swap,
    // a wheel turn and another swap.
    d.neighbours = {{1, {4}}, {2, {7}}, {3, {6}}, {4, {1}}, {5, {8}}, {6, {3}}, {7, {2}}, {8, {5}}};
    d.neighbours_alt = {{1, {6}}, {2, {5}}, {3, {8}}, {4, {7}}, {5, {2}}, {6, {1}}, {7, {4}}, {8, {3}}};
    d.ans_arr = {1, 4, 8, 2, 7, 5, 6, 3};
    d.tested = 8;
    d.rot_angle = -45;
    d.empty_object_default = false;
    add(d);
  }
  return t;
}

// Appends the faults of one graph to out; `what` tells the two graphs of a wheel record apart.
// Links are gathered as directed pairs and compared at the end, because the reverse of a link may
// be listed later.
void check_graph(const BoardData& d, const std::vector<Neighbours>& g, const char* what,
                 std::vector<std::string>& out) {
  const int n = d.total_objects;
  std::set<std::pair<int, int>> edges;
  std::set<int> named;
  for (const auto& e : g) {
    if (e.slot < 1 || e.slot > n) {
      out.push_back(std::string(what) + ": slot " + std::to_string(e.slot) + " out of range");
      continue;
    }
    if (!named.insert(e.slot).second)
      out.push_back(std::string(what) + ": slot " + std::to_string(e.slot) + " listed twice");
    for (int t : e.next) {
      if (t < 1 || t > n)
        out.push_back(std::string(what) + ": slot " + std::to_string(e.slot) + " names " + std::to_string(t));
      else
        edges.insert({e.slot, t});
    }
  }
  // If slot 5 lists 6 but 6 does not list 5, the pair (5, 6) finds no (6, 5) and is reported.
  for (auto [a, b] : edges)
    if (!edges.count({b, a}))
      out.push_back(std::string(what) + ": " + std::to_string(a) + " lists " + std::to_string(b) +
                    " but not the reverse");
}

}  // namespace

const std::vector<BoardData>& level_tables() {
  // Built on the first call and kept until the program ends, so pointers handed out by find_level
  // stay valid.
  static const std::vector<BoardData> t = build();
  return t;
}

const BoardData* find_level(std::string_view name) {
  for (const auto& d : level_tables())
    if (d.name == name) return &d;
  return nullptr;
}

// Carries on after a fault, so the caller gets the full list from one call.
std::vector<std::string> validate(const BoardData& d) {
  std::vector<std::string> out;
  const int n = d.total_objects;
  if (n < 1 || n > kMaxSlots) out.push_back("total_objects " + std::to_string(n) + " out of range");
  if (d.how_many_empty < 0 || d.how_many_empty > n) out.push_back("how_many_empty out of range");
  if (d.total_buttons < 0 || d.total_buttons > kMaxLoops) out.push_back("total_buttons out of range");
  // A wheel record is exempt because its one button turns the wheel and it has no loops.
  if (d.variant != Variant::Wheel && static_cast<int>(d.loops.size()) != d.total_buttons)
    out.push_back("loop count differs from total_buttons");
  check_graph(d, d.neighbours, "neighbours", out);
  if (d.variant == Variant::Wheel) check_graph(d, d.neighbours_alt, "second graph", out);
  for (std::size_t k = 0; k < d.loops.size(); ++k) {
    for (auto& f : loop_faults(d.loops[k], n, "loop " + std::to_string(k + 1))) out.push_back(std::move(f));
  }
  if (d.tested < 1 || d.tested > n) out.push_back("tested count out of range");
  // Grouped records and the lever board may leave ans_arr empty, so it is not checked for them.
  if (d.groups.empty() && d.variant != Variant::Levers) {
    // Hand_Rot_Swap_Move::count_right reads one entry per tested piece, so a short list would be
    // read past its end. A longer list is accepted.
    if (static_cast<int>(d.ans_arr.size()) < d.tested) out.push_back("answer shorter than the tested pieces");
    for (int a : d.ans_arr)
      if (a < 1 || a > n) out.push_back("answer slot " + std::to_string(a) + " out of range");
  }
  for (const auto& g : d.groups) {
    if (g.first < 1 || g.last > n || g.first > g.last) out.push_back("group pieces out of range");
    for (int s : g.slots)
      if (s < 1 || s > n) out.push_back("group slot " + std::to_string(s) + " out of range");
  }
  return out;
}

}  // namespace er::swap_move
