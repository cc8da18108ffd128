// The crate-pushing boards on a small level: the records, the board built
// from its table, walks and pushes with their glows and checks, the edges
// and blocked pushes, held arrow keys, the clue gate, the skip, and closing
// mid-push.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "level/hub/property.h"
#include "platform/draw/sprite.h"
#include "platform/motion/input.h"
#include "puzzles/common/register_once.h"
#include "puzzles/crate_push/crate_push.h"
#include "tests/puzzles/puzzle_scene.h"

namespace er::test {
namespace {

constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";

CrateData record(std::string name, std::vector<std::string> rows) {
  CrateData d{std::move(name), {}, std::move(rows)};
  d.clue.iobj_conditions.clear();
  return d;
}

// Two crates, each two pushes right from its goal's row start.
const CrateData kRoom = record("Sukoban_Auto1_T1", {"######", "#P$.o#", "#.$o.#", "######"});
// No walls: the row's end meets the next row's start.
const CrateData kOpen = record("Sukoban_Auto1_T2", {".$o", "P..", "..."});
// Crate 1 starts on a goal, one push from floor.
const CrateData kOnGoal = record("Sukoban_Auto1_T4", {"P*.", "$o."});

void register_test_boards() {
  register_crate_push_components();
  register_once([] {
    static const std::vector<CrateData> v = {kRoom, kOpen, kOnGoal};
    register_copies(v, copies_of<Sukoban_Auto1, CrateData>("Sukoban_Auto1", crate_faults));
  });
}

Json board_doc(const std::string& type, Json fields = Json::object()) {
  fields["type"] = type;
  auto tmpl = [](const char* name, Json kids = Json::array()) {
    return Json{{"name", name}, {"active", false}, {"children", kids}};
  };
  Json buttons = Json::array();
  for (int k = 1; k <= 4; ++k)
    buttons.push_back({{"name", "btn" + std::to_string(k)},
                       {"position", Json::array({400 + 30 * k, -200})},
                       {"children", Json::array({Json{{"name", "glow"},
                                                      {"components", Json::array({Json{{"type", "SpriteRenderer"},
                                                                                       {"color", {1, 1, 1, 0}}}})}}})}});
  Json kids = Json::array({tmpl("b_mc"), tmpl("block_mc"), tmpl("ans_mc"),
                           tmpl("box_mc", Json::array({Json{{"name", "glow"}, {"active", false}}})),
                           Json{{"name", "man_mc"}}, Json{{"name", "arrow_mc"}, {"children", buttons}},
                           Json{{"name", "arrow_alert"}, {"active", false}}});
  return {{"name", "board"}, {"scale", Json::array({40, 40, 1})}, {"components", Json::array({fields})},
          {"children", kids}};
}

class CratePush : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_test_boards();
    h.set_dt(1.0f / 30.0f);
  }
  Sukoban_Auto1* open(const CrateData& d, Json fields = Json::object()) {
    if (!load_level(board_doc(d.name, std::move(fields)))) return nullptr;
    open_view(1);
    board = find(kBoard)->get_component<Sukoban_Auto1>();
    return board;
  }
  GameObject* part(const std::string& rel) const { return find(std::string(kBoard) + "/" + rel); }
  Property* prop(const std::string& rel) const { return part(rel)->get_component<Property>(); }
  void press(int d, float wait = 0.35f) {
    tap(part("arrow_mc/btn" + std::to_string(d)));
    run(wait);
  }
  int crate_at(int k) const { return prop("box" + std::to_string(k))->pos; }
  float glow_alpha(int d) const {
    return part("arrow_mc/btn" + std::to_string(d) + "/glow")->get_component<SpriteRenderer>()->color.a;
  }
  bool lit(int k) const { return part("box" + std::to_string(k) + "/glow")->active_self(); }
  // The walker and crates stand where the cells say, on the cells' places.
  void expect_at(int man, std::vector<int> crates) const {
    EXPECT_EQ(board->man_cell(), man);
    EXPECT_EQ(part("man_mc")->local_position(), board->cell(man)->local_position());
    for (std::size_t k = 1; k <= crates.size(); ++k) {
      const int c = crates[k - 1];
      EXPECT_EQ(crate_at(static_cast<int>(k)), c) << k;
      EXPECT_EQ(board->cell_prop(c)->have_box, static_cast<int>(k)) << k;
      EXPECT_EQ(part("box" + std::to_string(k))->local_position(), board->cell(c)->local_position()) << k;
    }
  }
  Input& input() { return h.world().service<Input>(); }

