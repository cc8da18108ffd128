// The desktop program's pointer and key reports: held state, and the
// one-frame pressed / released flags.
#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/motion/screen_input.h"

namespace er {
namespace {

TEST(ScreenInput, PressAndReleaseLastOneFrame) {
  Headless h;
  auto& in = h.world().service<ScreenInput>();
  in.feed_pointer({100, 50}, false);
  EXPECT_FALSE(in.pointer().pressed);
  in.feed_pointer({110, 60}, true);
  in.feed_key("back", true);
  EXPECT_TRUE(in.pointer().pressed);
  EXPECT_TRUE(in.key_pressed("back"));
  EXPECT_EQ(in.pointer().position, Vec2(110, 60));
  h.step();
  EXPECT_FALSE(in.pointer().pressed);
  EXPECT_TRUE(in.pointer().down);
  EXPECT_FALSE(in.key_pressed("back"));
  EXPECT_TRUE(in.key_held("back"));
  in.feed_key("back", true);  // still held: not a new press
  EXPECT_FALSE(in.key_pressed("back"));
  in.feed_pointer({120, 70}, false);
  in.feed_key("back", false);
  EXPECT_TRUE(in.pointer().released);
  EXPECT_FALSE(in.key_held("back"));
  h.step();
  EXPECT_FALSE(in.pointer().released);
}

}  // namespace
}  // namespace er
