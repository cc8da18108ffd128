// Every photo board in its own view scene: its tiles laid out so that each
// shows its own part of the copy's picture at home, a tap area covering each
// tile, then solved by swapping tiles home with taps, with the success steps
// and the hand-over seen.
#include <gtest/gtest.h>

#include <filesystem>

#include "level/hub/property.h"
#include "platform/draw/effects.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "puzzles/photo_swap/photo_swap.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/source_dirs.h"

namespace er::test {
namespace {

std::vector<std::string> copy_names() {
  std::vector<std::string> v;
  for (const auto& c : photo_swap_copies()) v.push_back(c.name);
  return v;
}

class PhotoSwapCopy : public KindViewWithParam<register_photo_swap_components, std::string> {
 protected:
  GameObject* tile(int i) { return part("b" + std::to_string(i)); }
  int val(int i) { return tile(i)->get_component<Property>()->val; }
  void swap(Photo_Swap* b, int x, int y) {
    ASSERT_TRUE(b->move);
    tap_part("b" + std::to_string(x));
    tap_part("b" + std::to_string(y));
    h.run_seconds(0.35f);
  }
};

TEST_P(PhotoSwapCopy, SolvesByTapsInItsOwnScene) {
  const std::string& name = GetParam();
  open_copy(name);
  auto* b = board_as<Photo_Swap>();
  ASSERT_NE(b, nullptr);
  const int n = b->total_objects, rows = n / 5;
  ASSERT_TRUE(std::filesystem::exists(er::test::content_dir() + "/pictures/" + b->swap_image + ".png"))
      << b->swap_image;
  for (int i = 1; i <= n; ++i) {
    SCOPED_TRACE(i);
    const int r = (i - 1) / 5, c = (i - 1) % 5;
    const auto* p = tile(i)->get_component<Property>();
    ASSERT_NE(p, nullptr);
    // Home on the grid, its picture offset so the window shows its own part.
    const Vec3 home{(c - 2) * 100.0f, ((rows - 1) / 2.0f - r) * 100.0f, 0};
    EXPECT_EQ(p->position, home);
    GameObject* bg = tile(i)->find_child("bg");
    EXPECT_EQ(bg->local_position(), (Vec3{-home.x / p->scale.x, -home.y / p->scale.y, 0}));
    EXPECT_EQ(bg->get_component<SpriteRenderer>()->sprite, b->swap_image);
    // The tap area is the tile's window, one grid step wide.
    const Rect box = tile(i)->get_component<BoxCollider2D>()->local_rect();
    EXPECT_FLOAT_EQ(box.w * p->scale.x, 100.0f);
    EXPECT_FLOAT_EQ(box.h * p->scale.y, 100.0f);
  }
  bool swapped = false;
  for (int i = 1; i <= n; ++i) {
    if (val(i) == i) continue;
    int j = 1;
    while (val(j) != i) ++j;
    ASSERT_EQ(log::count("sucesss"), 0u) << "solved early";
    swap(b, i, j);
    swapped = true;
  }
  if (!swapped) {
    swap(b, 1, 2);
    swap(b, 1, 2);
  }
  EXPECT_EQ(log::count("cnt..." + std::to_string(n)), 1u);
  h.run_seconds(1.2f);
  expect_solved_and_handed_over();
}

INSTANTIATE_TEST_SUITE_P(Copies, PhotoSwapCopy, ::testing::ValuesIn(copy_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace er::test
