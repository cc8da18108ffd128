// Coins and keys: count-ups, fly-ins, labels, the daily reward's buttons and
// the weekly login calendar.
#include <limits>

#include "level/hub/global.h"
#include "shell/manager/coin_collect_effect.h"
#include "shell/manager/weekly_reward.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/source_dirs.h"

namespace er::test {
namespace {

// Checks what coin, key and reward changes do to the player record, the labels and the number of
// cloud saves. SetUp opens the main scene; tests then call the GameManager's add and deduct
// methods or press buttons. Results come in two stages: the record and the save count change
// within the call, while the labels follow over later frames. Calls::cloud_saves is a running
// total, so tests note it first and compare the difference. The calendar tests share this fixture
// but must set the date and the week's array before they activate the menus.
class RewardsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    gm_ = open_main();
    ASSERT_NE(gm_, nullptr);
  }
  CoinCollectEffect* effect() { return obj("Canvas/Effect")->get_component<CoinCollectEffect>(); }
  // Containers of fly-in images under the canvas.
  int piles() {
    int n = 0;
    GameObject* canvas = obj("Canvas");
    for (std::size_t i = 0; i < canvas->child_count(); ++i) n += canvas->child(i)->name() == "Pile";
    return n;
  }
  GameManager* gm_ = nullptr;
};

TEST_F(RewardsTest, CountUpsAndFlyIns) {
  struct Case {
    bool keys;
    int n;
    int images;     // fly-in images, 0: no effect at all
    float before;   // the label is not final yet
    float seconds;  // the count-up's length
  };
  // Up to 8 coins the count-up takes a quarter of a second per coin, 3 giving 0.75 s and 8 giving
  // 2.0 s; 9 and 50 both take 2.2 s. The images stop at 8 as well.
  const Case cases[] = {
      {false, 3, 3, 0.7f, 0.75f}, {false, 8, 8, 1.95f, 2.0f}, {false, 9, 8, 2.15f, 2.2f},
      {false, 50, 8, 2.15f, 2.2f}, {true, -5, 0, 0.7f, 1.0f},
  };
  for (const Case& c : cases) {
    auto& p = *GameManager::Player_Info;
    p.Player_Coin = p.Player_Key = 100;
    const std::string label = c.keys ? "Canvas/Home/KeyBar/count" : "Canvas/Home/CoinBar/count";
    const int piles_before = piles();
    // Cleared so that a container left by the case before cannot pass for a new one.
    effect()->pileOfCoins = nullptr;
    const int saves = Calls::cloud_saves;
    // The deduct method takes a change that is already negative: -5 brings 100 keys down to 95.
    if (c.keys) gm_->key_deduct_fun(c.n);
    else gm_->coin_add_fun(c.n);
    const int end = 100 + c.n;
    // The record holds the final sum before a frame has run; only the label counts towards it.
    EXPECT_EQ(c.keys ? p.Player_Key : p.Player_Coin, end);
    EXPECT_EQ(Calls::cloud_saves, saves + 1);
    EXPECT_EQ(GameManager::count_up_seconds(c.n), c.seconds);
    if (c.images) {
      GameObject* pile = effect()->pileOfCoins;
      ASSERT_NE(pile, nullptr) << c.n;
      EXPECT_EQ(pile->parent(), obj("Canvas"));
      EXPECT_TRUE(pile->active_self());
      // The container has eight images whatever the amount, and the unused ones have an empty
      // sprite: for 3 coins, images 0 to 2 show a coin and 3 to 7 do not.
      for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(pile->child(i)->get_component<Image>()->sprite, i < static_cast<std::size_t>(c.images) ? "coin" : "")
            << c.n << " image " << i;
      EXPECT_EQ(piles(), piles_before + 1);
    } else {
      EXPECT_EQ(effect()->pileOfCoins, nullptr);
      EXPECT_TRUE(log::contains("key...avaluee..99"));  // counts down from the old value
    }
    run_seconds(c.before);
    EXPECT_NE(text(label), std::to_string(end)) << c.n;
    // Together with the wait above this ends 0.05 s after the count-up's full length.
    run_seconds(c.seconds - c.before + 0.05f);
    EXPECT_EQ(text(label), std::to_string(end)) << c.n;
    run_seconds(3.3f);  // spent containers are removed
    EXPECT_EQ(piles(), 0) << c.n;
  }
}

