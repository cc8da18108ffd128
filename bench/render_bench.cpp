// Frames of a 1280 x 640 scene with 500 sprites and 50 text labels, drawn
// offscreen by the SDL software renderer.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/motion/camera.h"
#include "platform/headless.h"
#include "platform/draw/pictures.h"
#include "platform/draw/render.h"
#include "platform/backends/sdl/sdl_render.h"
#include "platform/draw/ui.h"
#include "tests/support/source_dirs.h"

namespace {

// Builds a repeatable scene and times stepping it, either with an SDL backend that rasterises the
// frame or with the draw list alone. The backend is set before the scene is built, and two untimed
// steps come before each timed loop to keep first-frame work out of it. The counters read the
// renderer's statistics after the loop, so they describe the last frame only.
void build_scene(er::World& w, bool rotated, int sprites = 500) {
  er::GameObject& cam = w.create_object("Main Camera");
  cam.set_tag("MainCamera");
  cam.set_local_position({0, 0, -10});
  // Matches the room's scale of 0.01: 640 pixels become 6.4 units, twice this half-height.
  cam.add_component<er::Camera>()->orthographic_size = 3.2f;
  er::GameObject& room = w.create_object("Room");
  room.set_local_scale({0.01f, 0.01f, 1});
  auto* bg = w.create_object("Bg", &room).add_component<er::SpriteRenderer>();
  bg->sprite = "room_bg";
  bg->size = {1280, 640};
  unsigned seed = 12345;
  auto rnd = [&](float lo, float hi) {
    // A fixed seed and wrapping unsigned arithmetic give the same layout on each run; the 16 bits
    // taken below map 0 to lo and 65535 to hi.
    seed = seed * 1103515245u + 12345u;
    return lo + (hi - lo) * static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
  };
  for (int i = 0; i < sprites; ++i) {
    er::GameObject& o = w.create_object("s" + std::to_string(i), &room);
    o.set_local_position({rnd(-600, 600), rnd(-280, 280)});
    // The angle takes an extra draw from the shared sequence, so later sizes and positions differ
    // from those of the unrotated scene.
    if (rotated && i % 10 == 0) o.set_local_euler_angles({0, 0, rnd(0, 360)});
    auto* sr = o.add_component<er::SpriteRenderer>();
    // Mostly pictures, some placeholders of missing ones.
    sr->sprite = i % 20 == 0 ? "missing_" + std::to_string(i % 7) : "door";
    sr->size = {rnd(40, 100), rnd(60, 140)};
    sr->sorting_order = i % 5;
  }
  er::GameObject& canvas = w.create_object("Canvas");
  canvas.add_component<er::Canvas>()->screen_space = true;
  for (int i = 0; i < 50; ++i) {
    er::GameObject& o = w.create_object("t" + std::to_string(i), &canvas);
    auto* rt = o.add_component<er::RectTransform>();
    rt->width = 240;
    rt->height = 30;
    // Five columns and ten rows by integer division: i = 49 is column 4, row 9, at (500, 225).
    rt->set_anchored_position({-500.0f + 250.0f * static_cast<float>(i % 5), -270.0f + 55.0f * static_cast<float>(i / 5)});
    auto* t = o.add_component<er::Text>();
    t->text = "Label " + std::to_string(i) + " <color=yellow>rich</color> <b>text</b>";
    t->font_size = 18;
    t->color = er::Color::white();
  }
}

void draw_frames(benchmark::State& state, bool rotated) {
  er::set_content_root(er::test::content_dir());
  er::Headless h;
  auto& r = h.world().service<er::Renderer>();
  r.set_backend(er::SdlRenderBackend::create_offscreen(1280, 640));
  build_scene(h.world(), rotated);
  h.step(2);
  for (auto _ : state) h.step();
  // kIsRate divides the iteration count by the elapsed time, giving frames per second.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["meshes"] = r.last_stats().meshes;
  state.counters["texts"] = r.last_stats().texts;
}

void BM_Draw500Sprites50Labels(benchmark::State& state) { draw_frames(state, false); }
void BM_Draw500Sprites50LabelsSomeRotated(benchmark::State& state) { draw_frames(state, true); }

// The draw list alone (the null backend): a frame of 2,000 sprites that do not
// move and the 50 labels.
void BM_DrawList2000StaticSprites(benchmark::State& state) {
  er::set_content_root(er::test::content_dir());
  er::Headless h;
  auto& r = h.world().service<er::Renderer>();
  build_scene(h.world(), false, 2000);
  h.step(2);
  for (auto _ : state) h.step();
  state.counters["meshes"] = r.last_stats().meshes;
}

BENCHMARK(BM_DrawList2000StaticSprites)->Unit(benchmark::kMicrosecond);
// Wall-clock time also counts work done off the benchmark's own thread, which its CPU time would
// leave out; the fps rate follows the same clock.
BENCHMARK(BM_Draw500Sprites50Labels)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Draw500Sprites50LabelsSomeRotated)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
