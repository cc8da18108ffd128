#pragma once
// The online services of the game, as local stand-ins: initialisation,
// sign-in and Play Games, the per-player cloud store, cloud functions,
// leaderboards, remote configuration, ads and the content catalog. One per
// world (world.service<Online>()), opened on the data folder:
//
//   <data folder>/services.json          settings (optional)
//   <data folder>/services/cloud.sqlite  players, their stored values, scores
//   <data folder>/services/session.json  the signed-in session, owner-only
//   <data folder>/services/content/      downloaded scenes
//
// Every call answers through a Task on the frame loop's thread (see
// requests.h). The player calls (store, functions, leaderboards, name update,
// Play Games link) need the services initialised, the network and a
// signed-in player, and act for that player only; sign-in needs the first
// two; remote configuration, ads, content and Play Games itself are the
// device's and need no player.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/core/world.h"
#include "platform/services/database.h"
#include "platform/services/device.h"
#include "platform/services/requests.h"
#include "platform/services/settings.h"
#include "platform/services/task.h"

namespace er::services {

class Auth;
class PlayGames;
class CloudStore;
class CloudFunctions;
class Leaderboards;
class RemoteConfig;
class Ads;
class ContentCatalog;
class Http;

class Online : public Service {
 public:
  explicit Online(World& w);
  ~Online() override;

  // Opens the stand-ins on `data_folder`, with the settings of its
  // services.json (or those given). False, with a logged error, when the
  // database cannot be opened; calls then fail as not open.
  bool open(const std::filesystem::path& data_folder);
  bool open(const std::filesystem::path& data_folder, const Settings& settings);
  bool is_open() const { return open_; }
  const Settings& settings() const { return settings_; }
  const std::filesystem::path& data_folder() const { return data_folder_; }
  std::filesystem::path services_folder() const { return data_folder_ / "services"; }

  // Services initialisation; can fail (a fault of Op::Initialize).
  Task<Unit> initialize();
  bool initialized() const { return initialized_; }

  World& world() { return world_; }
  Requests& requests() { return requests_; }
  Device& device();
  Database& db() { return db_; }
  Auth& auth() { return *auth_; }
  PlayGames& play_games() { return *play_games_; }
  CloudStore& store() { return *store_; }
  CloudFunctions& functions() { return *functions_; }
  Leaderboards& leaderboards() { return *leaderboards_; }
  RemoteConfig& remote_config() { return *remote_config_; }
  Ads& ads() { return *ads_; }
  ContentCatalog& content() { return *content_; }
  Http& http() { return *http_; }

  // Work of the services still running on threads of their own (downloads,
  // HTTP requests), whose answers the frame loop has not been given yet.
  bool threads_busy() const;
  // Waits, at most `limit` seconds of wall time, while that work runs, so
  // that frames run as fast as they go do not outrun it. False when it still
  // runs; true at once for a world without the services.
  static bool wait_for_threads(World& world, double limit);

  // Why a call cannot go out now: not open, no network.
  std::optional<ServiceError> network_refusal();
  // The same, and not initialised or nobody signed in.
  std::optional<ServiceError> player_refusal();

 private:
  World& world_;
  Requests requests_;
  Settings settings_;
  std::filesystem::path data_folder_;
  Database db_;
  bool open_ = false;
  bool initialized_ = false;
  std::unique_ptr<Auth> auth_;
  std::unique_ptr<PlayGames> play_games_;
  std::unique_ptr<CloudStore> store_;
  std::unique_ptr<CloudFunctions> functions_;
  std::unique_ptr<Leaderboards> leaderboards_;
  std::unique_ptr<RemoteConfig> remote_config_;
  std::unique_ptr<Ads> ads_;
  std::unique_ptr<ContentCatalog> content_;
  std::unique_ptr<Http> http_;
};

}  // namespace er::services
