// The cloud load of the player record and the level progress, the saves
// with their refusals, merging and retries, and the single-value saves.
#include "level/hub/bridge.h"
#include "platform/files/json_record.h"
#include "platform/services/requests.h"
#include "tests/shell/services/cloud_fixture.h"

namespace er::test {
namespace {

using CloudRecordsTest = CloudTest;
using services::ErrorKind;
using services::Op;
using services::Value;

// Gives -1 for a missing value, a value that is no object or a record without coins, so a
// comparison with an expected amount fails with a readable number.
int stored_coins(const std::optional<Value>& v) { return v && v->is_object() ? v->value("Player_Coin", -1) : -1; }

TEST_F(CloudRecordsTest, NewPlayerGetsTheDefaultRecordAndEmptyProgress) {
  // A marker set before the load: a new player's progress is stored as empty text, and the last
  // check shows that this does not overwrite what is already in memory.
  GameManager::global_server_json_str = "from file";
  CloudService_Manager* cs = load_cloud();
  ASSERT_NE(cs, nullptr);
  // The run is split in two to catch the state in between: the record counts as loaded after 0.4
  // s, while cloud_profile_loaded turns to 1 only within the next 0.2 s.
  run_seconds(0.4f);
  EXPECT_TRUE(cs->saved_key_loaded);
  // std::stoi stops at the first character that is no digit, so text after the number does no
  // harm. The percentage and the bar's fill are given ranges, not exact values.
  const int pct = std::stoi(text("Canvas/Loader/Load_txt"));
  EXPECT_TRUE(pct >= 80 && pct <= 84) << pct;
  float fill = 0;
  ASSERT_TRUE(bridge::fill_amount(obj("Canvas/Loader/loading_bar"), fill));
  EXPECT_TRUE(fill >= 0.8f && fill <= 0.85f) << fill;
  EXPECT_EQ(GameManager::cloud_profile_loaded, 0);
  run_seconds(0.2f);
  EXPECT_EQ(GameManager::cloud_profile_loaded, 1);

  const auto record = stored("Player_Info");
  ASSERT_TRUE(record);
  EXPECT_EQ(*record, json_record::to_json(records::Player_Data{}));
  EXPECT_EQ(stored("Levels_Data"), Value(""));
  EXPECT_EQ(score("New_Players"), 1.0);
  EXPECT_EQ(GameManager::global_server_json_str, "from file");
}

TEST_F(CloudRecordsTest, ReturningPlayerRecordReplacesTheDefault) {
  records::Player_Data saved;
  saved.Player_Coin = 55;
  saved.Player_Key = 3;
  // One entry only, so that the seven expected after the load show that the load itself lengthens
  // a short list.
  saved.Weekly_Reward = {1};
  store("Player_Info", json_record::to_json(saved));
  store("Levels_Data", "{\"PlayerId\":\"p\"}");
  ASSERT_NE(load_cloud(), nullptr);
  run_seconds(0.7f);
  ASSERT_TRUE(GameManager::Player_Info);
  EXPECT_EQ(GameManager::Player_Info->Player_Coin, 55);
  EXPECT_EQ(GameManager::Player_Info->Player_ID, online().auth().player_id());
  EXPECT_EQ(GameManager::Player_Info->Weekly_Reward.size(), 7u);
  EXPECT_TRUE(log::contains("Name not Set"));
  EXPECT_EQ(GameManager::global_server_json_str, "{\"PlayerId\":\"p\"}");
  EXPECT_EQ(GameManager::cloud_profile_loaded, 1);
  // Only a player without a stored record is entered on this board; the new player in the test
  // above gets 1.
  EXPECT_FALSE(score("New_Players"));
  // The filled-in id is stored only by the next save.
  EXPECT_EQ(stored("Player_Info")->value("Player_ID", "?"), "");
  // The key and coin boards are filled by the delayed update, well after the load, and from the
  // loaded record: 3 and 55, not the defaults.
  run_seconds(5.0f);
  EXPECT_EQ(score("Player_Key"), 3.0);
  EXPECT_EQ(score("Player_Coin"), 55.0);
}

// Each case makes the load fail in its own way and then asks for a save. The save has to be
// refused, because it would put the default record over the player's real one.
TEST_F(CloudRecordsTest, StoredRecordSurvivesALoadThatCannotReadIt) {
  records::Player_Data saved;
  saved.Player_Coin = 77;
  // An object whose coin value is 200000 nested arrays. It is kept as text and written by
  // store_text(), so that the component's own load is the first to meet the nesting.
  const std::string deep = R"({"Player_Coin":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
  struct Case {
    const char* name;
    Value stored;
    bool read_fault;
    // The message expected after the load; empty means the panel stays hidden, for which issue()
    // returns an empty string.
    std::string panel;
    std::string raw;  // stored as this text instead
  };
  const Case cases[] = {
      {"read failed, key listed", json_record::to_json(saved), true, CloudService_Manager::issue_message(1, false), ""},
      {"not a record", Value::parse(R"({"Player_Coin":"many"})"), false, "", ""},
      {"nested 200000 deep", nullptr, false, "", deep},
  };
  // Reads the column directly, because stored() would go through the store's own load. The query
  // names no player, so anything but exactly one row gives "?" and fails the comparison.
  auto raw_stored = [&] {
    auto rows = online().db().run("SELECT value FROM store WHERE key = 'Player_Info'");
    return rows.rows.size() == 1 ? services::text_of(rows.rows[0][0]) : std::string("?");
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart_world();
    if (c.raw.empty()) store("Player_Info", c.stored);
    else store_text("Player_Info", c.raw);
    // Armed for one load, which the component's start-up uses up; the stored() call further down
    // then reads normally.
    if (c.read_fault) online().requests().fail(Op::StoreLoad, {ErrorKind::Store, 0, "disk"}, 1);
    // loaded_cloud() would not do here, as it expects the load to succeed.
    CloudService_Manager* cs = load_cloud();
    run_seconds(1.0f);
    EXPECT_FALSE(cs->saved_key_loaded);
    EXPECT_EQ(GameManager::cloud_profile_loaded, 0);
    EXPECT_EQ(issue(), c.panel);
    EXPECT_FALSE(score("New_Players"));
    cs->Save_Game_Cloud();
    run_seconds(0.2f);
    if (c.raw.empty()) EXPECT_EQ(stored("Player_Info"), c.stored);
    else EXPECT_EQ(raw_stored(), c.raw);
    // The refused save shows message 3 in all cases, also where the failed load had already put up
    // message 1.
    EXPECT_EQ(issue(), CloudService_Manager::issue_message(3, false));
  }
}

TEST_F(CloudRecordsTest, RefusedSavesShowTheirPanel) {
  // The arguments are the signed-in flag, the player id and whether a token is kept. Here an id
  // and a token exist but no live session.
  online().auth().set_state(false, "p", true);
  CloudService_Manager* cs = load_cloud();
  cs->cloud_save();
  run_seconds(0.2f);
  EXPECT_EQ(text("Canvas/Loader/Alert"), "Not Authorized Reopen App");
  EXPECT_EQ(issue(), "App Loading Issue..Please Restart Game.1.False");

  restart_world();
  cs = loaded_cloud();
  const std::string id = online().auth().player_id();
  online().auth().set_state(false, id, true);
  // Both kinds of save are started before the next frame. The refusal reaches the caller as a
  // finished task holding false, not as a failed task.
  auto refused = cs->Result_Save_Game_Cloud();
  cs->Save_Game_Cloud();
  run_seconds(0.2f);
  EXPECT_EQ(issue(), "App Loading Issue..Please Restart Game.2.True");
  EXPECT_TRUE(refused.ok() && !refused.value());
  EXPECT_TRUE(log::contains("Save Not Authorized Playerinfo Saved", LogLevel::Error));
}

// Holds the writes back to see what is in flight. The first record save (1) and "a" go out, while
// the record saves with 2 and 3 and the value "b" wait for their own key.
TEST_F(CloudRecordsTest, OverlappingSavesGoOutOneAtATimeAndKeepTheNewest) {
  CloudService_Manager* cs = loaded_cloud();
  auto& req = online().requests();
  req.hold_effects(true);
  GameManager::Player_Info->Player_Coin = 1;
  auto first = cs->Result_Save_Game_Cloud();
  auto levels_a = cs->Save_Single_Data("Levels_Data", "a");
  step();
  GameManager::Player_Info->Player_Coin = 2;
  auto second = cs->Result_Save_Game_Cloud();
  auto levels_b = cs->Save_Single_Data("Levels_Data", "b");
  GameManager::Player_Info->Player_Coin = 3;
  auto third = cs->Result_Save_Game_Cloud();
  step();
  // One write per key in flight; release the later key first.
  auto pending = req.pending();
  ASSERT_EQ(pending.size(), 2u);
  // Releasing in reverse order shows that the keys do not wait for each other; only saves of the
  // same key queue up.
  req.release_effect(pending[1].id);
  req.release_effect(pending[0].id);
  step(3);
  EXPECT_TRUE(first.ok() && first.value());
  EXPECT_TRUE(levels_a.ok());
  EXPECT_FALSE(second.done());
  pending = req.pending();
  // Three saves were waiting but two writes are pending: the record saves made at 2 and 3 coins
  // share one write, and both tasks finish with it. The stored amount is therefore 3.
  ASSERT_EQ(pending.size(), 2u);
  req.release_effect(pending[1].id);
  req.release_effect(pending[0].id);
  step(3);
  req.hold_effects(false);
  EXPECT_TRUE(second.ok() && second.value());
  EXPECT_TRUE(third.ok() && third.value());
  EXPECT_TRUE(levels_b.ok());
  EXPECT_EQ(stored_coins(stored("Player_Info")), 3);
  EXPECT_EQ(stored("Levels_Data"), Value("b"));
}

TEST_F(CloudRecordsTest, FailedSavesRepeatAtMostThreeTimes) {
  CloudService_Manager* cs = loaded_cloud();
  auto& req = online().requests();
  // Counts attempts by their log line. The log is not cleared between the first two rounds, so the
  // numbers add up: 4, then 5.
  auto save_count = [] { return log::count("Save_Game_Cloud Calngggggg"); };

  // Four faults cover the first attempt and its three repeats, which leaves the counter at 4.
  req.fail(Op::StoreSave, {ErrorKind::Request, 0, "dropped"}, 4);
  cs->Save_Game_Cloud();
  run_seconds(0.5f);
  EXPECT_EQ(save_count(), 4u);
  EXPECT_EQ(cs->retry_save_cnt, 4);
  // The counter carries over between calls, so with the repeats used up this failure is not tried
  // again: one more attempt, counter 5. Only the successful save below brings it back to 0.
  req.fail(Op::StoreSave, {ErrorKind::Request, 0, "dropped"}, 1);
  cs->Save_Game_Cloud();
  run_seconds(0.5f);
  EXPECT_EQ(save_count(), 5u);
  EXPECT_EQ(cs->retry_save_cnt, 5);

  GameManager::Player_Info->Player_Coin = 9;
  cs->Save_Game_Cloud();
  run_seconds(0.5f);
  EXPECT_EQ(cs->retry_save_cnt, 0);
  EXPECT_EQ(stored_coins(stored("Player_Info")), 9);

  for (ErrorKind k : {ErrorKind::RateLimited, ErrorKind::Validation}) {
    log::clear();
    // Starts at 2 so that the 0 below proves a reset. These two kinds of error are not repeated,
    // and the 10 coins never replace the stored 9.
    cs->retry_save_cnt = 2;
    GameManager::Player_Info->Player_Coin = 10;
    req.fail(Op::StoreSave, {k, 0, "refused"}, 1);
    cs->Save_Game_Cloud();
    run_seconds(0.5f);
    EXPECT_EQ(save_count(), 1u);
    EXPECT_EQ(cs->retry_save_cnt, 0);
    EXPECT_TRUE(log::contains("refused", LogLevel::Error));
    req.fail(Op::StoreSave, {k, 0, "refused"}, 1);
    auto result = cs->Result_Save_Game_Cloud();
    run_seconds(0.5f);
    EXPECT_TRUE(result.ok() && !result.value());
    EXPECT_EQ(stored_coins(stored("Player_Info")), 9);
  }
}

TEST_F(CloudRecordsTest, SingleValuesKeepTheirType) {
  CloudService_Manager* cs = loaded_cloud();
  // Whole numbers in int range stay integers. 2147483648 is one above the largest int and becomes
  // a float; 1e39 is beyond the float range and stays text, as does NaN.
  const std::pair<const char*, Value> cases[] = {
      {"12", 12}, {"1.5", 1.5f}, {"2147483648", 2147483648.0f}, {"abc", "abc"},
      {"", ""},   {"NaN", "NaN"}, {"1e39", "1e39"},
  };
  for (const auto& [text, value] : cases) {
    auto t = cs->ForceSaveSingleData("Value", text);
    run_seconds(0.2f);
    EXPECT_TRUE(t.ok()) << text;
    const auto got = stored("Value");
    ASSERT_TRUE(got) << text;
    // The kind is checked apart from the value, since an integer and a float of the same amount
    // can compare equal.
    EXPECT_EQ(got->is_string(), value.is_string()) << text;
    EXPECT_EQ(got->is_number_float(), value.is_number_float()) << text;
    EXPECT_EQ(*got, value) << text;
  }
  // Reading a missing key also creates it: the number read returns and stores 0, the text read
  // below returns and stores an empty string.
  auto missing = cs->LoadValueByKeyAsync("Counter");
  run_seconds(0.3f);
  EXPECT_TRUE(missing.ok() && missing.value() == 0);
  EXPECT_EQ(stored("Counter"), Value(0));
  auto text = cs->Load_Single_Data("Note");
  run_seconds(0.3f);
  EXPECT_TRUE(text.ok() && text.value().empty());
  EXPECT_EQ(stored("Note"), Value(""));
}

TEST_F(CloudRecordsTest, OneFieldOfTheStoredRecordChanges) {
  CloudService_Manager* cs = loaded_cloud();
  struct Case {
    const char* field;
    const char* value;
    const char* error;  // logged, nothing stored; null: stored
  };
  // "7x" has a character left over after the number, and 2147483648 is one above the int range.
  // Weekly_Reward exists but is a list, so it is refused just like an unknown field.
  const Case cases[] = {
      {"Player_Name", "Ann", nullptr},
      {"Player_Coin", "77", nullptr},
      {"Player_Coin", "7x", "is not a whole number"},
      {"Player_Key", "2147483648", "is not a whole number"},
      {"Weekly_Reward", "1", "Property Weekly_Reward not found or not writable."},
      {"Nothing", "1", "Property Nothing not found or not writable."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + "=" + c.value);
    // Read anew in each round, because earlier changes stay: from the third case on the record
    // holds Ann and 77 coins.
    const auto before = stored("Player_Info");
    log::clear();
    auto t = cs->Save_Game_Cloud_One(c.field, c.value);
    run_seconds(0.3f);
    // A refused field still ends the task normally; the refusal shows only in the log.
    EXPECT_TRUE(t.ok());
    const auto after = stored("Player_Info");
    ASSERT_TRUE(after && after->is_object());
    if (c.error) {
      EXPECT_TRUE(log::contains(c.error, LogLevel::Error));
      EXPECT_EQ(after, before);
    } else {
      // The whole record is compared, so a save that touched any other field would fail too.
      Value expected = *before;
      expected[c.field] = std::string(c.field) == "Player_Name" ? Value(c.value) : Value(std::stoi(c.value));
      EXPECT_EQ(*after, expected);
    }
  }
  // The stored "Name" is logged; without one the flow fails, logged.
  auto missing = cs->get_clod_data();
  run_seconds(0.3f);
  EXPECT_TRUE(missing.failed());
  EXPECT_TRUE(log::contains("get_clod_data: there is no stored Name", LogLevel::Error));
  // "Name" is a store key of its own; the Player_Name set to Ann above did not answer the first
  // call.
  store("Name", "Bob");
  auto named = cs->get_clod_data();
  run_seconds(0.3f);
  EXPECT_TRUE(named.ok());
  EXPECT_TRUE(log::contains("Done: Bob"));
}

}  // namespace
}  // namespace er::test
