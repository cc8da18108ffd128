// The light locks. The watch-and-repeat lock: a replay's timing, entries
// right and wrong, presses refused during a replay, a close cutting a replay
// short, an item close-up keeping everything, the skip. The lamp switch
// lock: lamps in strict and in any order, the clue, a close and a reopen
// keeping the lit lamps, a close while a lamp's check is on its way, a
// replayed level, the set-up's limits. Then every copy solved by taps in its
// own view scene.
#include <gtest/gtest.h>

#include <set>

#include "level/hub/property.h"
#include "puzzles/light_locks/light_locks.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"

namespace er::test {
namespace {

constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";
constexpr const char* kL2 = "Light_Order_G1_L2";
constexpr const char* kSwitches = "click_lock_pz_G1_L16";

// Buttons and switches count from 1, so button(4) ends in "/b4". The path is fixed to the board in
// zoom1; a test with a second board has to spell out that board's path itself.
std::string button(int i) { return std::string(kBoard) + "/b" + std::to_string(i); }

// ------------------------------------------------------------ watch and repeat

TEST(LightOrderCopies, CarryTheirButtonCountsAndSequences) {
  using S = LightSequence;
  // Most copies share these two sequences; rows that differ spell theirs out. In the data, lamp
  // 1's sequence sits at glow_Arr[1] and lamp 2's at glow_Arr[2], so a lamp's number is its index.
  const S one{5, 7, 9, 6, 8, 3}, two{4, 1, 2, 6, 8, 9};
  struct Row {
    const char* level;
    int total;
    S first, second;
  } rows[] = {
      {"_G1_L2", 17, one, two},
      {"_G1_L3", 13, one, two},
      {"_G1_L4", 18, one, two},
      {"_G1_L7", 15, one, two},
      {"_G1_L20", 16, {15, 7, 9, 16, 8, 13}, {4, 11, 12, 6, 8, 9}},
      {"_G3_L4", 10, one, two},
      {"_G1_L14", 14, {5, 7, 9, 6, 8, 13}, {4, 1, 2, 6, 12, 9}},
      {"_G1_L15", 11, one, {4, 1, 2, 6, 8, 11}},
      {"_G4_L6", 10, one, two},
      {"_G5_L6", 20, {11, 12, 3, 14, 5, 16}, {14, 11, 20, 6, 18, 9}},
      {"_G8_L3", 9, one, two},
  };
  // The equal size together with the lookup by name below makes the match one to one: a copy added
  // to the data without a row here fails.
  ASSERT_EQ(light_order_copies().size(), std::size(rows));
  for (const Row& r : rows) {
    const std::string name = std::string("Light_Order") + r.level;
    const auto it = std::find_if(light_order_copies().begin(), light_order_copies().end(),
                                 [&](const LightOrderData& d) { return d.name == name; });
    // Has to stop the test, since the checks after it dereference the iterator.
    ASSERT_NE(it, light_order_copies().end()) << name;
    EXPECT_EQ(it->total_objects, r.total) << name;
    EXPECT_EQ(it->glow_Arr[1], r.first) << name;
    EXPECT_EQ(it->glow_Arr[2], r.second) << name;
    EXPECT_TRUE(light_order_faults(*it).empty()) << name;
  }
  LightOrderData bad = light_order_copies().front();
  bad.total_objects = 8;  // button 9 of both sequences is gone
  EXPECT_EQ(light_order_faults(bad).size(), 2u);
}

// The small level with both kinds registered.
class LockScene : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_light_lock_components();
    // A frame is about 0.033 s, so waits such as 6.05 s or 0.55 s pass their 6 s or 0.5 s mark by
    // more than one frame.
    h.set_dt(1.0f / 30.0f);
  }
};

