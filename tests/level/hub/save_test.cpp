// The per-level save file: round trip of every member, reset, load without a file.
#include "tests/level/level_fixture.h"

namespace er::test {
namespace {

using SaveTest = LevelTest;

// Distinct values in every saved member.
Global::SaveData sample_record() {
  // Each flag array gets its own index, 1 to 6 for the first six, so two arrays mixed up on the
  // way to or from the file make the records unequal.
  Global::SaveData d;
  d.hit_arr[1] = true;
  d.obj_eff_arr1[2] = true;
  d.obj_arr[3] = true;
  d.seen_arr[4] = true;
  d.code_arr[5] = true;
  d.door_arr[6] = true;
  // 314 and 48 are the last places of the 315 and 49 entry arrays, so a record cut short by one
  // entry loses them.
  d.puzzle_arr[314] = true;
  d.book_arr[48] = true;
  d.inv_arr = {0, 17, 0, 23};
  // Story entries may be numbers or text, and both kinds are mixed here. The last one holds a
  // two-byte UTF-8 character, so a length counted in characters instead of bytes would break the
  // round trip.
  d.story_viewed_arr = {0, 4, std::string("Dialog_Cellar"), std::string("Caf\xc3\xa9")};
  d.your_check_hints = "obj1,door2";
  d.resume = true;
  d.Coin = 55;
  d.progress_count = 6;
  d.current_bg = 3;  // the fixture level's last room
  d.gameTime = 123.25f;
  d.area_activated = true;
  d.book_activated = true;
  return d;
}

TEST_F(SaveTest, RoundTripOfAllMembersInANewRun) {
  Global* g = open_level();
  Global::SaveData want = sample_record();
  // SaveGame takes no argument and writes what the statics hold, so the sample has to be copied
  // there first.
  want.to_statics();
  g->SaveGame();

  // A new run of the program opens the level, whose start-up loads the file.
  h.world().unload_scene(g->game_object().scene());
  h.step();
  // The hub went only once its save was on disk.
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_EQ(files::read_all(data_file("LevelA"), bytes, error), files::ReadStatus::Ok) << error;
  EXPECT_EQ(Global::SaveData::decode(bytes, error), want);
  // The statics outlive the scene and still hold the sample. Without this wipe the final
  // comparison would pass even if start-up loaded nothing; the ASSERT_NE below guards that.
  Global::set_program_start_values();
  ASSERT_NE(Global::SaveData::from_statics(), want);
  ASSERT_NE(open_level(), nullptr);
  EXPECT_TRUE(log::contains("save file exist"));
  EXPECT_EQ(Global::SaveData::from_statics(), want);
  EXPECT_EQ(Global::book_arr.size(), 49u);
}

TEST_F(SaveTest, FirstSaveMakesTheDataFolder) {
  // Neither "new" nor "data" is there yet, so two nested folders have to be made. Start-up without
  // a save file writes one itself, which is why no SaveGame call is needed.
  set_persistent_data_folder((dir_ / "new" / "data").string());
  Global* g = open_level();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(file_on_disk((dir_ / "new" / "data" / "LevelA.txt").string()));
  EXPECT_FALSE(log::contains("cannot save", LogLevel::Error));
}

TEST_F(SaveTest, LoadWithoutFileChangesNothing) {
  Global* g = open_level();
  // Start-up has just written a fresh file; it must go before LoadGame can meet the case of no
  // file.
  remove_from_disk(data_file("LevelA"));
  // A flag that is true in memory but in no file: it would turn false if LoadGame fell back to
  // default values.
  Global::obj_arr[9] = true;
  g->LoadGame();
  EXPECT_TRUE(log::contains("There is no save data!"));
  EXPECT_TRUE(Global::obj_arr[9]);
}

TEST_F(SaveTest, ResetDeletesFileAndRenewsProgressOnce) {
  Global* g = open_level();
  sample_record().to_statics();
  // The hint number is not part of the sample record, so its reset is checked on the static itself
  // further down.
  Global::current_hint = 3;
  // ResetData does its work when there is a file to delete, as the second call below shows, so the
  // sample is written out first.
  g->SaveGame();

  g->ResetData();
  EXPECT_FALSE(file_on_disk(data_file("LevelA")));
  EXPECT_TRUE(log::contains("Data reset complete!"));
  Global::SaveData after = Global::SaveData::from_statics();
  EXPECT_FALSE(after.obj_arr[3]);
  EXPECT_FALSE(after.puzzle_arr[314]);
  // A renewed inventory is five empty slots, not an empty list, and the renewed story list holds a
  // single 0.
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
  // The first reset logged the completion message; it has to be cleared or the last check would
  // find the old line.
  log::clear();
  g->ResetData();
  EXPECT_TRUE(Global::obj_arr[7]);
  EXPECT_FALSE(log::contains("Data reset complete!"));
}

TEST_F(SaveTest, FileIsTheDotNetRecord) {
  std::vector<std::uint8_t> bytes = sample_record().encode();
  save::AnyRecord any;
  std::string error;
  // decode_any works out from the bytes which kind of record they hold, so the variant must come
  // back as the hub's record and not as another one.
  ASSERT_TRUE(save::decode_any(bytes, any, error)) << error;
  ASSERT_TRUE(std::holds_alternative<save::GlobalSaveData>(any));
  const auto& r = std::get<save::GlobalSaveData>(any);
  EXPECT_EQ(r.puzzle_arr.size(), 315u);
  EXPECT_EQ(r.book_arr.size(), 49u);
  EXPECT_EQ(r.story_viewed_arr[2], save::ListItem(std::string("Dialog_Cellar")));
  EXPECT_EQ(r.gameTime, 123.25f);
}

TEST_F(SaveTest, RecordsThatDoNotFitTheHubAreRejected) {
  // Starts from a valid record and changes one thing, so a rejection can come from that change
  // alone.
  auto with = [](auto change) {
    save::GlobalSaveData r = sample_record().to_record();
    change(r);
    return r;
  };
  const std::pair<const char*, save::GlobalSaveData> damaged[] = {
      {"short flag array", with([](save::GlobalSaveData& r) { r.obj_arr.pop_back(); })},
      {"long book array", with([](save::GlobalSaveData& r) { r.book_arr.push_back(1); })},
      {"null inventory entry", with([](save::GlobalSaveData& r) { r.inv_arr.emplace_back(std::monostate{}); })},
      {"text inventory entry", with([](save::GlobalSaveData& r) { r.inv_arr.emplace_back(std::string("7")); })},
      {"null story entry", with([](save::GlobalSaveData& r) { r.story_viewed_arr.emplace_back(std::monostate{}); })},
  };
  for (const auto& [what, record] : damaged) {
    std::string error;
    // A rejected record gives no value and a reason as well; the hub's log line for a damaged file
    // is built on that reason.
    EXPECT_FALSE(Global::SaveData::from_record(record, error).has_value()) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
  // On disk such a record is treated as no file at all.
  Global* g = open_level();
  // This file is well formed as a save record and fails only the hub's own check of array sizes:
  // obj_arr has 314 entries after the pop_back, one short of 315.
  ASSERT_TRUE(save::save(data_file("LevelA"), damaged[0].second));
  // The record on disk has obj_arr[3] set, so a flag that is still false after LoadGame shows that
  // nothing was copied before the rejection.
  Global::obj_arr[3] = false;
  log::clear();
  g->LoadGame();
  EXPECT_TRUE(log::contains("is damaged: obj_arr holds 314 flags", LogLevel::Error));
  EXPECT_FALSE(Global::obj_arr[3]);
}

}  // namespace
}  // namespace er::test
