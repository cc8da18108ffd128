/*
 * Keeps the app-wide state in statics, which the menus and a running level share, and carries the
 * app from start-up to its menus. start() publishes the main scene's objects, makes an empty
 * player record and reads the save file before the language controller is called. game_start()
 * then holds the loader until the cloud profile and the server time are there, and
 * game_init_checking() opens the menus. Settings go to the save file through a plain record that
 * is filled from the statics and applied back to them, while the player record goes to the cloud
 * instead. A level reaches coins, scene changes and the exit dialog through GameManagerLink, which
 * awake() registers.
 */
#include "shell/manager/game_manager.h"

#include <system_error>

#include "level/hub/bridge.h"
#include "level/hub/data_folder.h"
#include "level/hub/global.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/ui.h"
#include "platform/files/atomic_file.h"
#include "platform/services/device.h"
#include "platform/services/host_page.h"
#include "shell/manager/level_launcher.h"
#include "shell/manager/scene_calls.h"
#include "shell/manager/unicode_text.h"

namespace er {


// ------------------------------------------------------------------ statics

std::optional<records::Player_Data> GameManager::Player_Info;
// These references are empty until start() copies them from the component's own fields; static
// code and the level's link reach the main scene through them.
Ref<GameObject> GameManager::Main_Canvas;
Ref<GameObject> GameManager::Main_Camera;
Ref<GameObject> GameManager::Main_EventListener;
Ref<GameObject> GameManager::Main_Exit_mc;
Ref<Component> GameManager::Level_Script;
// game_start() goes no further while this is 0.
int GameManager::cloud_profile_loaded = 0;
bool GameManager::remote_config_loaded = false;
bool GameManager::server_time_initalized = false;
// Moved on by update() in each frame, but only once server_time_initalized is set.
services::TimePoint GameManager::currentServerTime{};
services::TimePoint GameManager::serverReferenceTime{};
bool GameManager::daily_reward_available = false;
bool GameManager::playing_game_area = false;
int GameManager::sound_val = 1;
// Not in the save file: apply_save_record() derives it from sound_val.
int GameManager::bg_music = 1;
int GameManager::vfx_sound = 1;
// The language in use; only saved_language is written to the file, and confirm_language() sets
// both.
std::string GameManager::current_language = "en";
std::string GameManager::saved_language = "en";
std::string GameManager::global_server_json_str;
save::ObjectList GameManager::recent_games_arr;
save::ObjectList GameManager::complete_games_arr;
bool GameManager::resume = false;
bool GameManager::unlock_all_levels = false;
int GameManager::Coins = 20;
int GameManager::unlocked_game_cnt = 1;
int GameManager::total_spcl_obj1 = 10;
int GameManager::total_spcl_obj2 = 10;
int GameManager::player_score = 1;
bool GameManager::addressable_game = true;
std::string GameManager::my_cloud_name;

// Repeats the initial values given above, so that a new run in the same process starts like the
// first. A static added above needs its line here, and a changed initial value must be changed in
// both places.
void GameManager::set_program_start_values() {
  Player_Info.reset();
  Main_Canvas = Main_Camera = Main_EventListener = Main_Exit_mc = nullptr;
  Level_Script = nullptr;
  cloud_profile_loaded = 0;
  remote_config_loaded = false;
  server_time_initalized = false;
  currentServerTime = serverReferenceTime = services::TimePoint{};
  daily_reward_available = false;
  playing_game_area = false;
  sound_val = bg_music = vfx_sound = 1;
  current_language = saved_language = "en";
  global_server_json_str.clear();
  recent_games_arr.clear();
  complete_games_arr.clear();
  resume = unlock_all_levels = false;
  Coins = 20;
  unlocked_game_cnt = 1;
  total_spcl_obj1 = total_spcl_obj2 = 10;
  player_score = 1;
  addressable_game = true;
  my_cloud_name.clear();
}

// ------------------------------------------------------------ description

void GameManager::describe(Describe<GameManager>& d) {
  // The names are what callers use at run time: invoke("game_init_checking") depends on the text
  // here, so renaming an entry breaks such calls without a compile error. "Copy_text" is bound to
  // op_copy_text, because an op receives a path as text and not an object.
  d.field("Canvas", &GameManager::Canvas)
      .field("Camera", &GameManager::Camera)
      .field("EventListener", &GameManager::EventListener)
      .field("Exit_mc", &GameManager::Exit_mc)
      .field("Key_Text", &GameManager::Key_Text)
      .field("Coin_Text", &GameManager::Coin_Text)
      .field("All_Key_Texts", &GameManager::All_Key_Texts)
      .field("All_Coin_Texts", &GameManager::All_Coin_Texts)
      .field("Admob_Ads", &GameManager::Admob_Ads)
      .field("Profile_Controller", &GameManager::Profile_Controller)
      .field("CloudService", &GameManager::CloudService)
      .field("UI_Controller", &GameManager::UI_Controller)
      .field("LanguageController", &GameManager::LanguageController)
      .field("CoinCollectEffect", &GameManager::CoinCollectEffect)
      .field("Level_Script_mc", &GameManager::Level_Script_mc)
      .field("game_name", &GameManager::game_name)
      .field("Loader", &GameManager::Loader)
      .field("Loader_Alert", &GameManager::Loader_Alert)
      .field("user_error_info", &GameManager::user_error_info)
      .field("TimeLoaderPopup", &GameManager::TimeLoaderPopup)
      .field("Daily_Reward_Popup", &GameManager::Daily_Reward_Popup)
      .field("Achivement_Unlocked_Popup", &GameManager::Achivement_Unlocked_Popup)
      .field("Achivement_Container", &GameManager::Achivement_Container)
      .field("isPaused", &GameManager::isPaused)
      .field("support_email", &GameManager::support_email)
      .field("cc_email", &GameManager::cc_email)
      .op("OpenEmail", &GameManager::OpenEmail)
      .op("watch_ad", &GameManager::watch_ad)
      .op("mid_ad_fun", &GameManager::mid_ad_fun)
      .op("play_RV_Ad", &GameManager::play_RV_Ad)
      .op("SaveGame", &GameManager::SaveGame)
      .op("LoadGame", &GameManager::LoadGame)
      .op("ResetData", &GameManager::ResetData)
      .op("game_start", &GameManager::game_start)
      .op("game_init_checking", &GameManager::game_init_checking)
      .op("internet_connection_error", &GameManager::internet_connection_error)
      .op("Copy_text", &GameManager::op_copy_text)
      .op("Copy_Game_ID", &GameManager::Copy_Game_ID)
      .op("link_open", &GameManager::link_open)
      .op("slider_solved", &GameManager::slider_solved)
      .op("webgl_game_load", &GameManager::webgl_game_load)
      .op("Check_Achivement", &GameManager::Check_Achivement)
      .op("coin_add_fun", &GameManager::coin_add_fun)
      .op("key_add_fun", &GameManager::key_add_fun)
      .op("key_deduct_fun", &GameManager::key_deduct_fun)
      .op("update_all_playerinfo_details", &GameManager::update_all_playerinfo_details)
      .op("coin_cash_text_update", &GameManager::coin_cash_text_update)
      .op("coin_init", &GameManager::coin_init)
      .op("daily_reward_collect", &GameManager::daily_reward_collect);
  describe_switches(d);
}

// Looks on the root of the object's hierarchy only, so the manager has to sit there; otherwise the
// result is null, and callers must check for it.
GameManager* GameManager::of(const GameObject& o) {
  GameObject* root = const_cast<GameObject&>(o).root();
  return root ? root->get_component<GameManager>() : nullptr;
}

// ------------------------------------------------------------- life cycle

void GameManager::awake() {
  // Done before start() reads the save file, since the name becomes part of the file's path.
  game_name = files::plain_name_or(game_name, kDefaultGameName);
  set_app_link(&link_);
}

// The link is withdrawn only if it is still this manager's own. Another manager may have
// registered its link in the meantime, and that one has to stay.
void GameManager::on_destroy() {
  if (app_link() == &link_) set_app_link(nullptr);
}

// The order matters: the statics are published first, the save file is read next, and the language
// controller is called last, when current_language already holds the saved choice.
void GameManager::start() {
  Main_Camera = Camera;
  Main_Canvas = Canvas;
  Main_Exit_mc = Exit_mc;
  Main_EventListener = EventListener;
  Level_Script = Level_Script_mc ? Level_Script_mc->get_component("Level_Script") : nullptr;

  auto& device = world().service<services::Device>();
  if (services::Device::platform() == services::PlatformKind::Android) {
    if (auto* scaler = get_component<CanvasScaler>()) {
      const float w = static_cast<float>(world().screen_width());
      const float h = static_cast<float>(world().screen_height());
      // A screen more than twice as wide as high scales by its height, others by their width: 2400
      // x 1080 is 2.22 and gives 1, 1920 x 1080 is 1.78 and gives 0. The test of `h` keeps a zero
      // height out of the division.
      scaler->match_width_or_height = (h > 0 && w / h > 2.0f) ? 1.0f : 0.0f;
    } else {
      log_warning("GameManager: " + game_object().path() + " has no CanvasScaler");
    }
  }
  device.set_keep_awake(true);
  // From here on the record exists, with default values. The save file does not touch it.
  Player_Info = records::Player_Data{};
  log_info("Application Version : " + device.app_version());

  switch (read_save_file()) {
    case save::LoadResult::Loaded: log_info("load game" + current_language); break;
    // On a first run the current values are written out, so that later starts find a file. For a
    // damaged file read_save_file() has already done the replacing.
    case save::LoadResult::Missing:
      log_info("save file not exist");
      SaveGame();
      break;
    case save::LoadResult::Damaged: break;
  }
  call_op(LanguageController, "init");
  log_info("...Canvas...Sound..Val" + std::to_string(sound_val));
}

void GameManager::update() {
  back_key_check();
  next_popup();
  // Between two readings of the server's clock the time is carried on by the frame time. The cast
  // is needed because the clock counts in whole ticks while the frame time is a fraction of a
  // second.
  if (server_time_initalized)
    currentServerTime += std::chrono::duration_cast<services::TimePoint::duration>(
        std::chrono::duration<double>(world().time().delta_time));
}

// -------------------------------------------------------------- save file

std::filesystem::path GameManager::save_path() const {
  return save::save_path(persistent_data_folder(), game_name, kDefaultGameName);
}

// Lies in the same folder as the save file and has a fixed name per game, so there is one place
// for a damaged file and not a growing series.
std::filesystem::path GameManager::damaged_path() const {
  return std::filesystem::path(persistent_data_folder()) /
         (files::plain_name_or(game_name, kDefaultGameName) + "_damaged.txt");
}

// Must stay the mirror of apply_save_record(): a field copied in only one of the two is lost at
// the next start.
save::GameManagerSaveData GameManager::save_record() const {
  save::GameManagerSaveData r;
  r.recent_games_arr = recent_games_arr;
  r.complete_games_arr = complete_games_arr;
  r.resume = resume;
  r.unlock_all_levels = unlock_all_levels;
  r.Coins = Coins;
  r.unlocked_game_cnt = unlocked_game_cnt;
  r.sound_val = sound_val;
  r.vfx_sound = vfx_sound;
  // A language that was switched to but not confirmed is not written, so the next start returns to
  // the confirmed one.
  r.current_language = saved_language;
  r.global_server_json_str = global_server_json_str;
  return r;
}

void GameManager::apply_save_record(const save::GameManagerSaveData& r) {
  recent_games_arr = r.recent_games_arr;
  complete_games_arr = r.complete_games_arr;
  resume = r.resume;
  unlock_all_levels = r.unlock_all_levels;
  Coins = r.Coins;
  unlocked_game_cnt = r.unlocked_game_cnt;
  sound_val = r.sound_val;
  vfx_sound = r.vfx_sound;
  current_language = saved_language = r.current_language;
  global_server_json_str = r.global_server_json_str;
  // Values from the file are checked after copying, because it may hold any number. A saved 7
  // becomes 1. This has to come before the music flag is derived below, or the flag would follow
  // the bad value: 7 would turn the music off, while the corrected 1 turns it on.
  if (sound_val < 1 || sound_val > 3) {
    log_error("GameManager: the saved sound_val " + std::to_string(sound_val) + " is not 1, 2 or 3; 1 is used");
    sound_val = 1;
  }
  if (vfx_sound != 0 && vfx_sound != 1) {
    log_error("GameManager: the saved vfx_sound " + std::to_string(vfx_sound) + " is not 0 or 1; 1 is used");
    vfx_sound = 1;
  }
  // The music flag follows the saved mode; only mode 1 plays music.
  bg_music = sound_val == 1 ? 1 : 0;
}

// The page is asked to sync only after a successful write.
void GameManager::SaveGame() {
  // The browser page persists its file storage after each write.
  if (save::save(save_path(), save_record()) && services::Device::platform() == services::PlatformKind::Browser)
    world().service<services::HostBridge>().page().SyncFiles();
}

// Loaded applies the file, Missing leaves the statics as they are, and Damaged puts the record's
// defaults in place and writes them out. The result is returned so that the caller can decide what
// a missing file means.
save::LoadResult GameManager::read_save_file() {
  save::GameManagerSaveData r;
  const save::LoadResult result = save::load(save_path(), r, damaged_path());
  if (result == save::LoadResult::Loaded) {
    apply_save_record(r);
  } else if (result == save::LoadResult::Damaged) {
    // The file was kept aside; a fresh one replaces it.
    log_error("GameManager: the app save file cannot be read; starting from the defaults");
    apply_save_record(save::GameManagerSaveData{});
    SaveGame();
  }
  return result;
}

// Unlike start(), this does not create a file when there is none; the values in memory then stay.
void GameManager::LoadGame() {
  if (read_save_file() == save::LoadResult::Missing) log_info("There is no save data!");
}

// Without a save file nothing is reset. The error_code overloads keep file errors from throwing,
// and a failed delete is logged while the values in memory are reset all the same. No new file is
// written here; that waits for the next SaveGame().
void GameManager::ResetData() {
  const auto path = save_path();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  // remove() also returns false, with no error set, when the file has just vanished, so `ec`
  // decides whether there is something to report.
  if (!std::filesystem::remove(path, ec) && ec)
    log_error("GameManager: cannot delete " + files::shown_path(path) + ": " + ec.message());
  recent_games_arr.clear();
  complete_games_arr.clear();
  resume = false;
  Coins = 20;
  unlocked_game_cnt = 1;
  sound_val = 1;
  vfx_sound = 1;
  current_language = saved_language = "en";
  global_server_json_str.clear();
  log_info("Data reset complete!");
}

void GameManager::confirm_language(const std::string& code) {
  current_language = saved_language = code;
  SaveGame();
}

// --------------------------------------------------------------- start-up

void GameManager::game_start() {
  // Each condition that is not met ends the call with the loader still showing; nothing in here
  // waits. The missing server time is fetched by a routine, while a missing cloud profile is only
  // noted by the return.
  show(Loader, true);
  remote_config_loaded = true;
  if (cloud_profile_loaded == 0) return;
  if (!server_time_initalized) {
    show(TimeLoaderPopup, true);
    start_routine(UpdateTimeCoroutine());
    return;
  }
  log_info("Player_Name1" + (Player_Info ? Player_Info->Player_Name : std::string()));
  invoke("game_init_checking", 1.0f);
  // Not a measured progress: a random figure from 91 to 94 stands there during the second before
  // game_init_checking() runs.
  bridge::set_text(Loader ? Loader->find("Load_txt") : nullptr, std::to_string(random_range(91, 94)) + "%");
}

// The day's changes go into the record before it is saved and before the labels read it. The menus
// are switched on before the loader goes off, so there is no moment with neither of them.
void GameManager::game_init_checking() {
  if (!Player_Info) {
    log_error("GameManager: game_init_checking before the player record exists");
    return;
  }
  new_day_bookkeeping();
  save_record_to_cloud();
  // The home page's name and rank are the profile page's labels too: they
  // show the record from the menus' first frame.
  if (Profile_Controller) call_op(Profile_Controller, "update_all_profile_data");
  show(UI_Controller, true);
  show(Loader, false);
  coin_cash_text_update();
  Check_Achivement();
}

void GameManager::internet_connection_error() {
  log_warning("No internet connection. Please check and try again.");
  bridge::set_text(Loader_Alert, "No internet connection.\n Please check and try again.");
  // The permission is requested only when the device does not already grant it.
  auto& device = world().service<services::Device>();
  if (!device.has_permission(services::Device::kInternetPermission))
    device.request_permission(services::Device::kInternetPermission);
}

// -------------------------------------------------------------- utilities

std::string GameManager::RemoveHashNumber(const std::string& text) { return text.substr(0, text.find('#')); }

// Works on whole code points, since changing single bytes would break letters that take several
// bytes in UTF-8. "ANNA maria" becomes "Anna maria"; an empty text stays empty.
std::string GameManager::CapitalizeFirstLetter(const std::string& text) {
  std::u32string s = shell::utf8_decode(text);
  for (char32_t& c : s) c = shell::to_lower(c);
  if (!s.empty()) s[0] = shell::to_upper(s[0]);
  return shell::utf8_encode(s);
}

// Makes a short display name in one word: "anna  maria#1234" loses the part from '#', its double
// space becomes one, the first letter is raised, and the last step drops the space, giving
// "Annamaria". The spaces are kept until then because the length cut looks for a word's end.
std::string GameManager::Name_filter(const std::string& name) {
  if (name.empty()) return {};
  std::u32string s = shell::utf8_decode(name);
  while (!s.empty() && shell::is_space(s.back())) s.pop_back();
  s = s.substr(0, s.find(U'#'));
  // Runs of white space become one space; anything but word characters,
  // white space and points goes.
  std::u32string kept;
  bool in_space = false;
  for (char32_t c : s) {
    if (shell::is_space(c)) {
      if (!in_space) kept.push_back(U' ');
      in_space = true;
      continue;
    }
    in_space = false;
    if (shell::is_word(c) || c == U'.') kept.push_back(c);
  }
  constexpr std::size_t kMax = 15;
  if (kept.size() > kMax) {
    // Cuts at the last space found at index 15 or lower, or else after 15 characters: "christopher
    // robinson" becomes "christopher", and "bartholomewalexander" becomes "bartholomewalex". A
    // space at index 0 does not count, as cutting there would leave nothing.
    const std::size_t space = kept.rfind(U' ', kMax);
    kept.resize(space != std::u32string::npos && space >= 1 ? space : kMax);
  }
  std::string out = CapitalizeFirstLetter(shell::utf8_encode(kept));
  // Erasing by byte cannot damage other letters, because in UTF-8 the byte of a space never occurs
  // inside a longer character.
  std::erase(out, ' ');
  return out;
}

std::string GameManager::Time_Converter(float seconds) { return Global::timer_text(seconds); }

void GameManager::Copy_text(GameObject* label) {
  if (!label) return log_error("Copy_text: no text label");
  world().service<services::Device>().set_clipboard(bridge::text_of(label));
}

// The text form of Copy_text for calls by name: the path is resolved to an object first, and the
// clipboard stays as it is when none is found.
void GameManager::op_copy_text(const std::string& path) {
  if (GameObject* o = shell::object_arg(*this, path, "Copy_text")) Copy_text(o);
}

void GameManager::Copy_Game_ID() {
  if (Player_Info) world().service<services::Device>().set_clipboard(Player_Info->Player_ID);
}

// A missing target is only a warning, so start() goes on when no language controller is set in the
// scene.
void GameManager::call_op(GameObject* target, const std::string& op, const std::string& arg) {
  if (!target) return log_warning("GameManager: no object to call \"" + op + "\" on");
  shell::call_on(target, op, arg, "GameManager");
}

void GameManager::link_open(const std::string& url) { world().service<services::Device>().open_url(url); }

// Both ends are included, so random_range(0, 359) can return 359. `lo` must not be above `hi`,
// which the distribution requires. One generator serves all calls and is seeded once, on first
// use.
int GameManager::random_range(int lo, int hi) {
  static std::mt19937 rng{std::random_device{}()};
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// --------------------------------------------------------- the level's link

bool GameManagerLink::main_canvas_present() const { return GameManager::Main_Canvas != nullptr; }
bool GameManagerLink::has_player_record() const { return GameManager::Player_Info.has_value(); }
// Returns 0 without a record too; has_player_record() tells that apart from a player who has no
// coins.
int GameManagerLink::player_coin() const {
  return GameManager::Player_Info ? GameManager::Player_Info->Player_Coin : 0;
}
// Sets the total and does not add to it. The labels and the cloud copy do not follow by
// themselves: the level calls coin_cash_text_update() and save_player_record_to_cloud() for that.
void GameManagerLink::set_player_coin(int coins) {
  if (GameManager::Player_Info) GameManager::Player_Info->Player_Coin = coins;
}
void GameManagerLink::coin_cash_text_update() { gm_.coin_cash_text_update(); }
void GameManagerLink::save_player_record_to_cloud() { gm_.save_record_to_cloud(); }
bool GameManagerLink::playing_game_area() const { return GameManager::playing_game_area; }
void GameManagerLink::goto_main_scene(const std::string& how) { GameManager::goto_main_scene(how); }
void GameManagerLink::show_exit_dialog() { show(GameManager::Main_Exit_mc, true); }
void GameManagerLink::level_fininshed(float play_time) {
  // Stored before the call below, so that the time is already in place while the level's end is
  // handled.
  Global::previous_gameTime = play_time;
  GameManager::level_fininshed();
}
// 0 stands for no registered launcher.
int GameManagerLink::current_level_num() const {
  const LevelLauncher* l = level_launcher();
  return l ? l->current_level_num() : 0;
}

}  // namespace er
