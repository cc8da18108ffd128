// The log file: how it is opened and what reaches it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/log.h"

namespace er {
namespace {

namespace fs = std::filesystem;

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("er_log_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = dir_ / "escape_rooms.log";
    log::set_echo(false);
  }
  void TearDown() override {
    log::set_file("");
    log::set_echo(true);
    fs::remove_all(dir_);
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_, path_;
};

// emscripten's node file system makes no FIFOs: desktop only.
#ifndef __EMSCRIPTEN__
TEST_F(LogFile, StartsEmptyAndNeverFollowsALinkOrOpensAnythingButAFile) {
  std::ofstream(path_) << "last run\n";
  ASSERT_TRUE(log::set_file(path_.string()));
  log_info("this run");
  EXPECT_EQ(read(path_), "[info] this run\n");

  const fs::path victim = dir_ / "victim";
  std::ofstream(victim) << "keep me";
  log::set_file("");
  fs::remove(path_);
  fs::create_symlink(victim, path_);
  fs::create_directory(dir_ / "folder.log");
  ASSERT_EQ(::mkfifo((dir_ / "fifo.log").c_str(), 0600), 0);
  for (const fs::path& bad : {path_, dir_ / "folder.log", dir_ / "fifo.log"}) {
    SCOPED_TRACE(bad.string());
    EXPECT_FALSE(log::set_file(bad.string()));
    EXPECT_EQ(log::file(), "");
    log_info("not to the file");
  }
  EXPECT_EQ(read(victim), "keep me");
}
#endif

}  // namespace
}  // namespace er
