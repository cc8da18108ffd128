// The memory-pair boards on a small level: the records, a turn that misses
// and one that matches with their waits, the solve, the skip, and closing or
// covering the board mid-turn.
#include <gtest/gtest.h>

#include "level/hub/property.h"
#include "puzzles/memory_pairs/memory_pairs.h"
#include "tests/puzzles/puzzle_scene.h"

namespace er::test {
namespace {

constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";
const char* kTwelve = "FindSame_G1_L2";

// Cards b1..bN in rows of four; card i is of pair (i + 1) / 2.
Json cards_doc(const std::string& type, int n) {
  Json board = {{"name", "board"}, {"components", Json::array({{{"type", type}}})}, {"children", Json::array()}};
  for (int i = 1; i <= n; ++i) {
    const float x = ((i - 1) % 4 - 1.5f) * 120, y = 150 - ((i - 1) / 4) * 150.0f;
    board["children"].push_back(
        {{"name", "b" + std::to_string(i)},
         {"position", {x, y, 0}},
         {"components",
          {{{"type", "SpriteRenderer"}, {"size", {100, 130}}, {"sorting_order", 30}},
           {{"type", "Property"}, {"id", "p" + std::to_string((i + 1) / 2)}}}},
         {"children", {{{"name", "ans"}, {"components", {{{"type", "SpriteRenderer"}, {"size", {100, 130}}, {"sorting_order", 31}}}}}}}});
  }
  return board;
}

class MemoryPairs : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_memory_pairs_components();
    h.set_dt(1.0f / 30.0f);
  }
  FindSame* open(const std::string& type = kTwelve, int n = 12) {
    if (!load_level(cards_doc(type, n))) return nullptr;
    open_view(1);
    board = find(kBoard)->get_component<FindSame>();
    return board;
  }
  GameObject* card(int i) const { return board->card(i); }
  bool face_up(int i) const { return card(i)->find_child("ans")->local_scale() == Vec3{1, 1, 1}; }
  bool face_down_square(int i) const {
    return card(i)->find_child("ans")->local_scale() == Vec3{} && card(i)->euler_angles() == Vec3{};
  }
  int pro(int i) const { return card(i)->get_component<Property>()->pro; }
  // Picks two cards and lets the comparison and any turn-back end.
  void pick(int a, int b) {
    tap(card(a));
    tap(card(b));
    run(1.1f);
  }

  FindSame* board = nullptr;
};

TEST_F(MemoryPairs, RecordsNeedAnEvenCardCountAndEveryCopyIsRegistered) {
  for (auto [n, sound] : std::vector<std::pair<int, bool>>{{12, true}, {2, true}, {64, true}, {13, false}, {0, false}, {66, false}})
    EXPECT_EQ(memory_pairs_faults({"FindSame_T", {}, n}).empty(), sound) << n;
  ASSERT_EQ(memory_pairs_copies().size(), 8u);
  for (const auto& c : memory_pairs_copies()) {
    EXPECT_TRUE(component_registry().has(c.name)) << c.name;
    const bool big = c.name == "FindSame_G1_L8" || c.name == "FindSame_G4_L4";
    EXPECT_EQ(c.total_objects, c.name == "FindSame_G1_L8" ? 14 : big ? 16 : 12) << c.name;
  }
}

// The first pick sounds and turns its card (a second tap on it does
// nothing); a second card may be picked while the first still turns; a third
// tap is ignored, the skip button's included; 1 s after the second pick the
// two miss and turn back, and taps come back 1.1 s after that.
TEST_F(MemoryPairs, AMissTurnsBothCardsBackAndWaitsForThem) {
  ASSERT_NE(open(), nullptr);
  run(0.1f);
  for (int i = 1; i <= 12; ++i) EXPECT_TRUE(face_down_square(i)) << i;
  tap(card(1));
  EXPECT_TRUE(played("clk_snd"));
  EXPECT_EQ(board->mclip1.get(), card(1));
  tap(card(1));
  EXPECT_FALSE(played("clk_snd"));
  run(0.3f);
  EXPECT_TRUE(board->turning());
  tap(card(3));
  const double second = h.world().time().time;
  auto until = [&](double t) { run(static_cast<float>(second + t - h.world().time().time)); };
  EXPECT_FALSE(played("clk_snd"));
  EXPECT_FALSE(board->move);
  tap(card(5));
  tap("Canvas/Menu/skip");
  EXPECT_FALSE(board->skip_val);
  until(0.9);
  EXPECT_EQ(log::count("wrongg..."), 0u);
  EXPECT_TRUE(face_up(1));
  EXPECT_TRUE(face_up(3));
  until(1.05);
  EXPECT_EQ(log::count("wrongg..."), 1u);
  EXPECT_EQ(board->mclip1.get(), nullptr);
  until(2.0);
  EXPECT_FALSE(board->move);
  until(2.15);
  EXPECT_TRUE(board->move);
  EXPECT_TRUE(face_down_square(1));
  EXPECT_TRUE(face_down_square(3));
  EXPECT_EQ(pro(1) + pro(3) + pro(5), 0);
}