// Plays the watch-and-repeat lock by taps on a small level. open() comes first in every test,
// because replay, press, lit and seq work on the board it finds.
class LightOrderRules : public LockScene {
 protected:
  Light_Order* open(const std::string& copy = kL2) {
    // The component is looked up again on each open, since a test that calls fresh() and opens
    // once more gets a new board and the old pointer must not be used.
    load_level(view_board(copy));
    open_view(1);
    b = find(kBoard)->get_component<Light_Order>();
    EXPECT_NE(b, nullptr);
    return b;
  }
  // A replay, then time for it to end.
  void replay(int lamp) {
    // Tapping "on" plus the lamp's number selects that lamp and starts its replay. Six buttons at
    // one second each make 6 s; the extra 0.05 s is more than a frame, so input is back when this
    // returns.
    tap(std::string(kBoard) + "/on" + std::to_string(lamp));
    run(6.05f);
  }
  void press(const std::vector<int>& buttons) {
    for (int i : buttons) tap(button(i));
  }
  void press(const LightSequence& s) { press(std::vector<int>(s.begin(), s.end())); }
  // Gives calls such as press({5, 7}) an exact match, which overload resolution prefers to
  // building a vector or a LightSequence from the braces.
  void press(std::initializer_list<int> s) { press(std::vector<int>(s)); }
  // Collects the numbers of the buttons whose glow is above zero, so a test compares the whole
  // board at once and a stray glow fails too.
  std::set<int> lit() {
    std::set<int> out;
    for (int i = 1; i <= b->total_objects; ++i)
      if (b->glow(i) > 0) out.insert(i);
    return out;
  }
  const LightSequence& seq(int lamp) { return b->data().glow_Arr[static_cast<std::size_t>(lamp)]; }

  // Null until open() has run.
  Light_Order* b = nullptr;
};

TEST_F(LightOrderRules, AReplayLightsItsSixButtonsInTurnAndGivesInputBackAtSixSeconds) {
  open();
  for (int i = 1; i <= b->total_objects; ++i) {
    // The number and the id on each button's Property are put there by the set-up: tests that
    // press buttons depend on val being the button's own number.
    EXPECT_EQ(b->button(i)->get_component<Property>()->val, i);
    EXPECT_EQ(b->button(i)->get_component<Property>()->id, "button");
  }
  tap(std::string(kBoard) + "/on1");
  // Set one frame back from the time after the tap, so the moments below are counted from there.
  const double start = now() - h.dt();
  EXPECT_FALSE(b->move);
  EXPECT_EQ(b->current_num, 1);
  // Mid-way through each half second, only the button of that place glows.
  for (int k = 0; k < kSequenceLength; ++k) {
    // Two samples per button, away from the changes at the full seconds. For k = 2 they fall at
    // 2.25 s and 2.75 s, and both must show only the third button of lamp 1, which is 9.
    for (float at : {0.25f, 0.75f}) {
      while (now() < start + k + at) h.step();
      EXPECT_EQ(lit(), (std::set<int>{seq(1)[static_cast<std::size_t>(k)]})) << k << " " << at;
    }
  }
  expect_moments(start, {{6.0f, "input back", [&] { return b->move; }}});
  // The last glow is looked at one frame after input has come back, not in the same frame.
  h.step();
  EXPECT_TRUE(lit().empty());
}

TEST_F(LightOrderRules, PressesDuringAReplayDoNothing) {
  open();
  tap(std::string(kBoard) + "/on1");
  run(1.0f);
  // Button 4 is not in lamp 1's sequence 5, 7, 9, 6, 8, 3, so a glow on it could only come from
  // this press and not from the replay.
  tap(button(4));
  tap(std::string(kBoard) + "/on2");
  find("Canvas/Menu/skip")->set_active(true);
  tap("Canvas/Menu/skip");
  EXPECT_EQ(b->current_num, 1);
  EXPECT_TRUE(b->click_arr1.empty());
  EXPECT_FALSE(b->skip_val);
  // An accepted skip turns mouse_enabled off at once, so finding it still on shows that the skip
  // was refused and not merely delayed.
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_EQ(b->glow(4), 0.0f);
  run(5.0f);
  EXPECT_TRUE(b->move);
  // The full sequence lights the lamp only if the refused presses left nothing behind in the
  // entry.
  press(seq(1));
  EXPECT_TRUE(b->green(1));
}

