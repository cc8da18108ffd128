// The colour walker: the staggered neighbour lists, selecting and lighting,
// a move and the colour it leaves behind, wrong moves, the reset tap ending
// the glide, the clue gate, success once with no taps after it, the skip,
// closing or covering the view mid-move, and the copy solved by taps in its
// scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "level/hub/property.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/tween.h"
#include "puzzles/colour_walk/colour_walk.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/colour_walk_steps.h"

namespace er::test {
namespace {

using Board = color_based_move_G3_L14;
using Cells = std::vector<int>;
constexpr const char* kCopy = "color_based_move_G3_L14";
constexpr float kMove = 0.3f;

// The lit cells and the pictures of a board below `root`.
struct BoardView {
  GameObject* root;
  GameObject* cell(int n) const { return root->find("b" + std::to_string(n)); }
  GameObject* token(int k) const { return root->find("btn" + std::to_string(k)); }
  Cells lit() const {
    Cells out;
    for (int n = 1; n <= Board::total_boxes; ++n)
      if (cell(n)->find_child("glow")->active_self()) out.push_back(n);
    return out;
  }
  // Whether cell n looks like the template bg/<look>.
  bool looks(int n, const std::string& look) const {
    const auto* a = cell(n)->get_component<SpriteRenderer>();
    const auto* b = root->find("bg/" + look)->get_component<SpriteRenderer>();
    return a->sprite == b->sprite && a->color == b->color;
  }
  // Every cell in its start colour and look, and free unless a token starts there.
  void expect_start(const Board& b) const {
    for (int n = 1; n <= Board::total_boxes; ++n) {
      const int col = Board::col_arr[static_cast<std::size_t>(n - 1)];
      EXPECT_EQ(b.cell_colour(n), col) << n;
      const bool goal = n >= 53;
      EXPECT_TRUE(looks(n, goal ? "ans" + std::to_string(n - 52) : std::to_string(col))) << n;
      EXPECT_EQ(cell(n)->get_component<BoxCollider2D>()->enabled(), n > 3) << n;
    }
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(b.token_cell(k), k);
      EXPECT_EQ(token(k)->local_position(), cell(k)->local_position());
      EXPECT_FALSE(tweens().is_tweening(token(k)));
    }
    EXPECT_EQ(lit(), Cells{});
  }
  Tweens& tweens() const { return root->world().service<Tweens>(); }
};

class ColourWalk : public PuzzleScene {
 protected:
  Board* open(Json board = {}) {
    register_colour_walk_components();
    h.set_dt(1.0f / 30.0f);
    if (!load_level(board.is_null() ? view_board(kCopy) : board)) return nullptr;
    open_view(1);
    b = find(kBoard)->get_component<Board>();
    v = {find(kBoard)};
    return b;
  }
  void tap_cell(int n) { tap(v.cell(n)); }
  void tap_token(int k) { tap(v.token(k)); }
  // Token k straight onto cell n (of its colour).
  void place(int k, int n) {
    GameObject* t = v.token(k);
    auto* p = t->get_component<Property>();
    v.cell(p->val)->get_component<BoxCollider2D>()->set_enabled(true);
    v.cell(n)->get_component<BoxCollider2D>()->set_enabled(false);
    p->val = n;
    t->set_local_position(v.cell(n)->local_position());
  }
  bool shaking() { return tweens().is_tweening(hub->game_object().root()); }

