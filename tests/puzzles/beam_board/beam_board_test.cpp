// The mirror beam board on a small level: the records, the walk and the
// line through the reached tiles to the exit, the quarter turns (with an
// angle cap), the win test, the skip and the clue gate, the hand-over only
// while a view is open, closing mid-turn and under an item close-up, and the
// line's flip-book and pulse.
#include <gtest/gtest.h>

#include <cmath>

#include "level/hub/property.h"
#include "platform/draw/effects.h"
#include "platform/draw/sprite.h"
#include "puzzles/beam_board/beam_board.h"
#include "tests/puzzles/puzzle_scene.h"

namespace er::test {
namespace {

constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";
constexpr float kStep = 60;  // cell spacing, reference-frame units
constexpr float kRight = 3, kLeft = -3, kTop = 2, kBot = -2;

// A board from rows of cells: '.' empty, 'R' 'U' 'L' 'D' a tile turned to 0,
// 90, 180 or 270 degrees, 'c' a tile at 0 whose scene Property caps it at 180.
Json beam_doc(const std::string& type, const std::vector<std::string>& rows, Json fields = Json::object()) {
  Json board = {{"name", "board"}, {"children", Json::array()}};
  Json comp = {{"type", type},      {"right_posX", kRight}, {"left_posX", kLeft}, {"top_posY", kTop},
               {"bot_posY", kBot},  {"line_start_pos", 1},  {"chk_count", 50}};
  if (type == "laser_light_puzzle") {
    comp["total_objects"] = static_cast<int>(rows.size() * rows[0].size());
    comp["row_cont"] = static_cast<int>(rows[0].size());
  }
  for (auto& [k, v] : fields.items()) comp[k] = v;
  board["components"] = Json::array({comp});
  int n = 0;
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const char t = rows[r][c];
      const float angle = t == 'U' ? 90 : t == 'L' ? 180 : t == 'D' ? 270 : 0;
      Json sprite = {{"type", "SpriteRenderer"}, {"sprite", "mirror"}, {"size", {50, 50}}, {"sorting_order", 5}};
      if (t == '.') sprite["enabled"] = false;
      Json cell = {{"name", "b" + std::to_string(++n)},
                   {"position", {c * kStep, -(r * kStep), 0}},
                   {"rotation", {0, 0, angle}},
                   {"components", Json::array({sprite})}};
      if (t == 'c') cell["components"].push_back({{"type", "Property"}, {"pos", 180}});
      board["children"].push_back(cell);
    }
  board["children"].push_back(
      {{"name", "start"},
       {"position", {-kStep, 0, 0}},
       {"components",
        Json::array({{{"type", "LineRenderer"}},
                     {{"type", "laser_light_Line"}, {"textures", {"f0", "f1", "f2"}}, {"fix_textures", {"x"}}}})}});
  board["children"].push_back({{"name", "view"}, {"position", {-2 * kStep, -kStep, 0}},
                               {"components", Json::array({{{"type", "BoxCollider2D"}, {"size", {40, 40}}}})}});
  return board;
}

class BeamBoard : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_beam_board_components();
    h.set_dt(1.0f / 30.0f);
  }

  laser_light_puzzle* open(const std::string& type, const std::vector<std::string>& rows, Json fields = Json::object()) {
    if (!load_level(beam_doc(type, rows, std::move(fields)))) return nullptr;
    open_view(1);
    board = find(kBoard)->get_component<laser_light_puzzle>();
    return board;
  }
  laser_light_puzzle* open(const std::vector<std::string>& rows, Json fields = Json::object()) {
    return open("laser_light_puzzle", rows, std::move(fields));
  }
  GameObject* cell(int n) const { return find(std::string(kBoard) + "/b" + std::to_string(n)); }
  Property* prop(int n) const { return cell(n)->get_component<Property>(); }
  LineRenderer* line() const { return find(std::string(kBoard) + "/start")->get_component<LineRenderer>(); }
  std::vector<int> beam() const {
    std::vector<int> v;
    for (int k = 1; k <= board->reached(); ++k) v.push_back(board->position_arr[static_cast<std::size_t>(k)]);
    return v;
  }
  // The line: from the start through the tiles in order, then `exit` on every later point.
  void expect_line(const std::vector<int>& tiles, std::optional<Vec3> exit) const {
    LineRenderer* l = line();
    ASSERT_EQ(l->position_count(), board->total_objects);
    EXPECT_EQ(l->get_position(0), find(std::string(kBoard) + "/start")->position());
    for (int k = 1; k < board->total_objects; ++k) {
      if (k <= static_cast<int>(tiles.size())) {
        EXPECT_EQ(l->get_position(k), cell(tiles[static_cast<std::size_t>(k - 1)])->position()) << k;
      } else {
        ASSERT_TRUE(exit.has_value()) << k;
        EXPECT_EQ(l->get_position(k), *exit) << k;
      }
    }
  }
  Vec3 at(int n, std::optional<float> x, std::optional<float> y) const {
    Vec3 p = cell(n)->position();
    if (x) p.x = *x;
    if (y) p.y = *y;
    return p;
  }

  laser_light_puzzle* board = nullptr;
};

