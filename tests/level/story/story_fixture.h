#pragma once
// Set-up of the story tests: the story fixture level, rooms entered by
// number, and the story objects by path.
#include <string>

#include "level/hub/audio_manager.h"
#include "level/story/cut_scene.h"
#include "level/story/popups.h"
#include "level/story/storytelling.h"
#include "platform/draw/ui.h"
#include "platform/motion/animation.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "tests/level/level_fixture.h"

namespace er::test {

class StoryTest : public LevelTest {
 protected:
  static constexpr const char* kGame = "story_test";

  void open() {
    hub = open_level("story/story.json");
    ASSERT_NE(hub, nullptr);
    Global::gameStatus = "game_start";
  }
  // Unloads the level and opens it again in a new run, from its save file when one is left.
  void reopen() {
    h.world().unload_all();
    h.step();
    reset_level_program_state();
    log::clear();
    open();
  }
  // Shows room n alone (its triggers start in the next frame).
  void enter(int n) {
    for (int i = 1; i <= 4; ++i) obj("Canvas/Bg" + std::to_string(i))->set_active(i == n);
    Global::current_bg = n;
    h.step();
  }

  StorytellingSystem* dialogue(const std::string& name) {
    return obj("Canvas/popups/" + name)->get_component<StorytellingSystem>();
  }
  Popup_Manager* manager() { return obj("Canvas/popups")->get_component<Popup_Manager>(); }
  Motion_Manager* cut() { return obj("Canvas/Motion_Picture/cut1")->get_component<Motion_Manager>(); }
  std::string text_of(const std::string& path) { return obj(path)->get_component<Text>()->text; }
  std::vector<StoryEntry> saved_story() {
    auto r = read_record(kGame);
    return r ? r->story_viewed_arr : std::vector<StoryEntry>{};
  }

  Global* hub = nullptr;
};

using Entries = std::vector<StoryEntry>;

}  // namespace er::test
