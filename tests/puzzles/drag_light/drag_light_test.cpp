// The drag-and-light grid: the lights of the walks, the copies' boards,
// drops, refused drops and lifts, a press without a drag, the win and the
// skip once per board, closing mid-drag, and every copy solved by drags in
// its scene with exactly as many pieces as it has.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>

#include "level/hub/property.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/drag_light/drag_light.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"

namespace er::test {
namespace {

using Board = drag_hit_puzzle;
// Frame time handed to the harness; waits such as 0.35 s are therefore about ten frames long.
constexpr float kFrame = 1.0f / 30.0f;
constexpr int kDragFrames = 6;
// Upper bound for cell numbers when scanning a scene, and also the number of bits in a Cells mask.
constexpr int kMaxCells = 64;

// Looks a copy up by name and returns a reference into the list itself, so the boards bound from
// it are not copies. An unknown name fails the test but still returns the first record, because a
// reference has to point at something; the list must not be empty.
const DragLightData& record(const std::string& name) {
  for (const DragLightData& d : drag_light_copies())
    if (d.name == name) return d;
  ADD_FAILURE() << "no copy " << name;
  return drag_light_copies().front();
}

// Compares the whole text of a line, so counting "cnt...1" does not also count "cnt...11" or
// "cnt...12".
std::size_t exact_lines(const std::string& text) {
  std::size_t n = 0;
  for (const LogLine& l : log::lines()) n += l.text == text;
  return n;
}

// ------------------------------------------------------------ placements

using Cells = std::uint64_t;  // bit i - 1: cell i

// Cell numbers start at 1 and must not exceed 64, or the shift leaves the mask. Cells 1 and 3 give
// binary 101; a repeated cell changes nothing.
Cells mask_of(const std::vector<int>& cells) {
  Cells m = 0;
  for (int c : cells) m |= Cells{1} << (c - 1);
  return m;
}

// Cells for `pieces` pieces whose lights cover every open cell, or nothing:
// the first open cell left dark must be lit by a piece in its row or column.
struct Cover {
  // Held by reference, so the board has to outlive the Cover built on it.
  const LightBoard& b;
  // Indexed by cell number, which is why it has one entry more than there are cells; entry 0 stays
  // unused. Blocked cells keep an empty mask, so the search never picks them.
  std::vector<Cells> light;
  Cells all = 0;
  // The cells on the current search path. After a successful search it holds the answer, in the
  // order the cells were picked.
  std::vector<int> chosen;

