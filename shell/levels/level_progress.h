#pragma once
// Level progress: per game, which levels are locked, unlocked or completed
// and which was played last. One record (`GameLevelsData`), held by the games
// menu's `GameLevels_Manager` for the whole run, mirrored as text in
// `GameManager::global_server_json_str`, the app save file and the cloud
// record "Levels_Data". The same component builds the games menu from its
// `Game_Property` buttons and opens the levels page of the game pressed.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/files/levels_text.h"
#include "platform/services/task.h"

namespace er {

// The scene's record: the same members as the text.
template <>
struct FieldCodec<GameLevelsData> {
  static constexpr const char* type_name = "level-progress record";
  static bool load(GameLevelsData& v, const Json& j, LoadContext& ctx);
  static void copy(GameLevelsData& d, const GameLevelsData& s, const CloneContext&) { d = s; }
  static Json save(const GameLevelsData& v);
};

// One game button's configuration.
class Game_Property : public Component {
  ER_COMPONENT(Game_Property, Component)
 public:
  std::string Game_ID;
  std::string Game_Name;
  int Total_Levels = 0;
  std::string Game_Status;  // "Live", "coming_soon"; anything else hides the button
  std::string Block_Levels;  // ",3,7,"
  std::string Scene_Name;    // level n's scene key: Scene_Name + n

  static void describe(Describe<Game_Property>& d);
  bool blocked(int level) const { return blocked(Block_Levels, level); }
  // Whether `level` is in a Block_Levels list (",3,7,").
  static bool blocked(const std::string& block_levels, int level);
  // Total_Levels within 0..kMaxLevels (a value outside is logged and clamped).
  static constexpr int kMaxLevels = 1000;
  int levels() const;
};

class GameLevels_Manager : public Component {
  ER_COMPONENT(GameLevels_Manager, Component)
 public:
  static constexpr const char* kCloudKey = "Levels_Data";

  er::GameLevelsData GameLevelsData;  // the record (the configured one until start)
  Ref<GameObject> gamesContainer;  // children "Game1", "Game2", ... with "coming_soon"
  Ref<GameObject> levelPage;
  std::string server_json_str;

  // The game whose levels page was opened last; outlives the page.
  static Ref<Game_Property> current_Game_Property;
  static void set_program_start_values();

  static void describe(Describe<GameLevels_Manager>& d);
  void start() override;

  void AddGames(const std::string& GamesId);
  void AddSubLevels(const std::string& GamesId, const std::string& SubLevelsId, const std::string& initialStatus);
  void UpdateSubLevelstatus(const std::string& GamesId, const std::string& SubLevelsId, const std::string& newStatus);
  // The first game with this id, or null (not logged).
  Games* find_game(const std::string& id);
  // Null (logged) when missing. Valid until the record changes shape.
  Games* GetGameById(const std::string& gameId);
  SubLevels* GetSubLevelById(const std::string& gameId, const std::string& subLevelId);
  std::optional<std::string> GetSubLevelStatus(const std::string& gameId, const std::string& subLevelId);
  // Writes the record to the app save file now and to the cloud; cloud
  // writes of the record go one at a time, the newest text next.
  services::Task<services::Unit> SaveGameLevelsData();
  void Levels_Page_Open(GameObject* game_mc);
  void my_Add_Games(const std::string& id) { AddGames(id); }
  void my_AddSubLevels(const std::string& id) { AddSubLevels(id, "Level1", "locked"); }
  void my_UpdateSubLevelstatus(const std::string& id) { UpdateSubLevelstatus(id, "Level1", "completed"); }

  // Where a stored text that cannot be read is kept.
  static std::string damaged_file_name() { return kLevelsDamagedFileName; }

 private:
  void build_games_menu();
  void read_stored_text();
  void op_levels_page_open(const std::string& path);
};

}  // namespace er
