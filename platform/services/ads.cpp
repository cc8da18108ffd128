/*
 * Plays the part of an ad network through the request queue: initialize, load and show each hand
 * over a lambda that checks the state, changes it and gives a Result. The order matters, since
 * load needs the flag set by initialize, and show needs both that flag and a loaded placement. A
 * show that starts makes a second request for the playing time, which settles the finish. The
 * banner is set at once, without a request.
 */
#include "platform/services/ads.h"

#include "platform/core/log.h"
#include "platform/services/online.h"

namespace er::services {

std::string_view completion_name(AdCompletion c) {
  switch (c) {
    case AdCompletion::Completed: return "COMPLETED";
    case AdCompletion::Skipped: return "SKIPPED";
    case AdCompletion::Unknown: return "UNKNOWN";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "UNKNOWN";
}

Task<Unit> Ads::initialize(std::string game_id, bool test_mode) {
  return o_.requests().make<Unit>(Op::AdsInitialize, [this, game_id, test_mode]() -> Result<Unit> {
    if (!supported_) return error(AdsCode::NotSupported, "ads are not supported on this device");
    if (!o_.device().reachable()) return error(AdsCode::Internal, "no network connection");
    initialized_ = true;
    game_id_ = game_id;
    test_mode_ = test_mode;
    return Unit{};
  });
}

Task<Unit> Ads::load(std::string placement) {
  return o_.requests().make<Unit>(Op::AdsLoad, [this, placement]() -> Result<Unit> {
    if (!initialized_) return error(AdsCode::NotInitialised, "the ads are not initialised");
    if (!o_.device().reachable()) return error(AdsCode::Internal, "no network connection");
    loaded_[placement] = true;
    return Unit{};
  });
}

AdShow Ads::show(std::string placement) {
  TaskSource<Unit> clicked;
  TaskSource<AdCompletion> finished;
  Task<Unit> started = o_.requests().make<Unit>(Op::AdsShow, [this, placement]() -> Result<Unit> {
    if (!initialized_) return error(AdsCode::NotInitialised, "the ads are not initialised");
    if (!loaded(placement)) return error(AdsCode::NotReady, "no video of " + placement + " is loaded");
    // One load pays for one show: the entry stays in the map as false, so loaded() is false until
    // the next load.
    loaded_[placement] = false;
    return Unit{};
  });
  // A failed start settles the other two tasks with the same error, so nobody waits for a video
  // that never began.
  started.then([this, clicked, finished](const Result<Unit>& r) {
    if (!r.ok()) {
      clicked.complete(r.error());
      finished.complete(r.error());
      return;
    }
    // Read when the show starts, so changing the script during playback affects only later videos.
    const AdCompletion how = completion_;
    const bool click = clicks_;
    if (click) clicked.complete(Unit{});
    o_.requests()
        .make<AdCompletion>(Op::AdsShow, [how] { return Result<AdCompletion>(how); }, o_.settings().ad_video_seconds)
        .then([clicked, finished](const Result<AdCompletion>& end) {
          // Without a tap this is where clicked settles, even if the playing request itself
          // failed; finished gets that failure or the completion state.
          clicked.complete(ServiceError{ErrorKind::Cancelled, 0, "the video was not tapped"});
          finished.complete(end);
        });
  });
  return {started, clicked.task(), finished.task()};
}

void Ads::show_banner(std::string placement, BannerPosition position) {
  if (!initialized_) {
    log_warning("banner " + placement + " not shown: the ads are not initialised");
    return;
  }
  banner_shown_ = true;
  banner_placement_ = std::move(placement);
  banner_position_ = position;
}

}  // namespace er::services
