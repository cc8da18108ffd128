// The stick tiles on a small level: the records, the pull of neighbouring
// sticks and the turn that carries them, the markers' contacts, the check
// and its clue gate, the skip, and closing or covering the board mid-turn.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "level/hub/property.h"
#include "platform/draw/sprite.h"
#include "puzzles/stick_tiles/stick_tiles.h"
#include "tests/puzzles/puzzle_scene.h"

namespace er::test {
namespace {

constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";
constexpr const char* kBig = "Stick_Move_G8_L6";    // 25 tiles, 20 markers, removes item 16
constexpr const char* kSmall = "Stick_Move_G5_L1";  // 16 tiles, 16 markers
constexpr float kPitch = 90, kHalf = 45;

using Place = std::pair<int, int>;  // tile, stick place l1..l4
using Places = std::set<Place>;

// Tile t's middle on a board of 25 (5 x 5, tiles 21..25 the fifth column) or 16 tiles.
Vec2 centre(int t, int tiles) {
  const int side = tiles == 25 ? 5 : 4;
  const int r = t > 20 ? t - 20 : (t - 1) / 4 + 1, c = t > 20 ? 5 : (t - 1) % 4 + 1;
  return {(c - (side + 1) / 2.0f) * kPitch, ((side + 1) / 2.0f - r) * kPitch};
}
// Where place k of a tile at rest lies, from the tile's middle: top, right, bottom, left.
Vec2 offset(int k) {
  static const Vec2 o[] = {{0, 0}, {0, kHalf}, {kHalf, 0}, {0, -kHalf}, {-kHalf, 0}};
  return o[k];
}
Vec2 place(int t, int k, int tiles = 25) { return centre(t, tiles) + offset(k); }

struct Board {
  std::string type = kBig;
  int tiles = 25;
  Places lit;
  std::vector<Vec2> markers;
  // Places given another local position and size.
  std::map<Place, std::pair<Vec2, Vec2>> reshaped;
};

Json at(Vec2 p, float z = 0) { return Json::array({p.x, p.y, z}); }

Json board_doc(const Board& b) {
  Json kids = Json::array();
  const std::string suffix = b.type.substr(std::string("Stick_Move").size());
  for (int t = 1; t <= b.tiles; ++t) {
    Json segs = Json::array();
    for (int k = 1; k <= 4; ++k) {
      Vec2 pos = offset(k), size = k % 2 ? Vec2{60, 10} : Vec2{10, 60};
      if (auto it = b.reshaped.find({t, k}); it != b.reshaped.end()) std::tie(pos, size) = it->second;
      segs.push_back({{"name", "l" + std::to_string(k)},
                      {"position", at(pos, 1)},
                      {"components",
                       {{{"type", "SpriteRenderer"},
                         {"sprite", "walk_edge"},
                         {"size", {size.x, size.y}},
                         {"sorting_order", 27},
                         {"enabled", b.lit.count({t, k}) > 0}},
                        {{"type", "BoxCollider2D"}, {"size", {size.x, size.y}}},
                        {{"type", "Property"}, {"id", "line"}},
                        {{"type", "Stick_hit" + suffix}}}}});
    }
    kids.push_back({{"name", "b" + std::to_string(t)},
                    {"position", at(centre(t, b.tiles), -1)},
                    {"components", {{{"type", "SpriteRenderer"}, {"sprite", "walk_tile"}, {"size", {86, 86}}}}},
                    {"children", segs}});
  }
  for (std::size_t i = 0; i < b.markers.size(); ++i)
    kids.push_back({{"name", "hit" + std::to_string(i + 1)},
                    {"position", at(b.markers[i])},
                    {"components",
                     {{{"type", "BoxCollider2D"}, {"size", {8, 8}}, {"is_trigger", true}},
                      {{"type", "Property"}},
                      {{"type", "hit_pro" + suffix}}}}});
  return {{"name", "board"}, {"components", {{{"type", b.type}, {"Skip", true}}}}, {"children", kids}};
}

// n markers: the given places first, the rest on the last of them.
std::vector<Vec2> markers(std::vector<Vec2> first, int n) {
  while (static_cast<int>(first.size()) < n) first.push_back(first.back());
  return first;
}

class StickTiles : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_stick_tiles_components();
    h.set_dt(1.0f / 30.0f);
  }
  // The level with the board; the view's clue seen or not, then the view open.
  Stick_Move* open(const Board& b, bool seen = true) {
    if (!load_level(board_doc(b))) return nullptr;
    Global::seen_arr[1] = seen;
    open_view(1);
    run(0.05f);
    board = find(kBoard)->get_component<Stick_Move>();
    return board;
  }
  GameObject* tile(int t) const { return find(std::string(kBoard) + "/b" + std::to_string(t)); }
  float angle(int t) const { return tile(t)->local_euler_angles().z; }
  bool lit(int t, int k) const {
    return tile(t)->find_child("l" + std::to_string(k))->get_component<SpriteRenderer>()->enabled();
  }
  Places lit_places() const {
    Places s;
    for (int t = 1; t <= board->total_objects; ++t)
      for (int k = 1; k <= 4; ++k)
        if (lit(t, k)) s.insert({t, k});
    return s;
  }
  std::vector<int> marker_vals(int n) const {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i)
      v.push_back(find(std::string(kBoard) + "/hit" + std::to_string(i))->get_component<Property>()->val);
    return v;
  }
  float skip_x() const { return find("Canvas/Menu/skip")->local_position().x; }

  // Sticks on tile 1's right (shared with tile 2) and on tile 2's top and
  // right; markers around tile 2 (top, bottom, right, left), the other 16 on its left.
  static Board around_two() {
    Board b;
    b.lit = {{1, 2}, {2, 1}, {2, 2}};
    b.markers = markers({place(2, 1), place(2, 3), place(2, 2), place(2, 4)}, 20);
    return b;
  }

  Stick_Move* board = nullptr;
};