  Sukoban_Auto1* board = nullptr;
};

// ------------------------------------------------------------ records

TEST(CrateRecords, EveryCopyIsSoundAndRegisteredAndFaultsAreNamed) {
  register_crate_push_components();
  for (const auto& d : crate_copies()) {
    EXPECT_EQ(crate_faults(d), std::vector<std::string>{}) << d.name;
    EXPECT_TRUE(component_registry().has(d.name)) << d.name;
  }
  EXPECT_EQ(crate_copies().size(), 5u);
  struct Case {
    std::vector<std::string> rows;
    std::vector<std::string> faults;
  } cases[] = {
      {{"#P$o", "#.."}, {"row 2 is 3 wide, not 4"}},
      {{"P$ox"}, {"row 1: unknown mark 'x'"}},
      {{"P$o.", "P..."}, {"2 walker starts, not 1"}},
      {{"P$$o"}, {"2 crates for 1 goals"}},
      {{"P*"}, {"fewer than 4 cells"}},
      {{}, {"no table"}},
  };
  for (const Case& c : cases) EXPECT_EQ(crate_faults(record("Sukoban_Auto1_Bad", c.rows)), c.faults);
}

// ------------------------------------------------------------ the board

TEST_F(CratePush, BuildsTheTableAsCopiesOfItsTemplates) {
  ASSERT_NE(open(kRoom), nullptr);
  EXPECT_EQ(board->row_count, 6);  // the table's width
  EXPECT_EQ(board->box_cnt, 2);
  for (int i = 1; i <= 24; ++i) {
    Property* c = board->cell_prop(i);
    ASSERT_NE(c, nullptr) << i;
    EXPECT_EQ(part("b" + std::to_string(i))->local_position(),
              (Vec3{static_cast<float>((i - 1) % 6), static_cast<float>(-((i - 1) / 6)), 0}));
    EXPECT_TRUE(part("b" + std::to_string(i))->active_self());
    EXPECT_EQ(c->id, i == 11 || i == 16 ? "fit" : "none") << i;
  }
  EXPECT_EQ(board->cell_prop(1)->pro, 1);
  EXPECT_EQ(prop("block16")->id, "block");
  EXPECT_EQ(find(std::string(kBoard) + "/block17"), nullptr);
  EXPECT_EQ(part("ans2")->local_position(), board->cell(16)->local_position());
  expect_at(8, {9, 15});
  EXPECT_FALSE(lit(1));
  EXPECT_TRUE(part("arrow_alert")->active_self());
  EXPECT_EQ(prop("arrow_mc/btn3")->id, "button");

  // A crate that starts on a goal is built lit, and comes back lit.
  fresh();
  ASSERT_NE(open(kOnGoal), nullptr);
  expect_at(1, {2, 4});
  EXPECT_TRUE(lit(1));
  EXPECT_FALSE(lit(2));
  EXPECT_EQ(prop("box1")->id, "fit");
  tap(part("arrow_mc/btn2"));  // off its goal: the glow goes at once
  EXPECT_EQ(crate_at(1), 3);
  EXPECT_FALSE(lit(1));
  close_view();
  open_view(1);
  expect_at(1, {2, 4});
  EXPECT_TRUE(lit(1));
  EXPECT_EQ(prop("box1")->id, "fit");
}

// Each press faces the walker its way at once and turns it in 0.1 s, and
// flashes the button's glow up over 0.2 s and down over 0.2 s.
TEST_F(CratePush, APressFacesTheWalkerAndFlashesItsButton) {
  ASSERT_NE(open(kOpen), nullptr);
  struct Case {
    int d;
    float scale_x, angle;
  } cases[] = {{3, 1, 90}, {1, -1, 0}, {4, -1, 90}, {2, 1, 0}};  // up, left, down, right
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d);
    tap(part("arrow_mc/btn" + std::to_string(c.d)));
    EXPECT_EQ(part("man_mc")->local_scale(), (Vec3{c.scale_x, 1, 1}));
    run(0.4f);
    const float z = part("man_mc")->local_euler_angles().z;
    EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), c.angle, 0.01f);
  }
  const double from = tap_taken(part("arrow_mc/btn1"));
  double peak_at = 0, dark_at = 0;
  float peak = 0;
  while (now() - from < 0.6) {
    h.step();
    const float a = glow_alpha(1);
    if (a > peak) {
      peak = a;
      peak_at = now() - from;
    }
    if (peak > 0.9f && a == 0 && dark_at == 0) dark_at = now() - from;
  }
  EXPECT_NEAR(peak, 1.0f, 0.02f);
  EXPECT_NEAR(peak_at, 0.2, 0.04);
  EXPECT_NEAR(dark_at, 0.4, 0.04);
}