// A match stays up and gives taps back at once; a paired card takes no
// pick; taps need the view flag but not the room's input; the last pair
// succeeds 1 s after its second pick and hands over 0.3 s later with the
// door sound.
TEST_F(MemoryPairs, PairsStayUpAndTheLastPairSolves) {
  ASSERT_NE(open(), nullptr);
  pick(1, 2);
  EXPECT_EQ(log::count("correct..."), 1u);
  EXPECT_EQ(pro(1) + pro(2), 2);
  EXPECT_TRUE(board->move);
  tap(card(1));
  EXPECT_EQ(board->mclip1.get(), nullptr);
  Global::zoom = false;
  tap(card(3));
  EXPECT_EQ(board->mclip1.get(), nullptr);
  Global::zoom = true;
  Global::mouse_enabled = false;
  pick(3, 4);
  Global::mouse_enabled = true;
  EXPECT_EQ(pro(3) + pro(4), 2);
  for (int k = 5; k < 11; k += 2) pick(k, k + 1);
  EXPECT_FALSE(Global::code_arr[1]);
  tap(card(11));
  tap(card(12));
  run(0.9f);
  EXPECT_FALSE(Global::code_arr[1]);
  run(0.1f);
  EXPECT_EQ(log::count("cnt...12"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  for (int i = 1; i <= 12; ++i) EXPECT_TRUE(face_up(i)) << i;
  run(0.35f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(played("Dooropen_snd"));
}

// A skip succeeds 0.1 s later without turning a card.
TEST_F(MemoryPairs, ASkipSucceedsWithNoCardTurned) {
  ASSERT_NE(open(), nullptr);
  run(0.1f);
  tap("Canvas/Menu/skip");
  EXPECT_FALSE(Global::code_arr[1]);
  run(0.1f);
  EXPECT_TRUE(Global::code_arr[1]);
  for (int i = 1; i <= 12; ++i) EXPECT_TRUE(face_down_square(i)) << i;
}

// Closed mid-turn: every card face-down, square and unpaired, the
// comparison never runs, taps back. Covered mid-comparison: the cards stay
// and the comparison runs once the view shows again.
TEST_F(MemoryPairs, ClosingMidTurnLeavesEveryCardFaceDown) {
  ASSERT_NE(open(), nullptr);
  pick(1, 2);
  tap(card(3));
  tap(card(5));
  run(0.2f);
  close_view();
  for (int i = 1; i <= 12; ++i) {
    EXPECT_TRUE(face_down_square(i)) << i;
    EXPECT_EQ(pro(i), 0) << i;
  }
  run(1.5f);
  EXPECT_EQ(log::count("wrongg..."), 0u);
  open_view(1);
  EXPECT_TRUE(board->move);
  tap(card(7));
  tap(card(8));
  run(0.2f);
  cover();
  run(1.5f);
  EXPECT_EQ(log::count("correct..."), 1u);
  uncover();
  EXPECT_EQ(log::count("correct..."), 2u);
  EXPECT_EQ(pro(7) + pro(8), 2);
}

TEST_F(MemoryPairs, AMissingCardOrFaceIsLogged) {
  Json doc = cards_doc(kTwelve, 12);
  doc["children"].erase(11);
  doc["children"][0]["children"] = Json::array();
  ASSERT_TRUE(load_level(doc));
  open_view(1);
  EXPECT_EQ(log::count("no card b12", LogLevel::Error), 1u);
  EXPECT_EQ(log::count("card b1 has no face", LogLevel::Error), 1u);
}

}  // namespace
}  // namespace er::test
