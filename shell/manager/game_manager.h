#pragma once
// The app manager: one `GameManager` on the root object of the main scene's
// canvas, alive for the whole run. Its static members are the app's shared
// state (the player record, the server clock, the sound settings, the
// level-progress text), read and written by the menus, the level flow, the
// online services and an open level's hub. Its operations are the start-up
// and its gate, the app save file, the player's coins and keys, the daily
// bookkeeping and a few shared utilities.
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "level/hub/app_link.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/files/cloud_records.h"
#include "platform/files/save_records.h"
#include "platform/services/clock.h"
#include "platform/services/task.h"

namespace er {

class GameManager;

// What a level asks of the app, answered by the app manager.
class GameManagerLink : public AppLink {
 public:
  explicit GameManagerLink(GameManager& gm) : gm_(gm) {}
  bool main_canvas_present() const override;
  bool has_player_record() const override;
  int player_coin() const override;
  void set_player_coin(int coins) override;
  void coin_cash_text_update() override;
  void save_player_record_to_cloud() override;
  bool playing_game_area() const override;
  void goto_main_scene(const std::string& how) override;
  void show_exit_dialog() override;
  void level_fininshed(float play_time) override;
  int current_level_num() const override;

 private:
  GameManager& gm_;
};

class GameManager : public Component {
  ER_COMPONENT(GameManager, Component)
 public:
  static constexpr const char* kDefaultGameName = "Wyndmere";
  static constexpr int kAchievementCount = 15;

  // ------------------------------------------------------ shared state
  // The player record: none until the main scene starts, then the default
  // record, replaced by the cloud copy after sign-in (set_player_record).
  static std::optional<records::Player_Data> Player_Info;
  static Ref<GameObject> Main_Canvas;
  static Ref<GameObject> Main_Camera;
  static Ref<GameObject> Main_EventListener;
  static Ref<GameObject> Main_Exit_mc;
  static Ref<Component> Level_Script;  // the level flow component, when the scene has one
  // Start-up gate flags; never cleared once set.
  static int cloud_profile_loaded;
  static bool remote_config_loaded;
  static bool server_time_initalized;
  // The server clock: the last answer and the app's now (held as instants,
  // shown in the device's local time).
  static services::TimePoint currentServerTime;
  static services::TimePoint serverReferenceTime;
  static bool daily_reward_available;
  static bool playing_game_area;
  static int sound_val, bg_music, vfx_sound;
  // The language shown (a previewed one included) and the confirmed one,
  // which is what the app save file keeps.
  static std::string current_language;
  static std::string saved_language;
  static std::string global_server_json_str;
  static save::ObjectList recent_games_arr, complete_games_arr;
  static bool resume, unlock_all_levels;
  static int Coins;
  static int unlocked_game_cnt;
  static int total_spcl_obj1, total_spcl_obj2;
  static int player_score;
  static bool addressable_game;
  static std::string my_cloud_name;

  // Sets every static above to its value at program start.
  static void set_program_start_values();

  // -------------------------------------------- fields set by the scene
  Ref<GameObject> Canvas;
  Ref<GameObject> Camera;
  Ref<GameObject> EventListener;
  Ref<GameObject> Exit_mc;
  Ref<GameObject> Key_Text;
  Ref<GameObject> Coin_Text;
  std::vector<Ref<GameObject>> All_Key_Texts;
  std::vector<Ref<GameObject>> All_Coin_Texts;
  // Objects carrying the app's other components, reached by operation name.
  Ref<GameObject> Admob_Ads;
  Ref<GameObject> Profile_Controller;  // "update_all_profile_data"
  Ref<GameObject> CloudService;        // "Save_Game_Cloud"
  Ref<GameObject> UI_Controller;       // the menus' root
  Ref<GameObject> LanguageController;  // "init"
  Ref<GameObject> CoinCollectEffect;   // the fly-in effect
  Ref<GameObject> Level_Script_mc;     // carries "Level_Script"
  std::string game_name = kDefaultGameName;
  Ref<GameObject> Loader;              // child "Load_txt": the percentage
  Ref<GameObject> Loader_Alert;
  Ref<GameObject> user_error_info;
  Ref<GameObject> TimeLoaderPopup;
  Ref<GameObject> Daily_Reward_Popup;  // children "Key_btn/claim", "Coin_btn/claim"
  Ref<GameObject> Achivement_Unlocked_Popup;  // children "Icon/1" .. "Icon/15"
  Ref<GameObject> Achivement_Container;       // children "Task<i>/completed"
  bool isPaused = false;
  // The support mail's address and its copy.
  std::string support_email;
  std::string cc_email;

  static void describe(Describe<GameManager>& d);

  // The app manager of the scene `o` belongs to (on its root), or nullptr.
  static GameManager* of(const GameObject& o);

  // ------------------------------------------------------- life cycle
  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;
  void on_application_pause(bool paused) override;
  void on_application_focus(bool focused) override;

  // -------------------------------------------------------- save file
  void SaveGame();
  void LoadGame();
  void ResetData();
  std::filesystem::path save_path() const;
  // Where a save file that cannot be read is kept: "<game_name>_damaged.txt".
  std::filesystem::path damaged_path() const;
  // Makes `code` the confirmed language and writes the file (the language
  // page's confirm step).
  void confirm_language(const std::string& code);