TEST_F(LightOrderRules, EntriesFollowTheSelectedLampsSequence) {
  open();
  // Before any replay a press does nothing, not even a glow.
  tap(button(5));
  EXPECT_TRUE(lit().empty());
  // A replay of lamp 2 mid-way through lamp 1's entry starts afresh.
  replay(1);
  // The first two buttons of lamp 1's sequence: right presses stay lit while the entry goes on.
  press({5, 7});
  EXPECT_EQ(lit(), (std::set<int>{5, 7}));
  tap(std::string(kBoard) + "/on2");
  EXPECT_TRUE(b->click_arr1.empty());
  EXPECT_EQ(b->current_num, 2);
  EXPECT_FALSE(b->move);
  run(6.05f);
  // A wrong fourth button darkens all and empties the entry; the whole
  // sequence again, with no replay, lights the lamp.
  press({4, 1, 2, 7});
  // Lamp 2 wants 4, 1, 2, 6, so the 7 is wrong in fourth place. The lamp stays selected, which is
  // why the sequence can be entered again directly.
  EXPECT_TRUE(lit().empty());
  EXPECT_TRUE(b->click_arr2.empty());
  press(seq(2));
  EXPECT_TRUE(b->green(2));
  EXPECT_FALSE(find(std::string(kBoard) + "/light2/red")->active_self());
  EXPECT_TRUE(lit().empty());
  // The finished entry is kept, not emptied. The size of 6 checked further down relies on this to
  // show that later presses add nothing.
  EXPECT_EQ(b->click_arr2, std::vector<int>(seq(2).begin(), seq(2).end()));
  // A green lamp is not replayed; presses now glow and record nothing.
  tap(std::string(kBoard) + "/on2");
  EXPECT_TRUE(b->move);
  EXPECT_EQ(b->current_num, 2);
  // Lamp 2 is still the selected one but already green, so these presses have no entry to go to;
  // neither lamp's list may change.
  press({3, 9});
  EXPECT_EQ(lit(), (std::set<int>{3, 9}));
  EXPECT_EQ(b->click_arr2.size(), 6u);
  EXPECT_TRUE(b->click_arr1.empty());
  EXPECT_EQ(log::count("sucesss"), 0u);
}

TEST_F(LightOrderRules, EitherLampGreenSecondSolvesAndTheDoorOpensAThirdOfASecondLater) {
  for (int first : {1, 2}) {
    SCOPED_TRACE(first);
    if (first == 2) fresh();
    open();
    // Gives the other lamp: 3 - 1 = 2 and 3 - 2 = 1.
    const int second = 3 - first;
    replay(first);
    press(seq(first));
    EXPECT_TRUE(b->green(first));
    EXPECT_FALSE(b->green(second));
    replay(second);
    press(seq(second));
    // Taken right after the sixth press, as the 0.3 s to the hand-over run from the success, which
    // that press brings about in the same step.
    const double start = now() - h.dt();
    EXPECT_EQ(log::count("sucesss"), 1u);
    EXPECT_TRUE(Global::code_arr[1]);
    // Presses between success and the hand-over are refused.
    tap(button(4));
    EXPECT_EQ(b->glow(4), 0.0f);
    expect_moments(start, {{0.3f, "handed over", [] { return FakeZoomTouch::calls.size() == 1; }}});
    EXPECT_TRUE(played("Dooropen_snd"));
    EXPECT_FALSE(view(1)->active_self());
    ASSERT_TRUE(saved().has_value());
    EXPECT_TRUE(saved()->code_arr[1]);
  }
}

// Closed to the room, or left by a step back to the view it was opened
// from: the lock reopens red and dark with its lamp still selected.
TEST_F(LightOrderRules, AClosedViewReopensRedAndDarkWithItsLampStillSelected) {
  // Both ways of leaving must reset the lock alike. They differ in the hub's state: after a step
  // back Global::zoom is still set, because another view is showing.
  for (bool step_back : {false, true}) {
    SCOPED_TRACE(step_back ? "stepped back" : "closed");
    fresh();
    open();
    replay(1);
    press(seq(1));
    // A replay of lamp 2 cut short by the close.
    tap(std::string(kBoard) + "/on2");
    // 2.2 s is inside the third button's second, so a glow is certain to be on when the view goes
    // away; the assertion after it makes sure of that.
    run(2.2f);
    ASSERT_FALSE(lit().empty());
    if (step_back) {
      // Builds the step back by hand: view 2 becomes the current one and takes the place of view
      // 1, without a return to the room.
      Global::zoom_arr = {2};
      Global::current_zoom = 2;
      view(1)->set_active(false);
      view(2)->set_active(true);
      h.step();
      ASSERT_TRUE(Global::zoom);
    } else {
      close_view();
    }
    EXPECT_TRUE(lit().empty());
    EXPECT_FALSE(b->green(1));
    EXPECT_TRUE(find(std::string(kBoard) + "/light1/red")->active_self());
    EXPECT_TRUE(b->click_arr1.empty());
    open_view(1, step_back);
    EXPECT_TRUE(b->move);
    EXPECT_EQ(b->current_num, 2);
    // As long as a whole replay would take: the one cut short must neither resume nor leave a late
    // glow.
    run(6.0f);
    EXPECT_TRUE(lit().empty());
    // Lamp 2's sequence without a replay; lamp 1 again after its own.
    press(seq(2));
    EXPECT_TRUE(b->green(2));
    // Lamp 2 was still selected and needed no replay, but lamp 1 has to be selected by its own
    // tap, and that always brings a replay while it is red.
    replay(1);
    press(seq(1));
    EXPECT_EQ(log::count("sucesss"), 1u);
  }
}

