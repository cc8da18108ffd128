// The one-stroke line drawing on a small level: the graph from the grid and
// the level's edits, strokes that draw every edge once and strokes that do
// not, the clue gate, the skip, the flip-book of the nodes' lines, a stroke
// cut short by closing the view, and one left behind by leaving the level.
#include <gtest/gtest.h>

#include "level/hub/property.h"
#include "platform/draw/effects.h"
#include "puzzles/line_draw/line_draw.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/support/level_play.h"

namespace er::test {
namespace {

constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";
using Edges = std::vector<Line_Puzzle::Edge>;

// A board of rows x columns nodes (100 reference units apart), each with a
// line, a Line_Control, a collider and an inactive "circle".
Json line_doc(int rows, int columns, Json fields = Json::object()) {
  Json comp = {{"type", "Line_Puzzle"}, {"rows", rows}, {"columns", columns}};
  for (auto& [k, v] : fields.items()) comp[k] = v;
  Json board = {{"name", "board"}, {"position", {-300, 200, 0}}, {"components", Json::array({comp})},
                {"children", Json::array()}};
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      board["children"].push_back(
          {{"name", "b" + std::to_string(r * columns + c + 1)},
           {"position", {c * 100, -r * 100, 0}},
           {"components", Json::array({{{"type", "LineRenderer"}},
                                       {{"type", "Line_Control"}, {"textures", {"t0", "t1", "t2"}}},
                                       {{"type", "BoxCollider2D"}, {"size", {40, 40}}}})},
           {"children", Json::array({{{"name", "circle"}, {"active", false}}})}});
  return board;
}

class LineDraw : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_line_draw_components();
    h.set_dt(1.0f / 30.0f);
  }

  Line_Puzzle* open(int rows, int columns, Json fields = Json::object()) {
    if (!load_level(line_doc(rows, columns, std::move(fields)))) return nullptr;
    open_view(1);
    board = find(kBoard)->get_component<Line_Puzzle>();
    return board;
  }
  GameObject* node(int j) const { return find(std::string(kBoard) + "/b" + std::to_string(j)); }
  LineRenderer* line(int j) const { return node(j)->get_component<LineRenderer>(); }
  bool circle(int j) const { return node(j)->find_child("circle")->active_self(); }
  Vec2 screen(GameObject* o) const {
    const Vec3 s = Camera::main()->world_to_screen(o->position());
    return {s.x, s.y};
  }
  std::vector<GameObject*> nodes(const std::vector<int>& js) const {
    std::vector<GameObject*> v;
    for (int j : js) v.push_back(node(j));
    return v;
  }
  void stroke(const std::vector<int>& js) { LevelPlay(h).stroke_through(nodes(js)); }
  // Pressed on the first node and moved over the others, still held.
  void hold_through(const std::vector<int>& js) {
    Input& in = h.world().service<Input>();
    in.press(screen(node(js[0])));
    h.step();
    for (std::size_t i = 1; i < js.size(); ++i) {
      const Vec2 a = screen(node(js[i - 1])), b = screen(node(js[i]));
      for (int f = 1; f <= 4; ++f) {
        in.move_to({a.x + (b.x - a.x) * f / 4, a.y + (b.y - a.y) * f / 4});
        h.step();
      }
    }
  }
  void release() {
    h.world().service<Input>().release();
    h.step(2);
  }
  void expect_cleared() const {
    EXPECT_TRUE(board->usedPaths.empty());
    EXPECT_EQ(board->stroke().current_mc.get(), nullptr);
    for (int j = 1; j <= board->total_object; ++j) {
      EXPECT_FALSE(circle(j)) << j;
      const Vec3 at{node(j)->position().x, node(j)->position().y, -10};
      EXPECT_EQ(line(j)->positions, (std::vector<Vec3>{at, at})) << j;
      EXPECT_FLOAT_EQ(line(j)->start_width, 0.2f);
    }
  }

  Line_Puzzle* board = nullptr;
};

// The 2 x 3 grid has odd vertices 2 and 5 only: this stroke draws all seven edges.
const std::vector<int> kTour = {2, 1, 4, 5, 2, 3, 6, 5};

