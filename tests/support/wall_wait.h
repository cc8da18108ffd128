#pragma once
// Waits of the tests on the services' threads (downloads, HTTP requests),
// bounded by wall time: a loaded machine gets seconds, never a frame count.
#include <chrono>
#include <thread>

#include "platform/headless.h"
#include "platform/services/online.h"

namespace er::test {

// Seconds of wall time a test waits for work on another thread.
inline constexpr double kWallWaitSeconds = 10;

// Runs `step` (a frame or more), pausing `pause` after each for the threads,
// until `done` holds or `seconds` of wall time have passed; gives done().
template <class Done, class Step>
bool step_until(Done&& done, Step&& step, double seconds = kWallWaitSeconds,
                std::chrono::microseconds pause = std::chrono::microseconds(300)) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return done();
    step();
    std::this_thread::sleep_for(pause);
  }
  return true;
}

// Frames of `h`, each after the services' threads are done (at most the
// same wall time), until `done` holds or `seconds` of wall time have passed.
template <class Done>
bool run_until(Headless& h, Done&& done, double seconds = kWallWaitSeconds) {
  return step_until(done, [&h, seconds] {
    services::Online::wait_for_threads(h.world(), seconds);
    h.step();
  }, seconds);
}

}  // namespace er::test