TEST_F(RewardsTest, ZeroOnlySavesAndRefreshesLater) {
  GameManager::Player_Info->Player_Coin = 7;
  const int saves = Calls::cloud_saves;
  gm_->coin_add_fun(0);
  EXPECT_EQ(Calls::cloud_saves, saves + 1);
  EXPECT_EQ(effect()->pileOfCoins, nullptr);
  // An amount of zero starts no count-up, so the labels stay empty until a refresh that comes
  // between 1.9 and 2.1 seconds after the call.
  run_seconds(1.9f);
  EXPECT_EQ(text("Canvas/Home/CoinBar/count"), "");
  run_seconds(0.2f);
  EXPECT_EQ(text("Canvas/Home/CoinBar/count"), "7");
  EXPECT_EQ(text("Canvas/Levels/CoinBar/count"), "7");
}

TEST_F(RewardsTest, ActiveListLabelTakesTheCountAndTheImages) {
  obj("Canvas/Levels")->set_active(true);
  GameManager::Player_Info->Player_Coin = 10;
  gm_->coin_add_fun(2);
  EXPECT_TRUE(log::contains("0...Coin..text...namecount"));
  EXPECT_EQ(effect()->counter, obj("Canvas/Levels/CoinBar/count"));
  // Two coins count up in half a second, so the label of the open page is final by now, while the
  // one on the home page has not been written.
  run_seconds(0.6f);
  EXPECT_EQ(text("Canvas/Levels/CoinBar/count"), "12");
  EXPECT_EQ(text("Canvas/Home/CoinBar/count"), "");
}

// An open level's coin count follows the record, and its own coin changes
// reach the record, the app's labels and the cloud.
TEST_F(RewardsTest, OpenLevelMirrorsTheCoins) {
  ASSERT_NE(h().load(er::test::fixture_dir() + "/level/level_a.json"), nullptr);
  step();
  GameManager::Player_Info->Player_Coin = 30;
  gm_->coin_add_fun(4);
  EXPECT_EQ(Global::Coin, 34);
  // The level's own count is changed directly; nothing reaches the record until Coin_update is
  // called.
  Global::Coin = 20;
  const int saves = Calls::cloud_saves;
  // Both scenes have a Canvas, so the search starts from the scene loaded last, which is the
  // level's.
  Global* hub = world().scenes().back()->find("Canvas")->get_component<Global>();
  ASSERT_NE(hub, nullptr);
  hub->Coin_update();
  // The level's count replaces the record's 34 instead of being added to it.
  EXPECT_EQ(GameManager::Player_Info->Player_Coin, 20);
  EXPECT_EQ(text("Canvas/Home/CoinBar/count"), "20");
  EXPECT_EQ(Calls::cloud_saves, saves + 1);
}

TEST_F(RewardsTest, SumsHoldAtTheLimits) {
  auto& p = *GameManager::Player_Info;
  // One below the maximum plus 5 must stop at the maximum, and two above the minimum less 10 at
  // the minimum. A plain 32-bit sum would overflow, which is undefined for signed integers.
  p.Player_Coin = std::numeric_limits<std::int32_t>::max() - 1;
  gm_->coin_add_fun(5);
  EXPECT_EQ(p.Player_Coin, std::numeric_limits<std::int32_t>::max());
  p.Player_Key = std::numeric_limits<std::int32_t>::min() + 2;
  gm_->key_add_fun(-10);
  EXPECT_EQ(p.Player_Key, std::numeric_limits<std::int32_t>::min());
}

