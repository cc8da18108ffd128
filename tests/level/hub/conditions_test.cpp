// Condition strings, consecutive slots and the removal of inventory items.
#include "level/hub/audio_manager.h"
#include "tests/level/level_fixture.h"

namespace er::test {
namespace {

using ConditionsTest = LevelTest;

// The result and the error are checked apart because false has two meanings: "obj6" is well formed
// and simply not met, while "obj" cannot be read and is logged as well. Malformed strings thus
// count as not met.
TEST_F(ConditionsTest, ConditionStringTable) {
  struct Case {
    const char* cond;
    bool want;
    bool error;
  };
  // Puts the flags at their start values, so the six set below are the ones the rows can rely on.
  Global::set_program_start_values();
  Global::obj_arr[5] = true;
  Global::seen_arr[12] = true;
  Global::code_arr[3] = true;
  Global::door_arr[7] = true;
  Global::puzzle_arr[2] = true;
  // 314 is the last index a condition can name; obj315 in the table is already refused.
  Global::hit_arr[314] = true;
  // An empty string and "0" both mean no condition and pass. A space after the comma is accepted,
  // but an empty token between two commas is an error even when both neighbours hold.
  const Case cases[] = {
      {"", true, false},
      {"0", true, false},
      {"obj5", true, false},
      {"obj5,seen12", true, false},
      {"obj5, seen12", true, false},
      {"obj5,seen13", false, false},
      {"code3,door7,puzzle2,hit314", true, false},
      {"obj6", false, false},
      {"key4", false, false},           // no kind word
      {"seen5", false, false},          // the kind decides which flags
      {"obj", false, true},             // no number
      {"obj5,,seen12", false, true},    // empty token
      {"obj315", false, true},          // beyond the flags
      {"obj99999999999999", false, true},
      {"obj5seen12", false, true},      // two numbers in one token
  };
  for (const Case& c : cases) {
    // Without this an error logged for one row would count for the rows after it.
    log::clear();
    EXPECT_EQ(Global::conditions_checker(c.cond), c.want) << c.cond;
    EXPECT_EQ(log::contains("condition \"", LogLevel::Error), c.error) << c.cond;
  }
}

// The token lines carry the position in the string and the number read from it: 0 and 5 for obj5,
// 1 and 12 for seen12.
TEST_F(ConditionsTest, CheckerLogsEachToken) {
  Global::obj_arr[5] = true;
  Global::conditions_checker("obj5,seen12");
  EXPECT_TRUE(log::contains("5...remove....2....obj5"));
  EXPECT_TRUE(log::contains("False...0...need...False"));
  EXPECT_TRUE(log::contains("True...1...need...False"));
  EXPECT_TRUE(log::contains("obj5...0...true...5"));
  EXPECT_TRUE(log::contains("seen12...1...true...12"));
  EXPECT_TRUE(log::contains("...condition_status....2....1"));
}

// The call takes a first slot and a count: (10, 3) needs slots 10, 11 and 12, so it fails until 12
// is set. A count of zero asks for nothing and holds.
TEST_F(ConditionsTest, ConsecutiveSlots) {
  Global::hit_arr[10] = Global::hit_arr[11] = true;
  EXPECT_FALSE(Global::condition_check(10, 3));
  Global::hit_arr[12] = true;
  EXPECT_TRUE(Global::condition_check(10, 3));
  EXPECT_TRUE(Global::condition_check(200, 0));
  // Slots 313, 314 and 315 would be needed, and 314 is the last.
  EXPECT_FALSE(Global::condition_check(313, 3));  // would run past the flags
  EXPECT_TRUE(log::contains("out of range", LogLevel::Error));
}

// Starts each test with five known ids, in memory and in the save file, so a removal can be
// checked in both places.
class RemovalTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    g = open_level();
    ASSERT_NE(g, nullptr);
    Global::inv_arr = {3, 7, 9, 12, 15};
    // Writes the list to disk now, so the file exists before the first removal.
    g->SaveGame();
  }
  // Reads the file back, which shows that a removal was saved and not just made in memory.
  std::vector<int> saved_inventory() { return read_record("LevelA")->inv_arr; }
  Global* g = nullptr;
};

