// A level's start-up: the demo level's scene file loaded and run until its
// title page is up, alone and with 2,000 further room objects (sprites with
// colliders) in its second room.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "level/hub/data_folder.h"
#include "level/register.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/draw/render.h"
#include "platform/draw/sprite.h"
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

void start_level(benchmark::State& state, int extra) {
  const fs::path dir = set_up("level_bench");
  const fs::path path = dir / "level.json";
  const std::string text = level_with(extra);
  std::ofstream(path, std::ios::binary) << text;

  er::Headless h(1280, 640, 1.0f / 60.0f);
  for (auto _ : state) {
    er::reset_level_program_state();
    er::Scene* s = h.world().load_scene_file(path.string());
    if (!s) {
      state.SkipWithError("the level did not load");
      break;
    }
    // The hub's start-up runs in the first frames; the title page is then up.
    er::GameObject* title = s->find("Canvas/Title");
    int frames = 0;
    while (title && !title->active_in_hierarchy() && frames < 10) {
      h.step();
      ++frames;
    }
    if (!title || !title->active_in_hierarchy()) {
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

// One frame of the demo level's first room (logic and the draw list, null
// renderer), after Play and the room's entrance; with `inactive` hidden
// objects (a sprite and a box collider each) loaded beside the level.
void level_frame(benchmark::State& state, int inactive) {
  const fs::path dir = set_up("level_frame_bench");
  er::reset_level_program_state();
  {
    er::Headless h(1280, 640, 1.0f / 60.0f);
    h.world().service<er::Renderer>();  // the draw list is built every frame (null backend)
    if (!h.world().load_scene_file(kLevel)) {
      state.SkipWithError("the level did not load");
      return;
    }
    if (inactive > 0) {
      er::GameObject& store = h.world().create_object("store");
      store.set_active(false);
      for (int i = 0; i < inactive; ++i) {
        er::GameObject& o = h.world().create_object("prop" + std::to_string(i), &store);
        o.set_local_position({static_cast<float>(i % 100), static_cast<float>(i / 100), 0});
        o.add_component<er::SpriteRenderer>()->sprite = "walk_dot";
        o.add_component<er::BoxCollider2D>();
      }
    }
    // A tap on Play (screen pixels, y up) leaves the title page for the room.
    auto& in = h.world().service<er::ScreenInput>();
    for (bool down : {true, false}) {
      in.feed_pointer({640, 290}, down);
      h.step(2);
    }
    h.step(60);  // the room's entrance
    for (auto _ : state) h.step();
    state.counters["inactive"] = static_cast<double>(inactive);
  }
  fs::remove_all(dir);
}

void BM_DemoLevelFrame(benchmark::State& state) { level_frame(state, 0); }
void BM_DemoLevelFrameBeside10000Inactive(benchmark::State& state) { level_frame(state, 10000); }
BENCHMARK(BM_DemoLevelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DemoLevelFrameBeside10000Inactive)->Unit(benchmark::kMicrosecond);

void BM_DemoLevelToTitle(benchmark::State& state) { start_level(state, 0); }
void BM_DemoLevel2000ObjectsToTitle(benchmark::State& state) { start_level(state, 2000); }
BENCHMARK(BM_DemoLevelToTitle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoLevel2000ObjectsToTitle)->Unit(benchmark::kMillisecond);

}  // namespace
