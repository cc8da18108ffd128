#pragma once
// The boot scene's `Scene_Downloader`: the app-version gate against the
// remote configuration (a forced or an optional update pop-up), then the
// main scene's content (downloaded with a progress bar when it is not
// cached) and the main scene loaded in place of the boot scene. `Remote`, in
// the main scene, reads the totals of special objects and calls the
// start-up gate.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/services/content_catalog.h"

namespace er {

// A version text read as a decimal number with "." in any locale; a text
// that is no number is logged (naming `what`) and reads as 0.
float read_version(const std::string& text, const std::string& what);

class Scene_Downloader : public Component {
  ER_COMPONENT(Scene_Downloader, Component)
 public:
  std::string sceneName;
  Ref<GameObject> m_LoadingSlider;  // an Image filled to the progress
  Ref<GameObject> download_txt;
  Ref<GameObject> Update_mc;
  Ref<GameObject> Update_must_mc;
  std::string update_link;
  bool m_IsSceneDownloaded = false;

  static float app_version, update_version, must_update_version;
  static void set_program_start_values();

  static void describe(Describe<Scene_Downloader>& d);
  void on_enable() override;
  void start() override;
  void update() override;
  void on_destroy() override;

  void CheckDownloadStatus();
  void app_update();
  void link_open(const std::string& url);
  void directly_load_scene(const std::string& scene_name);

 private:
  void fetch_completed();
  void load_main_scene();
  services::ContentCatalog::Download m_DownloadHandle;
  bool fetched_again_ = false;  // after a cached scene that did not load
};

class Remote : public Component {
  ER_COMPONENT(Remote, Component)
 public:
  Ref<GameObject> Loader_Info;
  Ref<GameObject> Json_Text;
  static std::string json_text;

  static void describe(Describe<Remote>& d);
  void start() override;
  void remote_failed();
  void call_game_start();
};

}  // namespace er
