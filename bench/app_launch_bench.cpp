// The app's launch, headless: the boot scene to the home page, with the
// online services' stand-ins answering at once. A returning player: the data
// folder holds the save file, the signed-in session and the cached main scene.
// The frames run as fast as they go, so the time is the program's own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "level/hub/app_link.h"
#include "level/hub/data_folder.h"
#include "level/register.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/files/content_files.h"
#include "platform/headless.h"
#include "platform/services/online.h"
#include "puzzles/register_all.h"
#include "shell/register.h"
#include "tests/support/source_dirs.h"

namespace {

namespace fs = std::filesystem;

// One launch; the frames it took to show the home page, or -1. With `wrong`,
// what keeps it from being the home page of a returning player, if anything.
int launch(const fs::path& dir, bool real_time, std::string* wrong = nullptr) {
  er::set_app_link(nullptr);
  er::reset_level_program_state();
  er::reset_shell_program_state();
  auto h = std::make_unique<er::Headless>(1280, 640, 1.0f / 60.0f);
  er::set_content_root(er::test::content_dir());
  er::services::Settings settings;
  settings.latency = {0, 0};
  if (!h->world().service<er::services::Online>().open(dir, settings)) return -1;
  if (!h->load(er::test::content_dir() + "/scenes/boot.json")) return -1;
  for (int frame = 0; frame < 3000; ++frame) {
    er::GameObject* home = h->world().find_path("Canvas/Home");
    if (home && home->active_in_hierarchy()) {
      er::GameObject* loader = h->world().find_path("Canvas/Loader");
      if (wrong && loader && loader->active_in_hierarchy()) *wrong = "the loader covers the home page";
      return frame;
    }
    h->step();
    // Only the first launch downloads the main scene, on a thread of its own.
    if (real_time) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return -1;
}

void BM_LaunchToHomePage(benchmark::State& state) {
  er::log::set_echo(false);
  er::register_level_components();
  er::register_puzzle_components();
  er::register_shell_components();
  const fs::path dir = fs::temp_directory_path() / ("app_launch_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  er::set_persistent_data_folder(dir.string());
  std::string wrong;
  if (launch(dir, true) < 0) wrong = "the first launch did not reach the home page";
  // A returning player's launch: the save file, the session and the main
  // scene are in the data folder.
  else if (!fs::exists(dir / "Wyndmere.txt")) wrong = "the first launch left no save file";
  else if (launch(dir, false, &wrong) < 0) wrong = "the second launch did not reach the home page";
  if (!wrong.empty()) state.SkipWithError(wrong.c_str());
  int frames = 0;
  for (auto _ : state) {
    frames = launch(dir, false);
    if (frames < 0) {
      state.SkipWithError("the home page did not open");
      break;
    }
  }
  state.counters["frames"] = frames;
  er::set_app_link(nullptr);
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_LaunchToHomePage)->Unit(benchmark::kMillisecond);

}  // namespace
