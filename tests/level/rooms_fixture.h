#pragma once
// Set-up of the room tests: the rooms fixture level, taps at objects through
// the scripted input, and a stand-in puzzle that hands over like a real one.
#include <string>
#include <vector>

#include "level/hub/audio_manager.h"
#include "level/rooms/rooms.h"
#include "level/rooms/title_page.h"
#include "level/rooms/zoom_touch.h"
#include "tests/level/level_fixture.h"
#include "platform/motion/animation.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "platform/motion/physics2d.h"
#include "platform/core/registry.h"

namespace er::test {

// A puzzle of a view: `solve` runs the success steps of the puzzle contract
// and hands over to the hub's Zoom_Touch 0.3 s later. Records, each time its
// view hides, whether the view flag was still set (the puzzle keeps its state)
// or not (it resets).
class StandInPuzzle : public Component {
  ER_COMPONENT(StandInPuzzle, Component)
 public:
  static inline std::vector<std::string> hides;
  static void describe(Describe<StandInPuzzle>& d) { d.op("open_fun", &StandInPuzzle::open_fun); }
  void solve() {
    Global* hub = Global::of(game_object());
    Global::mouse_enabled = false;
    Global::code_arr[Global::current_zoom] = true;
    hub->SaveGame();
    invoke("open_fun", 0.3f);
  }
  void open_fun() {
    Global::Play_Sound("Dooropen_snd");
    if (Zoom_Touch* z = Zoom_Touch::of_hub(*Global::of(game_object()))) z->hide_show_fun();
    Global::mouse_enabled = true;
  }
  void on_disable() override {
    if (started()) hides.push_back(game_object().parent()->name() + (Global::zoom ? ":kept" : ":reset"));
  }
};

// A puzzle lock that counts the solves handed to it.
class StandInLock : public Component, public PuzzleLockHandler {
  ER_COMPONENT(StandInLock, Component)
 public:
  int solved = 0;
  void puzzle_solved() override { ++solved; }
};

class RoomsTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    component_registry().add<StandInPuzzle>();
    component_registry().add<StandInLock>();
    StandInPuzzle::hides.clear();
  }

  // Opens the fixture level and starts it from the title page's Play.
  void play(const std::string& file = "rooms/rooms.json") {
    open(file);
    ASSERT_NE(hub, nullptr);
    obj("Canvas/Title")->get_component<Title>()->play_fun();
    h.step(2);
  }
  void open(const std::string& file = "rooms/rooms.json") {
    hub = open_level(file);
    h.step();
  }

  // Unloads the level and forgets the run: the next play() starts like the
  // first in a new run, with or without the level file left behind.
  void restart(bool keep_file = false) {
    h.world().unload_all();
    h.step();
    reset_level_program_state();
    if (!keep_file) remove_from_disk(data_file("rooms_test"));
    StandInPuzzle::hides.clear();
    log::clear();
  }

  static std::string view(int k) { return LevelPlay::view(k); }

  // Press and release over the object (two frames), input state as it is then.
  void tap_now(const std::string& path) { LevelPlay(h).tap_now(path); }
  // A tap, then time for the input pause after it.
  void tap(const std::string& path) { LevelPlay(h).tap(path); }
  void press(const std::string& path) {
    Vec3 s = Camera::main()->world_to_screen(obj(path)->position());
    h.world().service<Input>().press({s.x, s.y});
    h.step();
  }
  void release() {
    h.world().service<Input>().release();
    h.step();
  }

  // The stand-in puzzle of the view on top solves; its hand-over follows.
  void solve() {
    obj(view(Global::current_zoom) + "/puzzle")->get_component<StandInPuzzle>()->solve();
    h.run_seconds(0.4f);
  }

  // A hotspot in its solved look: collider off, "object" shown, "panel" hidden.
  bool finished(const std::string& path) {
    GameObject* o = obj(path);
    auto* c = o ? o->get_component<BoxCollider2D>() : nullptr;
    return c && !c->enabled() && o->find_child("object")->active_self() && !o->find_child("panel")->active_self();
  }
  // Marks every sound of the bank as not playing, so the next ones show.
  void quiet() {
    for (const Sound& snd : obj("Canvas")->get_component<AudioManager>()->sounds) Global::Stop_Sound(snd.name);
  }
  bool playing(const std::string& sound) {
    auto* bank = obj("Canvas")->get_component<AudioManager>();
    return bank && bank->is_playing(sound);
  }
  // Nothing but information in the log; each other line is a failure.
  bool quiet_log() const {
    for (const LogLine& l : log::lines())
      if (l.level != LogLevel::Info) {
        ADD_FAILURE() << l.text;
        return false;
      }
    return true;
  }

  Global* hub = nullptr;
};

}  // namespace er::test
