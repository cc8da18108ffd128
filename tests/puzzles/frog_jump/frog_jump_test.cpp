// The frog jump puzzle: which taps move from the start and when input comes
// back after a refusal, the pulse and the slide, the shortest solution and
// the clue gate, a skip the gate refuses, closing mid-jump against an item
// close-up, and the scene solved by taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "level/hub/property.h"
#include "platform/draw/sprite.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/frog_jump/frog_jump.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/frog_jump_taps.h"

namespace er::test {
namespace {

using Frogs = Frog_Puzzle_G5_L15;
constexpr const char* kCopy = "Frog_Puzzle_G5_L15";
constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";
const std::vector<int>& kSolution = frog_jump_taps();

class FrogJump : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_frog_jump_components();
    h.set_dt(1.0f / 30.0f);
  }
  Frogs* open() {
    if (!load_level(view_board(kCopy))) return nullptr;
    open_view(1);
    return frogs();
  }
  Frogs* reopen() {
    fresh();
    register_frog_jump_components();
    return open();
  }
  Frogs* frogs() const {
    GameObject* o = find(kBoard);
    return o ? o->get_component<Frogs>() : nullptr;
  }
  GameObject* frog(int i) const { return find(std::string(kBoard) + "/" + numbered("b", i)); }
  int slot(int i) const { return frog(i)->get_component<Property>()->val; }
  // Taps frog i and waits for the check.
  void hop(int i) {
    tap(frog(i));
    run(0.55f);
  }
};

TEST_F(FrogJump, FromTheStartFourFrogsMoveAndTheRestAreRefused) {
  struct Case {
    int frog;
    bool moves;
    float pause;  // input back after a refusal
  };
  const Case cases[] = {{3, true, 0}, {2, true, 0}, {5, true, 0},      {6, true, 0},
                        {1, false, 0.5f}, {7, false, 0.5f}, {4, false, 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frog);
    Frogs* f = reopen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->playing());
    const Vec3 root = find("Canvas")->local_position();
    tap(frog(c.frog));
    EXPECT_TRUE(played("clk_snd"));
    EXPECT_FALSE(f->move);
    EXPECT_EQ(played("move_btn_snd"), c.moves);
    EXPECT_EQ(played("wrong_clk_snd"), !c.moves);
    if (!c.moves) {
      h.step();
      EXPECT_NE(find("Canvas")->local_position(), root);
      run(c.pause - 0.12f);
      EXPECT_FALSE(f->move);
      run(0.1f);
      EXPECT_TRUE(f->move);
      EXPECT_EQ(f->mclip1.get(), nullptr);
      EXPECT_EQ(slot(c.frog), c.frog);
      EXPECT_FALSE(log::contains("cnt..."));
      continue;
    }
    run(0.55f);
    EXPECT_EQ(slot(c.frog), 4);
    EXPECT_EQ(slot(4), c.frog);
    EXPECT_EQ(frog(c.frog)->local_position(), frog(4)->get_component<Property>()->position);
    EXPECT_EQ(frog(4)->local_position(), frog(c.frog)->get_component<Property>()->position);
    EXPECT_TRUE(log::contains("cnt...0"));
    EXPECT_TRUE(f->move);
  }
}

// The slots a frog in slot s may move to, at row s.
const std::vector<std::set<int>> kMoves = {{}, {2, 3}, {1, 3, 4}, {1, 2, 4, 5}, {2, 3, 5, 6},
                                           {3, 4, 6, 7}, {4, 5, 7}, {5, 6}};

// Tap runs from the start that between them make every move of the table;
// each tap takes its frog into the gap.
TEST_F(FrogJump, EveryMoveOfTheTableIsTaken) {
  const std::vector<std::vector<int>> runs = {
      {3, 5, 6, 3, 2, 1, 5, 6, 7, 3, 2, 7}, {5, 3, 2, 5, 6, 7, 3, 2, 1, 5}, {3, 5, 3, 2, 5}, {5, 3, 2, 5, 6, 3, 2, 6}};
  std::set<std::pair<int, int>> made;
  for (const auto& taps : runs) {
    ASSERT_NE(reopen(), nullptr);
    for (int i : taps) {
      const int from = slot(i), to = slot(4);
      ASSERT_EQ(kMoves[static_cast<std::size_t>(from)].count(to), 1u) << "b" << i << " " << from << " to " << to;
      hop(i);
      ASSERT_EQ(slot(i), to) << "b" << i << " from " << from;
      ASSERT_EQ(slot(4), from);
      made.insert({from, to});
    }
  }
  std::size_t all = 0;
  for (const auto& row : kMoves) all += row.size();
  EXPECT_EQ(made.size(), all);
}

// The solve takes item 19 only once view 6 is solved and object 3 collected.
TEST_F(FrogJump, TheSolveTakesItem19WithView6SolvedAndObject3Collected) {
  for (auto [view6, obj3] : std::vector<std::pair<bool, bool>>{{true, true}, {true, false}, {false, true}}) {
    SCOPED_TRACE(std::to_string(view6) + std::to_string(obj3));
    Frogs* f = reopen();
    ASSERT_NE(f, nullptr);
    Global::seen_arr[1] = true;
    Global::code_arr[6] = view6;
    Global::obj_arr[3] = obj3;
    Global::inv_arr = {19};
    f->skip_fun();
    run(1.0f);
    ASSERT_EQ(log::count("sucesss"), 1u);
    EXPECT_EQ(std::count(Global::inv_arr.begin(), Global::inv_arr.end(), 19), view6 && obj3 ? 0 : 1);
  }
}

