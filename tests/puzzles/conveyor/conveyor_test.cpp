// The conveyor boards on a small level: the records, the paths and the pass
// of a press, set-up and its faults, the solved test with exempt and
// interchangeable pieces, the skip, and closing mid-shift.
#include <gtest/gtest.h>

#include "level/hub/property.h"
#include "puzzles/common/register_once.h"
#include "puzzles/conveyor/conveyor.h"
#include "tests/puzzles/puzzle_scene.h"

namespace er::test {
namespace {

using Cells = std::vector<int>;
constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";

ConveyorData record(std::string name, bool self_puzzle = true) {
  ConveyorData d{std::move(name), {}, {}, false};
  d.clue.self_puzzle = self_puzzle;
  d.clue.iobj_conditions.clear();
  return d;
}

void register_test_boards() {
  register_conveyor_components();
  register_once([] {
    static const std::vector<ConveyorData> v = {record("Arrow_Move2_T1")}, gaps = {record("Arrow_Move4_T1")};
    register_copies(v, copies_of<Arrow_Move2, ConveyorData>("Arrow_Move2", conveyor_faults));
    register_copies(gaps, copies_of<Arrow_Move4, ConveyorData>("Arrow_Move4", conveyor_faults));
  });
}

// A board of `rows` x `cols` cells 60 apart, pieces with the ids given (a
// glow each), and `buttons` buttons in a row below the board.
Json board_doc(int rows, int cols, int buttons, const std::vector<std::string>& ids, Json fields) {
  Json hits = {{"name", "hits"}, {"children", Json::array()}};
  for (int n = 1; n <= rows * cols; ++n)
    hits["children"].push_back({{"name", "h" + std::to_string(n)},
                                {"position", Json::array({60 * ((n - 1) % cols), -60 * ((n - 1) / cols)})}});
  Json kids = Json::array({hits});
  for (std::size_t k = 1; k <= ids.size(); ++k) {
    Json b = {{"name", "b" + std::to_string(k)},
              {"position", Json::array({500, 500})},
              {"children", Json::array({Json{{"name", "glow"}, {"active", false}}})}};
    if (!ids[k - 1].empty()) b["components"] = Json::array({Json{{"type", "Property"}, {"id", ids[k - 1]}}});
    kids.push_back(b);
  }
  Json btns = {{"name", "buttons"}, {"children", Json::array()}};
  for (int k = 1; k <= buttons; ++k) {
    Json b = {{"name", "btn" + std::to_string(k)}, {"position", Json::array({20 * k, -300})}};
    // The buttons past the cells come equipped.
    if (k > rows * cols)
      b["components"] = Json::array({Json{{"type", "Property"}, {"val", k}}, Json{{"type", "BoxCollider2D"}}});
    btns["children"].push_back(b);
  }
  kids.push_back(btns);
  if (!fields.contains("type")) fields["type"] = "Arrow_Move2_T1";
  for (auto [key, value] : {std::pair{"total_boxes", rows * cols}, std::pair{"h_row_count", cols},
                             std::pair{"total_buttons", buttons}, std::pair{"total_objects", static_cast<int>(ids.size())}})
    if (!fields.contains(key)) fields[key] = value;
  return {{"name", "board"}, {"components", Json::array({fields})}, {"children", kids}};
}

class Conveyor : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_test_boards();
    h.set_dt(1.0f / 30.0f);
  }
  // The 3 x 4 board of 14 buttons with three pieces.
  Arrow_Move2* open(const std::string& start, const std::string& answer, std::vector<std::string> ids = {"", "", ""},
                    Json extra = Json::object()) {
    extra["start_position"] = start;
    extra["answer"] = answer;
    if (!load_level(board_doc(3, 4, 14, ids, extra))) return nullptr;
    open_view(1);
    board = find(kBoard)->get_component<Arrow_Move2>();
    return board;
  }
  GameObject* part(const std::string& rel) const { return find(std::string(kBoard) + "/" + rel); }
  void press(int k) {
    tap(part("buttons/btn" + std::to_string(k)));
    run(0.35f);
  }
  Cells cells() const {
    Cells v;
    for (int k = 1; k <= board->total_objects; ++k) v.push_back(board->piece_cell(k));
    return v;
  }
  // The pieces stand on their cells, and the cells name them.
  void expect_on(const Cells& at) const {
    ASSERT_EQ(cells(), at);
    for (int n = 1; n <= board->total_boxes; ++n) {
      int k = 0;
      for (std::size_t i = 0; i < at.size(); ++i)
        if (at[i] == n) k = static_cast<int>(i) + 1;
      EXPECT_EQ(board->cell_prop(n)->pro, k) << "cell " << n;
      if (k) {
        EXPECT_EQ(board->piece(k)->local_position(), board->cell(n)->local_position()) << "piece " << k;
      }
    }
  }
  std::vector<bool> glows() const {
    std::vector<bool> v;
    for (int k = 1; k <= board->total_objects; ++k) v.push_back(part("b" + std::to_string(k) + "/glow")->active_self());
    return v;
  }