TEST_F(BeamBoard, CopiesHaveTheirSizesAndOnlyTheReferenceTakesTheScenesSize) {
  for (auto [total, row, sound] : std::vector<std::tuple<int, int, bool>>{
           {49, 7, true}, {99, 9, true}, {1, 1, true}, {0, 1, false}, {100, 10, false}, {25, 0, false}, {9, 10, false}})
    EXPECT_EQ(beam_board_faults({"b", {}, total, row, true}).empty(), sound) << total << " " << row;
  ASSERT_EQ(beam_board_copies().size(), 3u);
  for (auto [name, total, row] : std::vector<std::tuple<std::string, int, int>>{
           {"laser_light_puzzle", 49, 7}, {"laser_light_puzzle_G2_L2", 54, 9}, {"laser_light_puzzle_G1_L12", 25, 5}}) {
    EXPECT_TRUE(component_registry().has(name)) << name;
    auto c = component_registry().create(name);
    auto* b = dynamic_cast<laser_light_puzzle*>(c.get());
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(b->total_objects, total);
    EXPECT_EQ(b->row_cont, row);
    EXPECT_TRUE(b->self_puzzle);
  }
  EXPECT_TRUE(component_registry().has("laser_light_Line"));
  // A fixed copy keeps its own size whatever the scene says.
  for (auto [name, total, row] : std::vector<std::tuple<std::string, int, int>>{
           {"laser_light_puzzle_G1_L12", 25, 5}, {"laser_light_puzzle_G2_L2", 54, 9}}) {
    SCOPED_TRACE(name);
    fresh();
    std::vector<std::string> rows(static_cast<std::size_t>(total / row), "R" + std::string(row - 1, '.'));
    ASSERT_NE(open(name, rows, {{"total_objects", 9}, {"row_cont", 3}}), nullptr);
    EXPECT_EQ(board->total_objects, total);
    EXPECT_EQ(board->row_cont, row);
    EXPECT_TRUE(log::contains("the scene's size is ignored", LogLevel::Error));
    EXPECT_EQ(beam(), (std::vector<int>{1}));
  }
  // A reference board of a size out of range takes nothing and draws nothing.
  fresh();
  ASSERT_NE(open({"R..", "...", "..."}, {{"total_objects", 120}}), nullptr);
  EXPECT_TRUE(log::contains("120 cells (1..99); the board takes no taps", LogLevel::Error));
  EXPECT_EQ(board->reached(), 0);
}