TEST_F(LightOrderRules, AnItemCloseUpKeepsLampsGlowsEntriesAndTheReplay) {
  open();
  replay(2);
  press(seq(2));
  replay(1);
  press({5, 7});
  // In contrast to a close, covering the view resets nothing: the green lamp, both glows and the
  // half-made entry are compared afterwards.
  cover();
  uncover();
  EXPECT_TRUE(b->green(2));
  EXPECT_EQ(lit(), (std::set<int>{5, 7}));
  EXPECT_EQ(b->click_arr1, (std::vector<int>{5, 7}));
  // A replay under the close-up plays on; input comes back at its end.
  tap(std::string(kBoard) + "/on1");
  run(1.0f);
  cover();
  // With the second before it this makes 6.2 s, so the replay reaches its end while the view is
  // still covered.
  run(5.2f);
  uncover();
  h.step(2);
  EXPECT_TRUE(b->move);
  EXPECT_TRUE(lit().empty());
  // All six are needed again: the new replay of lamp 1 emptied the entry that held 5 and 7.
  press(seq(1));
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(LightOrderRules, AnAcceptedSkipClosesTheViewFourTenthsOfASecondLater) {
  open();
  replay(1);
  press(seq(1));
  run(0.2f);
  // No test code switched the button on here, so this also shows that the open lock offers the
  // skip by itself.
  ASSERT_TRUE(find("Canvas/Menu/skip")->active_self());
  tap("Canvas/Menu/skip");
  const double start = now() - h.dt();
  EXPECT_FALSE(Global::mouse_enabled);
  expect_moments(start, {{0.1f, "solved", [] { return log::count("sucesss") == 1; }}});
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_TRUE(b->green(1));
  // The skip solves the level without completing the lamps: the one that was red stays red.
  EXPECT_FALSE(b->green(2));
  // Success comes at 0.1 s and the hand-over 0.3 s later, the same gap as after a solution by
  // presses.
  expect_moments(start, {{0.4f, "handed over", [] { return FakeZoomTouch::calls.size() == 1; }}});
}

// ------------------------------------------------------------ lamp switches

// A lock of `n` switches in a row and a lamp per pattern, dark.
Json switch_board(int n, const std::vector<std::string>& ans, Json fields, const std::string& cls = kSwitches) {
  Json kids = Json::array();
  // Switches stand 100 apart and are 80 wide, so neighbours do not overlap and a tap meets one
  // only. With three switches they are at x = -300, -200 and -100.
  for (int i = 1; i <= n; ++i)
    kids.push_back({{"name", "b" + std::to_string(i)},
                    {"position", {(i - 1) * 100 - 300, -100, 0}},
                    {"components", {{{"type", "SpriteRenderer"}, {"size", {80, 80}}, {"sorting_order", 24}}}},
                    {"children", {{{"name", "glow"}, {"active", false}}}}});
  // One lamp object per pattern, whatever total_lights says. They start inactive because a lamp
  // being active is what counts as lit.
  for (std::size_t i = 1; i <= ans.size(); ++i)
    kids.push_back({{"name", "light" + std::to_string(i)}, {"active", false}, {"position", {0, 100, 0}}});
  Json comp = {{"type", cls}, {"total_objects", n}, {"ans_arr", ans}};
  // Copied in last, so a test's fields override the defaults set just before.
  for (auto& [k, v] : fields.items()) comp[k] = v;
  return {{"name", "board"}, {"components", {comp}}, {"children", kids}};
}

// Plays the lamp switch lock by taps. A pattern has a digit and a comma for each switch, "1,0,1,"
// meaning 1 and 3 on; open() must run before the other helpers.
class SwitchRules : public LockScene {
 protected:
  click_lock_pz* open(const std::vector<std::string>& ans, Json fields = Json::object(), int n = 3) {
    // Lets lamps light without the clue unless a test asks for it, so most tests need not touch
    // seen_arr.
    if (!fields.contains("self_puzzle")) fields["self_puzzle"] = true;
    load_level(switch_board(n, ans, fields));
    open_view(1);
    b = find(kBoard)->get_component<click_lock_pz>();
    EXPECT_NE(b, nullptr);
    return b;
  }
  void flip(int i) { tap(button(i)); }
  // Flips the switches that differ from the pattern, from the first on.
  void show(const std::string& pattern) {
    // Switch i's digit is at index 2 * (i - 1): 0, 2 and 4 for three switches. Each flip is a real
    // press, so the lock also sees the patterns on the way, and a lamp lit by one of those would
    // make it refuse the remaining flips.
    for (int i = 1; i <= b->total_objects; ++i)
      if (b->on(i) != (pattern[static_cast<std::size_t>(2 * (i - 1))] == '1')) flip(i);
  }
  bool lamp_on(int i) { return b->lamp(i)->active_self(); }
  // Looks at both the stored state and the glow object, which could otherwise drift apart
  // unnoticed.
  bool all_off() {
    for (int i = 1; i <= b->total_objects; ++i)
      if (b->on(i) || b->switch_at(i)->find_child("glow")->active_self()) return false;
    return true;
  }

  click_lock_pz* b = nullptr;
};

TEST_F(SwitchRules, LampsLightInTheirOrderAndTheLastOpensTheLockAtItsCheck) {
  // Lamp 2's pattern is shown first on purpose. In strict order it lights nothing, and the
  // switches stay as they were set.
  open({"0,1,0,", "1,0,1,"}, {{"saw_another_hint", 2}});
  show("1,0,1,");
  EXPECT_FALSE(lamp_on(2));
  EXPECT_TRUE(log::contains("..return.."));
  EXPECT_TRUE(b->on(1) && b->on(3));
  // Starts from 1,0,1, so all three switches flip: 0,0,1, then 0,1,1, then 0,1,0. Only the last
  // state matches lamp 1.
  show("0,1,0,");
  EXPECT_TRUE(lamp_on(1));
  EXPECT_TRUE(b->solve_arr()[1]);
  EXPECT_TRUE(log::contains("ans..0,1,0,"));
  double start = now() - h.dt();
  // A press before the check does nothing.
  flip(1);
  EXPECT_FALSE(b->on(1));
  // Half a second after a lamp lights, its check turns the switches off and gives input back; the
  // lamp itself stays on.
  expect_moments(start, {{0.5f, "switches off", [&] { return all_off() && b->move; }}});
  EXPECT_TRUE(lamp_on(1));
  show("1,0,1,");
  EXPECT_TRUE(lamp_on(2));
  start = now() - h.dt();
  // For the last lamp the same check solves and hands over in one go, with no further delay in
  // between.
  expect_moments(start, {{0.5f, "solved and handed over", [] {
                            return log::count("sucesss") == 1 && FakeZoomTouch::calls.size() == 1;
                          }}});
  EXPECT_TRUE(played("Dooropen_snd"));
  EXPECT_EQ(FakeZoomTouch::calls[0].view, 1);
  EXPECT_FALSE(view(1)->active_self());
  EXPECT_TRUE(Global::code_arr[1]);
  // The entry comes from the field saw_another_hint, set to 2 when the board was opened.
  EXPECT_TRUE(Global::seen_arr[2]);
  ASSERT_TRUE(saved().has_value());
  EXPECT_TRUE(saved()->code_arr[1]);
}

TEST_F(SwitchRules, WhichLampAPatternLights) {
  // Zero can stand for a wait in the list of presses because switches are numbered from 1.
  constexpr int kWait = 0;  // let the lamp's check run
  struct Case {
    const char* what;
    std::vector<std::string> ans;
    Json fields;
    std::vector<int> presses;
    std::vector<int> lit;
    // Solved means that lamps 1 to total_lights are lit, not that so many lamps are lit. With
    // total_lights 1, lamp 2 alone does not solve; lamp 1 after it does.
    bool solved;
  } cases[] = {
      {"any order: lamp 2 first", {"1,0,0,", "0,1,0,"}, {{"solve_any_order", true}}, {2}, {2}, false},
      {"strict order: lamp 2 waits", {"1,0,0,", "0,1,0,"}, {}, {2}, {}, false},
      {"one pattern twice: the lower lamp first", {"1,0,0,", "1,0,0,"}, {}, {1, kWait, 1}, {1, 2}, true},
      {"a pattern without its final comma", {"1,0,0"}, {{"total_lights", 1}}, {1}, {}, false},
      {"a switch pressed twice is off", {"0,0,1,"}, {{"total_lights", 1}}, {1, 3, 1}, {1}, true},
      {"a lit lamp's pattern lights nothing", {"1,0,0,", "0,1,0,"}, {}, {1, kWait, 1}, {1}, false},
      {"a lamp beyond those needed", {"1,0,0,", "0,1,0,"}, {{"total_lights", 1}, {"solve_any_order", true}},
       {2, kWait}, {2}, false},
      {"then the needed one", {"1,0,0,", "0,1,0,"}, {{"total_lights", 1}, {"solve_any_order", true}},
       {2, kWait, 1}, {1, 2}, true},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!first) fresh();
    first = false;
    open(c.ans, c.fields);
    // A wait of 0.6 s passes the check at 0.5 s, which clears the switches. So in {1, kWait, 1}
    // the second press turns switch 1 on again and shows 1,0,0 anew, while in {1, 3, 1} it turns
    // it off and leaves 0,0,1.
    for (int p : c.presses)
      if (p == kWait)
        run(0.6f);
      else
        flip(p);
    run(0.6f);
    std::vector<int> lit;
    for (int i = 1; i <= static_cast<int>(c.ans.size()); ++i)
      if (lamp_on(i)) lit.push_back(i);
    EXPECT_EQ(lit, c.lit);
    EXPECT_EQ(log::count("sucesss"), c.solved ? 1u : 0u);
  }
}

