/*
 * Runs a level's hub: static state that outlives any one scene, and a component on the level's
 * root object that works on it. start() renews the progress first, then fits the frame to the
 * screen, loads the save or writes a new one, and connects the host page. update() then drives the
 * clock, the progress display and the close button every frame. Coin changes pass from the shared
 * count to the label and the save file. When the level goes, on_destroy() drops the static
 * references into its scene.
 */
#include "level/hub/global.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "level/hub/app_link.h"
#include "level/hub/bridge.h"
#include "level/hub/count_up.h"
#include "level/hub/save_data.h"
#include "platform/files/atomic_file.h"
#include "platform/core/float_text.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/ui.h"
#include "platform/services/device.h"
#include "platform/services/host_page.h"

namespace er {
namespace {

const char* kDefaultWebsite = "https://games.example.com";

// The list is a local static, so it is built on first use and a hook may be added during static
// initialisation of another source file.
std::vector<std::function<void()>>& level_start_hooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

// An empty function here means that Shuffle_int_Array draws from its own generator.
std::function<int(int)>& random_source() {
  static std::function<int(int)> draw;
  return draw;
}

// Passes a null parent through as a null result, so lookups can be chained on optional objects.
// The path may have several steps, as in "zoom3/zoom_close".
GameObject* child_of(GameObject* o, std::string_view path) { return o ? o->find(path) : nullptr; }

std::string float_text(float v) { return er::shortest_float_text(v); }

}  // namespace

// ------------------------------------------------------------ shared state

Global::Flags Global::obj_arr, Global::obj_eff_arr1, Global::hit_arr, Global::seen_arr, Global::code_arr,
    Global::door_arr, Global::puzzle_arr;
Global::BookFlags Global::book_arr;
std::vector<int> Global::inv_arr;
std::vector<StoryEntry> Global::story_viewed_arr;
std::string Global::your_check_hints;
bool Global::resume;
int Global::progress_count;
int Global::current_bg;
float Global::gameTime;
int Global::Coin;
bool Global::area_activated;
bool Global::book_activated;

bool Global::mouse_enabled;
bool Global::zoom;
bool Global::inner_open;
bool Global::book_open;
bool Global::zoom_fullscreen;
int Global::current_zoom;
std::vector<int> Global::zoom_arr;
Ref<GameObject> Global::current_zoom_mc;
Ref<GameObject> Global::current_puzzle_lock;
int Global::current_inner_num;
Ref<GameObject> Global::current_inner_box;
Ref<GameObject> Global::current_inv_obj;
std::array<std::vector<int>, Global::kInnerLists> Global::inner_arr;
int Global::left_bg_num, Global::right_bg_num;
int Global::current_hint;
std::string Global::last_hint_str;
int Global::Hint_need_Coin, Global::Skip_need_Coin, Global::Book_need_Coin;
bool Global::menu_open;
bool Global::Bg_Entered;
Vec3 Global::ibox_pos;
bool Global::i_box_move;
int Global::tween_val;
int Global::remove_iobj;
bool Global::new_collect_effect;
int Global::obj_collect_version;
int Global::total_bg_count, Global::total_zoom_count, Global::total_inner_count;
std::array<std::string, 16> Global::bg_name_arr;
Ref<GameObject> Global::Current_Canvas;
Ref<GameObject> Global::Coin_static_txt;

std::string Global::gameStatus;
bool Global::level_end_begun;
bool Global::level_end_recorded;
float Global::previous_gameTime;
float Global::game_progress;
bool Global::bg_music, Global::vfx_sound;
int Global::main_music_val, Global::main_sfx_val;
std::string Global::current_spcl_snd;
float Global::current_spcl_snd_vol;
std::string Global::jsonUrl;
std::string Global::website_name;
Global::RunPlatform Global::run_platform;

namespace {
// Program-start values are in place before main() runs.
struct ProgramStart {
  // Static objects of one source file are initialised in the order they are defined, so
  // g_program_start has to stay below the static members it fills. Placed above them, it could
  // write to members whose constructors have yet to run.
  ProgramStart() { Global::set_program_start_values(); }
} g_program_start;
}  // namespace

// Puts the whole static state back, including what a level start leaves alone, such as Coin and
// book_arr. It also drops a random source set earlier; the level start hooks stay registered.
void Global::set_program_start_values() {
  renew_progress();
  book_arr.fill(false);
  Coin = 0;
  area_activated = false;
  book_activated = false;

  mouse_enabled = true;
  zoom = inner_open = book_open = zoom_fullscreen = false;
  current_zoom = 1;
  zoom_arr.clear();
  current_zoom_mc = current_puzzle_lock = current_inner_box = current_inv_obj = nullptr;
  current_inner_num = 1;
  for (auto& l : inner_arr) l.clear();
  left_bg_num = right_bg_num = 0;
  current_hint = 0;
  last_hint_str.clear();
  Hint_need_Coin = Skip_need_Coin = Book_need_Coin = 0;
  menu_open = false;
  Bg_Entered = false;
  ibox_pos = {};
  i_box_move = true;
  tween_val = 0;
  remove_iobj = 0;
  new_collect_effect = false;
  obj_collect_version = 0;
  total_bg_count = 1;
  total_zoom_count = 0;
  total_inner_count = 0;
  bg_name_arr[0].clear();
  // Entry 0 stays empty because backgrounds count from 1: entry 3 holds "Scene 3". room_name()
  // falls back on these names.
  for (int i = 1; i < 16; ++i) bg_name_arr[i] = "Scene " + std::to_string(i);
  Current_Canvas = nullptr;
  Coin_static_txt = nullptr;

  gameStatus = "ready";
  level_end_begun = level_end_recorded = false;
  previous_gameTime = 0;
  game_progress = 0;
  bg_music = vfx_sound = true;
  main_music_val = main_sfx_val = 0;
  current_spcl_snd.clear();
  current_spcl_snd_vol = 0;
  website_name = kDefaultWebsite;
  jsonUrl.clear();  // the services' more_games_feed setting, once the feed starts
  switch (services::Device::platform()) {
    case services::PlatformKind::Desktop: run_platform = RunPlatform::Desktop; break;
    case services::PlatformKind::Android: run_platform = RunPlatform::Android; break;
    case services::PlatformKind::Browser: run_platform = RunPlatform::Browser; break;
  }
  random_source() = nullptr;
}

// The saved progress that a level start and a reset renew (not book_arr,
// area_activated, book_activated or Coin).
void Global::renew_progress() {
  obj_eff_arr1.fill(false);
  hit_arr.fill(false);
  obj_arr.fill(false);
  seen_arr.fill(false);
  code_arr.fill(false);
  door_arr.fill(false);
  puzzle_arr.fill(false);
  // These are sizes as well as values: five inventory entries of 0, and one story entry.
  inv_arr.assign(5, 0);
  story_viewed_arr.assign(1, 0);
  resume = false;
  your_check_hints.clear();
  progress_count = 0;
  current_hint = 0;
  current_bg = 1;
  gameTime = 0;
}

// Hooks run at the end of init_val_fun(), in the order they were added, and again at each later
// level start. Nothing removes one, so whatever a hook captures has to outlive the levels.
void Global::add_level_start_hook(std::function<void()> fn) { level_start_hooks().push_back(std::move(fn)); }

// ------------------------------------------------------------ description

void Global::describe(Describe<Global>& d) {
  // The strings are the names by which fields and calls are known outside the C++ code, and some
  // differ from the method they reach: "Play_Sound" leads to op_play_sound and "game_start" to
  // op_game_start. The delayed invoke() calls further down use such names too, so a rename has to
  // cover both places.
  d.field("Canvas", &Global::Canvas)
      .field("zoom_container", &Global::zoom_container)
      .field("Menu_mc", &Global::Menu_mc)
      .field("Boxes", &Global::Boxes)
      .field("Skip_btn", &Global::Skip_btn)
      .field("Book_btn", &Global::Book_btn)
      .field("Home_btn", &Global::Home_btn)
      .field("Walkthrough_btn", &Global::Walkthrough_btn)
      .field("WebLogo_btn", &Global::WebLogo_btn)
      .field("game_progress_mc", &Global::game_progress_mc)
      .field("Coin_txt", &Global::Coin_txt)
      .field("timerText", &Global::timerText)
      .field("current_level_txt", &Global::current_level_txt)
      .field("Hint_view", &Global::Hint_view)
      .field("hand_mc", &Global::hand_mc)
      .field("testing_mc", &Global::testing_mc)
      .field("gameCamera", &Global::gameCamera)
      .field("SS_Camera", &Global::SS_Camera)
      .field("screenshotSpriteRenderer", &Global::screenshotSpriteRenderer)
      .field("Zoom_Touch", &Global::Zoom_Touch)
      .field("box_add", &Global::box_add)
      .field("Custom_Script", &Global::Custom_Script)
      .field("Hint_Script", &Global::Hint_Script)
      .field("Popup_Manager", &Global::Popup_Manager)
      .field("iBox", &Global::iBox)
      .field("obj_coll_eff", &Global::obj_coll_eff)
      .field("BlueStar_eff", &Global::BlueStar_eff)
      .field("Prefab_Move_effect", &Global::Prefab_Move_effect)
      .field("tween_mc", &Global::tween_mc)
      .field("Special_Obj1_arr", &Global::Special_Obj1_arr)
      .field("Special_Obj2_arr", &Global::Special_Obj2_arr)
      .field("hint_arr", &Global::hint_arr)
      .field("obj_name_txt", &Global::obj_name_txt)
      .field("obj_names", &Global::obj_names)
      .field("room_names", &Global::room_names)
      .field("game_name", &Global::game_name)
      .field("total_progress_count", &Global::total_progress_count)
      .field("walkthrough_link", &Global::walkthrough_link)
      .field("package_build", &Global::package_build)
      .field("testing", &Global::testing)
      .field("Single_Level", &Global::Single_Level)
      .field("scene_id", &Global::scene_id)
      .op("init_val_fun", &Global::init_val_fun)
      .op("FitScreen", &Global::FitScreen)
      .op("mouse_enab_fun", &Global::mouse_enab_fun)
      .op("mouse_disable_fun", &Global::mouse_disable_fun)
      .op("hint_mouse_enab_fun", &Global::hint_mouse_enab_fun)
      .op("ReloadScene", &Global::ReloadScene)
      .op("bg_change_eff", &Global::bg_change_eff)
      .op("SaveGame", &Global::SaveGame)
      .op("LoadGame", &Global::LoadGame)
      .op("ResetData", &Global::ResetData)
      .op("iobj_remove_fun", &Global::iobj_remove_fun)
      .op("iobj_remove_global", &Global::iobj_remove_global)
      .op("skip_btn_show_hide", &Global::skip_btn_show_hide)
      .op("skip_ad_alert_show", &Global::skip_ad_alert_show)
      .op("skip_adfun", &Global::skip_adfun)
      .op("low_coin_alert", &Global::low_coin_alert)
      .op("hint_viewer_fun", &Global::hint_viewer_fun)
      .op("shake_effect", &Global::shake_effect)
      .op("hint_helper", &Global::hint_helper)
      .op("Coin_update", &Global::Coin_update)
      .op("android_Coin_update", &Global::android_Coin_update)
      .op("left_menu_fun", &Global::left_menu_fun)
      .op("RV_ad_calling", &Global::RV_ad_calling)
      .op("RV_Popup_Open", &Global::RV_Popup_Open)
      .op("RV_Popup_Close", &Global::RV_Popup_Close)
      .op("link_open", &Global::link_open)
      .op("ad_alert_hide", &Global::ad_alert_hide)
      .op("special_obj", &Global::special_obj)
      .op("spcl_obj_collected", &Global::spcl_obj_collected)
      .op("obj_col_eff_fun", &Global::obj_col_eff_fun)
      .op("open_eff_fun", &Global::open_eff_fun)
      .op("down_arw_fun", &Global::down_arw_fun)
      .op("up_arw_fun", &Global::up_arw_fun)
      .op("i_box_move_enab_fun", &Global::i_box_move_enab_fun)
      .op("CaptureAndApplyScreenshot", &Global::CaptureAndApplyScreenshot)
      .op("Play_Sound", &Global::op_play_sound)
      .op("Stop_Sound", &Global::op_stop_sound)
      .op("Spcl_Sound_play", &Global::Spcl_Sound_play)
      .op("progress_testing_show", &Global::progress_testing_show)
      .op("game_progress_update", &Global::game_progress_update)
      .op("UpdateTimerDisplay", &Global::UpdateTimerDisplay)
      .op("game_completed", &Global::game_completed)
      .op("congrts_page", &Global::congrts_page)
      .op("game_end", &Global::game_end)
      .op("Complete_Page_ad_calling", &Global::Complete_Page_ad_calling)
      .op("zoom_solved", &Global::zoom_solved)
      .op("puzzle_lock_solved", &Global::puzzle_lock_solved)
      .op("game_start", &Global::op_game_start)
      .op("gd_ads_calling", &Global::gd_ads_calling)
      .op("special_obj1_fun", &Global::special_obj1_fun)
      .op("special_obj2_fun", &Global::special_obj2_fun)
      .op("game_music_control", &Global::game_music_control)
      .op("game_vfx_control", &Global::game_vfx_control)
      .op("game_pause_status", &Global::game_pause_status)
      .op("host_call", &Global::host_call)
      .op("testing_disable", &Global::testing_disable)
      .op("OpenGameLink", &Global::OpenGameLink);
}

// Climbs to the topmost ancestor and asks only that object for the hub, so the component has to
// sit on the level's root. The result is null when the root carries none.
Global* Global::of(const GameObject& o) {
  const GameObject* r = &o;
  while (r->parent()) r = r->parent();
  return r->get_component<Global>();
}

// ------------------------------------------------------------- life cycle

void Global::awake() {
  game_name = files::plain_name_or(game_name, kDefaultGameName);
}

void Global::start() {
  GameObject& root = game_object();
  // Overrides the value the scene gives the field, so test_fun() keeps its panel hidden until
  // something switches testing on after the start.
  testing = false;
  // Has to come before the save is loaded further down: it clears the progress, so run later it
  // would wipe what was just read.
  init_val_fun();
  // Left unset when the main canvas is absent; Coin_update() then skips the player record.
  if (app_link() && app_link()->main_canvas_present()) GameManager = app_link();

  if (GameObject* ce = root.find_child("collect_effect")) {
    new_collect_effect = true;
    if (ce->find_child("v1")) obj_collect_version = 1;
  } else {
    new_collect_effect = false;
    obj_collect_version = 0;
  }

  Coin_static_txt = Coin_txt;

  show(Home_btn, true);
  show(Walkthrough_btn, false);
  // game_start() and main_coin_update() look their objects up below this one, so without a Canvas
  // they search from the level's root.
  Current_Canvas = Canvas ? Canvas.get() : &root;
  fit_to_screen();
  zoom = false;
  inner_open = false;
  count_numbered_objects();
  place_inventory_box();

  std::string path = save_path();
  log_info(files::shown_path(path));
  bool loaded = false;
  std::error_code ec;
  // Pending saves are flushed before the file is looked for, so the test and the load below see
  // the latest state.
  flush_saves();
  // With an error code passed in, the test does not throw; a path that can't be examined counts as
  // no file.
  if (std::filesystem::exists(path, ec)) {
    log_info("save file exist");
    loaded = load_save_file();
  } else {
    log_info("save file not exist");
  }
  // A missing file and a failed load end the same way: the fresh values from init_val_fun() are
  // saved and flushed at once.
  if (!loaded) {
    SaveGame();
    flush_saves();
  }

  main_coin_update();
  show_sound_switches();
  if (GameObject* title = root.find_child("Title")) title->set_active(true);
  else log_error("Global: the level has no \"Title\"");

  if (run_platform == RunPlatform::Browser) {
    show(WebLogo_btn, true);
    gd_ads_calling();
  } else if (run_platform == RunPlatform::Android && current_level_txt && app_link()) {
    bridge::set_text(current_level_txt, std::to_string(app_link()->current_level_num()));
  }
  start_routine(more_games_routine());
  // The receiver captures this hub, so on_destroy() has to take it out again before the hub is
  // gone.
  world().service<services::HostBridge>().set_receiver(
      this, [this](std::string_view op, std::string_view arg) { return receive_host_call(op, arg); });
  // Set last on purpose of order: until then show_coins() writes the count directly instead of
  // running it up, and on_enable() leaves the coins alone.
  global_init = true;
}

void Global::on_enable() {
  if (global_init) main_coin_update();
}

void Global::on_destroy() {
  flush_saves();
  // The service is looked up in a way that may find none, hence the test.
  if (auto* host = world().find_service<services::HostBridge>()) host->clear_receiver(this);
  forget_scene_objects();
}

// Static references into this scene would dangle once it is unloaded.
void Global::forget_scene_objects() {
  // Only references whose object lies in this hub's scene are cleared, so one that already points
  // into another loaded scene survives the unload.
  Scene* mine = game_object().scene();
  for (Ref<GameObject>* p : {&current_zoom_mc, &current_puzzle_lock, &current_inner_box, &current_inv_obj,
                              &Current_Canvas, &Coin_static_txt})
    if (*p && (*p)->scene() == mine) *p = nullptr;
}

// Starts a level from clean values. The steps go from the shared state to the zoom container's
// Init and last to the hooks, so both of those see the renewed state and may set their own on top
// of it. Coin and book_arr are kept.
void Global::init_val_fun() {
  for (auto& l : inner_arr) l.clear();
  renew_progress();
  last_hint_str.clear();
  current_inv_obj = nullptr;
  mouse_enabled = true;
  zoom = false;
  book_open = false;
  left_bg_num = right_bg_num = 0;
  current_zoom = 1;
  gameStatus = "ready";
  level_end_begun = level_end_recorded = false;
  zoom_arr.clear();
  zoom_fullscreen = false;
  if (zoom_container)
    if (Component* cz = zoom_container->get_component("Container_Zoom")) cz->call("Init");
  // Each hook runs to its end here, and one that adds another hook would change the list during
  // the loop.
  for (auto& hook : level_start_hooks()) hook();
}

// The scene's own names come first and count from 1: n = 3 reads room_names[2]. If that is missing
// or empty, bg_name_arr[3] answers, which is "Scene 3" unless it was changed. An n outside both
// lists is logged and gives an empty name.
std::string Global::room_name(int n) const {
  if (n >= 1 && static_cast<std::size_t>(n) <= room_names.size() && !room_names[n - 1].empty()) return room_names[n - 1];
  if (n < 0 || static_cast<std::size_t>(n) >= bg_name_arr.size()) {
    log_error("room name of background " + std::to_string(n) + " is out of range (0 to " +
              std::to_string(bg_name_arr.size() - 1) + ")");
    return {};
  }
  return bg_name_arr[static_cast<std::size_t>(n)];
}

// The layout is measured against 1280 x 640. A window of 1920 x 1080 gives the factors 1.5 across
// and 1080 / 640 = 1.6875 down. The stored size is also what update() compares with to notice a
// resize.
void Global::fit_to_screen() {
  screenWidth = static_cast<float>(world().screen_width());
  screenHeight = static_cast<float>(world().screen_height());
  scaleFactorX = screenWidth / 1280.0f;
  scaleFactorY = screenHeight / 640.0f;
  FitScreen();
}

void Global::FitScreen() {
  log_info(float_text(scaleFactorY));
  // Root scale and camera size both grow with scaleFactorY, so they have to change together. At
  // 1920 x 1080 the root gets 0.015 by 0.016875 and the cameras 3.2 x 1.6875 = 5.4.
  game_object().set_local_scale({0.01f * scaleFactorX, 0.01f * scaleFactorY, 0.01f});
  for (Camera* c : {gameCamera, SS_Camera})
    if (c) c->orthographic_size = 3.2f * scaleFactorY;
}

// Each total is the highest number found, not a count: with Bg1, Bg2 and Bg5 the background total
// is 5. The loop therefore goes on past gaps up to kScanLimit instead of stopping at the first
// missing number.
void Global::count_numbered_objects() {
  GameObject& root = game_object();
  for (int p = 1; p <= kScanLimit; ++p) {
    std::string n = std::to_string(p);
    if (root.find_child("Bg" + n)) total_bg_count = p;
    if (zoom_container) {
      if (zoom_container->find_child("zoom" + n)) total_zoom_count = p;
      if (zoom_container->find_child("inner" + n)) total_inner_count = p;
    }
  }
}

void Global::place_inventory_box() {
  GameObject& root = game_object();
  GameObject* box = root.find_child("Box");
  if (!box) log_error("Global: the level has no \"Box\"");
  if (box && Boxes) {
    // The box takes its place in world space from Boxes, and ibox_pos is read afterwards because
    // it keeps the same spot relative to the box's parent.
    box->set_position(Boxes->position());
    ibox_pos = box->local_position();
  }
  show(box, false);
  GameObject* inventory = root.find_child("inventory");
  if (!inventory) log_error("Global: the level has no \"inventory\"");
  show(inventory, false);
  show(Menu_mc, false);
}

void Global::update() {
  // A desktop window may change size at any time: the frame keeps filling it.
  if (static_cast<float>(world().screen_width()) != screenWidth ||
      static_cast<float>(world().screen_height()) != screenHeight)
    fit_to_screen();
  if (bridge::back_key_down(world())) {
    Play_Sound("click");
    if (AppLink* app = app_link()) {
      if (app->playing_game_area()) app->goto_main_scene("exit");
      app->show_exit_dialog();
    }
  }
  // Play time counts only in this state, so the timer stands still while gameStatus is "ready".
  // The displays below are refreshed in any state.
  if (gameStatus == "game_start") {
    gameTime += world().time().delta_time;
    UpdateTimerDisplay();
  }
  update_progress_display();
  update_close_button();
}

void Global::update_close_button() {
  GameObject* close = child_of(zoom_container, "zoom_close");
  if (!close) return;
  // The button is offered only for a plain zoom: an inner box, a fullscreen zoom or an open book
  // hides the shared one.
  if (zoom && !inner_open && !zoom_fullscreen && !book_open) {
    // A zoom may bring its own close button. With current_zoom 3 the path is "zoom3/zoom_close";
    // if it exists it is shown and the shared button hidden, so the two do not appear together.
    GameObject* own = child_of(zoom_container, "zoom" + std::to_string(current_zoom) + "/zoom_close");
    if (own) {
      own->set_active(true);
      close->set_active(false);
    } else {
      close->set_active(true);
    }
    close->set_local_scale({100, 100, 1});
  } else {
    close->set_active(false);
  }
}

// ------------------------------------------------------------- input gate

void Global::mouse_enab_fun() {
  mouse_enabled = true;
  log_info("Global mouse_enabled");
}

void Global::mouse_disable_fun() {
  mouse_enabled = false;
  log_info("Global mouse_enabled");
}

void Global::hint_mouse_enab_fun() {
  mouse_enabled = true;
  show(hand_mc, false);
}

void Global::ReloadScene() {
  ResetData();
  log_info("Reload_Scene");
  // The level's own scene, whichever scene is active; the main scene stays.
  Scene* scene = game_object().scene();
  if (!scene || scene->path().empty()) {
    log_error("Reload_Scene: the level scene was not loaded from a file");
    return;
  }
  // The path is copied and the world taken by reference before the unload, because the scene that
  // owns the string and this hub are both destroyed by it.
  std::string path = scene->path();
  World& w = world();
  w.unload_scene(scene);  // destroys this hub: nothing of it is used below
  w.load_scene_file(path, World::LoadMode::Additive);
}

// -------------------------------------------------------- puzzle services

void Global::skip_btn_show_hide(const std::string& val) {
  // Any value but "show" slides the button out to -700. It stays active there, so the slide can be
  // seen to its end.
  if (!Skip_btn) return;
  if (val == "show") {
    Skip_btn->set_active(true);
    bridge::move_local_x(Skip_btn, -600, 0.5f);
  } else {
    bridge::move_local_x(Skip_btn, -700, 0.5f);
  }
}

void Global::low_coin_alert(const std::string&) {
  log_info("Low..Coin");
  // Input is blocked while the message plays; the delayed call opens it again after 1.1 s,
  // whatever else changed the gate meanwhile.
  mouse_enabled = false;
  invoke("mouse_enab_fun", 1.1f);
  bridge::play_animation(child_of(Menu_mc, "Coin"));
  hint_viewer_fun("Need More Coins");
}

void Global::hint_viewer_fun(const std::string& hint_text) {
  if (!Hint_view) return;
  bridge::stop_animation(Hint_view);
  bridge::set_text(Hint_view->find_child("Text"), hint_text);
  bridge::play_animation(Hint_view);
}

// Fills the test panel. Outside a zoom the first argument is not a zoom number but the text of the
// hint line, and the other labels are emptied.
void Global::test_fun(const std::string& zoomnum, bool clue, const std::string& remove, int hint) {
  if (!testing_mc) return;
  if (!testing) {
    testing_mc->set_active(false);
    return;
  }
  auto label = [&](const char* name, const std::string& text) { bridge::set_text(testing_mc->find(name), text); };
  if (zoom) {
    show(testing_mc->find("view"), true);
    label("zoom", "Zoom-" + zoomnum);
    label("clue", std::string("Clue-") + (clue ? "True" : "False"));
    label("i_remove", "Remove-" + remove);
    label("hint", "Hint-" + std::to_string(hint));
  } else {
    label("zoom", "");
    label("clue", "Hint Showing-" + zoomnum);
    label("i_remove", "");
    label("hint", "");
    show(testing_mc->find("view"), false);
  }
  testing_mc->set_active(true);
}

void Global::shake_effect() {
  bridge::shake_position(&game_object(), 0.5f, {0.1f, 0.1f, 0}, 10, 90);
  bridge::vibrate(world());
}

// The function gets the element count n and should return an index from 0 to n - 1. An empty
// function brings the built-in generator back.
void Global::set_random_source(std::function<int(int)> draw) { random_source() = std::move(draw); }

// Swaps each position in turn with a drawn one, in place. With {1, 2, 3} and a source that returns
// 0 each time, the steps give {1, 2, 3}, {2, 1, 3} and {3, 1, 2}. An empty span draws nothing.
void Global::Shuffle_int_Array(std::span<int> suff_arr) {
  static std::mt19937 gen{std::random_device{}()};
  int n = static_cast<int>(suff_arr.size());
  for (int i = 0; i < n; ++i) {
    int j = random_source() ? random_source()(n) : std::uniform_int_distribution<int>(0, n - 1)(gen);
    // A set source may return anything, so an index outside the span becomes 0 before it is used.
    if (j < 0 || j >= n) j = 0;
    std::swap(suff_arr[i], suff_arr[j]);
  }
}

// ------------------------------------------------------------------ coins

void Global::main_coin_update() {
  Hint_need_Coin = Skip_need_Coin = Book_need_Coin = 0;
  if (Current_Canvas)
    for (const char* p : {"Menu/skip/round", "Menu/Book/coin_value", "Menu/Hint/Hint/star"}) show(Current_Canvas->find(p), false);
  if (!Coin_static_txt) return;
  AppLink* app = app_link();
  // The player record, where there is one, overrides the shared count; without it Coin stays as
  // loaded or set.
  if (app && app->has_player_record()) Coin = app->player_coin();
  // The hub that owns the label runs the count-up, since the routine and its handle belong to that
  // hub. A label outside any hub gets the number directly.
  if (Global* hub = of(*Coin_static_txt)) hub->show_coins(Coin_static_txt);
  else bridge::set_text(Coin_static_txt, std::to_string(Coin));
}

// Runs the label from the number it shows now to Coin. Starting from the visible text lets an
// interrupted run go on without a jump: stopped at 14 with Coin now 25, it counts 14 to 25, a
// change of 11, in 2.2 s.
void Global::show_coins(GameObject* label) {
  if (!label) return;
  const std::string text = bridge::text_of(label);
  int from = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), from);
  const bool number = !text.empty() && ec == std::errc() && end == text.data() + text.size();
  // The earlier run is stopped first, or two routines would write different numbers to one label.
  if (coin_count_) stop_routine(coin_count_);
  coin_count_ = {};
  // The number is written at once when there is nothing to animate from or to, or when the hub is
  // not yet started or not active.
  if (!global_init || !is_active_and_enabled() || !number || from == Coin) {
    bridge::set_text(label, std::to_string(Coin));
    return;
  }
  Ref<GameObject> shown = label;
  // The label is held by reference and asked for at each step, and the last step reads Coin again,
  // so a change made during the run still ends on the right number.
  coin_count_ = start_routine(count_up(
      world(), [shown] { return shown.get(); }, from, Coin, Coin - from, [] { return std::optional<int>(Coin); }));
}

