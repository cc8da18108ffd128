// Slot-cycle shifters: the records and their written-down solutions, the
// press and its check, the contract steps of both kinds (mouse gate, solved
// view, refused and kept skip, closing mid-shift, the enclosing view, glows),
// bad records, and every copy's scene solved by taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "level/hub/property.h"
#include "platform/draw/sprite.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/slot_cycle/slot_cycle.h"
#include "tests/support/garden_moves.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"

namespace er::test {
namespace {

using slot_cycle::Board;
using slot_cycle::BoardData;
using Presses = std::vector<int>;

// A press order that solves each copy from the start arrangement (the
// shortest where a short one is known), each state before the last press
// unsolved.
const std::map<std::string, Presses>& solutions() {
  static const std::map<std::string, Presses> s = {
      {"move_puzzle1", {12, 4, 12, 3, 11, 9, 11, 1, 6, 11, 8, 4, 4, 2, 4, 6, 1, 2, 12, 7}},
      {"move_puzzle1_G1_L16", {1, 2, 3, 1, 1, 2, 3}},
      {"move_puzzle1_G3_L9", {7, 11, 12, 3}},
      {"move_puzzle1_G4_L1", {1, 2, 2, 7, 8, 7, 5, 5}},
      {"move_puzzle1_G4_L2", {1, 1, 2, 2, 3, 3, 4}},
      {"move_puzzle1_G5_L1", {2, 3, 3, 1, 1, 4, 3, 4, 2, 4, 2}},
      {"move_puzzle1_G5_L2", {3, 4, 4, 2, 1, 4, 4, 3, 1, 3}},
      {"move_puzzle1_G5_L11", {2, 5, 3, 1, 1, 6, 8}},
      {"move_puzzle1_G5_L19", {1, 3, 5, 3, 4, 2, 5, 3, 4, 2, 5, 3, 4, 2, 5, 2, 5, 1, 2,
                               5, 1, 2, 5, 1, 3, 5, 3, 5, 5, 4, 5, 5, 5, 5, 5, 5, 5}},
      {"move_puzzle1_G6_L2", garden::kLoopsG6L2},
      {"move_puzzle1_G8_L9", {1, 2, 7, 4, 7, 5, 7}},
      {"move_puzzle1_G1_L2", {2, 4, 1, 1, 4}},
      {"move_puzzle1_G1_L4", {4, 1, 3, 4, 1, 3, 1}},
      {"move_puzzle1_G1_L5", {3, 2, 2, 7, 6, 1, 5, 5, 7, 1, 1}},
      {"move_puzzle1_G1_L6", {3, 5, 4, 3, 5, 3, 5, 2, 1, 5, 2, 5, 4, 2, 5, 1, 1, 5, 5, 5, 4, 5, 5}},
      {"move_puzzle1_G1_L7", {1, 3, 5, 5, 4, 2, 3, 1, 3, 4, 4, 5, 5}},
      {"move_puzzle1_G1_L9", {1, 1, 2, 3, 1}},
      {"move_puzzle1_G1_L13", {1, 3, 3, 3, 1, 2, 2, 2, 3, 2, 3, 3, 1, 3, 3, 2}},
      {"move_puzzle1_G1_L14", {1, 3, 3, 3, 2, 1, 1, 1, 3, 3, 2, 2, 3, 2, 2, 2, 2, 2, 3, 1, 1, 2, 2, 2, 2, 2, 3}},
      {"move_puzzle1_G1_L20", {9, 8, 2, 7, 3, 6, 9, 1, 2, 8, 2, 4, 4, 4, 2, 8, 4, 2, 2, 2, 8}},
      {"move_puzzle1_G3_L18", {3, 7, 4, 5, 3, 6, 6, 1, 1, 8, 1, 1, 6, 4, 1, 1, 1}},
      {"move_puzzle1_G5_L6", {4, 4, 5, 8, 4, 1, 2, 3, 3, 6, 3, 5, 5, 5, 1, 1, 2}},
      {"move_puzzle1_G5_L7", {3, 3, 2, 3, 2, 1, 3, 3, 3, 3, 3}},
      {"move_puzzle1_G5_L10", {1, 5, 4, 4, 4, 5, 5, 2, 3, 3, 3, 5, 5, 1, 1}},
      {"move_puzzle1_G5_L13", {5, 4, 2, 2, 1, 1, 3, 3, 2, 3, 3, 5, 2, 5, 3, 1, 4, 3, 3, 3, 4, 5, 3, 3, 3, 5, 3, 3, 3, 5}},
      {"move_puzzle4_color_G1_L2", {1, 1, 4, 4, 4, 5, 5, 4, 5, 5, 4, 5, 4, 2, 4, 2, 4}},
      {"move_puzzle4_color_G1_L5", {1, 1, 1, 4, 1, 4, 2, 4, 4, 1, 2, 5, 2, 3, 5, 3, 3, 3}},
      {"move_puzzle4_color_G0_L0", {5, 5, 3, 2, 1, 4, 4, 4, 5, 2, 3, 1, 1, 1, 1, 3, 3, 1, 5}},
  };
  return s;
}

const BoardData& record(const std::string& name) {
  const BoardData* d = slot_cycle::find_level(name);
  EXPECT_NE(d, nullptr) << name;
  static const BoardData none;
  return d ? *d : none;
}

// Every record is sound and solved by its press order, and not before.
TEST(SlotCycleRecords, EverySoundAndSolvedByItsPresses) {
  ASSERT_EQ(slot_cycle::level_tables().size(), 28u);
  EXPECT_EQ(solutions().size(), 28u);
  for (const BoardData& d : slot_cycle::level_tables()) {
    SCOPED_TRACE(d.name);
    EXPECT_TRUE(slot_cycle::validate(d).empty());
    ASSERT_TRUE(solutions().count(d.name));
    Board b(d);
    EXPECT_FALSE(b.solved());
    const Presses& p = solutions().at(d.name);
    for (std::size_t i = 0; i < p.size(); ++i) {
      EXPECT_FALSE(b.solved()) << "solved before press " << i + 1;
      ASSERT_TRUE(b.press(p[i]));
    }
    EXPECT_TRUE(b.solved());
    EXPECT_GE(b.count(), d.threshold);
  }
}

// A loop of n slots pressed n times puts its pieces back; one press moves
// exactly the loop's pieces, each one slot on.
TEST(SlotCycleRecords, LoopsTurnAndCloseOnThemselves) {
  for (const BoardData& d : slot_cycle::level_tables())
    for (int k = 1; k <= d.total_buttons; ++k) {
      SCOPED_TRACE(d.name + " btn" + std::to_string(k));
      const auto& loop = d.loops[static_cast<std::size_t>(k - 1)];
      Board b(d);
      std::vector<LoopStep> steps;
      ASSERT_TRUE(b.press(k, steps));
      ASSERT_EQ(steps.size(), loop.size() - 1);
      for (std::size_t j = 0; j + 1 < loop.size(); ++j) EXPECT_EQ(b.slot_of(loop[j]), loop[j + 1]);
      for (std::size_t j = 2; j < loop.size(); ++j) ASSERT_TRUE(b.press(k));
      for (int i = 1; i <= d.total_objects; ++i) EXPECT_EQ(b.slot_of(i), i);
    }
}

// The answer rule and the "ans..." text: exact with fewer tested pieces,
// groups, a group swap that changes nothing, the rows without commas.
TEST(SlotCycleRecords, AnswerRules) {
  Board g4(record("move_puzzle1_G4_L1"));
  for (int k : {1, 2, 2, 7, 8, 7, 5, 5}) g4.press(k);
  EXPECT_EQ(g4.answer_text(), "6,16,11,5,");
  EXPECT_EQ(g4.count(), 4);

  Board l2(record("move_puzzle1_G1_L2"));
  EXPECT_EQ(l2.answer_text(), "123456789");
  EXPECT_EQ(l2.count(), 3);  // pieces 2, 5 and 7 start inside their groups
  Board l18(record("move_puzzle1_G3_L18"));
  EXPECT_EQ(l18.answer_text(), "12345678910111213141516");

  // Groups: G1_L9's button 2 (4 5 6) moves pieces 5 and 6 within their
  // group's slots and piece 4 between two slots outside its own.
  Board l9(record("move_puzzle1_G1_L9"));
  EXPECT_EQ(l9.count(), 3);
  l9.press(2);
  EXPECT_EQ(l9.count(), 3);
  // An unsolved group board is at most N - 2 (pieces leave their group in twos).
  Board g1(record("move_puzzle1"));
  g1.press(1);
  EXPECT_LE(g1.count(), 22);

  // The colour board: one press of button 1 from the start.
  Board c(record("move_puzzle4_color_G1_L2"));
  c.press(1);
  EXPECT_EQ(c.answer_text(), "2,3,8,4,5,");
  EXPECT_EQ(c.count(), 0);
  for (int s : {4, 5, 7, 9, 10, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}) EXPECT_EQ(c.slot_of(s), s);
}

// Bad records are faults when checked, and are left unregistered with a
// logged error naming the copy.
TEST(SlotCycleRecords, BadRecordsAreRefused) {
  auto base = [] {
    BoardData d;
    d.name = "move_puzzle1_bad";
    d.total_objects = 4;
    d.total_buttons = 2;
    d.loops = {{1, 2, 1}, {3, 4, 3}};
    d.ans_arr = {2, 1, 4, 3};
    d.tested = 4;
    d.threshold = 4;
    return d;
  };
  EXPECT_TRUE(slot_cycle::validate(base()).empty());
  struct Case {
    const char* what;
    void (*spoil)(BoardData&);
  };
  const Case cases[] = {
      {"not closed", [](BoardData& d) { d.loops[0] = {1, 2}; }},
      {"names slot 5", [](BoardData& d) { d.loops[1] = {3, 5, 3}; }},
      {"names slot 2 twice", [](BoardData& d) { d.loops[0] = {1, 2, 2, 1}; }},
      {"loop count differs", [](BoardData& d) { d.total_buttons = 3; }},
      {"total_buttons 17", [](BoardData& d) { d.total_buttons = 17; }},
      {"total_objects 26", [](BoardData& d) { d.total_objects = 26; }},
      {"answer slot 1 twice", [](BoardData& d) { d.ans_arr = {1, 1, 4, 3}; }},
      {"answer length", [](BoardData& d) { d.ans_arr = {2, 1}; }},
      {"threshold", [](BoardData& d) { d.threshold = 5; }},
      {"in two groups", [](BoardData& d) { d.groups = {{1, 2, {1, 2}}, {3, 4, {2, 4}}}; }},
      {"one slot per piece", [](BoardData& d) { d.groups = {{1, 2, {1, 2, 3}}, {3, 4, {4}}}; }},
      {"does not follow on", [](BoardData& d) { d.groups = {{1, 2, {1, 2}}, {4, 4, {3}}}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoardData d = base();
    c.spoil(d);
    const auto faults = slot_cycle::validate(d);
    ASSERT_FALSE(faults.empty());
    std::string all;
    for (const auto& f : faults) all += f + ";";
    EXPECT_NE(all.find(c.what), std::string::npos) << all;
  }
  log::clear();
  static std::vector<BoardData> bad;
  bad = {base()};
  bad[0].loops[0] = {1, 2};
  CopyKind<BoardData> kind{"move_puzzle", slot_cycle::validate,
                           [](const BoardData&) -> const ClassDesc& { return move_puzzle1::class_desc(); },
                           [](const BoardData& d) -> std::unique_ptr<Component> { return std::make_unique<move_puzzle1>(d); },
                           {}};
  EXPECT_EQ(register_copies(bad, kind), 0);
  EXPECT_TRUE(log::contains("move_puzzle1_bad: copy refused: loop 1 not closed"));
  EXPECT_FALSE(component_registry().has("move_puzzle1_bad"));
}

// ------------------------------------------------------------ the components

constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";

// The copy's board: pieces in a row of slots 100 apart, buttons below.
Json board_json(const std::string& copy, Json fields = Json::object()) {
  const BoardData& d = record(copy);
  Json kids = Json::array();
  Json bg = {{"name", "bg"}, {"children", Json::array()}};
  for (int i = 1; i <= d.total_objects; ++i)
    kids.push_back({{"name", numbered("b", i)},
                    {"position", {-500 + 40 * i, 150, 0}},
                    {"scale", {1, 1, 1}},
                    {"components", {{{"type", "SpriteRenderer"}, {"size", {30, 30}}}, {{"type", "BoxCollider2D"}}}}});
  for (int k = 1; k <= d.total_buttons; ++k) {
    kids.push_back({{"name", numbered("btn", k)},
                    {"position", {-500 + 70 * k, -150, 0}},
                    {"components", {{{"type", "SpriteRenderer"}, {"size", {50, 50}}}}}});
    bg["children"].push_back({{"name", "glow" + std::to_string(k)},
                              {"components", {{{"type", "SpriteRenderer"}, {"size", {10, 10}}, {"enabled", false}}}}});
  }
  kids.push_back(bg);
  Json comp = {{"type", copy}};
  comp.update(fields);
  return {{"name", "board"}, {"components", {comp}}, {"children", kids}};
}

class SlotCycle : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_slot_cycle_components();
  }
  move_puzzle1* open(const std::string& copy, bool clue_seen = true, Json fields = Json::object()) {
    copy_ = copy;
    if (!load_level(board_json(copy, fields))) return nullptr;
    Global::seen_arr[1] = clue_seen;
    open_view(1);
    return board();
  }
  move_puzzle1* board() const {
    GameObject* o = find(kBoard);
    return o ? static_cast<move_puzzle1*>(o->get_component<Puzzle>()) : nullptr;
  }
  void press(int k) { tap(std::string(kBoard) + "/btn" + std::to_string(k)); }
  // Presses and waits for the check.
  void press_all(const Presses& p) {
    for (int k : p) {
      press(k);
      run(0.55f);
    }
  }
  int slot(int i) { return find(std::string(kBoard) + "/b" + std::to_string(i))->get_component<Property>()->val; }
  GameObject* piece(int i) { return find(std::string(kBoard) + "/b" + std::to_string(i)); }
  bool lit(int k) {
    return find(std::string(kBoard) + "/bg/glow" + std::to_string(k))->get_component<SpriteRenderer>()->enabled();
  }
  std::string copy_;
};

// A press: the click, the pulse, "move" n + 1 times, the pieces on their way
// with z 0, taps ignored until the check 0.5 s later, which logs and gives
// input back; a tap on a piece does nothing.
TEST_F(SlotCycle, PressShiftsTheLoopAndChecksLater) {
  move_puzzle1* b = open("move_puzzle1_G6_L2");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(log::contains("1........btn1"));
  log::clear();
  tap(piece(1));
  EXPECT_FALSE(played("clk_snd"));
  EXPECT_TRUE(log::lines().empty());
  press(1);  // loop (1 2 5)
  EXPECT_TRUE(played("clk_snd"));
  EXPECT_EQ(log::count("move"), 4u);
  EXPECT_EQ(slot(1), 2);
  EXPECT_EQ(slot(2), 5);
  EXPECT_EQ(slot(5), 1);
  EXPECT_FALSE(b->move);
  EXPECT_TRUE(b->press);
  press(2);  // ignored: the check is pending
  EXPECT_EQ(slot(2), 5);
  run(0.3f);
  EXPECT_FALSE(log::contains("cnt..."));
  run(0.25f);
  EXPECT_TRUE(log::contains("ans...2,5,3,4,1,6,"));
  EXPECT_TRUE(log::contains("cnt...1"));
  EXPECT_EQ(piece(1)->local_position().x, -500 + 40 * 2);
  EXPECT_EQ(piece(1)->local_position().z, 0);
  EXPECT_TRUE(b->move);
  EXPECT_FALSE(b->press);
  EXPECT_EQ(find(std::string(kBoard) + "/btn1")->local_scale().x, 1.0f);  // the pulse ends where it began
  // Input is the mouse's too: with it off a press does nothing.
  Global::mouse_enabled = false;
  press(2);
  EXPECT_EQ(slot(2), 5);
}

// Solved by taps in its written order: the success steps, the save, the
// item removal and the view closed 0.3 s later with no sound of its own.
TEST_F(SlotCycle, SolvedByItsPressesClosesTheView) {
  ASSERT_NE(open("move_puzzle1_G6_L2"), nullptr);
  press_all({3, 2, 2, 3});
  EXPECT_FALSE(Global::code_arr[1]);
  press(1);
  run(0.5f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
  run(0.35f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(played("Dooropen_snd"));
  ASSERT_TRUE(saved().has_value());
  EXPECT_TRUE(saved()->code_arr[1]);
}

// The clue gate and the skip: a skip before the clue is seen is refused with
// the error and input back, stays paid, and the next press after the clue
// is seen solves whatever the arrangement; a board whose view is already
// solved gives input back and does nothing else; too few coins alert.
TEST_F(SlotCycle, SkipClueGateAndSolvedView) {
  move_puzzle1* b = open("move_puzzle1_G6_L2", false);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(find("Canvas/Menu/skip")->local_position().x, -700);  // hidden: clue not seen
  b->call("skip_fun");
  EXPECT_TRUE(log::contains("Please Watch Hint....1"));
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(b->move);
  EXPECT_TRUE(b->skip_val);
  Global::seen_arr[1] = true;
  press(1);
  run(0.55f);
  EXPECT_EQ(log::count("sucesss"), 1u);

  fresh();
  b = open("move_puzzle1_G4_L2");  // no clue gate
  Global::code_arr[1] = true;
  press_all({1, 1, 2, 2, 3, 3, 4});
  EXPECT_TRUE(log::contains("cnt...9"));
  EXPECT_FALSE(log::contains("sucesss"));
  EXPECT_TRUE(b->move);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(FakeZoomTouch::calls.empty());

  fresh();
  b = open("move_puzzle1_G4_L2");
  Global::Coin = -1;
  b->call("skip_fun");
  EXPECT_TRUE(log::contains("Low..Coin"));
  EXPECT_FALSE(b->skip_val);
  EXPECT_TRUE(b->move);
  Global::Coin = 0;
  b->call("skip_fun");
  EXPECT_EQ(log::count("sucesss"), 1u);  // at once
}

// The skip button is decided at each showing: an item close-up closes over
// a board whose clue has been seen meanwhile, and the button shows on the
// kept arrangement.
TEST_F(SlotCycle, SkipButtonDecidedAtEachShowing) {
  ASSERT_NE(open("move_puzzle1_G6_L2", false), nullptr);
  run(0.6f);
  EXPECT_EQ(find("Canvas/Menu/skip")->local_position().x, -700);
  press(1);
  run(0.55f);
  cover();
  Global::seen_arr[1] = true;
  uncover();
  run(0.6f);
  EXPECT_EQ(find("Canvas/Menu/skip")->local_position().x, -600);
  EXPECT_EQ(slot(1), 2);
}

// A failed check gives Global.mouse_enabled back (something else turned it
// off meanwhile).
TEST_F(SlotCycle, FailedCheckGivesTheMouseBack) {
  ASSERT_NE(open("move_puzzle1_G6_L2"), nullptr);
  press(1);
  Global::mouse_enabled = false;
  run(0.55f);
  EXPECT_TRUE(log::contains("cnt...1"));
  EXPECT_TRUE(Global::mouse_enabled);
}

// Closed mid-shift: the tweens end, the pending check is gone, the pieces are
// back on their own slots, and the next press shifts again (the reset clears
// the pending press). An item close-up keeps the arrangement and the check
// waits for the view.
TEST_F(SlotCycle, ClosingMidShiftLeavesTheBoardSound) {
  move_puzzle1* b = open("move_puzzle1_G6_L2");
  ASSERT_NE(b, nullptr);
  press(1);
  run(0.2f);
  close_view();
  EXPECT_EQ(slot(1), 1);
  EXPECT_EQ(piece(1)->local_position().x, -460);
  EXPECT_TRUE(b->move);
  EXPECT_FALSE(b->press);
  run(0.5f);
  EXPECT_FALSE(log::contains("cnt..."));
  open_view(1);
  press(1);
  EXPECT_EQ(slot(1), 2);
  run(0.55f);
  EXPECT_TRUE(log::contains("cnt...1"));

  press(2);  // loop (2 3 4): piece 1 on 2 goes to 3
  cover();
  run(1);
  EXPECT_EQ(log::count("cnt..."), 1u);
  uncover();
  run(0.1f);
  EXPECT_EQ(log::count("cnt..."), 2u);
  EXPECT_EQ(slot(1), 3);
}

// The player goes back to the enclosing view while the check is pending: the
// board keeps its pieces, and its check neither marks nor closes that view;
// it solves the board's own view when that opens again.
TEST_F(SlotCycle, CheckAfterGoingBackWaitsForTheBoardsView) {
  ASSERT_NE(load_level(std::vector<Json>{Json{{"name", "room_view"}}, board_json("move_puzzle1_G6_L2")}), nullptr);
  Global::seen_arr[2] = true;
  open_view(1);
  open_view(2, true);
  const std::string at = "Canvas/zoom_container/zoom2/board/btn";
  for (int k : {3, 2, 2, 3}) {
    tap(at + std::to_string(k));
    run(0.55f);
  }
  tap(at + "1");
  view(2)->set_active(false);
  Global::zoom_arr = {1};
  Global::current_zoom = 1;
  view(1)->set_active(true);
  run(1);
  EXPECT_FALSE(log::contains("sucesss"));
  EXPECT_FALSE(Global::code_arr[1]);
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
  open_view(2, true);
  run(0.5f);
  EXPECT_TRUE(Global::code_arr[2]);
  EXPECT_FALSE(Global::code_arr[1]);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_EQ(FakeZoomTouch::calls[0].view, 2);
}

// The colour-path shifter: a press lights its button's glow with the mouse
// gate off, the check puts it out and leaves the mouse as it was; a reset
// puts out a lit glow; path_glow off touches no glow; the skip solves 0.1 s
// later with the door sound at the close.
TEST_F(SlotCycle, ColourPathGlowsAndSkip) {
  move_puzzle1* b = open("move_puzzle4_color_G1_L2");
  ASSERT_NE(b, nullptr);
  Global::mouse_enabled = false;
  press(1);
  EXPECT_TRUE(lit(1));
  EXPECT_EQ(slot(1), 2);
  run(0.55f);
  EXPECT_TRUE(log::contains("ans...2,3,8,4,5,"));
  EXPECT_TRUE(log::contains("cnt...0"));
  EXPECT_FALSE(lit(1));
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_TRUE(b->move);
  Global::mouse_enabled = true;

  press(3);
  EXPECT_TRUE(lit(3));
  close_view();
  EXPECT_FALSE(lit(3));
  EXPECT_EQ(slot(1), 1);
  open_view(1);
  b->call("skip_fun");
  EXPECT_FALSE(log::contains("sucesss"));
  run(0.12f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  run(0.35f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(played("Dooropen_snd"));

  fresh();
  b = open("move_puzzle4_color_G1_L2", true, {{"path_glow", false}});
  press(2);
  EXPECT_FALSE(lit(2));
  run(0.55f);
  EXPECT_TRUE(b->move);
}

// An item close-up over the colour board keeps its pieces; the close button
// resets them; the skip button shows a frame after the view, and not at all
// when the view has gone again by then.
TEST_F(SlotCycle, ColourPathKeepsPiecesUnderAnItemCloseUp) {
  ASSERT_NE(open("move_puzzle4_color_G1_L5"), nullptr);
  run(0.6f);
  EXPECT_EQ(find("Canvas/Menu/skip")->local_position().x, -600);
  press(1);
  run(0.55f);
  cover();
  uncover();
  EXPECT_EQ(slot(1), 2);
  close_view();
  EXPECT_EQ(slot(1), 1);
  run(0.6f);
  EXPECT_EQ(find("Canvas/Menu/skip")->local_position().x, -700);

  Global::zoom = true;
  Global::zoom_arr = {1};
  view(1)->set_active(true);
  view(1)->set_active(false);
  Global::zoom = false;
  run(0.6f);
  EXPECT_EQ(find("Canvas/Menu/skip")->local_position().x, -700);
}

// ------------------------------------------------------------ the scenes

// Each copy's own scene solved by taps in its written order: the success
// steps, the view closed through the room and the solve saved.
using SlotCycleScenes = KindView<register_slot_cycle_components>;

TEST_F(SlotCycleScenes, EveryCopySolvedByTaps) {
  for (const BoardData& d : slot_cycle::level_tables()) {
    SCOPED_TRACE(d.name);
    if (&d != &slot_cycle::level_tables().front()) {
      h.world().unload_all();
      h.step();
      TearDown();
      SetUp();
    }
    open_copy(d.name);
    if (HasFatalFailure()) return;
    // The player holds the items the solve takes, where no condition holds them back.
    const int item = d.clue.iobj_conditions.empty() && !d.clue.iobj_remove.empty() ? std::stoi(d.clue.iobj_remove) : 0;
    if (item) Global::inv_arr.push_back(item);
    auto* b = static_cast<move_puzzle1*>(board()->get_component<Puzzle>());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type_name(), d.name);
    const Presses& p = solutions().at(d.name);
    for (std::size_t i = 0; i < p.size(); ++i) {
      EXPECT_EQ(log::count("sucesss"), 0u) << "before press " << i + 1;
      tap_part("btn" + std::to_string(p[i]));
      h.run_seconds(0.55f);
    }
    expect_solved_and_handed_over(d.colour);  // only the colour boards play the door sound
    if (item) {
      EXPECT_EQ(std::count(Global::inv_arr.begin(), Global::inv_arr.end(), item), 0);
    }
  }
}

}  // namespace
}  // namespace er::test
