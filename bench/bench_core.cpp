// Frame loop and lookup costs of the engine core.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/headless.h"

namespace {

// Times a whole frame step over a populated object tree, and the lookup of one object by a
// slash-separated path. Both benchmarks build their objects before the timed loop, so creation is
// not measured. Spinner supplies a cheap per-frame update and a named operation for delayed calls.
class Spinner : public er::Component {
  ER_COMPONENT(Spinner, er::Component)
 public:
  static void describe(er::Describe<Spinner>& d) { d.op("noop", &Spinner::noop); }
  void update() override { angle += 1.0f; }
  void noop() {}
  float angle = 0;
};

// 5,000 objects, 500 updating components, 200 pending delayed calls.
void BM_FrameOf5000Objects(benchmark::State& state) {
  er::log::set_echo(false);
  er::Headless h;
  er::World& w = h.world();
  std::vector<Spinner*> spinners;
  for (int r = 0; r < 50; ++r) {
    er::GameObject& root = w.create_object("root" + std::to_string(r));
    // 99 children and their root make 100 objects, times 50 roots; i = 0, 10, ..., 90 get a
    // Spinner, ten a root.
    for (int i = 0; i < 99; ++i) {
      er::GameObject& o = w.create_object("o" + std::to_string(i), &root);
      if (i % 10 == 0) spinners.push_back(o.add_component<Spinner>());
    }
  }
  // The huge delay keeps these calls pending through the timed frames, so the cost of holding them
  // is measured, not of running them.
  for (int i = 0; i < 200; ++i) spinners[i % spinners.size()]->invoke("noop", 1e6f);
  h.step();
  for (auto _ : state) h.step();
  state.counters["objects"] = static_cast<double>(w.all_objects().size());
  state.counters["updating"] = static_cast<double>(spinners.size());
  state.counters["pending_calls"] = static_cast<double>(w.pending_invoke_count());
}
BENCHMARK(BM_FrameOf5000Objects)->Unit(benchmark::kMicrosecond);

void BM_PathLookup4Deep(benchmark::State& state) {
  er::log::set_echo(false);
  er::Headless h;
  er::World& w = h.world();
  er::GameObject& canvas = w.create_object("Canvas");
  // Siblings at each level so the lookup has to search.
  er::GameObject* parent = &canvas;
  for (const char* name : {"Title", "Play_Page", "Panel", "Resume"}) {
    // The siblings are created before the named child, so a search in creation order passes ten at
    // each level.
    for (int i = 0; i < 10; ++i) w.create_object("other" + std::to_string(i), parent);
    parent = &w.create_object(name, parent);
  }
  for (auto _ : state) benchmark::DoNotOptimize(canvas.find("Title/Play_Page/Panel/Resume"));
}
BENCHMARK(BM_PathLookup4Deep)->Unit(benchmark::kNanosecond);

}  // namespace
