// A level's start-up: the demo level's scene file loaded and run until its
// title page is up, alone and with 2,000 further room objects (sprites with
// colliders) in its second room; a frame of its first room and of the story
// pop-up over it; the frame thread's part of a save.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "level/hub/data_folder.h"
#include "level/hub/global.h"
#include "level/hub/save_data.h"
#include "platform/files/atomic_file.h"
#include "level/register.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/draw/render.h"
#include "platform/draw/sprite.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/screen_input.h"
#include "platform/files/content_files.h"
#include "platform/headless.h"
#include "puzzles/register_all.h"
#include "tests/support/source_dirs.h"

namespace {

namespace fs = std::filesystem;
using er::Json;

const std::string kLevel = er::test::content_dir() + "/scenes/level_demo.json";

Json read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return Json::parse(s.str());
}

// The demo level with `extra` objects added to Canvas/Bg2.
std::string level_with(int extra) {
  Json doc = read(kLevel);
  for (Json& root : doc["objects"]) {
    if (root.value("name", "") != "Canvas") continue;
    for (Json& room : root["children"]) {
      if (room.value("name", "") != "Bg2") continue;
      for (int i = 0; i < extra; ++i) {
        Json o = {{"name", "prop" + std::to_string(i)},
                  {"position", {(i % 50) * 24 - 600, (i / 50) * 14 - 280}},
                  {"components",
                   {{{"type", "SpriteRenderer"}, {"sprite", "walk_dot"}, {"size", {20, 20}}},
                    {{"type", "BoxCollider2D"}, {"size", {20, 20}}}}}};
        room["children"].push_back(o);
      }
    }
  }
  return doc.dump();
}

// The level's components and content, and an empty data folder (returned).
fs::path set_up(const std::string& tag) {
  er::log::set_echo(false);
  er::register_level_components();
  er::register_puzzle_components();
  er::set_content_root(er::test::content_dir());
  const fs::path dir = fs::temp_directory_path() / (tag + "_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  er::set_persistent_data_folder(dir.string());
  return dir;
}

bool shown(er::Scene* s, const std::string& path) {
  er::GameObject* o = s ? s->find(path) : nullptr;
  return o && o->active_in_hierarchy();
}

// What the title page of the loaded level shows, with `extra` room objects
// in its second room; empty when it is so.
std::string title_state(er::Scene* s, int extra) {
  if (!shown(s, "Canvas/Title/Play_Page/Play")) return "the title page with Play is not up";
  if (shown(s, "Canvas/Bg1") || shown(s, "Canvas/popups/intro")) return "the room shows beside the title page";
  er::GameObject* room = s->find("Canvas/Bg2");
  int props = 0;
  for (std::size_t i = 0; room && i < room->child_count(); ++i) props += room->child(i)->name().starts_with("prop");
  if (props != extra) return "the second room holds " + std::to_string(props) + " added objects";
  return {};
}

// From the loaded level, frames until its title page is up (the hub's
// start-up runs in the first of them); false when it does not come.
bool run_to_title(er::Headless& h, er::Scene* s) {
  er::GameObject* title = s->find("Canvas/Title");
  for (int frames = 0; title && !title->active_in_hierarchy() && frames < 10; ++frames) h.step();
  return title && title->active_in_hierarchy();
}

void start_level(benchmark::State& state, int extra) {
  const fs::path dir = set_up("level_bench");
  const fs::path path = dir / "level.json";
  const std::string text = level_with(extra);
  std::ofstream(path, std::ios::binary) << text;

  er::Headless h(1280, 640, 1.0f / 60.0f);
  {
    // Once untimed: the state reached is the title page over the level.
    er::reset_level_program_state();
    er::Scene* s = h.world().load_scene_file(path.string());
    const std::string wrong = !s ? "the level did not load" : !run_to_title(h, s) ? "no title page" : title_state(s, extra);
    if (s) h.world().unload_scene(s);
    h.step();
    if (!wrong.empty()) {
      state.SkipWithError(wrong.c_str());
      fs::remove_all(dir);
      return;
    }
  }
  for (auto _ : state) {
    er::reset_level_program_state();
    er::Scene* s = h.world().load_scene_file(path.string());
    if (!s) {
      state.SkipWithError("the level did not load");
      break;
    }
    if (!run_to_title(h, s)) {
      state.SkipWithError("no title page");
      break;
    }
    state.PauseTiming();
    h.world().unload_scene(s);
    h.step();
    state.ResumeTiming();
  }
  fs::remove_all(dir);
  state.counters["objects"] = static_cast<double>(extra);
}

// A tap on the object at `path` as the player makes it; false when it is not shown.
bool tap(er::Headless& h, er::Scene* s, const std::string& path) {
  if (!shown(s, path) || !er::Camera::main()) return false;
  const er::Vec3 at = er::Camera::main()->world_to_screen(s->find(path)->position());
  h.world().service<er::Input>().tap({at.x, at.y});
  h.step(2);
  h.run_seconds(0.25f);  // the input pause after a tap
  return true;
}

enum class Shows { Room, Intro };

// The timed frames, in a function of their own so that a profiler can count
// them alone (valgrind --tool=callgrind --toggle-collect='*timed_frames*').
[[gnu::noinline]] void timed_frames(benchmark::State& state, er::Headless& h) {
  for (auto _ : state) h.step();
}

// One frame of the demo level after Play and the room's entrance (logic and
// the draw list, null renderer): the first room with its story pop-up read
// and closed, or the pop-up over it; with `inactive` hidden objects (a
// sprite and a box collider each) loaded beside the level.
void level_frame(benchmark::State& state, Shows what, int inactive) {
  const fs::path dir = set_up("level_frame_bench");
  er::reset_level_program_state();
  {
    er::Headless h(1280, 640, 1.0f / 60.0f);
    h.world().service<er::Renderer>();  // the draw list is built every frame (null backend)
    er::Scene* s = h.world().load_scene_file(kLevel);
    if (!s) {
      state.SkipWithError("the level did not load");
      return;
    }
    er::GameObject* store = nullptr;
    if (inactive > 0) {
      store = &h.world().create_object("store");
      store->set_active(false);
      for (int i = 0; i < inactive; ++i) {
        er::GameObject& o = h.world().create_object("prop" + std::to_string(i), store);
        o.set_local_position({static_cast<float>(i % 100), static_cast<float>(i / 100), 0});
        o.add_component<er::SpriteRenderer>()->sprite = "walk_dot";
        o.add_component<er::BoxCollider2D>();
      }
    }
    const std::string intro = "Canvas/popups/intro";
    h.step(2);
    std::string wrong;
    if (!tap(h, s, "Canvas/Title/Play_Page/Play")) wrong = "no Play on the title page";
    if (wrong.empty() && !tap(h, s, "Canvas/Title/inst/Play")) wrong = "no Start on the instructions page";
    h.step(60);  // the room's entrance
    if (wrong.empty() && !shown(s, intro)) wrong = "no story pop-up after Play";
    if (wrong.empty() && what == Shows::Room) {
      // Its first page, then the last one's Okay once the text is out.
      if (!tap(h, s, intro + "/Next")) wrong = "no Next on the story pop-up";
      h.run_seconds(2.0f);
      if (wrong.empty() && !tap(h, s, intro + "/Okay")) wrong = "no Okay on the story's last page";
      h.run_seconds(1.0f);
      if (wrong.empty() && shown(s, intro)) wrong = "the story pop-up did not close";
    }
    if (wrong.empty() && shown(s, "Canvas/Title")) wrong = "the title page is still up";
    if (wrong.empty() && what == Shows::Room && !shown(s, "Canvas/Bg1")) wrong = "the first room is not up";
    if (wrong.empty() && er::Global::gameStatus != "game_start") wrong = "the level is not in play";
    if (wrong.empty() && store && (store->active_in_hierarchy() || store->child_count() != static_cast<std::size_t>(inactive)))
      wrong = "the hidden objects are not there";
    if (!wrong.empty()) {
      state.SkipWithError(wrong.c_str());
    } else {
      timed_frames(state, h);
    }
    state.counters["inactive"] = static_cast<double>(inactive);
  }
  fs::remove_all(dir);
}

void BM_DemoLevelFrame(benchmark::State& state) { level_frame(state, Shows::Room, 0); }
void BM_DemoLevelFrameBeside10000Inactive(benchmark::State& state) { level_frame(state, Shows::Room, 10000); }
void BM_DemoLevelIntroPopupFrame(benchmark::State& state) { level_frame(state, Shows::Intro, 0); }
BENCHMARK(BM_DemoLevelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DemoLevelFrameBeside10000Inactive)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DemoLevelIntroPopupFrame)->Unit(benchmark::kMicrosecond);