// For "7,12" the order is the reverse of what the string suggests: 12 goes during the call and 7
// half a second later, each with a sound and a save of its own.
TEST_F(RemovalTest, SecondIdAtOnceFirstAfterHalfASecond) {
  auto* bank = g->game_object().find("Audio")->get_component<AudioManager>();
  auto removal_sound = [&] { return bank->is_playing("iobj_remove_snd"); };
  for (const char* no_condition : {"", "0"}) {
    Global::inv_arr = {3, 7, 9, 12, 15};
    // Taken before the call, so the 0.5 s are counted from the request.
    const double start = now();
    g->iobj_remove_conditions(no_condition, "7,12");
    EXPECT_EQ(Global::inv_arr, (std::vector<int>{3, 7, 9, 15}));
    EXPECT_EQ(saved_inventory(), Global::inv_arr);
    EXPECT_TRUE(removal_sound());
    // Silences the first removal's sound; otherwise it could pass for the second one.
    Global::Stop_Sound("iobj_remove_snd");
    expect_moments(start, {
                              {0.5f, "the first id removed", [] { return Global::inv_arr.size() == 3; }},
                              {0.5f, "its removal sound", removal_sound},
                          });
    EXPECT_EQ(Global::inv_arr, (std::vector<int>{3, 9, 15}));
    EXPECT_EQ(saved_inventory(), Global::inv_arr);
  }
  // A third id is ignored.
  Global::inv_arr = {3, 7, 9, 12, 15};
  g->iobj_remove_conditions("", "7,12,15");
  // Waits past the 0.5 s delay, so 15 is seen to stay after both removals are over.
  h.run_seconds(0.6f);
  EXPECT_EQ(Global::inv_arr, (std::vector<int>{3, 9, 15}));
}

// The wait after the refused call matters: a check made at once would miss a delayed removal of 7.
TEST_F(RemovalTest, ConditionGatesTheRemoval) {
  g->iobj_remove_conditions("door4", "7,12");
  h.run_seconds(0.6f);
  EXPECT_EQ(Global::inv_arr.size(), 5u);
  Global::door_arr[4] = true;
  g->iobj_remove_conditions("door4", "7,12");
  h.run_seconds(0.6f);
  EXPECT_EQ(Global::inv_arr, (std::vector<int>{3, 9, 15}));
  // "0" as the list of ids means nothing to remove, just as it means no condition in the other
  // argument.
  g->iobj_remove_conditions("", "0");
  h.run_seconds(0.6f);
  EXPECT_EQ(Global::inv_arr, (std::vector<int>{3, 9, 15}));
}

// The ids fall due at 0.5 s and 0.7 s. At 0.55 s only 3 is gone, and at 0.8 s 9 is gone too. If
// both shared one pending id, the second request would replace the first.
TEST_F(RemovalTest, TwoRemovalsWithinHalfASecondEachRemoveTheirOwn) {
  g->iobj_remove_conditions("", "3");
  h.run_seconds(0.2f);
  g->iobj_remove_conditions("", "9");
  h.run_seconds(0.35f);
  EXPECT_EQ(Global::inv_arr, (std::vector<int>{7, 9, 12, 15}));
  h.run_seconds(0.25f);
  EXPECT_EQ(Global::inv_arr, (std::vector<int>{7, 12, 15}));
  EXPECT_FALSE(log::contains("inventry obj remove problem", LogLevel::Error));
}

// Called by name without an argument, the removal takes its id from remove_iobj.
TEST_F(RemovalTest, DelayedRemovalByNameWithoutAnItemTakesThePendingOne) {
  Global::remove_iobj = 12;
  g->call("iobj_remove_global");
  EXPECT_EQ(Global::inv_arr, (std::vector<int>{3, 7, 9, 15}));
}

TEST_F(RemovalTest, MissingItemIsLoggedAndNothingElseChanges) {
  // The set-up wrote this file, so it is deleted first; its absence afterwards then proves that a
  // failed removal does not save.
  remove_from_disk(data_file("LevelA"));
  g->iobj_remove_fun(44);
  EXPECT_TRUE(log::contains("inventry obj remove problem....44", LogLevel::Error));
  EXPECT_EQ(Global::inv_arr.size(), 5u);
  EXPECT_FALSE(file_on_disk(data_file("LevelA")));  // no save

  // Only the first of two equal ids goes; the item name label shrinks away.
  Global::inv_arr = {7, 0, 7};
  g->iobj_remove_fun(7);
  EXPECT_EQ(Global::inv_arr, (std::vector<int>{0, 7}));
  EXPECT_EQ(g->Menu_mc->find("Obj_Name")->local_scale(), (Vec3{0, 0, 0}));
  EXPECT_TRUE(file_on_disk(data_file("LevelA")));
}

// One unreadable id does not cancel the other: 12 is still removed, and 7, which was not named,
// stays.
TEST_F(RemovalTest, BadRemovalStringsAreLogged) {
  g->iobj_remove_conditions("", "x,12");
  h.run_seconds(0.6f);
  EXPECT_TRUE(log::contains("\"x\" is not an item number", LogLevel::Error));
  EXPECT_EQ(Global::inv_arr, (std::vector<int>{3, 7, 9, 15}));
}

}  // namespace
}  // namespace er::test
