// The spot-the-difference boards on a small level: the records, the plain
// board's taps, waits and solve, the groups and their markers, the
// hide-and-show and toggle looks, the skip, the clue gate, and closing or
// covering the board mid-check.
#include <gtest/gtest.h>

#include "level/hub/property.h"
#include "platform/draw/effects.h"
#include "platform/draw/sprite.h"
#include "platform/draw/ui.h"
#include "platform/motion/physics2d.h"
#include "puzzles/spot_difference/spot_difference.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/spot_difference/board_doc.h"

namespace er::test {
namespace {

constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";
const char* kPlain = "Find_The_Difference_G0_L0";
const char* kLogsHits = "Find_The_Difference_G3_L11";
const char* kGrouped = "Find_The_Difference_001_G3_L14";
const char* kHideShow = "Find_The_Difference_hide_show_G2_L2";
const char* kHideShowLogs = "Find_The_Difference_hide_show_G5_L15";
const char* kToggle = "photo_click_puzzle_G5_L15";

class SpotDifference : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_spot_difference_components();
    h.set_dt(1.0f / 30.0f);
  }
  Find_The_Difference* open(const std::string& type, int n, Json fields = Json::object(),
                            const std::string& look = "rings") {
    if (!load_level(spot_board_doc(type, n, std::move(fields), look))) return nullptr;
    open_view(1);
    board = find(kBoard)->get_component<Find_The_Difference>();
    return board;
  }
  GameObject* spot(char side, int i) const { return find(std::string(kBoard) + "/" + side + std::to_string(i)); }
  void tap_spot(char side, int i) { tap(spot(side, i)); }
  float ring(char side, int i) const {
    return spot(side, i)->find_child("circle")->get_component<Image>()->fill_amount;
  }
  float marker(int g) const { return spot('a', g)->get_component<Property>()->rot_val; }
  bool picture_on(int i) const { return spot('b', i)->get_component<SpriteRenderer>()->enabled(); }
  bool glow_on(int i) const { return spot('b', i)->find_child("glow")->active_self(); }
  bool skip_shown() const { return find("Canvas/Menu/skip")->local_position().x > -700; }
  // Taps a spot and lets its check run.
  void find_spot(char side, int i) {
    tap_spot(side, i);
    run(0.6f);
  }

  Find_The_Difference* board = nullptr;
};

TEST_F(SpotDifference, EveryCopyIsRegisteredWithItsWay) {
  ASSERT_EQ(spot_difference_copies().size(), 23u);
  int modes[4] = {};
  for (const auto& c : spot_difference_copies()) {
    EXPECT_TRUE(component_registry().has(c.name)) << c.name;
    ++modes[static_cast<int>(c.mode)];
    EXPECT_EQ(c.log_hits, c.name == kLogsHits) << c.name;
    EXPECT_EQ(c.log_groups, c.name == kHideShowLogs || c.name == kToggle) << c.name;
    EXPECT_EQ(c.clue.seen_val, 0) << c.name;
  }
  EXPECT_EQ(modes[0], 16);
  EXPECT_EQ(modes[1], 2);
  EXPECT_EQ(modes[2], 4);
  EXPECT_EQ(modes[3], 1);
}

