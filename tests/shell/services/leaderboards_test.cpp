// Score submissions, the score page, the name update and other players'
// stored data.
#include "platform/services/cloud_functions.h"
#include "platform/services/requests.h"
#include "tests/shell/services/cloud_fixture.h"

namespace er::test {
namespace {

using LeaderboardsTest = CloudTest;
using services::ErrorKind;
using services::Op;

TEST_F(LeaderboardsTest, EachSubmissionGoesToItsBoard) {
  CloudService_Manager* cs = loaded_cloud();
  set_utc(2026, 3, 5, 12, 0, 0);
  GameManager::player_score = 100;
  struct Case {
    const char* board;
    std::function<void()> submit;
    double value;
  };
  // The login board's score is the UTC date as a number, year * 10000 + month * 100 + day, so 5
  // March 2026 gives 20260305. The last case shows that a negative count is passed on as it is.
  const Case cases[] = {
      {"Player_Score", [&] { cs->Add_Player_Score(); }, 100},
      {"New_Players", [&] { cs->New_Player_Entry(); }, 1},
      {"Last_Login", [&] { cs->Update_Login_Leaderboard(); }, 20260305},
      {"Total_Play", [&] { cs->Total_play_fun(7); }, 7},
      {"DC_FreePlay", [&] { cs->DC_FreePlay_fun(8); }, 8},
      {"Ad_Leaderboard", [&] { cs->Ad_Leaderboard_fun(9); }, 9},
      {"Spin_Ad_Leaderboard", [&] { cs->Spin_Leaderboard_fun(-2); }, -2},
  };
  for (const Case& c : cases) {
    c.submit();
    run_seconds(0.2f);
    EXPECT_EQ(score(c.board), c.value) << c.board;
  }
  // A later day with a two-digit month gives a larger number, so dates sort as scores do, and the
  // new login replaces the old one.
  set_utc(2026, 12, 25, 12, 0, 0);
  cs->Update_Login_Leaderboard();
  run_seconds(0.2f);
  EXPECT_EQ(score("Last_Login"), 20261225);
}

TEST_F(LeaderboardsTest, BasicBoardsSkipZeroCounts) {
  CloudService_Manager* cs = loaded_cloud();
  struct Case {
    int keys, coins;
    std::optional<double> key_score, coin_score;
  };
  // The rounds build on each other. Zero keys send nothing, so that board stays without a score;
  // -3 is sent, as only zero is skipped; zero coins leave the earlier 12. The last round shows
  // that a lower score, 5, replaces 12.
  const Case cases[] = {{0, 12, std::nullopt, 12}, {-3, 0, -3, 12}, {4, 5, 4, 5}};
  for (const Case& c : cases) {
    GameManager::Player_Info->Player_Key = c.keys;
    GameManager::Player_Info->Player_Coin = c.coins;
    cs->Update_Basic_Leaderboard();
    run_seconds(0.5f);
    EXPECT_EQ(score("Player_Key"), c.key_score) << c.keys;
    EXPECT_EQ(score("Player_Coin"), c.coin_score) << c.keys;
  }
  // A failed key submission skips the coins.
  GameManager::Player_Info->Player_Key = 6;
  GameManager::Player_Info->Player_Coin = 60;
  // The keys are submitted first and meet the single fault. The 60 coins are then never sent and
  // the board keeps 5.
  online().requests().fail(Op::AddScore, {ErrorKind::Request, 0, "down"}, 1);
  cs->Update_Basic_Leaderboard();
  run_seconds(0.5f);
  EXPECT_EQ(score("Player_Coin"), 5);
}

TEST_F(LeaderboardsTest, ScorePageAndNameUpdate) {
  CloudService_Manager* cs = loaded_cloud();
  cs->GetScoresWithMetadata();
  run_seconds(0.2f);
  EXPECT_TRUE(log::contains("Result0"));

  // Two characters are too few and three are enough, although the message speaks of an empty name.
  // The task ends normally in both cases, so only the log tells them apart.
  auto short_name = cs->SetPlayerNameAsync("Al");
  run_seconds(0.2f);
  EXPECT_TRUE(short_name.ok());
  EXPECT_TRUE(log::contains("New name cannot be empty", LogLevel::Error));
  auto good = cs->SetPlayerNameAsync("Ali");
  run_seconds(0.2f);
  EXPECT_TRUE(good.ok());
  EXPECT_TRUE(log::contains("Name changed successfully!"));
  // The service's name can carry a number after a hash sign, which has to come off before the
  // comparison.
  EXPECT_EQ(GameManager::RemoveHashNumber(online().auth().player_name()), "Ali");

  log::clear();
  online().auth().set_state(false, "", false);
  // Without a signed-in player both calls end before the length check, so not even the short name
  // logs an error.
  cs->SetPlayerNameAsync("Al");
  cs->SetPlayerNameAsync("Ali");
  run_seconds(0.2f);
  EXPECT_TRUE(log::lines().empty());
}

TEST_F(LeaderboardsTest, OtherPlayersValues) {
  CloudService_Manager* cs = loaded_cloud();
  online().functions().script_answer("Get_Player_Info", R"({"Player_Name":"Mira","Player_Points":40,"Player_Status":[1,2]})");
  // The member comes back as text whatever its type: a string without quotes, a number as its
  // digits, an array as compact JSON. A member that is not there gives an empty string, not a
  // failure.
  const std::pair<const char*, const char*> cases[] = {
      {"Player_Name", "Mira"}, {"Player_Points", "40"}, {"Player_Status", "[1,2]"}, {"Player_Medals", ""}};
  for (const auto& [member, want] : cases) {
    auto t = cs->GetOtherPlayerInfo_value("p2", member);
    run_seconds(0.2f);
    ASSERT_TRUE(t.ok()) << member;
    EXPECT_EQ(t.value(), want) << member;
  }
  // A JSON array, text that is no JSON and an answer one byte over the limit all fail the task,
  // where a missing member above did not.
  for (const std::string& answer : {std::string("[1,2]"), std::string("not json"), std::string(CloudService_Manager::kMaxAnswerBytes + 1, ' ')}) {
    online().functions().script_answer("Get_Player_Info", answer);
    auto t = cs->GetOtherPlayerInfo_value("p2", "Player_Name");
    run_seconds(0.2f);
    EXPECT_TRUE(t.failed()) << answer.substr(0, 10);
  }
  // The photo is fetched through the same function, but its answer is handed on as it stands and
  // need not be JSON.
  online().functions().script_answer("Get_Player_Info", "photo-bytes");
  auto photo = cs->GetOtherPlayerPhoto("p2");
  run_seconds(0.2f);
  EXPECT_TRUE(photo.ok() && photo.value() == "photo-bytes");

  // GetOtherPlayerData sends the typed id, whatever it is given.
  online().functions().clear_scripts();
  auto* field = obj("Canvas/OtherId")->get_component<InputField>();
  // The player's own id finds data and an empty field fails, though the argument is the same both
  // times; so the id comes from the input field.
  for (const std::string& id : {online().auth().player_id(), std::string()}) {
    field->text = id;
    auto t = cs->GetOtherPlayerData("ignored");
    run_seconds(0.2f);
    EXPECT_EQ(t.ok(), !id.empty()) << id;
  }
}

TEST_F(LeaderboardsTest, ReloadKeepsTheRecordWhenNothingIsStored) {
  CloudService_Manager* cs = loaded_cloud();
  records::Player_Data other;
  other.Player_Coin = 321;
  store("Player_Info", json_record::to_json(other));
  auto t = cs->Update_MyserverInfo();
  run_seconds(0.2f);
  EXPECT_TRUE(t.ok());
  EXPECT_EQ(GameManager::Player_Info->Player_Coin, 321);
  // With the key gone the reload finds nothing. It has to keep the 321 coins in memory and not
  // fall back to the default record.
  ASSERT_TRUE(finish(online().store().force_delete("Player_Info")).ok());
  t = cs->Update_MyserverInfo();
  run_seconds(0.2f);
  EXPECT_TRUE(t.ok());
  EXPECT_EQ(GameManager::Player_Info->Player_Coin, 321);
}

}  // namespace
}  // namespace er::test