TEST_F(StickTiles, RecordsNeighboursAndRegistration) {
  struct Case {
    int tiles, markers;
    const StickNeighbours* table;
    bool sound;
  };
  static const StickNeighbours bad = [] {
    StickNeighbours n = stick_neighbours_5x5();
    n[3].push_back(26);
    return n;
  }();
  for (const Case& c : std::vector<Case>{{25, 30, &stick_neighbours_5x5(), true},
                                         {16, 16, &stick_neighbours_4x4(), true},
                                         {26, 30, &stick_neighbours_5x5(), false},
                                         {25, 0, &stick_neighbours_5x5(), false},
                                         {25, 30, nullptr, false},
                                         {25, 30, &bad, false}})
    EXPECT_EQ(stick_tiles_faults({"Stick_Move_T", {}, c.tiles, c.markers, c.table}).empty(), c.sound)
        << c.tiles << " " << c.markers;
  // The lists name exactly the tiles beside each tile on its board.
  for (int tiles : {25, 16}) {
    const StickNeighbours& n = tiles == 25 ? stick_neighbours_5x5() : stick_neighbours_4x4();
    for (int t = 1; t <= tiles; ++t) {
      std::set<int> want;
      for (int u = 1; u <= tiles; ++u) {
        const Vec2 d = centre(u, tiles) - centre(t, tiles);
        if (std::abs(std::abs(d.x) + std::abs(d.y) - kPitch) < 1) want.insert(u);
      }
      const auto& list = n[static_cast<std::size_t>(t)];
      EXPECT_EQ(std::set<int>(list.begin(), list.end()), want) << tiles << " tiles, tile " << t;
      EXPECT_EQ(list.size(), want.size()) << tiles << " tiles, tile " << t;
    }
  }
  ASSERT_EQ(stick_tiles_copies().size(), 9u);
  for (const auto& c : stick_tiles_copies()) {
    const std::string suffix = c.name.substr(std::string("Stick_Move").size());
    for (const std::string& n : {c.name, "Stick_hit" + suffix, "hit_pro" + suffix})
      EXPECT_TRUE(component_registry().has(n)) << n;
    EXPECT_NE(c.clue.seen_val, 0) << c.name;
  }
}

