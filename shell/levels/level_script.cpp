/*
 * Runs a level from the press on its button to its result. build_page lays out the level buttons;
 * a press goes to level_open_fun, which either offers to unlock or has CheckDownloadStatus ask for
 * the size, download if needed and call Load_Game. The level scene is loaded beside the main
 * scene, whose canvas, camera and event listener stay hidden until Unload_Game brings them back.
 * The load state is static, so it outlives this component if that is destroyed during a load.
 * level_completed updates the record before it shows the results page, which reads it.
 */
#include "shell/levels/level_script.h"

#include <algorithm>
#include <cmath>

#include "level/hub/bridge.h"
#include "level/hub/global.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/ui.h"
#include "platform/services/online.h"
#include "shell/manager/game_manager.h"
#include "shell/manager/scene_calls.h"
#include "shell/menus/ui_controller.h"

namespace er {

using services::Result;
using services::Unit;

std::string Level_Script::current_game;
int Level_Script::current_level_num = 1;
std::string Level_Script::game_sceneName;
// Both flags block opening another level. isLoading covers the wait for a load, isSceneLoaded the
// time from its success until the unload has ended.
bool Level_Script::isSceneLoaded = false;
bool Level_Script::isLoading = false;
services::ContentCatalog::SceneHandle Level_Script::m_LoadHandle;
int Level_Script::completion_count = 0;
// Number of the newest load; a cancel raises it too, so a result with an older number is known to
// be unwanted.
unsigned Level_Script::load_serial = 0;

void Level_Script::set_program_start_values() {
  current_game.clear();
  current_level_num = 1;
  game_sceneName.clear();
  isSceneLoaded = isLoading = false;
  m_LoadHandle = {};
  completion_count = 0;
  load_serial = 0;
}

void Level_Script::describe(Describe<Level_Script>& d) {
  d.field("GameLevels_Manager", &Level_Script::GameLevels_Manager)
      .field("Current_Level_container", &Level_Script::Current_Level_container)
      .field("content", &Level_Script::content)
      .field("viewport", &Level_Script::viewport)
      .field("scroll", &Level_Script::scroll)
      .field("unlock_popup", &Level_Script::unlock_popup)
      .field("not_enough_key_popup", &Level_Script::not_enough_key_popup)
      .field("Download_page", &Level_Script::Download_page)
      .field("download_txt", &Level_Script::download_txt)
      .field("m_LoadingSlider", &Level_Script::m_LoadingSlider)
      .field("Level_Completed_page", &Level_Script::Level_Completed_page)
      .field("unlock_need_key", &Level_Script::unlock_need_key)
      .non_negative()
      .op("unlock_level_fun", &Level_Script::unlock_level_fun)
      .op("CheckDownloadStatus", &Level_Script::CheckDownloadStatus)
      .op("DownloadLevel", &Level_Script::DownloadLevel)
      .op("Load_Game", &Level_Script::Load_Game)
      .op("Unload_Game", &Level_Script::op_unload)
      .op("download_cancel", &Level_Script::download_cancel)
      .op("level_completed", &Level_Script::level_completed)
      .op("game_status_change", &Level_Script::game_status_change)
      .op("directly_load_scene", &Level_Script::directly_load_scene);
}

void Level_Script::awake() { set_level_launcher(&launcher_); }

void Level_Script::on_destroy() {
  // Another launcher may have registered since, and its entry must stay.
  if (level_launcher() == &launcher_) set_level_launcher(nullptr);
  // A download still running is cancelled.
  if (auto* online = world().find_service<services::Online>(); online && m_DownloadHandle.valid())
    online->content().release(m_DownloadHandle);
}

void Level_Script::on_enable() { build_page(); }

GameManager* Level_Script::manager() { return GameManager::of(game_object()); }

bool Level_Script::is_locked(const std::string& status) {
  // Only a six-letter word can match, so others leave before the copy. "Locked" and "LOCKED" count
  // as locked too.
  if (status.size() != 6) return false;
  std::string lower = status;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower == "locked";
}

Games* Level_Script::current_game_entry() const {
  er::GameLevels_Manager* m = GameLevels_Manager;
  return m && !current_game.empty() ? m->find_game(current_game) : nullptr;
}

SubLevels* Level_Script::current_subLevel() const {
  Games* g = current_game_entry();
  // Level numbers start at 1 and indexes at 0, so level 1 is SubLevels[0]. The pointer goes into
  // the record and can be relied on only while no level or game is added.
  if (!g || current_level_num < 1 || current_level_num > static_cast<int>(g->SubLevels.size())) return nullptr;
  return &g->SubLevels[static_cast<std::size_t>(current_level_num - 1)];
}

// ------------------------------------------------------------ the page

void Level_Script::set_markers(GameObject* button, const std::string& status, bool blocked) {
  show(button->find_child("complete"), false);
  show(button->find_child("Not_Available"), false);
  show(button->find_child("lock"), false);
  show(button->find_child("Game_num"), true);
  // Blocked wins over the saved status, so a completed level that is blocked now shows
  // Not_Available. An unlocked level shows just its number.
  if (blocked) show(button->find_child("Not_Available"), true);
  else if (status == "completed") show(button->find_child("complete"), true);
  else if (status == "locked") show(button->find_child("lock"), true);
}

void Level_Script::build_page() {
  er::GameLevels_Manager* progress = GameLevels_Manager;
  Game_Property* prop = er::GameLevels_Manager::current_Game_Property;
  Games* game = progress && prop ? progress->GetGameById(prop->Game_ID) : nullptr;
  if (!game) return log_error("current_game is null! Check if GameLevels_Manager is correctly set.");
  current_game = game->Id;
  GameObject* container = Current_Level_container;
  if (!container) return log_error("Level_Script on " + game_object().path() + ": no Current_Level_container");
  auto* content_rect = container->parent() ? container->parent()->get_component<RectTransform>() : nullptr;
  if (content_rect) content_rect->width = 200;
  // Buttons are reused between games: after a game with 20 levels, one with 5 must not leave
  // Level6 to Level20 visible.
  for (std::size_t i = 1; i <= container->child_count(); ++i)
    show(container->find_child("Level" + std::to_string(i)), false);

  const int levels = static_cast<int>(game->SubLevels.size());
  // The button can outlive this component, so the listener holds a Ref and tests it before the
  // call.
  Ref<Level_Script> self = this;
  const int total = prop->levels();
  for (int n = 1; n <= total; ++n) {
    const std::string name = "Level" + std::to_string(n);
    GameObject* button = container->find_child(name);
    if (!button) {
      GameObject* level0 = container->find_child("Level0");
      if (!level0) return log_error("Level_Script: no template Level0 under " + container->path());
      button = world().instantiate(*level0, container);
      button->set_name(name);
      button->set_local_scale({1, 1, 1});
    }
    bridge::set_text(button->find_child("Game_num"), std::to_string(n));
    // The configuration can promise more levels than the record holds; those have no status, so
    // their buttons stay hidden.
    if (n > levels) {
      show(button, false);
      continue;
    }
    show(button, true);
    show(button->find_child("last"), false);
    const bool blocked = prop->blocked(n);
    if (auto* b = button->get_component<Button>()) {
      // A reused button still has the listener of the last build, which would run as well on a
      // press. A blocked level is left without a listener.
      b->remove_all_listeners();
      if (!blocked)
        b->add_listener([self, n] {
          if (Level_Script* s = self) s->level_open_fun(n, current_game);
        });
    }
    set_markers(button, game->SubLevels[static_cast<std::size_t>(n - 1)].Status, blocked);
    // Zigzag: level 1 goes to (150, 135), level 2 to (300, -135), level 3 to (450, 135).
    button->set_local_position({150.0f * static_cast<float>(n), n % 2 == 1 ? 135.0f : -135.0f, 0});
  }
  if (content_rect) {
    // Ten levels give 150 * 10 + 200 = 1700. The width must be set before local_rect is read
    // below, since the left edge can move with it.
    content_rect->width = 150.0f * static_cast<float>(total) + 200;
    // The buttons are laid out from the content's left edge.
    Vec3 at = container->local_position();
    at.x = content_rect->local_rect().x;
    container->set_local_position(at);
  }

  const int last = game->LastPlayedSubLevels;
  log_info("game.LastPlayedSubLevels..." + std::to_string(last));
  // 0 means nothing played yet. If the saved number does not fit or its level is locked,
  // last_click_num keeps its earlier value and that button becomes the target.
  if (last >= 1 && last <= levels && !is_locked(game->SubLevels[static_cast<std::size_t>(last - 1)].Status)) {
    show(container->find("Level" + std::to_string(last) + "/last"), true);
    last_click_num = last;
  }
  targetElement = container->find_child("Level" + std::to_string(last_click_num));
  log_info("last_click_num..." + std::to_string(last_click_num));

  // Centre the content on the target; a row wider than the viewport is
  // then scrolled to bring the target into view.
  GameObject* target = targetElement;
  GameObject* c = content;
  auto* crect = c ? c->get_component<RectTransform>() : nullptr;
  if (!target || !crect) return;
  GameObject* v = viewport;
  auto* vrect = v ? v->get_component<RectTransform>() : nullptr;
  const Rect r = crect->local_rect();
  const float target_x = container->local_position().x + target->local_position().x;  // in the content's frame
  Vec3 p = c->local_position();
  // With a content width of 1700 and a centred pivot, r.x is -850. Level 6 at 900 has target_x 50,
  // so p.x becomes (-850 + 850) - 50 = -50.
  p.x = (r.x + r.w * 0.5f) - target_x;
  c->set_local_position(p);
  ScrollView* sv = scroll;
  // A row that fits needs no scrolling, and leaving here keeps the divisor below above 0.
  if (!vrect || !sv || crect->width <= vrect->width) return;
  auto* trect = target->get_component<RectTransform>();
  const float tw = trect ? trect->width : 0;
  // In the same example, with a viewport of 700 and a button width of 100, pos is (50 + 850 - 300)
  // / 1000 = 0.6, which is set as 0.55.
  const float pos = (target_x - r.x - (vrect->width - tw) / 2) / (crect->width - vrect->width);
  sv->set_normalized_position({std::clamp(pos, 0.f, 1.f) - 0.05f, sv->normalized_position().y});
}

// ------------------------------------------------------ opening a level

void Level_Script::level_open_fun(int level_num, const std::string& game_id) {
  // current_game and current_level_num must not change while a scene is loading or open, because
  // after_load_started and level_completed use them to find the level.
  if (isLoading || isSceneLoaded) return log_info("Level_Script: a level scene is loading or open; the press is ignored");
  current_game = game_id;
  current_level_num = level_num;
  SubLevels* level = current_subLevel();
  if (!level) return log_error("Level_Script: game " + game_id + " has no level " + std::to_string(level_num));
  if (is_locked(level->Status)) {
    GameObject* popup = unlock_popup;
    bridge::set_text(popup ? popup->find("Key_txt") : nullptr, std::to_string(unlock_need_key));
    show(popup, true);
    return;
  }
  Game_Property* prop = er::GameLevels_Manager::current_Game_Property;
  // Scene_Name "Maze" and level 3 give "Maze3", the key for the size query, the download and the
  // load.
  game_sceneName = (prop ? prop->Scene_Name : std::string()) + std::to_string(level_num);
  CheckDownloadStatus();
}

void Level_Script::unlock_level_fun(const std::string& type) {
  if (type != "purchase") return;
  const int keys = GameManager::Player_Info ? GameManager::Player_Info->Player_Key : 0;
  if (keys < unlock_need_key) {
    log_info("comeee...unlock");
    show(unlock_popup, false);
    show(not_enough_key_popup, true);
    return;
  }
  SubLevels* level = current_subLevel();
  // A second confirm finds the level no longer locked and costs nothing.
  if (!level || !is_locked(level->Status)) return;
  log_info("new level purchased");
  if (er::GameLevels_Manager* m = GameLevels_Manager) m->UpdateSubLevelstatus(current_game, level->Id, "unlocked");
  // Keys go only once the level is open.
  level = current_subLevel();
  // UpdateSubLevelstatus reports nothing back, so the level is read again to see the change.
  if (!level || level->Status != "unlocked") return log_error("Level_Script: the level could not be unlocked");
  if (GameManager* gm = manager()) gm->key_deduct_fun(-unlock_need_key);
  if (GameObject* c = Current_Level_container)
    if (GameObject* button = c->find_child("Level" + std::to_string(current_level_num))) {
      show(button->find_child("Game_num"), true);
      show(button->find_child("lock"), false);
    }
  show(unlock_popup, false);
}

// ------------------------------------------------- download and launch

void Level_Script::download_failed(const std::string& what, const services::ServiceError& e) {
  GameObject* page = Download_page;
  show(page ? page->find_child("Close") : nullptr, true);
  show(download_txt, true);
  bridge::set_text(download_txt, "<color=red>Download Failed</color>");
  // Stops update from writing a percentage over the message; CheckDownloadStatus clears it for the
  // next try.
  failure_shown_ = true;
  log_error("[" + what + "] Error: " + e.describe());
}

void Level_Script::CheckDownloadStatus() {
  GameObject* page = Download_page;
  show(page ? page->find_child("Close") : nullptr, false);
  show(page, true);
  failure_shown_ = false;
  auto size = world().service<services::Online>().content().download_size(game_sceneName);
  if (size.failed()) return download_failed("CheckDownloadStatus", size.error());
  size.then(this, [this](const Result<std::int64_t>& r) {
    if (!r.ok()) {
      GameObject* p = Download_page;
      show(p ? p->find_child("Close") : nullptr, true);
      log_error("[CheckDownloadStatus] Error: " + r.error().describe());
      return;
    }
    // Less than one byte means nothing is left to fetch, so the scene can be loaded at once.
    if (r.value() < 1) {
      Load_Game();
      show(download_txt, false);
      show(m_LoadingSlider, false);
      return;
    }
    show(download_txt, true);
    DownloadLevel();
  });
}

void Level_Script::DownloadLevel() {
  show(m_LoadingSlider, true);
  auto& catalog = world().service<services::Online>().content();
  // An unfinished earlier download is let go first, since its handle is about to be overwritten.
  if (m_DownloadHandle.valid() && !m_DownloadHandle.done()) catalog.release(m_DownloadHandle);
  m_DownloadHandle = catalog.download(game_sceneName);
  m_DownloadHandle.task().then(this, [this](const Result<Unit>& r) {
    if (!r.ok()) return download_failed("DownloadLevel", r.error());
    Load_Game();
    show(download_txt, false);
    show(m_LoadingSlider, false);
  });
}

void Level_Script::update() {
  if (!m_DownloadHandle.valid() || failure_shown_) return;
  const float f = m_DownloadHandle.progress();
  if (GameObject* bar = m_LoadingSlider)
    if (auto* image = bar->get_component<Image>()) image->fill_amount = f;
  if (shell::shown(download_txt)) bridge::set_text(download_txt, shell::percent_text(f));
}

void Level_Script::Load_Game() {
  if (isSceneLoaded || isLoading) return;
  isLoading = true;
  // Example: this load is number 5. A cancel raises load_serial to 6, so the late result with 5
  // takes the branch that unloads the scene.
  const unsigned serial = ++load_serial;
  auto load = world().service<services::Online>().content().load_scene(game_sceneName, World::LoadMode::Additive);
  Ref<Level_Script> self = this;
  // Attached without an owner, so it can run even if the launcher is destroyed meanwhile.
  // Otherwise isLoading would stay true and no level could be opened again.
  load.then([self, serial](const Result<services::ContentCatalog::SceneHandle>& r) {
    if (serial != load_serial) {
      // Cancelled while it loaded: the scene goes again, the menus stay.
      if (!r.ok() || !World::has_current()) return;
      auto handle = r.value();
      World::current().service<services::Online>().content().unload_scene(handle);
      log_info("Level_Script: the cancelled load of " + handle.key + " is unloaded");
      return;
    }
    // Cleared before the result is tested, so a failed load can be tried again.
    isLoading = false;
    if (!r.ok()) {
      if (Level_Script* s = self) s->download_failed("Load_Game", r.error());
      else log_error("[Load_Game] Error: " + r.error().describe());
      return;
    }
    m_LoadHandle = r.value();
    // Without a launcher the scene is open all the same; the flag lets Unload_Game close it later.
    if (Level_Script* s = self) s->after_load_started();
    else isSceneLoaded = true;
  });
}

void Level_Script::after_load_started() {
  if (Games* g = current_game_entry()) g->LastPlayedSubLevels = current_level_num;
  isSceneLoaded = true;
  show(GameManager::Main_Canvas, false);
  show(Download_page, false);
  show(GameManager::Main_Camera, false);
  GameManager::playing_game_area = true;
  show(GameManager::Main_EventListener, false);
  if (GameManager* gm = manager())
    if (GameObject* ads = gm->Admob_Ads) shell::call_on(ads, "ShowInterstitialAds", {}, "Level_Script");
  if (er::GameLevels_Manager* m = GameLevels_Manager) m->SaveGameLevelsData();
}

void Level_Script::main_scene_back() {
  show(GameManager::Main_Canvas, true);
  show(GameManager::Main_Camera, true);
  show(GameManager::Main_EventListener, true);
}

void Level_Script::Unload_Game() {
  if (!isSceneLoaded || !m_LoadHandle.valid()) return;
  if (!World::has_current()) return;
  auto unload = World::current().service<services::Online>().content().unload_scene(m_LoadHandle);
  // Uses static state only, so it does not need this component to exist any more. Until it runs,
  // isSceneLoaded stays true and level_open_fun ignores presses.
  unload.then([](const Result<Unit>& r) {
    // A failed unload still gives the menus back, so later loads are possible.
    if (!r.ok()) log_error("[Unload_Game] Error: " + r.error().describe());
    isSceneLoaded = false;
    main_scene_back();
    m_LoadHandle = {};
  });
}

void Level_Script::download_cancel() {
  auto& catalog = world().service<services::Online>().content();
  if (m_DownloadHandle.valid() && !m_DownloadHandle.done()) {
    catalog.release(m_DownloadHandle);
    log_info("Download canceled as object is disabled.");
  }
  // The load itself is not stopped, but its number is now old. With isLoading false a new level
  // can be opened before the old result arrives.
  if (isLoading) {
    ++load_serial;
    isLoading = false;
    log_info("Scene load canceled as object is disabled.");
  }
  show(Download_page, false);
  // Does nothing unless a level scene is already open.
  Unload_Game();
}

void Level_Script::game_status_change(const std::string& status_val) {
  SubLevels* level = current_subLevel();
  er::GameLevels_Manager* m = GameLevels_Manager;
  if (!level || !m) return log_error("Level_Script: no current level to change");
  m->UpdateSubLevelstatus(current_game, level->Id, status_val);
  GameObject* c = Current_Level_container;
  GameObject* button = c ? c->find_child("Level" + std::to_string(current_level_num)) : nullptr;
  if (!button) return;
  // All three markers are cleared first, so a status other than the ones tested below leaves all
  // of them hidden.
  show(button->find_child("complete"), false);
  show(button->find_child("lock"), false);
  show(button->find_child("Game_num"), false);
  if (status_val == "completed") {
    show(button->find_child("Game_num"), true);
    show(button->find_child("complete"), true);
  } else if (status_val == "unlocked") {
    show(button->find_child("Game_num"), true);
  } else if (status_val == "locked") {
    show(button->find_child("lock"), true);
  }
}

void Level_Script::directly_load_scene(const std::string& scene_name) {
  world().service<services::Online>().content().load_scene(scene_name, World::LoadMode::Single);
}

// ------------------------------------------------------------ level end

void Level_Script::level_completed() {
  // Raised before the results page is shown at the end: its on_enable compares this number to
  // decide whether the completion is new.
  ++completion_count;
  er::GameLevels_Manager* m = GameLevels_Manager;
  Games* game = current_game_entry();
  SubLevels* level = current_subLevel();
  const int n = current_level_num;
  if (m && level) m->UpdateSubLevelstatus(current_game, level->Id, "completed");
  game = current_game_entry();
  // n is the number of the finished level and also the index of the next one: after level 3,
  // SubLevels[3] is Level4. The last level has no next, so n must be below the size. Only a next
  // level that is still locked passes, so finishing the same level again raises no statistics
  // here.
  if (game && n >= 1 && n < static_cast<int>(game->SubLevels.size()) &&
      game->SubLevels[static_cast<std::size_t>(n)].Status == "locked") {
    m->UpdateSubLevelstatus(current_game, game->SubLevels[static_cast<std::size_t>(n)].Id, "unlocked");
    if (auto& info = GameManager::Player_Info) {
      GameManager::fit_player_record(*info);
      auto& st = info->Player_Status;
      const auto count = [&st](std::size_t i) { st[i] = GameManager::add_saturated(st[i], 1); };
      const float t = Global::previous_gameTime;
      if (current_game == "1") count(2);
      if (current_game == "2") count(3);
      // A time of 700 s counts in both 7 and 8, one of 1000 s only in 8.
      if (t < 720) count(7);
      if (t < 1200) count(8);
      count(1);
    }
    if (GameObject* c = Current_Level_container)
      if (GameObject* next = c->find_child("Level" + std::to_string(n + 1))) {
        log_info("unlocked" + std::to_string(n));
        show(next->find_child("Game_num"), true);
        show(next->find_child("lock"), false);
      }
  }
  if (GameManager* gm = manager()) show(gm->Exit_mc, false);
  if (GameManager* gm = manager())
    if (GameObject* menus = gm->UI_Controller)
      if (auto* ui = menus->get_component<UI_Controller>()) ui->ShowPage(&game_object());
  // Shown last, after the statuses are saved: its on_enable looks at the record to decide on the
  // Next button.
  show(Level_Completed_page, true);
}

}  // namespace er
