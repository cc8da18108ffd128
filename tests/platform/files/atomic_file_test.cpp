// Whole-file writes through a temporary file and rename.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/atomic_file.h"

namespace er {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("er_atomic_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = dir_ / "save.txt";
  }
  void TearDown() override { fs::remove_all(dir_); }
  Bytes content() {
    Bytes out;
    std::string error;
    EXPECT_EQ(files::read_all(path_, out, error), files::ReadStatus::Ok) << error;
    return out;
  }
  std::vector<std::string> names() {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dir_)) n.push_back(e.path().filename().string());
    return n;
  }
  fs::path dir_, path_;
};

TEST_F(AtomicFile, ReplacesTheWholeFileAndLeavesNothingBeside) {
  std::string error;
  Bytes out;
  EXPECT_EQ(files::read_all(path_, out, error), files::ReadStatus::Missing);
  ASSERT_TRUE(files::write_atomic(path_, Bytes(5000, 7), error)) << error;
  // A temporary file left by an earlier crash does not get in the way.
  std::ofstream(dir_ / "save.txt.tmp") << "stale";
  ASSERT_TRUE(files::write_atomic(path_, Bytes{1, 2, 3}, error)) << error;
  EXPECT_EQ(content(), (Bytes{1, 2, 3}));
  EXPECT_EQ(names(), std::vector<std::string>{"save.txt"});
  ASSERT_TRUE(files::write_atomic(path_, Bytes{}, error)) << error;
  EXPECT_TRUE(content().empty());
}

TEST_F(AtomicFile, AFailedWriteKeepsTheOldFile) {
  std::string error;
  ASSERT_TRUE(files::write_atomic(path_, Bytes(100, 1), error)) << error;
  // The process may write no more than 1000 bytes to any file: the write of
  // the new content fails halfway, as on a full disk.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string e;
    _exit(files::write_atomic(path_, Bytes(50000, 2), e) ? 0 : e.find("cannot write") != std::string::npos ? 3 : 4);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(content(), Bytes(100, 1));
  EXPECT_EQ(names(), std::vector<std::string>{"save.txt"});

  EXPECT_FALSE(files::write_atomic(dir_ / "no" / "such.txt", Bytes{1}, error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  fs::create_directory(dir_ / "taken");
  EXPECT_FALSE(files::write_atomic(dir_ / "taken", Bytes{1}, error));
  EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir_ / "taken.tmp"));
}

TEST_F(AtomicFile, ReadRefusesDirectoriesAndLargeFiles) {
  Bytes out;
  std::string error;
  EXPECT_EQ(files::read_all(dir_, out, error), files::ReadStatus::Failed);
  ASSERT_TRUE(files::write_atomic(path_, Bytes(65, 0), error));
  EXPECT_EQ(files::read_all(path_, out, error, 64), files::ReadStatus::Failed);
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  EXPECT_EQ(files::read_all(path_, out, error, 65), files::ReadStatus::Ok);
}

}  // namespace
}  // namespace er
