// Frame costs of live tweens and of a point ray cast.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/core/log.h"
#include "platform/motion/physics2d.h"
#include "platform/draw/sprite.h"
#include "platform/motion/tween.h"

namespace {

// Frames of one Tweens phase over 2,000 live endless tweens, the i-th of
// kind kind_of(i): 0 a move, 1 a scale (OutBack), 2 a fade, 3 a turn about
// z (each a sine and a cosine).
template <class KindOf>
void tween_frames(benchmark::State& state, KindOf kind_of) {
  er::log::set_echo(false);
  er::Headless h;
  er::World& w = h.world();
  er::Tweens& tw = w.service<er::Tweens>();
  er::GameObject& root = w.create_object("root");
  for (int i = 0; i < 2000; ++i) {
    er::GameObject& o = w.create_object("o" + std::to_string(i), &root);
    switch (kind_of(i)) {
      case 0: tw.move_local(&o, {1, 2, 0}, 1).set_loops(-1, er::LoopType::Yoyo); break;
      case 1: tw.scale(&o, 2.0f, 1).set_loops(-1, er::LoopType::Yoyo).set_ease(er::Ease::OutBack); break;
      case 2: tw.fade(o.add_component<er::SpriteRenderer>(), 0, 1).set_loops(-1, er::LoopType::Yoyo); break;
      case 3: tw.local_rotate_z(&o, 90, 1).set_loops(-1, er::LoopType::Restart); break;
    }
  }
  w.step(1.0f / 60.0f);
  for (auto _ : state) {
    w.time().delta_time = 1.0f / 60.0f;
    tw.update();
  }
  state.counters["tweens"] = static_cast<double>(tw.live_count());
}

// The four kinds in turn.
void BM_TweenFrame2000(benchmark::State& state) {
  tween_frames(state, [](int i) { return i % 4; });
}
BENCHMARK(BM_TweenFrame2000)->Unit(benchmark::kMicrosecond);

// One kind alone (the argument), to show what each costs.
void BM_TweenFrame2000OfOneKind(benchmark::State& state) {
  tween_frames(state, [&](int) { return static_cast<int>(state.range(0)); });
}
BENCHMARK(BM_TweenFrame2000OfOneKind)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// raycast_point over 1,000 box colliders, two levels deep, a few overlapping the point.
void BM_RaycastPoint1000(benchmark::State& state) {
  er::log::set_echo(false);
  er::Headless h;
  er::World& w = h.world();
  for (int g = 0; g < 10; ++g) {
    er::GameObject& group = w.create_object("g" + std::to_string(g));
    group.set_local_position({static_cast<float>(g) - 5, 0, 0});
    for (int i = 0; i < 100; ++i) {
      er::GameObject& o = w.create_object("b" + std::to_string(i), &group);
      o.set_local_position({static_cast<float>(i % 10) * 0.6f - 3, static_cast<float>(i / 10) * 0.6f - 3, 0});
      o.add_component<er::SpriteRenderer>()->sorting_order = i % 3;
      o.add_component<er::BoxCollider2D>()->size = {1, 1};
    }
  }
  er::Physics2D& p = w.service<er::Physics2D>();
  er::Collider2D* hit = nullptr;
  for (auto _ : state) {
    hit = p.raycast_point({0.1f, 0.1f});
    benchmark::DoNotOptimize(hit);
  }
  state.counters["colliders"] = static_cast<double>(p.colliders().size());
}
BENCHMARK(BM_RaycastPoint1000)->Unit(benchmark::kMicrosecond);

// A level's room: a root scaled to the 1280 x 640 frame (0.01 a pixel) and
// `layers` rooms stacked on it, each of 1,000 box colliders of 40 x 40 to
// 100 x 100 pixels in 20 rows, some overlapping; and 1,000 points that hit
// one to a few colliders of each room.
std::vector<er::Vec2> scaled_rooms(er::World& w, int layers) {
  er::GameObject& canvas = w.create_object("Canvas");
  canvas.set_local_scale({0.01f, 0.01f, 1});
  for (int l = 0; l < layers; ++l) {
    er::GameObject& room = w.create_object("Bg" + std::to_string(l + 1), &canvas);
    for (int i = 0; i < 1000; ++i) {
      er::GameObject& o = w.create_object("obj" + std::to_string(i), &room);
      o.set_local_position({static_cast<float>(i % 50) * 25 - 620, static_cast<float>(i / 50) * 32 - 310, 0});
      o.add_component<er::SpriteRenderer>()->sorting_order = (i + l) % 5;
      const float side = 40 + static_cast<float>(i % 7) * 10;
      o.add_component<er::BoxCollider2D>()->size = {side, side};
    }
  }
  std::vector<er::Vec2> points;
  for (int i = 0; i < 1000; ++i)
    points.push_back({static_cast<float>((i * 37) % 1280 - 640) * 0.01f, static_cast<float>((i * 53) % 640 - 320) * 0.01f});
  return points;
}

void picks(benchmark::State& state, int layers) {
  er::log::set_echo(false);
  er::Headless h;
  er::World& w = h.world();
  const std::vector<er::Vec2> points = scaled_rooms(w, layers);
  er::Physics2D& p = w.service<er::Physics2D>();
  int hits = 0;
  for (auto _ : state) {
    hits = 0;
    for (er::Vec2 pt : points) hits += p.raycast_point(pt) != nullptr;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
}

// 1,000 picks over one room.
void BM_1000PicksOver1000CollidersInScaledRoom(benchmark::State& state) { picks(state, 1); }
BENCHMARK(BM_1000PicksOver1000CollidersInScaledRoom)->Unit(benchmark::kMillisecond);

// The same picks over rooms stacked to the argument's colliders; per_collider
// is the time of the 1,000 picks over one collider.
void BM_1000PicksOverStackedColliders(benchmark::State& state) {
  const int colliders = static_cast<int>(state.range(0));
  picks(state, colliders / 1000);
  state.counters["per_collider"] = benchmark::Counter(
      colliders, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_1000PicksOverStackedColliders)->Arg(1000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace
