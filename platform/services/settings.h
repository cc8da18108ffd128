#pragma once
// The services' settings: one JSON file, "services.json" in the data folder
// beside the save files. Every member is optional; a missing or bad one keeps
// its default (a bad one with a logged error). It holds no credentials: the
// session lives in a file of its own.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/services/requests.h"

namespace er::services {

enum class PlatformKind { Desktop, Android, Browser };
std::string_view platform_name(PlatformKind k);

// How a leaderboard keeps a player's repeated scores.
enum class UpdateRule { Latest, Best, Sum };

struct Settings {
  Latency latency;
  PlatformKind platform = PlatformKind::Desktop;
  std::string app_version = "1.0";
  // Opening links on the desktop: off unless allowed; the opener is started
  // with the address as its one argument.
  bool open_urls = false;
  std::string url_opener = "xdg-open";
  // Remote configuration: a JSON object file, relative to the data folder.
  std::string remote_config_file = "remote_config.json";
  // Content: a folder or an http(s) address holding "<key>.json" scenes.
  std::string content_source;  // empty: <content root>/scenes
  std::int64_t max_download_bytes = std::int64_t{64} << 20;
  double download_timeout_seconds = 30;
  // Ads: how long a video plays.
  double ad_video_seconds = 1;
  // Largest stored value, as JSON text.
  std::int64_t max_value_bytes = std::int64_t{1} << 20;
  // The more-games feed of the levels: its http(s) address (empty: no feed),
  // the most bytes the feed or one icon may bring, the most pixels an icon
  // may have, and the time limit of each request.
  std::string more_games_feed;
  std::int64_t more_games_max_bytes = std::int64_t{256} << 10;
  std::int64_t more_games_icon_max_pixels = std::int64_t{1024} * 1024;
  double more_games_timeout_seconds = 10;
  std::map<std::string, UpdateRule> leaderboards = default_leaderboards();

  static std::map<std::string, UpdateRule> default_leaderboards();
};

inline constexpr const char* kSettingsFileName = "services.json";

// Reads the settings file over `defaults`; a missing file gives them.
Settings load_settings(const std::filesystem::path& file, const Settings& defaults = {});
// The same from JSON text; `where` names it in logged errors.
Settings parse_settings(const std::string& text, const std::string& where, const Settings& defaults = {});

}  // namespace er::services
