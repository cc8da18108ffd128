// 300 frames of the demo level's first room, drawn by the null renderer, timed:
// built natively and as wasm for node, so that tools/web-bench.sh can
// compare the two.  demo_frames <content folder> [frames]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/game_components.h"
#include "platform/core/log.h"
#include "platform/files/content_files.h"
#include "platform/headless.h"
#include "platform/motion/screen_input.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: demo_frames <content folder> [frames]\n");
    return 2;
  }
  const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
  er::log::set_echo_level(er::LogLevel::Error);
  er::register_game_components();
  er::set_content_root(argv[1]);
  er::Headless h(1280, 640);
  if (!h.load(std::string(argv[1]) + "/scenes/level_demo.json")) return 1;
  // A tap on Play (screen pixels, y up) leaves the title page for the room.
  auto& in = h.world().service<er::ScreenInput>();
  for (bool down : {true, false}) {
    in.feed_pointer({640, 290}, down);
    h.step(2);
  }
  h.step(60);  // the room's entrance
  const auto start = std::chrono::steady_clock::now();
  h.step(frames);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d frames of the demo level in %.1f ms\n", frames, ms);
  return 0;
}