  static constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";
  Board* b = nullptr;
  BoardView v{nullptr};
};

TEST(ColourWalkTables, NeighboursOfTheStaggeredRows) {
  const auto& arr = Board::main_arr();
  ASSERT_EQ(arr.size(), 56u);
  EXPECT_EQ(arr[1], (Cells{2, 4, 5}));
  EXPECT_EQ(arr[5], (Cells{1, 2, 4, 6, 9, 10}));
  EXPECT_EQ(arr[8], (Cells{4, 9, 13}));
  EXPECT_EQ(arr[53], (Cells{49, 50, 54}));
  EXPECT_EQ(arr[28], (Cells{23, 24, 27, 29, 32, 33}));
  for (int n = 1; n <= 55; ++n)
    for (int m : arr[static_cast<std::size_t>(n)]) {
      const Cells& back = arr[static_cast<std::size_t>(m)];
      EXPECT_NE(std::find(back.begin(), back.end(), n), back.end()) << n << " " << m;
    }
  // Each token's start cell and goal have its colour.
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(Board::col_arr[static_cast<std::size_t>(Board::start_pos_arr[static_cast<std::size_t>(k)] - 1)], k);
    EXPECT_EQ(Board::col_arr[static_cast<std::size_t>(Board::answer_arr[static_cast<std::size_t>(k - 1)] - 1)], k);
  }
}

TEST_F(ColourWalk, ATappedTokenLightsItsNeighboursOfItsColour) {
  ASSERT_NE(open(), nullptr);
  v.expect_start(*b);
  tap_token(1);
  EXPECT_TRUE(played("clk_snd"));
  EXPECT_TRUE(log::contains("mclip1...............................1"));
  EXPECT_EQ(v.lit(), (Cells{4, 5}));
  const int order = v.token(1)->get_component<Property>()->sort_order;
  EXPECT_EQ(v.token(1)->get_component<SpriteRenderer>()->sorting_order, order + 5);
  // Tapped again: still selected, lit again; another token takes over.
  tap_token(1);
  EXPECT_TRUE(played("clk_snd"));
  EXPECT_EQ(v.lit(), (Cells{4, 5}));
  // A tap on a token's cell reaches the token.
  tap_cell(2);
  EXPECT_EQ(v.lit(), Cells{});  // no neighbour of cell 2 has colour 2
  EXPECT_EQ(b->mclip1.get(), v.token(2));
  tap_cell(5);
  EXPECT_TRUE(played("wrong_clk_snd"));
  EXPECT_EQ(b->mclip1.get(), nullptr);
  EXPECT_EQ(b->token_cell(1), 1);
}

TEST_F(ColourWalk, AMoveGlidesAndTheCellLeftTakesTheNextColour) {
  ASSERT_NE(open(), nullptr);
  tap_token(1);
  tap_cell(5);
  EXPECT_TRUE(played("move_btn_snd"));
  EXPECT_TRUE(log::contains("mclip2...............................5"));
  EXPECT_EQ(b->token_cell(1), 5);
  EXPECT_EQ(b->cell_colour(1), 2);
  EXPECT_TRUE(v.looks(1, "2"));
  EXPECT_EQ(v.lit(), (Cells{4, 6, 10}));
  EXPECT_TRUE(tweens().is_tweening(v.token(1)));
  EXPECT_TRUE(v.cell(1)->get_component<BoxCollider2D>()->enabled());
  EXPECT_FALSE(v.cell(5)->get_component<BoxCollider2D>()->enabled());
  run(kMove);
  EXPECT_EQ(v.token(1)->local_position(), v.cell(5)->local_position());
  EXPECT_FALSE(log::contains("cnt..."));
  run(0.1f);
  EXPECT_TRUE(log::contains("5,2,3,"));
  EXPECT_TRUE(log::contains("cnt...0"));
  EXPECT_TRUE(b->move);
  // The check puts the raised token back in its order; it stays selected.
  EXPECT_EQ(v.token(1)->get_component<SpriteRenderer>()->sorting_order,
            v.token(1)->get_component<Property>()->sort_order);
  EXPECT_EQ(b->mclip1.get(), v.token(1));
  // Still selected: on to 4, whose colour 1 came from the start table.
  tap_cell(4);
  EXPECT_EQ(b->token_cell(1), 4);
  EXPECT_EQ(v.lit(), (Cells{8}));
  // Cell 1 took colour 2, so the second token may step onto it.
  tap_token(2);
  EXPECT_EQ(v.lit(), (Cells{1, 5}));

  // Colour 3 turns to 1; a goal keeps its colour and lights again at once.
  fresh();
  ASSERT_NE(open(), nullptr);
  place(3, 46);
  tap_token(3);
  EXPECT_EQ(v.lit(), (Cells{42}));
  tap_cell(42);
  EXPECT_EQ(b->cell_colour(46), 1);
  place(1, 53);
  tap_token(1);
  tap_cell(50);
  EXPECT_EQ(b->cell_colour(53), 1);
  EXPECT_TRUE(v.looks(53, "ans1"));
  EXPECT_EQ(v.lit(), (Cells{45, 46, 53}));  // 46 took colour 1 from token 3
}

