#pragma once
// A small main scene with the games menu, the levels page, the launcher and
// the results page over the real online-services component, and level
// scenes in a content folder of the test's own.
#include <filesystem>
#include <string>
#include <thread>

#include "level/hub/audio_manager.h"
#include "level/hub/global.h"
#include "platform/files/content_files.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "platform/services/requests.h"
#include "shell/levels/level_completed.h"
#include "shell/levels/level_progress.h"
#include "shell/levels/level_script.h"
#include "shell/menus/ui_controller.h"
#include "tests/shell/services/cloud_fixture.h"
#include "tests/support/wall_wait.h"
#include "tests/support/source_dirs.h"

namespace er::test {

// Counts taps on its object.
class Tap_Probe : public Component {
  ER_COMPONENT(Tap_Probe, Component)
 public:
  static inline int taps = 0;
  void on_pointer_click(const PointerEvent&) override { ++taps; }
};

class LevelsTest : public CloudTest {
 protected:
  void SetUp() override {
    CloudTest::SetUp();
    set_content_root(er::test::content_dir());
    component_registry().add<Tap_Probe>();
    Tap_Probe::taps = 0;
    source_ = dir_ / "source";
    std::filesystem::create_directories(source_);
    for (const char* key : {"manor_L1", "manor_L2", "manor_L3", "manor_L7", "tower_L1", "tower_L2", "tower_L3"})
      std::filesystem::copy_file(shell_fixture("levels/level_scene.json"), source_ / (std::string(key) + ".json"));
    content_source_ = source_.string();
    restart_world();
  }

  // Loads the main scene and runs start-up until the menus show.
  void open_menus() {
    ASSERT_TRUE(h_->load(shell_fixture("levels.json")));
    run_seconds(5.5f);
    ASSERT_TRUE(shown("Canvas/Home")) << "the menus did not open";
  }
  GameLevels_Manager* progress() { return obj("Canvas/Home/Games")->get_component<GameLevels_Manager>(); }
  Level_Script* launcher() { return obj("Canvas/Levels")->get_component<Level_Script>(); }
  Games* game(const std::string& id) {
    for (Games& g : progress()->GameLevelsData.Games)
      if (g.Id == id) return &g;
    return nullptr;
  }
  std::string status(const std::string& id, int n) {
    Games* g = game(id);
    return g && n >= 1 && n <= static_cast<int>(g->SubLevels.size()) ? g->SubLevels[n - 1].Status : "<none>";
  }
  void set_status(const std::string& id, int n, const std::string& s) {
    progress()->UpdateSubLevelstatus(id, "Level" + std::to_string(n), s);
  }
  // Opens the game's levels page afresh.
  void open_game(int i) {
    if (shown("Canvas/Levels")) obj("Canvas/Menus")->get_component<UI_Controller>()->CloseCurrentPage();
    progress()->Levels_Page_Open(obj("Canvas/Home/Games/Container/Game" + std::to_string(i)));
    step();
  }
  std::string level_path(int n) { return "Canvas/Levels/Viewport/Content/Container/Level" + std::to_string(n); }
  void press_level(int n) {
    obj(level_path(n))->get_component<Button>()->click();
    step();
  }
  // Runs frames until the level scene is loaded, giving the download
  // thread real time (several seconds of it at most).
  void until_loaded() {
    run_until(h(), [] { return Level_Script::isSceneLoaded; });
  }
  // The same until `done` holds.
  template <class F>
  void until(F done) {
    run_until(h(), done);
  }
  bool level_open() { return world().find_scene("level") != nullptr; }
  void tap_at(GameObject* o) {
    Vec3 s = Camera::main()->world_to_screen(o->position());
    world().service<Input>().tap({s.x, s.y});
    step(2);
  }
  void set_keys(int n) { GameManager::Player_Info->Player_Key = n; }

  std::filesystem::path source_;
};

}  // namespace er::test
