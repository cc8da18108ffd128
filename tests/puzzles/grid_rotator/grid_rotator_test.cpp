// The grid 2x2 rotator: blocks, cycles and arrows, a turn, the cursor held on
// the board, the answer check with exempt and grouped pieces, the clue gate,
// closing mid-turn, and every copy solved by taps in its own scene.
#include <gtest/gtest.h>

#include "level/hub/property.h"
#include "platform/motion/tween.h"
#include "puzzles/common/grid.h"
#include "puzzles/grid_rotator/grid_rotator.h"
#include "puzzles/token_walk/token_walk.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/garden_moves.h"

namespace er::test {
namespace {

using Cells = std::vector<int>;
// Length of one turn in seconds. A turn's check runs at its end, so tests that need its result
// wait at least this long, mostly with 0.05 s to spare.
constexpr float kTurn = 0.5f;
constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";

// Where each piece stands, piece 1 first.
Cells places(const move_puzzle2& r, const std::function<GameObject*(int)>& piece) {
  // Entry i - 1 is the cell that piece i stands on, not the piece found on cell i: {2, 5, 3, 1,
  // ...} puts piece 1 on cell 2 and piece 4 on cell 1.
  Cells out;
  for (int i = 1; i <= r.total_objects; ++i) out.push_back(piece(i)->get_component<Property>()->val);
  return out;
}

// Steps the cursor block by block to `to`, each arrow after the last move's
// arrows show, through `tap_arrow`.
void cursor_to(const move_puzzle2& r, int to, const std::function<void(const char*)>& tap_arrow) {
  const int w = r.button_row_cnt;
  // Columns are settled before rows. With three blocks to a row, going from block 1 to block 9
  // taps right, right, bot, bot. If the cursor is already on the wanted block, nothing is tapped.
  while (r.current_btn_number != to) {
    const GridCell at = grid_cell(r.current_btn_number, w), want = grid_cell(to, w);
    const char* arrow = want.col > at.col   ? "right"
                        : want.col < at.col ? "left"
                        : want.row > at.row ? "bot"
                                            : "top";
    const int before = r.current_btn_number;
    tap_arrow(arrow);
    // A refused arrow would leave the loop running for good. The assert ends it, but returns only
    // from this helper, so the calling test carries on with its next statement.
    ASSERT_NE(r.current_btn_number, before) << arrow;
  }
}

class GridRotator : public PuzzleScene {
 protected:
  // Edits go into the board's Json before the level loads, and the clue flag is set before the
  // view opens, because the opening decides whether the skip shows. Returns null when the level
  // does not load.
  move_puzzle2* open(const char* copy, const std::function<void(Json&)>& edit = {}, bool clue_seen = true) {
    register_grid_rotator_components();
    h.set_dt(1.0f / 30.0f);
    Json b = view_board(copy);
    if (edit) edit(b);
    if (!load_level(b)) return nullptr;
    Global::seen_arr[1] = clue_seen;
    open_view(1);
    return find(kBoard)->get_component<move_puzzle2>();
  }
  GameObject* part(const std::string& rel) const { return find(std::string(kBoard) + "/" + rel); }
  GameObject* piece(int i) const { return part("b" + std::to_string(i)); }
  bool shown(const char* arrow) const { return part(std::string("button/") + arrow)->active_self(); }
  // Shown arrows as numbers in the order right, left, top, bot. The order of this list must match
  // the Arrow enum below, which the expectations use.
  Cells arrows() const {
    Cells on;
    int k = 0;
    for (const char* a : {"right", "left", "top", "bot"}) {
      ++k;
      if (shown(a)) on.push_back(k);
    }
    return on;
  }
  Cells glows(int n) const {
    Cells on;
    for (int i = 1; i <= n; ++i)
      if (part("b" + std::to_string(i) + "/glow")->active_self()) on.push_back(i);
    return on;
  }
  Cells at(const move_puzzle2& r) const {
    return places(r, [this](int i) { return piece(i); });
  }
  // Waits 0.25 s after the tap so that the arrows of the new block show before the next step.
  // Tests that need the moment before that refresh tap the arrow directly.
  void arrow(const char* a) {
    tap(part(std::string("button/") + a));
    run(0.25f);
  }
  // Lets no time pass, so a caller can look at the board while the turn is still under way.
  // Callers that want the finished turn run kTurn themselves.
  void turn() { tap(part("button/bg")); }
  // Fields of the scene's board component, changed before loading.
  static std::function<void(Json&)> fields(Json f) {
    // The fields are captured by value because the returned function outlives this call. Named
    // keys are overwritten in the board's first component and its other keys stay.
    return [f](Json& b) { b["components"][0].update(f); };
  }
  // The id is kept as a bare pointer until the level is built, so pass a string literal or
  // something that lives as long.
  static std::function<void(Json&)> piece_id(int i, const char* id) {
    return [i, id](Json& b) {
      for (Json& c : b["children"])
        if (c["name"] == "b" + std::to_string(i)) c["components"].push_back({{"type", "Property"}, {"id", id}});
    };
  }
};

enum Arrow { Right = 1, Left, Top, Bot };

TEST_F(GridRotator, BlocksCyclesAndArrows) {
  move_puzzle2* r = open("move_puzzle2_G1_L17");  // 3 x 3
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->total_buttons, 4);
  EXPECT_TRUE(log::contains("Total button cnt........4......total button row cnt.......2"));
  // Entry 0 is a filler, then come the block's four cells clockwise from its top left, then the
  // first cell again. Each piece therefore goes from entry i to entry i + 1 without a wrap-around
  // case: 1 to 2, 2 to 5, 5 to 4, 4 to 1.
  EXPECT_EQ(r->cycle(1), (Cells{0, 1, 2, 5, 4, 1}));
  EXPECT_EQ(r->cycle(2), (Cells{0, 2, 3, 6, 5, 2}));
  EXPECT_EQ(r->cycle(3), (Cells{0, 4, 5, 8, 7, 4}));
  EXPECT_EQ(r->cycle(4), (Cells{0, 5, 6, 9, 8, 5}));
  EXPECT_EQ(arrows(), (Cells{Right, Bot}));
  EXPECT_EQ(part("button")->local_position(), part("btn1")->local_position());
  arrow("right");
  arrow("bot");
  // Two blocks to a row: right leads from 1 to 2, and bot adds a row, 2 + 2 = 4.
  EXPECT_EQ(r->current_btn_number, 4);
  EXPECT_EQ(part("button/bg")->get_component<Property>()->val, 4);
  EXPECT_EQ(arrows(), (Cells{Left, Top}));
  EXPECT_EQ(part("button")->local_position(), part("btn4")->local_position());

