// The symbol pair stages: the check of a selection, the toggles, the page
// switch and its input pause, the "wrong" flash, all eight stages and a
// check pressed after the last, what a close keeps, the skip, and the
// scene solved by taps.
#include <gtest/gtest.h>

#include <set>

#include "platform/draw/sprite.h"
#include "puzzles/symbol_stages/symbol_stages.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/symbol_stages_pairs.h"

namespace er::test {
namespace {

using Board = Match_Symbol_G3_L13;
// The name serves twice: it selects the view that open() loads for the fixture tests, and the
// scene that open_copy() opens in the last test.
constexpr const char* kCopy = "Match_Symbol_G3_L13";
constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";

// Fixture that loads the board's view on its own and addresses its children by paths relative to
// the board. Tests call open() first and check it for null, because pick() dereferences the board
// and the object without checking them.
class SymbolStages : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_symbol_stages_components();
    // A step of 1/30 s fixes how finely the timed checks below can sample: a 0.1 s window is three
    // steps wide.
    h.set_dt(1.0f / 30.0f);
  }
  Board* open() {
    if (!load_level(view_board(kCopy))) return nullptr;
    open_view(1);
    return board();
  }
  Board* board() const {
    GameObject* o = find(kBoard);
    return o ? o->get_component<Board>() : nullptr;
  }
  GameObject* part(const std::string& rel) const { return find(std::string(kBoard) + "/" + rel); }
  bool on(const std::string& rel) const { return part(rel)->active_self(); }
  void press(const std::string& rel) { tap(part(rel)); }
  // Taps and waits are handed over as callbacks, so the shared helper drives this fixture's own
  // input and clock.
  void pick(const std::set<int>& symbols) {
    select_symbols([this](const std::string& rel) { press(rel); }, [this](float s) { run(s); }, *board(),
                   *find(kBoard), symbols);
  }
  // Counts each selected symbol twice, once for the board's flag and once for its mark in the
  // view, so a selected pair gives 4. Zero therefore means that flags and marks were both cleared.
  int selection_count() const {
    int n = 0;
    for (int k = 1; k <= 9; ++k) n += board()->selected(k) + on("view/" + std::to_string(k));
    return n;
  }
};

TEST_F(SymbolStages, OnlyTheStagesTwoSymbolsPassTheCheck) {
  struct Case {
    const char* what;
    std::set<int> picked;
    bool right;
    const char* count;
  };
  // In the logged text the first number is how many of the stage's two symbols are picked, the
  // second how many of the nine are left unpicked. Picking 1, 7 and 2 gives 2 and 9 - 3 = 6; only
  // 2 with 7 passes, so an extra symbol fails even when the pair is in it.
  const Case cases[] = {
      {"the pair", {1, 7}, true, "count...2...7"},
      {"the pair and a third", {1, 7, 2}, false, "count...2...6"},
      {"nothing", {}, false, "count...0...9"},
      {"half the pair", {7}, false, "count...1...8"},
      {"another stage's pair", {2, 6}, false, "count...0...7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The expected counts and lights hold for the first stage only, so a case must not inherit the
    // stage that a passing case before it has reached.
    fresh();
    register_symbol_stages_components();
    Board* b = open();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->playing());
    pick(c.picked);
    press("check_btn");
    EXPECT_TRUE(log::contains(c.count));
    // Right or wrong, a check empties the selection, so the next attempt starts from nothing.
    EXPECT_EQ(selection_count(), 0);
    EXPECT_EQ(b->solved_num, c.right ? 1 : 0);
    EXPECT_EQ(on("light/1"), c.right);
    // The hint marks the stage being played: it stays on 1 after a wrong check and moves to 2
    // after a right one.
    EXPECT_EQ(on("hint/1"), !c.right);
    EXPECT_EQ(on("hint/2"), c.right);
    EXPECT_EQ(log::contains("wrong"), !c.right);
    EXPECT_FALSE(played("wrong_clk_snd"));
  }
}

TEST_F(SymbolStages, ASymbolTogglesAndStaysSelectedAcrossThePageSwitch) {
  Board* b = open();
  ASSERT_NE(b, nullptr);
  press("b1");
  EXPECT_TRUE(b->selected(1));
  EXPECT_TRUE(on("view/1"));
  press("b1");
  EXPECT_FALSE(b->selected(1));
  EXPECT_FALSE(on("view/1"));
  press("b4");
  ASSERT_TRUE(b->selected(4));
  // The switch: input waits 0.2 s; b7 is not under the pointer until it has grown.
  press("change");
  EXPECT_FALSE(b->move);
  run(0.2f);
  EXPECT_TRUE(b->move);
  run(0.25f);
  // The page shown is read from the symbols' scales: b4 belongs to page 1 and b7 to page 2, and
  // the hidden one is shrunk to zero.
  EXPECT_FLOAT_EQ(part("b4")->local_scale().x, 0.0f);
  EXPECT_FLOAT_EQ(part("b7")->local_scale().x, 1.0f);
  EXPECT_TRUE(b->selected(4));
  press("b7");
  EXPECT_TRUE(b->selected(7));
  // b4's scale alone decides: below 0.8 the switch shows page 1.
  part("b4")->set_local_scale({0.7f, 0.7f, 0.7f});
  press("change");
  run(0.45f);
  EXPECT_FLOAT_EQ(part("b4")->local_scale().x, 1.0f);
  EXPECT_FLOAT_EQ(part("b7")->local_scale().x, 0.0f);
}