  // Works out the light of every open cell once, so that the search only has to combine masks.
  explicit Cover(const LightBoard& board) : b(board), light(static_cast<std::size_t>(board.total_boxes) + 1, 0) {
    for (int c = 1; c <= b.total_boxes; ++c)
      if (b.open(c)) {
        light[static_cast<std::size_t>(c)] = mask_of(light_of(b, c));
        all |= Cells{1} << (c - 1);
      }
  }
  // Depth-first search with at most `left` more pieces. It tries each cell able to light the first
  // dark one, so a false result means that no choice of that many cells, or of fewer, covers the
  // board.
  bool search(Cells lit, int left) {
    if (lit == all) return true;
    if (left == 0) return false;
    // The mask is not zero here, because lit differs from all and lights hold open cells only.
    // With cells 1 to 3 lit and 4 open, the lowest set bit is 3, which gives cell 4.
    const int dark = std::countr_zero(all & ~lit) + 1;
    for (int c = 1; c <= b.total_boxes; ++c) {
      if (!(light[static_cast<std::size_t>(c)] >> (dark - 1) & 1)) continue;
      chosen.push_back(c);
      if (search(lit | light[static_cast<std::size_t>(c)], left - 1)) return true;
      // Takes the failed choice back before the next cell is tried; on success the return above
      // leaves it in place.
      chosen.pop_back();
    }
    return false;
  }
  // An empty result means no cover with that many pieces. The answer may hold fewer cells than
  // allowed, since the search stops as soon as everything is lit.
  std::vector<int> find(int pieces) {
    chosen.clear();
    return search(0, pieces) ? chosen : std::vector<int>{};
  }
};

// Pins the order of the walks as well as their cells: from 9 the piece's own cell comes first,
// then 10 to the right, then 3 above. Blocked or out-of-range starts give no light at all.
TEST(DragLightBoard, WalksStopAtBlocksAndEdgesAndTheUpwardWalkIsLooked) {
  const LightBoard& b = record("drag_hit_puzzle_G3_L10").board;
  EXPECT_EQ(light_of(b, 1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 13, 19, 25, 31}));
  std::vector<int> looked;
  EXPECT_EQ(light_of(b, 9, &looked), (std::vector<int>{9, 10, 3}));
  // With six cells to a row, each upward step subtracts 6: 9 - 6 = 3, then -3, -9 and so on. The
  // top edge does not end this walk, so numbers below 1 are looked at but never lit.
  EXPECT_EQ(looked, (std::vector<int>{3, -3, -9, -15, -21}));
  // A block ends the walk after it is looked at.
  looked.clear();
  EXPECT_EQ(light_of(b, 32, &looked), (std::vector<int>{32, 33, 34, 35, 36, 31}));
  EXPECT_EQ(looked, (std::vector<int>{26}));
  EXPECT_TRUE(light_of(b, 8).empty());
  EXPECT_TRUE(light_of(b, 37).empty());
}

// Ties the records to the search: a cover exists with all pieces of a copy and none exists with
// one fewer. The smaller search allows up to that many cells, so it rules out every lower number
// too.
TEST(DragLightBoard, EveryCopyNeedsAllItsPiecesAndBadBoardsAreRefused) {
  ASSERT_EQ(drag_light_copies().size(), 5u);
  for (const DragLightData& d : drag_light_copies()) {
    SCOPED_TRACE(d.name);
    EXPECT_TRUE(light_board_faults(d.board).empty());
    EXPECT_EQ(d.board.ans_chk_cnt, d.board.open_cells());
    Cover cover(d.board);
    EXPECT_EQ(cover.find(d.board.total_objects).size(), static_cast<std::size_t>(d.board.total_objects));
    EXPECT_TRUE(cover.find(d.board.total_objects - 1).empty());
  }
  std::vector<int> l8;
  for (int i = 1; i <= 54; ++i)
    if (!record("drag_hit_puzzle_G8_L2").board.open(i)) l8.push_back(i);
  EXPECT_EQ(l8, (std::vector<int>{1, 5, 9, 12, 26, 31, 37, 43, 45, 46, 54}));

  const LightBoard good = record("drag_hit_puzzle_G3_L2").board;
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing. Each one
    // spoils a single value of a board with 35 cells; a row_count of 5, for instance, makes 7 rows
    // of 5.
    void (*spoil)(LightBoard&);
  } cases[] = {
      {"row_count 0 outside", [](LightBoard& b) { b.row_count = 0; }},
      {"not a whole number of rows", [](LightBoard& b) { b.total_boxes = 34; }},
      {"more rows than columns", [](LightBoard& b) { b.row_count = 5; }},
      {"col_arr has 34 entries", [](LightBoard& b) { b.col_arr.pop_back(); }},
      {"neither 0 nor 1", [](LightBoard& b) { b.col_arr[3] = 2; }},
      {"ans_chk_cnt 32 outside", [](LightBoard& b) { b.ans_chk_cnt = 32; }},
      {"total_objects 0 outside", [](LightBoard& b) { b.total_objects = 0; }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one spoiled value does not carry over into the next.
    LightBoard b = good;
    c.spoil(b);
    const auto f = light_board_faults(b);
    // Looks for the expected text among all faults instead of demanding a single one, as one bad
    // value can upset several checks: 34 boxes also disagree with the 35 entries of col_arr.
    EXPECT_TRUE(std::any_of(f.begin(), f.end(), [&](const std::string& s) { return s.find(c.what) != std::string::npos; }))
        << c.what;
  }
}

// ------------------------------------------------------------ play

class DragLight : public PuzzleScene {
 protected:
  static constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";

