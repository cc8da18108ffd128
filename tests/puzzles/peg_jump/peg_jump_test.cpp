// The peg-jump board: its jump lists, selection and glows, jumps and their
// check, the restore when no jump is left, wrong moves, the skip and the
// clue gate, closing mid-jump, bad scene values, the copies' defaults, and
// every copy's scene solved by taps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_set>

#include "level/hub/property.h"
#include "platform/draw/sprite.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/peg_jump/peg_jump.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/peg_jump_solutions.h"

namespace er::test {
namespace {

constexpr const char* kKind = "Swap_Puzzle2_G3_L2";
constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";
using Ints = std::vector<int>;

struct Layout {
  int row_count = 0;
  int total = 0;
  Ints hide;
  Ints del;
  bool cross = false;
  int remain = 1;
};

Json peg_json(const Layout& l, Json fields = Json::object(), const std::string& kind = kKind) {
  Json kids = Json::array();
  for (int k = 1; k <= l.total; ++k) {
    const int r = l.row_count > 0 ? (k - 1) / l.row_count : 0, c = l.row_count > 0 ? (k - 1) % l.row_count : k - 1;
    kids.push_back({{"name", numbered("b", k)},
                    {"position", {-200 + 80 * c, 200 - 80 * r, 0}},
                    {"components", {{{"type", "SpriteRenderer"}, {"size", {60, 60}}, {"sorting_order", 3}}}},
                    {"children", {{{"name", "glow"}, {"active", false}}}}});
  }
  Json comp = {{"type", kind},        {"total_objects", l.total}, {"row_count", l.row_count}, {"hiden_path", l.hide},
               {"delete_path", l.del}, {"cross_path", l.cross},   {"remining_count", l.remain}};
  comp.update(fields);
  return {{"name", "board"}, {"components", {comp}}, {"children", kids}};
}

// A row of five with a hole at the end: 1 2 3 4 . and below it nothing.
const Layout kRow = {5, 5, {5}, {}, false, 1};
// 4 x 3: holes at 2 and 5; solvable to one peg, stuck states on the way.
const Layout kSmall = {4, 12, {2}, {}, false, 1};

class PegJump : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_peg_jump_components();
    h.set_dt(1.0f / 30.0f);
  }
  Swap_Puzzle2* open(const Layout& l, Json fields = Json::object(), const std::string& kind = kKind,
                     const Json& beside = nullptr) {
    Json doc = level_doc({peg_json(l, fields, kind)});
    if (!beside.is_null())
      for (Json& c : doc["objects"][1]["children"])
        if (c["name"] == "zoom_container") c["children"][0]["children"].push_back(beside);
    for (Json& c : doc["objects"][1]["components"])
      if (c["type"] == "AudioManager") c["sounds"].push_back({{"name", "ches puzzle"}, {"clip", "move"}});
    if (!load_doc(doc)) return nullptr;
    open_view(1);
    return board();
  }
  // The next case of a table, on a clean world.
  Swap_Puzzle2* reopen(const Layout& l) {
    fresh();
    register_peg_jump_components();
    return open(l);
  }
  Swap_Puzzle2* board() const {
    GameObject* o = find(kBoard);
    return o ? o->get_component<Swap_Puzzle2>() : nullptr;
  }
  GameObject* cell(int k) const { return find(std::string(kBoard) + "/" + numbered("b", k)); }
  bool glow(int k) const { return cell(k)->find_child("glow")->active_self(); }
  // Pegs by position, "x" a peg, "." a hole, " " off the board.
  std::string pegs(const Swap_Puzzle2& b) const {
    std::string s;
    for (int q = 1; q <= b.total_objects; ++q) {
      GameObject* o = b.at(q);
      s += b.is_blocked(q) ? ' ' : b.is_peg(o) ? 'x' : '.';
    }
    return s;
  }
  // Taps the peg at position a, then the hole at t.
  void jump(Swap_Puzzle2& b, int a, int t) {
    tap(b.at(a));
    tap(b.at(t));
  }
};

