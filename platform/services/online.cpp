/*
 * Ties the services to one world, one database and one request queue. The constructor builds them
 * and hooks the queue into the Update phase; open then brings settings, folder and database, and
 * initialize raises the flag that player calls need. Services ask network_refusal or
 * player_refusal before they act, so these two hold the rules on what must come first.
 */
#include "platform/services/online.h"

#include <chrono>
#include <thread>
#include <sys/stat.h>

#include "platform/core/log.h"
#include "platform/services/ads.h"
#include "platform/services/auth.h"
#include "platform/services/cloud_functions.h"
#include "platform/services/cloud_store.h"
#include "platform/services/content_catalog.h"
#include "platform/services/http.h"
#include "platform/services/leaderboards.h"
#include "platform/services/remote_config.h"

namespace er::services {
namespace {

// The tables are made in one transaction: one sync at start-up, not one a table.
constexpr const char* kSchema = R"(
PRAGMA journal_mode = WAL;
PRAGMA synchronous = NORMAL;
BEGIN;
CREATE TABLE IF NOT EXISTS players(
  id TEXT PRIMARY KEY, name TEXT NOT NULL, token TEXT UNIQUE, play_games_id TEXT UNIQUE);
CREATE TABLE IF NOT EXISTS store(
  player_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, PRIMARY KEY(player_id, key));
CREATE TABLE IF NOT EXISTS scores(
  board TEXT NOT NULL, player_id TEXT NOT NULL, score REAL NOT NULL, metadata TEXT,
  updated INTEGER NOT NULL, PRIMARY KEY(board, player_id));
COMMIT;
)";

}  // namespace

// The services receive an Online that is still being built. Their constructors may use members
// declared before them, such as requests_, but not services made later, such as http_.
Online::Online(World& w)
    : world_(w),
      requests_(w),
      auth_(std::make_unique<Auth>(*this)),
      play_games_(std::make_unique<PlayGames>(*this)),
      store_(std::make_unique<CloudStore>(*this)),
      functions_(std::make_unique<CloudFunctions>(*this)),
      leaderboards_(std::make_unique<Leaderboards>(*this)),
      remote_config_(std::make_unique<RemoteConfig>(*this)),
      ads_(std::make_unique<Ads>(*this)),
      content_(std::make_unique<ContentCatalog>(*this)),
      http_(std::make_unique<Http>(*this)) {
  // Without this hook no queued effect or answer would run. It captures this, so it may fire only
  // while this object lives.
  w.add_phase_hook(Phase::Update, [this] { requests_.run(); });
}

// HTTP workers post into requests_ until they are joined, so the queue is dropped after them and
// no late answer stays behind. All four steps run before any member is destroyed.
Online::~Online() {
  content_->shut_down();
  http_->shut_down();
  requests_.drop_all();
  detail::destroy_suspended_frames();
}

Device& Online::device() { return world_.service<Device>(); }

bool Online::open(const std::filesystem::path& data_folder) {
  return open(data_folder, load_settings(data_folder / kSettingsFileName));
}

bool Online::open(const std::filesystem::path& data_folder, const Settings& settings) {
  // The folder has to be stored before services_folder is used below, as that path is built from
  // it.
  settings_ = settings;
  data_folder_ = data_folder;
  requests_.set_latency(settings.latency);
  device().configure(settings);
  std::error_code ec;
  // The error code overload does not throw; a folder that could not be made shows when the
  // database fails to open in it. The mode is set on an existing folder too and keeps the session
  // and player tokens to the owner.
  std::filesystem::create_directories(services_folder(), ec);
  ::chmod(services_folder().c_str(), 0700);
  open_ = db_.open(services_folder() / "cloud.sqlite", kSchema);
  if (open_) auth_->load_session();
  return open_;
}

Task<Unit> Online::initialize() {
  return requests_.make<Unit>(Op::Initialize, [this]() -> Result<Unit> {
    if (!open_) return ServiceError{ErrorKind::NotOpen, 0, "the services are not open"};
    // Set when the effect runs, not when initialize is called, so player calls are refused until
    // then.
    initialized_ = true;
    return Unit{};
  });
}

bool Online::threads_busy() const {
  return (content_ && content_->threads_busy()) || (http_ && http_->threads_busy());
}

bool Online::wait_for_threads(World& world, double limit) {
  const auto* online = world.find_service<Online>();
  if (!online) return true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
  // Work is tested before time, so a limit of 0 still answers true when nothing runs. The wait
  // does not deliver answers: they stay queued until the next Requests::run.
  while (online->threads_busy()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

std::optional<ServiceError> Online::network_refusal() {
  if (!open_) return ServiceError{ErrorKind::NotOpen, 0, "the services are not open"};
  if (!device().reachable()) return ServiceError{ErrorKind::Request, 0, "no network connection"};
  return std::nullopt;
}

// The first unmet condition is the one reported: a closed service answers NotOpen even when nobody
// is signed in.
std::optional<ServiceError> Online::player_refusal() {
  if (auto e = network_refusal()) return e;
  if (!initialized_) return ServiceError{ErrorKind::NotInitialised, 0, "the services are not initialised"};
  if (!auth_->is_signed_in()) return ServiceError{ErrorKind::NotSignedIn, 0, "no player is signed in"};
  return std::nullopt;
}

}  // namespace er::services
