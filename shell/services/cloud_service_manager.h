#pragma once
// The online-services component of the main scene, beside the app manager
// (whose `CloudService` field names its object): start-up and sign-in with
// the loader's percentages, the cloud records "Player_Info" and
// "Levels_Data" (load after sign-in, saves with their refusal and retry
// rules), small store operations by key, the leaderboard submissions and the
// reads of other players' stored data.
//
// Writes of one key go out one at a time: a save asked for while a write of
// its key is in flight joins the next write, which takes its value when it
// starts; every caller gets the outcome of the write that carried its value.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/files/cloud_records.h"
#include "platform/services/cloud_store.h"
#include "platform/services/leaderboards.h"
#include "platform/services/task.h"

namespace er {

class GameManager;
namespace services {
class Online;
}

class CloudService_Manager : public Component {
  ER_COMPONENT(CloudService_Manager, Component)
 public:
  // The most of another player's data taken from one answer.
  static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
  static constexpr int kMaxSaveRetries = 3;

  // How a store write ended: written; refused by the store (validation,
  // rate limit, other store error: logged, not repeated); failed otherwise.
  enum class WriteOutcome { Written, Rejected, Failed };

  // Who signed in last with Play Games ("Google"), empty before.
  static std::string LoginMethod;
  static void set_program_start_values();

  // The Play Games server code. A credential: held in memory only, never
  // read from a scene, logged, shown or saved.
  std::string Token;
  // The last Play Games failure (nothing shows it).
  std::string Error;
  Ref<GameObject> Other_Player_ID;  // an InputField: the id GetOtherPlayerData sends

  // Cloud-record state.
  bool saved_key_loaded = false;
  std::vector<std::string> keys;
  int retry_save_cnt = 0;

  static void describe(Describe<CloudService_Manager>& d);
  void awake() override;

  // ---------------------------------------------------- start-up, sign-in
  services::Task<services::Unit> startup();
  void login_init_fun();
  void HandleGoogleLogin();
  void cloud_logins();
  void HandleSignInFailure();
  services::Task<services::Unit> SignInAnonymouslyAsync();
  services::Task<services::Unit> SignInWithGooglePlayGamesAsync();
  services::Task<services::Unit> SignInWithGooglePlayGamesAsync(std::string authCode);
  services::Task<services::Unit> LinkWithGooglePlayGamesAsync();
  services::Task<services::Unit> LinkWithGooglePlayGamesAsync(std::string authCode);
  void login_completed(const std::string& type);
  void login_failed(const std::string& type);
  void link_logins();
  void cloud_to_google_link_fun();
  void LoginGooglePlayGames() {}
  std::string GetAndroidDeviceId();
  bool IsPackageInstalled(const std::string& packageName);

  // -------------------------------------------------------- cloud records
  services::Task<services::Unit> cloud_save();
  void cloud_services_loaded();
  services::Task<services::Unit> Save_Game_Cloud();
  services::Task<bool> Result_Save_Game_Cloud();
  services::Task<services::Unit> Save_Single_Data(std::string key, std::string value);
  void Save_One_Data(const std::string& key, const std::string& value);
  void Save_One_Int_Data(const std::string& key, int value);
  services::Task<std::string> Load_Single_Data(std::string key);
  services::Task<int> LoadValueByKeyAsync(std::string key);
  // Sets one field of the stored player record (a text or a whole number)
  // and stores it again; a name that is no such field is logged.
  services::Task<services::Unit> Save_Game_Cloud_One(std::string fieldName, std::string newValue);
  // Logs the stored value of "Name".
  services::Task<services::Unit> get_clod_data();

  // What reading a record found.
  struct RecordRead {
    enum class Kind { Found, Absent, StoreError } kind = Kind::Absent;
    records::Player_Data record;
  };
  services::Task<RecordRead> RetrieveSpecificData(std::string key);
  // The reads above and below for any component of the app (the task ends
  // with `owner`).
  static services::Task<RecordRead> read_record(services::Online& online, const Component* owner, std::string key);
  static services::Task<std::string> player_info_answer(services::Online& online, const Component* owner,
                                                        std::string playerId, std::string key);
  services::Task<services::Unit> ForceSaveObjectData(std::string key, records::Player_Data value);
  services::Task<services::Unit> ForceSaveSingleData(std::string key, std::string value);
  services::Task<services::Unit> ForceDeleteSpecificData(std::string key);
  services::Task<services::Unit> RetrieveEverything();
  // The value ForceSaveSingleData stores for `text`: a 32-bit whole number,
  // else a finite single-precision number, else the text.
  static services::Value single_value(const std::string& text);

  // ------------------------------------------- leaderboards, other players
  void Add_Player_Score();
  void New_Player_Entry();
  void Update_Basic_Leaderboard();
  void Update_Login_Leaderboard();
  void Total_play_fun(int value);
  void DC_FreePlay_fun(int value);
  void Ad_Leaderboard_fun(int value);
  void Spin_Leaderboard_fun(int value);
  void GetScoresWithMetadata();
  services::Task<services::Unit> Update_MyserverInfo();
  services::Task<services::Unit> SetPlayerNameAsync(std::string name);
  services::Task<std::string> GetOtherPlayerPhoto(std::string playerId);
  services::Task<std::string> GetOtherPlayerInfo_value(std::string playerId, std::string type);
  services::Task<services::Unit> GetOtherPlayerData(std::string playerId);

  // The issue panel's message for refusal `n` (1 to 3) with `flag`.
  static std::string issue_message(int n, bool flag);

 private:
  struct KeyWrites {
    bool busy = false;
    bool queued = false;
    std::function<services::Value()> next;  // the queued write's value, taken when it starts
    std::string next_text;                   // how its success is logged
    std::vector<services::TaskSource<WriteOutcome>> waiting;
  };

  services::Online& online() const;
  GameManager* manager() const;
  void loader_step(int a, int b);
  void connection_message();
  void set_user_error(const std::string& text);
  // A failed sign-in: the error's message (after the kind's prefix) on the
  // loader, the no-connection message offline, else only the log.
  void report_sign_in_failure(const services::ServiceError& e, const char* auth_prefix, const char* request_prefix);
  void show_issue(int n, bool flag);
  // The cloud's progress text over the app save file's, unless it cannot be
  // read: then it is kept aside and the local text stays.
  void take_cloud_levels_text(const std::string& text);
  // Queues a write of `key`; logs store refusals and failures.
  services::Task<WriteOutcome> write(std::string key, std::function<services::Value()> value, std::string saved_text);
  services::Task<services::Unit> pump(std::string key);
  services::Task<services::Unit> play_games_sign_in();
  services::Task<WriteOutcome> save_player_record();
  services::Task<services::Unit> submit(std::string board, int value);
  services::Task<services::Unit> basic_leaderboard();
  // The player's entry on the score board (the one the leaderboard page
  // lists) taken as the record's points and rank.
  static void take_standing(const services::LeaderboardEntry& entry);
  services::Task<services::Unit> read_standing();
  services::Task<services::Unit> add_player_score();
  void op_save_game_cloud();
  void op_cloud_save();
  void op_get_clod_data();
  void op_set_player_name(const std::string& name);
  void op_other_player_data(const std::string& id);

  std::map<std::string, KeyWrites> writes_;
};

}  // namespace er
