// The grid slide boards on small levels: the records, the set-up and reset of
// the grid, selecting and sliding, the tilt's order with its one-cell and
// pinning rules, the rotor, and the contract the three kinds share (the
// skip, one success per solve, closing mid-move and mid-turn).
#include <gtest/gtest.h>

#include <algorithm>

#include "level/hub/property.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/common/register_once.h"
#include "puzzles/grid_slide/grid_slide.h"
#include "tests/puzzles/grid_slide/board_doc.h"
#include "tests/puzzles/puzzle_scene.h"

namespace er::test {
namespace {

using Cells = std::vector<int>;
constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";

// A 4 x 3 slide board, wall 7:   . . . 1 / . 2 X . / . 3 . .
const GridSlideData kSlide = {"Move_Row_Col_Arrow_T1", {{}, false, {}, 0, {}, ""}, 4, 12, {7}, {0, 4, 6, 10}, {0, 12, 5, 9}};
// A 5 x 4 tilt board, wall 4:    . 1 2 X 3 / . . . . . / . . . . . / . 4 . . .
// Blocks 2 and 3 start on their targets.
const GridSlideData kTilt = {"Move_Row_Col_Multi1_T1", {{}, false, {}, 0, {}, ""}, 5, 20, {4}, {0, 2, 3, 5, 17}, {0, 1, 3, 5, 16}};

const GridSlideData& copy_named(const std::vector<GridSlideData>& v, const std::string& name) {
  for (const auto& d : v)
    if (d.name == name) return d;
  static const GridSlideData none;
  ADD_FAILURE() << "no copy " << name;
  return none;
}
const GridSlideData& one_row() { return one_row_copies().front(); }

void register_test_boards() {
  register_grid_slide_components();
  register_once([] {
    static const std::vector<GridSlideData> slide = {kSlide}, tilt = {kTilt};
    register_copies(slide, copies_of<Move_Row_Col_Arrow, GridSlideData>("Move_Row_Col_Arrow", grid_slide_faults));
    register_copies(tilt, copies_of<Move_Row_Col_Multi1, GridSlideData>("Move_Row_Col_Multi1", grid_slide_faults));
  });
}

class GridSlide : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_test_boards();
    h.set_dt(1.0f / 30.0f);
  }
  template <class Kind = Grid_Slide>
  Kind* open(const GridSlideData& d, BoardKind kind, Json fields = Json::object()) {
    if (!load_level(board_doc(d, kind, std::move(fields)))) return nullptr;
    open_view(1);
    board = find(kBoard)->get_component<Grid_Slide>();
    return dynamic_cast<Kind*>(board);
  }
  GameObject* part(const std::string& rel) const { return find(std::string(kBoard) + "/" + rel); }
  Property* prop(const std::string& rel) const { return part(rel)->get_component<Property>(); }
  Property* cell(int n) const { return prop("h" + std::to_string(n)); }
  GameObject* button(int d) const { return part("arrow_mc/btn" + std::to_string(d)); }
  std::vector<bool> buttons() const {
    return {button(1)->active_self(), button(2)->active_self(), button(3)->active_self(), button(4)->active_self()};
  }
  Cells cells() const {
    Cells v;
    for (int k = 1; k <= board->total_objects; ++k) v.push_back(board->block_cell(k));
    return v;
  }
  // Every block on its cell: the cell names it, and it stands there.
  void expect_blocks_on(const Cells& at) const {
    ASSERT_EQ(cells(), at);
    for (int k = 1; k <= board->total_objects; ++k) {
      const int c = at[static_cast<std::size_t>(k - 1)];
      EXPECT_EQ(cell(c)->id, std::to_string(k)) << "cell " << c;
      EXPECT_EQ(part("b" + std::to_string(k))->local_position(), part("h" + std::to_string(c))->local_position())
          << "block " << k;
    }
  }
  // The free cells read "empty", the walls "block".
  void expect_cells_consistent() const {
    const Cells at = cells();
    for (int n = 1; n <= board->total_boxes; ++n) {
      if (std::find(at.begin(), at.end(), n) != at.end()) continue;
      EXPECT_EQ(cell(n)->id, board->col_arr[static_cast<std::size_t>(n - 1)] ? "empty" : "block") << "cell " << n;
    }
  }
  void press(int d) { tap(button(d)); }
  void slide(int k, int d) {
    tap(part("b" + std::to_string(k)));
    tap(button(d));
  }
  // Cell n takes block k at once (its previous cell freed).
  void place(int k, int n) {
    Property* p = prop("b" + std::to_string(k));
    cell(p->pos)->id = "empty";
    cell(n)->id = std::to_string(k);
    p->pos = n;
    part("b" + std::to_string(k))->set_local_position(part("h" + std::to_string(n))->local_position());
  }

