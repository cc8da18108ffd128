/*
 * Takes the boot scene from the version check to the main scene through a chain of callbacks.
 * on_enable fetches the configuration, fetch_completed compares versions and either stops at a
 * pop-up or goes on to CheckDownloadStatus, which downloads what is still needed and hands over to
 * load_main_scene. Without a network the version check is passed over and the chain begins at the
 * size query. m_IsSceneDownloaded is the permission for the last step. Remote makes a shorter
 * fetch of its own and then calls the app manager.
 */
#include "shell/boot/scene_downloader.h"

#include <charconv>
#include <cmath>

#include "level/hub/bridge.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/ui.h"
#include "platform/services/device.h"
#include "platform/services/online.h"
#include "platform/services/remote_config.h"
#include "shell/manager/game_manager.h"
#include "shell/manager/scene_calls.h"

namespace er {

using services::Result;
using services::Unit;

float read_version(const std::string& text, const std::string& what) {
  float v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  const auto [p, ec] = std::from_chars(b, e, v, std::chars_format::fixed);
  if (text.empty() || ec != std::errc() || p != e || !std::isfinite(v) || v < 0) {
    log_error("Scene_Downloader: the " + what + " \"" + text + "\" is not a version number; 0 is used");
    return 0;
  }
  return v;
}

float Scene_Downloader::app_version = 0;
float Scene_Downloader::update_version = 0;
float Scene_Downloader::must_update_version = 0;

void Scene_Downloader::set_program_start_values() { app_version = update_version = must_update_version = 0; }

void Scene_Downloader::describe(Describe<Scene_Downloader>& d) {
  d.field("sceneName", &Scene_Downloader::sceneName)
      .field("m_LoadingSlider", &Scene_Downloader::m_LoadingSlider)
      .field("download_txt", &Scene_Downloader::download_txt)
      .field("Update_mc", &Scene_Downloader::Update_mc)
      .field("Update_must_mc", &Scene_Downloader::Update_must_mc)
      .op("CheckDownloadStatus", &Scene_Downloader::CheckDownloadStatus)
      .op("app_update", &Scene_Downloader::app_update)
      .op("link_open", &Scene_Downloader::link_open)
      .op("directly_load_scene", &Scene_Downloader::directly_load_scene);
}

namespace {
// A remote threshold: a number, or a version text.
float remote_version(const services::RemoteConfig& rc, const std::string& key) {
  // The text is tried first because read_version logs an error for an empty one. A missing or
  // negative number ends as 0, a threshold no app version lies below.
  const std::string text = rc.get_string(key);
  if (!text.empty()) return read_version(text, "\"" + key + "\"");
  return std::max(rc.get_float(key, 0), 0.f);
}
}  // namespace

void Scene_Downloader::on_enable() {
  auto& online = world().service<services::Online>();
  auto& device = online.device();
  if (device.reachable()) {
    // The result is not looked at: after a failed fetch the check runs with whatever values the
    // configuration holds.
    online.remote_config().fetch().then(this, [this](const Result<Unit>&) { fetch_completed(); });
    return;
  }
  if (!device.has_permission(services::Device::kInternetPermission))
    device.request_permission(services::Device::kInternetPermission);
  log_error("Error. Check internet connection!");
  CheckDownloadStatus();
}

void Scene_Downloader::start() { show(m_LoadingSlider, false); }

void Scene_Downloader::on_destroy() {
  // A download still running is cancelled.
  if (auto* online = world().find_service<services::Online>(); online && m_DownloadHandle.valid())
    online->content().release(m_DownloadHandle);
}

void Scene_Downloader::fetch_completed() {
  auto& online = world().service<services::Online>();
  const auto& rc = online.remote_config();
  update_version = remote_version(rc, "update_version");
  must_update_version = remote_version(rc, "must_update_version");
  update_link = rc.get_string("playstore_link");
  app_version = read_version(online.device().app_version(), "app version");
  GameObject* loading = game_object().find_child("Loading");
  // An app version that could not be read is 0 and would fall below any positive threshold, so it
  // skips the gate instead of blocking the player. The forced limit is tested before the optional
  // one: with limits 1.1 and 1.3, version 1.0 gets the forced pop-up, 1.2 the optional one, and
  // 1.3 goes on. Neither pop-up branch starts the download.
  if (app_version == 0) {
    CheckDownloadStatus();
  } else if (app_version < must_update_version) {
    show(Update_must_mc, true);
    show(loading, false);
  } else if (app_version < update_version) {
    show(loading, false);
    show(Update_mc, true);
  } else {
    show(Update_mc, false);
    show(Update_must_mc, false);
    show(loading, true);
    CheckDownloadStatus();
  }
}

void Scene_Downloader::CheckDownloadStatus() {
  show(game_object().find_child("Loading"), true);
  auto size = world().service<services::Online>().content().download_size(sceneName);
  size.then(this, [this](const Result<std::int64_t>& r) {
    log_info("Download_Size_Checking");
    if (!r.ok()) return log_error("Scene_Downloader: the size query failed: " + r.error().describe());
    log_info("Download_Size_Succeed" + std::to_string(r.value()));
    // Nothing is left to fetch. The flag is set before the call because load_main_scene turns back
    // without it.
    if (r.value() < 1) {
      log_info("Game_Load");
      m_IsSceneDownloaded = true;
      load_main_scene();
      show(download_txt, false);
      show(m_LoadingSlider, false);
      return;
    }
    m_IsSceneDownloaded = false;
    log_info("Download_Start");
    show(m_LoadingSlider, true);
    auto& catalog = world().service<services::Online>().content();
    // This method can run again while a download is under way; the running one is given up before
    // its handle is overwritten, as on_destroy could no longer release it.
    if (m_DownloadHandle.valid() && !m_DownloadHandle.done()) catalog.release(m_DownloadHandle);
    m_DownloadHandle = catalog.download(sceneName);
    m_DownloadHandle.task().then(this, [this](const Result<Unit>& d) {
      if (!d.ok()) return log_error("Scene_Downloader: the download failed: " + d.error().describe());
      log_info("Download Completed");
      m_IsSceneDownloaded = true;
      load_main_scene();
      show(download_txt, false);
      show(m_LoadingSlider, false);
    });
  });
}

void Scene_Downloader::load_main_scene() {
  if (!m_IsSceneDownloaded) return log_info("Scene has not been downloaded yet.");
  // Success replaces the boot scene and this component with it, so the callback touches no member
  // before testing the alive token. The token has to stand left of the exchange, which writes a
  // member. The exchange returns false on the first failure, allowing one new pass, and true on
  // later ones, which end there.
  world().service<services::Online>().content().load_scene(sceneName, World::LoadMode::Single).then(
      [this, alive = services::alive_token(this)](const Result<services::ContentCatalog::SceneHandle>& r) {
        if (r.ok()) return log_info("Scene Loaded");  // this boot scene is gone by now
        log_error("Scene_Downloader: the main scene could not be loaded: " + r.error().describe());
        // The catalog dropped the broken copy; it is fetched again once.
        if (!*alive || std::exchange(fetched_again_, true)) return;
        m_IsSceneDownloaded = false;
        CheckDownloadStatus();
      });
}

void Scene_Downloader::update() {
  if (!m_DownloadHandle.valid()) return;
  const float f = m_DownloadHandle.progress();
  if (GameObject* bar = m_LoadingSlider)
    if (auto* image = bar->get_component<Image>()) image->fill_amount = f;
  bridge::set_text(download_txt, shell::percent_text(f));
}

// rfind from position 0 can match only at the front, which makes it a prefix test. It is
// case-sensitive, and an empty link fails it too.
void Scene_Downloader::app_update() {
  // Only a web address is opened from the configuration.
  if (update_link.rfind("https://", 0) != 0 && update_link.rfind("http://", 0) != 0)
    return log_error("Scene_Downloader: the update link \"" + update_link + "\" is not an http(s) address");
  world().service<services::Online>().device().open_url(update_link);
}

void Scene_Downloader::link_open(const std::string& url) { world().service<services::Online>().device().open_url(url); }

void Scene_Downloader::directly_load_scene(const std::string& scene_name) {
  world().service<services::Online>().content().load_scene(scene_name, World::LoadMode::Single);
}

// ---------------------------------------------------------------- Remote

std::string Remote::json_text;

void Remote::describe(Describe<Remote>& d) {
  d.field("Loader_Info", &Remote::Loader_Info)
      .field("Json_Text", &Remote::Json_Text)
      .op("remote_failed", &Remote::remote_failed)
      .op("call_game_start", &Remote::call_game_start);
}

void Remote::start() {
  json_text = bridge::text_of(Json_Text);
  auto& online = world().service<services::Online>();
  auto& device = online.device();
  if (!device.reachable()) {
    if (!device.has_permission(services::Device::kInternetPermission))
      device.request_permission(services::Device::kInternetPermission);
    log_error("Error. Check internet connection!");
    bridge::set_text(Loader_Info, "<color=#ff0000>Error. Check internet connection!</color>");
    return;
  }
  // Only this component hears its fetch, and not once it is gone.
  online.remote_config().fetch().then(this, [this](const Result<Unit>&) {
    // Reached after a failed fetch as well, as the result is not examined; a key without a value
    // counts as 0. The totals are stored before the start-up gate is scheduled.
    const auto& rc = world().service<services::Online>().remote_config();
    GameManager::total_spcl_obj1 = rc.get_int("Total_Spcl_Obj1", 0);
    GameManager::total_spcl_obj2 = rc.get_int("Total_Spcl_Obj2", 0);
    GameManager::remote_config_loaded = true;
    invoke("call_game_start", 0.1f);
  });
}

// Leads to the same gate without touching the totals or remote_config_loaded.
void Remote::remote_failed() { invoke("call_game_start", 0.1f); }

void Remote::call_game_start() {
  if (GameManager* gm = GameManager::of(game_object())) gm->game_start();
  else log_error("Remote: no app manager to start");
}

}  // namespace er
