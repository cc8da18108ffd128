// The per-level save file: round trip of every member, reset, load without a file.
#include "level_fixture.h"

namespace er::test {
namespace {

using SaveTest = LevelTest;

// Distinct values in every saved member.
Global::SaveData sample_record() {
  Global::SaveData d;
  // Each flag array sets a different index, so an encoder or decoder that swaps two of these
  // arrays makes the round-trip comparison fail.
  d.hit_arr[1] = true;
  d.obj_eff_arr1[2] = true;
  d.obj_arr[3] = true;
  d.seen_arr[4] = true;
  d.code_arr[5] = true;
  d.door_arr[6] = true;
  d.puzzle_arr[314] = true;
  // Index 48 is the last of the 49 book pages, so a list cut short by even one entry loses this
  // flag.
  d.book_arr[48] = true;
  d.inv_arr = {0, 17, 0, 23};
  // Entries may be numbers or strings, and the last one holds a two-byte UTF-8 character that must
  // survive the file unchanged.
  d.story_viewed_arr = {0, 4, std::string("Dialog_Cellar"), std::string("Caf\xc3\xa9")};
  d.your_check_hints = "obj1,door2";
  d.resume = true;
  d.Coin = 55;
  d.progress_count = 6;
  d.current_bg = 4;
  // 123.25 has an exact binary form, so the float can be compared for equality after the round
  // trip.
  d.gameTime = 123.25f;
  d.area_activated = true;
  d.book_activated = true;
  return d;
}

TEST_F(SaveTest, RoundTripOfAllMembersInANewRun) {
  Global* g = open_level();
  Global::SaveData want = sample_record();
  // SaveGame takes no record: it saves the progress held in the statics, so the sample has to be
  // put there first.
  want.to_statics();
  g->SaveGame();
  EXPECT_FALSE(bridge::file_exists(data_file("LevelA") + ".tmp"));

  Global::set_program_start_values();  // a new run of the program
  // If the statics still held the sample here, the comparison after LoadGame would pass even if
  // nothing was loaded.
  ASSERT_NE(Global::SaveData::from_statics(), want);
  g->LoadGame();
  EXPECT_EQ(Global::SaveData::from_statics(), want);
  EXPECT_EQ(Global::book_arr.size(), 49u);
}

TEST_F(SaveTest, LoadWithoutFileChangesNothing) {
  Global* g = open_level();
  bridge::remove_file(data_file("LevelA"));
  Global::obj_arr[9] = true;
  g->LoadGame();
  EXPECT_TRUE(log::contains("There is no save data!"));
  EXPECT_TRUE(Global::obj_arr[9]);
}

TEST_F(SaveTest, ResetDeletesFileAndRenewsProgressOnce) {
  Global* g = open_level();
  sample_record().to_statics();
  // The save record has no such member, so it is set and checked directly on Global.
  Global::current_hint = 3;
  g->SaveGame();

  g->ResetData();
  EXPECT_FALSE(bridge::file_exists(data_file("LevelA")));
  EXPECT_TRUE(log::contains("Data reset complete!"));
  Global::SaveData after = Global::SaveData::from_statics();
  EXPECT_FALSE(after.obj_arr[3]);
  EXPECT_FALSE(after.puzzle_arr[314]);
  // The sample had four slots and five come back, so the reset replaces the list instead of
  // zeroing its entries.
  EXPECT_EQ(after.inv_arr, (std::vector<int>{0, 0, 0, 0, 0}));
  EXPECT_EQ(after.story_viewed_arr, (std::vector<StoryEntry>{0}));
  EXPECT_EQ(after.your_check_hints, "");
  EXPECT_FALSE(after.resume);
  EXPECT_EQ(after.progress_count, 0);
  EXPECT_EQ(after.current_bg, 1);
  EXPECT_EQ(after.gameTime, 0);
  EXPECT_EQ(Global::current_hint, 0);
  // Kept: coins, paid flags and book pages.
  EXPECT_EQ(after.Coin, 55);
  EXPECT_TRUE(after.area_activated);
  EXPECT_TRUE(after.book_activated);
  EXPECT_TRUE(after.book_arr[48]);

  // The second reset finds no file and changes nothing, not even memory.
  Global::obj_arr[7] = true;
  // Drops the first reset's message, which would otherwise still be found by the last check.
  log::clear();
  g->ResetData();
  EXPECT_TRUE(Global::obj_arr[7]);
  EXPECT_FALSE(log::contains("Data reset complete!"));
}

TEST_F(SaveTest, DecodeRejectsWrongShapes) {
  std::string good = sample_record().encode();
  std::string error;
  // The undamaged text must decode, so that each rejection below is due to its damage alone.
  ASSERT_TRUE(Global::SaveData::decode(good, error).has_value());
  Json j = Json::parse(good);
  std::vector<std::pair<std::string, Json>> damaged = {
      {"short flag array", [&] { Json k = j; k["obj_arr"].erase(0); return k; }()},
      {"book pages", [&] { Json k = j; k["book_arr"].push_back(true); return k; }()},
      {"missing member", [&] { Json k = j; k.erase("gameTime"); return k; }()},
      {"wrong class", [&] { Json k = j; k["class"] = "GameManager+SaveData"; return k; }()},
      {"story entry", [&] { Json k = j; k["story_viewed_arr"].push_back(1.5); return k; }()},
  };
  for (auto& [what, doc] : damaged) {
    // Emptied per case, so a message left by the previous one cannot satisfy the check.
    error.clear();
    EXPECT_FALSE(Global::SaveData::decode(doc.dump(), error).has_value()) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
  // Half of the text is an unclosed object, which is not even valid JSON.
  EXPECT_FALSE(Global::SaveData::decode(good.substr(0, good.size() / 2), error).has_value());
}

}  // namespace
}  // namespace er::test
