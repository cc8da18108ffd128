// The player record, the server clock, the new-day bookkeeping and the
// achievements.
#include "platform/services/cloud_functions.h"
#include "platform/services/requests.h"
#include "tests/shell/shell_fixture.h"

namespace er::test {
namespace {

using PlayerTest = ShellTest;
using services::Op;

// Checks the player record and the server clock that start-up prepares, using a set UTC time and
// scripted service answers. start_up opens the main scene, marks the cloud profile as loaded and
// calls game_start; the frames run afterwards bring the clock's answer and then the end of
// start-up. Tests that need a certain record take these steps by hand, because it must be set
// between opening the scene and game_start. The achievement tests leave start-up out and call
// Check_Achivement on the opened scene. Much of the state is static in GameManager, so the loops
// over start-up cases call restart_world first.
class PlayerStart : public ShellTest {
 protected:
  // Main scene open with the record loaded; the gate asks for the clock.
  GameManager* start_up() {
    GameManager* gm = open_main();
    GameManager::cloud_profile_loaded = 1;
    gm->game_start();
    return gm;
  }
};

TEST_F(PlayerStart, ClockIsReadAsUtcAndHeldInLocalTime) {
  // In this zone notation a minus sign means ahead of UTC, so local time is UTC plus 5:30:
  // 23:59:30 on 31 December becomes 05:29:30 on 1 January.
  services::Clock::set_time_zone("IST-5:30");
  set_utc(2024, 12, 31, 23, 59, 30);
  start_up();
  run_seconds(0.5f);
  ASSERT_TRUE(GameManager::server_time_initalized);
  EXPECT_TRUE(log::contains("response...31-12-2024 23:59:30"));
  EXPECT_TRUE(log::contains("Parsed Server UTC Time: 01-01-2025 05:29:30"));
  run_seconds(2.1f);  // the gate, then the end of start-up
  const records::Player_Data& p = *GameManager::Player_Info;
  EXPECT_EQ(p.Last_Login_Date, "01-01-2025");
  // The last digit of the seconds is cut off, because the joining time is taken some way into
  // start-up and may be later than :30.
  EXPECT_EQ(p.Joining_Date.substr(0, 18), "01-01-2025 05:29:3");
  EXPECT_EQ(p.Player_Status[0], 1);
  EXPECT_TRUE(GameManager::daily_reward_available);
  EXPECT_TRUE(shown("Canvas/DailyReward"));

  // The next start on the same day finds the day recorded.
  records::Player_Data stored = p;
  restart_world();
  // The two starts fall on different UTC days, 31 December and 1 January, but on the same local
  // day. Comparing UTC dates would wrongly count a new login day and offer the reward again.
  set_utc(2025, 1, 1, 18, 29, 0);  // 23:59 local
  open_main();
  GameManager::set_player_record(stored);
  GameManager::cloud_profile_loaded = 1;
  obj("Canvas")->get_component<GameManager>()->game_start();
  run_seconds(2.6f);
  EXPECT_EQ(GameManager::Player_Info->Player_Status[0], 1);
  EXPECT_EQ(GameManager::Player_Info->Joining_Date, stored.Joining_Date);
  EXPECT_FALSE(shown("Canvas/DailyReward"));
}

TEST_F(PlayerStart, AJoiningDateOfFourCharactersOrFewerIsSetAnew) {
  // The texts have 0, 4 and 5 characters: the first two are replaced by the current time, while
  // "12345" is kept although it is no date, since only the length decides.
  for (const char* joined : {"", "1234", "12345"}) {
    SCOPED_TRACE(joined);
    restart_world();
    set_utc(2025, 1, 1, 10, 0, 0);
    open_main();
    records::Player_Data p;
    p.Joining_Date = joined;
    GameManager::set_player_record(p);
    GameManager::cloud_profile_loaded = 1;
    obj("Canvas")->get_component<GameManager>()->game_start();
    run_seconds(2.6f);
    const std::string now = GameManager::Player_Info->Joining_Date;
    // A new date is compared up to the minute, as seconds pass during start-up; a kept one must
    // match in full.
    EXPECT_EQ(std::string(joined).size() <= 4 ? now.substr(0, 16) : now,
              std::string(joined).size() <= 4 ? "01-01-2025 10:00" : joined);
  }
}

TEST_F(PlayerStart, ClockAdvancesWithScaledTimeOnly) {
  set_utc(2024, 6, 1, 12, 0, 0);
  start_up();
  run_seconds(0.2f);
  ASSERT_TRUE(GameManager::server_time_initalized);
  const auto set_at = GameManager::serverReferenceTime;
  const auto before = GameManager::currentServerTime;
  // Sixty frames make one second of world time, so the clock must gain 1.0 s.
  step(60);
  const double advanced = std::chrono::duration<double>(GameManager::currentServerTime - before).count();
  EXPECT_NEAR(advanced, 1.0, 1e-3);
  world().set_time_scale(0);  // paused: the clock stands still and does not catch up
  const auto paused_at = GameManager::currentServerTime;
  step(120);
  EXPECT_EQ(GameManager::currentServerTime, paused_at);
  world().set_time_scale(1);
  step(1);
  EXPECT_GT(GameManager::currentServerTime, paused_at);
  // Only currentServerTime moves with the frames; the reference time stays as the server's answer
  // set it.
  EXPECT_EQ(GameManager::serverReferenceTime, set_at);
}

TEST_F(PlayerStart, BadAnswersLeaveTheClockUnset) {
  struct Case {
    const char* answer;  // nullptr: the call fails
    const char* logged;
  };
  // An empty answer, a date without a time, a day that February does not have, text after a valid
  // time, and a call that fails outright.
  const Case cases[] = {
      {"", "Received empty response from the server."},
      {"18-12-2024", "Error calling cloud function: the answer \"18-12-2024\""},
      {"31-02-2024 10:00:00", "Error calling cloud function: the answer \"31-02-2024 10:00:00\""},
      {"18-12-2024 13:42:05 extra", "Error calling cloud function: the answer"},
      {nullptr, "Error calling cloud function: server down"},
  };
  for (const Case& c : cases) {
    restart_world();
    // The answer or failure is prepared before start_up, since start-up is what sends the clock
    // request.
    if (c.answer) online().functions().script_answer("Get_Server_Value", c.answer);
    else online().requests().fail(Op::CallFunction, {services::ErrorKind::Function, 0, "server down"});
    start_up();
    EXPECT_TRUE(shown("Canvas/TimeLoader"));
    run_seconds(2.5f);
    EXPECT_TRUE(log::contains(c.logged, LogLevel::Error)) << c.logged;
    // After a bad answer start-up stops: the time loader closes, the general loader stays, and the
    // menus do not open.
    EXPECT_FALSE(GameManager::server_time_initalized) << c.logged;
    EXPECT_FALSE(shown("Canvas/TimeLoader")) << c.logged;
    EXPECT_TRUE(shown("Canvas/Loader")) << c.logged;
    EXPECT_FALSE(shown("Canvas/Menus")) << c.logged;
    EXPECT_EQ(online().requests().pending().size(), 0u) << "no retry";
  }
}

TEST_F(PlayerTest, AchievementRulesTable) {
  struct Rule {
    // k is the index in Achivement_Completed and counter the index in Player_Status, so {8, 6,
    // 200} means that Player_Status[6] must reach 200 to set entry 8.
    int k, counter, threshold;
  };
  const Rule rules[] = {{1, 1, 10}, {2, 1, 15},  {3, 2, 20},  {4, 3, 20},  {5, 4, 1},
                        {6, 5, 5},  {7, 6, 100}, {8, 6, 200}, {9, 6, 300}, {10, 1, 50},
                        {11, 1, 75}, {12, 1, 95}, {13, 7, 1},  {14, 8, 5},  {15, 0, 100}};
  GameManager* gm = open_main();
  for (const Rule& r : rules)
    for (int value : {r.threshold - 1, r.threshold}) {
      // A fresh record for each value keeps entries completed in an earlier round from counting
      // here.
      records::Player_Data p;
      p.Player_Status[static_cast<std::size_t>(r.counter)] = value;
      GameManager::set_player_record(p);
      gm->Check_Achivement();
      EXPECT_EQ(GameManager::Player_Info->Achivement_Completed[static_cast<std::size_t>(r.k)], value >= r.threshold)
          << "achievement " << r.k << " at " << value;
    }
}

TEST_F(PlayerTest, AchievementPopUpShowsOnlyNewOnes) {
  GameManager* gm = open_main();
  // 15 on counter 1 meets achievements 1 (from 10) and 2 (from 15) but not 10 (from 50), hence the
  // k <= 2 checks below.
  GameManager::Player_Info->Player_Status[1] = 15;
  obj("Canvas/Achievement/Icon/7")->set_active(true);  // left from before: hidden again
  const int saves = Calls::cloud_saves;
  gm->Check_Achivement();
  EXPECT_TRUE(shown("Canvas/Achievement"));
  for (int k = 1; k <= 15; ++k) {
    EXPECT_EQ(shown("Canvas/Achievement/Icon/" + std::to_string(k)), k <= 2) << k;
    EXPECT_EQ(shown("Canvas/Tasks/Task" + std::to_string(k) + "/completed"), k <= 2) << k;
  }
  // Two achievements completed in one check cost a single cloud save.
  EXPECT_EQ(Calls::cloud_saves, saves + 1);
  obj("Canvas/Achievement")->set_active(false);
  // Both are recorded by now, so the pop-up stays closed, while the completed marks on the tasks
  // remain.
  gm->Check_Achivement();
  EXPECT_FALSE(shown("Canvas/Achievement"));
  EXPECT_TRUE(shown("Canvas/Tasks/Task2/completed"));
}

TEST_F(PlayerTest, ShortCloudArraysArePadded) {
  GameManager* gm = open_main();
  records::Player_Data p;
  p.Weekly_Reward = {1};
  // Entry 0 at 100 meets achievement 15, and entry 1 at 15 meets 1 and 2. Achievement 1 is already
  // completed in the record, so the pop-up shows only 2 and 15.
  p.Player_Status = {100, 15};
  p.Achivement_Completed = {0, 1};
  GameManager::set_player_record(p);
  EXPECT_EQ(GameManager::Player_Info->Weekly_Reward, (std::vector<std::int32_t>{1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(GameManager::Player_Info->Player_Status.size(), 10u);
  EXPECT_EQ(GameManager::Player_Info->Achivement_Completed.size(), 20u);
  gm->Check_Achivement();
  EXPECT_TRUE(shown("Canvas/Achievement/Icon/2"));
  EXPECT_FALSE(shown("Canvas/Achievement/Icon/1"));  // met before
  EXPECT_TRUE(shown("Canvas/Achievement/Icon/15"));

  p.Player_Status = std::vector<std::int32_t>(12, 3);  // longer arrays are kept
  GameManager::set_player_record(p);
  EXPECT_EQ(GameManager::Player_Info->Player_Status, std::vector<std::int32_t>(12, 3));
  // Clearing the array directly bypasses the padding in set_player_record, so Check_Achivement has
  // to bring it back to 20 entries before it uses indexes up to 15.
  GameManager::Player_Info->Achivement_Completed.clear();  // assigned short: fitted at use
  gm->Check_Achivement();
  EXPECT_EQ(GameManager::Player_Info->Achivement_Completed.size(), 20u);
}

}  // namespace
}  // namespace er::test
