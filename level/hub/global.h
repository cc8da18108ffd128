#pragma once
// The level hub: one `Global` on the root object ("Canvas") of every level
// scene. Its static members are the level's shared state; they outlive the
// scene and are renewed at each level start (init_val_fun). Its operations
// are the services that room objects and puzzles call.
#include <array>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/motion/camera.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/kept_component.h"
#include "platform/core/math.h"
#include "platform/draw/sprite.h"

namespace er {

class AppLink;
class Image;
class RectTransform;
class Slider;
class Text;
struct LatestGameList;
namespace services {
class HostPage;
}

// An entry of the viewed-story list: a story id or the name of a dialogue or cut-scene object.
using StoryEntry = std::variant<int, std::string>;

class Global : public Component {
  ER_COMPONENT(Global, Component)
 public:
  static constexpr int kFlagCount = 315;   // progress flags, indexed by object number
  static constexpr int kBookCount = 49;    // walkthrough book pages, by view number
  static constexpr int kInnerLists = 26;
  static constexpr int kScanLimit = 50;    // highest numbered object the start-up counts
  static constexpr const char* kDefaultGameName = "Ririvi1";
  using Flags = std::array<bool, kFlagCount>;
  using BookFlags = std::array<bool, kBookCount>;

  // ------------------------------------------------------ shared state
  // Progress and inventory (saved in the per-level file).
  static Flags obj_arr, obj_eff_arr1, hit_arr, seen_arr, code_arr, door_arr, puzzle_arr;
  static BookFlags book_arr;
  static std::vector<int> inv_arr;
  static std::vector<StoryEntry> story_viewed_arr;
  static std::string your_check_hints;
  static bool resume;
  static int progress_count;
  static int current_bg;
  static float gameTime;
  static int Coin;
  static bool area_activated;
  static bool book_activated;

  // View, input and inventory-strip state.
  static bool mouse_enabled;
  static bool zoom;
  static bool inner_open;
  static bool book_open;
  static bool zoom_fullscreen;
  static int current_zoom;
  static std::vector<int> zoom_arr;
  static Ref<GameObject> current_zoom_mc;
  static Ref<GameObject> current_puzzle_lock;
  static int current_inner_num;
  static Ref<GameObject> current_inner_box;
  static Ref<GameObject> current_inv_obj;
  // inner_arr[k]: the numbers of item close-up k (1..25); entry 0 stays empty.
  static std::array<std::vector<int>, kInnerLists> inner_arr;
  static int left_bg_num, right_bg_num;
  static int current_hint;
  static std::string last_hint_str;
  static int Hint_need_Coin, Skip_need_Coin, Book_need_Coin;
  static bool menu_open;
  static bool Bg_Entered;  // a room has had its first start (Bg_Enter)
  static Vec3 ibox_pos;
  static bool i_box_move;
  static int tween_val;
  static int remove_iobj;
  static bool new_collect_effect;
  static int obj_collect_version;
  static int total_bg_count, total_zoom_count, total_inner_count;
  static std::array<std::string, 16> bg_name_arr;
  // The name of background n: the level's, else the table's (empty out of range).
  std::string room_name(int n) const;
  static Ref<GameObject> Current_Canvas;
  static Ref<GameObject> Coin_static_txt;

  // Timer, progress, sound and host state.
  static std::string gameStatus;
  // The level end: begun (game_completed or the completion page), and the
  // level handed over as completed (the completion page has run).
  static bool level_end_begun;
  static bool level_end_recorded;
  static float previous_gameTime;
  static float game_progress;
  static bool bg_music, vfx_sound;
  static int main_music_val, main_sfx_val;
  static std::string current_spcl_snd;  // clip name
  static float current_spcl_snd_vol;
  static std::string jsonUrl;
  static std::string website_name;

  // Where the level runs; only the browser and Android builds take their own branches.
  enum class RunPlatform { Desktop, Android, Browser };
  static RunPlatform run_platform;

  // Sets every static above to its value at program start.
  static void set_program_start_values();

  // Functions run by init_val_fun at each level start, after the hub has
  // renewed its own state (for class-wide state of other components).
  static void add_level_start_hook(std::function<void()> fn);

