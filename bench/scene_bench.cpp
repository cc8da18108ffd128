// A room-sized scene: the frame cost of its colliders (with and without
// moving triggers) and the cost of loading it through the scene loader.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/core/registry.h"
#include "platform/headless.h"
#include "platform/motion/physics2d.h"

namespace {

class Spinner : public er::Component {
  ER_COMPONENT(Spinner, er::Component)
 public:
  float speed = 1;
  static void describe(er::Describe<Spinner>& d) { d.field("speed", &Spinner::speed); }
  void update() override { angle += speed; }
  float angle = 0;
};

// Moves its object back and forth across the room each frame.
class Sweeper : public er::Component {
  ER_COMPONENT(Sweeper, er::Component)
 public:
  void update() override {
    er::Vec3 p = game_object().local_position();
    p.x = p.x > 600 ? -600 : p.x + 7;
    game_object().set_local_position(p);
  }
};

void register_bench_types() {
  er::component_registry().add<Spinner>();
  er::component_registry().add<Sweeper>();
}

// 20 rooms of 100 objects side by side under one canvas (2,021 objects):
// every object a sprite, every second one a box collider, every seventh a
// Spinner (300); `triggers` of the colliders are triggers that sweep across
// their room, touching one or two others at a time.
std::string room_scene(int triggers) {
  std::string s = R"({"name": "bench", "objects": [{"name": "Canvas", "scale": [0.01, 0.01, 0.01], "children": [)";
  int n = 0;
  for (int r = 0; r < 20; ++r) {
    if (r) s += ",";
    char at[64];
    std::snprintf(at, sizeof at, "[%d, %d, 0]", (r % 5) * 1300, (r / 5) * 700);
    s += R"({"name": "room)" + std::to_string(r) + R"(", "position": )" + at + R"(, "children": [)";
    for (int i = 0; i < 100; ++i, ++n) {
      if (i) s += ",";
      char pos[64];
      std::snprintf(pos, sizeof pos, "[%d, %d, 0]", (i % 10) * 120 - 540, (i / 10) * 60 - 270);
      s += R"({"name": "obj)" + std::to_string(i) + R"(", "position": )" + pos +
           R"(, "tag": "Untagged", "layer": 0, "components": [{"type": "SpriteRenderer", "sprite": "pic)" +
           std::to_string(n % 50) + R"(", "sorting_order": )" + std::to_string(i % 5) +
           R"(, "color": [1, 1, 1, 1], "size": [100, 50]})";
      if (n % 2 == 0) {
        bool trigger = n / 2 < triggers * 50 && (n / 2) % 50 == 0;
        s += R"(, {"type": "BoxCollider2D", "size": [100, 50], "offset": [0, 0], "is_trigger": )" +
             std::string(trigger ? "true}, {\"type\": \"Sweeper\"}" : "false}");
      }
      if (n % 7 == 0 && n / 7 < 300) s += R"(, {"type": "Spinner", "speed": 2})";
      s += "]}";
    }
    s += "]}";
  }
  return s + "]}]}";
}

void frame(benchmark::State& state, int triggers) {
  er::log::set_echo(false);
  register_bench_types();
  er::Headless h;
  if (!h.load_json(room_scene(triggers))) state.SkipWithError("the scene did not load");
  h.step(3);
  for (auto _ : state) h.step();
  const auto& colliders = h.world().service<er::Physics2D>().colliders();
  int live_triggers = 0;
  for (const er::Collider2D* c : colliders) live_triggers += c->is_trigger;
  state.counters["objects"] = static_cast<double>(h.world().all_objects().size());
  state.counters["colliders"] = static_cast<double>(colliders.size());
  state.counters["triggers"] = live_triggers;
}

void BM_FrameWith1000Colliders(benchmark::State& state) { frame(state, 0); }
BENCHMARK(BM_FrameWith1000Colliders)->Unit(benchmark::kMicrosecond);

void BM_FrameWith1000Colliders20MovingTriggers(benchmark::State& state) { frame(state, 20); }
BENCHMARK(BM_FrameWith1000Colliders20MovingTriggers)->Unit(benchmark::kMicrosecond);

// The same scene from a file through the scene loader: read, parse, build,
// resolve, awake and on_enable (unloading is not counted).
void BM_LoadScene2000Objects(benchmark::State& state) {
  er::log::set_echo(false);
  register_bench_types();
  er::Headless h;
  const std::string text = room_scene(0);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("scene_bench_" + std::to_string(::getpid()) + ".json")).string();
  std::ofstream(path, std::ios::binary) << text;
  for (auto _ : state) {
    er::Scene* s = h.world().load_scene_file(path);
    if (!s) state.SkipWithError("the scene did not load");
    state.PauseTiming();
    h.world().unload_scene(s);
    h.step();
    state.ResumeTiming();
  }
  std::filesystem::remove(path);
  state.counters["kB"] = static_cast<double>(text.size()) / 1000.0;
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