// The walk over empty cells and passed tiles, and where the line leaves.
TEST_F(BeamBoard, BeamRunsThroughTheReachedTilesToItsExit) {
  struct Case {
    std::vector<std::string> rows;
    int start;
    std::vector<int> tiles;
    int exit_tile;
    std::optional<float> x, y;
  };
  const std::vector<Case> cases = {
      // In on an empty cell, on to the first tile of the row; a passed tile
      // (6) is crossed straight, and 2 takes the beam on to the right.
      {{".R..", ".RD.", ".UL.", "...."}, 5, {6, 7, 11, 10, 2}, 2, kRight, {}},
      {{"R..", "...", "..."}, 1, {1}, 1, kRight, {}},
      {{"...", "U..", "..."}, 4, {4}, 4, {}, kTop},
      {{"...", "..L", "..."}, 6, {6}, 6, kLeft, {}},
      {{"...", "...", ".D."}, 7, {8}, 8, {}, kBot},
      {{"D.L", "...", "R.U"}, 1, {1, 7, 9, 3}, 3, kLeft, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows[0] + "/" + c.rows[1]);
    fresh();
    ASSERT_NE(open(c.rows, {{"line_start_pos", c.start}}), nullptr);
    EXPECT_EQ(beam(), c.tiles);
    for (int n = 1; n <= board->total_objects; ++n) {
      const bool on = std::find(c.tiles.begin(), c.tiles.end(), n) != c.tiles.end();
      EXPECT_EQ(prop(n)->have_box, on ? 1 : 0) << n;
    }
    expect_line(c.tiles, at(c.exit_tile, c.x, c.y));
    EXPECT_EQ(board->current_rotation, prop(c.exit_tile)->pro);
  }
  // Reaching every tile but one or more: the first tiles, and no exit point.
  fresh();
  ASSERT_NE(open({"RD", "UL"}), nullptr);
  EXPECT_EQ(beam(), (std::vector<int>{1, 2, 4, 3}));
  expect_line({1, 2, 4}, std::nullopt);
  EXPECT_EQ(log::count("Last position"), 0u);
  EXPECT_EQ(log::count("cnt...4"), 1u);
  // A beam that reaches no tile draws nothing, and its test counts nothing
  // (no last tile is read, so none can match a final cell 0).
  fresh();
  ASSERT_NE(open({"...", "...", "R.."}, {{"chk_count", 0}, {"final_position", 0}}), nullptr);
  EXPECT_EQ(board->reached(), 0);
  const Vec3 from = find(std::string(kBoard) + "/start")->position();
  for (int k = 0; k < line()->position_count(); ++k) EXPECT_EQ(line()->get_position(k), from) << k;
  EXPECT_EQ(log::count("cnt...0"), 1u);
  EXPECT_FALSE(Global::code_arr[1]);
}

// Quarter turns counter-clockwise, the beam following at once; four turns
// come back to 0 running on the same way; a capped tile starts over from 0.
TEST_F(BeamBoard, TapsTurnTilesAndTheBeamFollowsAtOnce) {
  ASSERT_NE(open({"Rc.", "...", "..."}), nullptr);
  EXPECT_EQ(beam(), (std::vector<int>{1, 2}));
  for (int pro : {90, 180, 270}) {
    tap(cell(1));
    EXPECT_EQ(prop(1)->pro, pro);
    run(0.25f);
    EXPECT_FLOAT_EQ(cell(1)->local_euler_angles().z, static_cast<float>(pro));
  }
  EXPECT_EQ(beam(), (std::vector<int>{1}));  // down from 1, off the board
  expect_line({1}, at(1, {}, kBot));
  tap(cell(1));
  EXPECT_EQ(prop(1)->pro, 0);
  EXPECT_EQ(beam(), (std::vector<int>{1, 2}));  // at once, the tile still turning
  run(0.05f);
  const float mid = cell(1)->local_euler_angles().z;
  EXPECT_GT(mid, 270.0f);
  EXPECT_LT(mid, 360.0f);
  run(0.2f);
  EXPECT_FLOAT_EQ(cell(1)->local_euler_angles().z, 0.0f);
  // The capped tile: 90, 180, then 0 at once and on to 90, 180, 90.
  for (int pro : {90, 180, 90, 180, 90}) {
    tap(cell(2));
    EXPECT_EQ(prop(2)->pro, pro);
    run(0.25f);
    EXPECT_FLOAT_EQ(cell(2)->local_euler_angles().z, static_cast<float>(pro));
  }
  // An empty cell and an object without a Property take nothing.
  tap(cell(3));
  tap("Canvas/zoom_container/zoom1/board/view");
  EXPECT_EQ(prop(3)->pro, 0);
  EXPECT_FLOAT_EQ(cell(3)->local_euler_angles().z, 0.0f);
  EXPECT_TRUE(board->move);
}