TEST_F(CratePush, PushesLightCratesOnGoalsAndTheLastSolves) {
  ASSERT_NE(open(kRoom), nullptr);
  tap(part("arrow_mc/btn2"));
  EXPECT_FALSE(board->move);
  EXPECT_FALSE(part("arrow_alert")->active_self());
  run(0.35f);
  EXPECT_TRUE(board->move);
  expect_at(9, {10, 15});
  EXPECT_EQ(board->cell_prop(9)->pro, 3);
  EXPECT_EQ(log::count("cnt..."), 0u);  // onto floor: no check
  press(2);
  expect_at(10, {11, 15});
  EXPECT_EQ(log::count("cnt...1"), 1u);
  EXPECT_TRUE(lit(1));
  EXPECT_TRUE(board->move);
  press(2);  // crate 1 against the wall: nothing moves
  expect_at(10, {11, 15});
  // Round to crate 2 and push it onto its goal.
  press(1);
  press(1);
  press(1);  // against the wall
  press(4);
  EXPECT_EQ(board->man_cell(), 14);
  press(2);
  expect_at(15, {11, 16});
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_FALSE(board->move);
  run(0.4f);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(played("Dooropen_snd"));
}

TEST_F(CratePush, StepsStayInTheirRowAndColumnAndBlockedPushesMoveNothing) {
  ASSERT_NE(open(kOpen), nullptr);
  expect_at(4, {2});
  press(1, 0.0f);  // cell 3 ends the row above
  EXPECT_TRUE(board->move);
  EXPECT_EQ(board->man_cell(), 4);
  press(4);
  press(4, 0.0f);  // the board's edge
  EXPECT_TRUE(board->move);
  EXPECT_EQ(board->man_cell(), 7);
  press(3);
  press(3);
  EXPECT_EQ(board->man_cell(), 1);
  press(2);  // crate 1 onto the goal
  expect_at(2, {3});
  EXPECT_EQ(log::count("sucesss"), 1u);

  // Two crates in a row do not move.
  fresh();
  static const std::vector<CrateData> pair = {record("Sukoban_Auto1_T3", {"P$$.", "oo.."})};
  register_copies(pair, copies_of<Sukoban_Auto1, CrateData>("Sukoban_Auto1", crate_faults));
  ASSERT_NE(open(pair[0]), nullptr);
  press(2, 0.0f);
  expect_at(1, {2, 3});
  EXPECT_TRUE(board->move);
}