  // Registers the components and patches Skip on the component whose type is the copy's name
  // before loading, since the pieces read the scene as it is set up. The view is opened before
  // homes are recorded.
  void open(const std::string& copy = "drag_hit_puzzle_G3_L10", bool skip = true) {
    register_drag_light_components();
    h.set_dt(kFrame);
    Json board = view_board(copy);
    for (Json& c : board["children"])
      for (Json& comp : c["components"])
        if (comp["type"] == copy) comp["Skip"] = skip;
    ASSERT_NE(load_level(board), nullptr);
    open_view(1);
    // Pieces are numbered without gaps from b1, so the first missing name ends the list.
    for (int k = 1;; ++k) {
      GameObject* p = piece(k);
      if (!p) break;
      homes.push_back(p->local_position());
    }
  }
  GameObject* piece(int k) const { return find(std::string(kBoard) + "/b" + std::to_string(k)); }
  GameObject* cell(int i) const { return find(std::string(kBoard) + "/bg/h" + std::to_string(i)); }
  Board* comp(int k) const { return piece(k)->get_component<Board>(); }
  Property* cprop(int i) const { return cell(i)->get_component<Property>(); }
  Property* pprop(int k) const { return piece(k)->get_component<Property>(); }
  bool lit(int i) const { return cell(i)->find_child("glow")->active_self(); }
  // Scans the full number range and steps over absent cells, so a gap in the numbering, as when h5
  // is removed, does not cut the result short.
  std::set<int> lit_cells() const {
    std::set<int> out;
    for (int i = 1; i <= kMaxCells; ++i)
      if (cell(i) && lit(i)) out.insert(i);
    return out;
  }
  Vec2 screen(Vec3 world) const {
    const Vec3 s = Camera::main()->world_to_screen(world);
    return {s.x, s.y};
  }
  // Drags piece k to a world point, release included.
  void drag_to_point(int k, Vec3 world) {
    h.world().service<Input>().drag(screen(piece(k)->position()), screen(world), kDragFrames);
    h.step(kDragFrames + 2);
  }
  void drag(int k, int to_cell) { drag_to_point(k, cell(to_cell)->position()); }
  // A press and release on the piece without moving.
  void press_release(int k) { tap(piece(k)); }
  // A point in the board's local space, away from the cells, turned into world space for a drop
  // that hits none.
  Vec3 off_board() const { return find(kBoard)->transform_point({-150, -250, 0}); }
  void expect_home(int k) {
    EXPECT_EQ(piece(k)->local_position(), homes[static_cast<std::size_t>(k - 1)]) << "piece " << k;
    EXPECT_EQ(pprop(k)->pos, 0) << "piece " << k;
  }
  // Checks the pieces recorded in homes and the cells up to the first missing number. It needs
  // open() to have run, because with homes empty no piece would be checked.
  void expect_board_clear() {
    for (std::size_t k = 1; k <= homes.size(); ++k) expect_home(static_cast<int>(k));
    EXPECT_TRUE(lit_cells().empty());
    for (int i = 1; cell(i); ++i) {
      EXPECT_EQ(cprop(i)->pos, 0) << i;
      EXPECT_EQ(cprop(i)->pro, 0) << i;
    }
  }

