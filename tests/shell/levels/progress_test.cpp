// Level-progress records, their text and the games menu.
#include <fstream>

#include "tests/shell/levels/levels_fixture.h"

namespace er::test {
namespace {

// Takes the level-progress record from plain text to the running menus: first parsing and printing
// alone, then a main scene brought up by open_menus, where the configured or stored record is
// merged with the game buttons. Tests change the record through the progress component and compare
// its copies: the static text, the app save file and the store's "Levels_Data". The first two are
// compared without running frames after a change, while the store's copy is read after half a
// second of them. Stored state has to be written before restart_world and open_menus, because
// start-up is what picks it up.
TEST(LevelsText, RoundTripsAndReadsLeniently) {
  GameLevelsData d;
  d.PlayerId = "p1";
  d.Games.push_back({"1", {{"Level1", "completed"}, {"Level2", "unlocked"}}, 2});
  const std::string text = to_json_text(d);
  // Comparing positions pins the order in which members are written: PlayerId before Games,
  // SubLevels before LastPlayedSubLevels.
  EXPECT_LT(text.find("\"PlayerId\""), text.find("\"Games\""));
  EXPECT_LT(text.find("\"SubLevels\""), text.find("\"LastPlayedSubLevels\""));
  EXPECT_NE(text.find("\n  "), std::string::npos) << "indented";
  std::string error;
  auto back = parse_levels_data(text, error);
  ASSERT_TRUE(back);
  // Printing the parsed copy again must give the same text, so a printed member that the parser
  // drops or alters shows up here.
  EXPECT_EQ(to_json_text(*back), text);

  // Missing members read as empty; unknown ones are ignored.
  back = parse_levels_data(R"({"Games": [{"Id": "2", "x": 1}], "y": []})", error);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->PlayerId, "");
  ASSERT_EQ(back->Games.size(), 1u);
  EXPECT_TRUE(back->Games[0].SubLevels.empty());
  EXPECT_EQ(back->Games[0].LastPlayedSubLevels, 0);

  // Unlike a missing member, a wrong one fails the whole parse: text that is no JSON, an array at
  // the top, an object for Games, a number for Id, a negative or fractional last level, a boolean
  // Status.
  for (const char* bad : {"not json at all", "[1,2,3]", R"({"Games": {}})", R"({"Games": [{"Id": 5}]})",
                          R"({"Games": [{"Id": "1", "LastPlayedSubLevels": -3}]})",
                          R"({"Games": [{"Id": "1", "LastPlayedSubLevels": 1.5}]})",
                          R"({"Games": [{"Id": "1", "SubLevels": [{"Status": true}]}]})"})
    EXPECT_FALSE(parse_levels_data(bad, error)) << bad;
}

class ProgressTest : public LevelsTest {};

TEST_F(ProgressTest, FirstStartBuildsTheMenuAndTheRecord) {
  open_menus();
  // The scene's record, then live games 1, 2 and 5; the coming-soon game
  // shows its badge; any other status hides.
  EXPECT_EQ(progress()->GameLevelsData.Games.size(), 4u);
  EXPECT_EQ(progress()->GameLevelsData.PlayerId, "configured");
  EXPECT_EQ(status("8", 1), "completed");
  ASSERT_TRUE(game("1") && game("2") && game("5"));
  // A game that is new to the record starts with its first level unlocked and the other six
  // locked.
  EXPECT_EQ(game("1")->SubLevels.size(), 7u);
  EXPECT_EQ(status("1", 1), "unlocked");
  for (int n = 2; n <= 7; ++n) EXPECT_EQ(status("1", n), "locked");
  EXPECT_TRUE(shown("Canvas/Home/Games/Container/Game3/coming_soon"));
  EXPECT_FALSE(shown("Canvas/Home/Games/Container/Game1/coming_soon"));
  EXPECT_FALSE(shown("Canvas/Home/Games/Container/Game4"));
  EXPECT_EQ(obj("Canvas/Home/Games/Container")->get_component<RectTransform>()->width, 3 * 360 + 100);
  // Every text copy and the app save file hold the record.
  const std::string text = to_json_text(progress()->GameLevelsData);
  EXPECT_EQ(GameManager::global_server_json_str, text);
  EXPECT_EQ(read_app_file()->global_server_json_str, text);
  // The store is written through requests that need frames to be answered, so time runs before its
  // copy is read.
  run_seconds(0.5f);
  EXPECT_EQ(stored("Levels_Data"), services::Value(text));

  // A badge makes the game button do nothing.
  progress()->Levels_Page_Open(obj("Canvas/Home/Games/Container/Game3"));
  EXPECT_FALSE(GameLevels_Manager::current_Game_Property);
}

// A game's level count from the scene is range-checked before it sizes the record and the page.
TEST_F(ProgressTest, LevelCountsOutsideTheirRangeAreLoggedAndClamped) {
  open_menus();
  auto* prop = obj("Canvas/Home/Games/Container/Game1")->get_component<Game_Property>();
  ASSERT_NE(prop, nullptr);
  // The bounds 0 and 1000 themselves pass without a log line; -3 becomes 0 and 2000000000 becomes
  // 1000, both with an error.
  const struct {
    int total, levels;
    bool error;
  } cases[] = {{-3, 0, true}, {0, 0, false}, {7, 7, false}, {1000, 1000, false}, {2000000000, 1000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    log::clear();
    // levels() reads the field when called, so setting it after the menus were built is enough to
    // test the check.
    prop->Total_Levels = c.total;
    EXPECT_EQ(prop->levels(), c.levels);
    EXPECT_EQ(log::contains("Total_Levels " + std::to_string(c.total) + " outside 0..1000", LogLevel::Error), c.error);
  }
}

TEST_F(ProgressTest, StoredRecordsMergeWithTheButtons) {
  struct Case {
    const char* stored;
    const char* level1_status;  // of game "1" after the build
    bool stored_used;
    bool kept_aside;
  };
  // The third text is 17 characters long, so it passes the length test and fails only in the
  // parser; that is the case that leaves a copy aside.
  const Case cases[] = {
      // Statuses and the last level survive; new levels come in locked; nothing is removed.
      {R"({"PlayerId": "x", "Games": [{"Id": "1", "SubLevels": [{"Id": "Level1", "Status": "completed"},
          {"Id": "Level2", "Status": "locked"}], "LastPlayedSubLevels": 1}, {"Id": "9", "SubLevels": []}]})",
       "completed", true, false},
      {"{}", "unlocked", false, false},          // 10 characters or fewer: the configured record
      {"{\"Games\": [oops]}", "unlocked", false, true},  // does not parse
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Files left by the case before are removed, so that a damaged-record file found below can
    // only come from this case.
    std::filesystem::remove(app_file());
    std::filesystem::remove(dir_ / GameLevels_Manager::damaged_file_name());
    save::GameManagerSaveData saved;
    saved.global_server_json_str = c.stored;
    ASSERT_TRUE(save::save(app_file(), saved));
    // The store's copy goes as well, which leaves the seeded save file as the one stored record
    // when the world starts again.
    ASSERT_TRUE(finish(online().store().force_delete("Levels_Data")).ok());
    restart_world();
    open_menus();
    // Four games either way: the stored record brings 1 and 9 and the buttons add 2 and 5, while
    // the configured record brings 8 and the buttons add 1, 2 and 5.
    EXPECT_EQ(progress()->GameLevelsData.Games.size(), 4u);
    EXPECT_EQ(game("8") != nullptr, !c.stored_used);
    EXPECT_EQ(status("1", 1), c.level1_status);
    EXPECT_EQ(game("1")->SubLevels.size(), 7u);
    EXPECT_EQ(status("1", 7), "locked");
    EXPECT_EQ(std::filesystem::exists(dir_ / GameLevels_Manager::damaged_file_name()), c.kept_aside);
    if (c.stored_used) {
      EXPECT_EQ(game("1")->LastPlayedSubLevels, 1);
      // Level2 was stored as locked after a completed Level1, and the merge keeps it so instead of
      // unlocking it.
      EXPECT_EQ(status("1", 2), "locked");
      EXPECT_TRUE(game("9"));
      EXPECT_EQ(progress()->GameLevelsData.PlayerId, "x");
    }
    if (c.kept_aside) {
      std::ifstream in(dir_ / GameLevels_Manager::damaged_file_name());
      // The text set aside must equal the stored one character for character, so nothing of the
      // player's record is lost.
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.stored);
      EXPECT_TRUE(log::contains("cannot be read"));
    }
  }
}

