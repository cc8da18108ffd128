// The row shifter: its lists, a shift and its check, refused shifts, the
// success with input kept on and the later board change, the skip, closing
// mid-shift, bad scene values, and its scene solved by taps.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>

#include "level/hub/property.h"
#include "platform/draw/sprite.h"
#include "platform/motion/tween.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/row_shifter/row_shifter.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/row_shifter_taps.h"

namespace er::test {
namespace {

// Serves both as the component type in the built scenes and as the name of the copy opened at the
// end.
constexpr const char* kKind = "Swap_Move10_G5_L17";
constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";
using Ints = std::vector<int>;

// Rows of five, "T" a token; each piece turned by 10 degrees per number.
Json shifter_json(const std::vector<std::string>& rows, const std::string& answer, Json fields = Json::object()) {
  Json kids = Json::array();
  const int n = static_cast<int>(rows.size()) * 5;
  for (int i = 1; i <= n; ++i) {
    const bool token = rows[static_cast<std::size_t>((i - 1) / 5)][static_cast<std::size_t>((i - 1) % 5)] == 'T';
    kids.push_back({{"name", numbered("b", i)},
                    {"position", {-300 + 100 * ((i - 1) % 5), 200 - 100 * ((i - 1) / 5), 0}},
                    {"rotation", 10 * i},
                    {"components", {{{"type", "SpriteRenderer"}, {"size", {80, 80}}, {"sorting_order", 2}, {"enabled", token}}}}});
  }
  // Two buttons per row: with five rows, 1 to 5 stand on the right and shift forward, 6 to 10
  // stand on the left and shift backward. The remainder puts btn6 at the height of btn1.
  for (int k = 1; k <= 2 * static_cast<int>(rows.size()); ++k) {
    const int r = (k - 1) % static_cast<int>(rows.size());
    kids.push_back(
        {{"name", numbered("btn", k)},
         {"position", {k <= static_cast<int>(rows.size()) ? 300 : -420, 200 - 100 * r, 0}},
         {"components", {{{"type", "SpriteRenderer"}, {"size", {60, 60}}, {"sorting_order", 3}}, {{"type", "BoxCollider2D"}}}},
         {"children",
          {{{"name", "btn_glow"}, {"active", false}, {"components", {{{"type", "SpriteRenderer"}, {"size", {70, 70}}}}}}}}});
  }
  // board10 starts hidden and top starts shown; the change after a success swaps the two.
  kids.push_back({{"name", "bg"},
                  {"children",
                   {{{"name", "board10"}, {"active", false}}, {{"name", "head"}, {"children", {{{"name", "top"}}}}}}}});
  Json comp = {{"type", kKind}, {"answer", answer}, {"total_objects", n}, {"row_cnt", 5}};
  // Merged last, so a test's fields replace the defaults, such as a row_cnt of 0.
  comp.update(fields);
  return {{"name", "board"}, {"components", {comp}}, {"children", kids}};
}

const std::vector<std::string> kRows = {"T.T..", "..TTT", ".....", "T...T", ".T.T."};
// Column sums after btn1 (row 1 forward): row 1 becomes ".T.T.".
constexpr const char* kAfterOneShift = "1,2,1,3,2";

// Fixture for boards built by shifter_json(). A piece's Property holds its recorded home place
// and, in val, the number of the cell it is on now; the tests compare the two to tell a shifted
// board from a reset one.
class RowShifter : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_row_shifter_components();
    h.set_dt(1.0f / 30.0f);
  }
  // The default answer is one tap on btn1 away. Tests that must not solve pass "9,9,9,9,9", which
  // five rows cannot reach, since a column holds at most five tokens.
  Swap_Move10* open(const std::string& answer = kAfterOneShift, Json fields = Json::object(),
                    const std::vector<std::string>& rows = kRows) {
    Json doc = level_doc({shifter_json(rows, answer, fields)});
    if (!load_doc(doc)) return nullptr;
    Global::seen_arr[1] = true;
    open_view(1);
    return board();
  }
  Swap_Move10* board() const {
    GameObject* o = find(kBoard);
    return o ? o->get_component<Swap_Move10>() : nullptr;
  }
  GameObject* piece(int i) const { return find(std::string(kBoard) + "/b" + std::to_string(i)); }
  Property* prop(int i) const { return piece(i)->get_component<Property>(); }
  GameObject* button(int k) const { return find(std::string(kBoard) + "/btn" + std::to_string(k)); }
  bool glow_on(int k) const { return button(k)->find_child("btn_glow")->active_self(); }
  // Listed by piece, not by cell: 2,3,4,5,1 means that b1 is on cell 2 and b5 has wrapped round to
  // cell 1.
  Ints vals(int from, int to) const {
    Ints v;
    for (int i = from; i <= to; ++i) v.push_back(prop(i)->val);
    return v;
  }
  // Every piece on its own cell, as recorded.
  void expect_home(int n = 25) const {
    // Checks the cell number as well as the look, because a reset that only moved the pieces back
    // would leave val wrong for the next shift.
    for (int i = 1; i <= n; ++i) {
      SCOPED_TRACE(numbered("b", i));
      EXPECT_EQ(prop(i)->val, i);
      EXPECT_EQ(piece(i)->local_position(), prop(i)->position);
      EXPECT_EQ(piece(i)->local_scale(), prop(i)->scale);
      EXPECT_NEAR(piece(i)->local_euler_angles().z, prop(i)->rotation.z, 1e-2f);
      EXPECT_EQ(piece(i)->get_component<SpriteRenderer>()->sorting_order, prop(i)->sort_order);
    }
  }
};

