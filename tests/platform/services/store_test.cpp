// The cloud store, cloud functions and leaderboards, each for the signed-in
// player.
#include "services_fixture.h"

#include "platform/services/cloud_functions.h"
#include "platform/services/cloud_store.h"
#include "platform/services/leaderboards.h"
#include "platform/services/remote_config.h"
#include "platform/core/log.h"

#include <fstream>

namespace er::services {
namespace {

using StoreTest = ServicesTest;

TEST_F(StoreTest, ValuesKeepTheirTypesPerPlayer) {
  sign_in();
  CloudStore& store = online().store();
  const Value record = Value::parse(R"({"Player_ID":"p","Player_Coin":12,"Weekly_Reward":[1,0]})");
  ASSERT_TRUE(finish(store.force_save({{"Int", 12}, {"Real", 1.5}, {"Text", ""}, {"Player_Info", record}})).ok());
  // The keys come back sorted, not in the order in which they were listed in the save.
  EXPECT_EQ(finish(store.list_keys()).value(), (std::vector<std::string>{"Int", "Player_Info", "Real", "Text"}));
  auto some = finish(store.load({"Int", "Player_Info", "Missing"})).value();
  // A key that is not stored is left out of the answer instead of being returned as null: three
  // asked for, two found.
  ASSERT_EQ(some.size(), 2u);
  EXPECT_TRUE(some.at("Int").is_number_integer());
  EXPECT_EQ(some.at("Player_Info").dump(), record.dump());  // members in their order
  auto all = finish(store.load_all()).value();
  EXPECT_TRUE(all.at("Real").is_number_float());
  // An empty string is a stored value and stays distinct from a missing key.
  EXPECT_EQ(all.at("Text"), "");
  ASSERT_TRUE(finish(store.force_delete("Int")).ok());
  EXPECT_TRUE(finish(store.load({"Int"})).value().empty());

  // Another player has a store of their own.
  online().auth().set_state(false, "", false);
  // With the state cleared, this makes a new player instead of resuming the first. The store
  // reference taken earlier is still used, so the store follows whoever is signed in at the time
  // of the call.
  ASSERT_TRUE(finish(online().auth().sign_in_anonymously()).ok());
  EXPECT_TRUE(finish(store.load_all()).value().empty());
}

TEST_F(StoreTest, FailuresAreToldApartAndWriteNothing) {
  // The limit must be set before restart() to take effect, and the new run starts without a
  // signed-in player, so sign_in() follows. The 200-character value below is then twice the limit.
  settings_.max_value_bytes = 100;
  restart();
  sign_in();
  CloudStore& store = online().store();
  struct Case {
    const char* what;
    std::map<std::string, Value> items;
    // Empty when the store itself must refuse the items; otherwise the kind of failure injected
    // for that one save.
    std::optional<ErrorKind> fault;
    ErrorKind expected;
  };
  const std::vector<Case> cases = {
      {"bad key", {{"a b", 1}}, {}, ErrorKind::Validation},
      {"empty key", {{"", 1}}, {}, ErrorKind::Validation},
      {"too large", {{"big", std::string(200, 'x')}}, {}, ErrorKind::Validation},
      {"rate limited", {{"k", 1}}, ErrorKind::RateLimited, ErrorKind::RateLimited},
      {"store error", {{"k", 1}}, ErrorKind::Store, ErrorKind::Store},
  };
  for (const Case& c : cases) {
    if (c.fault) requests().fail(Op::StoreSave, {*c.fault, 0, c.what}, 1);
    EXPECT_EQ(finish(store.force_save(c.items)).error().kind, c.expected) << c.what;
  }
  // This runs after all five cases, so a single stored key from any of them would fail it.
  EXPECT_TRUE(finish(store.list_keys()).value().empty());
  EXPECT_TRUE(finish(store.force_save({{"k", 1}})).ok());  // the fault was used up
}

TEST_F(StoreTest, ServerValueFollowsTheDeviceClockOrItsScript) {
  sign_in();
  CloudFunctions& fn = online().functions();
  device().clock().set_utc_now(*from_utc({2024, 12, 18, 13, 42, 5}));
  const Value args{{"Key", "IndiaTime"}};
  // The answer repeats the UTC time set on the device clock; the key's name causes no shift.
  EXPECT_EQ(finish(fn.call("Get_Server_Value", args)).value(), "18-12-2024 13:42:05");
  EXPECT_EQ(finish(fn.call("Get_Server_Value", Value{{"Key", "Other"}})).error().kind, ErrorKind::Function);
  // Scripted answers come back word for word, even an empty one or a date with month 13, so
  // callers must be ready for text that does not parse.
  for (const char* scripted : {"", "31-13-2024 25:00"}) {
    fn.script_answer("Get_Server_Value", scripted);
    EXPECT_EQ(finish(fn.call("Get_Server_Value", args)).value(), scripted);
  }
  fn.clear_scripts();
  requests().fail(Op::CallFunction, {ErrorKind::Function, 0, "server error"}, 1);
  EXPECT_EQ(finish(fn.call("Get_Server_Value", args)).error().kind, ErrorKind::Function);
  // The injected fault was used up by the call above, so this error comes from the unknown
  // function name.
  EXPECT_EQ(finish(fn.call("No_Such", args)).error().kind, ErrorKind::Function);
}

// A depth of 2 gives {"a":{"a":1}} and 0 gives just 1. The depth must not be negative, because the
// count of closing braces would convert to a huge length and throw.
std::string nested_objects(int depth) {
  std::string t;
  for (int i = 0; i < depth; ++i) t += R"({"a":)";
  return t + "1" + std::string(depth, '}');
}

// A stored row, another player's value or a configuration file nested far
// past the scene reader's limit is refused where it is read, and kept.
TEST_F(StoreTest, ValuesNestedTooDeepAreRefusedWhereRead) {
  sign_in();
  const std::string owner = online().auth().player_id();
  const std::string deep = nested_objects(20000);
  // The row goes straight into the database, so the value does not pass through force_save() and
  // only the reading side is put to the test.
  ASSERT_TRUE(online().db().run("INSERT INTO store(player_id, key, value) VALUES(?1, 'Player_Info', ?2)",
                                {owner, deep}).ok);
  log::clear();
  const auto own = finish(online().store().load({"Player_Info"}));
  ASSERT_TRUE(own.ok());
  // One value that is too deep does not fail the load: the key is present but null, and the reason
  // is in the log.
  EXPECT_TRUE(own.value().at("Player_Info").is_null());
  EXPECT_TRUE(log::contains("the stored Player_Info nests deeper than 256 levels", LogLevel::Error));

  online().auth().set_state(false, "", false);
  ASSERT_TRUE(finish(online().auth().sign_in_anonymously()).ok());
  const auto other = finish(online().functions().call("Get_Player_Info", Value{{"keys", "Player_Info"}, {"playerId", owner}}));
  ASSERT_TRUE(other.ok());
  // Read through the function, the same value becomes an empty string in a successful answer, the
  // same result as for a player who has stored nothing.
  EXPECT_EQ(other.value(), "");
  auto row = online().db().run("SELECT value FROM store WHERE player_id = ?1", {owner});
  ASSERT_EQ(row.rows.size(), 1u);
  // Both reads left the row as it was, byte for byte, so refusing a value does not destroy the
  // player's data.
  EXPECT_EQ(text_of(row.rows[0][0]), deep);

  // The additions bind tighter than <<, so the whole text is built first: one object whose only
  // member is 200000 arrays nested in each other.
  std::ofstream(dir_ / settings_.remote_config_file)
      << R"({"a":)" + std::string(200000, '[') + std::string(200000, ']') + "}";
  const auto fetched = finish(online().remote_config().fetch());
  ASSERT_FALSE(fetched.ok());
  EXPECT_EQ(fetched.error().message, "the configuration is not a JSON object");
}

TEST_F(StoreTest, PlayerInfoGivesAnotherPlayersValueForTwoKeysOnly) {
  sign_in();
  const std::string mira = online().auth().player_id();
  // Levels_Data is really stored, so its refusal below is due to the key and not to a missing
  // value.
  ASSERT_TRUE(finish(online().store().force_save(
      {{"Player_Info", Value{{"Player_Name", "Mira"}, {"Player_Points", 40}}}, {"Profile_Picture", "pic-7"},
       {"Levels_Data", "secret"}})).ok());
  online().auth().set_state(false, "", false);
  ASSERT_TRUE(finish(online().auth().sign_in_anonymously()).ok());
  CloudFunctions& fn = online().functions();
  auto ask = [&](const std::string& key, const std::string& id) {
    return finish(fn.call("Get_Player_Info", Value{{"keys", key}, {"playerId", id}}));
  };
  // An object arrives as compact JSON text, while a plain string such as "pic-7" arrives without
  // quotes.
  EXPECT_EQ(ask("Player_Info", mira).value(), R"({"Player_Name":"Mira","Player_Points":40})");
  EXPECT_EQ(ask("Profile_Picture", mira).value(), "pic-7");
  EXPECT_EQ(ask("Levels_Data", mira).error().kind, ErrorKind::Function);
  // An unknown player is an error, but a known one with nothing stored gives an empty answer, as
  // the next line shows.
  EXPECT_EQ(ask("Player_Info", "nobody").error().kind, ErrorKind::Function);
  EXPECT_EQ(ask("Player_Info", online().auth().player_id()).value(), "");  // nothing stored yet
}

TEST_F(StoreTest, LeaderboardsKeepScoresByTheirRuleAndReadInPages) {
  settings_.leaderboards = {{"latest", UpdateRule::Latest}, {"best", UpdateRule::Best}, {"sum", UpdateRule::Sum}};
  restart();
  Leaderboards& boards = online().leaderboards();
  std::vector<std::string> players;
  for (int i = 0; i < 3; ++i) {
    // Without clearing the state the same player would sign in each time and the boards would hold
    // one entry instead of three. sign_in() also initialises again each round, which must succeed
    // on services already initialised.
    online().auth().set_state(false, "", false);
    sign_in();
    players.push_back(online().auth().player_id());
    device().clock().set_utc_now(*from_utc({2025, 3, 5, 10, 0, i}));
    // The three players score 10, 20 and 30 on each board. The last one's extra 5 then leaves 5
    // under latest, 30 under best and 30 + 5 = 35 under sum.
    for (const char* id : {"latest", "best", "sum"}) ASSERT_TRUE(finish(boards.add_score(id, 10.0 * (i + 1))).ok());
  }
  // The last player scores again: 5 after 30.
  for (const char* id : {"latest", "best", "sum"}) ASSERT_TRUE(finish(boards.add_score(id, 5)).ok());
  auto top = [&](const char* id) { return finish(boards.get_scores(id)).value().results.at(0); };
  EXPECT_EQ(top("best").score, 30);
  EXPECT_EQ(top("sum").score, 35);
  const auto latest = finish(boards.get_scores("latest")).value();
  // The total counts players, not submissions: the fourth score updates an entry. With 5 now below
  // 10 and 20, that player drops to the end.
  EXPECT_EQ(latest.total, 3);
  EXPECT_EQ(latest.results.back().score, 5);
  EXPECT_EQ(latest.results.back().player_id, players[2]);

  auto entry = finish(boards.add_score("best", 30, Value{{"level", 4}})).value();
  // Ranks count from 0. The score only equals the player's best, yet the metadata sent with it is
  // kept, as the JSON check below shows.
  EXPECT_EQ(entry.rank, 0);
  // Skipping one entry and taking one gives the middle player, with rank 1 on the whole board,
  // while total still counts all three. That player sent no metadata, so the field stays empty.
  const auto page = finish(boards.get_scores("best", PageOptions{1, 1, true})).value();
  EXPECT_EQ(page.total, 3);
  ASSERT_EQ(page.results.size(), 1u);
  EXPECT_EQ(page.results[0].rank, 1);
  EXPECT_FALSE(page.results[0].metadata);
  const Value j = to_json(finish(boards.get_scores("best", PageOptions{{}, {}, true})).value());
  // Metadata is a string holding JSON text, not a nested object, so a reader has to parse it a
  // second time.
  EXPECT_EQ(j["results"][0]["metadata"], R"({"level":4})");
  EXPECT_EQ(j["results"][0]["playerName"].get<std::string>().substr(0, 7), "Player#");
  // The last entry is the first player with 10 points, whose scores were sent with the clock at
  // second 0.
  EXPECT_EQ(j["results"][2]["updatedTime"], "2025-03-05T10:00:00Z");
  EXPECT_EQ(finish(boards.add_score("Unknown", 1)).error().kind, ErrorKind::NotFound);
  // A page size of zero is refused instead of giving an empty page.
  EXPECT_EQ(finish(boards.get_scores("best", PageOptions{{}, 0, false})).error().kind, ErrorKind::Validation);
}

}  // namespace
}  // namespace er::services