// Sends a count already stored in Coin outward: to the player record if the app link and
// GameManager are there, then to the label, the host page and the save. Set Coin before calling.
void Global::Coin_update() {
  AppLink* app = app_link();
  if (app && app->has_player_record() && GameManager) {
    app->set_player_coin(Coin);
    app->coin_cash_text_update();
    app->save_player_record_to_cloud();
  }
  show_coins(Coin_txt);
  send_host_message("pass_Coin", std::to_string(Coin));
  SaveGame();
}

// Takes a count that comes in from outside, so unlike Coin_update() it sends nothing back to the
// player record or the host page. A refused value leaves the count, label and save as they were.
void Global::android_Coin_update(int Coin_val) {
  if (Coin_val < 0) {
    log_error("android_Coin_update: a coin count below 0 (" + std::to_string(Coin_val) + ") is refused");
    return;
  }
  Coin = Coin_val;
  show_coins(Coin_txt);
  SaveGame();
}

// --------------------------------------------- progress, timer, level end

void Global::progress_testing_show() { game_progress_update(); }

void Global::game_progress_update() {
  int total = total_progress_count;
  if (total < 1) {
    log_error("Global: total_progress_count must be at least 1 (is " + std::to_string(total) + ")");
    // Keeps the division below defined; the stored total_progress_count is left unchanged.
    total = 1;
  }
  // The result is a share, not a percentage: 3 steps of 12 give 0.25. It is not capped, so a
  // progress_count above the total gives more than 1.
  game_progress = (100.0f / static_cast<float>(total)) * static_cast<float>(progress_count) / 100.0f;
  log_info("game_progress" + float_text(game_progress));
  GameObject* loader = child_of(Menu_mc, "Loader");
  // Keeps the target value for update_progress_display(), which uses it when the loader has no
  // image to read.
  loader_fill_ = game_progress;
  bridge::fill_to(loader, game_progress, 1.0f);
  send_host_message("game_progress", float_text(game_progress));
}