  // Local positions at the start; piece k is at index k - 1. Only open() fills it.
  std::vector<Vec3> homes;
};

// The row and column come from the cell number: 9 = 1 * 6 + 3 is row 2, column 3. A block gets its
// column but keeps row 0.
TEST_F(DragLight, TheBoardIsSetUpFromItsRecord) {
  open();
  EXPECT_EQ(cprop(8)->id, "block");
  EXPECT_EQ(cprop(8)->row, 0);
  EXPECT_EQ(cprop(8)->col, 2);
  EXPECT_EQ(cell(8)->get_component<SpriteRenderer>()->sprite, "walk_block");
  EXPECT_EQ(cprop(9)->id, "empty");
  EXPECT_EQ((std::pair{cprop(9)->row, cprop(9)->col}), (std::pair{2, 3}));
  EXPECT_EQ(cell(9)->get_component<SpriteRenderer>()->sprite, "walk_tile");
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(pprop(k)->val, k);
  EXPECT_TRUE(find("Canvas/Menu/skip")->active_self());
  EXPECT_TRUE(lit_cells().empty());
}

TEST_F(DragLight, DropsLightSharedCellsAndLiftsTakeOnlyTheirOwnLightBack) {
  open();
  drag(1, 1);
  EXPECT_EQ(piece(1)->local_position(), cell(1)->local_position());
  EXPECT_EQ(pprop(1)->pos, 1);
  // A taken cell stores its own number here, not the piece's; the piece stores the same number in
  // its own pos.
  EXPECT_EQ(cprop(1)->pos, 1);
  EXPECT_EQ(lit_cells(), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 13, 19, 25, 31}));
  EXPECT_EQ(exact_lines("cnt...11"), 1u);
  EXPECT_TRUE(log::contains("in...h1"));

  // Cell 3 is lit already: a piece may stand on it, and counts both lights.
  drag(2, 3);
  // The cell's pro counts the pieces lighting it. Cell 3 is lit from 1 and from itself, and goes
  // dark only when the count is back to 0.
  EXPECT_EQ(cprop(3)->pro, 2);
  EXPECT_EQ(cprop(1)->pro, 2);  // the row walk from 3 passes over piece 1's cell
  // Piece 2 on 3 lights seven cells, 1 to 6 and 9, of which only 9 is new: 11 + 1 = 12.
  EXPECT_EQ(exact_lines("cnt...12"), 1u);

  // Lifting piece 1 leaves what piece 2 lights.
  log::clear();
  drag_to_point(1, off_board());
  // From cell 1 the upward walk first looks at 1 - 6 = -5. The line appears once because the lift
  // walks to take the light back, while the refused drop does not walk at all.
  EXPECT_EQ(exact_lines("current position .....................-5"), 1u);
  h.run_seconds(0.35f);
  expect_home(1);
  EXPECT_EQ(cprop(1)->pos, 0);
  EXPECT_EQ(cprop(1)->pro, 1);
  EXPECT_EQ(cprop(3)->pro, 1);
  EXPECT_EQ(lit_cells(), (std::set<int>{1, 2, 3, 4, 5, 6, 9}));
  EXPECT_EQ(exact_lines("cnt...7"), 1u);

  // Lifted and dropped on its own cell again: the same lights.
  drag_to_point(2, cell(3)->position() + Vec3{0.05f, 0, 0});
  EXPECT_EQ(pprop(2)->pos, 3);
  EXPECT_EQ(lit_cells(), (std::set<int>{1, 2, 3, 4, 5, 6, 9}));
  // The log was not cleared since the lift of piece 1, so this counts that release and this one.
  EXPECT_EQ(exact_lines("cnt...7"), 2u);
}