  // -------------------------------------------- fields set by the scene
  Ref<GameObject> Canvas;
  Ref<GameObject> zoom_container;
  Ref<GameObject> Menu_mc;
  Ref<GameObject> Boxes;
  Ref<GameObject> Skip_btn;
  Ref<GameObject> Book_btn;
  Ref<GameObject> Home_btn;
  Ref<GameObject> Walkthrough_btn;
  Ref<GameObject> WebLogo_btn;
  Ref<GameObject> game_progress_mc;
  Ref<GameObject> Coin_txt;
  Ref<GameObject> timerText;
  Ref<GameObject> current_level_txt;
  Ref<GameObject> Hint_view;
  Ref<GameObject> hand_mc;
  Ref<GameObject> testing_mc;
  Ref<Camera> gameCamera;
  Ref<Camera> SS_Camera;
  Ref<SpriteRenderer> screenshotSpriteRenderer;
  // Objects carrying the named components of the room framework.
  Ref<GameObject> Zoom_Touch;      // "Zoom_Touch": hide_show_fun
  Ref<GameObject> box_add;         // "box_add": i_remove
  Ref<GameObject> Custom_Script;
  Ref<GameObject> Hint_Script;
  Ref<GameObject> Popup_Manager;
  Ref<GameObject> iBox;
  Ref<GameObject> obj_coll_eff;
  Ref<GameObject> BlueStar_eff;
  Ref<GameObject> Prefab_Move_effect;
  Ref<GameObject> tween_mc;
  std::vector<Ref<GameObject>> Special_Obj1_arr;
  std::vector<Ref<GameObject>> Special_Obj2_arr;
  std::vector<std::string> hint_arr;
  Ref<GameObject> obj_name_txt;  // text label of the item-name banner
  std::vector<std::string> obj_names;  // item names by item number
  // The level's own room names: entry i names background i + 1; a room it
  // does not name keeps its name from `bg_name_arr`.
  std::vector<std::string> room_names;
  std::string game_name = kDefaultGameName;
  int total_progress_count = 1;
  std::string walkthrough_link;
  bool package_build = false;
  bool testing = true;
  bool Single_Level = true;
  std::string scene_id = "My_scene_id";

  // Not set by the scene.
  AppLink* GameManager = nullptr;  // the app manager, when the main scene is loaded
  float screenWidth = 0, screenHeight = 0;
  float scaleFactorX = 1, scaleFactorY = 1;
  bool global_init = false;

  static void describe(Describe<Global>& d);

  // The per-level save record (level/save_data.h).
  struct SaveData;

  // The hub of the level that `o` belongs to (on its root), or nullptr.
  static Global* of(const GameObject& o);
  // The solved-view handler ("Zoom_Touch" on the Zoom_Touch object), or nullptr.
  Component* zoom_touch() const { return Zoom_Touch ? Zoom_Touch->get_component("Zoom_Touch") : nullptr; }

  // ------------------------------------------------------- life cycle
  void awake() override;
  void start() override;
  void on_enable() override;
  void update() override;
  void on_destroy() override;
  // A pause (the app sent away or closed) saves the level as it stands, the
  // play time with it.
  void on_application_pause(bool paused) override;

  // -------------------------------------------------- start-up, input
  void init_val_fun();
  void FitScreen();
  void mouse_enab_fun();
  void mouse_disable_fun();
  void hint_mouse_enab_fun();
  void ReloadScene();
  void bg_change_eff() {}

  // -------------------------------------------------------- save file
  // Encodes the record and hands it to the world's save writer (the
  // browser writes it at once).
  void SaveGame();
  // Waits until every save handed over is on disk: before the file is read
  // or removed, at a pause, a level's start and end, and when the hub goes.
  void flush_saves() { flush_saves(world()); }
  static void flush_saves(World& world);
  void LoadGame();
  void ResetData();
  // "<persistent data folder>/<game_name>.txt"; a game_name that is not a
  // plain file name is replaced by the default when the hub wakes.
  std::string save_path() const;

  // ------------------------------------------ conditions and removal
  static bool conditions_checker(const std::string& cond_str);
  static bool condition_check(int val1, int val2);
  void iobj_remove_conditions(const std::string& cond_str, const std::string& iobj_str);
  void iobj_remove_fun(int remove_val);
  // Removes the item named by `id` (text), or `remove_iobj` when `id` is empty.
  void iobj_remove_global(const std::string& id = {});
  // Hides the item-name banner (`Menu_mc`'s "Obj_Name"): scale 0, its clip
  // stopped so that a running clip cannot bring it back.
  void hide_obj_name();

  // --------------------------------------------------- puzzle services
  void skip_btn_show_hide(const std::string& val);
  void skip_ad_alert_show() {}
  void skip_adfun() {}
  void low_coin_alert(const std::string& type);
  void hint_viewer_fun(const std::string& hint_text);
  void test_fun(const std::string& zoomnum, bool clue, const std::string& remove, int hint);
  void shake_effect();
  static void Shuffle_int_Array(std::span<int> suff_arr);
  // Draws for Shuffle_int_Array: a number in 0..n-1. Tests may replace it
  // (nullptr restores the default generator).
  static void set_random_source(std::function<int(int n)> draw);

  // ------------------------------------------------------------ coins
  static void main_coin_update();
  void Coin_update();
  // Sets the coins from the host; a count below 0 is refused (logged).
  void android_Coin_update(int Coin_val);

  // ------------------------------------------------------- level menu
  // The menu entry named by the pressed button (its path in the level).
  void left_menu_fun(const std::string& click_mc);
  void RV_ad_calling(const std::string& type);
  // Opens the coin pop-up over what it covers (the view or the room, the
  // menu and the strip), which RV_Popup_Close shows again.
  void RV_Popup_Open();
  void RV_Popup_Close();
  // Opens an http or https address with the device's opener; others are refused (logged).
  void link_open(const std::string& link);
  void ad_alert_hide();