TEST_F(ProgressTest, ChangesLogAndSaveOnlyWhenTheyChangeSomething) {
  open_menus();
  const std::string before = GameManager::global_server_json_str;
  // Three calls that must change nothing: a level that game 1 lacks, a level for a game that is
  // not there, and a game that exists already.
  progress()->UpdateSubLevelstatus("1", "Level99", "completed");
  progress()->AddSubLevels("77", "Level1", "locked");
  progress()->AddGames("1");
  EXPECT_EQ(GameManager::global_server_json_str, before);
  EXPECT_TRUE(log::contains("SubLevels Level99 does not exist in Games 1."));
  EXPECT_TRUE(log::contains("Games 77 does not exist."));
  EXPECT_TRUE(log::contains("Games 1 already exists."));
  EXPECT_FALSE(progress()->GetSubLevelStatus("1", "Level99"));
  set_status("1", 2, "completed");
  EXPECT_NE(GameManager::global_server_json_str, before);
  // No frame runs between the change and this read, so the save file has to be written within the
  // call.
  EXPECT_EQ(read_app_file()->global_server_json_str, GameManager::global_server_json_str);
}

TEST_F(ProgressTest, CloudWritesAnsweredLateLeaveTheNewestRecord) {
  open_menus();
  // Lets the writes from start-up finish before answers are held, so they are not counted among
  // the pending ones.
  run_seconds(0.5f);
  auto& requests = online().requests();
  requests.hold_answers(true);
  set_status("1", 2, "unlocked");
  // Two frames send the write for level 2; the changes to levels 3 and 4 then arrive while it is
  // still unanswered.
  step(2);
  set_status("1", 3, "unlocked");
  set_status("1", 4, "unlocked");
  const std::string newest = GameManager::global_server_json_str;
  // Only one write is out at a time; the later ones wait and merge.
  step(2);
  int saves = 0;
  for (const auto& p : requests.pending()) saves += p.op == services::Op::StoreSave;
  EXPECT_EQ(saves, 1);
  requests.hold_answers(false);
  requests.release_all();
  // Once the held answer is out, the waiting write still has to be sent and answered. If the older
  // record landed last, the store would lack the changes to levels 3 and 4.
  run_seconds(0.5f);
  EXPECT_EQ(stored("Levels_Data"), services::Value(newest));
  EXPECT_EQ(read_app_file()->global_server_json_str, newest);
}

}  // namespace
}  // namespace er::test