TEST_F(DragLight, RefusedDropsGoHomeLightingNothingAndAreStillCounted) {
  open();
  drag(1, 1);
  struct Case {
    const char* what;
    Vec3 at;
  } cases[] = {
      {"a block", cell(8)->position()},
      {"a taken cell", cell(1)->position()},
      {"no cell", off_board()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log::clear();
    drag_to_point(2, c.at);
    // Read straight after the release, while the piece is still on its way; the wait below lets
    // the glide finish.
    EXPECT_NE(piece(2)->local_position(), homes[1]);
    h.run_seconds(0.35f);
    expect_home(2);
    EXPECT_EQ(lit_cells().size(), 11u);
    EXPECT_EQ(cprop(1)->pro, 1);
    // A refused drop still logs the count, which stays at the 11 cells piece 1 lights.
    EXPECT_EQ(exact_lines("cnt...11"), 1u);
    EXPECT_TRUE(log::contains("Distance to other: "));
  }
  EXPECT_EQ(cprop(8)->pos, 0);
}

TEST_F(DragLight, APressWithoutADragSendsThePieceHomeWithItsLight) {
  open();
  const std::vector<int> win = {1, 9, 14, 17, 27, 36};
  for (int k = 1; k <= 5; ++k) drag(k, win[static_cast<std::size_t>(k - 1)]);
  press_release(5);
  h.run_seconds(0.35f);
  expect_home(5);
  EXPECT_EQ(cprop(27)->pos, 0);
  // No other piece placed so far reaches 27, so it goes dark with the piece that stood on it.
  EXPECT_FALSE(lit(27));
  // Piece 6 on 36: every light but that of 27, not solved.
  drag(6, 36);
  EXPECT_EQ(exact_lines("success"), 0u);
  // Built from the record's walks as a set, since cells lit by several pieces must count once.
  std::set<int> expected;
  for (int c : {1, 9, 14, 17, 36})
    for (int n : light_of(record("drag_hit_puzzle_G3_L10").board, c)) expected.insert(n);
  EXPECT_EQ(lit_cells(), expected);
  EXPECT_LT(expected.size(), 30u);
  // The freed cell takes a piece again, and that solves the board.
  drag(5, 27);
  EXPECT_EQ(exact_lines("success"), 1u);
}

TEST_F(DragLight, TheLastDropSolvesOnceAndThePiecesStopMoving) {
  open();
  const std::vector<int> win = {1, 9, 14, 17, 27, 36};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(exact_lines("success"), 0u);
    // Set just before the last drop, so the bad name is met by the save that the win makes.
    if (k == 6) hub->game_name = "not/plain";  // the save logs its fallback
    drag(k, win[static_cast<std::size_t>(k - 1)]);
  }
  EXPECT_EQ(exact_lines("cnt...30"), 1u);
  EXPECT_EQ(exact_lines("success"), 1u);
  // "success" is the last step: the save (which logs the bad name) came first.
  const auto lines = log::lines();
  // Finds the first line containing the text. It returns end() when there is none, which would
  // pass the order check below for "success"; the exact count above already rules that out.
  auto at = [&](const std::string& part) {
    return std::find_if(lines.begin(), lines.end(),
                        [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
  };
  ASSERT_NE(at("is not a plain name"), lines.end());
  EXPECT_LT(at("is not a plain name"), at("success"));
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_FALSE(Global::mouse_enabled);
  // Asserted, because the next line dereferences the optional.
  ASSERT_TRUE(read_record(Global::kDefaultGameName).has_value());
  EXPECT_TRUE(read_record(Global::kDefaultGameName)->code_arr[1]);
  // Solved: a skip tap is not examined, a piece no longer lifts.
  tap("Canvas/Menu/skip");
  EXPECT_EQ(exact_lines("Update fun......skip"), 0u);
  // Press and move are stepped by hand so the piece can be checked while the pointer is still
  // down.
  h.world().service<Input>().press(screen(piece(6)->position()));
  h.step();
  h.world().service<Input>().move_to(screen(cell(20)->position()));
  h.step();
  EXPECT_EQ(pprop(6)->pos, 36);
  EXPECT_EQ(piece(6)->local_position(), cell(36)->local_position());
  h.world().service<Input>().release();
  h.step();
  // Handing over comes a short time after the success, so nothing has been called yet; the run
  // below lets that time pass.
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
  run(0.15f);
  EXPECT_TRUE(played("Dooropen_snd"));
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(view(1)->active_self());
  EXPECT_EQ(exact_lines("success"), 1u);
}

// Each piece examines the press; a skip taken by one blocks the others, one
// refused for lack of coins leaves the same press to the later pieces.
TEST_F(DragLight, EachPieceExaminesAPressUntilOneTakesTheSkip) {
  open();
  // Without the view flag no press is examined; pieces still move.
  Global::zoom = false;
  tap("Canvas/Menu/skip");
  // Drags do not depend on the zoom flag, only the examining of presses does.
  drag(2, 2);
  EXPECT_EQ(pprop(2)->pos, 2);
  EXPECT_FALSE(log::contains("Update fun......"));
  Global::zoom = true;
  refused_then_paid_skip(
      [&] {
        EXPECT_EQ(exact_lines("Update fun......skip"), 6u);
        EXPECT_EQ(exact_lines("game..............skip"), 6u);
        EXPECT_EQ(log::count("Low..Coin"), 6u);
        EXPECT_FALSE(comp(1)->skip_static());
        // Pieces move during the alert.
        EXPECT_FALSE(Global::mouse_enabled);
        drag(1, 1);
        EXPECT_EQ(pprop(1)->pos, 1);
      },
      [] { log::clear(); });
  EXPECT_TRUE(comp(1)->skip_static());
  EXPECT_FALSE(Global::mouse_enabled);
  // Another tap once the skip is taken must add neither a line nor a second success.
  tap("Canvas/Menu/skip");
  EXPECT_EQ(exact_lines("Update fun......skip"), 1u);
  EXPECT_EQ(exact_lines("game..............skip"), 1u);
  run(0.1f);
  EXPECT_EQ(exact_lines("success"), 1u);
  // A skip succeeds without counting lights, although only two pieces stand on the board.
  EXPECT_FALSE(log::contains("cnt..."));
  run(0.3f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_EQ(exact_lines("success"), 1u);
}

TEST_F(DragLight, WithoutSkipTheButtonIsHiddenAndTapsOnNothingAreIgnored) {
  open("drag_hit_puzzle_G3_L10", false);
  EXPECT_FALSE(find("Canvas/Menu/skip")->active_self());
  tap(cell(2));
  EXPECT_EQ(exact_lines("Update fun......h2"), 6u);  // once per piece
  EXPECT_TRUE(lit_cells().empty());
}

// Calls the trigger handlers directly to fix an order that a drag would not guarantee. Leaving
// cell 1 clears the current cell even though cell 2 was entered later and has not been left.
TEST_F(DragLight, TheCurrentCellIsTheLastEnteredUntilAnyCellIsLeft) {
  open();
  Board* b = comp(1);
  auto col = [this](int i) { return cell(i)->get_component<Collider2D>(); };
  b->on_trigger_enter_2d(*col(1));
  b->on_trigger_enter_2d(*col(2));
  EXPECT_EQ(b->current_hit_mc.get(), cell(2));
  b->on_trigger_exit_2d(*col(1));
  EXPECT_EQ(b->current_hit_mc.get(), nullptr);
  EXPECT_TRUE(log::contains("out...h1"));
  // Other pieces are no cells.
  b->on_trigger_enter_2d(*piece(2)->get_component<Collider2D>());
  EXPECT_EQ(b->current_hit_mc.get(), nullptr);
}

TEST_F(DragLight, ClosingMidDragOrMidGlideLeavesTheBoardSound) {
  open();
  drag(1, 1);
  drag(2, 9);
  // Piece 1 lifted and held over the board, piece 3 gliding home.
  drag_to_point(3, cell(8)->position());
  h.world().service<Input>().press(screen(piece(1)->position()));
  h.step();
  h.world().service<Input>().move_to(screen(cell(20)->position()));
  // Few frames are stepped, so that piece 3 is still gliding when the view closes and both
  // unfinished moves are interrupted together.
  h.step(2);
  ASSERT_EQ(pprop(1)->pos, 0);
  ASSERT_TRUE(tweens().is_tweening(piece(3)));
  close_view();
  expect_board_clear();
  EXPECT_FALSE(tweens().is_tweening(piece(3)));
  // The release after the close moves nothing.
  h.world().service<Input>().release();
  h.step(2);
  // A release handled after the reset would log a count of 0 for the empty board.
  EXPECT_EQ(exact_lines("cnt...0"), 0u);

  open_view(1);
  expect_board_clear();
  EXPECT_TRUE(find("Canvas/Menu/skip")->active_self());
  // An item close-up over the view resets the board too.
  drag(1, 1);
  cover();
  expect_board_clear();
  uncover();
  expect_board_clear();
  const std::vector<int> win = {1, 9, 14, 17, 27, 36};
  for (int k = 1; k <= 6; ++k) drag(k, win[static_cast<std::size_t>(k - 1)]);
  EXPECT_EQ(exact_lines("success"), 1u);
}

// A board short of a cell, a piece and the block picture: each is a logged
// error, and the rest of the board plays.
TEST_F(DragLight, MissingSceneObjectsAreLoggedAndTheRestPlays) {
  register_drag_light_components();
  h.set_dt(kFrame);
  Json board = view_board("drag_hit_puzzle_G3_L10");
  // Erases the first entry with the given name and returns at once, as erasing shifts the entries
  // behind it. The list is changed in place, so this has to happen before the level is loaded.
  auto drop = [](Json& list, const std::string& name) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i]["name"] == name) {
        list.erase(i);
        return;
      }
    ADD_FAILURE() << name;
  };
  drop(board["children"], "b6");
  for (Json& c : board["children"])
    if (c["name"] == "bg") {
      drop(c["children"], "h5");
      drop(c["children"], "block");
    }
  ASSERT_NE(load_level(board), nullptr);
  open_view(1);
  // Five pieces remain, yet each error is logged once, so the board is checked once and not by
  // every piece.
  for (const char* line : {"no cell bg/h5", "no piece b6", "no bg/block with a sprite"})
    EXPECT_EQ(log::count(line, LogLevel::Error), 1u) << line;
  drag(1, 1);
  // The row walk passes over the missing cell 5 and still lights 6; unlike a block, an absent cell
  // does not end the walk.
  EXPECT_EQ(lit_cells(), (std::set<int>{1, 2, 3, 4, 6, 7, 13, 19, 25, 31}));
  close_view();
  EXPECT_TRUE(lit_cells().empty());
  EXPECT_EQ(pprop(1)->pos, 0);
}