// A tap pulls tile 1's stick onto tile 2 and turns tile 2 a quarter turn
// anticlockwise with its three sticks; the markers follow the sticks, the
// one on the shared place staying covered. 19 of 20 covered: taps come back,
// with no sound and no shake.
TEST_F(StickTiles, ATapPullsNeighbouringSticksThenTurnsWithThem) {
  ASSERT_NE(open(around_two()), nullptr);
  EXPECT_EQ(marker_vals(5), (std::vector<int>{1, 0, 1, 1, 1}));
  const Vec3 root = find("Canvas")->local_position();
  tap(tile(2));
  EXPECT_FALSE(board->move);
  EXPECT_EQ(lit_places(), (Places{{2, 1}, {2, 2}, {2, 4}}));
  EXPECT_TRUE(log::contains("clk_mc"));
  run(0.2f);
  EXPECT_GT(angle(2), 0.0f);
  EXPECT_LT(angle(2), 90.0f);
  run(0.3f);
  EXPECT_NEAR(angle(2), 90.0f, 1e-3);
  // top -> left, right -> top, left -> bottom
  EXPECT_EQ(marker_vals(5), (std::vector<int>{1, 1, 0, 1, 1}));
  EXPECT_EQ(log::count("cnt...19"), 1u);
  EXPECT_TRUE(board->move);
  EXPECT_FALSE(played("wrong_clk_snd") || played("wrong_click"));
  EXPECT_EQ(find("Canvas")->local_position(), root);
  EXPECT_FALSE(Global::code_arr[1]);
}

// Right after a tap on tile 7: which places hold sticks.
TEST_F(StickTiles, PullingTakesEachTouchingStickOnceAndOnlyFromNeighbours) {
  struct Case {
    const char* what;
    Places lit;
    std::map<Place, std::pair<Vec2, Vec2>> reshaped;
    Places after;
  };
  // Tile 8's left place stretched over tile 7's right and bottom places;
  // tile 2's bottom place stretched onto tile 7's top place (tile 2 is diagonal to 7).
  const std::map<Place, std::pair<Vec2, Vec2>> two_places = {{{8, 4}, {{-52, -20}, {30, 60}}}};
  const std::map<Place, std::pair<Vec2, Vec2>> diagonal = {{{2, 3}, {{0, -kHalf}, {130, 10}}}};
  for (const Case& c : std::vector<Case>{
           {"lowest own place lights, the next keeps its state", {{8, 4}}, two_places, {{7, 2}}},
           {"the next place lit stays lit", {{8, 4}, {7, 3}}, two_places, {{7, 2}, {7, 3}}},
           {"onto a lit place: two sticks become one", {{8, 4}, {7, 2}}, {}, {{7, 2}}},
           {"a diagonal tile keeps its stick", {{2, 3}}, diagonal, {{2, 3}}},
           {"every neighbour gives", {{3, 3}, {6, 2}, {8, 4}, {11, 1}}, {}, {{7, 1}, {7, 2}, {7, 3}, {7, 4}}},
       }) {
    SCOPED_TRACE(c.what);
    fresh();
    Board b;
    b.lit = c.lit;
    b.reshaped = c.reshaped;
    b.markers = markers({place(25, 2)}, 20);
    ASSERT_NE(open(b), nullptr);
    tap(tile(7));
    EXPECT_EQ(lit_places(), c.after);
  }
}