TEST_F(PegJump, JumpListsKeepToRowsColumnsAndTwoColumnDiagonals) {
  struct Case {
    const char* what;
    Layout layout;
    int from;
    Ints targets, middles;
  };
  const Case cases[] = {
      {"three wide: no jump from 3 over the edge", {3, 9, {}, {}, false, 1}, 3, {9, 1}, {6, 2}},
      {"three wide, first position", {3, 9, {}, {}, false, 1}, 1, {3, 7}, {2, 4}},
      {"cross: 1 into 9 over 5", {3, 9, {}, {}, true, 1}, 1, {3, 7, 9}, {2, 4, 5}},
      {"cross: 3 into 7 over 5", {3, 9, {}, {}, true, 1}, 3, {9, 1, 7}, {6, 2, 5}},
      {"a blocked middle or target is never listed", {3, 9, {}, {2, 7}, false, 1}, 1, {}, {}},
      {"the middle of a 5 x 5", {5, 25, {}, {}, true, 1}, 13, {3, 15, 23, 11, 1, 5, 25, 21}, {8, 14, 18, 12, 7, 9, 19, 17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Swap_Puzzle2* b = reopen(c.layout);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->targets(c.from), c.targets);
    EXPECT_EQ(b->middles(c.from), c.middles);
    EXPECT_EQ(log::contains("This is Cross path..."), c.layout.cross);
  }
}

TEST_F(PegJump, ASelectedPegPulsesAndLightsItsLegalHoles) {
  Swap_Puzzle2* b = open({3, 9, {1, 9}, {}, true, 1});
  ASSERT_NE(b, nullptr);
  const Vec3 scale = cell(5)->local_scale();
  tap(cell(3));  // 3 can jump into 1 (over 2) and 9 (over 6); 7 holds a peg
  EXPECT_TRUE(played("clk_snd"));
  EXPECT_TRUE(glow(1));
  EXPECT_TRUE(glow(9));
  EXPECT_FALSE(glow(7));
  EXPECT_EQ(b->mclip1.get(), cell(3));
  EXPECT_EQ(cell(3)->get_component<SpriteRenderer>()->sorting_order, 8);
  EXPECT_TRUE(log::contains("pos...0...9"));
  EXPECT_TRUE(log::contains("pos11...0...6"));
  run(0.25f);
  EXPECT_GT(cell(3)->local_scale().x, scale.x);
  // Another peg moves the selection; the first is back as recorded.
  tap(cell(7));
  EXPECT_EQ(b->mclip1.get(), cell(7));
  EXPECT_EQ(cell(3)->local_scale(), scale);
  EXPECT_EQ(cell(3)->get_component<SpriteRenderer>()->sorting_order, 3);
  EXPECT_TRUE(glow(1));
  EXPECT_TRUE(glow(9));
  // The same peg again: still selected, its pulse from the start, a click again.
  played("clk_snd");
  tap(cell(7));
  EXPECT_EQ(b->mclip1.get(), cell(7));
  EXPECT_TRUE(played("clk_snd"));
}

TEST_F(PegJump, AJumpRemovesTheMiddlePegAndTheCheckCarriesOn) {
  Swap_Puzzle2* b = open(kSmall);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(pegs(*b), "x.xxxxxxxxxx");
  const Vec3 from = cell(4)->local_position(), to = cell(2)->local_position();
  jump(*b, 4, 2);  // over 3
  EXPECT_TRUE(played("ches puzzle"));
  EXPECT_FALSE(b->move);
  EXPECT_FALSE(cell(3)->get_component<SpriteRenderer>()->enabled());
  EXPECT_TRUE(log::contains("return...mid_mcb3"));
  run(0.35f);
  EXPECT_EQ(cell(4)->local_position(), to);
  EXPECT_EQ(cell(2)->local_position(), from);
  EXPECT_EQ(cell(4)->get_component<Property>()->val, 2);
  EXPECT_EQ(cell(2)->get_component<Property>()->val, 4);
  EXPECT_EQ(cell(2)->get_component<SpriteRenderer>()->sorting_order, 3);
  EXPECT_EQ(pegs(*b), "xx..xxxxxxxx");
  EXPECT_TRUE(log::contains("cnt...10"));
  EXPECT_TRUE(log::contains("Countinue.........."));
  EXPECT_TRUE(b->move);
  EXPECT_EQ(b->mclip1.get(), nullptr);
  // The peg now at 2 is the object b4: a further jump from 2 takes it.
  EXPECT_EQ(b->at(2), cell(4));
}

TEST_F(PegJump, NoJumpLeftPutsTheStartBackAndTheRemainingCountSolves) {
  // 1 2 3 4 .: 3 into 5, then 1 into 3 leaves . . x . x with no jump: back to the start.
  Swap_Puzzle2* b = open(kRow);
  ASSERT_NE(b, nullptr);
  jump(*b, 3, 5);
  run(0.35f);
  jump(*b, 1, 3);
  run(0.35f);
  EXPECT_TRUE(log::contains("Chk all..........0"));
  EXPECT_EQ(pegs(*b), "xxxx.");
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(cell(k)->get_component<Property>()->val, k);
  EXPECT_TRUE(b->move);
  EXPECT_FALSE(played("wrong_clk_snd"));
  EXPECT_EQ(log::count("sucesss"), 0u);

  // Two pegs left solves a board asking for two, though a jump remains.
  b = reopen({5, 5, {5}, {}, false, 3});
  ASSERT_NE(b, nullptr);
  jump(*b, 3, 5);
  run(0.35f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_FALSE(Global::mouse_enabled);
  ASSERT_TRUE(saved().has_value());
  EXPECT_TRUE(saved()->code_arr[1]);
  tap(b->at(1));  // taken no more
  EXPECT_EQ(b->mclip1.get(), nullptr);
  run(0.3f);
  EXPECT_TRUE(played("Dooropen_snd"));
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(Global::zoom);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(PegJump, WrongMovesClearTheSelectionAndEndThePulse) {
  struct Case {
    const char* what;
    int hole;
  };
  // 4 x 3 with holes at 2, 7, 8 and 12: the peg at 4 can jump into 2 only.
  const Case cases[] = {{"a hole that is no target", 7}, {"a target over a hole", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Swap_Puzzle2* b = reopen({4, 12, {2, 7, 8, 12}, {}, false, 1});
    ASSERT_NE(b, nullptr);
    const Vec3 scale = cell(4)->local_scale();
    const Vec3 root = find("Canvas")->local_position();
    tap(cell(4));
    run(0.2f);
    tap(cell(c.hole));
    EXPECT_TRUE(played("wrong_clk_snd"));
    h.step();
    EXPECT_NE(find("Canvas")->local_position(), root);
    EXPECT_EQ(b->mclip1.get(), nullptr);
    EXPECT_TRUE(b->move);
    run(0.3f);
    EXPECT_EQ(cell(4)->local_scale(), scale);
    EXPECT_EQ(cell(4)->get_component<SpriteRenderer>()->sorting_order, 3);
    EXPECT_FALSE(log::contains("cnt..."));
  }
  // A hole with nothing selected only hides the glows.
  Swap_Puzzle2* b = board();
  tap(cell(2));
  EXPECT_FALSE(played("wrong_clk_snd"));
  EXPECT_EQ(b->mclip1.get(), nullptr);
}

TEST_F(PegJump, TheViewObjectSpinsTheTargetsHalfATurnAndBack) {
  const Json view = {{"name", "view"},
                     {"position", {300, -200, 0}},
                     {"components", {{{"type", "SpriteRenderer"}, {"size", {40, 40}}}, {{"type", "BoxCollider2D"}}}}};
  Swap_Puzzle2* b = open(kSmall, Json::object(), kKind, view);
  ASSERT_NE(b, nullptr);
  tap(cell(4));
  tap("Canvas/zoom_container/zoom1/view");
  h.run_seconds(0.1f);
  // 4's targets: 2 (a hole) and 12 (a peg) both turn; nothing else does.
  for (int k : {2, 12}) EXPECT_GT(std::abs(std::remainder(cell(k)->local_euler_angles().z, 360.0f)), 30.0f) << k;
  EXPECT_NEAR(cell(3)->local_euler_angles().z, 0.0f, 1e-3f);
  h.run_seconds(0.7f);
  for (int k : {2, 12}) EXPECT_NEAR(std::remainder(cell(k)->local_euler_angles().z, 360.0f), 0.0f, 1e-2f) << k;
  EXPECT_EQ(b->mclip1.get(), cell(4));
  EXPECT_TRUE(glow(2));
}

TEST_F(PegJump, ASkipTheClueRefusesIsKeptUntilTheClueIsSeen) {
  Swap_Puzzle2* b = open(kSmall, {{"selfpuzzle", false}});
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(find("Canvas/Menu/skip")->active_self());  // no offer before the clue
  Global::Skip_need_Coin = 5;
  Global::Coin = 0;
  b->skip_fun();
  EXPECT_TRUE(log::contains("Low..Coin"));
  EXPECT_TRUE(b->move);
  Global::Skip_need_Coin = 0;
  b->skip_fun();
  EXPECT_FALSE(b->move);
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.15f);
  EXPECT_TRUE(log::contains("Please Watch Hint....1", LogLevel::Error));
  EXPECT_TRUE(b->move);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_EQ(log::count("sucesss"), 0u);
  // Still paid after the close's reset; the check after the next jump
  // succeeds without booking that jump.
  close_view();
  EXPECT_TRUE(b->skip_val);
  open_view(1);
  Global::seen_arr[1] = true;
  jump(*b, 4, 2);
  run(0.35f);
  EXPECT_EQ(cell(4)->get_component<Property>()->val, 4);
  EXPECT_EQ(cell(2)->get_component<Property>()->val, 2);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(PegJump, ClosingMidJumpShowsTheStartAgain) {
  Swap_Puzzle2* b = open(kSmall);
  ASSERT_NE(b, nullptr);
  const Vec3 home4 = cell(4)->local_position();
  jump(*b, 4, 2);
  run(0.05f);
  close_view();
  run(0.4f);
  EXPECT_FALSE(log::contains("cnt..."));
  for (int k = 1; k <= 12; ++k) {
    SCOPED_TRACE(k);
    const Property* p = cell(k)->get_component<Property>();
    EXPECT_EQ(p->val, k);
    EXPECT_EQ(cell(k)->local_position(), p->position);
    EXPECT_EQ(cell(k)->local_scale(), p->scale);
    EXPECT_FALSE(glow(k));
  }
  EXPECT_EQ(cell(4)->local_position(), home4);
  open_view(1);
  EXPECT_EQ(pegs(*b), "x.xxxxxxxxxx");
  EXPECT_TRUE(b->move);
  EXPECT_EQ(b->mclip1.get(), nullptr);
  jump(*b, 4, 2);
  run(0.35f);
  EXPECT_EQ(log::count("cnt..."), 1u);
}

TEST_F(PegJump, BadScenesAreLoggedErrorsAndLoseNothing) {
  struct Case {
    const char* what;
    Layout layout;
    const char* error;
    bool plays;
  };
  const Case cases[] = {
      {"no row length", {0, 12, {2}, {}, false, 1}, "row_count 0", false},
      {"a row longer than any board", {2147483647, 12, {2}, {}, false, 1}, "row_count 2147483647 outside 1..49", false},
      {"too many cells", {7, 50, {2}, {}, false, 1}, "total_objects 50 outside 1..49", false},
      {"a hole off the board", {4, 12, {2, 40}, {}, false, 1}, "hiden_path entry 40 names no cell", true},
      {"a deleted cell off the board", {4, 12, {2}, {-3}, false, 1}, "delete_path entry -3 names no cell", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Swap_Puzzle2* b = reopen(c.layout);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(log::contains(c.error, LogLevel::Error));
    EXPECT_EQ(b->playing(), c.plays);
    tap(cell(4));
    tap(cell(2));
    run(0.35f);
    EXPECT_EQ(log::contains("cnt..."), c.plays);
  }
}

TEST_F(PegJump, CopiesDifferInNameAndTheRemovalDefaultOnly) {
  struct Case {
    const char* kind;
    const char* remove;
  };
  for (const Case& c : {Case{"Swap_Puzzle2_G1_L10", "10"}, Case{"Swap_Puzzle2_G1_L12", ""}, Case{"Swap_Puzzle2_G5_L14", ""}}) {
    SCOPED_TRACE(c.kind);
    auto made = component_registry().create(c.kind);
    ASSERT_NE(made, nullptr);
    auto* b = dynamic_cast<Swap_Puzzle2*>(made.get());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->iobj_remove, c.remove);
    EXPECT_EQ(b->remining_count, 1);
    EXPECT_TRUE(b->self_puzzle);
    EXPECT_TRUE(b->Skip);
    EXPECT_FALSE(b->cross_path);
    EXPECT_EQ(b->total_objects, 0);
  }
}

// The removal default of G1_L10 reaches the hub on success: item 10 is not
// held here, so the hub says so; another copy asks for no removal.
TEST_F(PegJump, TheRemovalDefaultGoesToTheHubOnSuccess) {
  for (const char* kind : {"Swap_Puzzle2_G1_L10", "Swap_Puzzle2_G1_L12"}) {
    SCOPED_TRACE(kind);
    fresh();
    register_peg_jump_components();
    Swap_Puzzle2* b = open(kSmall, Json::object(), kind);
    ASSERT_NE(b, nullptr);
    b->skip_fun();
    run(0.7f);
    EXPECT_EQ(log::count("sucesss"), 1u);
    EXPECT_EQ(log::contains("inventry obj remove problem....10"), std::string(kind).ends_with("L10"));
  }
}

// A skip of one copy is its own; a level played again plays like the first time.
TEST_F(PegJump, ReplayingALevelPlaysTheSame) {
  Swap_Puzzle2* b = open(kSmall);
  ASSERT_NE(b, nullptr);
  b->skip_fun();
  run(0.15f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  b = reopen(kSmall);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->targets(4), (Ints{12, 2}));
  jump(*b, 4, 2);
  run(0.35f);
  EXPECT_TRUE(log::contains("cnt...10"));
  EXPECT_EQ(log::count("sucesss"), 0u);
}

// ------------------------------------------------------------ the copies

// Jumps (from, into) that leave the board's remaining count, found by a
// depth-first search with the dead positions remembered.
std::vector<std::pair<int, int>> find_solution(const Swap_Puzzle2& b) {
  const int n = b.total_objects;
  std::uint64_t start = 0;
  for (int q = 1; q <= n; ++q)
    if (b.is_peg(b.at(q))) start |= std::uint64_t{1} << q;
  std::unordered_set<std::uint64_t> dead;
  std::vector<std::pair<int, int>> path;
  std::function<bool(std::uint64_t, int)> go = [&](std::uint64_t s, int pegs) {
    if (dead.count(s)) return false;
    for (int a = 1; a <= n; ++a) {
      if (!(s >> a & 1)) continue;
      const auto& ts = b.targets(a);
      const auto& ms = b.middles(a);
      for (std::size_t i = 0; i < ts.size(); ++i) {
        const int t = ts[i], m = ms[i];
        if ((s >> t & 1) || !(s >> m & 1)) continue;
        path.emplace_back(a, t);
        if (pegs - 1 == b.remining_count) return true;
        const std::uint64_t next = (s & ~(std::uint64_t{1} << a) & ~(std::uint64_t{1} << m)) | (std::uint64_t{1} << t);
        if (go(next, pegs - 1)) return true;
        path.pop_back();
      }
    }
    dead.insert(s);
    return false;
  };
  int pegs = 0;
  for (int q = 1; q <= n; ++q) pegs += static_cast<int>(start >> q & 1);
  if (pegs <= b.remining_count || !go(start, pegs)) return {};
  return path;
}

using PegJumpScenes = KindViewWithParam<register_peg_jump_components, const char*>;

TEST_P(PegJumpScenes, SolvesItsSceneByTaps) {
  open_copy(GetParam());
  auto* b = board_as<Swap_Puzzle2>();
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->playing());
  // Every cell is an object, left-out ones too; the start has a jump.
  for (int k = 1; k <= b->total_objects; ++k) ASSERT_NE(part(numbered("b", k)), nullptr) << k;
  EXPECT_GT(b->legal_jumps(), 0);
  // A copy a level plays replays its stored jumps; the others are searched.
  auto moves = peg_jump_solution(GetParam());
  if (moves.empty()) moves = find_solution(*b);
  ASSERT_FALSE(moves.empty());
  for (std::size_t i = 0; i < moves.size(); ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "before jump " << i;
    const auto [from, into] = moves[i];
    tap_part(b->at(from)->name());
    tap_part(b->at(into)->name());
    h.run_seconds(0.35f);
  }
  EXPECT_EQ(b->peg_count(), b->remining_count);
  expect_solved_and_handed_over();
}

INSTANTIATE_TEST_SUITE_P(Copies, PegJumpScenes,
                         ::testing::Values("Swap_Puzzle2_G1_L2", "Swap_Puzzle2_G1_L4", "Swap_Puzzle2_G1_L10",
                                           "Swap_Puzzle2_G1_L12", "Swap_Puzzle2_G1_L17", "Swap_Puzzle2_G1_L19",
                                           "Swap_Puzzle2_G2_L2", "Swap_Puzzle2_G3_L2", "Swap_Puzzle2_G3_L6",
                                           "Swap_Puzzle2_G3_L8", "Swap_Puzzle2_G3_L15", "Swap_Puzzle2_G3_L19",
                                           "Swap_Puzzle2_G4_L1", "Swap_Puzzle2_G4_L7", "Swap_Puzzle2_G4_L11",
                                           "Swap_Puzzle2_G5_L1", "Swap_Puzzle2_G5_L5", "Swap_Puzzle2_G5_L8",
                                           "Swap_Puzzle2_G5_L14"));

TEST_F(PegJump, ACellDestroyedUnderTheBoardReadsAsGone) {
  Swap_Puzzle2* b = open(kRow);
  ASSERT_NE(b, nullptr);
  h.world().destroy_immediate(cell(1));
  EXPECT_EQ(b->cell(1), nullptr);
  EXPECT_EQ(b->at(1), nullptr);
  EXPECT_EQ(pegs(*b), ".xxx.");
  jump(*b, 3, 5);
  run(0.35f);
  // Two pegs and no jump left: the start comes back, the missing cell passed by.
  EXPECT_TRUE(log::contains("cnt...2"));
  EXPECT_TRUE(log::contains("Chk all"));
  EXPECT_EQ(pegs(*b), ".xxx.");
}

}  // namespace
}  // namespace er::test