// With fill 0.25 and width 200 the percentage is 25, the label is visible and its x is 100 - 50 =
// 50. Visibility is judged after rounding, so a fill of 0.004 becomes 0 and hides the label, and
// 0.997 becomes 100 and does the same.
Global::ProgressView Global::progress_view(float fill, float width) {
  ProgressView v;
  float scaled = fill * 100.0f;
  v.percent = static_cast<int>(std::nearbyint(scaled));
  v.visible = v.percent != 0 && v.percent != 100;
  v.label_x = width * 0.5f - width * fill;
  return v;
}

void Global::update_progress_display() {
  GameObject* loader = child_of(Menu_mc, "Loader");
  float f = loader_fill_;
  // The fill is read back from the image, so percentage, label and slider follow the animation
  // that game_progress_update() started instead of jumping to its end.
  if (Image* img = loader_image_.of(loader)) f = img->fill_amount;
  const RectTransform* rect = loader_rect_.of(loader);
  ProgressView v = progress_view(f, rect ? rect->width : 0.0f);
  if (GameObject* label = game_progress_mc) {
    // This runs every frame, so the string is rebuilt only when the percentage changes. The label
    // is still compared each time, because another object or other code may have left a different
    // text in it.
    if (v.percent != progress_percent_) {
      progress_percent_ = v.percent;
      progress_text_ = std::to_string(v.percent) + "%";
    }
    if (Text* t = progress_label_.of(label); t && t->text != progress_text_) t->set_text(progress_text_);
    label->set_active(v.visible);
    bridge::set_anchored_x(label, v.label_x);
  }
  if (Slider* s = progress_slider_.of(child_of(Menu_mc, "Slider"))) s->set_value(f);
}

