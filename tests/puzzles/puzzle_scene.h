#pragma once
// Puzzle tests on a small level: the hub, a skip button, two close-up views
// and a stand-in for the room's Zoom_Touch. A test puts a board into a view,
// opens and closes views as the room does, taps objects and steps time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level/hub/audio_manager.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "platform/core/registry.h"
#include "puzzles/common/puzzle.h"
#include "tests/level/level_fixture.h"
#include "tests/support/source_dirs.h"

namespace er::test {

// The room's hand-over as the puzzles see it: records each call, then hides
// the solved view; the stack goes back to an enclosing view, or the view
// flag clears when none is left.
class FakeZoomTouch : public Component {
  ER_COMPONENT(FakeZoomTouch, Component)
 public:
  struct Call {
    int view;
    bool mouse_enabled;
    double time;
  };
  static inline std::vector<Call> calls;

  static void describe(Describe<FakeZoomTouch>& d) { d.op("hide_show_fun", &FakeZoomTouch::hide_show_fun); }

  void hide_show_fun() {
    calls.push_back({Global::current_zoom, Global::mouse_enabled, world().time().time});
    GameObject* views = game_object().root()->find("zoom_container");
    GameObject* solved = views ? views->find_child("zoom" + std::to_string(Global::current_zoom)) : nullptr;
    if (!Global::zoom_arr.empty()) Global::zoom_arr.pop_back();
    if (Global::zoom_arr.empty()) {
      if (solved) solved->set_active(false);
      Global::zoom = false;
      return;
    }
    Global::current_zoom = Global::zoom_arr.back();
    if (solved) solved->set_active(false);
    if (GameObject* outer = views->find_child("zoom" + std::to_string(Global::current_zoom))) outer->set_active(true);
  }
};

inline std::string puzzle_fixture(const std::string& name) {
  return er::test::fixture_dir() + "/puzzles/" + name;
}

// The level tests' set-up (components, program-start state, data and
// content folders with silent clips), plus the room's stand-in.
class PuzzleScene : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    for (const char* clip : {"move", "wrong", "zoom"}) write_wav(clip, 10);
    renew_class_wide_state();
    component_registry().add("Zoom_Touch", FakeZoomTouch::class_desc(),
                             [] { return std::unique_ptr<Component>(new FakeZoomTouch()); });
    FakeZoomTouch::calls.clear();
  }

  // A clean world and program state, for one more case of a table.
  void fresh() {
    h.world().unload_all();
    h.step();
    TearDown();
    SetUp();
  }

  // The level with `boards` (objects) inside the views zoom1, zoom2...
  Json level_doc(const std::vector<Json>& boards) const {
    Json doc = read_json_file(puzzle_fixture("level.json"));
    Json& canvas = doc["objects"][1];
    for (Json& c : canvas["children"])
      if (c["name"] == "zoom_container")
        for (std::size_t i = 0; i < boards.size() && i < c["children"].size(); ++i)
          c["children"][i]["children"].push_back(boards[i]);
    return doc;
  }
  // Loads a level and runs its first frame (the hub's start-up).
  Global* load_doc(const Json& doc) {
    scene = h.world().load_scene_json(doc, "puzzle_level");
    if (!scene) return nullptr;
    h.step();
    hub = scene->find("Canvas")->get_component<Global>();
    // Past the title page: the level's menu (and its skip button) is up.
    if (GameObject* menu = scene->find("Canvas/Menu")) menu->set_active(true);
    return hub;
  }
  Global* load_level(const std::vector<Json>& boards) { return load_doc(level_doc(boards)); }
  Global* load_level(const Json& board) { return load_level(std::vector<Json>{board}); }

  GameObject* view(int k) const { return scene->find("Canvas/zoom_container/zoom" + std::to_string(k)); }
  GameObject* find(const std::string& path) const { return scene->find(path); }

  // A hotspot opens view k (over the room, or from the open view when nested).
  void open_view(int k = 1, bool nested = false) {
    if (nested && !Global::zoom_arr.empty()) view(Global::current_zoom)->set_active(false);
    if (!nested) Global::zoom_arr.clear();
    Global::zoom_arr.push_back(k);
    Global::zoom = true;
    Global::current_zoom = k;
    view(k)->set_active(true);
    h.step(2);
  }
  // The view's close button takes the last open view back to the room.
  void close_view() {
    Global::zoom = false;
    Global::zoom_arr.clear();
    view(Global::current_zoom)->set_active(false);
    h.step();
  }
  // An item close-up opens over the view, and closes again.
  void cover() {
    Global::inner_open = true;
    view(Global::current_zoom)->set_active(false);
    h.step();
  }
  void uncover() {
    Global::inner_open = false;
    view(Global::current_zoom)->set_active(true);
    h.step();
  }

  // Taps the world point under the object; the press lands in the next frame.
  void tap(const GameObject* o) {
    ASSERT_NE(o, nullptr);
    const Vec3 s = Camera::main()->world_to_screen(o->position());
    h.world().service<Input>().tap({s.x, s.y});
    h.step(2);
  }
  void tap(const std::string& path) { tap(find(path)); }
  void run(float seconds) { h.run_seconds(seconds); }
  double now() { return h.world().time().time; }
  // Taps as tap() does; returns the time of the frame that took the press.
  // A tween made then moves in that frame already: it starts a frame earlier.
  double tap_taken(const GameObject* o) {
    const double before = now();
    tap(o);
    return before + h.world().time().delta_time;
  }
  double tween_from_tap(const GameObject* o) { return tap_taken(o) - h.world().time().delta_time; }
  // A delay's brackets: `done` does not hold a frame and a half before
  // `delay` seconds past `from`, and holds a frame and a half after.
  void expect_delay(double from, float delay, const std::function<bool()>& done, const std::string& what) {
    constexpr double kMargin = 0.05;
    while (now() - from < delay - kMargin) h.step();
    EXPECT_FALSE(done()) << what << ": already before " << delay << " s";
    while (now() - from < delay + kMargin) h.step();
    EXPECT_TRUE(done()) << what << ": not yet after " << delay << " s";
  }
  // Steps until the log holds `line` (at most 2 s); the time it came.
  double logged_at(const std::string& line) {
    for (int i = 0; i < 120 && !log::contains(line); ++i) h.step();
    return now();
  }
  // A kind's delay: what starts it (returning the time it runs from), its
  // length, and what holds once it has passed.
  struct Delay {
    const char* what;
    float delay;
    std::function<double()> start;
    std::function<bool()> done;
  };
  // Each delay's brackets, on a fresh level that `open` opens.
  void expect_delays(const std::vector<Delay>& delays, const std::function<void()>& open) {
    for (const Delay& d : delays) {
      fresh();
      open();
      if (testing::Test::HasFatalFailure()) return;
      expect_delay(d.start(), d.delay, d.done, d.what);
    }
  }

  // A skip refused for want of coins, then paid. The first press, with no
  // coins against a price of 5, only alerts ("Low..Coin"), and `refused`
  // checks the board then; once the alert has given input back the coins
  // come, `before_paid` runs (a move, a log clear) and the second press pays.
  // A press is a tap on the skip button, or with a board its skip_fun.
  void refused_then_paid_skip(const std::function<void()>& refused = {},
                              const std::function<void()>& before_paid = {}) {
    skip_refused_then_paid([this] { tap("Canvas/Menu/skip"); }, refused, before_paid);
  }
  void refused_then_paid_skip(Puzzle& board, const std::function<void()>& refused = {},
                              const std::function<void()>& before_paid = {}) {
    skip_refused_then_paid([&board] { board.skip_fun(); }, refused, before_paid);
  }

  // Whether the sound played since it was last asked about.
  bool played(const std::string& sound) {
    auto banks = h.world().find_all_components<AudioManager>();
    if (banks.empty()) return false;
    const bool on = banks.front()->is_playing(sound);
    banks.front()->Stop_Sound(sound);
    return on;
  }

  // The save file's record, when it can be read.
  std::optional<Global::SaveData> saved() { return read_record("PuzzleLevel"); }

  Scene* scene = nullptr;
  Global* hub = nullptr;

 private:
  void skip_refused_then_paid(const std::function<void()>& press, const std::function<void()>& refused,
                              const std::function<void()>& before_paid) {
    Global::Coin = 0;
    Global::Skip_need_Coin = 5;
    press();
    EXPECT_TRUE(log::contains("Low..Coin"));
    if (refused) refused();
    run(1.2f);  // the alert gives input back after 1.1 s
    Global::Coin = Global::Skip_need_Coin;
    if (before_paid) before_paid();
    press();
  }
};

}  // namespace er::test
