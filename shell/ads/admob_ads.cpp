/*
 * Runs rewarded videos as a chain of asynchronous steps: initialization leads to a load, a show
 * uses the loaded video, and the end of a show pays out and starts the next load. A call that
 * finds the network not yet initialized starts initialization and gives up its own work; only the
 * load follows by itself on success. Two flags hold initialization and loading to one each in
 * flight, and a failure of either returns through a timed retry. The reward travels beside the
 * chain in a static string, set before the show and read after it.
 */
#include "shell/ads/admob_ads.h"

#include <charconv>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/ads.h"
#include "platform/services/online.h"
#include "shell/manager/game_manager.h"
#include "shell/manager/notice.h"

namespace er {

std::string Admob_Ads::current_ad_reward;

void Admob_Ads::set_program_start_values() { current_ad_reward.clear(); }

void Admob_Ads::describe(Describe<Admob_Ads>& d) {
  d.field("_androidGameId", &Admob_Ads::_androidGameId)
      .field("_iOSGameId", &Admob_Ads::_iOSGameId)
      .field("testMode", &Admob_Ads::testMode)
      .op("SdkAds_Initialize", &Admob_Ads::SdkAds_Initialize)
      .op("init", &Admob_Ads::init)
      .op("load_sdk_ads", &Admob_Ads::load_sdk_ads)
      .op("Sdk_LoadRewardedAd", &Admob_Ads::Sdk_LoadRewardedAd)
      .op("play_reward_ad", &Admob_Ads::play_reward_ad)
      .op("ShowRewardedAds", &Admob_Ads::ShowRewardedAds)
      .op("Sdk_ShowRewardedAd", &Admob_Ads::Sdk_ShowRewardedAd)
      .op("Reward_claimed", &Admob_Ads::Reward_claimed)
      .op("ShowInterstitialAds", &Admob_Ads::ShowInterstitialAds)
      .op("Show_Sdk_BannerAd", &Admob_Ads::Show_Sdk_BannerAd)
      .op("Hide_SdkBannerAd", &Admob_Ads::Hide_SdkBannerAd)
      .op("load_admob_ads", &Admob_Ads::load_admob_ads);
}

services::Ads& Admob_Ads::ads() const { return world().service<services::Online>().ads(); }

void Admob_Ads::awake() {
  SdkAds_Initialize();
  invoke("init", kFirstLoadSeconds);
}

void Admob_Ads::start() {
  if (!GameManager::of(game_object())) log_warning("Admob_Ads: no app manager on " + game_object().root()->path());
}

std::string Admob_Ads::error_text(const services::ServiceError& e) {
  switch (static_cast<services::AdsCode>(e.code)) {
    case services::AdsCode::Internal: return "INTERNAL_ERROR";
    case services::AdsCode::NotInitialised: return "NOT_INITIALIZED";
    case services::AdsCode::NotReady: return "NOT_READY";
    case services::AdsCode::NotSupported: return "NOT_SUPPORTED";
  }
  return "UNKNOWN";
}

// One retry of each kind is pending at a time.
void Admob_Ads::retry(const char* op) {
  cancel_invoke(op);
  invoke(op, kRetrySeconds);
}

void Admob_Ads::SdkAds_Initialize() {
  services::Ads& a = ads();
  if (!a.supported()) return log_warning("Admob_Ads: the ad network does not support this device");
  // A retry, a load or a banner call can arrive while a start is still pending; only the first
  // goes through.
  if (initialising_) return;
  initialising_ = true;
  a.initialize(_androidGameId, testMode).then(this, [this](const services::Result<services::Unit>& r) {
    // Cleared first, on success and failure alike; left set, it would turn the retry away at the
    // guard above.
    initialising_ = false;
    if (r.ok()) {
      log_info("Sdk Init Success");
      load_sdk_ads();
    } else {
      log_warning("Init Failed: [" + error_text(r.error()) + "]: " + r.error().message);
      retry("SdkAds_Initialize");
    }
  });
}

void Admob_Ads::Sdk_LoadRewardedAd() {
  // The success handler of initialization calls back into this load, so the request is not lost.
  if (!ads().initialized()) return SdkAds_Initialize();
  if (loading_) return;
  loading_ = true;
  ads().load(kRewarded).then(this, [this](const services::Result<services::Unit>& r) {
    loading_ = false;
    if (r.ok()) return log_info(std::string("Load Success: ") + kRewarded);
    log_warning("Load Failed: [" + error_text(r.error()) + ":" + kRewarded + "] " + r.error().message);
    retry("Sdk_LoadRewardedAd");
  });
}

void Admob_Ads::play_reward_ad(const std::string& descriptor) {
  log_info("come000");
  // Stored before the show, since Reward_claimed reads it only when the video has finished.
  current_ad_reward = descriptor;
  Sdk_ShowRewardedAd();
}

void Admob_Ads::Sdk_ShowRewardedAd() {
  if (!ads().initialized()) return SdkAds_Initialize();
  const services::AdShow s = ads().show(kRewarded);
  s.started.then(this, [this](const services::Result<services::Unit>& r) {
    if (!r.ok()) return;
    log_info(std::string("OnSdkAdsShowStart: ") + kRewarded);
    // The video plays for the settings' time; the panel goes when it ends.
    const double seconds = world().service<services::Online>().settings().ad_video_seconds;
    Notice::show(world(), kVideoPlaying, static_cast<float>(seconds) + 1);
  });
  s.clicked.then(this, [](const services::Result<services::Unit>& r) {
    if (r.ok()) log_info(std::string("OnSdkAdsShowClick: ") + kRewarded);
  });
  s.finished.then(this, [this](const services::Result<services::AdCompletion>& r) {
    // Taken down before the result is examined, so a failed show does not leave the panel
    // standing.
    Notice::hide(kVideoPlaying);
    if (!r.ok()) return log_warning("OnSdkAdsShowFailure: [" + error_text(r.error()) + "]: " + r.error().message);
    log_info("OnSdkAdsShowComplete: [" + std::string(services::completion_name(r.value())) + "]: " + kRewarded);
    // Every ended video pays, whether it was watched to the end or not.
    Reward_claimed();
  });
}

// from_chars would accept a leading minus and stop quietly at the first foreign character, so the
// first digit and the end position are checked as well. "25" gives 25; "-5", "5x", an empty text
// and a number too large for int give no amount.
std::optional<int> Admob_Ads::reward_amount(const std::string& digits) {
  int n = 0;
  const char* end = digits.data() + digits.size();
  const auto [p, ec] = std::from_chars(digits.data(), end, n);
  if (digits.empty() || digits.front() < '0' || digits.front() > '9' || ec != std::errc{} || p != end)
    return std::nullopt;
  return n;
}

void Admob_Ads::Reward_claimed() {
  const std::string& d = current_ad_reward;
  const bool coin = d.find("coin") != std::string::npos;
  if (coin || d.find("key") != std::string::npos) {
    // The amount is taken by position, so the word has to open the descriptor: "coin50" is cut
    // after 4 characters and gives 50, "key3" after 3 and gives 3, while "xcoin5" leaves "n5" and
    // grants nothing. With both words present, coin wins.
    const std::size_t word = coin ? 4 : 3;
    const std::optional<int> n = reward_amount(d.size() > word ? d.substr(word) : std::string());
    GameManager* gm = GameManager::of(game_object());
    if (!n)
      log_error("Admob_Ads: the reward \"" + d + "\" has no whole amount; nothing is granted");
    else if (!gm)
      log_error("Admob_Ads: no app manager to grant \"" + d + "\"");
    else if (coin)
      gm->coin_add_fun(*n);
    else
      gm->key_add_fun(*n);
  } else {
    log_info("Admob_Ads: no reward to grant (\"" + d + "\")");
  }
  // Runs whatever became of the grant, so the next video is loaded even after a descriptor that
  // pays nothing.
  Sdk_LoadRewardedAd();
}

void Admob_Ads::Show_Sdk_BannerAd() {
  if (!ads().initialized()) return SdkAds_Initialize();
  ads().show_banner(kBanner, services::BannerPosition::TopLeft);
}

void Admob_Ads::Hide_SdkBannerAd() {
  if (!ads().initialized()) return SdkAds_Initialize();
  ads().hide_banner();
}

}  // namespace er
