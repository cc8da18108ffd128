// Rewarded videos: the rewards of completed and skipped videos, bad
// descriptors, failed shows, the retries of start and load, the banner.
#include "platform/core/log.h"
#include "platform/services/ads.h"
#include "platform/services/requests.h"
#include "shell/ads/admob_ads.h"
#include "tests/shell/shell_fixture.h"

namespace er::test {
namespace {

using services::ErrorKind;
using services::Op;

// Plays the Admob_Ads component of a real scene against a scriptable ad service, then reads the
// outcome from the log, the service's state and the player's record. Time passes only through
// run_seconds, so each wait is chosen against the component's own timers. Whatever must affect the
// first start, a scripted failure or an unsupported device, has to be set before open(), because
// the component already tries to start when it is created. Tests of shows begin from open_loaded()
// instead, with a video ready and an empty log.
class AdsTest : public ShellTest {
 protected:
  void open() {
    ASSERT_NE(open_main("outreach.json"), nullptr);
    ads_ = obj("Canvas/Ads")->get_component<Admob_Ads>();
    ASSERT_NE(ads_, nullptr);
  }
  // Started and the first video loaded.
  void open_loaded() {
    open();
    // The first load comes 5 s after creation; the extra half second lets it land.
    run_seconds(5.5f);
    ASSERT_TRUE(sdk().loaded(Admob_Ads::kRewarded));
    log::clear();
  }
  services::Ads& sdk() { return online().ads(); }
  services::ServiceError ads_error(services::AdsCode code) {
    return {ErrorKind::Ads, static_cast<int>(code), "scripted"};
  }
  records::Player_Data& player() { return *GameManager::Player_Info; }
  Admob_Ads* ads_ = nullptr;
};

TEST_F(AdsTest, EveryEndedVideoPaysItsRewardAndTheNextOneLoads) {
  open_loaded();
  EXPECT_EQ(sdk().game_id(), "5550001");
  EXPECT_TRUE(sdk().test_mode());
  struct Case {
    const char* descriptor;
    services::AdCompletion end;
    int coins, keys;
  };
  // The amount is the whole number after the kind, and a skipped video pays like a completed one.
  // No digits, a negative number or one too large for a 32-bit int pays nothing and logs an error.
  const Case cases[] = {
      {"coin10", services::AdCompletion::Completed, 10, 0},
      {"key5", services::AdCompletion::Skipped, 0, 5},
      {"coinx", services::AdCompletion::Completed, 0, 0},
      {"key", services::AdCompletion::Unknown, 0, 0},
      {"coin-4", services::AdCompletion::Completed, 0, 0},
      {"coin99999999999", services::AdCompletion::Completed, 0, 0},
  };
  for (const Case& c : cases) {
    // Rewards add up from case to case, so the checks compare differences, not totals.
    const int coins = player().Player_Coin, keys = player().Player_Key;
    sdk().set_completion(c.end);
    // Without this, the error logged for "coinx" would also satisfy the check for "key".
    log::clear();
    ads_->call("play_reward_ad", c.descriptor);
    EXPECT_TRUE(log::contains("come000"));
    run_seconds(1.5f);
    EXPECT_TRUE(log::contains(std::string("OnSdkAdsShowComplete: [") + std::string(services::completion_name(c.end)) +
                              "]: Rewarded_Android"))
        << c.descriptor;
    EXPECT_EQ(player().Player_Coin - coins, c.coins) << c.descriptor;
    EXPECT_EQ(player().Player_Key - keys, c.keys) << c.descriptor;
    EXPECT_EQ(log::contains("has no whole amount; nothing is granted", LogLevel::Error), c.coins + c.keys == 0)
        << c.descriptor;
    EXPECT_TRUE(sdk().loaded(Admob_Ads::kRewarded)) << c.descriptor;
  }
  // Without a descriptor nothing is paid, and the next video still loads.
  Admob_Ads::current_ad_reward.clear();
  const int coins = player().Player_Coin;
  // Shows the video directly, since play_reward_ad would store a new descriptor.
  ads_->ShowRewardedAds();
  run_seconds(1.5f);
  EXPECT_EQ(player().Player_Coin, coins);
  EXPECT_TRUE(sdk().loaded(Admob_Ads::kRewarded));
}

TEST_F(AdsTest, AFailedShowIsOnlyLogged) {
  open_loaded();
  online().requests().fail(Op::AdsShow, ads_error(services::AdsCode::NotReady), 1);
  const int coins = player().Player_Coin;
  ads_->play_reward_ad("coin10");
  run_seconds(1.5f);
  EXPECT_TRUE(log::contains("OnSdkAdsShowFailure: [NOT_READY]: scripted"));
  // open_loaded() emptied the log, so a match here could only come from a new load.
  EXPECT_FALSE(log::contains("Load Success"));
  EXPECT_EQ(player().Player_Coin, coins);
  EXPECT_EQ(Admob_Ads::current_ad_reward, "coin10");
}

TEST_F(AdsTest, StartAndLoadAreTriedAgainEvery10Seconds) {
  // Four failures use up the starts at 0, 5, 15 and 25 s, so the fifth, at 35 s, succeeds.
  online().requests().fail(Op::AdsInitialize, ads_error(services::AdsCode::Internal), 4);
  online().requests().fail(Op::AdsLoad, ads_error(services::AdsCode::Internal), 2);
  open();
  // At creation, at the first load (5 s), then every 10 s after a failure.
  const std::pair<float, std::size_t> inits[] = {{4.9f, 1}, {5.2f, 2}, {14.9f, 2}, {15.3f, 3}, {24.9f, 3}, {25.3f, 4}};
  float now = 0;
  for (const auto& [at, failures] : inits) {
    // Runs only the difference: from 5.2 to 14.9 is 9.7 s, just short of the retry at 15 s.
    run_seconds(at - now);
    now = at;
    EXPECT_EQ(log::count("Init Failed: [INTERNAL_ERROR]: scripted"), failures) << at;
  }
  EXPECT_FALSE(log::contains("Sdk Init Success"));
  // The load follows the successful start at once and meets the first of its two failures; the
  // next tries come at about 45 and 55 s.
  run_seconds(35.3f - now);
  EXPECT_TRUE(log::contains("Sdk Init Success"));
  EXPECT_EQ(log::count("Load Failed: [INTERNAL_ERROR:Rewarded_Android] scripted"), 1u);
  run_seconds(10.0f);
  EXPECT_EQ(log::count("Load Failed"), 2u);
  EXPECT_FALSE(sdk().loaded(Admob_Ads::kRewarded));
  run_seconds(10.0f);
  EXPECT_TRUE(log::contains("Load Success: Rewarded_Android"));
  EXPECT_TRUE(sdk().loaded(Admob_Ads::kRewarded));
  EXPECT_EQ(log::count("Sdk Init Success"), 1u);
}

TEST_F(AdsTest, TheBannerShowsAtTheTopLeftOnceStarted) {
  sdk().set_supported(false);
  open();
  ads_->Show_Sdk_BannerAd();
  // The waits here total 1 s, well before the timed first load at 5 s, so only the banner call can
  // have started the network.
  run_seconds(0.5f);
  EXPECT_FALSE(sdk().initialized());
  EXPECT_FALSE(sdk().banner_shown());
  sdk().set_supported(true);
  ads_->Show_Sdk_BannerAd();  // starts the network only
  run_seconds(0.5f);
  EXPECT_TRUE(sdk().initialized());
  EXPECT_FALSE(sdk().banner_shown());
  ads_->Show_Sdk_BannerAd();
  EXPECT_TRUE(sdk().banner_shown());
  EXPECT_EQ(sdk().banner_placement(), "Banner_Android");
  EXPECT_EQ(sdk().banner_position(), services::BannerPosition::TopLeft);
  ads_->Hide_SdkBannerAd();
  EXPECT_FALSE(sdk().banner_shown());
}

}  // namespace
}  // namespace er::test