  fresh();
  r = open("move_puzzle2_G3_L20");  // 4 x 4
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->total_buttons, 9);
  // A 4 x 4 board has three blocks to a row, so block 5 is the middle one with cell 6 at its top
  // left. It is also the only block with neighbours on all four sides.
  EXPECT_EQ(r->cycle(5), (Cells{0, 6, 7, 11, 10, 6}));
  arrow("right");
  arrow("bot");
  EXPECT_EQ(r->current_btn_number, 5);
  EXPECT_EQ(arrows(), (Cells{Right, Left, Top, Bot}));
}

TEST_F(GridRotator, ATurnMovesTheBlocksPiecesOneCellClockwise) {
  move_puzzle2* r = open("move_puzzle2_G1_L17");
  ASSERT_NE(r, nullptr);
  // Cell positions are read before the turn, while piece n still stands on cell n.
  const Vec3 cell2 = piece(2)->local_position(), cell5 = piece(5)->local_position();
  turn();
  EXPECT_FALSE(r->move);
  EXPECT_TRUE(played("clk_snd"));
  EXPECT_TRUE(r->press);
  // The pieces' cell numbers change with the tap itself; their positions arrive only when the turn
  // ends, as checked further down.
  EXPECT_EQ(at(*r), (Cells{2, 5, 3, 1, 4, 6, 7, 8, 9}));
  // Taps during the turn are not taken.
  arrow("right");
  EXPECT_EQ(r->current_btn_number, 1);
  run(kTurn);
  EXPECT_EQ(piece(1)->local_position(), cell2);
  EXPECT_EQ(piece(2)->local_position(), cell5);
  EXPECT_TRUE(log::contains("cnt..."));
  EXPECT_TRUE(r->move);
  EXPECT_FALSE(r->press);
  // Together with the first turn this makes four quarter turns, which bring the block back to its
  // start order. That order is not this copy's answer, so no success may be logged.
  for (int i = 0; i < 3; ++i) {
    turn();
    run(kTurn + 0.05f);
  }
  EXPECT_EQ(at(*r), (Cells{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(log::count("sucesss"), 0u);
}

// An arrow tapped before the last move's arrows refresh leads nowhere off
// the board: block 2 is the end of the top row.
TEST_F(GridRotator, TheCursorNeverLeavesTheBoard) {
  move_puzzle2* r = open("move_puzzle2_G1_L17");
  ASSERT_NE(r, nullptr);
  // Tapped without the wait in arrow(), so the right arrow is still shown although the cursor is
  // already on block 2. A second step right must not reach block 3, which lies at the start of the
  // next row, and top must not leave the grid.
  tap(part("button/right"));
  EXPECT_EQ(r->current_btn_number, 2);
  EXPECT_TRUE(shown("right"));
  tap(part("button/right"));
  EXPECT_EQ(r->current_btn_number, 2);
  tap(part("button/top"));
  EXPECT_EQ(r->current_btn_number, 2);
  run(0.25f);
  EXPECT_EQ(arrows(), (Cells{Left, Bot}));
  EXPECT_EQ(part("button")->local_position(), part("btn2")->local_position());
}

TEST_F(GridRotator, TheAnswerCheckWithExemptAndGroupedPieces) {
  // The count is the number logged by the check, and glowing lists the pieces lit by it. They are
  // kept apart because a piece can count without glowing.
  struct Case {
    const char* what;
    const char* copy;
    std::vector<std::function<void(Json&)>> edits;
    int count;
    Cells glowing;
  };
  // Pieces stand on their start cells, so answer 2,1,3,4 puts pieces 1 and 2 wrong. Sharing id a,
  // each is accepted on the other's cell and the count is 4. With id no, piece 1 counts but stays
  // unlit, giving 3. Id 0 groups nothing, leaving 2. An answer that does not fit gives 0.
  const Case cases[] = {
      {"a trailing comma", "move_puzzle2_G1_L6", {fields({{"answer", "1,2,3,4,"}})}, 4, {1, 2, 3, 4}},
      {"no trailing comma", "move_puzzle2_G1_L6", {fields({{"answer", "1,2,3,4"}})}, 4, {1, 2, 3, 4}},
      {"a group trades places",
       "move_puzzle2_G1_L6",
       {fields({{"answer", "2,1,3,4"}}), piece_id(1, "a"), piece_id(2, "a")},
       4,
       {1, 2, 3, 4}},
      {"a piece that never counts wrong", "move_puzzle2_G1_L6", {fields({{"answer", "2,1,3,4"}}), piece_id(1, "no")}, 3,
       {3, 4}},
      {"the id 0 is no group",
       "move_puzzle2_G1_L6",
       {fields({{"answer", "2,1,3,4"}}), piece_id(1, "0"), piece_id(2, "0")},
       2,
       {3, 4}},
      {"too few cells", "move_puzzle2_G1_L6", {fields({{"answer", "1,2,3"}})}, 0, {}},
      {"the strict copy takes no trailing comma",
       "move_puzzle2_G6_L1",
       {fields({{"answer", "1,2,3,4,5,6,7,8,9,"}})},
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    move_puzzle2* r = open(c.copy, [&c](Json& b) {
      for (const auto& e : c.edits) e(b);
    });
    ASSERT_NE(r, nullptr);
    // Called directly, with no turn before it, so the result depends only on the edited answer and
    // ids.
    r->check_fun();
    EXPECT_TRUE(log::contains("cnt..." + std::to_string(c.count)));
    EXPECT_EQ(glows(r->total_objects), c.glowing);
    EXPECT_EQ(log::count("sucesss"), c.count == r->total_objects ? 1u : 0u);
    // A count of 0 comes up here only for answers the board cannot use, and those must also log an
    // error saying that just the skip is left.
    if (c.count == 0) {
      EXPECT_TRUE(log::contains("only the skip solves the board", LogLevel::Error));
    }
    if (std::string(c.copy) == "move_puzzle2_G6_L1") {
      EXPECT_EQ(log::count("Please set the answer array"), 9u);
    }
  }
}

TEST_F(GridRotator, ClueUnseenKeepsGlowsOffAndTheSkipHidden) {
  move_puzzle2* r = open("move_puzzle2_G1_L6", fields({{"selfpuzzle", false}, {"answer", "1,2,3,4"}}), false);
  ASSERT_NE(r, nullptr);
  EXPECT_FALSE(find("Canvas/Menu/skip")->active_self());
  // Four turns of the board's only block bring its pieces back to 1,2,3,4, which is the answer set
  // above. The last check thus finds the right order, and only the unseen clue holds back the
  // success.
  for (int i = 0; i < 4; ++i) {
    turn();
    run(kTurn + 0.05f);
  }
  EXPECT_TRUE(log::contains("Please Watch Hint....1", LogLevel::Error));
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_EQ(glows(4), Cells{});
  EXPECT_TRUE(r->move);
  // Seen, the skip shows at the next opening and solves.
  close_view();
  Global::seen_arr[1] = true;
  open_view(1);
  EXPECT_TRUE(find("Canvas/Menu/skip")->active_self());
  tap("Canvas/Menu/skip");
  run(0.15f);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

// Closing mid-turn: pieces home, the cursor on its block's marker with that
// block's arrows, no glow, and no check left pending that would block turns.
TEST_F(GridRotator, ClosingMidTurnLeavesTheBoardSound) {
  move_puzzle2* r = open("move_puzzle2_G1_L17");
  ASSERT_NE(r, nullptr);
  const Vec3 home1 = piece(1)->local_position();
  arrow("right");
  // Lights some glows first, so that the check for none after closing has something to prove.
  r->check_fun();  // some glows on
  run(0.05f);
  turn();
  run(0.2f);
  tap(part("button/left"));  // refused: the turn is under way
  close_view();
  EXPECT_FALSE(r->press);
  EXPECT_TRUE(r->move);
  EXPECT_EQ(at(*r), (Cells{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(piece(2)->local_position(), piece(2)->get_component<Property>()->position);
  EXPECT_EQ(piece(1)->local_position(), home1);
  EXPECT_EQ(glows(9), Cells{});
  EXPECT_EQ(r->current_btn_number, 2);
  EXPECT_EQ(part("button")->local_position(), part("btn2")->local_position());
  EXPECT_EQ(arrows(), (Cells{Left, Bot}));
  // The direct check_fun call has already logged a count, so the test compares totals instead of
  // expecting zero. A check left over from the cut turn would raise the total within kTurn.
  const auto checks = log::count("cnt...");
  run(kTurn);
  EXPECT_EQ(log::count("cnt..."), checks);

  open_view(1);
  turn();
  // Block 2 turns cells 2, 3, 6, 5 from the home order, which shows that closing left nothing of
  // the cut turn behind.
  EXPECT_EQ(at(*r), (Cells{1, 3, 6, 4, 2, 5, 7, 8, 9}));
  run(kTurn + 0.05f);
  EXPECT_TRUE(r->move);

  // A cursor move cut short ends on its marker; an item close-up keeps the board.
  tap(part("button/bot"));
  close_view();
  EXPECT_EQ(part("button")->local_position(), part("btn4")->local_position());
  EXPECT_EQ(arrows(), (Cells{Left, Top}));
  open_view(1);
  turn();
  run(kTurn + 0.05f);
  cover();
  uncover();
  // Only block 4's turn shows, 5 to 6, 6 to 9, 9 to 8 and 8 to 5: closing undid the earlier turn
  // of block 2, while covering kept this one.
  EXPECT_EQ(at(*r), (Cells{1, 2, 3, 4, 6, 9, 7, 5, 8}));
}

// Game 6 level 1 holds a rotator and a walk whose children are both b<i>:
// each board plays its own pieces.
TEST_F(GridRotator, ARotatorAndAWalkInOneViewKeepToTheirOwnPieces) {
  register_grid_rotator_components();
  register_token_walk_components();
  h.set_dt(1.0f / 30.0f);
  Json walk = view_board("start_to_end_G6_L1");
  walk["name"] = "walk";
  walk["position"] = {-420, 0};
  // The ball is named by its full path, so it has to follow the board's new name and place under
  // zoom1.
  walk["components"][0]["ball"] = "Canvas/zoom_container/zoom1/walk/ball";
  Json doc = level_doc({view_board("move_puzzle2_G6_L1")});
  doc["objects"][1]["components"][1]["sounds"].push_back({{"name", "puzzle_btn_move"}, {"clip", "move"}});
  for (Json& c : doc["objects"][1]["children"])
    if (c["name"] == "zoom_container") c["children"][0]["children"].push_back(walk);
  ASSERT_NE(load_doc(doc), nullptr);
  Global::seen_arr[1] = true;
  open_view(1);
  auto* r = find(kBoard)->get_component<move_puzzle2>();
  auto* w = find("Canvas/zoom_container/zoom1/walk")->get_component<start_to_end>();
  ASSERT_NE(r, nullptr);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(r->playing());
  ASSERT_TRUE(w->playing());
  GameObject* walk_b1 = find("Canvas/zoom_container/zoom1/walk/b1");
  const Vec3 walk_home = walk_b1->local_position();
  tap(find("Canvas/zoom_container/zoom1/walk/b5"));
  run(0.65f);
  EXPECT_EQ(w->ball_cell(), 5);
  turn();
  run(kTurn + 0.05f);
  EXPECT_EQ(at(*r), (Cells{2, 5, 3, 1, 4, 6, 7, 8, 9}));
  // The rotator's own b1 has just moved to cell 2. A lookup by name across the whole view could
  // have moved this b1 instead.
  EXPECT_EQ(walk_b1->local_position(), walk_home);
  EXPECT_EQ(walk_b1->get_component<Property>()->val, 1);
  EXPECT_EQ(w->ball_cell(), 5);
}

// ------------------------------------------------------------ the copies

// The turns that built each copy's answer from the start, block by block.
struct CopyTurns {
  const char* copy;
  // Block numbers in playing order, one turn each; {1, 2, 2} turns block 1 once and block 2 twice.
  // Neighbouring blocks share cells, so the order matters.
  Cells turns;
};
const CopyTurns kCopies[] = {
    {"move_puzzle2_G1_L17", {1, 4}}, {"move_puzzle2_G1_L6", {1, 1}},  {"move_puzzle2_G3_L1", {1, 2, 2}},
    {"move_puzzle2_G3_L20", {5, 1, 9}}, {"move_puzzle2_G5_L17", {2, 1}}, {"move_puzzle2_G6_L1", garden::kTurnsG6L1},
};

using GridRotatorCopies = KindView<register_grid_rotator_components>;

TEST_F(GridRotatorCopies, EveryCopySolvesByTapsInItsScene) {
  for (const CopyTurns& c : kCopies) {
    SCOPED_TRACE(c.copy);
    restart();
    open_copy(c.copy);
    auto* r = board_as<move_puzzle2>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->type_name(), c.copy);
    ASSERT_TRUE(r->playing());
    ASSERT_EQ(static_cast<int>(r->answer_arr.size()), r->total_objects);
    for (std::size_t i = 0; i < c.turns.size(); ++i) {
      // Success must come with the last turn and no sooner, or the remaining taps would land on a
      // board already solved.
      ASSERT_EQ(log::count("sucesss"), 0u) << "before turn " << i;
      cursor_to(*r, c.turns[i], [this](const char* a) {
        tap_part(std::string("button/") + a);
        h.run_seconds(0.25f);
      });
      tap_part("button/bg");
      h.run_seconds(kTurn + 0.05f);
    }
    expect_solved_and_handed_over();
  }
}

}  // namespace
}  // namespace er::test
