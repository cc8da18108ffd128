// The button-move board: every copy's tables (sound, solvable in the fewest
// moves they are known for), refused records, the taps of selecting and
// pressing, closing and covering the view mid-move, the skip and the clue
// gate, and every copy solved by taps in its own view scene.
#include <gtest/gtest.h>

#include <map>

#include "level/hub/global.h"
#include "platform/draw/sprite.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "platform/motion/tween.h"
#include "puzzles/button_move/button_move.h"
#include "puzzles/common/copies.h"
#include "puzzles/common/scene_values.h"
#include "tests/puzzles/button_move/arrows.h"
#include "tests/puzzles/button_move/solve.h"
#include "tests/puzzles/view_scene.h"

namespace er::test {
namespace {

const ButtonMoveData& copy_named(const std::string& name) {
  for (const auto& d : button_move_copies())
    if (d.name == name) return d;
  static const ButtonMoveData none;
  ADD_FAILURE() << "no copy " << name;
  return none;
}

// ------------------------------------------------------------ the tables

struct Known {
  int fewest;
  bool every_placement;  // the start reaches every placement of the pieces
};
const std::map<std::string, Known>& known() {
  static const std::map<std::string, Known> k = {
      {"Btn_Move_G1_L3", {18, true}},  {"Btn_Move_G1_L5", {14, true}},  {"Btn_Move_G1_L7", {9, true}},
      {"Btn_Move_G1_L11", {27, true}}, {"Btn_Move_G1_L12", {26, true}}, {"Btn_Move_G1_L13", {32, true}},
      {"Btn_Move_G1_L14", {40, true}}, {"Btn_Move_G1_L15", {30, true}}, {"Btn_Move_G1_L18", {20, true}},
      {"Btn_Move_G3_L5", {29, true}},  {"Btn_Move_G3_L15", {22, true}}, {"Btn_Move_G3_L16", {24, true}},
      {"Btn_Move_G4_L1", {20, true}},  {"Btn_Move_G4_L3", {12, false}}, {"Btn_Move_G4_L10", {28, false}},
      {"Btn_Move_G5_L5", {36, true}},  {"Btn_Move_G5_L9", {39, true}},  {"Btn_Move_G8_L1", {44, true}},
  };
  return k;
}

long placements(int h, int n) {
  long p = 1;
  for (int i = 0; i < n; ++i) p *= h - i;
  return p;
}

TEST(ButtonMoveTables, EveryCopyIsSoundAndSolvedInItsKnownFewestMoves) {
  ASSERT_EQ(button_move_copies().size(), known().size());
  for (const auto& d : button_move_copies()) {
    SCOPED_TRACE(d.name);
    ASSERT_TRUE(known().count(d.name));
    EXPECT_EQ(button_move_faults(d), std::vector<std::string>{});
    EXPECT_EQ(d.clue.seen_val, d.name == "Btn_Move_G1_L18" ? 17 : 0);
    const Search s = search_board(d.table, d.ans_arr);
    EXPECT_EQ(s.fewest, known().at(d.name).fewest);
    const long all = placements(static_cast<int>(d.table.size()), static_cast<int>(d.ans_arr.size()));
    if (known().at(d.name).every_placement)
      EXPECT_EQ(s.reached, all);
    else
      EXPECT_LT(s.reached, all);
  }
}

TEST(ButtonMoveTables, OneWayMovesAndUnreachableNodes) {
  // Without its three one-way moves the 48-node board needs one move more.
  const auto& g3 = copy_named("Btn_Move_G3_L5");
  const Search without = search_board(g3.table, g3.ans_arr, [](int node, int button) {
    return !((node == 6 && button == 2) || (node == 9 && button == 4) || (node == 38 && button == 4));
  });
  EXPECT_EQ(without.fewest, 30);
  // No move leads into node 1, nor into or out of nodes 9 and 16.
  const auto& g4 = copy_named("Btn_Move_G4_L3");
  const auto& g10 = copy_named("Btn_Move_G4_L10");
  for (const auto& row : g4.table)
    for (int t : row) EXPECT_NE(t, 1);
  for (int k = 1; k <= static_cast<int>(g10.table.size()); ++k)
    for (int j = 0; j < 4; ++j) {
      const int t = node_move::target(g10.table, k, j);
      EXPECT_TRUE(t != 9 && t != 16) << k;
      if (k == 9 || k == 16) {
        EXPECT_EQ(t, 0);
      }
    }
}

TEST(ButtonMoveTables, FaultyRecordsAreRefusedByName) {
  log::clear();
  const std::vector<ButtonMoveData> bad = {
      {"Btn_Move_Bad1", {}, {2, 1}, {{0, 0, 3, 0}, {0, 0, 0, 1}}},  // a node past H
      {"Btn_Move_Bad2", {}, {1, 2, 3}, {{0, 0, 2, 0}, {1, 0, 0, 0}}},  // more pieces than nodes
      {"Btn_Move_Bad3", {}, {2, 2}, {{0, 0, 2, 0}, {2, 0, 0, 0}}},  // an answer twice, a node to itself
  };
  EXPECT_EQ(register_copies(bad, copies_of<Btn_Move, ButtonMoveData>("Btn_Move", button_move_faults)), 0);
  EXPECT_TRUE(log::contains("Btn_Move_Bad1: copy refused: node 1 button 3 leads to 3, outside 1..2"));
  EXPECT_TRUE(log::contains("Btn_Move_Bad2: copy refused: 3 pieces on 2 nodes"));
  EXPECT_TRUE(log::contains("answer node 2 given twice"));
  EXPECT_TRUE(log::contains("node 2 button 1 leads to itself"));
  EXPECT_FALSE(component_registry().has("Btn_Move_Bad1"));
}

// ------------------------------------------------------------ in the views

constexpr float kMove = 0.5f;

class ButtonMoveScene : public KindView<register_button_move_components> {
 protected:
  Btn_Move* open(const std::string& copy) {
    open_copy(copy);
    return board_as<Btn_Move>();
  }
  Property* prop(const std::string& rel) { return part(rel)->get_component<Property>(); }
  int order(const std::string& rel) { return part(rel)->get_component<SpriteRenderer>()->sorting_order; }
  bool pulsing(const std::string& rel) { return h.world().service<Tweens>().is_tweening(part(rel)); }
  // Piece i on node k: its number, the node's mark, its place.
  bool on(int i, int k) {
    return prop(numbered("b", i))->val == k && prop(numbered("h", k))->pro != 0 &&
           part(numbered("b", i))->local_position() == part(numbered("h", k))->local_position();
  }
  // A tap on the piece, seen in the frame that handles it (the click is short).
  bool tap_clicks(const std::string& rel) {
    quiet();
    const Vec3 at = Camera::main()->world_to_screen(part(rel)->position());
    h.world().service<Input>().tap({at.x, at.y});
    h.step();
    const bool on = playing("clk_snd");
    h.step();
    return on;
  }
  void play(const std::vector<Move>& moves) {
    int selected = 0;
    for (const Move& m : moves) {
      if (m.piece != selected) tap_part(numbered("b", m.piece));
      selected = m.piece;
      tap_part(numbered("btn", m.button));
      h.run_seconds(kMove + 0.05f);
    }
  }
};

// The view's board of game 1 level 7: pieces on nodes 1, 2 and 3, button 4
// takes them to 7, 8 and 12.
constexpr const char* kSmall = "Btn_Move_G1_L7";

TEST_F(ButtonMoveScene, SelectingAndPressing) {
  Btn_Move* b = open(kSmall);
  ASSERT_NE(b, nullptr);
  log::clear();
  tap_part("btn4");  // nothing selected
  tap_part("h5");
  EXPECT_EQ(log::count("comee"), 0u);
  const int start_order = prop("b1")->sort_order;
  EXPECT_TRUE(tap_clicks("b1"));
  EXPECT_TRUE(pulsing("b1"));
  EXPECT_EQ(order("b1"), start_order + 5);
  EXPECT_EQ(b->mclip1.get(), part("b1"));
  EXPECT_TRUE(tap_clicks("b1"));  // again: the pulse starts over
  EXPECT_TRUE(pulsing("b1"));
  tap_part("btn1");  // no move from node 1
  EXPECT_EQ(log::count("comee1111"), 1u);
  EXPECT_EQ(log::count("comee2222"), 0u);
  tap_part("btn4");
  EXPECT_TRUE(log::contains("comee2222"));
  EXPECT_TRUE(log::contains("comeeee7"));
  EXPECT_FALSE(b->move);
  tap_part("b2");  // during the move: ignored, the skip too
  tap_now("Canvas/Menu/skip");
  EXPECT_EQ(b->mclip1.get(), part("b1"));
  EXPECT_FALSE(b->skip_val);
  // The check 0.5 s after the press (five frames ago): not at 0.42 s, by 0.55 s.
  h.run_seconds(0.25f);
  EXPECT_EQ(log::count("cnt..."), 0u);
  EXPECT_FALSE(b->move);
  h.run_seconds(0.13f);
  EXPECT_EQ(log::count("cnt..."), 1u);
  EXPECT_TRUE(b->move);
  EXPECT_TRUE(on(1, 7));
  EXPECT_FALSE(prop("h1")->pro);
  EXPECT_TRUE(log::contains("7,2,3,"));
  EXPECT_TRUE(log::contains("cnt...0"));
  // The selection moves on; the piece it leaves keeps its raised order.
  tap_part("b2");
  EXPECT_FALSE(pulsing("b1"));
  EXPECT_EQ(part("b1")->local_scale(), prop("b1")->scale);
  EXPECT_EQ(order("b1"), start_order + 5);
  EXPECT_TRUE(pulsing("b2"));
  play({{2, 4}});
  EXPECT_TRUE(on(2, 8));
  // Towards an occupied node: refused.
  play({{1, 3}});
  EXPECT_TRUE(log::contains("comee1111...return"));
  EXPECT_TRUE(on(1, 7));
  EXPECT_TRUE(on(2, 8));
  EXPECT_TRUE(b->move);
}

TEST_F(ButtonMoveScene, ClosingMidMoveStartsAfreshAndCoveringKeepsTheBoard) {
  Btn_Move* b = open(kSmall);
  ASSERT_NE(b, nullptr);
  tap_part("b1");
  tap_part("btn4");
  h.run_seconds(0.2f);
  tap_now("Canvas/zoom_container/zoom_close");
  const auto checks = log::count("cnt...");
  h.run_seconds(kMove + 0.2f);
  EXPECT_EQ(log::count("cnt..."), checks);
  tap_now(kHotspot);
  h.step(2);
  ASSERT_TRUE(shown(view(1)));
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(on(i, i)) << i;
    EXPECT_EQ(part(numbered("b", i))->local_scale(), prop(numbered("b", i))->scale);
  }
  EXPECT_EQ(b->mclip1.get(), nullptr);
  EXPECT_FALSE(pulsing("b1"));
  EXPECT_TRUE(b->move);
  play({{1, 4}});
  EXPECT_TRUE(on(1, 7));
  // An item close-up covers the view: board, selection and pulse stay; the skip button goes.
  h.run_seconds(0.6f);
  Global::inner_open = true;
  obj(view(1))->set_active(false);
  h.run_seconds(0.6f);
  EXPECT_FLOAT_EQ(obj("Canvas/Menu/skip")->local_position().x, -700.0f);
  Global::inner_open = false;
  obj(view(1))->set_active(true);
  h.step(2);
  EXPECT_TRUE(on(1, 7));
  EXPECT_EQ(b->mclip1.get(), part("b1"));
  EXPECT_TRUE(pulsing("b1"));
}

TEST_F(ButtonMoveScene, ASkipSolvesWhereverThePiecesStand) {
  Btn_Move* b = open(kSmall);
  ASSERT_NE(b, nullptr);
  play({{1, 4}});
  h.run_seconds(0.6f);
  EXPECT_FLOAT_EQ(obj("Canvas/Menu/skip")->local_position().x, -600.0f);
  const auto checks = log::count("cnt...");
  tap_now("Canvas/Menu/skip");
  EXPECT_TRUE(b->skip_val);
  EXPECT_FALSE(Global::mouse_enabled);
  // The check 0.1 s after the press, the hand-over 0.3 s after that.
  h.run_seconds(0.03f);
  EXPECT_EQ(log::count("sucesss"), 0u);
  h.run_seconds(0.06f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(log::count("cnt..."), checks);
  h.run_seconds(0.15f);
  EXPECT_TRUE(shown(view(1)));
  EXPECT_FALSE(Global::mouse_enabled);
  expect_solved_and_handed_over();
  // Played again in the same run: a fresh board, taps taken, no skip pending.
  h.world().unload_all();
  h.step();
  log::clear();
  b = open(kSmall);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->move);
  EXPECT_FALSE(b->skip_val);
  play({{1, 4}});
  EXPECT_TRUE(on(1, 7));
  EXPECT_TRUE(log::contains("cnt...0"));
}

// Game 1 level 18 waits for the view's clue: solved while it is unseen, a
// piece must leave its answer node and come back once it is seen.
TEST_F(ButtonMoveScene, TheClueGateWaitsForTheClue) {
  const ButtonMoveData& d = copy_named("Btn_Move_G1_L18");
  Btn_Move* b = open(d.name);
  ASSERT_NE(b, nullptr);
  ASSERT_FALSE(Global::seen_arr[1]);
  h.run_seconds(0.6f);
  EXPECT_FLOAT_EQ(obj("Canvas/Menu/skip")->local_position().x, -700.0f);
  const Search s = search_board(d.table, d.ans_arr);
  play(s.solution);
  EXPECT_TRUE(log::contains("hint_false"));
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_TRUE(b->move);
  // A skip the gate refuses gives input back and stays paid.
  b->skip_fun();
  h.run_seconds(0.15f);
  EXPECT_EQ(log::count("hint_false"), 2u);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(b->move);
  EXPECT_TRUE(b->skip_val);
  b->skip_val = false;
  Global::seen_arr[1] = true;
  // The last piece moved steps off and back by the opposite button.
  const Move last = s.solution.back();
  const int at = d.ans_arr[static_cast<std::size_t>(last.piece - 1)];
  int off = 0;
  for (int k = 1; k <= 4 && !off; ++k) {
    const int t = node_move::target(d.table, at, k - 1);
    bool taken = t == 0;
    for (int a : d.ans_arr) taken = taken || a == t;
    if (!taken) off = k;
  }
  ASSERT_NE(off, 0);
  play({{last.piece, off}});
  EXPECT_EQ(log::count("sucesss"), 0u);
  play({{last.piece, (off + 1) % 4 + 1}});
  expect_solved_and_handed_over();
}

// The room's poster shows the clue; the cabinet then offers the skip.
TEST_F(ButtonMoveScene, ThePosterShowsTheClueOfGame1Level18) {
  const std::string copy = "Btn_Move_G1_L18";
  copy_ = copy;
  ASSERT_NE(h.load(view_scene_file(copy)), nullptr);
  h.step(2);
  hub = h.world().find_path("Canvas")->get_component<Global>();
  tap("Canvas/Title/Play_Page/Play");
  tap("Canvas/Bg1/zoom2");
  ASSERT_TRUE(shown(view(2)));
  EXPECT_TRUE(Global::seen_arr[1]);
  tap("Canvas/zoom_container/zoom_close");
  ASSERT_FALSE(shown(view(2)));
  tap(kHotspot);
  ASSERT_TRUE(shown(view(1)));
  h.run_seconds(0.6f);
  EXPECT_FLOAT_EQ(obj("Canvas/Menu/skip")->local_position().x, -600.0f);
  tap_now("Canvas/Menu/skip");
  h.run_seconds(0.15f);
  expect_solved_and_handed_over();
}

// A scene without node 12: start-up names it, and a press towards it is an
// error that moves nothing; the rest of the board plays on.
TEST_F(ButtonMoveScene, AMissingNodeIsALoggedErrorThatMovesNothing) {
  Json doc = read_json_file(view_scene_file(kSmall));
  Json& kids = doc["objects"][1]["children"].back()["children"][3]["children"][1]["children"];
  ASSERT_EQ(kids[0].value("name", ""), "path_1_7");
  for (std::size_t i = 0; i < kids.size(); ++i)
    if (kids[i]["name"] == "h12") kids.erase(kids.begin() + static_cast<long>(i));
  const std::string file = data_file("no_h12") + ".json";
  ASSERT_TRUE(write_file(file, doc.dump()));
  copy_ = kSmall;
  ASSERT_NE(h.load(file), nullptr);
  h.step(2);
  hub = h.world().find_path("Canvas")->get_component<Global>();
  tap("Canvas/Title/Play_Page/Play");
  tap(kHotspot);
  ASSERT_TRUE(shown(view(1)));
  EXPECT_TRUE(log::contains("Btn_Move_G1_L7: no h12 below the board"));
  play({{3, 4}});
  EXPECT_TRUE(log::contains("Btn_Move_G1_L7: no node 12 to move to"));
  EXPECT_TRUE(on(3, 3));
  play({{1, 4}});
  EXPECT_TRUE(on(1, 7));
}

class ButtonMoveCopy : public ButtonMoveScene, public ::testing::WithParamInterface<std::string> {};

TEST_P(ButtonMoveCopy, SolvesByTapsInItsOwnScene) {
  const ButtonMoveData& d = copy_named(GetParam());
  Btn_Move* b = open(d.name);
  ASSERT_NE(b, nullptr);
  const int n = static_cast<int>(d.ans_arr.size()), hh = static_cast<int>(d.table.size());
  for (int k = 1; k <= hh; ++k) ASSERT_NE(part(numbered("h", k)), nullptr) << k;
  for (int i = 1; i <= n; ++i) EXPECT_TRUE(on(i, i)) << i;
  expect_arrows_match(
      d.table, [this](int k) { return part(numbered("h", k))->local_position(); },
      [this](int j) { return part(numbered("btn", j))->local_euler_angles().z; });
  const Search s = search_board(d.table, d.ans_arr);
  ASSERT_EQ(s.fewest, known().at(d.name).fewest);
  Global::seen_arr[1] = true;
  play(s.solution);
  for (int i = 1; i <= n; ++i) EXPECT_TRUE(on(i, d.ans_arr[static_cast<std::size_t>(i - 1)])) << i;
  std::string line;
  for (int a : d.ans_arr) line += std::to_string(a) + ",";
  EXPECT_TRUE(log::contains(line));
  EXPECT_TRUE(log::contains("cnt..." + std::to_string(n)));
  expect_solved_and_handed_over();
}

std::vector<std::string> copy_names() {
  std::vector<std::string> v;
  for (const auto& d : button_move_copies()) v.push_back(d.name);
  return v;
}
INSTANTIATE_TEST_SUITE_P(Copies, ButtonMoveCopy, ::testing::ValuesIn(copy_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace er::test