  Grid_Slide* board = nullptr;
};

// ------------------------------------------------------------ records

TEST(GridSlideRecords, EveryCopyIsSoundAndRegisteredAndFaultsAreRefusedByName) {
  register_grid_slide_components();
  std::size_t n = 0;
  for (const auto* v : {&slide_board_copies(), &tilt_board_copies(), &one_row_copies()})
    for (const auto& d : *v) {
      EXPECT_EQ(grid_slide_faults(d), std::vector<std::string>{}) << d.name;
      EXPECT_TRUE(component_registry().has(d.name)) << d.name;
      ++n;
    }
  EXPECT_EQ(n, 22u);

  log::clear();
  const std::vector<GridSlideData> bad = {
      {"Move_Row_Col_Arrow_Bad1", {}, 4, 10, {}, {0, 1}, {0, 2}},             // no whole rows
      {"Move_Row_Col_Arrow_Bad2", {}, 2, 4, {5}, {0, 1, 1}, {0, 3, 4}},       // a wall off the board, a start twice
      {"Move_Row_Col_Arrow_Bad3", {}, 2, 4, {3}, {0, 1, 2}, {0, 3}},          // a target short
      {"Move_Row_Col_Arrow_Bad4", {}, 2, 4, {3}, {0, 1, 2}, {0, 3, 9}},       // a target on a wall, one off the board
  };
  EXPECT_EQ(register_copies(bad, copies_of<Move_Row_Col_Arrow, GridSlideData>("Move_Row_Col_Arrow", grid_slide_faults)),
            0);
  EXPECT_TRUE(log::contains("Move_Row_Col_Arrow_Bad1: copy refused: 10 cells are no whole number of rows of 4"));
  EXPECT_TRUE(log::contains("wall 5 outside 1..4"));
  EXPECT_TRUE(log::contains("start 1 of block 2 given twice"));
  EXPECT_TRUE(log::contains("Bad3: copy refused: starts and targets need one entry per block after a 0"));
  EXPECT_TRUE(log::contains("target 3 of block 1 is a wall; target 9 of block 2 outside 1..4"));
  EXPECT_FALSE(component_registry().has("Move_Row_Col_Arrow_Bad2"));
  GridSlideData rotor = one_row();
  rotor.walls = {22};
  EXPECT_EQ(one_row_faults(rotor), std::vector<std::string>{"the rotor needs 6 columns, 4 rows and its 4 cells open"});
  EXPECT_EQ(one_row_faults(one_row()), std::vector<std::string>{});
}

// ------------------------------------------------------------ set-up and reset

TEST_F(GridSlide, SetUpNumbersTheGridAndTheBlocksOfTheLargestBoard) {
  const GridSlideData& d = copy_named(slide_board_copies(), "Move_Row_Col_Arrow_G1_L15");
  ASSERT_NE(open(d, BoardKind::Slide), nullptr);
  struct Cell {
    int n, row, col;
    const char* id;
  } want[] = {{3, 0, 0, "block"}, {11, 0, 0, "block"}, {12, 2, 1, "empty"}, {32, 3, 10, "1"}, {88, 8, 11, "empty"}};
  for (const Cell& c : want) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(cell(c.n)->val, c.n);
    EXPECT_EQ(cell(c.n)->row, c.row);
    EXPECT_EQ(cell(c.n)->col, c.col);
    EXPECT_EQ(cell(c.n)->id, c.id);
    EXPECT_EQ(part("h" + std::to_string(c.n))->get_component<Collider2D>(), nullptr);
  }
  EXPECT_EQ(prop("b3")->id, "b_mc");
  EXPECT_EQ(prop("b3")->val, 3);
  EXPECT_EQ(prop("b3")->pos, 49);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(button(k)->get_component<Property>()->val, k);
    EXPECT_EQ(button(k)->get_component<Property>()->id, "button");
    EXPECT_NE(button(k)->get_component<Collider2D>(), nullptr);
  }
  // Reopening adds nothing.
  const std::size_t comps = part("b1")->components().size();
  close_view();
  open_view(1);
  EXPECT_EQ(part("b1")->components().size(), comps);
}