  Arrow_Move2* board = nullptr;
};

// ------------------------------------------------------------ model

TEST(ConveyorRecords, EveryCopyIsSoundAndRegisteredAndFaultsAreNamed) {
  register_conveyor_components();
  for (const auto& d : conveyor_copies()) {
    EXPECT_EQ(conveyor_faults(d), std::vector<std::string>{}) << d.name;
    EXPECT_TRUE(component_registry().has(d.name)) << d.name;
  }
  for (const auto& d : gap_conveyor_copies()) EXPECT_TRUE(component_registry().has(d.name)) << d.name;
  EXPECT_EQ(conveyor_copies().size() + gap_conveyor_copies().size(), 11u);
  ConveyorData bad = record("Arrow_Move2_Bad");
  bad.fixed_paths = {{}, {1, 2, 1}, {0, 3}};
  EXPECT_EQ(conveyor_faults(bad),
            (std::vector<std::string>{"path 1: cell 1 given twice", "path 2: cell 0 outside 1..1000"}));
  bad.fixed_paths.assign(51, {});
  EXPECT_EQ(conveyor_faults(bad), std::vector<std::string>{"50 fixed paths: at most 49"});
}

TEST(ConveyorModel, PathsRunAlongRowsAndColumnsHeadFirst) {
  const auto t = conveyor_paths(3, 4, 14);
  ASSERT_EQ(t.size(), 50u);
  EXPECT_EQ(t[1], (Cells{1, 2, 3, 4}));
  EXPECT_EQ(t[3], (Cells{9, 10, 11, 12}));
  EXPECT_EQ(t[4], (Cells{4, 3, 2, 1}));
  EXPECT_EQ(t[6], (Cells{12, 11, 10, 9}));
  EXPECT_EQ(t[7], (Cells{1, 5, 9}));
  EXPECT_EQ(t[10], (Cells{4, 8, 12}));
  EXPECT_EQ(t[11], (Cells{9, 5, 1}));
  EXPECT_EQ(t[14], (Cells{12, 8, 4}));
  EXPECT_TRUE(conveyor_paths(3, 4, 16)[15].empty());  // past 2R + 2C
  EXPECT_TRUE(t[0].empty());
}

TEST(ConveyorModel, APressMovesEachTrainWithRoomAheadOneCell) {
  struct Case {
    Cells before;
    Cells after;
  } cases[] = {
      {{0, 1, 2, 0, 3}, {1, 2, 0, 3, 0}},  // A, B and C behind gaps
      {{1, 2, 0, 3, 0}, {1, 2, 3, 0, 0}},
      {{1, 2, 3, 0, 0}, {1, 2, 3, 0, 0}},  // a train at the head stays
      {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},  // full
      {{0, 0, 0, 0, 1}, {0, 0, 0, 1, 0}},  // one cell per press
  };
  const Cells path = {5, 4, 3, 2, 1};  // cells listed from the head
  for (const Case& c : cases) {
    std::vector<int> occ(6, 0);
    for (std::size_t i = 0; i < path.size(); ++i) occ[static_cast<std::size_t>(path[i])] = c.before[i];
    conveyor_pass(path, occ);
    Cells got;
    for (int cell : path) got.push_back(occ[static_cast<std::size_t>(cell)]);
    EXPECT_EQ(got, c.after);
  }
}

// ------------------------------------------------------------ the board