// N tiles leaving from the final tile at the final angle, or N + 1 tiles.
TEST_F(BeamBoard, WinTestCountsTheTilesAndTheLastOne) {
  struct Case {
    int chk, final_pos, final_rot;
    bool solved;
  };
  for (const Case& c : std::vector<Case>{{2, 2, 270, true},
                                          {2, 2, 0, false},
                                          {2, 1, 270, false},
                                          {1, 9, 0, true},
                                          {3, 2, 270, false}}) {
    SCOPED_TRACE(std::to_string(c.chk) + " " + std::to_string(c.final_pos) + " " + std::to_string(c.final_rot));
    fresh();
    // The beam reaches 1 and 2 and leaves down from 2, turned to 270.
    ASSERT_NE(open({"RD.", "...", "..."},
                   {{"chk_count", c.chk}, {"final_position", c.final_pos}, {"final_rotation", c.final_rot}}),
              nullptr);
    run(0.05f);
    EXPECT_EQ(Global::code_arr[1], c.solved);
    EXPECT_EQ(log::count("sucesss"), c.solved ? 1u : 0u);
    EXPECT_EQ(board->move, !c.solved);
  }
}

// Solved by a tap: the success steps once, the door sound and the room's
// hand-over 0.3 s later; taps in between succeed no second time. With the
// view flag cleared before it falls due, the hand-over does nothing.
TEST_F(BeamBoard, SolvedByATapHandsOverOnlyWhileAViewIsOpen) {
  for (bool zoom_kept : {true, false}) {
    SCOPED_TRACE(zoom_kept);
    fresh();
    ASSERT_NE(open({"R..", "...", "..."}, {{"chk_count", 1}, {"final_position", 1}, {"final_rotation", 270}}), nullptr);
    EXPECT_FALSE(Global::code_arr[1]);
    for (int i = 0; i < 3; ++i) tap(cell(1));
    EXPECT_EQ(log::count("sucesss"), 1u);
    EXPECT_TRUE(Global::code_arr[1]);
    EXPECT_FALSE(Global::mouse_enabled);
    ASSERT_TRUE(saved().has_value());
    EXPECT_TRUE(saved()->code_arr[1]);
    tap(cell(1));
    EXPECT_EQ(log::count("sucesss"), 1u);
    if (!zoom_kept) Global::zoom = false;
    run(0.35f);
    EXPECT_EQ(played("Dooropen_snd"), zoom_kept);
    EXPECT_EQ(FakeZoomTouch::calls.size(), zoom_kept ? 1u : 0u);
    EXPECT_EQ(Global::mouse_enabled, zoom_kept);
  }
}

