/*
 * Keeps one progress record in memory and writes it out after each change made by its add and
 * update methods. At start the stored text, if it can be read, replaces the configured record;
 * then the games menu is built from the buttons, which adds games and levels the record lacks.
 * Those methods look an entry up by id, change it and call SaveGameLevelsData, which turns the
 * record into text for the app save and the cloud. Pressing a game stores its Game_Property in a
 * static that the levels page reads when it is enabled.
 */
#include "shell/levels/level_progress.h"

#include "level/hub/data_folder.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/ui.h"
#include "platform/files/atomic_file.h"
#include "shell/manager/game_manager.h"
#include "shell/manager/scene_calls.h"
#include "shell/menus/ui_controller.h"
#include "shell/services/cloud_service_manager.h"

namespace er {

// Goes back to text so that the scene's record passes the same parser as the stored one. On
// failure v keeps its old value.
bool FieldCodec<GameLevelsData>::load(GameLevelsData& v, const Json& j, LoadContext&) {
  std::string error;
  auto d = j.is_object() ? parse_levels_data(j.dump(), error) : std::nullopt;
  if (!d) return false;
  v = std::move(*d);
  return true;
}

Json FieldCodec<GameLevelsData>::save(const GameLevelsData& v) { return Json::parse(to_json_text(v)); }

// --------------------------------------------------------- Game_Property

void Game_Property::describe(Describe<Game_Property>& d) {
  d.field("Game_ID", &Game_Property::Game_ID)
      .field("Game_Name", &Game_Property::Game_Name)
      .field("Total_Levels", &Game_Property::Total_Levels)
      .non_negative()
      .field("Game_Status", &Game_Property::Game_Status)
      .field("Block_Levels", &Game_Property::Block_Levels)
      .field("Scene_Name", &Game_Property::Scene_Name);
}

// Bounds the level loops that use it: -3 gives 0 and 5000 gives 1000.
int Game_Property::levels() const {
  if (Total_Levels >= 0 && Total_Levels <= kMaxLevels) return Total_Levels;
  log_error("Game_Property on " + game_object().path() + ": Total_Levels " + std::to_string(Total_Levels) +
            " outside 0.." + std::to_string(kMaxLevels));
  return Total_Levels < 0 ? 0 : kMaxLevels;
}

// The commas on both sides make the match exact: in ",3,13," level 3 is found but level 1 is not.
// The list therefore needs its outer commas; "3,7" blocks neither level.
bool Game_Property::blocked(const std::string& block_levels, int level) {
  return block_levels.find("," + std::to_string(level) + ",") != std::string::npos;
}

// ---------------------------------------------------- GameLevels_Manager

Ref<Game_Property> GameLevels_Manager::current_Game_Property;

void GameLevels_Manager::set_program_start_values() { current_Game_Property = nullptr; }

void GameLevels_Manager::describe(Describe<GameLevels_Manager>& d) {
  d.field("GameLevelsData", &GameLevels_Manager::GameLevelsData)
      .field("gamesContainer", &GameLevels_Manager::gamesContainer)
      .field("levelPage", &GameLevels_Manager::levelPage)
      .field("server_json_str", &GameLevels_Manager::server_json_str)
      .op("Levels_Page_Open", &GameLevels_Manager::op_levels_page_open)
      .op("my_Add_Games", &GameLevels_Manager::my_Add_Games)
      .op("my_AddSubLevels", &GameLevels_Manager::my_AddSubLevels)
      .op("my_UpdateSubLevelstatus", &GameLevels_Manager::my_UpdateSubLevelstatus);
}

void GameLevels_Manager::start() {
  // The stored record has to be in place before the menu is built, because the menu adds to it and
  // saves the result.
  read_stored_text();
  build_games_menu();
  log_info("Loaded Player Data: " + to_json_text(GameLevelsData));
}

void GameLevels_Manager::read_stored_text() {
  server_json_str = GameManager::global_server_json_str;
  // A text of 10 characters or fewer counts as no stored progress, and the configured record stays
  // without an error.
  if (server_json_str.size() <= 10) return;
  std::string error;
  if (auto parsed = parse_levels_data(server_json_str, error)) {
    GameLevelsData = std::move(*parsed);
    return;
  }
  // Kept aside so nothing is lost; the configured record goes on.
  const auto aside = std::filesystem::path(persistent_data_folder()) / damaged_file_name();
  std::string write_error;
  // The text is kept before the menu is built, since the first save from there replaces
  // global_server_json_str.
  if (!keep_levels_text_aside(persistent_data_folder(), server_json_str, write_error))
    log_error("GameLevels_Manager: cannot keep the unreadable progress text: " + write_error);
  log_error("GameLevels_Manager: the stored progress text cannot be read (" + error + "); it is kept in " +
            files::shown_path(aside) + " and the configured record is used");
}

void GameLevels_Manager::build_games_menu() {
  GameObject* container = gamesContainer;
  if (!container) return log_error("GameLevels_Manager on " + game_object().path() + ": no gamesContainer");
  const int c = static_cast<int>(container->child_count());
  int live = 0;
  for (int i = 1; i < c; ++i) {
    GameObject* button = container->find_child("Game" + std::to_string(i));
    auto* prop = button ? button->get_component<Game_Property>() : nullptr;
    if (!prop) continue;
    show(button->find_child("coming_soon"), false);
    if (prop->Game_Status == "Live") {
      show(button, true);
      // Both adds refuse an id that is already there, so saved statuses survive and only new games
      // or levels are added, for example levels 11 and 12 when Total_Levels grows from 10 to 12.
      AddGames(prop->Game_ID);
      const int total = prop->levels();
      for (int n = 1; n <= total; ++n)
        AddSubLevels(prop->Game_ID, "Level" + std::to_string(n), n == 1 ? "unlocked" : "locked");
      ++live;
    } else if (prop->Game_Status == "coming_soon") {
      show(button, true);
      show(button->find_child("coming_soon"), true);
    } else {
      show(button, false);
    }
  }
  // Three live games give 360 * 3 + 100 = 1180.
  if (auto* rect = container->get_component<RectTransform>()) rect->width = 360.0f * static_cast<float>(live) + 100;
}

void GameLevels_Manager::AddGames(const std::string& GamesId) {
  if (find_game(GamesId)) return log_warning("Games " + GamesId + " already exists.");
  // No levels yet, and 0 as last played level, which build_page reads as none.
  GameLevelsData.Games.push_back(Games{GamesId, {}, 0});
  log_info("Games " + GamesId + " added successfully.");
  SaveGameLevelsData();
}

void GameLevels_Manager::AddSubLevels(const std::string& GamesId, const std::string& SubLevelsId,
                                      const std::string& initialStatus) {
  Games* game = find_game(GamesId);
  if (!game) return log_error("Games " + GamesId + " does not exist.");
  for (const SubLevels& s : game->SubLevels)
    if (s.Id == SubLevelsId) return log_warning("SubLevels " + SubLevelsId + " already exists in Games " + GamesId + ".");
  // Growing the vector can move its elements, so SubLevels pointers handed out before may no
  // longer be valid.
  game->SubLevels.push_back(SubLevels{SubLevelsId, initialStatus});
  log_info("SubLevels " + SubLevelsId + " added to Games " + GamesId + " with status " + initialStatus + ".");
  SaveGameLevelsData();
}

void GameLevels_Manager::UpdateSubLevelstatus(const std::string& GamesId, const std::string& SubLevelsId,
                                              const std::string& newStatus) {
  Games* game = find_game(GamesId);
  if (!game) return log_error("Games " + GamesId + " does not exist.");
  for (SubLevels& s : game->SubLevels)
    if (s.Id == SubLevelsId) {
      // Changed in place, so pointers into the record stay valid. The status is stored as given,
      // without a check against known words.
      s.Status = newStatus;
      log_info("SubLevels " + SubLevelsId + " in Games " + GamesId + " updated to status " + newStatus + ".");
      SaveGameLevelsData();
      return;
    }
  log_error("SubLevels " + SubLevelsId + " does not exist in Games " + GamesId + ".");
}

Games* GameLevels_Manager::find_game(const std::string& id) {
  for (Games& g : GameLevelsData.Games)
    if (g.Id == id) return &g;
  return nullptr;
}

Games* GameLevels_Manager::GetGameById(const std::string& gameId) {
  Games* g = find_game(gameId);
  if (!g) log_error("Game " + gameId + " not found.");
  return g;
}

SubLevels* GameLevels_Manager::GetSubLevelById(const std::string& gameId, const std::string& subLevelId) {
  Games* game = GetGameById(gameId);
  if (!game) return nullptr;
  for (SubLevels& s : game->SubLevels)
    if (s.Id == subLevelId) return &s;
  log_error("SubLevel " + subLevelId + " not found in Game " + gameId + ".");
  return nullptr;
}

std::optional<std::string> GameLevels_Manager::GetSubLevelStatus(const std::string& gameId,
                                                                 const std::string& subLevelId) {
  // A copy, so it stays usable after the record changes; an unknown game or level gives nullopt
  // and has already been logged.
  if (SubLevels* s = GetSubLevelById(gameId, subLevelId)) return s->Status;
  return std::nullopt;
}

services::Task<services::Unit> GameLevels_Manager::SaveGameLevelsData() {
  const std::string text = to_json_text(GameLevelsData);
  server_json_str = text;
  // Set before SaveGame, so an app save that reads this text gets the new record.
  GameManager::global_server_json_str = text;
  GameManager* gm = GameManager::of(game_object());
  if (gm) gm->SaveGame();
  GameObject* cloud_object = gm ? gm->CloudService.get() : nullptr;
  auto* cloud = cloud_object ? cloud_object->get_component<CloudService_Manager>() : nullptr;
  // Without a cloud service the task is already finished, so callers can wait on it in either
  // case.
  if (!cloud || text.empty()) return services::Task<services::Unit>::finished(services::Unit{});
  return cloud->Save_Single_Data(kCloudKey, text);
}

void GameLevels_Manager::Levels_Page_Open(GameObject* game_mc) {
  if (!game_mc) return;
  if (shell::shown(game_mc->find_child("coming_soon"))) return;
  // Set before ShowPage, because Level_Script::build_page reads it when the levels page is
  // enabled. A button without the component sets null, and build_page then logs an error.
  current_Game_Property = game_mc->get_component<Game_Property>();
  GameManager* gm = GameManager::of(game_object());
  GameObject* menus = gm ? gm->UI_Controller.get() : nullptr;
  auto* ui = menus ? menus->get_component<UI_Controller>() : nullptr;
  if (!ui) return log_error("GameLevels_Manager: no UI_Controller to show the levels page");
  ui->ShowPage(levelPage);
}

void GameLevels_Manager::op_levels_page_open(const std::string& path) {
  if (GameObject* o = shell::object_arg(*this, path, "Levels_Page_Open")) Levels_Page_Open(o);
}

}  // namespace er
