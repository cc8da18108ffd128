#pragma once
// The older online-services component, under the main scene's root beside
// the app manager when a scene holds it: an anonymous sign-in at creation, the
// player record's load and save, the Play Games sign-in and link routines,
// and the profile page's top-ten board read from a leaderboard
// ("Main_Leaderboard" unless the scene names another) with each listed
// player's stored record. Beside a `CloudService_Manager` (the app
// manager's `CloudService`) it leaves the sign-in at start and the player
// record to that one, so the record is loaded once, never replaced while a
// save is pending, and a new player is not stored before the manager looks.
#include <array>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/services/leaderboards.h"
#include "platform/services/task.h"
#include "shell/pages/profile_controller.h"

namespace er {

class GameManager;
class CloudService_Manager;
namespace services {
class Online;
}

class CloudService : public Component {
  ER_COMPONENT(CloudService, Component)
 public:
  static constexpr const char* LeaderboardId = "Main_Leaderboard";
  static constexpr const char* GooglePlayGamesPackageName = "com.google.android.play.games";
  static constexpr int kBoardRows = Profile_Controller::kBoardRows;
  static constexpr float kBoardRowHeight = 100;
  static constexpr float kBoardBaseHeight = 150;
  // The most of a stored name or points text shown on the board.
  static constexpr std::size_t kMaxShownChars = 40;

  Ref<GameObject> Other_Player_ID;  // an InputField: the id GetOtherPlayerData sends
  // The leaderboard of the top-ten board; the main scene names the one its
  // leaderboard page lists, so both show the same players and scores.
  std::string Leaderboard_ID = LeaderboardId;
  // The Play Games server code: in memory only, never read from a scene,
  // logged, shown or saved.
  std::string Token;
  std::string Error;
  int total_players = 0;
  // The store page Manual_LoginGooglePlayGames opens when Play Games is missing.
  std::string play_games_store_link;

  // The board's player ids and records, rows 1..10: the profile page's.
  static inline auto& Top10_Player_ID = Profile_Controller::Top10_Player_ID;
  static inline auto& leaderboard_player_info = Profile_Controller::leaderboard_player_info;

  static void describe(Describe<CloudService>& d);
  void awake() override;

  services::Task<services::Unit> GetLeaderboard();
  services::Task<services::Unit> Leaderboard_create();
  services::Task<services::Unit> cloud_save();
  void login_completed(const std::string&) { cloud_save(); }
  services::Task<services::Unit> Save_Game_Cloud();
  void cloud_logins() { SignInAnonymouslyAsync(); }
  void link_logins() { SignInWithGooglePlayGamesAsync(Token); }
  void cloud_to_google_link_fun() { LinkWithGooglePlayGamesAsync(Token); }
  void Manual_LoginGooglePlayGames();
  void AddScore(int) {}
  void GetPlayer_Rank_Name_Score() {}
  void SwichAccount() {}
  void LoginGooglePlayGames() {}
  services::Task<services::Unit> GetOtherPlayerData(std::string ignored);
  services::Task<services::Unit> get_clod_data();

  services::Task<services::Unit> SignInAnonymouslyAsync();
  services::Task<services::Unit> SignInWithGooglePlayGamesAsync(std::string authCode);
  services::Task<services::Unit> LinkWithGooglePlayGamesAsync(std::string authCode);

  // Whether the player record has been read (or found absent) since start.
  bool record_loaded() const { return record_loaded_; }
  // The board frame's height for a page of `entries`.
  static float board_height(std::size_t entries);

 private:
  services::Online& online() const;
  GameManager* manager() const;
  // The newer component of the app manager, when the scene holds one.
  CloudService_Manager* newer() const;
  Profile_Controller* profile() const;
  // The profile page's board rows, or null.
  GameObject* board_rows() const;
  // The board's page of scores; a failed read or a missing board is logged.
  services::Task<services::ScorePage> board_page();
  services::Task<services::Unit> startup();
  void fill_loader(float to, float seconds);
  // Named operations (fire and forget).
  void op_get_leaderboard();
  void op_leaderboard_create();
  void op_cloud_save();
  void op_save_game_cloud();
  void op_other_player_data(const std::string& id);
  void op_get_clod_data();
  bool record_loaded_ = false;
};

}  // namespace er
