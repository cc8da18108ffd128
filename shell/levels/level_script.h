#pragma once
// The levels page and level-scene launcher `Level_Script`: one button per
// level of the game chosen in the games menu, unlocking for keys, and the
// launch of a level: size check, download with progress, additive load over
// the main scene (whose canvas, camera and input go off), and the unload
// that brings them back. At most one level scene is loaded or loading.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/services/content_catalog.h"
#include "shell/levels/level_progress.h"
#include "shell/manager/level_launcher.h"

namespace er {

class GameManager;
class ScrollView;

class Level_Script : public Component {
  ER_COMPONENT(Level_Script, Component)
 public:
  Ref<er::GameLevels_Manager> GameLevels_Manager;
  Ref<GameObject> Current_Level_container;  // "Level0" (template), "Level1", ...
  Ref<GameObject> content;                  // the scrolled content (the container's parent)
  Ref<GameObject> viewport;
  Ref<ScrollView> scroll;
  Ref<GameObject> unlock_popup;  // child "Key_txt"
  Ref<GameObject> not_enough_key_popup;
  Ref<GameObject> Download_page;  // child "Close"
  Ref<GameObject> download_txt;
  Ref<GameObject> m_LoadingSlider;  // an Image filled to the progress
  Ref<GameObject> Level_Completed_page;
  int unlock_need_key = 5;

  // Shared by every user of the launcher.
  static std::string current_game;  // the chosen game's id in the progress record
  static int current_level_num;
  static std::string game_sceneName;
  static bool isSceneLoaded;
  static bool isLoading;
  static services::ContentCatalog::SceneHandle m_LoadHandle;
  // Counts the loads started and cancelled: a load whose number is not the
  // newest any more was cancelled, and its scene goes again when it comes.
  static unsigned load_serial;
  // Raised by each level end; the results page counts a completion once.
  static int completion_count;
  static void set_program_start_values();

  static void describe(Describe<Level_Script>& d);
  void awake() override;
  void on_enable() override;
  void update() override;
  void on_destroy() override;

  // The chosen game's entry and level entry in the record, or null.
  Games* current_game_entry() const;
  SubLevels* current_subLevel() const;

  void build_page();
  void level_open_fun(int level_num, const std::string& game_id);
  void unlock_level_fun(const std::string& type);
  void CheckDownloadStatus();
  void DownloadLevel();
  void Load_Game();
  static void Unload_Game();
  void download_cancel();
  void level_completed();
  void game_status_change(const std::string& status_val);
  void directly_load_scene(const std::string& scene_name);

  static bool is_locked(const std::string& status);

 private:
  class Launcher : public LevelLauncher {
   public:
    explicit Launcher(Level_Script& s) : s_(s) {}
    void Unload_Game() override { Level_Script::Unload_Game(); }
    void level_completed() override { s_.level_completed(); }
    int current_level_num() const override { return Level_Script::current_level_num; }

   private:
    Level_Script& s_;
  };

  GameManager* manager();
  void set_markers(GameObject* button, const std::string& status, bool blocked);
  void download_failed(const std::string& what, const services::ServiceError& e);
  void after_load_started();
  static void main_scene_back();
  void op_unload() { Unload_Game(); }

  int last_click_num = 1;
  bool failure_shown_ = false;  // the failure text stays until the next size check
  Ref<GameObject> targetElement;
  services::ContentCatalog::Download m_DownloadHandle;
  Launcher launcher_{*this};
};

}  // namespace er