// Two boards of one copy in one level: each has its own cells, its own skip
// and its own success.
TEST_F(DragLight, TwoBoardsOfOneCopyKeepTheirOwnState) {
  register_drag_light_components();
  h.set_dt(kFrame);
  const Json board = view_board("drag_hit_puzzle_G3_L10");
  ASSERT_NE(load_level(std::vector<Json>{board, board}), nullptr);
  open_view(1);
  drag(1, 1);
  tap("Canvas/Menu/skip");
  run(0.45f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(Global::code_arr[1]);

  open_view(2);
  // The fixture's helpers look under zoom1, so the second board's objects are found by full path.
  const std::string two = "Canvas/zoom_container/zoom2/board";
  // Its cells are set up by its own pieces.
  ASSERT_NE(find(two + "/bg/h1")->get_component<Property>(), nullptr);
  EXPECT_EQ(find(two + "/bg/h1")->get_component<Property>()->val, 1);
  EXPECT_FALSE(find(two + "/bg/h1/glow")->active_self());
  // The skip state is shared by the pieces of one board but not between boards: the first board's
  // skip leaves this one unset.
  EXPECT_FALSE(find(two + "/b1")->get_component<Board>()->skip_static());
  h.world().service<Input>().drag(screen(find(two + "/b1")->position()), screen(find(two + "/bg/h2")->position()),
                                  kDragFrames);
  h.step(kDragFrames + 2);
  // Piece 1 on cell 2 shows that the cell's pos holds the cell's number, not the piece's.
  EXPECT_EQ(find(two + "/bg/h2")->get_component<Property>()->pos, 2);
  EXPECT_TRUE(find(two + "/bg/h1/glow")->active_self());
  EXPECT_EQ(find(two + "/b1")->local_position(), find(two + "/bg/h2")->local_position());
  log::clear();
  tap("Canvas/Menu/skip");
  // The first board's pieces are still in the level, but only one piece of the open board takes
  // this skip.
  EXPECT_EQ(exact_lines("game..............skip"), 1u);
  run(0.45f);
  EXPECT_EQ(exact_lines("success"), 1u);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 2u);
  EXPECT_EQ(FakeZoomTouch::calls[1].view, 2);
  EXPECT_TRUE(Global::code_arr[2]);
}