TEST_F(LineDraw, GraphComesFromTheGridThenAdditionsThenRemovals) {
  ASSERT_NE(open(3, 3), nullptr);
  const std::map<int, std::vector<int>> grid = {{1, {2, 4}},    {2, {3, 5, 1}}, {3, {6, 2}},
                                                {4, {1, 5, 7}}, {5, {2, 6, 8, 4}}, {6, {3, 9, 5}},
                                                {7, {4, 8}},    {8, {5, 9, 7}}, {9, {6, 8}}};
  EXPECT_EQ(board->connections, grid);
  const Edges edges = {{1, 2}, {1, 4}, {2, 3}, {2, 5}, {3, 6}, {4, 5},
                       {4, 7}, {5, 6}, {5, 8}, {6, 9}, {7, 8}, {8, 9}};
  EXPECT_EQ(board->paths, edges);
  EXPECT_EQ(board->total_object, 9);
  EXPECT_TRUE(log::contains("5 has connections to: 2, 6, 8, 4"));
  EXPECT_TRUE(log::contains("6 -> 9"));
  expect_cleared();
  for (int j = 1; j <= 9; ++j) EXPECT_EQ(node(j)->get_component<Property>()->val, j);

  fresh();
  ASSERT_NE(open(3, 3, {{"PathsToAdd", {"3 , 7", "3,7,9", "3", "", "2,1", "x,4"}},
                        {"PathsToRemove", {"2,1", "1,9", "3,7"}}}),
            nullptr);
  Edges edited(edges.begin() + 1, edges.end());
  EXPECT_EQ(board->paths, edited);
  EXPECT_EQ(log::count("Added path: 3 -> 7"), 1u);
  EXPECT_EQ(log::count("Removed path: 2 -> 1"), 1u);
  EXPECT_EQ(log::count("Removed path: 3 -> 7"), 1u);
  EXPECT_EQ(log::count("Path already exists!", LogLevel::Warning), 1u);
  EXPECT_EQ(log::count("Path not found!", LogLevel::Warning), 1u);
  EXPECT_EQ(log::count("is not two whole numbers", LogLevel::Warning), 1u);
  EXPECT_EQ(log::count("", LogLevel::Warning), 3u);

  // No grid for a size below 1, nor for one too large to walk.
  for (auto [rows, columns, error] : std::vector<std::tuple<int, int, bool>>{{0, 3, false}, {3, -1, false}, {200, 200, true}}) {
    fresh();
    ASSERT_NE(open(1, 1, {{"rows", rows}, {"columns", columns}}), nullptr);
    EXPECT_TRUE(board->connections.empty());
    EXPECT_TRUE(board->paths.empty());
    EXPECT_EQ(log::contains("grid too large", LogLevel::Error), error);
  }
}

// One stroke over every edge: drawn segment by segment, solved at the
// release with the drawing kept, the view closed 0.5 s later without a sound.
TEST_F(LineDraw, StrokeOverEveryEdgeSolves) {
  ASSERT_NE(open(2, 3), nullptr);
  hold_through(kTour);
  const Edges drawn = {{2, 1}, {1, 4}, {4, 5}, {5, 2}, {2, 3}, {3, 6}, {6, 5}};
  EXPECT_EQ(board->usedPaths, drawn);
  EXPECT_EQ(board->stroke().current_mc.get(), node(5));
  for (int j = 1; j <= 6; ++j) EXPECT_TRUE(circle(j)) << j;
  // Pressed start reached again: 6 points; reached twice: 10; once: 6.
  EXPECT_EQ(line(2)->position_count(), 6);
  EXPECT_EQ(line(5)->position_count(), 10);
  EXPECT_EQ(line(4)->position_count(), 6);
  // Each fixed segment ends on the next node; the newest end follows the pointer.
  const Vec3 n1 = node(1)->position();
  EXPECT_EQ(line(2)->get_position(1), (Vec3{n1.x, n1.y, -10}));
  EXPECT_EQ(line(4)->get_position(2), (Vec3{node(4)->position().x, node(4)->position().y, 100}));
  EXPECT_TRUE(log::contains("3Distance0"));
  EXPECT_FALSE(Global::code_arr[1]);
  release();
  EXPECT_EQ(log::count("7...7"), 1u);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_EQ(line(5)->position_count(), 10);
  run(0.4f);
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
  // A solved board takes no further strokes; the view closes meanwhile.
  stroke({1, 2});
  EXPECT_EQ(log::count("sucesss"), 1u);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_FALSE(played("Dooropen_snd"));
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(Global::zoom);
}

// Strokes that leave an edge undrawn clear the whole drawing at the release.
TEST_F(LineDraw, StrokeLeavingAnEdgeUndrawnClears) {
  ASSERT_NE(open(2, 3), nullptr);
  // Back along a drawn edge, and onto a node not joined: nothing happens.
  hold_through({1, 2, 1, 6});
  EXPECT_EQ(board->usedPaths, (Edges{{1, 2}}));
  EXPECT_EQ(board->stroke().current_mc.get(), node(2));
  EXPECT_FALSE(circle(6));
  release();
  EXPECT_EQ(log::count("7...1"), 1u);
  expect_cleared();
  // A press and release on one node; a press, a drag off the board, a release elsewhere.
  hold_through({3});
  EXPECT_TRUE(circle(3));
  release();
  expect_cleared();
  Input& in = h.world().service<Input>();
  in.press(screen(node(4)));
  h.step();
  in.move_to({5, 5});
  h.step(3);
  release();
  expect_cleared();
  EXPECT_EQ(log::count("7...0"), 2u);
  EXPECT_FALSE(Global::code_arr[1]);
  // A board without edges: the first release after a press solves it.
  fresh();
  ASSERT_NE(open(1, 1), nullptr);
  stroke({1});
  EXPECT_TRUE(Global::code_arr[1]);
}