TEST_F(ColourWalk, WrongMovesShakeDropTheSelectionAndChangeNothing) {
  struct Case {
    const char* what;
    int token;  // 0: none selected
    int cell;
  } cases[] = {
      {"a cell while none is selected", 0, 4},
      {"a neighbour of another colour", 2, 5},
      {"a cell of its colour that is no neighbour", 1, 6},
      {"a blocked cell", 0, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    ASSERT_NE(open(), nullptr);
    if (c.token) tap_token(c.token);
    tap_cell(c.cell);
    EXPECT_TRUE(played("wrong_clk_snd"));
    EXPECT_TRUE(shaking());
    EXPECT_EQ(b->mclip1.get(), nullptr);
    EXPECT_TRUE(b->move);
    v.expect_start(*b);
    run(0.25f);
    EXPECT_TRUE(b->move);
    EXPECT_TRUE(Global::mouse_enabled);
  }
}

TEST_F(ColourWalk, AResetTapPutsTheTokensBackAtOnceAndKeepsTheSelectionUnlit) {
  ASSERT_NE(open(), nullptr);
  tap_token(1);
  tap_cell(5);
  run(0.4f);
  tap_cell(10);
  run(0.1f);
  ASSERT_TRUE(tweens().is_tweening(v.token(1)));
  tap("Canvas/zoom_container/zoom1/board/reset");
  v.expect_start(*b);
  run(0.5f);
  EXPECT_EQ(v.token(1)->local_position(), v.cell(1)->local_position());
  EXPECT_EQ(log::count("cnt..."), 1u);  // the glide's check went with it
  EXPECT_EQ(b->mclip1.get(), v.token(1));
  tap_cell(4);
  EXPECT_TRUE(played("wrong_clk_snd"));
  tap_token(1);
  EXPECT_EQ(v.lit(), (Cells{4, 5}));
}

// The last step of a solve: token 1 from 50 onto 53, the others on their goals.
class ColourWalkLastStep : public ColourWalk {
 protected:
  void last_step() {
    place(1, 50);
    place(2, 55);
    place(3, 54);
    tap_token(1);
    tap_cell(53);
  }
};

TEST_F(ColourWalkLastStep, TheBoardWaitsForTheClue) {
  ASSERT_NE(open(), nullptr);
  last_step();
  run(0.45f);
  EXPECT_TRUE(log::contains("53,55,54,"));
  EXPECT_TRUE(log::contains("cnt...3"));
  EXPECT_TRUE(log::contains("Please Watch Hint....1"));
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_TRUE(b->move);
  EXPECT_TRUE(Global::mouse_enabled);
  // Seen now: the next check succeeds (token 2 off its goal and back).
  Global::seen_arr[1] = true;
  tap_token(2);
  tap_cell(51);
  run(kMove);
  tap_cell(55);
  run(0.45f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  ASSERT_TRUE(saved().has_value());
  EXPECT_TRUE(saved()->code_arr[1]);
  run(0.3f);
  EXPECT_TRUE(played("Dooropen_snd"));
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_FALSE(view(1)->active_self());
}

// Taps ignore Global.mouse_enabled, so a solved board must not take them:
// neither the second check of a quick pair nor a wrong move's input pause
// give them back.
TEST_F(ColourWalkLastStep, SuccessRunsOnceAndTakesNoTapsAfterIt) {
  ASSERT_NE(open(), nullptr);
  Global::seen_arr[1] = true;
  last_step();
  run(0.25f);
  tap_cell(5);  // wrong: its input pause falls after the success
  run(0.1f);
  ASSERT_EQ(log::count("sucesss"), 1u);
  EXPECT_FALSE(b->move);
  run(0.12f);
  EXPECT_FALSE(b->move);
  EXPECT_FALSE(Global::mouse_enabled);
  played("clk_snd");
  tap_token(2);
  EXPECT_FALSE(played("clk_snd"));
  EXPECT_EQ(b->mclip1.get(), nullptr);
  // A second check or skip before the hand-over does nothing.
  b->check_fun();
  b->skip_fun();
  run(0.6f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(Global::mouse_enabled);
}

TEST_F(ColourWalk, ASkipNeedsTheClueAndOnceRefusedStaysPaid) {
  ASSERT_NE(open(), nullptr);
  Global::seen_arr[1] = true;
  close_view();
  open_view(1);
  run(0.6f);
  EXPECT_FLOAT_EQ(find("Canvas/Menu/skip")->local_position().x, -600.0f);
  refused_then_paid_skip([&] { EXPECT_TRUE(b->move); });
  EXPECT_FALSE(b->move);
  tap_token(1);
  EXPECT_EQ(b->mclip1.get(), nullptr);
  run(0.1f);
  EXPECT_EQ(log::count("cnt...0"), 1u);
  EXPECT_EQ(log::count("sucesss"), 1u);
  run(0.35f);
  EXPECT_TRUE(played("Dooropen_snd"));

  // Unseen: no skip offered; a skip refused gives input back, and the next
  // check once the clue is seen succeeds without counting.
  fresh();
  ASSERT_NE(open(), nullptr);
  run(0.6f);
  EXPECT_FLOAT_EQ(find("Canvas/Menu/skip")->local_position().x, -700.0f);
  b->skip_fun();
  run(0.15f);
  EXPECT_TRUE(log::contains("Please Watch Hint....1"));
  EXPECT_TRUE(b->move);
  EXPECT_TRUE(Global::mouse_enabled);
  Global::seen_arr[1] = true;
  tap_token(1);
  tap_cell(4);
  run(0.45f);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(ColourWalk, ClosingOrCoveringTheViewMidMoveLeavesTheStart) {
  ASSERT_NE(open(), nullptr);
  tap_token(1);
  tap_cell(5);
  run(0.1f);
  tap_cell(4);
  close_view();
  v.expect_start(*b);
  EXPECT_TRUE(b->move);
  EXPECT_TRUE(Global::mouse_enabled);
  run(0.6f);
  EXPECT_FALSE(log::contains("cnt..."));
  EXPECT_EQ(v.token(1)->local_position(), v.cell(1)->local_position());
  open_view(1);
  v.expect_start(*b);
  tap_token(3);
  tap_token(1);
  tap_cell(4);
  EXPECT_EQ(b->token_cell(1), 4);

  // An item close-up hides the view: the board resets all the same.
  run(0.1f);
  cover();
  v.expect_start(*b);
  uncover();
  run(0.5f);
  EXPECT_EQ(log::count("cnt..."), 0u);
  v.expect_start(*b);
}

// Without its look "bg/ans1" goal 53 is a cell like any other.
TEST_F(ColourWalk, AGoalWithoutItsLookChangesColourLikeAnyCell) {
  Json board = view_board(kCopy);
  for (Json& o : board["children"])
    if (o["name"] == "bg") {
      Json& looks = o["children"];
      for (std::size_t i = 0; i < looks.size(); ++i)
        if (looks[i]["name"] == "ans1") looks.erase(looks.begin() + static_cast<long>(i));
    }
  ASSERT_NE(open(board), nullptr);
  EXPECT_TRUE(v.looks(53, "1"));
  place(1, 53);
  tap_token(1);
  tap_cell(50);
  EXPECT_EQ(b->cell_colour(53), 2);
  EXPECT_TRUE(v.looks(53, "2"));
}

TEST_F(ColourWalk, AMoveDurationOutsideItsRangeIsAnErrorAndTheDefaultPlays) {
  Json board = view_board(kCopy);
  board["components"][0]["_moveDuration"] = 5;
  ASSERT_NE(open(board), nullptr);
  EXPECT_TRUE(log::contains("_moveDuration 5.000000 is outside 0.2..2"));
  tap_token(1);
  tap_cell(5);
  run(kMove);
  EXPECT_EQ(v.token(1)->local_position(), v.cell(5)->local_position());
}

// ------------------------------------------------------------ the copy

class ColourWalkCopy : public KindView<register_colour_walk_components> {
 protected:
  BoardView v{nullptr};
};

TEST_F(ColourWalkCopy, TheSceneIsLaidOutFromTheTables) {
  open_copy(kCopy);
  v = {board()};
  auto* b = board_as<Board>();
  ASSERT_NE(b, nullptr);
  v.expect_start(*b);
  // Each token stands exactly on its start cell in the file, so the start-up
  // moves no cell.
  std::map<std::string, Json> placed;
  const Json board_file = view_board(kCopy);
  for (const Json& o : board_file["children"]) placed[o.value("name", "")] = o.value("position", Json());
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(placed["btn" + std::to_string(k)], placed["b" + std::to_string(k)]) << k;
  // Neighbours are exactly the cells one cell's width apart.
  const float unit = v.cell(2)->local_position().x - v.cell(1)->local_position().x;
  ASSERT_GT(unit, 30.0f);
  for (int n = 1; n <= 55; ++n) {
    const Vec3 a = v.cell(n)->local_position();
    const Cells& nb = Board::main_arr()[static_cast<std::size_t>(n)];
    for (int m = 1; m <= 55; ++m) {
      if (m == n) continue;
      const Vec3 d = v.cell(m)->local_position() - a;
      const float len = std::sqrt(d.x * d.x + d.y * d.y);
      const bool near = std::abs(len - unit) < 1.0f;
      EXPECT_EQ(near, std::find(nb.begin(), nb.end(), m) != nb.end()) << n << " " << m;
      EXPECT_GT(len, unit - 1.0f) << n << " " << m;
    }
  }
  for (const LogLine& l : log::lines())
    if (l.level != LogLevel::Info) ADD_FAILURE() << l.text;
}

TEST_F(ColourWalkCopy, SolvesByTapsInItsSceneOnceThePosterIsSeen) {
  open_copy(kCopy);
  // Not seen yet: no skip offered. The poster shows the clue.
  h.run_seconds(0.6f);
  EXPECT_FLOAT_EQ(obj("Canvas/Menu/skip")->local_position().x, -700.0f);
  tap("Canvas/zoom_container/zoom_close");
  tap("Canvas/Bg1/zoom2");
  ASSERT_TRUE(shown(view(2)));
  EXPECT_TRUE(Global::seen_arr[1]);
  tap("Canvas/zoom_container/zoom_close");
  tap(kHotspot);
  ASSERT_TRUE(shown(view(1)));
  h.run_seconds(0.6f);
  EXPECT_FLOAT_EQ(obj("Canvas/Menu/skip")->local_position().x, -600.0f);
  auto* b = board_as<Board>();
  ASSERT_NE(b, nullptr);
  const std::vector<ColourStep> steps = colour_walk_steps();
  ASSERT_FALSE(steps.empty());
  EXPECT_LE(steps.size(), 45u);
  int selected = 0;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "before step " << i;
    if (steps[i].token != selected) tap_part("btn" + std::to_string(steps[i].token));
    selected = steps[i].token;
    const std::string cell = "b" + std::to_string(steps[i].cell);
    ASSERT_TRUE(part(cell + "/glow")->active_self()) << "step " << i;
    tap_part(cell);
    h.run_seconds(0.35f);
  }
  h.run_seconds(0.1f);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(b->token_cell(k), Board::answer_arr[static_cast<std::size_t>(k - 1)]);
  expect_solved_and_handed_over();
}

}  // namespace
}  // namespace er::test