// ------------------------------------------------------------ the copies

using DragLightCopies = KindView<register_drag_light_components>;

TEST_F(DragLightCopies, EveryCopySolvesByDragsInItsScene) {
  for (const DragLightData& d : drag_light_copies()) {
    SCOPED_TRACE(d.name);
    // Each copy starts from a new scene. The success count below reads the whole log, so no line
    // of the previous copy may remain.
    restart();
    open_copy(d.name);
    Cover cover(d.board);
    const std::vector<int> cells = cover.find(d.board.total_objects);
    ASSERT_EQ(static_cast<int>(cells.size()), d.board.total_objects);
    for (int k = 1; k <= d.board.total_objects; ++k) {
      ASSERT_EQ(exact_lines("success"), 0u) << "before piece " << k;
      GameObject* p = part("b" + std::to_string(k));
      // Any piece may stand on any chosen cell, so piece k simply takes the k-th cell of the
      // cover.
      GameObject* c = part("bg/h" + std::to_string(cells[static_cast<std::size_t>(k - 1)]));
      ASSERT_NE(p, nullptr);
      ASSERT_NE(c, nullptr);
      const Vec3 from = Camera::main()->world_to_screen(p->position());
      const Vec3 to = Camera::main()->world_to_screen(c->position());
      h.world().service<Input>().drag({from.x, from.y}, {to.x, to.y}, kDragFrames);
      h.step(kDragFrames + 2);
      // The piece's pos must equal the cell's number, held in val; a refused drop would leave 0
      // and stop here, naming the piece.
      ASSERT_EQ(p->get_component<Property>()->pos, c->get_component<Property>()->val) << "piece " << k;
    }
    expect_solved_and_handed_over(true, "success");
  }
}

}  // namespace
}  // namespace er::test
