#pragma once
// A headless world with the online services opened on a fresh data folder,
// answering in the next frame unless a test sets a latency.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>
#include <memory>
#include <thread>

#include "platform/headless.h"
#include "platform/services/auth.h"
#include "platform/services/online.h"
#include "tests/support/wall_wait.h"

namespace er::services {

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("er_services_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    settings_.latency = {0, 0};
    restart();
  }
  void TearDown() override {
    h_.reset();
    Device::set_platform(PlatformKind::Desktop);
    Clock::set_time_zone("");
    std::filesystem::remove_all(dir_);
  }

  // A new run of the program on the same data folder.
  void restart() {
    h_.reset();
    h_ = std::make_unique<Headless>();
    ASSERT_TRUE(online().open(dir_, settings_));
  }
  World& world() { return h_->world(); }
  Online& online() { return world().service<Online>(); }
  Requests& requests() { return online().requests(); }
  Device& device() { return online().device(); }
  void step(int frames = 1) { h_->step(frames); }

  // Steps until the task is answered; threads get real time (several
  // seconds at most).
  template <class T>
  Result<T> finish(const Task<T>& t) {
    er::test::step_until([&t] { return t.done(); }, [this] { step(); });
    EXPECT_TRUE(t.done()) << "no answer";
    if (!t.done()) throw std::runtime_error("no answer");
    return t.result();
  }

  // Initialised and signed in as a new anonymous player.
  void sign_in() {
    ASSERT_TRUE(finish(online().initialize()).ok());
    ASSERT_TRUE(finish(online().auth().sign_in_anonymously()).ok());
  }

  std::filesystem::path dir_;
  Settings settings_;
  std::unique_ptr<Headless> h_;
};

}  // namespace er::services