  // ---------------------------------------------------------- start-up
  void game_start();
  void game_init_checking();
  void internet_connection_error();

  // --------------------------------------------------------- utilities
  static std::string Name_filter(const std::string& name);
  static std::string RemoveHashNumber(const std::string& text);
  static std::string CapitalizeFirstLetter(const std::string& text);
  static std::string Time_Converter(float seconds);
  void Copy_text(GameObject* label);
  void Copy_Game_ID();
  void link_open(const std::string& url);
  void slider_solved() {}
  void webgl_game_load() {}
  // The support mail, pre-filled, in the device's mail app.
  void OpenEmail();
  // URL escaping of a query value, a space written "%20".
  static std::string EscapeURL(std::string_view text);
  // The mail link OpenEmail opens; empty when an address is not usable.
  std::string support_mail_link() const;
  // Hooks of the ad buttons that do nothing more than log.
  void watch_ad() {}
  void mid_ad_fun();
  void play_RV_Ad();

  // ----------------------- player record, server clock, daily bookkeeping
  // Takes a record (the cloud copy) as the player record, its arrays made
  // long enough for the fixed indexes the app uses.
  static void set_player_record(records::Player_Data record);
  // Pads Weekly_Reward, Player_Status and Achivement_Completed with 0 to 7,
  // 10 and 20 entries; longer arrays are kept.
  static void fit_player_record(records::Player_Data& record);
  services::Task<services::Unit> GetServerIndiaTimeAsync();
  Routine UpdateTimeCoroutine();
  void Check_Achivement();
  // The server clock in local time: "dd-MM-yyyy HH:mm:ss" and "dd-MM-yyyy".
  static std::string server_time_text();
  static std::string server_day_text();

  // ---------------------------------------------------- coins and keys
  void coin_add_fun(int n);
  void key_add_fun(int n);
  void key_deduct_fun(int n) { key_add_fun(n); }
  void update_all_playerinfo_details();
  void coin_cash_text_update();
  void coin_init() {}
  // "Key,<n>" or "Coin,<n>": the daily reward pop-up's buttons.
  void daily_reward_collect(const std::string& values);
  // Saves the player record to the cloud (fire and forget).
  void save_record_to_cloud();
  // Shows a pop-up of the start of a day (the daily reward, the weekly
  // calendar, an achievement) at once, or, while another of them is open,
  // when the ones before it have closed: one at a time, in order.
  void show_popup(GameObject* popup);
  // Seconds a count-up of `n` runs.
  static float count_up_seconds(int n);
  // The label a coin or key count-up and fly-in go to: the first active
  // one of the list (its index in `index`), else `fallback`.
  static GameObject* active_label(const std::vector<Ref<GameObject>>& labels, GameObject* fallback, int& index);

  // ------------------------- sound, pause, exit and scene switching
  void Play_Sound(const std::string& name);
  void UnPause_Sound(const std::string& name) { Play_Sound(name); }
  void Pause_Sound(const std::string&) {}
  void Stop_Sound(const std::string& name);
  // The app sound button: "Music" steps sound_val 1 -> 2 -> 3 -> 1.
  void click_fun(GameObject* object);
  void sound_update_fun();
  // The menu's level-sound switches "Music" and "SFX" (children "on", "off").
  void sound_control(GameObject* object);
  // "home" leaves the level for the menus, "exit" shows the exit dialog over it.
  static void goto_main_scene(const std::string& id);
  static void goto_game_scene(const std::string& id = {});
  void exit_yes_fun();
  void exit_no_fun();
  static void level_fininshed();
  void shake_effect();

  // a + n, held at the 32-bit limits.
  static int add_saturated(int a, int n);
  // Draws a whole number in lo..hi.
  static int random_range(int lo, int hi);

 private:
  enum class Counter { Coin, Key };
  void add_to_record(Counter which, int n);
  Routine count_up(Counter which, int start, int end, int n);
  void new_day_bookkeeping();
  // Loads the file into the statics; a damaged file is replaced by the defaults.
  save::LoadResult read_save_file();
  void apply_save_record(const save::GameManagerSaveData& r);
  // Named operation of another part of the app; a missing object is a warning.
  void call_op(GameObject* target, const std::string& op, const std::string& arg = {});
  save::GameManagerSaveData save_record() const;
  // Named operations taking an object path.
  void op_copy_text(const std::string& path);
  void op_click_fun(const std::string& path);
  void op_sound_control(const std::string& path);
  void op_goto_main_scene(const std::string& id) { goto_main_scene(id); }
  void op_goto_game_scene(const std::string& id) { goto_game_scene(id); }
  void op_level_fininshed() { level_fininshed(); }
  void back_key_check();
  // The next waiting pop-up once the open one has closed.
  void next_popup();
  void apply_pause(bool paused);
  static void describe_switches(Describe<GameManager>& d);

  GameManagerLink link_{*this};
  Ref<GameObject> popup_open_;
  std::vector<Ref<GameObject>> popups_waiting_;
};

}  // namespace er