// Taps gate on move and the room's input, not on the view flag; a tap fills
// both rings and takes no tap until its check 0.6 s later (the skip button
// included); a found spot tapped again counts once; anything else is ignored;
// the last spot succeeds at its check and hands over 0.3 s later with the
// door sound; a solved board takes no taps.
TEST_F(SpotDifference, PlainBoardFillsBothRingsAndSolvesAtTheLastCheck) {
  ASSERT_NE(open(kPlain, 3), nullptr);
  EXPECT_EQ(board->total_differences, 3);
  run(0.1f);
  EXPECT_TRUE(skip_shown());
  Global::mouse_enabled = false;
  tap_spot('b', 1);
  EXPECT_TRUE(board->move);
  EXPECT_EQ(log::count("click..."), 0u);
  Global::mouse_enabled = true;
  Global::zoom = false;
  tap_spot('a', 1);
  Global::zoom = true;
  EXPECT_EQ(log::count("click...1"), 1u);
  EXPECT_FALSE(board->move);
  tap_spot('b', 2);  // inside the wait
  tap("Canvas/Menu/skip");
  EXPECT_FALSE(board->skip_val);
  run(0.5f);
  EXPECT_EQ(ring('a', 1), 1.0f);
  EXPECT_EQ(ring('b', 1), 1.0f);
  EXPECT_EQ(ring('b', 2), 0.0f);
  EXPECT_EQ(log::count("cnt...1"), 1u);
  EXPECT_TRUE(board->move);
  find_spot('b', 1);
  EXPECT_EQ(log::count("cnt...1"), 2u);
  tap("Canvas/Bg1");  // no collider: nothing
  find_spot('b', 2);
  tap_spot('b', 3);
  const double tapped = h.world().time().time;
  run(0.45f);
  EXPECT_FALSE(Global::code_arr[1]);
  run(0.15f);
  EXPECT_EQ(log::count("cnt...3"), 1u);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_TRUE(saved()->code_arr[1]);
  run(0.4f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_NEAR(FakeZoomTouch::calls[0].time - tapped, 0.9, 0.05);
  EXPECT_TRUE(played("Dooropen_snd"));
  EXPECT_TRUE(Global::mouse_enabled);
  open_view(1);
  tap_spot('b', 1);
  EXPECT_EQ(log::count("click..."), 4u);
}

// Without two-sided differences an "a" spot takes no tap (the plain board
// still gives it a tap area, which the grouped one does not); with the copy
// that logs its hits, each hit that goes on is logged by name.
TEST_F(SpotDifference, OneSidedBoardsTakeOnlyTheirBSpots) {
  for (const char* type : {kLogsHits, kGrouped}) {
    SCOPED_TRACE(type);
    fresh();
    ASSERT_NE(open(type, 2, {{"two_side_differences", false}}), nullptr);
    run(0.1f);
    EXPECT_EQ(spot('a', 1)->get_component<BoxCollider2D>() != nullptr, type == kLogsHits);
    tap_spot('a', 1);
    EXPECT_TRUE(board->move);
    EXPECT_EQ(log::count("click..."), 0u);
    find_spot('b', 1);
    EXPECT_EQ(ring('a', 1), 1.0f);
    EXPECT_EQ(log::count("b1"), type == kLogsHits ? 1u : 0u);
    EXPECT_EQ(log::count("a1"), 0u);
  }
}

// Sizes 3 and 2: spots 1-3 in group 1, 4-5 in group 2; each spot adds
// 1/size to its marker; a found spot is ignored (nothing logged, input
// kept); an "a" spot counts as its "b"; solved with every "b" ring full.
TEST_F(SpotDifference, GroupsFillTheirMarkersAndSolveWithEverySpot) {
  ASSERT_NE(open(kGrouped, 5, {{"sum_of_cnt", {3, 2}}}), nullptr);
  run(0.1f);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(spot('b', i)->get_component<Property>()->pos, i <= 3 ? 1 : 2);
  find_spot('b', 1);
  find_spot('a', 4);
  EXPECT_FLOAT_EQ(marker(1), 1.0f / 3);
  EXPECT_FLOAT_EQ(ring('a', 1), 1.0f / 3);
  EXPECT_FLOAT_EQ(ring('a', 2), 0.5f);
  EXPECT_EQ(ring('b', 4), 1.0f);
  EXPECT_EQ(ring('a', 4), 0.0f);
  tap_spot('b', 1);
  EXPECT_TRUE(board->move);
  EXPECT_EQ(log::count("click...1"), 1u);
  for (int i : {2, 3, 5}) find_spot('b', i);
  EXPECT_EQ(log::count("cnt...5"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  run(0.4f);
  EXPECT_TRUE(played("Dooropen_snd"));
}

// Group sizes that leave a spot outside every group, or reach past the last
// spot, are logged; a spot in no group still counts, so the board stays
// solvable; a group of size 0 owns no spot.
TEST_F(SpotDifference, AGroupNumberZeroIsALoggedErrorAndTheSpotStillCounts) {
  ASSERT_NE(open(kGrouped, 4, {{"sum_of_cnt", {2, 0, 1}}}), nullptr);
  run(0.1f);
  EXPECT_EQ(log::count("spot b4 is in no group", LogLevel::Error), 1u);
  EXPECT_EQ(spot('b', 3)->get_component<Property>()->pos, 3);
  for (int i = 1; i <= 4; ++i) find_spot('b', i);
  EXPECT_EQ(log::count("which is no group", LogLevel::Error), 1u);
  EXPECT_EQ(marker(2), 0.0f);
  EXPECT_EQ(marker(3), 1.0f);
  EXPECT_TRUE(Global::code_arr[1]);
  fresh();
  ASSERT_NE(open(kGrouped, 2, {{"sum_of_cnt", {1, 3}}}), nullptr);
  run(0.1f);
  EXPECT_EQ(log::count("group 2 reaches past spot 2", LogLevel::Error), 1u);
}

// A found spot hides and its counterpart shows with its ring filling, the
// burst at the spot, parked when the check runs; the skip button shows at
// once; solved without the door sound. With groups nothing hides.
TEST_F(SpotDifference, HideAndShowSwapsTheSpotForItsCounterpart) {
  ASSERT_NE(open(kHideShow, 2, {}, "hide_show"), nullptr);
  EXPECT_TRUE(skip_shown());
  auto* effect = find(std::string(kBoard) + "/effect");
  tap_spot('b', 1);
  EXPECT_FALSE(spot('b', 1)->active_self());
  EXPECT_TRUE(spot('a', 1)->active_self());
  EXPECT_EQ(effect->local_position(), spot('b', 1)->local_position());
  EXPECT_EQ(effect->get_component<ParticleSystem>()->play_count(), 1);
  run(0.6f);
  EXPECT_EQ(ring('a', 1), 1.0f);
  EXPECT_EQ(ring('b', 1), 0.0f);
  EXPECT_EQ(effect->local_position(), (Vec3{10, 10, 10}));
  find_spot('a', 1);  // the shown counterpart: burst again, nothing counted twice
  EXPECT_EQ(effect->get_component<ParticleSystem>()->play_count(), 2);
  EXPECT_EQ(log::count("cnt...1"), 2u);
  find_spot('b', 2);
  EXPECT_TRUE(Global::code_arr[1]);
  run(0.4f);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_FALSE(played("Dooropen_snd"));

  fresh();
  ASSERT_NE(open(kHideShowLogs, 5, {{"sum_of_cnt", {3, 2}}}, "hide_show"), nullptr);
  EXPECT_EQ(log::count("b1...1"), 1u);
  EXPECT_EQ(log::count("b5...2"), 1u);
  std::string order;
  for (const LogLine& l : log::lines())
    if (l.text.size() == 6 && l.text[0] == 'b') order += l.text + " ";
  EXPECT_EQ(order, "b1...1 b2...1 b3...1 b4...2 b5...2 ");
  find_spot('b', 4);
  EXPECT_TRUE(spot('b', 4)->active_self());
  EXPECT_EQ(ring('b', 4), 1.0f);
  EXPECT_EQ(find(std::string(kBoard) + "/effect")->get_component<ParticleSystem>()->play_count(), 0);
}

// A tap switches a spot (picture off, glow on, "a" shown, burst at "a"); a
// second tap switches it back; solved only at a check that finds every "a"
// shown. Closing reopens every spot as recorded.
TEST_F(SpotDifference, ToggleSolvesWithEverySpotSwitchedAtOnce) {
  ASSERT_NE(open(kToggle, 2, {}, "toggle"), nullptr);
  auto* burst = find(std::string(kBoard) + "/effect1");
  find_spot('b', 1);
  EXPECT_FALSE(picture_on(1));
  EXPECT_TRUE(glow_on(1));
  EXPECT_TRUE(spot('a', 1)->active_self());
  EXPECT_EQ(burst->get_component<ParticleSystem>()->play_count(), 1);
  EXPECT_EQ(burst->local_position(), (Vec3{10, 10, 10}));
  find_spot('b', 1);
  EXPECT_TRUE(picture_on(1));
  EXPECT_FALSE(glow_on(1));
  EXPECT_FALSE(spot('a', 1)->active_self());
  EXPECT_EQ(find(std::string(kBoard) + "/effect")->local_position(), spot('b', 1)->local_position());
  find_spot('b', 2);
  close_view();
  EXPECT_TRUE(picture_on(2));
  EXPECT_FALSE(glow_on(2));
  EXPECT_FALSE(spot('a', 2)->active_self());
  open_view(1);
  find_spot('b', 1);
  EXPECT_FALSE(Global::code_arr[1]);
  find_spot('b', 2);
  EXPECT_EQ(log::count("cnt...2"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  run(0.4f);
  EXPECT_FALSE(played("Dooropen_snd"));
}

// With groups the toggle changes no look; each spot counts once, whatever
// it is tapped again, and the board is solved once every spot was tapped.
TEST_F(SpotDifference, ToggleGroupsSolveOnlyWithEverySpotTapped) {
  ASSERT_NE(open(kToggle, 3, {{"sum_of_cnt", {2, 1}}}, "toggle"), nullptr);
  find_spot('b', 1);
  find_spot('b', 1);
  EXPECT_FLOAT_EQ(marker(1), 0.5f);
  EXPECT_TRUE(picture_on(1));
  EXPECT_FALSE(Global::code_arr[1]);
  find_spot('b', 3);
  EXPECT_FALSE(Global::code_arr[1]);
  spot('b', 2)->get_component<SpriteRenderer>()->set_enabled(false);
  spot('b', 2)->find_child("glow")->set_active(true);
  tap_spot('b', 2);  // a picture the scene left hidden: its look is put right, no check
  EXPECT_TRUE(board->move);
  EXPECT_FALSE(glow_on(2));
  EXPECT_FALSE(picture_on(2));
  run(0.6f);
  EXPECT_EQ(log::count("cnt..."), 3u);
  spot('b', 2)->get_component<SpriteRenderer>()->set_enabled(true);
  find_spot('b', 2);
  EXPECT_EQ(log::count("cnt...3"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
}

// A skip checks 0.1 s later and succeeds with no ring filled.
TEST_F(SpotDifference, ASkipSucceedsWithoutFillingARing) {
  ASSERT_NE(open(kGrouped, 2), nullptr);
  run(0.1f);
  tap("Canvas/Menu/skip");
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_FALSE(Global::code_arr[1]);
  run(0.1f);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_EQ(log::count("cnt..."), 0u);
  EXPECT_EQ(ring('a', 1), 0.0f);
}

// A copy whose view needs its clue: the count passes, the gate logs
// "hint_false" as information, input comes back and the rings stay full.
TEST_F(SpotDifference, AnUnseenClueLogsHintFalseAndGivesInputBack) {
  static const std::vector<SpotDifferenceData> gated = [] {
    SpotDifferenceData d{"Find_The_Difference_T1", {}, SpotMode::Plain};
    d.clue.seen_val = 1;
    return std::vector<SpotDifferenceData>{d};
  }();
  register_copies(gated, copies_of<Find_The_Difference, SpotDifferenceData>("Find_The_Difference"));
  ASSERT_NE(open("Find_The_Difference_T1", 1), nullptr);
  run(0.1f);
  EXPECT_FALSE(skip_shown());
  find_spot('b', 1);
  EXPECT_EQ(log::count("hint_false"), 1u);
  EXPECT_EQ(log::count("hint_false", LogLevel::Warning), 0u);
  EXPECT_FALSE(Global::code_arr[1]);
  EXPECT_TRUE(board->move);
  EXPECT_EQ(ring('a', 1), 1.0f);
  Global::seen_arr[1] = true;
  find_spot('b', 1);
  EXPECT_TRUE(Global::code_arr[1]);
}

// Closed mid-check: the rings empty (tweens ended, not midway), the check
// never runs and taps come back; covered mid-check: the rings stay and the
// check runs once the view shows again, marking it.
TEST_F(SpotDifference, ClosingEmptiesTheBoardAndACoverKeepsIt) {
  ASSERT_NE(open(kHideShow, 1, {}, "hide_show"), nullptr);
  tap_spot('b', 1);
  run(0.2f);
  close_view();
  EXPECT_EQ(ring('a', 1), 0.0f);
  EXPECT_TRUE(spot('b', 1)->active_self());
  EXPECT_FALSE(spot('a', 1)->active_self());
  run(1);
  open_view(1);
  run(0.6f);
  EXPECT_EQ(log::count("cnt..."), 0u);
  EXPECT_TRUE(board->move);
  tap_spot('b', 1);
  run(0.2f);
  cover();
  run(1);
  EXPECT_FALSE(Global::code_arr[1]);
  uncover();
  EXPECT_EQ(ring('a', 1), 1.0f);
  EXPECT_TRUE(Global::code_arr[1]);
  run(0.4f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_EQ(FakeZoomTouch::calls[0].view, 1);
}

}  // namespace
}  // namespace er::test