// Without self_puzzle the skip shows and a complete drawing counts only once
// the clue is seen; before that the drawing is cleared with an error.
TEST_F(LineDraw, ClueGateHoldsBackTheSolve) {
  ASSERT_NE(open(2, 3, {{"self_puzzle", false}}), nullptr);
  run(0.1f);
  EXPECT_FALSE(find("Canvas/Menu/skip")->active_self());
  stroke(kTour);
  EXPECT_TRUE(log::contains("TruePlease Watch Hint....1", LogLevel::Error));
  EXPECT_FALSE(Global::code_arr[1]);
  expect_cleared();
  close_view();
  Global::seen_arr[1] = true;
  open_view(1);
  run(0.1f);
  EXPECT_TRUE(find("Canvas/Menu/skip")->active_self());
  stroke(kTour);
  EXPECT_TRUE(Global::code_arr[1]);
}

// Low coins change nothing; a paid skip solves 0.1 s after the press with
// nothing drawn, and the view closes 0.5 s later.
TEST_F(LineDraw, SkipSolvesWithoutADrawing) {
  ASSERT_NE(open(3, 3), nullptr);
  run(0.6f);
  refused_then_paid_skip([&] { EXPECT_FALSE(board->skip_val); });
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_TRUE(board->skip_val);
  EXPECT_FALSE(Global::code_arr[1]);
  run(0.03f);
  EXPECT_FALSE(Global::code_arr[1]);
  while (!Global::code_arr[1] && h.world().time().time < 1000) h.step();
  EXPECT_EQ(log::count("12...0"), 1u);
  expect_cleared();
  run(0.45f);
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
  run(0.1f);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

// Closing the view mid-stroke, to the room or back to an enclosing view,
// clears the drawing; the lost release judges nothing, and the next stroke
// starts afresh.
TEST_F(LineDraw, ClosingMidStrokeClearsTheDrawing) {
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested);
    fresh();
    ASSERT_NE(open(2, 3), nullptr);
    hold_through({2, 1, 4});
    ASSERT_EQ(board->usedPaths.size(), 2u);
    if (nested) {
      open_view(2, true);
      EXPECT_TRUE(Global::zoom);
    } else {
      close_view();
    }
    expect_cleared();
    release();
    EXPECT_EQ(log::count("7..."), 0u);
    if (nested) {
      Global::zoom_arr = {1};
      Global::current_zoom = 1;
      view(2)->set_active(false);
      view(1)->set_active(true);
      h.step(2);
    } else {
      open_view(1);
    }
    stroke(kTour);
    EXPECT_TRUE(Global::code_arr[1]);
  }
}

// A stroke held while the level is left: the stroke state names nothing of
// the old level, a move onto a node of the new one draws nothing, and a new
// stroke solves.
TEST_F(LineDraw, StrokeLeftBehindByTheLevelNamesNothing) {
  ASSERT_NE(open(2, 3), nullptr);
  hold_through({2, 1});
  ASSERT_EQ(board->stroke().current_mc.get(), node(1));
  h.world().unload_all();
  h.step();
  Global::zoom = false;
  ASSERT_NE(open(2, 3), nullptr);
  EXPECT_EQ(board->stroke().current_mc.get(), nullptr);
  EXPECT_EQ(board->stroke().line.get(), nullptr);
  Input& in = h.world().service<Input>();
  in.move_to(screen(node(2)));
  h.step(2);
  in.move_to(screen(node(3)));
  h.step(2);
  EXPECT_TRUE(board->usedPaths.empty());
  release();
  stroke(kTour);
  EXPECT_TRUE(Global::code_arr[1]);
}

// Each node's line steps through its frames at fps; one frame shows again each step.
TEST_F(LineDraw, NodeLinesPlayTheirFlipBook) {
  ASSERT_NE(open(1, 2), nullptr);
  auto* a = node(1)->get_component<Line_Control>();
  auto* b = node(2)->get_component<Line_Control>();
  b->textures = {"only"};
  a->animationStep = 0;
  a->fpsCounter = 0;
  for (const char* t : {"t1", "t2", "t0", "t1"}) {
    h.step();
    EXPECT_EQ(line(1)->texture, t);
    EXPECT_EQ(line(2)->texture, "only");
  }
  a->fps = 12;
  const int changes = line(1)->texture_changes();
  h.step(2);
  EXPECT_EQ(line(1)->texture_changes(), changes);
  h.step();
  EXPECT_EQ(line(1)->texture_changes(), changes + 1);
}

}  // namespace
}  // namespace er::test
