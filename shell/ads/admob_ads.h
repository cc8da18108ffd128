#pragma once
// Rewarded video ads of the main scene, beside the app manager: the ad
// network is started when the component is created, one rewarded video is
// kept loaded, a reward button shows it with a descriptor ("coin<n>" or
// "key<n>"), and every completed show grants that reward and loads the next
// video. Failed starts and loads are tried again every 10 s; one of each is
// in flight at a time. A banner can be shown at the top left.
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace er {

class GameManager;
namespace services {
class Ads;
struct ServiceError;
}

class Admob_Ads : public Component {
  ER_COMPONENT(Admob_Ads, Component)
 public:
  static constexpr const char* kRewarded = "Rewarded_Android";
  static constexpr const char* kBanner = "Banner_Android";
  static constexpr float kRetrySeconds = 10;
  static constexpr float kFirstLoadSeconds = 5;
  // The panel shown while a video plays.
  static constexpr const char* kVideoPlaying = "Video playing...";

  std::string _androidGameId;
  std::string _iOSGameId;
  bool testMode = false;

  // The reward of the video being shown.
  static std::string current_ad_reward;
  static void set_program_start_values();

  static void describe(Describe<Admob_Ads>& d);
  void awake() override;
  void start() override;

  void SdkAds_Initialize();
  void init() { load_sdk_ads(); }
  void load_sdk_ads() { Sdk_LoadRewardedAd(); }
  void Sdk_LoadRewardedAd();
  void play_reward_ad(const std::string& descriptor);
  void ShowRewardedAds() { Sdk_ShowRewardedAd(); }
  void Sdk_ShowRewardedAd();
  void Reward_claimed();
  void ShowInterstitialAds() {}
  void Show_Sdk_BannerAd();
  void Hide_SdkBannerAd();
  void load_admob_ads() {}

  // The amount after the word of a descriptor: decimal digits only.
  static std::optional<int> reward_amount(const std::string& digits);

 private:
  services::Ads& ads() const;
  static std::string error_text(const services::ServiceError& e);
  void retry(const char* op);
  bool initialising_ = false;
  bool loading_ = false;
};

}  // namespace er