  // ---------------------------------------- effects and special objects
  // Collects the special object at that path: its icon flies to the panel.
  void special_obj(const std::string& path);
  void spcl_obj_collected();
  // The collect or open particle effect, played at the object at that path.
  void obj_col_eff_fun(const std::string& node);
  void open_eff_fun(const std::string& node);
  // Scroll the inventory strip by one step.
  void down_arw_fun();
  void up_arw_fun();
  void i_box_move_enab_fun();
  // Renders the room's "screenshot" layer into the view backdrop sprite.
  void CaptureAndApplyScreenshot();
  // Marks a hint target as done: "," and its name go onto your_check_hints.
  void hint_helper(const std::string& name);
  static constexpr const char* kScreenshotLayer = "screenshot";
  static constexpr const char* kBackdropTexture = "bg_screenshot";
  static constexpr float kStripStep = 95;

  // -------------------------------------------------- sound (the bank)
  static void Play_Sound(const std::string& name);
  static void Stop_Sound(const std::string& name);
  void Spcl_Sound_advanced(const std::string& clip, float volume, float delay);
  void Spcl_Sound_play();

  // ------------------------------------------ progress, timer, level end
  void progress_testing_show();
  void game_progress_update();
  void UpdateTimerDisplay();
  void game_completed();
  void congrts_page();
  void game_end();
  void Complete_Page_ad_calling();
  void zoom_solved();
  void puzzle_lock_solved() {}
  static void game_start(int bg_num);
  // The packaged browser build: package_build set and the platform being the browser.
  bool in_browser_build() const;

  // ------------------------------------------------ browser host page
  // The page's functions (the desktop's page records the calls).
  services::HostPage& host_page() const;
  // The host page's level-start ad (browser platform).
  void gd_ads_calling();
  // The page's calls by name: a known operation with an argument of its
  // kind (a whole number or a text of at most kHostTextLimit bytes); anything
  // else is refused, logged.
  bool receive_host_call(std::string_view op, std::string_view arg);
  static constexpr std::size_t kHostTextLimit = 4096;
  void special_obj1_fun(const std::string& special_obj1_str);
  void special_obj2_fun(const std::string& special_obj2_str);
  void game_music_control(int music_val);
  void game_vfx_control(int vfx_val);
  void game_pause_status(int pause_val);
  void host_call(const std::string& domain);
  void testing_disable();

  // ---------------------------------------------------- more-games feed
  // Started at level start: wires the walkthrough button, fetches the feed
  // (the services' more_games_feed address) and fills the slots.
  Routine more_games_routine();
  void PopulateUI(const LatestGameList& latestgamelist);
  // Loads the icon at `url` into the image at `image` (a path below the
  // root) and mirrors it into slot `game_num`'s settings icon.
  Routine LoadImage(std::string url, std::string image, int game_num);
  void OpenGameLink(const std::string& url);

  // "hh:mm:ss" of a play time (hours not limited).
  static std::string timer_text(float seconds);
  // The progress label for a bar filled to `fill` (0..1) of a rectangle `width` wide.
  struct ProgressView {
    int percent = 0;
    bool visible = false;
    float label_x = 0;
  };
  static ProgressView progress_view(float fill, float width);

 private:
  // Scale factors from the screen size, then FitScreen.
  void fit_to_screen();
  void count_numbered_objects();
  void place_inventory_box();
  void update_close_button();
  void update_progress_display();
  void send_host_message(const std::string& kind, const std::string& value);
  // The number of a special object "special_obj<kind>_<n>" (a name without one is logged).
  static std::optional<int> special_number(const std::string& name);
  // Shows or hides each special object of one kind by the page's list of known numbers.
  void apply_special_list(const std::vector<Ref<GameObject>>& objects, const std::string& known);
  // An object of this level by its path ("Canvas/Menu/Book"), or nullptr (logged for `what`).
  GameObject* level_object(const std::string& path, const char* what) const;
  void play_effect(GameObject* effect, const std::string& node);
  // Music and effects switches of the level menu.
  void switch_entry(GameObject& button, bool music);
  // The menu's switches show the music and effects settings they would change.
  void show_sound_switches();
  void show_under_popup(bool on);
  // The coin label goes to Coin: once the level runs, counting from what it
  // shows as the app's counters do; before that, at once.
  void show_coins(GameObject* label);
  bool pay_menu_entry(GameObject& button);
  void forget_scene_objects();
  static void renew_progress();
  // Reads the file into the statics; false (logged) when it cannot be read.
  bool load_save_file();
  // Named operations of the static services.
  void op_play_sound(const std::string& name) { Play_Sound(name); }
  void op_stop_sound(const std::string& name) { Stop_Sound(name); }
  void op_game_start(int bg_num) { game_start(bg_num); }

  float loader_fill_ = 0;  // stands in for the bar when it has no image
  RoutineHandle coin_count_;
  // What the timer and the progress bar read and write every frame.
  KeptComponent<Text> timer_label_, progress_label_;
  KeptComponent<Image> loader_image_;
  KeptComponent<RectTransform> loader_rect_;
  KeptComponent<Slider> progress_slider_;
  int progress_percent_ = -1;
  std::string progress_text_;
};

}  // namespace er