// Fractions are cut off, not rounded: 3725.9 s is 1 hour, 2 minutes and 5 seconds, written
// "01:02:05".
std::string Global::timer_text(float seconds) {
  int hours = static_cast<int>(std::floor(seconds / 3600.0f));
  int minutes = static_cast<int>(std::floor(std::fmod(seconds, 3600.0f) / 60.0f));
  int secs = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
  // Written every frame: two digits each by hand where they fit, as printf's %02d writes them.
  auto fits = [](int v, int below) { return v >= 0 && v < below; };
  if (fits(hours, 100) && fits(minutes, 60) && fits(secs, 60)) {
    std::string out = "00:00:00";
    const int parts[3] = {hours, minutes, secs};
    for (int i = 0; i < 3; ++i) {
      // Part i fills positions 3i and 3i + 1, which leaves the colons at 2 and 5 in place.
      out[static_cast<std::size_t>(3 * i)] = static_cast<char>('0' + parts[i] / 10);
      out[static_cast<std::size_t>(3 * i + 1)] = static_cast<char>('0' + parts[i] % 10);
    }
    return out;
  }
  char buf[48];
  // Reached when a part does not fit two digits: 360000 s gives "100:00:00".
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hours, minutes, secs);
  return buf;
}

void Global::UpdateTimerDisplay() {
  if (Text* t = timer_label_.of(timerText)) t->set_text(timer_text(gameTime));
}

