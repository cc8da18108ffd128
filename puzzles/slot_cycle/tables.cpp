// Board records, one per registered board name: the exact-answer boards,
// the group-answer boards and the colour-path boards.
#include "puzzles/slot_cycle/board.h"

namespace er::slot_cycle {
namespace {

// Starts a record with the values that nearly all boards share; the caller then adds loops and
// exactly one kind of answer, ans_arr or groups. The threshold is passed apart from the piece
// count because some boards ask for fewer matches than they have pieces: 16 pieces with a
// threshold of 4, or 25 with 5.
BoardData board(const char* name, int pieces, int buttons, int threshold) {
  BoardData d;
  d.name = name;
  d.total_objects = pieces;
  d.total_buttons = buttons;
  // Assumes that all pieces are tested. A record whose ans_arr is shorter than its piece count has
  // to lower this afterwards to the length of ans_arr.
  d.tested = pieces;
  d.threshold = threshold;
  d.clue.iobj_conditions = "";
  return d;
}

// Builds the records in three runs: exact answers (ans_arr), group answers (groups), then colour
// boards, which use ans_arr again. In each record the number of loops equals the button count, and
// slot and piece numbers count from 1.
std::vector<BoardData> build() {
  std::vector<BoardData> t;
  {
    BoardData d = board("move_puzzle1_G1_L16", 6, 3, 6);
    // A loop repeats its first slot at the end to close the ring, so {1, 4, 2, 5, 1} has four
    // slots: 1 goes to 4, 4 to 2, 2 to 5 and 5 back to 1. {6, 1, 6} is a plain swap. Dropping the
    // closing number would lose the last step.
    d.loops = {{1, 4, 2, 5, 1}, {6, 1, 6}, {2, 3, 2}};
    d.ans_arr = {5, 4, 6, 2, 1, 3};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "22";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G3_L9", 9, 12, 9);
    // Columns down, columns up, rows forward, rows backward on a 3 by 3 numbering. Each loop has
    // its reverse three places further on, in the same half of the list: {1, 4, 7, 1} and {7, 4,
    // 1, 7}, so one press can undo another.
    d.loops = {{1, 4, 7, 1}, {2, 5, 8, 2}, {3, 6, 9, 3}, {7, 4, 1, 7}, {8, 5, 2, 8}, {9, 6, 3, 9}, {1, 2, 3, 1}, {4, 5, 6, 4}, {7, 8, 9, 7}, {3, 2, 1, 3}, {6, 5, 4, 6}, {9, 8, 7, 9}};
    d.ans_arr = {2, 6, 1, 9, 4, 5, 3, 7, 8};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "36";
    d.clue.iobj_conditions = "code17";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G4_L1", 16, 9, 4);
    d.loops = {{2, 14, 5, 15, 2}, {14, 1, 11, 5, 14}, {1, 10, 9, 11, 1}, {15, 5, 16, 4, 15}, {5, 11, 6, 16, 5}, {11, 9, 12, 6, 11}, {4, 16, 8, 3, 4}, {16, 6, 13, 8, 16}, {6, 12, 7, 13, 6}};
    d.ans_arr = {6, 16, 11, 5};
    // Only four of the 16 pieces are tested, matching the four entries of ans_arr and the
    // threshold of 4; these three must change together.
    d.tested = 4;
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "30";
    d.clue.iobj_conditions = "code21";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G4_L2", 9, 6, 9);
    // Rows run forward and columns upward, with no reverse loops, so a press is undone by pressing
    // the same button twice more. Three-slot loops make only even rearrangements: an answer that
    // differs from the start by a single swap could never be reached. The answer here is one cycle
    // of nine, which is even.
    d.loops = {{1, 2, 3, 1}, {4, 5, 6, 4}, {7, 8, 9, 7}, {9, 6, 3, 9}, {8, 5, 2, 8}, {7, 4, 1, 7}};
    d.ans_arr = {9, 1, 2, 3, 4, 5, 6, 7, 8};
    d.clue.seen_val = 0;
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G5_L1", 9, 4, 9);
    // Slot 7 lies on all four loops and each other slot on just one, so pieces change loops only
    // through slot 7. All loops have three slots, so a new answer must again be an even
    // rearrangement.
    d.loops = {{1, 9, 7, 1}, {5, 6, 7, 5}, {3, 7, 8, 3}, {7, 4, 2, 7}};
    d.ans_arr = {5, 8, 3, 6, 4, 2, 7, 9, 1};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "22";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G5_L2", 8, 4, 8);
    // Three-slot loops again, so the answer must be even: it is a cycle of six (1, 8, 4, 7, 5, 3)
    // together with the swap of 2 and 6, two odd parts that make an even whole.
    d.loops = {{7, 8, 6, 7}, {3, 2, 8, 3}, {8, 2, 5, 8}, {4, 1, 2, 4}};
    d.ans_arr = {8, 6, 1, 7, 3, 2, 5, 4};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "21";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G5_L11", 9, 8, 9);
    // Slot 2 is the hub of all eight loops, and each outer slot is shared by two of them.
    d.loops = {{9, 2, 6, 9}, {7, 2, 9, 7}, {7, 1, 2, 7}, {1, 8, 2, 1}, {8, 3, 2, 8}, {3, 4, 2, 3}, {4, 5, 2, 4}, {5, 6, 2, 5}};
    d.ans_arr = {9, 2, 7, 5, 6, 3, 8, 4, 1};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "6";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G5_L19", 12, 5, 12);
    // Four swaps of neighbouring slots and one ring through all twelve. The swaps make odd
    // rearrangements possible, unlike on boards with three-slot loops only.
    d.loops = {{2, 3, 2}, {12, 11, 12}, {5, 6, 5}, {8, 9, 8}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}};
    d.ans_arr = {6, 9, 8, 1, 4, 7, 3, 11, 12, 2, 10, 5};
    d.clue.seen_val = 1;
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G6_L2", 6, 3, 6);
    // Slots 2, 4 and 5 each join two loops; 1, 3 and 6 lie on one loop each.
    d.loops = {{1, 2, 5, 1}, {2, 3, 4, 2}, {5, 4, 6, 5}};
    d.ans_arr = {2, 6, 5, 1, 3, 4};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "18";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G8_L9", 9, 12, 9);
    // The same twelve loops as move_puzzle1_G3_L9 in another order. The order decides which button
    // gets which loop, so the two lists can't be swapped.
    d.loops = {{3, 2, 1, 3}, {6, 5, 4, 6}, {9, 8, 7, 9}, {1, 2, 3, 1}, {4, 5, 6, 4}, {7, 8, 9, 7}, {7, 4, 1, 7}, {8, 5, 2, 8}, {9, 6, 3, 9}, {1, 4, 7, 1}, {2, 5, 8, 2}, {3, 6, 9, 3}};
    d.ans_arr = {4, 5, 3, 1, 2, 6, 7, 8, 9};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "20";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1", 24, 12, 24);
    // Loops 1, 2 and 12 are three rings of eight slots, and loop 11 is loop 2 reversed. The eight
    // three-slot loops each take one slot from every ring and so carry pieces between them.
    d.loops = {{1, 9, 17, 2, 10, 3, 18, 4, 1}, {19, 5, 11, 20, 12, 21, 13, 6, 19}, {1, 19, 14, 1}, {9, 5, 22, 9}, {17, 11, 7, 17}, {2, 20, 15, 2}, {23, 12, 10, 23}, {8, 21, 3, 8}, {24, 13, 18, 24}, {16, 6, 4, 16}, {6, 13, 21, 12, 20, 11, 5, 19, 6}, {16, 24, 8, 23, 15, 7, 22, 14, 16}};
    // A group is a first and last number and a list as long as that range: 1 to 8 with eight
    // slots, here those of loop 1. The ranges follow on without gaps, and the lists together name
    // each slot once; an edit has to keep both true.
    d.groups = {{1, 8, {1, 2, 3, 4, 9, 10, 17, 18}}, {9, 16, {5, 6, 11, 12, 13, 19, 20, 21}}, {17, 24, {7, 8, 14, 15, 16, 22, 23, 24}}};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "44";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G1_L2", 9, 4, 9);
    // Slot 2 lies on all four loops.
    d.loops = {{1, 5, 2, 4, 1}, {5, 7, 9, 2, 5}, {4, 2, 6, 8, 4}, {2, 9, 3, 6, 2}};
    d.groups = {{1, 3, {2, 4, 9}}, {4, 6, {1, 5, 7}}, {7, 9, {3, 6, 8}}};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "22";
    d.clue.iobj_conditions = "code10";
    d.commas = false;
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G1_L4", 10, 5, 10);
    d.loops = {{1, 8, 2, 1}, {8, 4, 6, 8}, {9, 2, 5, 9}, {2, 6, 10, 2}, {6, 7, 3, 6}};
    d.groups = {{1, 3, {3, 5, 10}}, {4, 6, {1, 4, 8}}, {7, 10, {2, 6, 7, 9}}};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "8";
    d.clue.iobj_conditions = "code5";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G1_L5", 16, 8, 16);
    d.loops = {{1, 8, 12, 13, 1}, {9, 2, 14, 5, 9}, {7, 15, 3, 10, 7}, {16, 11, 6, 4, 16}, {1, 9, 7, 16, 1}, {8, 2, 15, 11, 8}, {12, 14, 3, 6, 12}, {13, 5, 10, 4, 13}};
    // These lists are the slots of loops 8, 6, 7 and 5, in that order.
    d.groups = {{1, 4, {4, 5, 10, 13}}, {5, 8, {2, 8, 11, 15}}, {9, 12, {3, 6, 12, 14}}, {13, 16, {1, 7, 9, 16}}};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "11";
    d.clue.iobj_conditions = "code6";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G1_L6", 16, 5, 16);
    // The first four loops share no slot; the fifth takes one slot from each and is the only way
    // between them.
    d.loops = {{2, 15, 10, 6, 2}, {1, 8, 9, 5, 1}, {12, 14, 4, 7, 12}, {16, 11, 13, 3, 16}, {9, 12, 11, 10, 9}};
    d.groups = {{1, 4, {2, 6, 10, 15}}, {5, 8, {3, 11, 13, 16}}, {9, 12, {4, 7, 12, 14}}, {13, 16, {1, 5, 8, 9}}};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "9";
    d.clue.iobj_conditions = "code11";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G1_L7", 13, 6, 13);
    d.loops = {{1, 2, 6, 1}, {7, 12, 3, 7}, {9, 6, 5, 9}, {6, 10, 13, 6}, {10, 3, 8, 10}, {3, 11, 4, 3}};
    d.groups = {{1, 4, {4, 5, 8, 13}}, {5, 8, {1, 2, 7, 12}}, {9, 13, {3, 6, 9, 10, 11}}};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "35";
    d.clue.iobj_conditions = "code15";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G1_L9", 7, 3, 7);
    d.loops = {{4, 6, 2, 7, 4}, {4, 5, 6, 4}, {5, 1, 3, 6, 5}};
    d.groups = {{1, 2, {1, 3}}, {3, 4, {2, 7}}, {5, 7, {4, 5, 6}}};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "28";
    d.clue.iobj_conditions = "code2";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G1_L13", 11, 3, 11);
    d.loops = {{1, 8, 11, 5, 9, 1}, {4, 7, 3, 6, 11, 4}, {11, 6, 2, 10, 5, 11}};
    d.groups = {{1, 3, {3, 4, 7}}, {4, 6, {1, 8, 9}}, {7, 11, {2, 5, 6, 10, 11}}};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "14";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G1_L14", 14, 3, 14);
    // Slots 5 and 12 lie on the third loop only, and they form the short last group.
    d.loops = {{1, 14, 6, 3, 11, 10, 1}, {7, 4, 9, 2, 8, 13, 7}, {6, 13, 8, 5, 12, 3, 6}};
    d.groups = {{1, 6, {1, 3, 6, 10, 11, 14}}, {7, 12, {2, 4, 7, 8, 9, 13}}, {13, 14, {5, 12}}};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "22";
    d.clue.iobj_conditions = "code11";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G1_L20", 20, 9, 20);
    // Loops 1 to 4 are the four groups; each of the other five takes one slot from every group.
    d.loops = {{1, 6, 16, 11, 17, 1}, {12, 18, 7, 2, 13, 12}, {19, 14, 20, 8, 3, 19}, {9, 4, 15, 5, 10, 9}, {1, 12, 19, 9, 1}, {6, 18, 14, 4, 6}, {16, 7, 20, 15, 16}, {11, 2, 8, 5, 11}, {17, 13, 3, 10, 17}};
    d.groups = {{1, 5, {1, 6, 11, 16, 17}}, {6, 10, {2, 7, 12, 13, 18}}, {11, 15, {3, 8, 14, 19, 20}}, {16, 20, {4, 5, 9, 10, 15}}};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "29";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G3_L18", 16, 8, 16);
    d.loops = {{1, 5, 9, 13, 1}, {16, 2, 6, 10, 16}, {11, 15, 3, 7, 11}, {8, 12, 14, 4, 8}, {8, 11, 16, 1, 8}, {12, 15, 2, 5, 12}, {14, 3, 6, 9, 14}, {4, 7, 10, 13, 4}};
    d.groups = {{1, 4, {8, 11, 12, 15}}, {5, 8, {1, 2, 5, 16}}, {9, 12, {3, 4, 7, 14}}, {13, 16, {6, 9, 10, 13}}};
    d.clue.seen_val = 1;
    d.commas = false;
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G5_L6", 16, 8, 16);
    d.loops = {{1, 9, 3, 6, 1}, {5, 2, 14, 9, 5}, {6, 3, 7, 13, 6}, {9, 14, 8, 3, 9}, {2, 10, 4, 14, 2}, {13, 7, 15, 11, 13}, {3, 8, 12, 7, 3}, {14, 4, 16, 8, 14}};
    d.groups = {{1, 4, {2, 4, 10, 14}}, {5, 8, {1, 3, 6, 9}}, {9, 12, {5, 8, 12, 16}}, {13, 16, {7, 11, 13, 15}}};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "17";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G5_L7", 12, 3, 12);
    d.loops = {{4, 1, 6, 7, 8, 10, 4}, {5, 2, 12, 7, 11, 1, 5}, {12, 9, 3, 8, 11, 6, 12}};
    d.groups = {{1, 3, {2, 5, 12}}, {4, 9, {1, 3, 6, 7, 9, 11}}, {10, 12, {4, 8, 10}}};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "19";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G5_L10", 12, 5, 12);
    // The third loop, {4, 11, 3, 8, 4}, holds one slot of each group; every other loop is a whole
    // group plus one slot of this one.
    d.loops = {{1, 7, 11, 4, 1}, {10, 4, 8, 2, 10}, {4, 11, 3, 8, 4}, {11, 5, 9, 3, 11}, {8, 3, 6, 12, 8}};
    d.groups = {{1, 3, {2, 4, 10}}, {4, 6, {1, 7, 11}}, {7, 9, {3, 5, 9}}, {10, 12, {6, 8, 12}}};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "29";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle1_G5_L13", 16, 5, 16);
    // The third loop is the last group, {2, 5, 8, 11}. Each other loop joins two of its slots to
    // one of the three-slot groups.
    d.loops = {{4, 14, 8, 5, 7, 4}, {13, 5, 2, 10, 1, 13}, {5, 8, 11, 2, 5}, {8, 12, 9, 15, 11, 8}, {2, 11, 3, 6, 16, 2}};
    d.groups = {{1, 3, {4, 7, 14}}, {4, 6, {1, 10, 13}}, {7, 9, {9, 12, 15}}, {10, 12, {3, 6, 16}}, {13, 16, {2, 5, 8, 11}}};
    d.clue.seen_val = 1;
    d.clue.iobj_remove = "33";
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle4_color_G1_L2", 25, 5, 5);
    // Numbered as a grid five wide: successive slots differ by 1 or 5. All 25 pieces move, yet
    // ans_arr, tested and the threshold cover five.
    d.loops = {{1, 2, 3, 8, 13, 12, 11, 6, 1}, {11, 12, 13, 18, 23, 22, 21, 16, 11}, {2, 3, 8, 13, 18, 23, 22, 17, 12, 7, 2}, {3, 4, 5, 10, 15, 20, 25, 24, 23, 18, 13, 8, 3}, {9, 10, 15, 20, 19, 14, 9}};
    d.ans_arr = {21, 22, 24, 25, 23};
    d.tested = 5;
    d.clue.seen_val = 0;
    d.colour = true;
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle4_color_G1_L5", 25, 5, 5);
    d.loops = {{1, 2, 3, 8, 13, 12, 11, 6, 1}, {3, 4, 5, 10, 15, 14, 13, 8, 3}, {13, 14, 15, 20, 25, 24, 23, 18, 13}, {11, 12, 13, 18, 23, 22, 21, 16, 11}, {7, 8, 9, 14, 19, 18, 17, 12, 7}};
    d.ans_arr = {22, 21, 25, 23, 24};
    d.tested = 5;
    d.clue.seen_val = 0;
    d.colour = true;
    t.push_back(d);
  }
  {
    BoardData d = board("move_puzzle4_color_G0_L0", 25, 5, 5);
    // Slot 16 is on no loop, so no press moves the piece there.
    d.loops = {{7, 8, 9, 2, 17, 21, 20, 19, 3, 12, 7}, {6, 1, 11, 15, 14, 10, 6}, {7, 13, 17, 20, 24, 18, 14, 11, 7}, {14, 18, 22, 4, 14}, {22, 18, 3, 20, 5, 25, 24, 23, 22}};
    d.ans_arr = {15, 21, 24, 8, 10};
    d.tested = 5;
    d.clue.seen_val = 0;
    d.colour = true;
    t.push_back(d);
  }
  return t;
}

}  // namespace

// Built at the first call and kept for the rest of the run. move_puzzle1 holds a reference to its
// record, so the vector must not be changed or rebuilt once boards exist.
const std::vector<BoardData>& level_tables() {
  static const std::vector<BoardData> t = build();
  return t;
}

}  // namespace er::slot_cycle