// Each turn is +90 to a whole degree, 270 going on to 0 the short way.
TEST_F(StickTiles, TurnsAQuarterToAWholeDegree) {
  Board b;
  b.markers = markers({place(25, 2)}, 20);
  ASSERT_NE(open(b), nullptr);
  for (auto [from, to] : std::vector<std::pair<float, float>>{
           {0, 90}, {270, 0}, {89.99f, 180}, {90.01f, 180}, {179.4f, 269}}) {
    SCOPED_TRACE(from);
    tile(13)->set_local_euler_angles({0, 0, from});
    tap(tile(13));
    run(0.25f);
    const float mid = angle(13) < from ? angle(13) + 360 : angle(13);
    EXPECT_GT(mid, from);
    EXPECT_LT(mid, from + 90.5f);
    run(0.3f);
    EXPECT_NEAR(angle(13), to, 1e-3);
    ASSERT_TRUE(board->move);
  }
}

// A tap's turn and its check, each due half a second after the tap: the
// tile still short of its quarter turn and taps still held just before,
// the turn done and the count read just after.
TEST_F(StickTiles, TheTurnAndItsCheckTakeHalfASecond) {
  ASSERT_NE(open(around_two()), nullptr);
  tap(tile(2));
  struct Bracket {
    const char* what;
    float run;  // from the previous row
    bool done;
  };
  for (const Bracket& b : {Bracket{"just before", 0.4f, false}, Bracket{"just after", 0.05f, true}}) {
    SCOPED_TRACE(b.what);
    run(b.run);
    if (b.done) {
      EXPECT_NEAR(angle(2), 90.0f, 1e-3);
    } else {
      EXPECT_LT(angle(2), 89.9f);
    }
    EXPECT_EQ(board->move, b.done);
    EXPECT_EQ(log::count("cnt...19"), b.done ? 1u : 0u);
  }
}