TEST_F(Conveyor, SetUpPlacesPiecesAndPressesShiftCrossingLinesTowardTheHead) {
  ASSERT_NE(open("2,6,12", "1,5,4"), nullptr);
  expect_on({2, 6, 12});
  EXPECT_EQ(board->path(7), (Cells{1, 5, 9}));
  EXPECT_EQ(part("buttons/btn3")->get_component<Property>()->val, 3);
  // Row 1 toward column 1: piece 1 moves, the check waits 0.3 s with taps off.
  tap(part("buttons/btn1"));
  EXPECT_TRUE(played("clk_snd"));
  EXPECT_FALSE(board->move);
  EXPECT_EQ(board->st, 1);
  run(0.1f);
  tap(part("buttons/btn2"));  // not taken while the shift runs
  run(0.25f);
  expect_on({1, 6, 12});
  EXPECT_TRUE(board->move);
  EXPECT_EQ(log::count("cnt..."), 1u);
  EXPECT_TRUE(log::contains("ans...1,6,12,"));
  // Row 3 backward carries 12? no: it is the head there. Column 4 upward takes it.
  press(6);
  expect_on({1, 6, 12});
  press(10);
  expect_on({1, 6, 8});
  press(10);
  expect_on({1, 6, 4});
  // Row 2 toward column 1 carries piece 2 off column 2.
  press(2);
  expect_on({1, 5, 4});
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(glows(), (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(board->move);
  run(0.4f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(played("Dooropen_snd"));
  // A second start of the level builds the same paths.
  const auto first = board->path(13);
  fresh();
  ASSERT_NE(open("2,6,12", "1,5,4"), nullptr);
  EXPECT_EQ(board->path(13), first);
  EXPECT_EQ(first, (Cells{11, 7, 3}));
}

TEST_F(Conveyor, ExemptAndInterchangeablePiecesCountAndGlowsFollowTheGate) {
  // Pieces 1 and 2 share an id and stand on each other's targets; piece 3 is exempt.
  ASSERT_NE(open("2,1,12", "1,2,9", {"red", "red", "no"}), nullptr);
  press(7);  // column 1: nothing ahead of piece 2, so no move
  expect_on({2, 1, 12});
  EXPECT_EQ(log::count("This is ans id based...........b"), 2u);
  EXPECT_EQ(log::count("This is not check...........b3"), 1u);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(glows(), (std::vector<bool>{true, true, false}));

  // An empty or "0" id counts only on its own target.
  fresh();
  ASSERT_NE(open("2,1,12", "1,2,12", {"", "0", ""}), nullptr);
  press(7);
  EXPECT_TRUE(log::contains("cnt...1"));
  EXPECT_EQ(glows(), (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(board->move);
  // A piece that leaves its target loses its glow at the next check.
  press(10);
  EXPECT_EQ(glows(), (std::vector<bool>{false, false, false}));

  // Gated on the view's clue: no glow, the gate's error, input back.
  fresh();
  ASSERT_NE(open("1,2,3", "1,2,3", {"", "", ""}, Json{{"selfpuzzle", false}}), nullptr);
  press(8);
  EXPECT_EQ(glows(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_TRUE(log::contains("Please Watch Hint....1"));
  EXPECT_TRUE(board->move);
}

TEST_F(Conveyor, ClosingMidShiftPutsPiecesHomeAndDropsTheCheckButKeepsGlows) {
  ASSERT_NE(open("2,6,12", "1,7,12"), nullptr);
  press(1);  // piece 1 home on its target, 3 glows too
  EXPECT_EQ(glows(), (std::vector<bool>{true, false, true}));
  tap(part("buttons/btn2"));
  run(0.1f);
  close_view();
  run(0.5f);
  EXPECT_EQ(log::count("cnt..."), 1u);  // the pending check is gone
  open_view(1);
  expect_on({2, 6, 12});
  EXPECT_TRUE(board->move);
  EXPECT_EQ(glows(), (std::vector<bool>{true, false, true}));
  // Covered by an item close-up the board keeps its state.
  press(1);
  cover();
  uncover();
  expect_on({1, 6, 12});
}

TEST_F(Conveyor, APaidSkipSolvesAfterATenthWithTapsOffAndLowCoinsOnlyAlert) {
  ASSERT_NE(open("2,6,12", "1,5,4"), nullptr);
  EXPECT_TRUE(find("Canvas/Menu/skip")->active_self());
  refused_then_paid_skip([&] {
    EXPECT_TRUE(board->move);
    EXPECT_FALSE(board->skip_val);
  });
  EXPECT_FALSE(board->move);
  EXPECT_TRUE(Global::mouse_enabled);
  tap(part("buttons/btn1"));
  expect_on({2, 6, 12});
  run(0.15f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(log::count("cnt...0"), 1u);  // counted as solved, not by its pieces

  // A skip the clue gate refuses stays paid: the first check after the clue
  // is seen passes, the pieces where they are.
  fresh();
  ASSERT_NE(open("2,6,12", "1,5,4", {"", "", ""}, Json{{"selfpuzzle", false}}), nullptr);
  board->call("skip_fun");
  run(0.15f);
  EXPECT_TRUE(log::contains("Please Watch Hint....1"));
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_TRUE(board->move);
  Global::seen_arr[1] = true;
  press(6);  // row 3 toward column 4: nothing moves
  expect_on({2, 6, 12});
  EXPECT_EQ(log::count("sucesss"), 1u);
}

// The skip button comes with the view, before its first frame; the check
// follows a press after 0.3 s and a paid skip after 0.1 s, the hand-over
// a success after 0.3 s.
TEST_F(Conveyor, TheSkipButtonComesAtOnceAndEachDelayKeepsItsTime) {
  ASSERT_NE(load_level(board_doc(3, 4, 14, {"", "", ""}, Json{{"start_position", "2,5,8"}, {"answer", "1,5,8"}})),
            nullptr);
  Global::zoom_arr = {1};
  Global::zoom = true;
  Global::current_zoom = 1;
  view(1)->set_active(true);
  EXPECT_TRUE(find("Canvas/Menu/skip")->active_self());

  expect_delays({{"check after a press", 0.3f, [&] { return tap_taken(part("buttons/btn2")); },
                  [] { return log::contains("cnt..."); }},
                 {"check after a paid skip", 0.1f, [&] { return tap_taken(find("Canvas/Menu/skip")); },
                  [] { return log::contains("sucesss"); }},
                 {"hand-over after success", 0.3f,
                  [&] {
                    tap(part("buttons/btn1"));  // piece 1 onto its target: solved
                    return logged_at("sucesss");
                  },
                  [] { return !FakeZoomTouch::calls.empty(); }}},
                [&] {
                  ASSERT_NE(open("2,5,8", "1,5,8"), nullptr);
                  run(0.6f);  // the skip button in place
                });
}

TEST_F(Conveyor, SceneFaultsAreLoggedAndTheBoardDoesNotPlay) {
  struct Case {
    const char* start;
    const char* answer;
    int row;
    const char* log;
  } cases[] = {
      {"1,2", "1,2,3", 4, "answer has 3 entries and start_position 2 for 3 pieces"},
      {"1,2,13", "1,2,3", 4, "start 13 of piece 3 is off the board"},
      {"1,2,3", "1,2,0", 4, "target 0 of piece 3 is off the board"},
      {"1,2,2", "1,2,3", 4, "start 2 of piece 3 holds another piece already"},
      {"1,2,3", "1,2,3", 0, "h_row_count 0: a row needs at least one cell"},
      {"1,2,3", "1,2,3", 5, "12 cells are no whole number of rows of 5"},
      {"1,x,3", "1,2,3", 4, "must be lists of cell numbers"},
  };
  for (const Case& c : cases) {
    fresh();
    ASSERT_NE(open(c.start, c.answer, {"", "", ""}, Json{{"h_row_count", c.row}}), nullptr);
    EXPECT_TRUE(log::contains(c.log)) << c.log;
    EXPECT_TRUE(log::contains("the board does not play")) << c.log;
    tap(part("buttons/btn1"));
    EXPECT_TRUE(board->move) << c.log;
    run(0.4f);
    EXPECT_EQ(log::count("cnt..."), 0u) << c.log;
  }
}

// ------------------------------------------------------------ gap closing

TEST(GapConveyorModel, ShiftZerosBringsTheFirstZerosToTheFront) {
  struct Case {
    Cells in;
    int shift;
    Cells out;
  } cases[] = {
      // Tail first: C, empty, B, empty, A, empty (A nearest the head).
      {{3, 0, 2, 0, 1, 0}, 1, {0, 3, 2, 0, 1, 0}},
      {{3, 0, 2, 0, 1, 0}, 2, {0, 0, 3, 2, 1, 0}},
      {{3, 0, 2, 0, 1, 0}, 5, {0, 0, 0, 3, 2, 1}},
      {{3, 0, 2, 0, 1, 0}, 0, {3, 0, 2, 0, 1, 0}},
      {{3, 0, 2, 0, 1, 0}, -2, {3, 0, 2, 0, 1, 0}},
      {{2, 1, 0, 0}, 1, {0, 2, 1, 0}},  // both advance one cell
      {{1, 2, 3}, 2, {1, 2, 3}},
      {{}, 3, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Arrow_Move4::ShiftZeros(c.in, c.shift), c.out);
}

class GapConveyor : public Conveyor {
 protected:
  // A 2 x 4 board of 12 buttons (9..12 past the cells, with their own step counts).
  Arrow_Move4* open_gaps(const std::string& start, const std::string& answer, Json extra) {
    extra["type"] = "Arrow_Move4_T1";
    extra["start_position"] = start;
    extra["answer"] = answer;
    Json doc = board_doc(2, 4, 12, {"", ""}, extra);
    for (Json& k : doc["children"])
      if (k["name"] == "buttons")
        for (Json& b : k["children"])
          if (b.contains("components")) b["components"][0]["pos"] = 1;
    if (!load_level(doc)) return nullptr;
    open_view(1);
    board = find(kBoard)->get_component<Arrow_Move2>();
    return dynamic_cast<Arrow_Move4*>(board);
  }
  int steps(int k) const { return part("buttons/btn" + std::to_string(k))->get_component<Property>()->pos; }
};

TEST_F(GapConveyor, StepCountsComeFromTheListOrTheOneCountAndGapsNearTheTailCloseFirst) {
  // Row 1 toward column 1 reads, from the head: empty, piece 1, empty, piece 2.
  Arrow_Move4* b = open_gaps("2,4", "2,3", Json{{"moveCount", 2}, {"moveCounts", Json::array({1, 3, 1, 1, 1, 1, 1, 1})}});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(steps(1), 1);
  EXPECT_EQ(steps(2), 3);
  EXPECT_EQ(steps(9), 1);  // the scene's own
  press(1);
  EXPECT_TRUE(log::contains("Reming click...1"));
  expect_on({2, 3});  // only piece 2 advances
  EXPECT_EQ(b->numbers_path, (Cells{4, 3, 2, 1}));
  EXPECT_EQ(b->numbers_pos, (Cells{2, 0, 1, 0}));
  EXPECT_EQ(part("b1")->get_component<Property>()->val, 2);
  EXPECT_EQ(log::count("sucesss"), 1u);

  fresh();
  b = open_gaps("2,4", "1,2", Json{{"moveCount", 2}});
  EXPECT_EQ(steps(1), 2);
  EXPECT_EQ(steps(8), 2);
  press(5);  // row 1 toward column 4: packed at the head already
  expect_on({2, 4});
  press(1);
  expect_on({1, 2});
}

TEST_F(GapConveyor, MissingStepCountsAreLoggedAndThoseButtonsMoveNothing) {
  for (const Json& counts : {Json{{"moveCount", 0}}, Json{{"moveCounts", Json::array({2, 2})}}}) {
    fresh();
    ASSERT_NE(open_gaps("2,6", "1,6", counts), nullptr);
    EXPECT_TRUE(log::contains("btn3 has no step count")) << counts.dump();
    press(3);  // column 1 upward: nothing moves, the check gives input back
    expect_on({2, 6});
    EXPECT_TRUE(board->move);
    EXPECT_TRUE(log::contains("cnt...1"));  // piece 2, untouched, counts on its start cell
  }
}

TEST_F(GapConveyor, ClosingMidPushPutsEveryPieceBackOnItsStartCell) {
  ASSERT_NE(open_gaps("2,4", "1,3", Json{{"moveCount", 3}}), nullptr);
  tap(part("buttons/btn1"));
  run(0.1f);
  close_view();
  open_view(1);
  expect_on({2, 4});
  EXPECT_EQ(part("b2")->get_component<Property>()->val, 4);
  EXPECT_EQ(steps(1), 3);
  EXPECT_TRUE(board->move);
  press(1);
  expect_on({1, 2});
}

}  // namespace
}  // namespace er::test