TEST_F(CratePush, HeldKeysRepeatEachTimeInputIsBackLeftWinningOverRight) {
  ASSERT_NE(open(kOpen), nullptr);
  input().press_key(Key::Down);
  input().press_key(Key::Up);
  h.step(2);
  EXPECT_EQ(board->man_cell(), 1);  // up wins over down
  run(0.35f);
  EXPECT_EQ(board->man_cell(), 1);  // held against the edge: re-run, nothing moves
  EXPECT_TRUE(board->move);
  input().release_key(Key::Up);
  input().press_key(Key::Right);
  input().press_key(Key::Left);
  h.step(2);
  EXPECT_EQ(board->man_cell(), 1);  // left wins, against the edge
  input().release_key(Key::Left);
  input().release_key(Key::Down);
  run(0.4f);
  input().release_key(Key::Right);
  EXPECT_EQ(crate_at(1), 3);  // right held: the push, then the check
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(CratePush, TheClueGateLogsAndGivesInputBack) {
  ASSERT_NE(open(kOpen, Json{{"seen_val", 1}}), nullptr);
  press(3);
  press(2);
  EXPECT_EQ(log::count("cnt...1"), 1u);
  EXPECT_EQ(log::count("hint_false"), 1u);
  EXPECT_EQ(log::count("hint_false", LogLevel::Warning), 0u);  // information only
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_TRUE(board->move);
  expect_at(2, {3});

  // A skip the gate refuses stays paid: the first check after the clue is
  // seen passes with crate 2 still off its goal.
  fresh();
  ASSERT_NE(open(kRoom, Json{{"seen_val", 1}}), nullptr);
  board->call("skip_fun");
  run(0.15f);
  EXPECT_EQ(log::count("hint_false"), 1u);
  EXPECT_TRUE(board->move);
  Global::seen_arr[1] = true;
  press(2);
  press(2);  // crate 1 onto its goal: a check
  expect_at(10, {11, 15});
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(CratePush, ClosingMidPushPutsTheTableBackUnlessAnItemCloseUpIsOpen) {
  ASSERT_NE(open(kRoom), nullptr);
  press(2);
  press(2);
  EXPECT_TRUE(lit(1));
  cover();
  uncover();
  expect_at(10, {11, 15});
  tap(part("arrow_mc/btn1"));
  run(0.1f);
  close_view();
  run(0.5f);
  open_view(1);
  expect_at(8, {9, 15});
  EXPECT_FALSE(lit(1));
  EXPECT_EQ(board->cell_prop(10)->pro, 0);
  EXPECT_EQ(board->cell_prop(11)->pro, 0);
  EXPECT_TRUE(board->move);
  EXPECT_EQ(part("man_mc")->local_scale().x, -1.0f);  // keeps its facing
  press(2);
  expect_at(9, {10, 15});
}

TEST_F(CratePush, APaidSkipTakesInputAndSolvesWithoutCounting) {
  ASSERT_NE(open(kRoom), nullptr);
  run(0.05f);
  EXPECT_TRUE(find("Canvas/Menu/skip")->active_self());
  refused_then_paid_skip([&] { EXPECT_TRUE(board->move); });
  EXPECT_FALSE(board->move);
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.15f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_FALSE(log::contains("cnt..."));
}

// Each step's input, move and check keep their 0.3 s; the skip's check
// its 0.1 s; the hand-over its 0.3 s after success.
TEST_F(CratePush, EachDelayKeepsItsTime) {
  auto btn = [this](int d) { return part("arrow_mc/btn" + std::to_string(d)); };
  auto at = [this](const char* piece, int cell) {
    return [this, piece, cell] { return part(piece)->local_position() == board->cell(cell)->local_position(); };
  };
  auto moves = [this] { return board->move; };
  expect_delays({{"input back after a walk", 0.3f, [&] { return tap_taken(btn(4)); }, moves},
                 {"the walker's step", 0.3f, [&] { return tween_from_tap(btn(4)); }, at("man_mc", 14)},
                 {"input back after a push onto floor", 0.3f, [&] { return tap_taken(btn(2)); }, moves},
                 {"the crate's push", 0.3f, [&] { return tween_from_tap(btn(2)); }, at("box1", 10)},
                 {"check after a push onto a goal", 0.3f,
                  [&] {
                    press(2);
                    return tap_taken(btn(2));
                  },
                  [] { return log::contains("cnt..."); }},
                 {"check after a paid skip", 0.1f, [&] { return tap_taken(find("Canvas/Menu/skip")); },
                  [] { return log::contains("sucesss"); }},
                 {"hand-over after success", 0.3f,
                  [&] {
                    tap("Canvas/Menu/skip");
                    return logged_at("sucesss");
                  },
                  [] { return !FakeZoomTouch::calls.empty(); }}},
                [&] {
                  ASSERT_NE(open(kRoom), nullptr);
                  run(0.6f);  // the skip button in place
                });
}

TEST_F(CratePush, AWidthThatSplitsNoRowsIsLoggedAndTheBoardDoesNotPlay) {
  ASSERT_NE(open(kRoom, Json{{"row_count", 5}}), nullptr);
  EXPECT_TRUE(log::contains("24 cells are no whole number of rows of 5"));
  EXPECT_TRUE(log::contains("the board does not play"));
  press(2, 0.0f);
  EXPECT_TRUE(board->move);
}

}  // namespace
}  // namespace er::test
