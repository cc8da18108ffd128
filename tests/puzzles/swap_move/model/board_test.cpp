// Rules of the swap board and its level records, without the engine.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "puzzles/swap_move/board.h"

namespace er::swap_move {
namespace {

using TK = Board::TapKind;

// An unknown name records a failure but still returns a reference: the static default record
// stands in, so callers can go on without a null check. EXPECT is used because ASSERT cannot
// appear in a function that returns a value.
const BoardData& level(const char* name) {
  const BoardData* d = find_level(name);
  EXPECT_NE(d, nullptr) << name;
  static const BoardData none;
  return d ? *d : none;
}

// Entry i-1 is the slot of piece i, the same form set_layout takes. A result of 1,2,3,4,6,7,5,8
// therefore reads as piece 5 on slot 6, piece 6 on slot 7 and piece 7 on slot 5.
std::vector<int> layout(const Board& b) {
  std::vector<int> v;
  for (int i = 1; i <= b.pieces(); ++i) v.push_back(b.slot_of(i));
  return v;
}

// The start layout in the form layout() returns: piece i on slot i.
std::vector<int> identity(int n) {
  std::vector<int> v;
  for (int i = 1; i <= n; ++i) v.push_back(i);
  return v;
}

TEST(SwapLevelTables, EveryBoardNameHasASoundRecord) {
  const std::vector<std::string> names = {
      "Swap_Move_G1_L18", "Swap_Move_G1_L20", "Swap_Move_G1_L3",     "Swap_Move_G1_L4",
      "Swap_Move_G1_L6",  "Swap_Move_G1_L8",  "Swap_Move_G1_L9",     "Swap_Move_G3_L1",
      "Swap_Move",        "Swap_Move1",       "Swap_Move2",          "Swap_Move_G4_L11",
      "Swap_Move_G4_L2",  "Swap_Move_G4_L3",  "Swap_Move_G5_L12_P1", "Swap_Move_G5_L12_P2",
      "Swap_Move_G5_L13", "Swap_Move_G5_L3",  "Hand_Rot_Swap_Move_G0_L0",
      "Swap_Moveauto_G4_L2", "swap_path_move_G5_L11"};
  // Together with the lookups and the uniqueness check below, the equal size ties the table to
  // this list one to one. A record added to the table has to be named here too, or this line
  // fails.
  EXPECT_EQ(level_tables().size(), names.size());
  std::set<std::string> seen;
  for (const auto& n : names) {
    const BoardData* d = find_level(n);
    ASSERT_NE(d, nullptr) << n;
    // The set holds the record's own name, not the one looked up, so two lookups that end at
    // records of the same name are caught.
    EXPECT_TRUE(seen.insert(d->name).second) << n;
    // Closed loops naming each slot once, symmetric neighbours in range, answers in range.
    EXPECT_EQ(validate(*d), std::vector<std::string>{}) << n;
  }
  EXPECT_EQ(find_level("Swap_Move_G9_L9"), nullptr);
}

// A sound record is copied and given one fault per row, so a row cannot pass because of an earlier
// row's damage.
TEST(SwapLevelTables, ValidateNamesEachFault) {
  const BoardData& good = level("Swap_Move_G1_L18");
  struct Case {
    const char* what;
    void (*spoil)(BoardData&);
    const char* message;
  };
  // A loop lists its slots in walking order and ends on its first slot again: 5,6,7,5 is closed
  // and 5,6,7 is not. That closing entry is no repeat, but the middle 5 in 5,6,5,7,5 is.
  // Neighbours have to be listed from both sides, so 1 naming 6 without 6 naming 1 is a fault.
  const Case cases[] = {
      {"open loop", [](BoardData& d) { d.loops[0] = {5, 6, 7}; }, "not closed"},
      {"slot twice", [](BoardData& d) { d.loops[0] = {5, 6, 5, 7, 5}; }, "twice"},
      {"slot above N", [](BoardData& d) { d.loops[1] = {1, 9, 1}; }, "names slot 9"},
      {"one-way neighbour", [](BoardData& d) { d.neighbours = {{1, {6}}}; }, "not the reverse"},
      {"neighbour out of range", [](BoardData& d) { d.neighbours = {{1, {0}}}; }, "names 0"},
      {"answer out of range", [](BoardData& d) { d.ans_arr[2] = 12; }, "answer slot 12"},
      {"too many pieces", [](BoardData& d) { d.total_objects = 21; }, "total_objects"},
      {"too many buttons", [](BoardData& d) { d.total_buttons = 5; }, "total_buttons"},
  };
  for (const auto& c : cases) {
    BoardData d = good;
    c.spoil(d);
    auto faults = validate(d);
    bool named = false;
    // One spoiled field may bring several messages, so it is enough that one of them contains the
    // expected text.
    for (const auto& f : faults) named = named || f.find(c.message) != std::string::npos;
    EXPECT_TRUE(named) << c.what;
  }
}

// The piece-tap rules, one table row per case.
TEST(SwapBoardRules, PieceTaps) {
  struct Case {
    const char* what;
    const char* board;
    bool empty_mode;
    std::vector<int> taps;  // pieces, in order; 0: loop button 1, -2: loop button 2
    // Result of the last piece tap in the row; loop walks return no tap result and leave it as it
    // was.
    TK last;
    int selected_after;
  };
  // Nothing is committed in these rows, which is why a Swap still shows its first piece as
  // selected. Wrong and Refused both end with selection 0; Refused is the answer to a second piece
  // that is not joined to the selected one when empty mode is off.
  const Case cases[] = {
      {"first tap on a piece with neighbours", "Swap_Move_G1_L18", false, {1}, TK::Selected, 1},
      {"the selected piece again", "Swap_Move_G1_L18", false, {1, 1}, TK::Wrong, 0},
      {"first tap on a slot without neighbours", "Swap_Move_G1_L18", false, {2}, TK::Wrong, 0},
      {"neighbour swap", "Swap_Move_G1_L18", false, {1, 6}, TK::Swap, 1},
      {"second tap not a neighbour", "Swap_Move_G1_L18", false, {1, 2}, TK::Refused, 0},
      {"empty mode: no empties, no swap", "Swap_Move_G1_L18", true, {1, 6}, TK::Wrong, 0},
      {"empty mode: first tap on an empty piece", "Swap_Move2", true, {9}, TK::Wrong, 0},
      {"empty mode: swap into an empty piece", "Swap_Move2", true, {1, 9}, TK::Swap, 1},
      {"empty mode: second tap on a full piece", "Swap_Move2", true, {1, 3}, TK::Wrong, 0},
      // btn2 carries slot 4's piece to slot 1, a neighbour of slot 6.
      {"adjacency after a loop walk", "Swap_Move_G1_L18", false, {6, -2, 4}, TK::Swap, 6},
      {"old neighbour moved away", "Swap_Move_G1_L18", false, {6, -2, 1}, TK::Refused, 0},
      {"ring: a ring piece into its pocket's empty piece", "Hand_Rot_Swap_Move_G0_L0", true, {10, 14}, TK::Swap, 10},
      {"ring: the pocket's empty piece first", "Hand_Rot_Swap_Move_G0_L0", true, {13}, TK::Wrong, 0},
      {"two rings: across the link into an empty piece", "Swap_Move_G3_L1", true, {3, 10}, TK::Swap, 3},
      {"two rings: a piece off the link", "Swap_Move_G3_L1", true, {9}, TK::Wrong, 0},
      {"a counted empty piece by its pocket: not selectable", "Swap_Move1", true, {0, 0, 0, 0, 12}, TK::Wrong, 0},
  };
  for (const auto& c : cases) {
    Board b(level(c.board), c.empty_mode);
    Board::Tap t{TK::Ignored, 0, 0};
    for (int p : c.taps) {
      // Zero and negative entries are loop buttons: 0 gives button 1 and -2 gives button 2. Pieces
      // count from 1, so the two ranges cannot meet.
      if (p <= 0) {
        ASSERT_TRUE(b.loop_walk(p == 0 ? 1 : -p)) << c.what;
      } else {
        t = b.tap_piece(p);
      }
    }
    EXPECT_EQ(t.kind, c.last) << c.what;
    EXPECT_EQ(b.selected(), c.selected_after) << c.what;
  }
}

// A swap has two stages: the second tap only reports it, and commit() writes the new slots and
// clears the selection. Code that reads slot_of between the two still sees the old layout.
TEST(SwapBoardRules, SwapIsRecordedByCommitOnly) {
  Board b(level("Swap_Move_G1_L18"), false);
  ASSERT_EQ(b.tap_piece(1).kind, TK::Selected);
  ASSERT_EQ(b.tap_piece(6).kind, TK::Swap);
  EXPECT_EQ(b.slot_of(1), 1);  // not yet
  EXPECT_TRUE(b.commit());
  EXPECT_EQ(b.slot_of(1), 6);
  EXPECT_EQ(b.slot_of(6), 1);
  EXPECT_EQ(b.selected(), 0);
  // The pending swap was used up by the first commit, so a second call has nothing to record and
  // must not swap the pieces back.
  EXPECT_FALSE(b.commit());
}

TEST(SwapBoardRules, LoopWalkCarriesEachPieceOneSlotAndKeepsTheSelection) {
  Board b(level("Swap_Move_G1_L18"), false);
  ASSERT_EQ(b.tap_piece(1).kind, TK::Selected);
  std::vector<Board::Step> steps;
  ASSERT_TRUE(b.loop_walk(1, steps));  // 5, 6, 7, 5
  // Four entries in the loop make three steps, since the last entry repeats the first: 5 to 6, 6
  // to 7 and 7 to 5.
  EXPECT_EQ(steps.size(), 3u);
  EXPECT_EQ(layout(b), (std::vector<int>{1, 2, 3, 4, 6, 7, 5, 8}));
  // Mark 2 tells which pieces the walk carried, not which stand right: piece 5 is on slot 6 here,
  // while the exact answer in the Checks test puts it on slot 7.
  for (int i : {5, 6, 7}) EXPECT_EQ(b.mark(i), 2);
  for (int i : {1, 2, 3, 4, 8}) EXPECT_EQ(b.mark(i), 1);
  EXPECT_EQ(b.selected(), 1);
  EXPECT_FALSE(b.commit());  // a selection alone commits nothing
  EXPECT_EQ(b.selected(), 1);
  // This board has no loop 3, and buttons count from 1, so both calls are turned down.
  EXPECT_FALSE(b.loop_walk(3));
  EXPECT_FALSE(b.loop_walk(0));
}

TEST(SwapBoardRules, LoopsReturnToTheStart) {
  struct Case {
    const char* board;
    std::vector<int> buttons;
  };
  // Two ways back to the start: a pair of buttons that undo each other, as 1 and 2 or 3 and 4 on
  // the G3_L1 board, or one button pressed until its loop has gone full circle, eleven or twelve
  // times on the longer ones.
  const Case cases[] = {
      {"Swap_Move_G3_L1", {1, 2}},
      {"Swap_Move_G3_L1", {3, 4}},
      {"Swap_Move_G5_L12_P1", std::vector<int>(11, 1)},
      {"Swap_Move_G4_L11", {1, 1}},
      {"Hand_Rot_Swap_Move_G0_L0", std::vector<int>(12, 1)},
  };
  for (const auto& c : cases) {
    Board b(level(c.board), true);
    for (int k : c.buttons) ASSERT_TRUE(b.loop_walk(k)) << c.board;
    EXPECT_EQ(layout(b), identity(b.pieces())) << c.board;
  }
  // On this board a walk is an exchange of two pieces: button 1 trades 8 and 10, button 2 trades 7
  // and 9. That is why pressing button 1 twice restores the layout above.
  Board b(level("Swap_Move_G4_L11"), true);
  b.loop_walk(1);
  EXPECT_EQ(b.piece_on(8), 10);
  EXPECT_EQ(b.piece_on(10), 8);
  b.loop_walk(2);
  EXPECT_EQ(b.piece_on(7), 9);
  EXPECT_EQ(b.piece_on(9), 7);
}

TEST(SwapBoardRules, Checks) {
  struct Case {
    const char* what;
    const char* board;
    std::vector<int> slots;  // slot of piece i at i-1; empty: start layout
    int count;
    bool solved;
  };
  // The count needed for success depends on the board, not on its number of pieces: 9 solves the
  // 15-piece G3_L1 layout and 12 the 14-piece Swap_Move1 one. Exchanging two pieces can cost two
  // points, as in the pair row, where pieces 7 and 8 trade slots 4 and 1 and the count falls from
  // 8 to 6.
  const Case cases[] = {
      {"no piece starts right", "Swap_Move_G1_L18", {}, 0, false},
      {"exact answer", "Swap_Move_G1_L18", {6, 3, 5, 8, 7, 2, 4, 1}, 8, true},
      {"one pair off", "Swap_Move_G1_L18", {6, 3, 5, 8, 7, 2, 1, 4}, 6, false},
      {"halves exchanged, any order", "Swap_Move_G1_L9",
       {16, 9, 10, 11, 12, 13, 14, 15, 8, 7, 6, 5, 4, 3, 2, 1}, 16, true},
      {"one piece in the wrong half", "Swap_Move_G1_L9",
       {16, 9, 10, 11, 12, 13, 14, 1, 8, 7, 6, 5, 4, 3, 2, 15}, 14, false},
      {"group order free", "Swap_Move_G1_L8", {13, 5, 12, 11, 8, 10, 1, 2, 3, 4, 6, 7, 9}, 13, true},
      {"empty piece 12 on slot 11", "Swap_Move1", {1, 5, 2, 10, 4, 6, 7, 8, 3, 12, 9, 11, 13, 14}, 12, true},
      {"empty piece 13 on slot 11", "Swap_Move1", {1, 5, 2, 10, 4, 6, 7, 8, 3, 12, 9, 13, 11, 14}, 11, false},
      {"untested empties anywhere", "Swap_Move_G3_L1",
       {12, 11, 9, 13, 14, 3, 15, 2, 1, 10, 4, 5, 6, 7, 8}, 9, true},
      {"piece 1 on slot 2 only", "Swap_Move_G4_L2", {2, 1, 6, 7, 8, 3, 4, 5, 9, 10, 11, 12, 13}, 13, true},
      {"piece 1 on slot 1", "Swap_Move_G4_L2", {1, 2, 6, 7, 8, 3, 4, 5, 9, 10, 11, 12, 13}, 11, false},
      {"halves anywhere on their loops", "Swap_Move_G5_L12_P2",
       {3, 4, 5, 7, 10, 11, 14, 16, 1, 2, 6, 8, 9, 12, 13, 15}, 16, true},
  };
  for (const auto& c : cases) {
    Board b(level(c.board), true);
    if (!c.slots.empty()) {
      ASSERT_TRUE(b.set_layout(c.slots)) << c.what;
    }
    EXPECT_EQ(b.count(), c.count) << c.what;
    EXPECT_EQ(b.solved(), c.solved) << c.what;
  }
  // A layout that repeats a slot or has the wrong length is refused as a whole; the board must
  // keep the layout it had, with no part of the bad one applied.
  Board b(level("Swap_Move_G1_L18"), true);
  EXPECT_FALSE(b.set_layout({1, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(b.set_layout({1, 2, 3}));
  EXPECT_EQ(layout(b), identity(8));
}

TEST(SwapLevelTables, GameFiveLevelThirteenSharesTheBoardOfSwapMove) {
  const BoardData& a = level("Swap_Move");
  const BoardData& b = level("Swap_Move_G5_L13");
  EXPECT_EQ(a.ans_arr, b.ans_arr);
  EXPECT_EQ(a.loops, b.loops);
  // An ASSERT, because the loop below indexes both lists by the first one's size.
  ASSERT_EQ(a.neighbours.size(), b.neighbours.size());
  for (std::size_t i = 0; i < a.neighbours.size(); ++i) EXPECT_EQ(a.neighbours[i].next, b.neighbours[i].next);
  EXPECT_EQ(a.clue.iobj_remove, "9");
  EXPECT_EQ(b.clue.iobj_remove, "33");
}

TEST(SwapBoardRules, MarkersFollowTheAnswer) {
  // The ring board: one btn1 tap leaves only piece 12 on its answer slot (1);
  // one btn2 tap none; twelve btn1 taps only piece 6.
  Board b(level("Hand_Rot_Swap_Move_G0_L0"), true);
  // Lists the pieces that stand right in ascending order; the bound 14 is this board's piece
  // count.
  auto right = [&] {
    std::vector<int> v;
    for (int i = 1; i <= 14; ++i)
      if (b.stands_right(i)) v.push_back(i);
    return v;
  };
  EXPECT_EQ(right(), std::vector<int>{6});
  b.loop_walk(1);
  EXPECT_EQ(right(), std::vector<int>{12});
  // Without the reset, button 2 would be judged from the layout button 1 left behind instead of
  // from the start.
  b.reset();
  b.loop_walk(2);
  EXPECT_EQ(right(), std::vector<int>{});
}

TEST(SwapBoardRules, Levers) {
  Board b(level("Swap_Moveauto_G4_L2"), false);
  // Pieces are still on their own slots, so this hides what stands on lever slots 1 to 8 and on
  // conveyor slot 11. Lever 1 works with slot 9 and lever 3 with slot 11, so lever 3 is the one
  // that must refuse.
  for (int i = 1; i <= 8; ++i) b.set_shown(i, false);
  b.set_shown(11, false);
  using LK = Board::LeverKind;
  // Lift: the lever slot's piece must be hidden and the conveyor slot's shown.
  EXPECT_EQ(b.lever(3).kind, LK::RefusedLift);  // slot 11 holds a hidden piece
  // A refused lever keeps its state, whereas the accepted lift below changes it to 1 at once,
  // before commit() exchanges the two pieces.
  EXPECT_EQ(b.lever_state(3), 0);
  auto t = b.lever(1);
  EXPECT_EQ(t.kind, LK::Lift);
  EXPECT_EQ(t.lever_piece, 1);
  EXPECT_EQ(t.conveyor_piece, 9);
  EXPECT_EQ(b.lever_state(1), 1);
  EXPECT_EQ(b.count(), 0);  // every piece marked 1 until the run
  EXPECT_TRUE(b.commit());
  EXPECT_EQ(b.piece_on(9), 1);
  ASSERT_TRUE(b.loop_walk(1));
  EXPECT_EQ(b.piece_on(10), 1);  // rides on with the conveyor
  EXPECT_EQ(b.piece_on(1), 9);
  EXPECT_EQ(b.count(), 1);
  // Lowering lever 1 needs a hidden piece on slot 9 now: slot 9 holds piece 16, shown.
  EXPECT_EQ(b.lever(1).kind, LK::RefusedLower);
  EXPECT_EQ(b.lever(9).kind, LK::Bad);
  EXPECT_EQ(b.lever(0).kind, LK::Bad);
  // A state that is neither 0 (ready to lift) nor 1 (ready to lower) gets its own result instead
  // of being taken for one of them.
  b.set_lever_state(2, 7);
  EXPECT_EQ(b.lever(2).kind, LK::Other);
  // Eight conveyor runs bring the conveyor back.
  Board c(level("Swap_Moveauto_G4_L2"), false);
  // The conveyor covers the eight slots 9 to 16, so eight runs of one slot each make a full
  // circle.
  for (int i = 0; i < 8; ++i) c.loop_walk(1);
  EXPECT_EQ(layout(c), identity(16));
}

TEST(SwapBoardRules, WheelSwitchesTheGraph) {
  Board b(level("swap_path_move_G5_L11"), false);
  EXPECT_EQ(b.neighbours(1), std::vector<int>{4});
  ASSERT_EQ(b.tap_piece(1).kind, TK::Selected);
  auto turn = b.turn_wheel();
  EXPECT_TRUE(turn.turned);
  EXPECT_EQ(turn.angle, -45);
  EXPECT_EQ(b.current_angle(), 1);
  EXPECT_EQ(b.selected(), 1);  // kept across the turn
  // The turn took slot 4 out of slot 1's neighbours. The refusal also drops the selection, so
  // piece 1 has to be selected again before the swap with 6.
  EXPECT_EQ(b.tap_piece(4).kind, TK::Refused);  // judged on the graph in force
  ASSERT_EQ(b.tap_piece(1).kind, TK::Selected);
  EXPECT_EQ(b.tap_piece(6).kind, TK::Swap);
  b.commit();
  // Seven more turns make eight in all, 8 x 45 = 360 degrees, and angle, turn count and graph
  // index are back at 0. The committed swap changed who stands on slot 1 but not the slot's
  // neighbours.
  for (int i = 0; i < 7; ++i) b.turn_wheel();
  EXPECT_EQ(b.wheel().angle, 0);
  EXPECT_EQ(b.wheel().turns, 0);
  EXPECT_EQ(b.current_angle(), 0);
  EXPECT_EQ(b.neighbours(1), std::vector<int>{4});

  // A bound below the angle holds the angle at one turn while the turn count
  // grows; the graph index stays within the eight positions.
  Board c(level("swap_path_move_G5_L11"), false);
  c.set_wheel({0, 0, -1000});
  for (int i = 1; i <= 20; ++i) {
    auto t = c.turn_wheel();
    EXPECT_TRUE(t.zero_button);
    EXPECT_EQ(t.angle, -45);
    EXPECT_EQ(c.wheel().turns, i);
    // The index wraps while the turn count does not: turn 9 gives index 1 and turn 20 gives index
    // 4.
    EXPECT_EQ(c.current_angle(), i % 8);
  }

  // Empty-piece mode: a first tap selects, every later piece tap does nothing.
  Board e(level("swap_path_move_G5_L11"), true);
  EXPECT_EQ(e.tap_piece(1).kind, TK::Selected);
  EXPECT_EQ(e.tap_piece(4).kind, TK::Ignored);
  EXPECT_EQ(e.tap_piece(1).kind, TK::Ignored);
  // The ignored taps leave the selection alone, even the repeated tap on piece 1, which on the
  // G1_L18 board with empty mode off is Wrong and clears it.
  EXPECT_EQ(e.selected(), 1);
}

}  // namespace
}  // namespace er::swap_move