// Low coins change nothing; a paid skip solves 0.1 s later, tiles and line
// untouched; one the clue gate refuses gives input back and stays paid
// through a close, so the check after the clue is seen succeeds.
TEST_F(BeamBoard, SkipSolvesAndARefusedOneStaysPaid) {
  ASSERT_NE(open({"R..", "...", "..."}), nullptr);
  run(0.05f);
  ASSERT_TRUE(find("Canvas/Menu/skip")->active_self());
  std::vector<Vec3> drawn;
  refused_then_paid_skip(
      [&] {
        EXPECT_FALSE(board->skip_val);
        EXPECT_TRUE(board->move);
      },
      [&] { drawn = line()->positions; });
  EXPECT_FALSE(board->move);
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_FALSE(Global::code_arr[1]);
  run(0.1f);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_EQ(log::count("cnt...0"), 1u);
  EXPECT_EQ(prop(1)->pro, 0);
  EXPECT_EQ(line()->positions, drawn);

  fresh();
  ASSERT_NE(open({"R..", "...", "..."}, {{"selfpuzzle", false}}), nullptr);
  run(0.05f);
  EXPECT_FALSE(find("Canvas/Menu/skip")->active_self());
  board->skip_fun();
  run(0.15f);
  EXPECT_TRUE(log::contains("Please Watch Hint....1", LogLevel::Error));
  EXPECT_FALSE(Global::code_arr[1]);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(board->move);
  close_view();
  EXPECT_FALSE(Global::code_arr[1]);
  Global::seen_arr[1] = true;
  open_view(1);
  tap(cell(1));
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

// Closing mid-turn puts every cell back on its start record and redraws the
// beam; an item close-up over the view keeps the board as it is.
TEST_F(BeamBoard, ClosingResetsMidTurnAndAnItemCloseUpKeepsTheBoard) {
  ASSERT_NE(open({"R.D", "...", "..U"}), nullptr);
  const std::vector<Vec3> start_line = line()->positions;
  const std::vector<int> start_beam = beam();
  cell(1)->set_local_scale({1.5f, 1.5f, 1});
  tap(cell(3));
  run(0.1f);
  cover();
  run(0.2f);
  EXPECT_EQ(prop(3)->pro, 0);
  uncover();
  EXPECT_FLOAT_EQ(cell(3)->local_euler_angles().z, 0.0f);
  EXPECT_NE(beam(), start_beam);
  tap(cell(1));
  run(0.1f);  // mid-turn
  close_view();
  for (int n : {1, 3, 9}) {
    EXPECT_EQ(prop(n)->pro, static_cast<int>(prop(n)->rot_val)) << n;
    EXPECT_NEAR(cell(n)->local_euler_angles().z, prop(n)->rot_val, 1e-3) << n;
    EXPECT_EQ(cell(n)->local_scale(), prop(n)->scale) << n;
  }
  run(0.3f);
  EXPECT_FLOAT_EQ(cell(1)->local_euler_angles().z, 0.0f);
  EXPECT_EQ(beam(), start_beam);
  EXPECT_EQ(line()->positions, start_line);
  EXPECT_TRUE(board->move);
  open_view(1);
  EXPECT_EQ(beam(), start_beam);
  EXPECT_FALSE(Global::code_arr[1]);
}

// One tick per 1/fps: the frames from index 1 on, the fixed set when asked
// for, and the opacity 0.85 .. 1 .. 0.8 in eight ticks.
TEST_F(BeamBoard, LineCyclesItsFramesAndPulsesItsOpacity) {
  ASSERT_NE(open({"R..", "...", "..."}), nullptr);
  auto* look = find(std::string(kBoard) + "/start")->get_component<laser_light_Line>();
  ASSERT_NE(look, nullptr);
  look->animationStep = 0;
  look->fpsCounter = 0;
  look->alpha = 0.8f;
  look->increasing = true;
  const std::vector<float> alphas = {0.85f, 0.9f, 0.95f, 1.0f, 0.95f, 0.9f, 0.85f, 0.8f, 0.85f};
  const std::vector<std::string> frames = {"f1", "f2", "f0", "f1", "f2", "f0", "f1", "f2", "f0"};
  for (std::size_t i = 0; i < alphas.size(); ++i) {
    h.step();
    EXPECT_EQ(line()->texture, frames[i]) << i;
    EXPECT_FLOAT_EQ(line()->start_color.a, alphas[i]) << i;
    EXPECT_FLOAT_EQ(line()->end_color.a, alphas[i]) << i;
  }
  look->fix_line = true;
  const int changes = line()->texture_changes();
  h.step(3);
  EXPECT_EQ(line()->texture, "x");
  EXPECT_EQ(line()->texture_changes(), changes + 3);
}

}  // namespace
}  // namespace er::test