TEST_F(GridSlide, AMissingCellStopsTheSetUpBeforeTheBlocks) {
  Json doc = board_doc(kSlide, BoardKind::Slide);
  auto& kids = doc["children"];
  kids.erase(kids.begin() + 4);  // h5
  ASSERT_TRUE(load_level(doc));
  open_view(1);
  EXPECT_TRUE(log::contains("Move_Row_Col_Arrow_T1: no cell h5"));
  EXPECT_EQ(find(std::string(kBoard) + "/h4")->get_component<Property>()->id, "empty");
  EXPECT_EQ(find(std::string(kBoard) + "/h6")->get_component<Property>()->id, "");
  EXPECT_EQ(find(std::string(kBoard) + "/b1")->get_component<Property>()->id, "");
  EXPECT_EQ(find(std::string(kBoard) + "/arrow_mc/btn4")->get_component<Property>()->id, "button");
}

// Parts a scene lacks are logged by name; the rest of the board plays.
TEST_F(GridSlide, MissingPartsAreLoggedAndTheRestPlays) {
  struct Case {
    BoardKind kind;
    const char* drop;  // a child of the board, or of b1
    const char* log;
    int press;         // then a press of this button
    Cells to;          // leaves the blocks here
  } cases[] = {
      {BoardKind::Slide, "arrow_mc", "Move_Row_Col_Arrow_T1: no arrow_mc", 0, {0, 0, 0}},
      {BoardKind::Tilt, "hint2", "Move_Row_Col_Multi1_T1: no target marker hint2 or its cell", 1, {1, 2, 5, 16}},
      {BoardKind::OneRow, "round", "Move_One_Row_G1_L15: no round", 1, {15, 17, 23, 29}},
      {BoardKind::OneRow, "glow", "Move_One_Row_G1_L15: no b1/glow", 1, {15, 17, 23, 29}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    fresh();
    Json doc = board_doc(c.kind == BoardKind::Slide ? kSlide : c.kind == BoardKind::Tilt ? kTilt : one_row(), c.kind);
    auto& kids = doc["children"];
    for (std::size_t i = kids.size(); i-- > 0;)
      if (kids[i]["name"] == c.drop)
        kids.erase(kids.begin() + static_cast<long>(i));
      else if (kids[i]["name"] == "b1" && std::string(c.drop) == "glow")
        kids[i].erase("children");
    ASSERT_TRUE(load_level(doc));
    open_view(1);
    board = find(kBoard)->get_component<Grid_Slide>();
    if (c.press) {
      press(c.press);
      run(1.3f);
    }
    EXPECT_TRUE(log::contains(c.log));
    EXPECT_EQ(cells(), c.to);  // without arrows no block is set up
  }
}

// ------------------------------------------------------------ select and slide

TEST_F(GridSlide, ATappedBlockShowsTheButtonsOfItsFreeNeighbours) {
  ASSERT_NE(open(kSlide, BoardKind::Slide), nullptr);
  EXPECT_FALSE(part("arrow_mc")->active_self());
  struct Case {
    int block;
    std::vector<bool> shown;  // left, right, up, down
    const char* why;
  } cases[] = {
      {1, {true, false, false, true}, "last cell of the first row: cell 5 lies in the next row"},
      {2, {true, false, true, false}, "a wall to the right, block 3 below"},
      {3, {true, true, false, false}, "block 2 above, the last row"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    tap(part("b" + std::to_string(c.block)));
    EXPECT_TRUE(part("arrow_mc")->active_self());
    EXPECT_EQ(part("arrow_mc")->local_position(), part("b" + std::to_string(c.block))->local_position());
    EXPECT_EQ(buttons(), c.shown);
    EXPECT_EQ(board->clip_pos, kSlide.b_pos_arr[static_cast<std::size_t>(c.block)]);
  }
  EXPECT_TRUE(log::contains("10"));
  // Taps on a free cell or a wall keep the selection; its button still slides.
  tap(part("h8"));
  tap(part("h7"));
  EXPECT_EQ(buttons(), (std::vector<bool>{true, true, false, false}));
  press(2);
  EXPECT_FALSE(part("arrow_mc")->active_self());
  EXPECT_EQ(cells(), (Cells{4, 6, 12}));
}

TEST_F(GridSlide, ASlideGoesAsFarAsTheFreeCellsReach) {
  struct Case {
    int block, d;
    Cells to;
    const char* why;
  } cases[] = {
      {1, 1, {1, 6, 10}, "along the row to the edge"},
      {1, 4, {12, 6, 10}, "down the column to the last row"},
      {2, 3, {4, 2, 10}, "up one cell to the first row"},
      {3, 2, {4, 6, 12}, "to the end of the row"},
      {3, 1, {4, 6, 9}, "one cell to the row's start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fresh();
    ASSERT_NE(open(kSlide, BoardKind::Slide), nullptr);
    slide(c.block, c.d);
    EXPECT_EQ(cells(), c.to);
    expect_cells_consistent();
    EXPECT_TRUE(tweens().is_tweening(part("b" + std::to_string(c.block))));
    run(0.5f);
    expect_blocks_on(c.to);
    EXPECT_TRUE(log::contains("cnt..."));
    EXPECT_TRUE(board->move);
  }
  // A block that stops one cell short of a wall.
  fresh();
  ASSERT_NE(open(kSlide, BoardKind::Slide), nullptr);
  place(2, 5);
  slide(2, 2);
  EXPECT_EQ(cells(), (Cells{4, 6, 10}));
}

TEST_F(GridSlide, EveryBlockOnItsOwnTargetSolvesOnceAndHandsOver) {
  ASSERT_NE(open(kSlide, BoardKind::Slide), nullptr);
  // Each block on another's target first: no solution.
  slide(3, 2);  // 10 to 12, block 1's target
  run(0.5f);
  EXPECT_TRUE(log::contains("cnt...0"));
  slide(3, 1);  // back to 9, its own
  slide(1, 4);  // 4 to 12 while block 3's check is pending
  slide(2, 1);  // 6 to 5, the last one: three checks pending, the first finds it solved
  run(0.3f);
  EXPECT_EQ(cells(), (Cells{12, 5, 9}));
  EXPECT_TRUE(log::contains("b1....pos...12"));
  EXPECT_TRUE(log::contains("cnt...3"));
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_FALSE(Global::mouse_enabled);
  ASSERT_TRUE(saved().has_value());
  EXPECT_TRUE(saved()->code_arr[1]);
  tap("Canvas/Menu/skip");  // before the view closes
  run(0.3f);
  EXPECT_TRUE(played("Dooropen_snd"));
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_FALSE(Global::zoom);
  EXPECT_TRUE(Global::mouse_enabled);
  run(1.0f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

// ------------------------------------------------------------ the tilt

TEST_F(GridSlide, APressMovesEveryBlockFrontFirst) {
  struct Case {
    int d;
    bool move_one;
    Cells to;
    const char* why;
  } cases[] = {
      {1, false, {1, 2, 5, 16}, "left: 1 first, 2 follows it; 3 held by the wall; 4 in its own row"},
      {2, false, {2, 3, 5, 20}, "right: 3 at the edge, 2 at the wall, 1 behind 2"},
      {3, false, {2, 3, 5, 7}, "up: 4 stops below 1"},
      {4, false, {12, 18, 20, 17}, "down: 3 and 2 to the last row, 1 stops above 4"},
      {1, true, {1, 2, 5, 16}, "one cell: 2 takes the cell 1 has just left"},
      {4, true, {7, 8, 10, 17}, "one cell down each"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fresh();
    ASSERT_NE(open(kTilt, BoardKind::Tilt, {{"move_one", c.move_one}}), nullptr);
    press(c.d);
    EXPECT_EQ(cells(), c.to);
    expect_cells_consistent();
    run(0.5f);
    expect_blocks_on(c.to);
  }
  // The order itself: equal columns in block order, reversed to the right.
  EXPECT_EQ(dynamic_cast<Tilt_Board*>(board)->press_order(1), (std::vector<int>{1, 4, 2, 3}));
  EXPECT_EQ(dynamic_cast<Tilt_Board*>(board)->press_order(2), (std::vector<int>{3, 2, 4, 1}));
}

TEST_F(GridSlide, TheTiltBoardMarksTargetsAndPinsWhatItFindsOnThemWhenAsked) {
  auto* b = open<Move_Row_Col_Multi1>(kTilt, BoardKind::Tilt, {{"pos_fixed", true}});
  ASSERT_NE(b, nullptr);
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(part("hint" + std::to_string(k))->local_position(),
              part("h" + std::to_string(kTilt.ans_pos_arr[static_cast<std::size_t>(k)]))->local_position());
  EXPECT_TRUE(log::contains("4..17"));
  EXPECT_EQ(prop("b2")->id, "b_mc");  // on its target, not pinned before a check
  press(1);
  EXPECT_EQ(cells(), (Cells{1, 2, 5, 16}));  // block 2 slid off
  run(0.5f);
  EXPECT_EQ(log::count("cnt...3"), 3u);  // three moved, three checks
  EXPECT_EQ(prop("b1")->id, "fixed");
  EXPECT_EQ(prop("b3")->id, "fixed");
  EXPECT_EQ(prop("b2")->id, "b_mc");
  log::clear();
  press(2);  // only block 2 is free to go, back onto its target
  EXPECT_EQ(cells(), (Cells{1, 3, 5, 16}));
  run(0.5f);
  EXPECT_EQ(log::count("cnt...4"), 1u);
  EXPECT_EQ(log::count("sucesss"), 1u);
  close_view();
  EXPECT_EQ(prop("b1")->id, "b_mc");
  expect_blocks_on({2, 3, 5, 17});

  // Without pinning the blocks leave their targets.
  fresh();
  ASSERT_NE(open(kTilt, BoardKind::Tilt), nullptr);
  press(1);
  run(0.5f);
  press(2);
  EXPECT_EQ(cells(), (Cells{2, 3, 5, 20}));
  run(0.5f);
  EXPECT_EQ(log::count("sucesss"), 0u);
  // A press that moves nothing: no line, no check.
  press(1);
  run(0.5f);
  log::clear();
  press(1);
  run(0.6f);
  EXPECT_EQ(log::lines().size(), 0u);
}

// ------------------------------------------------------------ the rotor

class GridSlideRotor : public GridSlide {
 protected:
  Move_One_Row_G1_L15* open_rotor() {
    rotor = open<Move_One_Row_G1_L15>(one_row(), BoardKind::OneRow);
    return rotor;
  }
  // The rotor picture's angle, -180..180.
  float round_z() const {
    const float z = part("round")->local_euler_angles().z;
    return z > 180 ? z - 360 : z;
  }
  Move_One_Row_G1_L15* rotor = nullptr;
};

TEST_F(GridSlideRotor, ALeftPressMovesEachBlockOneCellAndTurnsTheRotorAfter) {
  ASSERT_NE(open_rotor(), nullptr);
  press(1);
  EXPECT_EQ(cells(), (Cells{16, 17, 23, 29}));
  EXPECT_TRUE(rotor->rot_start);
  run(0.5f);
  EXPECT_EQ(log::count("cnt...0"), 3u);  // the block onto the rotor schedules the turn instead
  EXPECT_EQ(cells(), (Cells{16, 17, 23, 29}));
  run(0.1f);
  EXPECT_TRUE(log::contains("rott111"));
  EXPECT_EQ(cells(), (Cells{15, 17, 23, 29}));
  EXPECT_EQ(cell(16)->id, "empty");
  run(0.5f);
  expect_blocks_on({15, 17, 23, 29});
  EXPECT_NEAR(round_z(), 45, 0.01);
  run(0.1f);
  EXPECT_FALSE(rotor->rot_start);
  EXPECT_TRUE(rotor->move);
  // Right from here: block 1 to 16, then the turn right carries it to 22.
  press(2);
  run(1.2f);
  EXPECT_TRUE(log::contains("rott222"));
  EXPECT_EQ(cells(), (Cells{22, 18, 24, 30}));
  EXPECT_NEAR(round_z(), 0, 0.01);
}

TEST_F(GridSlideRotor, OnlySidewaysMovesOntoTheRotorTurnItOnceAndTheTurnFollowsTheLastSidewaysPress) {
  ASSERT_NE(open_rotor(), nullptr);
  place(1, 15);
  // Up and down never turn, even with a block on the rotor; up logs its order.
  press(4);
  run(1.3f);
  EXPECT_FALSE(log::contains("rott"));
  EXPECT_FALSE(log::contains("..vall...arr"));
  press(3);
  EXPECT_TRUE(log::contains("1..vall...arr1"));
  run(1.3f);
  EXPECT_FALSE(log::contains("rott"));
  // A sideways press that moves nothing does not turn.
  place(1, 13);
  place(2, 14);
  place(3, 15);
  place(4, 16);
  log::clear();
  press(1);
  run(1.3f);
  EXPECT_EQ(log::lines().size(), 0u);
  // A right press turns once; a left press while the turn is pending only
  // adds checks, and an up press after it leaves the turn's way.
  place(1, 21);
  place(2, 1);
  place(3, 3);
  place(4, 31);
  press(2);  // 1 on to 22: the turn
  EXPECT_TRUE(rotor->rot_start);
  press(1);  // 1 back to 21
  press(3);  // 1 up to 15
  EXPECT_EQ(cells(), (Cells{15, 1, 3, 25}));
  run(0.45f);
  EXPECT_FALSE(rotor->rot_start);  // a failed check clears it; the turn still runs
  run(0.1f);
  EXPECT_EQ(log::count("rott111"), 1u);
  EXPECT_EQ(log::count("rott222"), 0u);
  EXPECT_EQ(cells(), (Cells{21, 1, 3, 25}));
}

// A press that moves only block 1, onto the rotor, schedules the turn alone;
// 0.6 s after the turn the rotor may be turned again.
TEST_F(GridSlideRotor, TheRotorIsFreeAgainSixTenthsAfterItsTurn) {
  ASSERT_NE(open_rotor(), nullptr);
  place(2, 1);
  place(3, 7);
  place(4, 13);
  press(1);
  EXPECT_EQ(cells(), (Cells{16, 1, 7, 13}));
  EXPECT_TRUE(rotor->rot_start);
  expect_delay(logged_at("rott111"), 0.6f, [&] { return !rotor->rot_start; }, "rotor free after its turn");
  EXPECT_FALSE(log::contains("cnt..."));
  EXPECT_EQ(cells(), (Cells{15, 1, 7, 13}));
}

TEST_F(GridSlideRotor, TwoBlocksOnTheRotorChangePlacesAndAnEmptyRotorDoesNotTurn) {
  ASSERT_NE(open_rotor(), nullptr);
  place(1, 15);
  place(2, 21);
  rotor->rot_dir = 1;
  rotor->rot_fun();
  EXPECT_EQ(cells(), (Cells{21, 22, 24, 30}));
  rotor->rot_dir = 2;
  rotor->rot_fun();
  rotor->rot_fun();
  EXPECT_EQ(cells(), (Cells{16, 15, 24, 30}));
  run(0.7f);
  expect_blocks_on({16, 15, 24, 30});
  expect_cells_consistent();
  place(1, 1);
  place(2, 2);
  const float z = round_z();
  rotor->move = false;
  rotor->rot_start = true;
  rotor->rot_fun();
  EXPECT_EQ(round_z(), z);
  EXPECT_TRUE(rotor->move);
  EXPECT_FALSE(rotor->rot_start);
}

TEST_F(GridSlideRotor, BlocksOnTheirTargetsGlowAfterACheck) {
  ASSERT_NE(open_rotor(), nullptr);
  place(3, 20);
  press(1);  // 3 onto 19, its target
  run(0.5f);
  EXPECT_TRUE(part("b3/glow")->active_self());
  EXPECT_FALSE(part("b1/glow")->active_self());
  close_view();
  EXPECT_FALSE(part("b3/glow")->active_self());
  open_view(1);
  place(3, 20);
  press(1);
  run(1.3f);
  EXPECT_TRUE(part("b3/glow")->active_self());
  press(2);  // 3 off its target
  run(0.5f);
  EXPECT_FALSE(part("b3/glow")->active_self());
}

// ------------------------------------------------------------ the contract, all three

struct KindCase {
  const char* name;
  const GridSlideData* data;
  BoardKind kind;
  int block, d;     // the first move (block 0: a press)
  Cells moved;      // where it leaves the blocks
};
const KindCase kKinds[] = {
    {"slide", &kSlide, BoardKind::Slide, 1, 4, {12, 6, 10}},
    {"tilt", &kTilt, BoardKind::Tilt, 0, 1, {1, 2, 5, 16}},
    {"rotor", nullptr, BoardKind::OneRow, 0, 1, {16, 17, 23, 29}},
};

class GridSlideContract : public GridSlide {
 protected:
  void open_case(const KindCase& c) {
    ASSERT_NE(open(c.data ? *c.data : one_row(), c.kind), nullptr);
    start = cells();
  }
  void first_move(const KindCase& c) {
    if (c.block)
      slide(c.block, c.d);
    else
      press(c.d);
  }
  // The first move; the time of the frame that took its button.
  double first_move_taken(const KindCase& c) {
    if (c.block) tap(part("b" + std::to_string(c.block)));
    return tap_taken(button(c.d));
  }
  Cells start;
};

// Each kind's move: block 1 slides to its cell over 0.5 s and the check
// follows 0.5 s after the button.
TEST_F(GridSlideContract, AMoveTakesHalfASecondAndItsCheckFollowsThen) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    const std::string arrives = "h" + std::to_string(c.moved[0]);
    expect_delays({{"check after the move", 0.5f, [&] { return first_move_taken(c); },
                    [] { return log::contains("cnt..."); }},
                   {"block 1 on its cell", 0.5f,
                    [&] { return first_move_taken(c) - h.world().time().delta_time; },
                    [&] { return part("b1")->local_position() == part(arrives)->local_position(); }}},
                  [&] { open_case(c); });
  }
}

TEST_F(GridSlideContract, ClosingMidMoveOrMidTurnReopensTheRecordedStart) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    fresh();
    open_case(c);
    first_move(c);
    ASSERT_EQ(cells(), c.moved);
    run(c.kind == BoardKind::OneRow ? 0.7f : 0.2f);  // the rotor mid-turn
    close_view();
    expect_blocks_on(start);
    expect_cells_consistent();
    EXPECT_FALSE(tweens().is_tweening(part("b1")));
    EXPECT_TRUE(board->move);
    EXPECT_EQ(buttons(), (std::vector<bool>(4, c.kind != BoardKind::Slide)));
    log::clear();
    run(1.5f);
    open_view(1);
    run(0.5f);
    EXPECT_FALSE(log::contains("cnt..."));
    expect_blocks_on(start);
    // The first move after reopening plays as the first did, turn included.
    first_move(c);
    EXPECT_EQ(cells(), c.moved);
    run(1.3f);
    if (c.kind == BoardKind::OneRow) {
      EXPECT_EQ(cells(), (Cells{15, 17, 23, 29}));
    }
  }
}

TEST_F(GridSlideContract, AnItemCloseUpKeepsTheBoard) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    fresh();
    open_case(c);
    first_move(c);
    run(0.6f);
    const Cells at = cells();
    cover();
    run(0.5f);
    EXPECT_FLOAT_EQ(find("Canvas/Menu/skip")->local_position().x, -700);  // slid away
    EXPECT_EQ(cells(), at);
    uncover();
    run(1.0f);
    EXPECT_EQ(cells().size(), at.size());
    expect_cells_consistent();
  }
}

TEST_F(GridSlideContract, ASkipSolvesWithoutCountingAndLowCoinsOnlyAlert) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.name);
    fresh();
    open_case(c);
    run(0.05f);
    EXPECT_TRUE(find("Canvas/Menu/skip")->active_self());
    refused_then_paid_skip(
        [&] {
          EXPECT_TRUE(board->move);
          EXPECT_FALSE(board->skip_val);
        },
        [] { log::clear(); });
    EXPECT_FALSE(board->move);
    EXPECT_FALSE(Global::mouse_enabled);
    run(0.1f);
    EXPECT_EQ(log::count("sucesss"), 1u);
    EXPECT_FALSE(log::contains("cnt..."));
    EXPECT_EQ(cells(), start);
    run(0.3f);
    EXPECT_TRUE(played("Dooropen_snd"));
    EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  }
  // A board the scene keeps from skipping hides the button.
  fresh();
  ASSERT_NE(open(kTilt, BoardKind::Tilt, {{"Skip", false}}), nullptr);
  run(0.6f);
  EXPECT_FALSE(find("Canvas/Menu/skip")->active_self());
}

}  // namespace
}  // namespace er::test