TEST_F(SwitchRules, WithoutTheClueSwitchesFlipButNoLampLights) {
  // With self_puzzle off, the lamps depend on seen_arr[1], which is still false here.
  open({"1,1,0,"}, {{"self_puzzle", false}, {"total_lights", 1}});
  show("1,1,0,");
  EXPECT_TRUE(b->on(1) && b->on(2));
  run(0.6f);
  EXPECT_FALSE(lamp_on(1));
  Global::seen_arr[1] = true;
  // No lamp was lit, so no check cleared switches 1 and 2. Switch 3 on gives 1,1,1, which matches
  // nothing; off again, it gives 1,1,0 by a press made after the clue was seen.
  flip(3);
  EXPECT_FALSE(lamp_on(1));
  flip(3);
  EXPECT_TRUE(lamp_on(1));
  run(0.6f);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(SwitchRules, HidingTurnsTheSwitchesOffAndKeepsTheLitLamps) {
  open({"1,0,0,", "0,1,1,"});
  show("1,0,0,");
  run(0.6f);
  flip(2);
  // Here even an item close-up turns the switches off, unlike the watch-and-repeat lock, which
  // keeps its entry under one.
  cover();
  EXPECT_TRUE(all_off());
  uncover();
  flip(3);
  close_view();
  EXPECT_TRUE(all_off());
  open_view(1);
  EXPECT_TRUE(lamp_on(1));
  EXPECT_TRUE(b->move);
  // Lamp 1's pattern lights nothing more; lamp 1 still counts.
  flip(1);
  run(0.6f);
  // Still on after 0.6 s: a pattern whose lamp is already lit starts no check, and so nothing
  // clears the switch.
  EXPECT_TRUE(b->on(1));
  flip(1);
  show("0,1,1,");
  run(0.6f);
  // Only lamp 2 was lit after the reopening, so success proves that lamp 1's flag outlived both
  // hidings.
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(SwitchRules, AViewClosedWhileTheLastLampsCheckIsDueOpensOnceShownAgain) {
  // After 1 s the check has come due while the view was hidden; after 0.2 s, about 0.3 s from the
  // last press, it is still ahead.
  for (float reopen_after : {1.0f, 0.2f}) {
    SCOPED_TRACE(reopen_after);
    if (reopen_after < 1.0f) fresh();
    open({"1,0,0,", "0,1,0,"});
    show("1,0,0,");
    run(0.6f);
    show("0,1,0,");
    const double start = now() - h.dt();
    run(0.1f);
    close_view();
    run(reopen_after);
    // Nothing may be solved behind a closed view, even in the first pass, where the check's time
    // is long over.
    EXPECT_EQ(log::count("sucesss"), 0u);
    EXPECT_TRUE(FakeZoomTouch::calls.empty());
    open_view(1);
    // Presses wait for the check.
    EXPECT_FALSE(b->move);
    // Only the pass with the short wait gets in here; in the other the check is overdue and there
    // is no time left for a refused press.
    if (now() < start + 0.5) {
      flip(3);
      EXPECT_FALSE(b->on(3));
    }
    while (now() < start + 0.55) h.step();
    // When the check is overdue, the loop before this does not run at all, and these two frames
    // are the time in which it must take effect.
    h.step(2);
    EXPECT_EQ(log::count("sucesss"), 1u);
    ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
    EXPECT_EQ(FakeZoomTouch::calls[0].view, 1);
    EXPECT_TRUE(Global::code_arr[1]);
    EXPECT_FALSE(view(1)->active_self());
  }
}

TEST_F(SwitchRules, AnEarlierLampsCheckDueWhileHiddenGivesInputBackOnReopening) {
  open({"1,0,0,", "0,1,0,"});
  show("1,0,0,");
  close_view();
  run(1.0f);
  open_view(1);
  // The lamp was not the last one needed, so input is back directly on reopening, where a last
  // lamp would still hold it until its check.
  EXPECT_TRUE(b->move);
  EXPECT_TRUE(all_off());
  show("0,1,0,");
  run(0.6f);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(SwitchRules, AReplayedLevelStartsWithItsLampsDark) {
  open({"1,0,0,", "0,1,0,"});
  show("1,0,0,");
  run(0.6f);
  ASSERT_TRUE(b->solve_arr()[1]);
  // Unloads the level and loads it again in the same harness without fresh(), so lamp flags that
  // outlived the scene would show up in the second round.
  h.world().unload_all();
  h.step();
  open({"1,0,0,", "0,1,0,"});
  EXPECT_FALSE(b->solve_arr()[1]);
  EXPECT_FALSE(lamp_on(1));
  show("1,0,0,");
  EXPECT_TRUE(lamp_on(1));
  run(0.6f);
  show("0,1,0,");
  run(0.6f);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(SwitchRules, CopiesShareNoLampFlags) {
  const std::vector<std::string> ans = {"1,0,0,", "0,1,0,"};
  // Two different copies with equal patterns, side by side in zoom1 and zoom2: if they shared
  // flags, lamp 1 of the second would already count as lit.
  load_level(std::vector<Json>{switch_board(3, ans, {{"self_puzzle", true}}, "click_lock_pz_G5_L4"),
                               switch_board(3, ans, {{"self_puzzle", true}}, "click_lock_pz_G5_L7")});
  open_view(1);
  b = find(kBoard)->get_component<click_lock_pz>();
  show("1,0,0,");
  run(0.6f);
  ASSERT_TRUE(lamp_on(1));
  close_view();
  open_view(2);
  auto* other = find("Canvas/zoom_container/zoom2/board")->get_component<click_lock_pz>();
  EXPECT_FALSE(other->solve_arr()[1]);
  // Spelled out because flip() and button() reach only the board in zoom1.
  tap("Canvas/zoom_container/zoom2/board/b1");
  EXPECT_TRUE(other->lamp(1)->active_self());
}

TEST_F(SwitchRules, HasNoSkipAndLeavesTheSkipButtonAlone) {
  open({"1,0,0,", "0,1,0,"});
  // Switched on by the test: this lock neither hides the button on closing nor answers a tap on
  // it.
  find("Canvas/Menu/skip")->set_active(true);
  EXPECT_TRUE(find("Canvas/Menu/skip")->active_self());
  tap("Canvas/Menu/skip");
  run(0.6f);
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(b->move);
  close_view();
  EXPECT_TRUE(find("Canvas/Menu/skip")->active_self());
}

TEST_F(SwitchRules, SetUpNamesPatternsTheLockCannotUse) {
  std::vector<std::string> fifteen;
  // Fourteen fillers and one real pattern in fifteenth place. The fillers are all zeros, and
  // turning on switches 1 to 4 in turn never comes back to that, so no filler is matched on the
  // way.
  for (int i = 0; i < 15; ++i) fifteen.push_back(i == 14 ? "1,1,1,1," : "0,0,0,0,");
  struct Case {
    const char* what;
    std::vector<std::string> ans;
    int total_lights;
    const char* error;
  } cases[] = {
      {"more than 14 lamps", fifteen, 2, "15 lamp patterns: at most 14"},
      {"fewer patterns than lamps", {"1,0,0,0,"}, 2, "1 lamp patterns for 2 lamps"},
      {"too many lamps needed", {"1,0,0,0,"}, 15, "total_lights 15"},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!first) fresh();
    first = false;
    // Four switches, to fit the eight characters of these patterns; any order is allowed, so a
    // refusal cannot be put down to the order of the lamps.
    open(c.ans, {{"total_lights", c.total_lights}, {"solve_any_order", true}}, 4);
    EXPECT_TRUE(log::contains(c.error));
    // The fifteenth pattern lights nothing; nothing opens the lock.
    show(c.ans.back() == "1,1,1,1," ? "1,1,1,1," : c.ans.front());
    run(0.6f);
    // Only the first case's board has a fifteenth lamp, hence the null check.
    EXPECT_FALSE(b->lamp(15) && b->lamp(15)->active_self());
    EXPECT_EQ(log::count("sucesss"), 0u);
  }
}

// ------------------------------------------------------------ the copies

using CopyScene = KindViewWithParam<register_light_lock_components, std::string>;
using LightOrderCopy = CopyScene;
using SwitchCopy = CopyScene;

TEST_P(LightOrderCopy, SolvesByTapsInItsOwnScene) {
  open_copy(GetParam());
  auto* b = board_as<Light_Order>();
  ASSERT_NE(b, nullptr);
  for (int lamp : {1, 2}) {
    SCOPED_TRACE(lamp);
    tap_part("on" + std::to_string(lamp));
    // Shows that the tap did start a replay; otherwise the wait after it would pass for nothing
    // and the presses would be refused.
    ASSERT_FALSE(b->move);
    h.run_seconds(6.05f);
    ASSERT_TRUE(b->move);
    // The sequence is read from the copy's own data, so the same test fits each copy, however many
    // buttons it has.
    for (int i : b->data().glow_Arr[static_cast<std::size_t>(lamp)]) tap_part("b" + std::to_string(i));
    EXPECT_TRUE(shown(std::string(kBoard) + "/light" + std::to_string(lamp) + "/green"));
  }
  expect_solved_and_handed_over();
}

// One test per entry in the data, named after the copy. The names must be unique and hold only
// letters, digits and underscores to serve as test names.
INSTANTIATE_TEST_SUITE_P(Copies, LightOrderCopy, ::testing::ValuesIn([] {
                           std::vector<std::string> v;
                           for (const auto& c : light_order_copies()) v.push_back(c.name);
                           return v;
                         }()),
                         [](const auto& info) { return info.param; });

TEST_P(SwitchCopy, SolvesByTapsInItsOwnScene) {
  const std::string copy = GetParam();
  // The scene is loaded here step by step and not through open_copy, so copy_ and hub are filled
  // in by hand, and the poster can be visited between Play and the hotspot.
  copy_ = copy;
  ASSERT_NE(h.load(view_scene_file(copy)), nullptr);
  h.step(2);
  hub = h.world().find_path("Canvas")->get_component<Global>();
  tap("Canvas/Title/Play_Page/Play");
  auto* b = obj(kBoard)->get_component<click_lock_pz>();
  ASSERT_NE(b, nullptr);
  // A copy that needs the clue lights no lamp before seen_arr[1] is set, so the poster's view has
  // to be opened and closed before the lock is.
  if (!b->self_puzzle) {
    // The poster beside the cabinet shows the clue.
    tap("Canvas/Bg1/zoom2");
    ASSERT_TRUE(shown(view(2)));
    EXPECT_TRUE(Global::seen_arr[1]);
    tap("Canvas/zoom_container/zoom_close");
  }
  tap(kHotspot);
  ASSERT_TRUE(shown(view(1)));
  h.step(2);
  // Keeps the index into ans_arr within range in the loop below.
  ASSERT_GE(static_cast<int>(b->ans_arr.size()), b->total_lights);
  // Going up from lamp 1 suits copies with a strict order as well as those that take any order.
  for (int lamp = 1; lamp <= b->total_lights; ++lamp) {
    SCOPED_TRACE(lamp);
    ASSERT_TRUE(b->move);
    const std::string& want = b->ans_arr[static_cast<std::size_t>(lamp - 1)];
    // A digit and a comma per switch. This guards the indexing below and also catches a missing
    // final comma, with which the pattern could never match.
    ASSERT_EQ(want.size(), static_cast<std::size_t>(2 * b->total_objects));
    // Pressing just the switches marked 1 works because all are off at this point: at first from
    // the start, later through the previous lamp's check.
    for (int i = 1; i <= b->total_objects; ++i)
      if (want[static_cast<std::size_t>(2 * (i - 1))] == '1') tap_part("b" + std::to_string(i));
    EXPECT_TRUE(b->lamp(lamp)->active_self());
    // Left out after the last lamp, whose check closes the view; the steps up to that moment are
    // taken one at a time below.
    if (lamp < b->total_lights) h.run_seconds(0.55f);
  }
  // The last lamp's check succeeds and opens the door at once.
  quiet();
  // Stops on the very frame of success, so the sound and the closed view are seen at that moment.
  // The limit of 60 frames makes a lock that never solves fail instead of hang.
  for (int k = 0; k < 60 && log::count("sucesss") == 0; ++k) h.step();
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(playing("Dooropen_snd"));
  EXPECT_FALSE(shown(view(1)));
  expect_solved_and_handed_over(false);
}

INSTANTIATE_TEST_SUITE_P(Copies, SwitchCopy, ::testing::ValuesIn([] {
                           std::vector<std::string> v;
                           for (const auto& c : click_lock_copies()) v.push_back(c.name);
                           return v;
                         }()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace er::test
