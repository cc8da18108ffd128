// The dice board on its own scene: the walk, the alternating dice sets, the
// jumps, the exact landing on the goal and the overshoot, taps held back
// until a move has ended, the skip, keeping under an item close-up and the
// reset on closing, bad cell ids, and the board solved by taps.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <map>

#include "level/hub/property.h"
#include "puzzles/common/scene_values.h"
#include "puzzles/dice_board/dice_board.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/dice_rolls.h"

namespace er::test {
namespace {

constexpr const char* kCopy = "Swap_Move2_ludo_G3_L11";
using Ints = std::vector<int>;

class DiceBoard : public KindView<register_dice_board_components> {
 protected:
  // The copy's scene with cell ids changed, played from its title page.
  void open_with(const std::map<int, std::string>& ids) {
    Json doc = read_json_file(view_scene_file(kCopy));
    std::function<void(Json&)> walk = [&](Json& o) {
      const std::string name = o.value("name", "");
      if (name.size() > 1 && name[0] == 'h')
        if (auto it = ids.find(number_after_prefix(name, 1)); it != ids.end())
          for (Json& c : o["components"])
            if (c["type"] == "Property") c["id"] = it->second;
      if (o.contains("children"))
        for (Json& c : o["children"]) walk(c);
    };
    for (Json& o : doc["objects"]) walk(o);
    const std::string file = (dir_ / "dice.json").string();
    std::ofstream(file) << doc.dump();
    ASSERT_NE(h.load(file), nullptr);
    h.step(2);
    hub = h.world().find_path("Canvas")->get_component<Global>();
    tap("Canvas/Title/Play_Page/Play");
    tap(kHotspot);
    h.step(2);
    b = board_as<Swap_Move2_ludo>();
    ASSERT_NE(b, nullptr);
  }
  void open() {
    open_copy(kCopy);
    b = board_as<Swap_Move2_ludo>();
    ASSERT_NE(b, nullptr);
  }
  // The dice shown, by number.
  Ints shown_dice() {
    Ints out;
    for (int k = 1; k <= 4; ++k)
      if (b->die(k)->active_self()) out.push_back(k);
    return out;
  }
  Vec3 ball() { return part("ball")->local_position(); }
  Vec3 cell(int n) { return b->track(n)->local_position(); }
  bool glow() { return part("bg/glow")->active_self(); }
  // A die's move, waited out.
  void roll(int k, float wait = 1.1f) {
    tap_part(numbered("b", k));
    h.run_seconds(wait);
  }
  // Puts the ball on cell n, as if walked there.
  void place(int n) {
    b->current_pos = n;
    part("ball")->set_local_position(cell(n));
  }
  // Shows set s, as if the sets had turned to it.
  void use_set(int s) {
    b->current_category = s;
    for (int k = 1; k <= 4; ++k) b->die(k)->set_active(b->die(k)->get_component<Property>()->pro == s);
  }
  Swap_Move2_ludo* b = nullptr;
};

TEST_F(DiceBoard, TheBallWalksAndTheSetsTakeTurns) {
  open();
  EXPECT_EQ(shown_dice(), (Ints{1, 3}));
  EXPECT_EQ(ball(), cell(1));
  tap_part("b3");
  EXPECT_TRUE(glow());
  EXPECT_TRUE(log::contains("old_pos............h4"));
  EXPECT_TRUE(log::contains("This is a currect position"));
  h.run_seconds(0.3f);
  EXPECT_NE(ball(), cell(4));  // one cell at a time
  h.run_seconds(0.4f);
  EXPECT_EQ(ball(), cell(4));
  EXPECT_FALSE(glow());
  EXPECT_TRUE(log::contains("current_category...............2"));
  EXPECT_EQ(shown_dice(), (Ints{2, 4}));
  roll(2);
  EXPECT_EQ(b->current_pos, 6);
  EXPECT_EQ(shown_dice(), (Ints{1, 3}));
}

TEST_F(DiceBoard, AWalkEndingOnAJumpMovesOnOnceAndPassingOneIgnoresIt) {
  open();
  place(2);
  roll(1);  // onto 3, a jump of 8
  EXPECT_EQ(b->current_pos, 11);
  EXPECT_EQ(ball(), cell(11));
  place(1);
  roll(4);  // over 3 onto 5
  EXPECT_EQ(b->current_pos, 5);
  EXPECT_EQ(ball(), cell(5));
  place(12);
  roll(1);  // onto 13, a jump of 6 onto 19, itself a jump: no chain
  EXPECT_EQ(b->jump_of(19), 4);
  EXPECT_EQ(b->current_pos, 19);
  EXPECT_EQ(ball(), cell(19));
}

TEST_F(DiceBoard, TapsWaitUntilTheMoveHasEnded) {
  open();
  place(2);
  tap_part("b1");  // onto 3, the jump to 11 ends 1 s after the tap
  h.run_seconds(0.7f);
  EXPECT_EQ(shown_dice(), (Ints{2, 4}));
  tap_part("b2");  // too early: the ball is still flying
  EXPECT_EQ(b->current_pos, 11);
  h.run_seconds(0.4f);
  EXPECT_EQ(ball(), cell(11));
  roll(2);
  EXPECT_EQ(b->current_pos, 13 + 6);
}

TEST_F(DiceBoard, AnExactLandingSolvesAndAnOvershootStartsOver) {
  open();
  place(22);
  use_set(1);
  tap_part("b4");  // 26: back to 1 with set 2
  EXPECT_EQ(b->current_pos, 1);
  EXPECT_EQ(shown_dice(), (Ints{1, 3}));
  h.run_seconds(0.35f);
  EXPECT_EQ(ball(), cell(1));
  EXPECT_FALSE(glow());
  place(23);
  roll(3, 0.35f);  // 26 too
  EXPECT_EQ(b->current_pos, 1);
  place(23);
  tap_part("b1");  // 24, a jump back of 10
  h.run_seconds(1.1f);
  EXPECT_EQ(b->current_pos, 14);
  // From 23 the die 2 lands on 25: the success 0.6 s after the tap, no set change.
  place(23);
  tap_part("b2");
  h.run_seconds(0.5f);
  EXPECT_EQ(log::count("sucesss"), 0u);
  h.run_seconds(0.15f);
  EXPECT_TRUE(log::contains("puzzle done................."));
  EXPECT_EQ(shown_dice(), (Ints{2, 4}));
  EXPECT_TRUE(glow());
  expect_solved_and_handed_over();
}

TEST_F(DiceBoard, AJumpOntoTheGoalSolves) {
  open_with({{20, "5"}});
  place(18);
  use_set(1);
  roll(2, 0.65f);
  EXPECT_EQ(b->current_pos, 25);
  EXPECT_EQ(log::count("sucesss"), 1u);
  // A die tap after the success is not taken.
  tap_part("b4");
  EXPECT_EQ(b->current_pos, 25);
}

TEST_F(DiceBoard, CellIdsThatAreNoJumpsAreLogged) {
  open_with({{5, "x1"}, {6, "30"}, {7, "1"}});
  EXPECT_TRUE(log::contains("bg/h5 id \"x1\" is no jump", LogLevel::Error));
  EXPECT_TRUE(log::contains("bg/h6 jumps to 36, off the track", LogLevel::Error));
  EXPECT_EQ(b->jump_of(5), 0);
  EXPECT_EQ(b->jump_of(6), 0);
  EXPECT_EQ(b->jump_of(7), 0);
  EXPECT_EQ(b->jump_of(9), -5);
  place(3);
  roll(3);  // onto 6
  EXPECT_EQ(b->current_pos, 6);
}

TEST_F(DiceBoard, AnItemCloseUpKeepsTheGameAndClosingResetsIt) {
  open();
  roll(3);
  roll(4);  // 4 + 4 = 8
  EXPECT_EQ(b->current_pos, 8);
  Global::inner_open = true;
  obj(view(1))->set_active(false);
  h.step();
  Global::inner_open = false;
  obj(view(1))->set_active(true);
  h.step(2);
  EXPECT_EQ(b->current_pos, 8);
  EXPECT_EQ(shown_dice(), (Ints{1, 3}));
  tap_part("b1");  // onto 9, a jump back to 4, cut short by the close button
  h.run_seconds(0.55f);
  tap_now("Canvas/zoom_container/zoom_close");
  h.run_seconds(1.0f);
  EXPECT_FALSE(shown(view(1)));
  EXPECT_EQ(b->current_pos, 1);
  EXPECT_EQ(ball(), cell(1));
  EXPECT_FALSE(glow());
  EXPECT_EQ(shown_dice(), (Ints{1, 3}));
  tap(kHotspot);
  h.step(2);
  EXPECT_TRUE(b->move);
  roll(1);
  EXPECT_EQ(b->current_pos, 2);
  // Closed while a move's glow is on: the reset puts it out.
  tap_part("b1");
  h.run_seconds(0.2f);
  ASSERT_TRUE(glow());
  tap_now("Canvas/zoom_container/zoom_close");
  EXPECT_FALSE(shown(view(1)));
  EXPECT_FALSE(glow());
}

TEST_F(DiceBoard, TheSkipHasNoCoinTest) {
  open();
  Global::Skip_need_Coin = 5;
  Global::Coin = 0;
  tap_now("Canvas/Menu/skip");
  EXPECT_FALSE(b->move);
  EXPECT_FALSE(Global::mouse_enabled);
  h.run_seconds(0.1f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_FALSE(log::contains("Low..Coin"));
}

TEST_F(DiceBoard, SolvesItsSceneByTaps) {
  open();
  const Ints rolls = dice_rolls(*b);
  ASSERT_FALSE(rolls.empty());
  for (std::size_t i = 0; i < rolls.size(); ++i) {
    ASSERT_EQ(log::count("sucesss"), 0u) << "before roll " << i;
    ASSERT_TRUE(b->die(rolls[i])->active_self()) << "roll " << i;
    roll(rolls[i], i + 1 < rolls.size() ? 1.1f : 0.65f);
  }
  EXPECT_EQ(b->current_pos, b->ans);
  expect_solved_and_handed_over();
}

TEST_F(DiceBoard, ADestroyedTrackCellOrDieReadsAsGone) {
  open();
  h.world().destroy_immediate(part("bg/h2"));
  h.world().destroy_immediate(part("b2"));
  EXPECT_EQ(b->track(2), nullptr);
  EXPECT_EQ(b->die(2), nullptr);
  roll(3);  // past the missing cell onto 4
  EXPECT_EQ(b->current_pos, 4);
  EXPECT_EQ(ball(), cell(4));
  EXPECT_FALSE(log::contains("old_pos............h2"));
}

}  // namespace
}  // namespace er::test