TEST_F(RowShifter, ListsOfAFiveByFiveBoard) {
  Swap_Move10* b = open();
  ASSERT_NE(b, nullptr);
  // The leading 0 makes the list count from 1, and the first cell is repeated at the end so that
  // the last one also has a successor: 5 is followed by 1.
  EXPECT_EQ(b->cycle(1), (Ints{0, 1, 2, 3, 4, 5, 1}));
  EXPECT_EQ(b->cycle(5), (Ints{0, 21, 22, 23, 24, 25, 21}));
  // Backward lists run the other way round from the same first cell, so a piece on 1 goes to 5 and
  // one on 2 goes to 1.
  EXPECT_EQ(b->cycle(6), (Ints{0, 1, 5, 4, 3, 2, 1}));
  EXPECT_EQ(b->cycle(10), (Ints{0, 21, 25, 24, 23, 22, 21}));
  EXPECT_EQ(b->column(1), (Ints{1, 6, 11, 16, 21}));
  EXPECT_EQ(b->column(5), (Ints{5, 10, 15, 20, 25}));
}

TEST_F(RowShifter, AShiftMovesTheRowOneCellAndChecksOnce) {
  Swap_Move10* b = open("9,9,9,9,9");
  ASSERT_NE(b, nullptr);
  tap(button(1));
  EXPECT_TRUE(played("clk_snd"));
  EXPECT_TRUE(log::contains("2222222222222"));
  EXPECT_FALSE(b->move);
  EXPECT_TRUE(glow_on(1));
  // The cell numbers change at the tap, before the pieces have arrived; only the positions take
  // time.
  EXPECT_EQ(vals(1, 5), (Ints{2, 3, 4, 5, 1}));
  run(0.55f);
  for (int i = 1; i <= 5; ++i) {
    // Piece k's recorded place is also the place of cell k, so the target of a shifted piece is
    // read from the piece whose number equals its val.
    const Property* dest = prop(prop(i)->val);
    EXPECT_EQ(piece(i)->local_position(), dest->position) << i;
    EXPECT_NEAR(piece(i)->local_euler_angles().z, dest->rotation.z, 1e-2f) << i;
  }
  EXPECT_EQ(log::count("....temp..............data.."), 5u);
  // Column 2 holds 2 tokens after the shift, from rows 1 and 5, against the target 9. One such
  // line is logged per column, and the count of matching columns follows once, here 0.
  EXPECT_TRUE(log::contains("arr2....temp..............data..2......result.....9"));
  EXPECT_EQ(log::count("cnt..."), 1u);
  EXPECT_TRUE(log::contains("cnt...0"));
  EXPECT_FALSE(glow_on(1));
  EXPECT_TRUE(b->move);
  // And back: the backward button of row 1.
  tap(button(6));
  run(0.55f);
  EXPECT_EQ(vals(1, 5), (Ints{1, 2, 3, 4, 5}));
}

