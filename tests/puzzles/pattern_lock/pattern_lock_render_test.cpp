// What a player sees of a drawing lock's stroke: its line textured by the
// line texture animator, drawn offscreen, changing with the animator's frames
// where the line is and nowhere else.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/backends/sdl/sdl_render.h"
#include "platform/draw/effects.h"
#include "platform/draw/render.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "puzzles/pattern_lock/pattern_lock.h"
#include "tests/puzzles/view_scene.h"

namespace er::test {
namespace {

class PatternLockDrawn : public KindView<register_pattern_lock_components> {
 protected:
  void SetUp() override {
    KindView::SetUp();
    auto b = SdlRenderBackend::create_offscreen(1280, 640);
    ASSERT_NE(b, nullptr);
    h.world().service<Renderer>().set_backend(std::move(b));
  }
  GameObject* dot(int n) { return h.world().find_path(std::string(kBoard) + "/b" + std::to_string(n)); }
  // The target's pixel of a world point (the image's rows go down).
  Vec2 pixel(Vec3 w) const {
    const Vec3 s = Camera::main()->world_to_screen(w);
    return {s.x, 640.0f - s.y};
  }
  PixelImage frame() {
    PixelImage img;
    EXPECT_TRUE(h.world().service<Renderer>().read_pixels("", img));
    return img;
  }
};

TEST_F(PatternLockDrawn, TheAnimatorsFramesShowOnTheStrokesLine) {
  open_copy("Pattern_Lock_G5_L15");
  ASSERT_FALSE(HasFatalFailure());
  // A stroke from b1 held over b2: b1's line runs between the two dots.
  auto& input = h.world().service<Input>();
  const Vec2 from = pixel(dot(1)->position()), to = pixel(dot(2)->position());
  const auto screen = [](Vec2 p) { return Vec2{p.x, 640.0f - p.y}; };
  input.press(screen(from));
  h.step();
  input.move_to(screen(to));
  h.step(2);
  LineRenderer* line = dot(1)->get_component<LineRenderer>();
  ASSERT_NE(line, nullptr);
  ASSERT_GE(line->position_count(), 2);
  ASSERT_NE(line->get_position(0), line->get_position(1));

  const auto frame_after_a_texture_change = [&] {
    const int changes = line->texture_changes();
    for (int i = 0; i < 30 && line->texture_changes() == changes; ++i) h.step();
    EXPECT_GT(line->texture_changes(), changes);
    return std::pair(line->texture, frame());
  };
  const auto [texture_a, a] = frame_after_a_texture_change();
  const auto [texture_b, b] = frame_after_a_texture_change();
  ASSERT_NE(texture_a, texture_b);

  // Every changed pixel lies on the line: within its width of the segment's box.
  const float margin = 30;
  const float left = std::min(from.x, to.x) - margin, right = std::max(from.x, to.x) + margin;
  const float top = std::min(from.y, to.y) - margin, bottom = std::max(from.y, to.y) + margin;
  int changed = 0, outside = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const Color p = a.at(x, y), q = b.at(x, y);
      if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) < 2.0f / 255) continue;
      ++changed;
      if (x < left || x > right || y < top || y > bottom) ++outside;
    }
  EXPECT_GT(changed, 100) << texture_a << " and " << texture_b << " look the same";
  EXPECT_EQ(outside, 0) << "of " << changed << " changed pixels";
}

}  // namespace
}  // namespace er::test
