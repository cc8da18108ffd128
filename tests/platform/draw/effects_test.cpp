// Effect stand-ins keep the state a renderer reads.
#include <gtest/gtest.h>

#include "platform/draw/effects.h"
#include "platform/headless.h"

namespace er {
namespace {

TEST(EffectsTest, LineParticleMaskAndVibrationState) {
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
  h.step(3);
  EXPECT_FALSE(ps->is_playing());
  EXPECT_TRUE(ps->is_alive());
  h.step(2);
  EXPECT_FALSE(ps->is_alive());
  fx->get_component<ParticleSystem>()->call("Play");
  EXPECT_EQ(ps->play_count(), 2);

  auto* line = fx->get_component<LineRenderer>();
  line->set_position_count(4);
  EXPECT_EQ(line->get_position(3), (Vec3{1, 1, 0}));
  line->set_position(2, {5, 0, 0});
  line->set_position(4, {9, 9, 9});
  EXPECT_TRUE(log::contains("point 4 out of range (4 points)", LogLevel::Error));
  EXPECT_EQ(line->positions, (std::vector<Vec3>{{0, 0, 0}, {1, 1, 0}, {5, 0, 0}, {1, 1, 0}}));
  line->set_texture("line_green");
  EXPECT_EQ(line->texture, "line_green");
  EXPECT_EQ(line->texture_changes(), 1);

  auto* mask = fx->get_component<SpriteMask>();
  EXPECT_FALSE(mask->shows(2));
  EXPECT_TRUE(mask->shows(3));
  EXPECT_TRUE(mask->shows(10));
  EXPECT_FALSE(mask->shows(11));

  vibrate();
  vibrate();
  EXPECT_EQ(h.world().service<Vibration>().count(), 2);
}

}  // namespace
}  // namespace er
