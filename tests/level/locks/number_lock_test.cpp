// The code lock in each of its modes, its two fixed rules, the skip and the
// clue gate, the hand-over to the room, and its reset and keep.
#include "level/locks/number_lock.h"
#include "platform/draw/ui.h"
#include "tests/level/rooms_fixture.h"

namespace er::test {
namespace {

using G = Global;

class LocksTest : public RoomsTest {
 protected:
  void start_level() {
    restart(true);
    remove_from_disk(data_file("locks_test"));
    play("locks/locks.json");
  }
  // Opens view k from its hotspot, its clue seen unless told otherwise.
  void open_lock(int k, bool clue = true) {
    G::seen_arr[k] = clue;
    tap("Canvas/Bg1/zoom" + std::to_string(k));
    ASSERT_TRUE(shown(view(k)));
  }
  NumberLock& lock(int k) { return *obj(view(k))->get_component<NumberLock>(); }
  // Presses piece i of the open view `times` times, each followed by its check.
  void press_piece(int i, int times = 1, float wait = 0.25f) {
    for (int n = 0; n < times; ++n) {
      tap_now(view(G::current_zoom) + "/b" + std::to_string(i));
      h.run_seconds(wait);
    }
  }
  void run_until(double t0, double t) {
    while (h.world().time().time - t0 < t) h.step();
  }
  float loader_fill() { return obj(view(1) + "/bg/loader")->get_component<Image>()->fill_amount; }
  bool pressed_look(int i) { return obj(view(1) + "/b" + std::to_string(i) + "/bot")->active_self(); }
  int face_shown(int k, int i) {
    GameObject* b = obj(view(k) + "/b" + std::to_string(i));
    int shown_face = -1;
    for (std::size_t f = 0; f < b->child_count(); ++f)
      if (b->child(f)->active_self()) shown_face = shown_face < 0 ? static_cast<int>(f) : 99;
    return shown_face;
  }
  // The view was solved and handed over: flag, progress, view closed.
  bool opened(int k) { return G::code_arr[k] && !shown(view(k)) && !G::zoom; }
};

TEST_F(LocksTest, OrderModeWithTheLoaderBar) {
  start_level();
  open_lock(1);
  press_piece(2, 1, 0.8f);
  press_piece(4, 1, 0.8f);
  EXPECT_EQ(lock(1).val_get_arr, (std::vector<std::string>{"2", "4"}));
  EXPECT_FLOAT_EQ(loader_fill(), 2.0f / 3.0f);
  EXPECT_TRUE(pressed_look(2) && pressed_look(4));
  EXPECT_TRUE(G::mouse_enabled);

  // A wrong press: nothing pressed, the bar back at 0 and kept there.
  press_piece(3, 1, 0.8f);
  EXPECT_TRUE(lock(1).val_get_arr.empty());
  EXPECT_FALSE(pressed_look(2) || pressed_look(3) || pressed_look(4));
  EXPECT_EQ(loader_fill(), 0.0f);
  EXPECT_TRUE(G::mouse_enabled);

  press_piece(2, 1, 0.8f);
  press_piece(4, 1, 0.8f);
  tap_now(view(1) + "/b1");
  const double t0 = h.world().time().time;
  run_until(t0, 0.25);
  EXPECT_TRUE(G::code_arr[1]);
  EXPECT_TRUE(read_record("locks_test")->code_arr[1]);
  EXPECT_FALSE(G::mouse_enabled);
  EXPECT_TRUE(shown(view(1)));
  // Closed 0.5 s after the success, with no door sound.
  quiet();
  run_until(t0, 0.65);
  EXPECT_TRUE(shown(view(1)));
  run_until(t0, 0.75);
  EXPECT_TRUE(opened(1));
  EXPECT_TRUE(G::mouse_enabled);
  EXPECT_EQ(G::progress_count, 1);
  EXPECT_FALSE(playing("Dooropen_snd"));
  EXPECT_TRUE(log::contains("sucessss...zoom...1"));
}

TEST_F(LocksTest, OrderModeDropsEveryPressWhileTheClueIsUnseen) {
  start_level();
  open_lock(1, false);
  for (int i : {2, 4, 1}) press_piece(i, 1, 0.8f);
  EXPECT_TRUE(log::contains("Please Watch hint...1", LogLevel::Error));
  EXPECT_TRUE(lock(1).val_get_arr.empty());
  EXPECT_FALSE(G::code_arr[1]);
  EXPECT_TRUE(G::mouse_enabled);
}

// Each mode: the presses, the code text after them, and whether the lock opens.
TEST_F(LocksTest, EachModeBuildsItsCodeText) {
  struct Press {
    int piece, times;
  };
  struct ModeCase {
    const char* name;
    int view;
    std::vector<Press> presses;
    std::string code;
    bool opens;
  };
  const std::vector<ModeCase> cases = {
      {"count", 2, {{1, 2}, {2, 1}}, "2,1,", true},
      {"count, wrong", 2, {{1, 1}, {2, 2}}, "1,2,", false},
      {"dial from 0", 3, {{1, 1}}, "90,180,0,", true},
      {"dial round", 3, {{2, 1}, {1, 4}}, "0,90,0,", false},
      {"dial with a stop", 3, {{2, 1}, {1, 1}}, "90,90,0,", false},
      {"dial with a stop, past it", 3, {{2, 3}, {1, 1}}, "90,90,0,", false},
      {"dial counted as 0", 3, {{3, 3}, {1, 1}}, "90,180,0,", true},
      {"digit wheel", 4, {{1, 1}, {2, 3}}, "1,3,", true},
      {"digit wheel round", 4, {{2, 4}, {1, 5}}, "1,0,", false},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    start_level();
    open_lock(c.view);
    for (const Press& p : c.presses) press_piece(p.piece, p.times);
    EXPECT_EQ(lock(c.view).code_text(), c.code);
    h.run_seconds(0.6f);
    EXPECT_EQ(opened(c.view), c.opens);
    EXPECT_TRUE(G::mouse_enabled);
  }
}

TEST_F(LocksTest, DialTurnsToItsValueAndJumpsAtItsStop) {
  start_level();
  open_lock(3);
  GameObject* b2 = obj(view(3) + "/b2");
  std::vector<int> values;
  std::vector<int> angles;
  for (int n = 0; n < 3; ++n) {
    press_piece(2);
    values.push_back(lock(3).val_arr[2]);
    angles.push_back(static_cast<int>(std::nearbyint(b2->local_euler_angles().z)) % 360);
  }
  EXPECT_EQ(values, (std::vector<int>{90, 180, 90}));
  EXPECT_EQ(angles, (std::vector<int>{90, 180, 90}));
}

TEST_F(LocksTest, DigitRollChecksAfterTheRoll) {
  start_level();
  open_lock(5);
  tap_now(view(5) + "/b1");
  double t0 = h.world().time().time;
  run_until(t0, 0.15);
  EXPECT_EQ(face_shown(5, 1), 99);  // both faces while the new one rolls in
  run_until(t0, 0.25);
  EXPECT_EQ(face_shown(5, 1), 1);
  EXPECT_FALSE(G::mouse_enabled);
  run_until(t0, 0.45);
  EXPECT_TRUE(G::mouse_enabled);  // the check: wrong code, input back
  run_until(t0, 0.55);
  EXPECT_EQ(obj(view(5) + "/b1/1")->local_position().y, 0.0f);

  tap_now(view(5) + "/b1");
  t0 = h.world().time().time;
  run_until(t0, 0.35);
  EXPECT_FALSE(G::code_arr[5]);
  run_until(t0, 0.45);
  EXPECT_TRUE(G::code_arr[5]);
}

TEST_F(LocksTest, FixedRulesOpenWithoutTheAnswer) {
  // View 101: the seven sums, its answer empty.
  start_level();
  open_lock(101);
  const std::vector<int> sums_101 = {1, 2, 3, 2, 2, 3, 5, 1, 2, 5, 3, 1};
  for (int i = 0; i < 11; ++i) press_piece(i + 1, sums_101[static_cast<std::size_t>(i)]);
  EXPECT_FALSE(G::code_arr[101]);
  press_piece(12, 1, 0.8f);
  EXPECT_TRUE(opened(101));

  // The grid rule with side 3: every row and column sums to 5.
  start_level();
  open_lock(6);
  const std::vector<int> grid = {1, 2, 2, 2, 2, 1, 2, 1, 2};
  for (int i = 0; i < 9; ++i) press_piece(i + 1, grid[static_cast<std::size_t>(i)]);
  h.run_seconds(0.6f);
  EXPECT_TRUE(opened(6));

  // A side outside 1 to 9 turns the rule off.
  start_level();
  open_lock(8);
  EXPECT_TRUE(log::contains("grid side -1 is outside 1 to 9", LogLevel::Error));
  press_piece(1, 4);
  h.run_seconds(0.6f);
  EXPECT_FALSE(G::code_arr[8]);
  press_piece(1, 1, 0.8f);
  EXPECT_TRUE(opened(8));
}

TEST_F(LocksTest, SkipWithAndWithoutTheGate) {
  // The gate holds: the skip button shows and a tap on it opens the lock.
  start_level();
  G::door_arr[1] = true;
  G::inv_arr = {0, 0, 0, 0, 0, 4};
  open_lock(9);
  h.run_seconds(0.5f);
  EXPECT_FLOAT_EQ(obj("Canvas/skip")->local_position().x, -600.0f);
  tap_now("Canvas/skip");
  for (int i = 0; i < 60 && !G::code_arr[9]; ++i) h.step();
  ASSERT_TRUE(G::code_arr[9]);
  // The save of the solve holds the further clue too.
  EXPECT_TRUE(read_record("locks_test")->code_arr[9]);
  EXPECT_TRUE(read_record("locks_test")->seen_arr[30]);
  h.run_seconds(0.8f);
  EXPECT_TRUE(opened(9));
  EXPECT_TRUE(G::seen_arr[30]);
  EXPECT_EQ(G::progress_count, 1);
  h.run_seconds(0.6f);
  EXPECT_EQ(G::inv_arr, (std::vector<int>{0, 0, 0, 0, 0}));

  // A second skip after the solve does nothing more.
  lock(9).skip_fun();
  h.run_seconds(0.8f);
  EXPECT_EQ(G::progress_count, 1);

  // need_conditions fails: the button stays hidden; a skip is refused at the
  // gate, gives input back, and stays in force for the next press.
  start_level();
  open_lock(9);
  h.run_seconds(0.5f);
  EXPECT_FLOAT_EQ(obj("Canvas/skip")->local_position().x, -700.0f);
  lock(9).skip_fun();
  h.run_seconds(0.25f);
  EXPECT_TRUE(log::contains("FalsePlease Watch Hint....9", LogLevel::Error));
  EXPECT_FALSE(G::code_arr[9]);
  EXPECT_TRUE(G::mouse_enabled);
  EXPECT_TRUE(lock(9).skip_val);
  G::door_arr[1] = true;
  press_piece(1, 1, 0.8f);
  EXPECT_TRUE(opened(9));

  // Coins short of the price: the alert, no skip.
  start_level();
  open_lock(2);
  G::Skip_need_Coin = 5;
  lock(2).skip_fun();
  h.run_seconds(0.3f);
  EXPECT_FALSE(lock(2).skip_val);
  EXPECT_TRUE(log::contains("Low..Coin"));
}

TEST_F(LocksTest, ClosingResetsCoveringKeeps) {
  start_level();
  open_lock(1);
  press_piece(2, 1, 0.8f);
  // A nested view on top keeps the entry and the bar.
  tap(view(1) + "/zoom7");
  ASSERT_TRUE(shown(view(7)));
  tap("Canvas/zoom_container/zoom_close");
  ASSERT_TRUE(shown(view(1)));
  EXPECT_EQ(lock(1).val_get_arr, (std::vector<std::string>{"2"}));
  EXPECT_TRUE(pressed_look(2));
  EXPECT_FLOAT_EQ(loader_fill(), 1.0f / 3.0f);
  // Closing the view resets it, and it reopens as recorded.
  tap("Canvas/zoom_container/zoom_close");
  EXPECT_FALSE(shown(view(1)));
  EXPECT_TRUE(lock(1).val_get_arr.empty());
  EXPECT_FALSE(pressed_look(2));
  EXPECT_EQ(loader_fill(), 0.0f);

  // A dial closed in the middle of its turn, a wheel in the middle of its
  // roll (input is off then, so the close comes from elsewhere).
  open_lock(3);
  tap_now(view(3) + "/b1");
  Zoom_Touch::close_step(*hub);
  h.run_seconds(0.3f);
  EXPECT_TRUE(G::mouse_enabled);
  EXPECT_EQ(lock(3).code_text(), "0,180,0,");
  EXPECT_FLOAT_EQ(obj(view(3) + "/b1")->local_euler_angles().z, 0.0f);
  EXPECT_FLOAT_EQ(obj(view(3) + "/b1")->local_scale().x, 1.0f);
  open_lock(5);
  tap_now(view(5) + "/b1");
  Zoom_Touch::close_step(*hub);
  h.run_seconds(0.5f);
  EXPECT_EQ(face_shown(5, 1), 0);
  EXPECT_EQ(lock(5).val_arr[1], 0);
  EXPECT_TRUE(G::mouse_enabled);
  open_lock(5);
  EXPECT_EQ(obj(view(5) + "/b1/0")->local_position().y, 0.0f);
}

}  // namespace
}  // namespace er::test