TEST_F(SymbolStages, AWrongCheckFlashesTheMarkWithoutBlockingInput) {
  Board* b = open();
  ASSERT_NE(b, nullptr);
  auto* mark = part("view/wrong")->get_component<SpriteRenderer>();
  press("b2");
  // The tap goes straight to the input service so that the test controls the time that passes
  // after it. Two steps are about 0.067 s, and with the 0.08 s that follow the sample falls inside
  // the hold.
  Input& in = h.world().service<Input>();
  const Vec3 s = Camera::main()->world_to_screen(part("check_btn")->position());
  in.tap({s.x, s.y});
  h.step(2);
  h.run_seconds(0.08f);  // in the hold, 0.1 s to 0.2 s after the press
  EXPECT_NEAR(mark->color.a, 0.5f, 0.01f);
  EXPECT_TRUE(b->move);
  run(0.25f);
  EXPECT_NEAR(mark->color.a, 0.0f, 0.01f);
}

TEST_F(SymbolStages, EightStagesSolveAndACheckAfterTheLastReadsNoRow) {
  Board* b = open();
  ASSERT_NE(b, nullptr);
  for (int r = 0; r < 8; ++r) {
    const auto& row = kSymbolStagePairs[static_cast<std::size_t>(r)];
    pick({row[0], row[1]});
    press("check_btn");
    // An assertion that stops the test, since each later pair is right only for its own stage.
    ASSERT_EQ(b->solved_num, r + 1);
  }
  EXPECT_TRUE(on("light/8"));
  for (int n = 1; n <= 8; ++n) EXPECT_FALSE(on("hint/" + std::to_string(n))) << n;
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_TRUE(Global::code_arr[1]);
  // Taken after the eighth check, so an unchanged number shows that the extra press did not get as
  // far as logging a count.
  const std::size_t counts = log::count("count...");
  press("check_btn");
  EXPECT_EQ(log::count("count..."), counts);
  EXPECT_EQ(b->solved_num, 8);
  run(0.3f);
  EXPECT_TRUE(played("Dooropen_snd"));
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  // Still one success after the extra press and the handover, so the board was not solved a second
  // time.
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(SymbolStages, ClosingOrCoveringTheViewKeepsStageSelectionAndPage) {
  Board* b = open();
  ASSERT_NE(b, nullptr);
  for (int r = 0; r < 4; ++r) {
    const auto& row = kSymbolStagePairs[static_cast<std::size_t>(r)];
    pick({row[0], row[1]});
    press("check_btn");
  }
  pick({9});
  press("change");  // closed mid-switch: the switch ends
  close_view();
  open_view(1);
  EXPECT_EQ(b->solved_num, 4);
  EXPECT_TRUE(on("hint/5"));
  EXPECT_TRUE(b->selected(9));
  EXPECT_TRUE(on("view/9"));
  // Page 1 is at full scale and input is open again, so closing mid-switch leaves neither a
  // half-grown page nor a pause that would block the reopened board.
  EXPECT_FLOAT_EQ(part("b4")->local_scale().x, 1.0f);
  EXPECT_TRUE(b->move);
  cover();
  uncover();
  EXPECT_TRUE(b->selected(9));
  // Symbol 9 is still selected from before the close, and pressing it again would deselect it. The
  // fifth stage passes only if the helper leaves it as it is and adds 3.
  pick({3, 9});
  press("check_btn");
  EXPECT_EQ(b->solved_num, 5);
}

TEST_F(SymbolStages, TheSkipSolvesAfterATenthOfASecond) {
  Board* b = open();
  ASSERT_NE(b, nullptr);
  refused_then_paid_skip(*b, [&] { EXPECT_TRUE(b->move); }, [&] { press("b1"); });
  EXPECT_FALSE(b->move);
  EXPECT_FALSE(Global::mouse_enabled);
  // Long enough to pass the skip's 0.1 s delay; the handover is checked only after a further 0.3
  // s.
  run(0.15f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(b->selected(1));
  // The skip reports success without playing the stages: the stage count stays at 0 and the
  // selection of b1 is kept.
  EXPECT_EQ(b->solved_num, 0);
  run(0.3f);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

TEST_F(SymbolStages, ASceneWithoutASymbolIsALoggedErrorThatTakesNoPress) {
  Json board = view_board(kCopy);
  Json kids = Json::array();
  // Copies every child but b5, so the level itself still loads and the gap is left for the board
  // to detect.
  for (const Json& k : board["children"])
    if (k["name"] != "b5") kids.push_back(k);
  board["children"] = kids;
  ASSERT_TRUE(load_level(board));
  open_view(1);
  // The local Json named board hides the fixture's method, hence the explicit this.
  Board* b = this->board();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(log::contains("symbol b5 is missing", LogLevel::Error));
  EXPECT_FALSE(b->playing());
  press("b1");
  press("check_btn");
  EXPECT_FALSE(b->selected(1));
  EXPECT_FALSE(log::contains("count..."));
}

using SymbolStagesScene = KindView<register_symbol_stages_components>;

TEST_F(SymbolStagesScene, TapsSolveEveryStageInItsScene) {
  open_copy(kCopy);
  auto* b = board_as<Board>();
  ASSERT_NE(b, nullptr);
  auto press = [this](const std::string& rel) { tap(std::string(kBoard) + "/" + rel); };
  auto wait = [this](float s) { h.run_seconds(s); };
  for (int r = 0; r < 8; ++r) {
    // Success must not be logged before the eighth pair, so this is checked ahead of each stage.
    ASSERT_EQ(log::count("sucesss"), 0u);
    const auto& row = kSymbolStagePairs[static_cast<std::size_t>(r)];
    select_symbols(press, wait, *b, *board(), {row[0], row[1]});
    tap_now(std::string(kBoard) + "/check_btn");
    ASSERT_EQ(b->solved_num, r + 1);
  }
  expect_solved_and_handed_over();
}

}  // namespace
}  // namespace er::test