void BM_DemoLevelToTitle(benchmark::State& state) { start_level(state, 0); }
void BM_DemoLevel2000ObjectsToTitle(benchmark::State& state) { start_level(state, 2000); }
BENCHMARK(BM_DemoLevelToTitle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoLevel2000ObjectsToTitle)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The frame thread's part of a level save (Global::SaveGame in the demo
// level): on the desktop the record encoded and handed to the writer thread,
// which meanwhile writes the newest one to disk; in the browser's way the
// whole atomic write at once (with the host page's file sync, recorded).
void level_save(benchmark::State& state, er::Global::RunPlatform platform) {
  const fs::path dir = set_up("level_save_bench");
  er::reset_level_program_state();
  {
    er::Headless h(1280, 640, 1.0f / 60.0f);
    er::Scene* s = h.world().load_scene_file(kLevel);
    er::GameObject* canvas = s ? s->find("Canvas") : nullptr;
    er::Global* hub = canvas ? canvas->get_component<er::Global>() : nullptr;
    h.step(2);
    if (!hub || !fs::exists(hub->save_path())) {
      state.SkipWithError("no level hub with its save file");
    } else {
      er::Global::obj_arr[3] = true;
      er::Global::inv_arr = {0, 0, 0, 0, 3};
      er::Global::run_platform = platform;
      for (auto _ : state) {
        er::Global::gameTime += 0.25f;  // a new record each time
        hub->SaveGame();
      }
      er::Global::run_platform = er::Global::RunPlatform::Desktop;
      hub->flush_saves();
      std::string error;
      std::vector<std::uint8_t> bytes;
      er::files::read_all(hub->save_path(), bytes, error);
      auto saved = er::Global::SaveData::decode(bytes, error);
      if (!saved || saved->gameTime != er::Global::gameTime) state.SkipWithError("the last save is not on disk");
    }
  }
  fs::remove_all(dir);
}
void BM_LevelSaveOnFrameThread(benchmark::State& state) { level_save(state, er::Global::RunPlatform::Desktop); }
void BM_LevelSaveWrittenAtOnce(benchmark::State& state) { level_save(state, er::Global::RunPlatform::Browser); }
BENCHMARK(BM_LevelSaveWrittenAtOnce)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelSaveOnFrameThread)->Unit(benchmark::kMicrosecond);

}  // namespace