// A token on the end cell of a shift refuses it: only the button's click.
TEST_F(RowShifter, TokensNeverWrap) {
  struct Case {
    int button;
    bool shifts;
  };
  // A forward shift depends on the row's last cell and a backward one on its first. Row 1 is
  // "T.T..", so btn1 shifts and btn6 is refused; row 3 is empty and goes both ways; row 4 has
  // tokens at both ends and goes neither way.
  const Case cases[] = {{1, true}, {6, false}, {3, true}, {8, true}, {4, false}, {9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each case needs an untouched board and an empty log. The new world also needs the components
    // registered and the frame time set again, as SetUp() ran only once.
    fresh();
    register_row_shifter_components();
    h.set_dt(1.0f / 30.0f);
    Swap_Move10* b = open();
    ASSERT_NE(b, nullptr);
    const Ints before = vals(1, 25);
    tap(button(c.button));
    EXPECT_TRUE(played("clk_snd"));
    EXPECT_EQ(log::contains("2222222222222"), c.shifts);
    EXPECT_EQ(glow_on(c.button), c.shifts);
    EXPECT_EQ(b->move, !c.shifts);
    EXPECT_EQ(vals(1, 25) != before, c.shifts);
    // A refused shift must not start a check either, even after the time a real one would take.
    run(0.6f);
    EXPECT_EQ(log::contains("cnt..."), c.shifts);
  }
}

// Asks for a digit after the b, since the buttons and the background, "btn1" and "bg", begin with
// the same letter. The cast is needed because isdigit() is undefined for negative char values.
bool is_piece_name(const std::string& n) {
  return n.size() > 1 && n[0] == 'b' && std::isdigit(static_cast<unsigned char>(n[1]));
}

// The check puts out the glows of the first eight pieces, and only those.
TEST_F(RowShifter, TheCheckPutsOutTheFirstEightGlows) {
  Json board = shifter_json(kRows, "9,9,9,9,9");
  for (Json& kid : board["children"])
    if (const std::string n = kid["name"]; is_piece_name(n))
      kid["children"] = Json::array({{{"name", "glow"}}});
  ASSERT_NE(load_doc(level_doc({board})), nullptr);
  Global::seen_arr[1] = true;
  open_view(1);
  tap(button(1));  // row 1 shifts; the glows of rows 1 and 2 were on
  run(0.55f);
  ASSERT_TRUE(log::contains("cnt...0"));
  // Pieces 6 to 8 go dark although their row did not move, while 9 and 10 in that same row stay
  // lit: the limit goes by piece number, not by the shifted row.
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(piece(i)->find_child("glow")->active_self(), i > 8) << i;
}

TEST_F(RowShifter, SuccessKeepsInputOnAndTheBoardChangesAfterTheReset) {
  Swap_Move10* b = open();
  ASSERT_NE(b, nullptr);
  tap(button(1));
  // Stops on the very frame of the success, so that t0 is exact to one frame; the limit of 60
  // frames, or 2 s, keeps a failure from looping forever.
  for (int i = 0; i < 60 && !log::contains("sucesss"); ++i) h.step();
  const double t0 = h.world().time().time;  // the success
  run(0.05f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(b->move);
  run(0.35f);
  EXPECT_TRUE(played("Dooropen_snd"));
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  // By now the reset has already undone the winning shift, while the background is still
  // unchanged.
  expect_home();
  EXPECT_FALSE(find(std::string(kBoard) + "/bg/board10")->active_self());
  // 1.05 s after the success.
  while (h.world().time().time < t0 + 1.0) h.step();
  // Together with the check at 1.1 s this pins the change to a window of about 0.1 s; a single
  // late check would also accept a change that came too early.
  EXPECT_FALSE(find(std::string(kBoard) + "/bg/board10")->active_self());
  while (h.world().time().time < t0 + 1.1) h.step();
  EXPECT_TRUE(find(std::string(kBoard) + "/bg/board10")->active_self());
  EXPECT_FALSE(find(std::string(kBoard) + "/bg/head/top")->active_self());
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(RowShifter, SkipLeavesTheRoomsInputAlone) {
  Swap_Move10* b = open("9,9,9,9,9");
  ASSERT_NE(b, nullptr);
  tap("Canvas/Menu/skip");
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(b->move);
  run(0.12f);
  EXPECT_TRUE(log::contains("cnt...0"));
  // No column was compared, so the success comes from the skip itself and not from a match.
  EXPECT_FALSE(log::contains("arr1"));
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(RowShifter, ClosingMidShiftPutsEveryPieceHome) {
  Swap_Move10* b = open("9,9,9,9,9");
  ASSERT_NE(b, nullptr);
  tap(button(1));
  // The pieces are still on their way, but their cell numbers have already changed, so the close
  // has to undo both.
  run(0.2f);
  close_view();
  expect_home();
  for (int k = 1; k <= 10; ++k) {
    EXPECT_FALSE(glow_on(k)) << k;
    EXPECT_EQ(button(k)->local_scale(), button(k)->get_component<Property>()->scale) << k;
  }
  // Past the time the check was due: closing the view must have cancelled it.
  run(0.5f);
  EXPECT_FALSE(log::contains("cnt..."));
  open_view(1);
  EXPECT_TRUE(b->move);
  tap(button(1));
  run(0.55f);
  // Exactly one, from the new shift; a check left over from the closed one would make it two.
  EXPECT_EQ(log::count("cnt..."), 1u);
}

// Pieces and buttons destroyed under the board read as gone: shifts and the reset pass them by.
TEST_F(RowShifter, PiecesAndButtonsDestroyedUnderTheBoardReadAsGone) {
  Swap_Move10* b = open("9,9,9,9,9");
  ASSERT_NE(b, nullptr);
  h.world().destroy_immediate(piece(2));
  h.world().destroy_immediate(button(1));
  // The board must give null here and not a pointer to the destroyed object.
  EXPECT_EQ(b->piece(2), nullptr);
  tap(button(2));
  run(0.55f);
  // Closing resets the board with a piece and a button missing, and the reopened board must still
  // take input.
  close_view();
  open_view(1);
  EXPECT_TRUE(b->move);
}

TEST_F(RowShifter, BadScenesAreLoggedAndOnlyTheSkipSolves) {
  struct Case {
    const char* what;
    std::string answer;
    Json fields;
    const char* error;
  };
  // Each case spoils one value: a row length that cannot divide the board, four targets for five
  // columns, and semicolons where the list needs commas.
  const Case cases[] = {
      {"no pieces per row", kAfterOneShift, {{"row_cnt", 0}}, "row_cnt 0"},
      {"an answer too short", "1,3,2,4", Json::object(), "answer has 4 targets for 5 columns"},
      {"an answer that is no list", "1;3;2;4;2", Json::object(), "is not a list of numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    register_row_shifter_components();
    h.set_dt(1.0f / 30.0f);
    // The board still loads with bad values; they show up as an error in the log and in a game
    // that shifts cannot win.
    ASSERT_NE(open(c.answer, c.fields), nullptr);
    EXPECT_TRUE(log::contains(c.error, LogLevel::Error));
    tap(button(1));
    run(0.6f);
    EXPECT_FALSE(log::contains("sucesss"));
    tap("Canvas/Menu/skip");
    run(0.15f);
    EXPECT_EQ(log::count("sucesss"), 1u);
  }
}

// ------------------------------------------------------------ the copy

using RowShifterScene = KindView<register_row_shifter_components>;

TEST_F(RowShifterScene, SolvesItsSceneByTaps) {
  open_copy(kKind);
  auto* b = board_as<Swap_Move10>();
  ASSERT_NE(b, nullptr);
  // The taps are worked out from the loaded board. An empty list is refused at once, as the loop
  // below would then test nothing.
  const std::vector<int> taps = row_shifter_taps(*b);
  ASSERT_FALSE(taps.empty());
  for (std::size_t i = 0; i < taps.size(); ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "before tap " << i;
    tap_part(numbered("btn", taps[i]));
    // Lets the shift and its check finish, so that the next tap finds the board ready and an early
    // success is caught before it.
    h.run_seconds(0.55f);
  }
  expect_solved_and_handed_over();
  EXPECT_TRUE(obj(std::string(kBoard) + "/bg/board10")->active_self());
  EXPECT_FALSE(obj(std::string(kBoard) + "/bg/head/top")->active_self());
  // Solving leaves the rows shifted, so every piece being on its own number again shows that the
  // reset ran after the success.
  for (int i = 1; i <= b->total_objects; ++i) EXPECT_EQ(b->piece(i)->get_component<Property>()->val, i);
}

}  // namespace
}  // namespace er::test