TEST_F(FrogJump, AFrogWithTheGapBehindItIsRefusedAndALegalTapPulses) {
  Frogs* f = open();
  ASSERT_NE(f, nullptr);
  const Vec3 scale = frog(3)->local_scale();
  const int order = frog(3)->get_component<Property>()->sort_order;
  tap(frog(3));
  EXPECT_EQ(frog(3)->get_component<SpriteRenderer>()->sorting_order, order + 5);
  float top = 0;
  for (int i = 0; i < 10; ++i) {  // to 0.4 s after the press: the pulse and the slide end
    h.step();
    top = std::max(top, frog(3)->local_scale().x);
    EXPECT_FLOAT_EQ(frog(3)->local_scale().z, scale.z);
  }
  EXPECT_NEAR(top, scale.x * 1.4f, 0.02f);
  EXPECT_EQ(frog(3)->local_scale(), scale);
  EXPECT_FALSE(log::contains("cnt..."));
  run(0.15f);
  EXPECT_TRUE(log::contains("1,2,4,3,"));  // slots of b1..b4 after the move
  EXPECT_EQ(frog(3)->get_component<SpriteRenderer>()->sorting_order, order);
  // b3 now stands in slot 4 with the gap right behind it.
  tap(frog(3));
  EXPECT_TRUE(played("wrong_clk_snd"));
  EXPECT_TRUE(log::contains("3....3...4"));
  run(0.4f);
  EXPECT_TRUE(f->move);
  EXPECT_EQ(slot(3), 4);
}

TEST_F(FrogJump, TheExchangeWaitsForTheClueAndThenTheSkipSolves) {
  Frogs* f = open();
  ASSERT_NE(f, nullptr);
  for (int i : kSolution) {
    ASSERT_TRUE(f->move);
    hop(i);
  }
  EXPECT_TRUE(log::contains("cnt...4"));
  EXPECT_TRUE(log::contains("hint_false", LogLevel::Info));
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_TRUE(f->move);
  for (int i : {1, 2, 3}) EXPECT_GE(slot(i), 5) << i;
  for (int i : {5, 6, 7}) EXPECT_LE(slot(i), 3) << i;
  EXPECT_EQ(slot(4), 4);
  // No move is left; with the clue seen, the skip closes the view.
  Global::seen_arr[1] = true;
  f->skip_fun();
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.15f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::seen_arr[11]);
  EXPECT_TRUE(Global::code_arr[1]);
  run(0.3f);
  EXPECT_TRUE(played("Dooropen_snd"));
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

TEST_F(FrogJump, ASkipTheClueRefusesGivesInputBackAndStaysPaid) {
  Frogs* f = open();
  ASSERT_NE(f, nullptr);
  refused_then_paid_skip(*f, [&] { EXPECT_FALSE(f->skip_val); });
  EXPECT_FALSE(f->move);
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.15f);
  EXPECT_TRUE(log::contains("hint_false"));
  EXPECT_TRUE(f->move);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(f->skip_val);
  close_view();
  Global::seen_arr[1] = true;
  open_view(1);
  hop(5);  // any move's check now succeeds, without booking the move
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(slot(5), 5);
}

TEST_F(FrogJump, ClosingMidJumpShowsTheStartUnlessAnItemCoversIt) {
  Frogs* f = open();
  ASSERT_NE(f, nullptr);
  hop(3);
  tap(frog(5));  // hops over b3 into slot 3
  cover();
  uncover();
  run(0.55f);
  EXPECT_EQ(slot(5), 3);
  tap(frog(2));  // steps into slot 5
  run(0.1f);
  close_view();
  run(0.6f);
  EXPECT_EQ(log::count("cnt..."), 2u);
  for (int i = 1; i <= 7; ++i) {
    SCOPED_TRACE(i);
    const Property* p = frog(i)->get_component<Property>();
    EXPECT_EQ(p->val, i);
    EXPECT_EQ(frog(i)->local_position(), p->position);
    EXPECT_EQ(frog(i)->local_scale(), p->scale);
    EXPECT_EQ(frog(i)->get_component<SpriteRenderer>()->sorting_order, p->sort_order);
  }
  EXPECT_EQ(f->mclip1.get(), nullptr);
  open_view(1);
  EXPECT_TRUE(f->move);
  hop(3);
  EXPECT_EQ(slot(3), 4);
}

TEST_F(FrogJump, ASceneWithoutTheGapIsALoggedErrorThatTakesNoTap) {
  Json board = view_board(kCopy);
  Json kids = Json::array();
  for (const Json& k : board["children"])
    if (k["name"] != "b4") kids.push_back(k);
  board["children"] = kids;
  ASSERT_TRUE(load_level(board));
  open_view(1);
  Frogs* f = frogs();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(log::contains("piece b4 is missing", LogLevel::Error));
  EXPECT_FALSE(f->playing());
  tap(frog(3));
  EXPECT_FALSE(played("clk_snd"));
  EXPECT_TRUE(f->move);
}

using FrogJumpScene = KindView<register_frog_jump_components>;

TEST_F(FrogJumpScene, ThePosterShowsTheBanksAndTapsSolve) {
  open_copy(kCopy);
  see_clue_and_reopen();
  auto* f = board_as<Frogs>();
  ASSERT_NE(f, nullptr);
  for (std::size_t i = 0; i < kSolution.size(); ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "before move " << i;
    tap(std::string(kBoard) + "/" + numbered("b", kSolution[i]));
    if (i + 1 < kSolution.size()) h.run_seconds(0.3f);
  }
  h.run_seconds(0.3f);
  expect_solved_and_handed_over();
}

}  // namespace
}  // namespace er::test
