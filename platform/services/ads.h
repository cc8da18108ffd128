#pragma once
// The ad network: initialisation, rewarded placements loaded and shown, and
// a banner. A shown video "plays" for the settings' video time and ends in a
// scripted completion state. Failures come as Ads errors with a code and a
// message; faults of Op::AdsInitialize, AdsLoad and AdsShow drive them.
#include <map>
#include <string>

#include "platform/services/cloud_store.h"

namespace er::services {

enum class AdCompletion { Completed, Skipped, Unknown };
std::string_view completion_name(AdCompletion c);

enum class BannerPosition { TopLeft, TopCenter, TopRight, Center, BottomLeft, BottomCenter, BottomRight };

// Codes of Ads errors.
enum class AdsCode { Internal = 1, NotInitialised = 2, NotReady = 3, NotSupported = 4 };

// The three moments of one show. `clicked` fails (Cancelled) when the video
// ended without a click; all three fail with the error of a failed show.
struct AdShow {
  Task<Unit> started;
  Task<Unit> clicked;
  Task<AdCompletion> finished;
};

class Ads {
 public:
  explicit Ads(Online& o) : o_(o) {}

  bool supported() const { return supported_; }
  void set_supported(bool on) { supported_ = on; }
  bool initialized() const { return initialized_; }

  Task<Unit> initialize(std::string game_id, bool test_mode);
  Task<Unit> load(std::string placement);
  bool loaded(const std::string& placement) const { return loaded_.count(placement) && loaded_.at(placement); }
  // Shows a loaded placement (a show uses up the load).
  AdShow show(std::string placement);

  void show_banner(std::string placement, BannerPosition position);
  void hide_banner() { banner_shown_ = false; }
  bool banner_shown() const { return banner_shown_; }
  const std::string& banner_placement() const { return banner_placement_; }
  BannerPosition banner_position() const { return banner_position_; }

  // How the next videos end, and whether the player taps them.
  void set_completion(AdCompletion c) { completion_ = c; }
  void set_clicks(bool on) { clicks_ = on; }
  bool test_mode() const { return test_mode_; }
  const std::string& game_id() const { return game_id_; }

 private:
  static ServiceError error(AdsCode code, std::string message) {
    return {ErrorKind::Ads, static_cast<int>(code), std::move(message)};
  }
  Online& o_;
  bool supported_ = true, initialized_ = false, test_mode_ = false;
  std::string game_id_;
  std::map<std::string, bool> loaded_;
  bool banner_shown_ = false;
  std::string banner_placement_;
  BannerPosition banner_position_ = BannerPosition::TopLeft;
  AdCompletion completion_ = AdCompletion::Completed;
  bool clicks_ = false;
};

}  // namespace er::services
