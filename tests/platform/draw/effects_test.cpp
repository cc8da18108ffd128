// Effect stand-ins keep the state a renderer reads.
#include <gtest/gtest.h>

#include "platform/draw/effects.h"
#include "platform/draw/pictures.h"
#include "platform/files/content_files.h"
#include "platform/draw/render.h"
#include "platform/headless.h"
#include "tests/support/source_dirs.h"

namespace er {
namespace {

// Walks one object holding three components through its states in order: each block starts from
// what the scene text or the block before it left, so the steps can't be reordered freely.
TEST(EffectsTest, LineParticleMaskAndVibrationState) {
  // Empties the log so the error looked for further down can only come from this test.
  log::clear();
  Headless h(1280, 640, 0.25f);
  ASSERT_TRUE(h.load_json(R"({"objects": [{"name": "fx", "components": [
    {"type": "ParticleSystem", "looping": false, "duration": 0.5, "start_lifetime": 0.5, "start_size": 0.3},
    {"type": "LineRenderer", "positions": [[0, 0, 0], [1, 1, 0]], "start_width": 0.05, "texture": "line_red"},
    {"type": "SpriteMask", "front_sorting_order": 10, "back_sorting_order": 2}]}]})"));
  GameObject* fx = h.world().find_path("fx");
  auto* ps = fx->get_component<ParticleSystem>();
  EXPECT_TRUE(ps->is_playing());  // plays on awake
  EXPECT_EQ(ps->start_size, 0.3f);
  // At 0.25 s a step this reaches 0.75 s: past the 0.5 s duration, so emission has ended, but
  // particles born near 0.5 s live until about 1.0 s. Two more steps reach 1.25 s, when none are
  // left.
  h.step(3);
  EXPECT_FALSE(ps->is_playing());
  EXPECT_TRUE(ps->is_alive());
  h.step(2);
  EXPECT_FALSE(ps->is_alive());
  fx->get_component<ParticleSystem>()->call("Play");
  // The play on awake counts as the first.
  EXPECT_EQ(ps->play_count(), 2);

  auto* line = fx->get_component<LineRenderer>();
  // Growing from 2 points to 4 fills the new places with the last point, {1, 1, 0}.
  line->set_position_count(4);
  EXPECT_EQ(line->get_position(3), (Vec3{1, 1, 0}));
  line->set_position(2, {5, 0, 0});
  // Index 4 is one past the end: it logs an error and leaves the four points as they were.
  line->set_position(4, {9, 9, 9});
  EXPECT_TRUE(log::contains("point 4 out of range (4 points)", LogLevel::Error));
  EXPECT_EQ(line->positions, (std::vector<Vec3>{{0, 0, 0}, {1, 1, 0}, {5, 0, 0}, {1, 1, 0}}));
  line->set_texture("line_green");
  EXPECT_EQ(line->texture, "line_green");
  // The texture loaded with the scene isn't counted as a change.
  EXPECT_EQ(line->texture_changes(), 1);

  auto* mask = fx->get_component<SpriteMask>();
  // The back order is excluded and the front order included: 2 and 10 let orders 3 to 10 show.
  EXPECT_FALSE(mask->shows(2));
  EXPECT_TRUE(mask->shows(3));
  EXPECT_TRUE(mask->shows(10));
  EXPECT_FALSE(mask->shows(11));

  vibrate();
  vibrate();
  EXPECT_EQ(h.world().service<Vibration>().count(), 2);
}

// What a line renderer hands the backend: its texture, or none (no
// texture, or one without a picture: a flat line).
TEST(EffectsTest, LinesReachTheNullBackendWithTheirTexture) {
  // The content root outlives this test's world, so the old one is kept and put back at the end.
  const std::string root = content_root();
  set_content_root(er::test::fixture_dir() + "/content");
  Headless h;
  // The renderer takes ownership on the next line; this raw pointer only reads the records and
  // must not be deleted.
  auto* null = new NullRenderBackend(1280, 640);
  h.world().service<Renderer>().set_backend(std::unique_ptr<RenderBackend>(null));
  // The sorting orders 1, 2, 3 fix the draw order, so the records can be compared by position.
  ASSERT_TRUE(h.load_json(R"({"objects": [
    {"name": "cam", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographic_size": 3.2}]},
    {"name": "a", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [1, 0, 0]], "texture": "quads",
                                  "sorting_order": 1}]},
    {"name": "b", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [1, 0, 0]], "sorting_order": 2}]},
    {"name": "c", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [1, 0, 0]], "texture": "missing",
                                  "sorting_order": 3}]}
  ]})"));
  h.step();
  std::vector<std::string> textures;
  for (const auto& r : null->records()) textures.emplace_back(r.texture);
  EXPECT_EQ(textures, (std::vector<std::string>{"quads", "", ""}));
  h.world().find_path("b")->get_component<LineRenderer>()->set_texture("disc");
  h.step();
  // The records hold just the latest frame, so three names are expected again, not six.
  textures.clear();
  for (const auto& r : null->records()) textures.emplace_back(r.texture);
  EXPECT_EQ(textures, (std::vector<std::string>{"quads", "disc", ""}));
  set_content_root(root);
}

}  // namespace
}  // namespace er