// Each button pays once per showing; the amount must be a whole number.
TEST_F(RewardsTest, DailyButtonsPayOnce) {
  obj("Canvas/DailyReward")->set_active(true);
  auto& p = *GameManager::Player_Info;
  auto press = [&](const char* button) { obj(std::string("Canvas/DailyReward/") + button)->get_component<Button>()->click(); };
  // The first press pays and hides the claim mark; the second finds the reward taken and pays
  // nothing.
  press("Key_btn");
  press("Key_btn");
  EXPECT_EQ(p.Player_Key, 5);
  EXPECT_FALSE(shown("Canvas/DailyReward/Key_btn/claim"));
  press("Coin_btn");
  press("Coin_btn");
  EXPECT_EQ(p.Player_Coin, 40);
  EXPECT_FALSE(shown("Canvas/DailyReward/Coin_btn/claim"));

  // The claim mark is shown again so that the key reward is open; otherwise the calls below could
  // be turned away as already claimed before the amount was read.
  obj("Canvas/DailyReward/Key_btn/claim")->set_active(true);
  // Letters, nothing after the comma, no comma at all, a number too large for 32 bits, and digits
  // followed by a letter.
  for (const char* bad : {"Key,abc", "Key,", "Key", "Key,99999999999", "Key,5x"}) {
    log::clear();
    gm_->daily_reward_collect(bad);
    EXPECT_TRUE(log::contains("is not a whole number", LogLevel::Error)) << bad;
    // A refused amount must leave the reward unclaimed, so the player does not lose it.
    EXPECT_TRUE(shown("Canvas/DailyReward/Key_btn/claim")) << bad;
  }
  gm_->daily_reward_collect("Star,5");  // neither kind: nothing
  EXPECT_EQ(p.Player_Key, 5);
  EXPECT_EQ(p.Player_Coin, 40);
}

// Sets up one calendar run with a fixed date and reads the seven days back as a string. The start
// date and the week's array must be in the record before the menus are activated, because the
// calendar works out its day at that point.
class CalendarTest : public RewardsTest {
 protected:
  // Today is 10 March 2025 on the device; the calendar starts when the menus show.
  void open_calendar(const std::string& start_date, std::vector<std::int32_t> days) {
    set_utc(2025, 3, 10, 9, 0, 0);
    auto& p = *GameManager::Player_Info;
    p.Reward_Start_Date = start_date;
    p.Weekly_Reward = std::move(days);
    obj("Canvas/Menus")->set_active(true);
    step();
  }
  // "C" claim shown, "D" claimed, "M" missed, "-" claim hidden, one per day.
  std::string days() {
    std::string s;
    for (int i = 1; i <= 7; ++i) {
      const std::string d = "Canvas/Weekly/Day" + std::to_string(i) + "/";
      // The order decides when several marks are shown: claimed comes before missed, and missed
      // before claim.
      s += shown(d + "Claimed") ? 'D' : shown(d + "Missed") ? 'M' : shown(d + "Claim") ? 'C' : '-';
    }
    return s;
  }
  Weekly_Reward* calendar() { return obj("Canvas/Menus")->get_component<Weekly_Reward>(); }
};

TEST_F(CalendarTest, DayThree) {
  // Both end dates count, so 8 to 10 March makes day 3. In the array 0 means claimed and 1 still
  // open: day 1 shows as claimed, day 2 as missed, day 3 can be claimed, and days 4 to 7 lie
  // ahead.
  open_calendar("2025-03-08", {0, 1, 1, 1, 1, 1, 1});
  EXPECT_EQ(days(), "DMC----");
  EXPECT_TRUE(log::contains("Number of days between 03/08/2025 and 03/10/2025: 3"));
  EXPECT_TRUE(GameManager::daily_reward_available);
  EXPECT_TRUE(shown("Canvas/Home/Daily_Reward_btn"));
  EXPECT_TRUE(shown("Canvas/Weekly"));

  const int saves = Calls::cloud_saves;
  // Days are numbered from 1 but stored from 0, so claiming day 3 pays its 50 keys and clears
  // entry 2.
  calendar()->get_reward(3);
  EXPECT_EQ(GameManager::Player_Info->Player_Key, 50);
  EXPECT_EQ(GameManager::Player_Info->Weekly_Reward[2], 0);
  EXPECT_EQ(days(), "DMD----");
  EXPECT_FALSE(GameManager::daily_reward_available);
  EXPECT_FALSE(shown("Canvas/Home/Daily_Reward_btn"));
  EXPECT_FALSE(shown("Canvas/Weekly"));
  EXPECT_EQ(Calls::cloud_saves, saves + 1);
  calendar()->get_reward(3);  // a second press does nothing
  calendar()->get_reward(4);  // nor a day still to come
  calendar()->get_reward(9);
  EXPECT_TRUE(log::contains("get_reward: day 9 is not 1 to 7", LogLevel::Error));
  EXPECT_EQ(GameManager::Player_Info->Player_Key, 50);
}

TEST_F(CalendarTest, StartsAgainAfterTheSeventhDayOrABadDate) {
  struct Case {
    const char* start;
    bool error;
    bool again = true;
  };
  // Six days claimed and the seventh open, so a week that starts again is easy to tell apart: all
  // seven entries go back to 1.
  const std::vector<std::int32_t> week = {0, 0, 0, 0, 0, 0, 1};
  // On 10 March a start on the 3rd gives day 8 and one on the 4th gives day 7. An empty date
  // starts a week without an error; a wrong field order or a day that does not exist does so with
  // one.
  for (const Case& c : {Case{"2025-03-03", false}, Case{"2025-03-04", false, false}, Case{"", false},
                        Case{"10-03-2025", true}, Case{"2025-02-30", true}}) {
    SCOPED_TRACE(c.start);
    restart_world();
    // The restart ends the old world, so the manager pointer taken in SetUp has to be fetched
    // again.
    gm_ = open_main();
    open_calendar(c.start, week);
    // Day 8 starts a new week; day 7 is the week's last day.
    EXPECT_EQ(days(), c.again ? "C------" : "DDDDDDC");
    EXPECT_EQ(GameManager::Player_Info->Reward_Start_Date, c.again ? "2025-03-10" : c.start);
    EXPECT_EQ(GameManager::Player_Info->Weekly_Reward, c.again ? std::vector<std::int32_t>(7, 1) : week);
    EXPECT_EQ(log::contains("is not a yyyy-MM-dd date", LogLevel::Error), c.error);
    calendar()->get_reward(c.again ? 1 : 7);
    EXPECT_EQ(GameManager::Player_Info->Player_Key, c.again ? 10 : 500);
  }
}

TEST_F(CalendarTest, ClockMovedBackClaimsNothing) {
  // A start one day ahead gives -1 + 1 = 0, which matches none of days 1 to 7, so no day can be
  // claimed and none counts as missed.
  open_calendar("2025-03-11", {1, 1, 1, 1, 1, 1, 1});  // tomorrow: day 0
  EXPECT_TRUE(log::contains("Number of days between 03/11/2025 and 03/10/2025: 0"));
  EXPECT_EQ(days(), "-------");
  EXPECT_FALSE(GameManager::daily_reward_available);
  EXPECT_FALSE(shown("Canvas/Weekly"));
  for (int d = 1; d <= 7; ++d) calendar()->get_reward(d);
  EXPECT_EQ(GameManager::Player_Info->Player_Key, 0);
}

TEST_F(CalendarTest, ShortWeekIsPadded) {
  // The missing entries are filled with 0, which reads as claimed: {1, 1} becomes {1, 1, 0, 0, 0,
  // 0, 0}. Day 1 is missed, day 2 pays 20 keys, and days 3 to 7 show as claimed although they are
  // still to come.
  open_calendar("2025-03-09", {1, 1});  // day 2; days 3 to 7 read as claimed
  EXPECT_EQ(days(), "MCDDDDD");
  calendar()->get_reward(2);
  EXPECT_EQ(GameManager::Player_Info->Player_Key, 20);
}

}  // namespace
}  // namespace er::test