// Closes input and tells the host page, then leaves 1 s before congrts_page() swaps the level for
// its end page and opens input again.
void Global::game_completed() {
  level_end_begun = true;
  mouse_enabled = false;
  send_host_message("level_end", "level_end");
  invoke("congrts_page", 1.0f);
}

void Global::congrts_page() {
  GameObject& root = game_object();
  show(root.find_child("Box"), false);
  show(root.find_child("inventory"), false);
  show(Menu_mc, false);
  show(root.find_child("Bg" + std::to_string(current_bg)), false);
  if (GameObject* page = root.find_child("AndroidComplete")) page->set_active(true);
  else log_error("Global: the level has no \"AndroidComplete\"");
  mouse_enabled = true;
}

void Global::game_end() {
  ResetData();
  // A browser build leaves the ending to the host page; other builds hide Motion_Picture
  // themselves.
  if (in_browser_build()) send_host_message("game_completed", "game_completed");
  else show(game_object().find_child("Motion_Picture"), false);
  log_info("Final...Percentage..value...." + std::to_string(progress_count));
}

void Global::Complete_Page_ad_calling() {
  if (run_platform == RunPlatform::Browser) host_page().RV_ad_fun();
}

void Global::zoom_solved() { send_host_message("zoom_solved", "zoom_solved"); }

// Opens a background by number in the current level. A number outside 1 to kScanLimit is refused
// before anything changes, while a missing background object is only logged and the inventory
// still appears.
void Global::game_start(int bg_num) {
  if (bg_num < 1 || bg_num > kScanLimit) {
    log_error("game_start: background " + std::to_string(bg_num) + " is out of range");
    return;
  }
  current_bg = bg_num;
  if (!Current_Canvas) {
    log_error("game_start: no level is open");
    return;
  }
  GameObject* bg = Current_Canvas->find("Bg" + std::to_string(bg_num));
  if (bg) bg->set_active(true);
  else log_error("game_start: no background Bg" + std::to_string(bg_num));
  show(Current_Canvas->find("black"), false);
  show(Current_Canvas->find("Special_obj"), false);
  show(Current_Canvas->find("inventory"), true);
  // The canvas is switched on after the background is chosen and the cover objects are hidden.
  Current_Canvas->set_active(true);
  show(Current_Canvas->find("inventory/Boxes"), true);
}

}  // namespace er
