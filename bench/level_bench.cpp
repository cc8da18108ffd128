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
#include "platform/files/content_files.h"
#include "platform/headless.h"
#include "puzzles/register_all.h"

namespace {

namespace fs = std::filesystem;
using er::Json;

const std::string kLevel = std::string(ER_SOURCE_DIR) + "/content/scenes/level_demo.json";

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

void start_level(benchmark::State& state, int extra) {
  er::log::set_echo(false);
  er::register_level_components();
  er::register_puzzle_components();
  er::set_content_root(std::string(ER_SOURCE_DIR) + "/content");
  const fs::path dir = fs::temp_directory_path() / ("level_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  er::set_persistent_data_folder(dir.string());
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

void BM_DemoLevelToTitle(benchmark::State& state) { start_level(state, 0); }
void BM_DemoLevel2000ObjectsToTitle(benchmark::State& state) { start_level(state, 2000); }
BENCHMARK(BM_DemoLevelToTitle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemoLevel2000ObjectsToTitle)->Unit(benchmark::kMillisecond);

}  // namespace
