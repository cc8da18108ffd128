// The slide-and-light grids: the copies' boards, slides that stop at walls,
// edges, row ends and taken cells, the drop of the drag-in piece, lighting a
// quarter second after a slide (two quick slides each lighting their own
// cells), the reset button and the close ending a running slide, a placed
// piece kept under an item close-up, the skip, and every copy solved by a
// drag and taps in its own scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "level/hub/property.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/slide_light/slide_light.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/slide_light_routes.h"

namespace er::test {
namespace {

using Board = Move_Row_Col_and_hit;
constexpr float kFrame = 1.0f / 30.0f;
constexpr int kDragFrames = 6;
constexpr const char* kL4 = "Move_Row_Col_and_hit_G1_L4";
// Square arrows.
constexpr int kLeft = 1, kRight = 2, kUp = 3, kDown = 4;
// Hexagonal arrows.
constexpr int kUpRight = 1, kDownRight = 3, kDownLeft = 4, kHLeft = 5, kUpLeft = 6;
constexpr const char* kHexa = "Move_Row_Col_and_hit_hexa_G3_L8";

const SlideLightData& record(const std::string& name) {
  for (const SlideLightData& d : slide_light_copies())
    if (d.name == name) return d;
  ADD_FAILURE() << "no copy " << name;
  return slide_light_copies().front();
}

std::vector<int> walls(const SlideBoard& b) {
  std::vector<int> out;
  for (int n = 1; n <= b.total_boxes; ++n)
    if (b.wall(n)) out.push_back(n);
  return out;
}

std::size_t exact_lines(const std::string& text) {
  std::size_t n = 0;
  for (const LogLine& l : log::lines()) n += l.text == text;
  return n;
}

using Route = SlideLightRoute;
const std::vector<Route>& routes() { return slide_light_routes(); }

// ------------------------------------------------------------ the boards

TEST(SlideBoard, CopiesFollowTheirDrawingsAndNeedEveryOpenCell) {
  struct Case {
    const char* copy;
    int total, row_count;
    std::vector<int> walls;
  } cases[] = {
      {"_G1_L4", 25, 5, {3, 8, 12, 17, 19, 24}},
      {"_G1_L7", 25, 5, {7, 8}},
      {"_G1_L9", 25, 5, {1, 8, 12, 17, 19}},
      {"_G1_L14", 30, 6, {4, 8, 16, 23, 27}},
      {"_G1_L15", 25, 5, {8, 17}},
      {"_G1_L17", 42, 7, {13, 15, 24, 28, 30, 31, 32, 33}},
      {"_G5_L5", 35, 7, {9, 13, 16, 18, 28, 29}},
      {"_G5_L11", 30, 6, {1, 11, 14, 17, 20, 30}},
      {"_G8_L1", 35, 7, {1, 2, 7, 16, 20, 24, 25, 26, 29, 35}},
  };
  ASSERT_EQ(slide_light_copies().size(), std::size(cases) + 1);
  for (const Case& c : cases) {
    const SlideLightData& d = record(std::string("Move_Row_Col_and_hit") + c.copy);
    SCOPED_TRACE(d.name);
    EXPECT_EQ(d.piece, std::string("puzzle_hit") + c.copy);
    EXPECT_EQ(d.board.total_boxes, c.total);
    EXPECT_EQ(d.board.row_count, c.row_count);
    EXPECT_EQ(walls(d.board), c.walls);
    EXPECT_EQ(d.board.ans_chk_cnt, c.total - static_cast<int>(c.walls.size()));
    EXPECT_TRUE(slide_board_faults(d.board).empty());
  }
  // A wall has row and column 0; an open cell its own.
  const SlideBoard& b = record(kL4).board;
  EXPECT_EQ(slide_cell(b, 12).row, 0);
  EXPECT_EQ((std::pair{slide_cell(b, 14).row, slide_cell(b, 14).col}), (std::pair{3, 4}));
}

TEST(SlideBoard, SlidesStopAtWallsEdgesRowEndsAndTakenCells) {
  const SlideBoard& l15 = record("Move_Row_Col_and_hit_G1_L15").board;
  const auto all_free = [](int) { return true; };
  struct Case {
    int from, arrow;
    std::vector<int> passed;
  } cases[] = {
      {11, kRight, {12, 13, 14, 15}},  // to the row's end, never on to 16
      {15, kRight, {}},
      {11, kLeft, {}},
      {7, kRight, {}},            // the wall on 8
      {3, kDown, {}},             // the wall on 8 below
      {2, kDown, {7, 12}},        // down to the wall on 17
      {21, kUp, {16, 11, 6, 1}},  // up to the edge
      {5, kUp, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(slide_path(l15, c.from, c.arrow, all_free), c.passed) << c.from << " arrow " << c.arrow;
  // A taken cell stops the slide before it.
  EXPECT_EQ(slide_path(l15, 11, kRight, [](int n) { return n != 14; }), (std::vector<int>{12, 13}));
  EXPECT_TRUE(slide_path(l15, 11, 7, all_free).empty());
}

TEST(SlideBoard, TheHexagonalBoardNumbersItsRowsOfNineAndEight) {
  const SlideLightData& d = record(kHexa);
  const SlideBoard& b = d.board;
  EXPECT_EQ(d.piece, "puzzle_hexa_hit_G3_L8");
  EXPECT_TRUE(slide_board_faults(b).empty());
  EXPECT_EQ(b.buttons(), 6);
  EXPECT_EQ(walls(b), (std::vector<int>{1, 2, 5, 8, 9, 10, 17, 18, 26, 36, 37, 52, 53, 60, 61, 65, 67, 68, 69, 70, 76, 77}));
  EXPECT_EQ(b.ans_chk_cnt, 55);
  struct Place {
    int n, row, col, type;
  } places[] = {{27, 4, 1, 2}, {35, 5, 1, 1}, {43, 5, 9, 1}, {51, 6, 8, 2}, {36, 0, 0, 1}, {52, 0, 0, 1}, {60, 0, 0, 1},
                {61, 0, 0, 2}, {77, 0, 0, 1}};
  for (const Place& p : places) {
    const SlideCell c = slide_cell(b, p.n);
    EXPECT_EQ((std::array{c.row, c.col, c.type}), (std::array{p.row, p.col, p.type})) << p.n;
  }
  // Neighbours left, right, up-left, up-right, down-left, down-right.
  const auto around = [&](int n) {
    std::array<int, 6> out{};
    int i = 0;
    for (int k : {5, 2, 6, 1, 4, 3}) out[static_cast<std::size_t>(i++)] = slide_step(b, n, k);
    return out;
  };
  EXPECT_EQ(around(31), (std::array<int, 6>{30, 32, 22, 23, 39, 40}));
  EXPECT_EQ(around(39), (std::array<int, 6>{38, 40, 30, 31, 47, 48}));
  // Edges: h26 is a wall and h43 ends h35's row; h35 starts the next row after h34.
  EXPECT_EQ(around(35), (std::array<int, 6>{0, 0, 0, 27, 0, 44}));
  EXPECT_EQ(around(34), (std::array<int, 6>{33, 0, 25, 0, 42, 43}));
  EXPECT_EQ(slide_step(b, 31, 7), 0);
}

TEST(SlideBoard, HexagonalSlidesRunAlongTheDiagonalsToTheEdge) {
  const SlideBoard& b = record(kHexa).board;
  const auto all_free = [](int) { return true; };
  struct Case {
    int from, arrow;
    std::vector<int> passed;
  } cases[] = {
      {7, kDownRight, {16, 25, 34, 43}},
      {71, kUpRight, {63, 55, 47, 39, 31, 23, 15, 7}},
      {7, kDownLeft, {15, 23, 31, 39, 47, 55, 63, 71}},
      {3, kDownRight, {12, 21, 30, 39, 48, 57, 66, 75}},
      {75, kUpLeft, {66, 57, 48, 39, 30, 21, 12, 3}},
      {44, kUpLeft, {35}},
      {44, kHLeft, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(slide_path(b, c.from, c.arrow, all_free), c.passed) << c.from << " arrow " << c.arrow;
}

TEST(SlideBoard, BadBoardsAreRefused) {
  const SlideBoard good = record(kL4).board;
  struct Case {
    const char* what;
    void (*spoil)(SlideBoard&);
  } cases[] = {
      {"row lengths 0/0 outside", [](SlideBoard& b) { b.row_count = 0; }},
      {"ends inside a row", [](SlideBoard& b) { b.total_boxes = 24; b.col_arr.pop_back(); }},
      {"col_arr has 24 entries", [](SlideBoard& b) { b.col_arr.pop_back(); }},
      {"cell 2 column 3", [](SlideBoard& b) { b.col_arr[1] = 3; }},
      {"ans_chk_cnt 20 outside", [](SlideBoard& b) { b.ans_chk_cnt = 20; }},
      {"total_boxes 0 outside", [](SlideBoard& b) { b.total_boxes = 0; }},
  };
  for (const Case& c : cases) {
    SlideBoard b = good;
    c.spoil(b);
    const auto f = slide_board_faults(b);
    EXPECT_TRUE(std::any_of(f.begin(), f.end(), [&](const std::string& s) { return s.find(c.what) != std::string::npos; }))
        << c.what;
  }
}

// ------------------------------------------------------------ play

class SlideLight : public PuzzleScene {
 protected:
  static constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";

  void open(const std::string& copy = kL4) {
    register_slide_light_components();
    h.set_dt(kFrame);
    ASSERT_NE(load_level(view_board(copy)), nullptr);
    open_view(1);
    b = find(kBoard)->get_component<Board>();
    ASSERT_NE(b, nullptr);
    home = part("hit1")->local_position();
  }
  GameObject* part(const std::string& rel) const { return find(std::string(kBoard) + "/" + rel); }
  GameObject* piece() const { return part("b1"); }
  GameObject* cell(int n) const { return part("h" + std::to_string(n)); }
  Property* cprop(int n) const { return cell(n)->get_component<Property>(); }
  Property* pprop() const { return piece()->get_component<Property>(); }
  puzzle_hit* drag_in() const { return piece()->get_component<puzzle_hit>(); }
  std::set<int> lit_cells() const {
    std::set<int> out;
    for (int n = 1; n <= b->data().total_boxes; ++n)
      if (b->lit(n)) out.insert(n);
    return out;
  }
  std::array<bool, 4> arrows() const {
    std::array<bool, 4> out{};
    for (int d = 1; d <= 4; ++d)
      out[static_cast<std::size_t>(d - 1)] = part("arrow_mc")->active_self() && part("arrow_mc/btn" + std::to_string(d))->active_self();
    return out;
  }
  Vec2 screen(Vec3 world) const {
    const Vec3 s = Camera::main()->world_to_screen(world);
    return {s.x, s.y};
  }
  void drag_to_point(Vec3 world) {
    h.world().service<Input>().drag(screen(piece()->position()), screen(world), kDragFrames);
    h.step(kDragFrames + 2);
  }
  void drop_on(int n) { drag_to_point(cell(n)->position()); }
  // Taps the piece, then the arrow; the slide's lighting and check follow.
  void slide(int arrow) {
    tap(piece());
    tap(part("arrow_mc/btn" + std::to_string(arrow)));
  }
  void expect_not_placed() {
    EXPECT_EQ(piece()->local_position(), home);
    EXPECT_EQ(pprop()->position, home);
    EXPECT_FALSE(b->hitted);
    EXPECT_TRUE(lit_cells().empty());
    for (int n = 1; cell(n); ++n) EXPECT_EQ(cprop(n)->id, b->data().wall(n) ? "block" : "empty") << n;
    ASSERT_NE(drag_in(), nullptr);
    EXPECT_EQ(piece()->get_components<puzzle_hit>().size(), 1u);
  }

  Board* b = nullptr;
  Vec3 home{};
};

TEST_F(SlideLight, TheBoardIsSetUpAndThePieceShowsNoArrowsBeforeItsDrop) {
  open();
  EXPECT_EQ(cprop(3)->id, "block");
  EXPECT_EQ((std::array{cprop(3)->row, cprop(3)->col}), (std::array{0, 0}));
  EXPECT_EQ((std::array{cprop(14)->val, cprop(14)->row, cprop(14)->col}), (std::array{14, 3, 4}));
  EXPECT_EQ(pprop()->id, "b_mc");
  EXPECT_EQ(part("arrow_mc/btn3")->get_component<Property>()->val, 3);
  EXPECT_EQ(part("arrow_mc/btn3")->get_component<Property>()->id, "button");
  EXPECT_EQ(drag_in()->type_name(), "puzzle_hit_G1_L4");
  h.run_seconds(0.1f);
  EXPECT_TRUE(find("Canvas/Menu/skip")->active_self());
  expect_not_placed();
  // Taps on the piece, a cell, a wall or the background do nothing.
  for (GameObject* o : {piece(), cell(1), cell(3), part("plate")}) tap(o);
  EXPECT_FALSE(part("arrow_mc")->active_self());
  expect_not_placed();
}

TEST_F(SlideLight, AMissedDropGoesHomeAndADropOnAnOpenCellPlacesAndLightsIt) {
  open();
  // A wall, and a point away from every cell.
  drop_on(3);
  EXPECT_TRUE(log::contains("current_hit_mc.. hit value............3"));
  EXPECT_TRUE(log::contains("current_object..............1"));
  run(0.35f);
  expect_not_placed();
  drag_to_point(part("reset")->position() + Vec3{0, 1.5f, 0});
  run(0.35f);
  expect_not_placed();
  tap(piece());
  EXPECT_FALSE(part("arrow_mc")->active_self());

  drop_on(25);
  EXPECT_EQ(piece()->local_position(), cell(25)->local_position());
  EXPECT_EQ(pprop()->pos, 25);
  EXPECT_EQ(cprop(25)->id, "1");
  EXPECT_EQ(lit_cells(), (std::set<int>{25}));
  EXPECT_TRUE(b->hitted);
  EXPECT_TRUE(log::contains("current_hit_mc.. hit value.sd...........25"));
  h.step();
  EXPECT_EQ(drag_in(), nullptr);
  // Dragging no longer moves it; a tap shows the one arrow that leads somewhere.
  drag_to_point(cell(1)->position());
  EXPECT_EQ(piece()->local_position(), cell(25)->local_position());
  tap(piece());
  EXPECT_EQ(arrows(), (std::array<bool, 4>{false, false, true, false}));
  EXPECT_EQ(part("arrow_mc")->local_position(), piece()->local_position());
}

TEST_F(SlideLight, ASlideLightsItsCellsAQuarterSecondLaterAndTheyAreNeverEnteredAgain) {
  open();
  drop_on(25);
  slide(kUp);
  EXPECT_FALSE(part("arrow_mc")->active_self());
  EXPECT_EQ(pprop()->pos, 5);
  EXPECT_EQ(cprop(5)->id, "1");
  EXPECT_EQ(cprop(25)->id, "empty");
  for (int n : {20, 15, 10}) EXPECT_EQ(cprop(n)->id, "fill") << n;
  EXPECT_EQ(lit_cells(), (std::set<int>{25}));
  // Before the lighting the passed cells are closed to arrows already.
  tap(piece());
  EXPECT_EQ(arrows(), (std::array<bool, 4>{true, false, false, false}));
  run(0.15f);
  EXPECT_EQ(lit_cells(), (std::set<int>{5, 10, 15, 20, 25}));
  EXPECT_TRUE(log::contains("number...4.........glow..............5"));
  run(0.3f);
  EXPECT_EQ(piece()->local_position(), cell(5)->local_position());
  EXPECT_TRUE(log::contains("cnt...5"));
  EXPECT_TRUE(b->move);
  // Down is lit: only left is open.
  tap(piece());
  EXPECT_EQ(arrows(), (std::array<bool, 4>{true, false, false, false}));
}

// A second slide before the first one's cells light keeps its own list.
TEST_F(SlideLight, TwoQuickSlidesEachLightTheirOwnCells) {
  open();
  drop_on(25);
  slide(kUp);
  slide(kLeft);
  ASSERT_EQ(pprop()->pos, 4);
  EXPECT_EQ(b->pending().size(), 2u);
  run(0.6f);
  EXPECT_EQ(lit_cells(), (std::set<int>{4, 5, 10, 15, 20, 25}));
  // No cell stays passed and dark.
  for (int n = 1; cell(n); ++n)
    if (cprop(n)->id == "fill") {
      EXPECT_TRUE(b->lit(n)) << n;
    }
  EXPECT_TRUE(b->pending().empty());
}

TEST_F(SlideLight, TheResetButtonEndsARunningSlideAndDropsItsLightingAndCheck) {
  open();
  drop_on(25);
  slide(kUp);
  ASSERT_TRUE(tweens().is_tweening(piece()));
  log::clear();
  tap(part("reset"));
  EXPECT_FALSE(tweens().is_tweening(piece()));
  h.step();
  expect_not_placed();
  run(1.0f);
  EXPECT_TRUE(lit_cells().empty());
  EXPECT_FALSE(log::contains("cnt..."));
  EXPECT_FALSE(log::contains("glow"));
  EXPECT_TRUE(b->move);
  // The piece is dragged again from its start place, and home is hit1.
  drop_on(3);
  run(0.35f);
  expect_not_placed();
  drop_on(25);
  EXPECT_EQ(lit_cells(), (std::set<int>{25}));
}

TEST_F(SlideLight, ClosingMidSlideResetsAndTheBoardReopensUnplaced) {
  open();
  drop_on(25);
  slide(kUp);
  close_view();
  run(1.0f);
  EXPECT_EQ(find("Canvas/Menu/skip")->local_position().x, -700);
  EXPECT_TRUE(lit_cells().empty());
  open_view(1);
  expect_not_placed();
  drop_on(12);
  run(0.35f);
  expect_not_placed();
}

// An item close-up keeps the board as it is, the placed piece too; a
// lighting that falls due under it runs once the view shows again.
TEST_F(SlideLight, APlacedPieceStaysPlacedUnderAnItemCloseUp) {
  open();
  drop_on(25);
  slide(kUp);
  cover();
  run(0.5f);
  EXPECT_EQ(lit_cells(), (std::set<int>{25}));
  uncover();
  h.step();
  EXPECT_EQ(lit_cells(), (std::set<int>{5, 10, 15, 20, 25}));
  EXPECT_TRUE(b->hitted);
  EXPECT_EQ(drag_in(), nullptr);
  run(0.6f);
  slide(kLeft);
  EXPECT_EQ(pprop()->pos, 4);
}

TEST_F(SlideLight, TheRouteSolvesOnceAndTheSkipSolvesAnUnplacedBoard) {
  open();
  const Route& r = routes().front();
  drop_on(r.drop);
  for (int a : r.arrows) {
    slide(a);
    run(0.55f);
  }
  EXPECT_TRUE(log::contains("cnt...19"));
  EXPECT_EQ(exact_lines("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  run(0.35f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(played("Dooropen_snd"));

  // A tap on the skip logs "skip" first, also when the coins refuse it.
  fresh();
  open();
  run(0.6f);
  log::clear();
  auto first = [](const std::string& a, const std::string& b) {
    const auto& l = log::lines();
    const auto at = [&](const std::string& t) {
      return std::find_if(l.begin(), l.end(), [&](const LogLine& x) { return x.text == t; }) - l.begin();
    };
    return at(a) < at(b);
  };
  refused_then_paid_skip([&] {
    EXPECT_EQ(exact_lines("skip"), 1u);
    EXPECT_TRUE(first("skip", "Low..Coin"));
    EXPECT_TRUE(b->move);
  });
  EXPECT_EQ(exact_lines("skip"), 2u);
  EXPECT_FALSE(b->move);
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.15f);
  EXPECT_EQ(exact_lines("sucesss"), 1u);
  EXPECT_FALSE(log::contains("cnt..."));
  run(0.35f);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

// The check follows a paid skip after 0.1 s, the hand-over a success after 0.3 s.
TEST_F(SlideLight, ThePaidSkipAndTheHandOverKeepTheirDelays) {
  GameObject* skip = nullptr;
  expect_delays({{"check after a paid skip", 0.1f, [&] { return tap_taken(skip); },
                  [] { return exact_lines("sucesss") == 1; }},
                 {"hand-over after success", 0.3f,
                  [&] {
                    tap(skip);
                    return logged_at("sucesss");
                  },
                  [] { return !FakeZoomTouch::calls.empty(); }}},
                [&] {
                  open();
                  run(0.6f);  // the skip button in place
                  skip = find("Canvas/Menu/skip");
                });
}

TEST_F(SlideLight, LeavingACellForgetsItOnlyWhenItIsTheCurrentOne) {
  open();
  puzzle_hit* d = drag_in();
  ASSERT_NE(d, nullptr);
  auto col = [this](int n) { return cell(n)->get_component<Collider2D>(); };
  d->on_trigger_enter_2d(*col(1));
  d->on_trigger_enter_2d(*col(2));
  d->on_trigger_exit_2d(*col(1));
  EXPECT_EQ(d->current_hit_mc.get(), cell(2));
  EXPECT_TRUE(log::contains("out...h1"));
  d->on_trigger_exit_2d(*col(2));
  EXPECT_EQ(d->current_hit_mc.get(), nullptr);
  // hit1 is no cell.
  d->on_trigger_enter_2d(*col(2));
  d->on_trigger_enter_2d(*part("reset")->get_component<Collider2D>());
  EXPECT_EQ(d->current_hit_mc.get(), cell(2));
}

// ------------------------------------------------------------ the copies

// On an unlit hexagonal board every arrow around h31 is shown, each set up
// as its button; a slide lights its diagonal.
TEST_F(SlideLight, TheHexagonalBoardShowsSixArrowsAndSlidesAlongADiagonal) {
  open(kHexa);
  EXPECT_EQ(drag_in()->type_name(), "puzzle_hexa_hit_G3_L8");
  EXPECT_EQ(cprop(27)->have_box, 2);
  EXPECT_EQ(cprop(36)->have_box, 1);
  EXPECT_EQ(cprop(36)->id, "block");
  drop_on(31);
  ASSERT_TRUE(b->hitted);
  tap(piece());
  for (int k = 1; k <= 6; ++k) EXPECT_TRUE(part("arrow_mc/btn" + std::to_string(k))->active_self()) << k;
  tap(part("arrow_mc/btn" + std::to_string(kUpRight)));
  run(0.3f);
  EXPECT_EQ(lit_cells(), (std::set<int>{31, 23, 15, 7}));
  EXPECT_EQ(pprop()->pos, 7);
  tap(part("reset"));
  for (int k = 1; k <= 6; ++k) EXPECT_FALSE(part("arrow_mc/btn" + std::to_string(k))->active_self()) << k;
  expect_not_placed();
}

// A board short of a cell and an arrow: each is a logged error naming it,
// and the rest of the board plays.
TEST_F(SlideLight, MissingSceneObjectsAreLoggedAndTheRestPlays) {
  register_slide_light_components();
  h.set_dt(kFrame);
  Json board = view_board(kL4);
  auto drop = [](Json& list, const std::string& name) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i]["name"] == name) {
        list.erase(i);
        return;
      }
    ADD_FAILURE() << name;
  };
  drop(board["children"], "h10");
  for (Json& c : board["children"])
    if (c["name"] == "arrow_mc") drop(c["children"], "btn4");
  ASSERT_NE(load_level(board), nullptr);
  open_view(1);
  b = find(kBoard)->get_component<Board>();
  EXPECT_EQ(log::count("no cell h10", LogLevel::Error), 1u);
  EXPECT_EQ(log::count("no arrow button btn4", LogLevel::Error), 1u);
  drop_on(25);
  slide(kUp);
  run(0.6f);
  // The slide stops where the cell is missing.
  EXPECT_EQ(lit_cells(), (std::set<int>{15, 20, 25}));
  EXPECT_EQ(pprop()->pos, 15);
  tap(part("reset"));
  EXPECT_TRUE(lit_cells().empty());
  EXPECT_EQ(log::count("no arrow button btn4", LogLevel::Error), 1u);
}

using SlideLightCopies = KindView<register_slide_light_components>;

TEST_F(SlideLightCopies, EveryCopySolvesByADragAndTapsInItsScene) {
  for (const Route& r : routes()) {
    SCOPED_TRACE(r.copy);
    restart();
    register_slide_light_components();
    open_copy(r.copy);
    GameObject* p = part("b1");
    GameObject* c = part("h" + std::to_string(r.drop));
    ASSERT_TRUE(p && c);
    LevelPlay(h).drag_between(p, c, kDragFrames);
    ASSERT_EQ(p->get_component<Property>()->pos, r.drop);
    for (std::size_t i = 0; i < r.arrows.size(); ++i) {
      ASSERT_EQ(log::count("sucesss"), 0u) << "before slide " << i;
      tap_part("b1");
      GameObject* btn = part("arrow_mc/btn" + std::to_string(r.arrows[i]));
      ASSERT_TRUE(btn && btn->active_in_hierarchy()) << "slide " << i;
      tap_part("arrow_mc/btn" + std::to_string(r.arrows[i]));
      h.run_seconds(0.55f);
    }
    expect_solved_and_handed_over();
  }
}

}  // namespace
}  // namespace er::test