// Every marker covered with the clue unseen: "hint_false" and taps back;
// seen, the next check succeeds: saved, item 16 removed, the hand-over
// 0.3 s later with the door sound. Nothing succeeds twice.
TEST_F(StickTiles, ACoveredBoardWaitsForItsClueThenSucceedsOnce) {
  Board b;
  b.lit = {{1, 1}};
  b.markers = markers({place(1, 1)}, 20);
  ASSERT_NE(open(b, false), nullptr);
  Global::inv_arr.push_back(16);
  run(0.6f);
  EXPECT_EQ(skip_x(), -700);
  tap(tile(25));
  run(0.5f);
  EXPECT_EQ(log::count("cnt...20"), 1u);
  EXPECT_EQ(log::count("hint_false", LogLevel::Info), 1u);
  EXPECT_FALSE(Global::code_arr[1]);
  EXPECT_TRUE(board->move);
  Global::seen_arr[1] = true;
  tap(tile(25));
  run(0.5f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_FALSE(board->move);
  ASSERT_TRUE(saved().has_value());
  EXPECT_TRUE(saved()->code_arr[1]);
  board->skip_fun();
  tap(tile(24));
  EXPECT_NEAR(angle(24), 0, 1e-3);
  run(0.3f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(played("Dooropen_snd"));
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(Global::zoom);
  run(1);
  EXPECT_EQ(std::count(Global::inv_arr.begin(), Global::inv_arr.end(), 16), 0);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

// The skip button is offered only with Skip set and the clue seen; a paid
// skip succeeds 0.1 s later without counting; one the gate refuses gives
// input back and stays paid until the clue is seen; too few coins alert.
TEST_F(StickTiles, TheSkipPassesTheCountButNotTheClue) {
  Board b;
  b.markers = markers({place(1, 1)}, 20);
  for (auto [skip, seen, offered] :
       std::vector<std::tuple<bool, bool, bool>>{{true, true, true}, {true, false, false}, {false, true, false}}) {
    SCOPED_TRACE(std::to_string(skip) + std::to_string(seen));
    fresh();
    Json doc = board_doc(b);
    doc["components"][0]["Skip"] = skip;
    ASSERT_NE(load_level(doc), nullptr);
    Global::seen_arr[1] = seen;
    open_view(1);
    run(0.6f);
    EXPECT_EQ(skip_x(), offered ? -600 : -700);
  }
  fresh();
  ASSERT_NE(open(b), nullptr);
  run(0.6f);
  tap("Canvas/Menu/skip");
  EXPECT_FALSE(board->move);
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.1f);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_EQ(log::count("cnt..."), 0u);

  fresh();
  ASSERT_NE(open(b, false), nullptr);
  refused_then_paid_skip(*board, [&] {
    EXPECT_FALSE(board->skip_val);
    EXPECT_TRUE(board->move);
  });
  run(0.15f);
  EXPECT_EQ(log::count("hint_false"), 1u);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(board->move);
  EXPECT_TRUE(board->skip_val);
  Global::seen_arr[1] = true;
  tap(tile(5));
  run(0.5f);
  EXPECT_TRUE(Global::code_arr[1]);
}

TEST_F(StickTiles, TapsWithoutTheViewFlagOrDuringATurnDoNothing) {
  Board b;
  b.markers = markers({place(1, 1)}, 20);
  ASSERT_NE(open(b), nullptr);
  Global::zoom = false;
  tap(tile(13));
  run(0.5f);
  EXPECT_NEAR(angle(13), 0, 1e-3);
  EXPECT_FALSE(log::contains("clk_mc"));
  Global::zoom = true;
  tap(tile(13));
  tap(tile(14));
  run(0.5f);
  EXPECT_NEAR(angle(13), 90, 1e-3);
  EXPECT_NEAR(angle(14), 0, 1e-3);
  EXPECT_EQ(log::count("clk_mc"), 1u);
}

// Closed mid-turn: every tile at 0, the start sticks back, the check gone,
// and the reopened markers those of the start board. Covered mid-turn:
// nothing reset; the turn ends and its check runs once the view shows.
TEST_F(StickTiles, ClosingMidTurnRestoresTheStartAndCoveringKeepsTheTurn) {
  const Board b = around_two();
  ASSERT_NE(open(b), nullptr);
  tap(tile(2));
  run(0.2f);
  close_view();
  EXPECT_EQ(angle(2), 0.0f);
  EXPECT_EQ(lit_places(), b.lit);
  EXPECT_TRUE(board->move);
  EXPECT_EQ(marker_vals(4), (std::vector<int>{0, 0, 0, 0}));
  run(1);
  EXPECT_EQ(log::count("cnt..."), 0u);
  open_view(1);
  EXPECT_EQ(marker_vals(5), (std::vector<int>{1, 0, 1, 1, 1}));

  tap(tile(2));
  run(0.2f);
  cover();
  run(1);
  EXPECT_NEAR(angle(2), 90, 1e-3);
  EXPECT_EQ(lit_places(), (Places{{2, 1}, {2, 2}, {2, 4}}));
  EXPECT_EQ(log::count("cnt..."), 0u);
  EXPECT_FALSE(board->move);
  uncover();
  run(0.1f);
  EXPECT_EQ(log::count("cnt...19"), 1u);
  EXPECT_EQ(marker_vals(5), (std::vector<int>{1, 1, 0, 1, 1}));
  EXPECT_TRUE(board->move);
}

// The 4 x 4 board counts markers 1 to 16 only.
TEST_F(StickTiles, TheSixteenTileBoardReadsItsSixteenMarkers) {
  Board b;
  b.type = kSmall;
  b.tiles = 16;
  b.lit = {{1, 1}};
  b.markers = markers({place(1, 1, 16)}, 16);
  b.markers.push_back(place(16, 2, 16));
  Global::inv_arr.push_back(30);
  ASSERT_NE(open(b), nullptr);
  EXPECT_EQ(board->total_objects, 16);
  tap(tile(16));
  run(0.5f);
  EXPECT_EQ(log::count("cnt...16"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
}

}  // namespace
}  // namespace er::test
