// Whole-file writes through a temporary file and rename, and the save
// writer thread that makes them off the frame's thread.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/files/atomic_file.h"
#include "platform/files/save_writer.h"

namespace er {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("er_atomic_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = dir_ / "save.txt";
  }
  void TearDown() override { fs::remove_all(dir_); }
  Bytes content() { return content_of(path_); }
  std::vector<std::string> names() {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dir_)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }
  // A file of `text` last written `age` ago.
  void put(const std::string& name, const std::string& text, std::chrono::seconds age) {
    std::ofstream(dir_ / name) << text;
    fs::last_write_time(dir_ / name, fs::file_time_type::clock::now() - age);
  }
  Bytes content_of(const fs::path& p) {
    Bytes out;
    std::string error;
    EXPECT_EQ(files::read_all(p, out, error), files::ReadStatus::Ok) << error;
    return out;
  }
  // A content of `size` bytes, each `mark`.
  static Bytes filled_with(std::size_t size, int mark) { return Bytes(size, static_cast<std::uint8_t>(mark)); }
  fs::path dir_, path_;
};

TEST_F(AtomicFile, ReplacesTheWholeFileAndLeavesNothingBeside) {
  std::string error;
  Bytes out;
  EXPECT_EQ(files::read_all(path_, out, error), files::ReadStatus::Missing);
  ASSERT_TRUE(files::write_atomic(path_, Bytes(5000, 7), error)) << error;
  ASSERT_TRUE(files::write_atomic(path_, Bytes{1, 2, 3}, error)) << error;
  EXPECT_EQ(content(), (Bytes{1, 2, 3}));
  EXPECT_EQ(names(), std::vector<std::string>{"save.txt"});
  ASSERT_TRUE(files::write_atomic(path_, Bytes{}, error)) << error;
  EXPECT_TRUE(content().empty());
}

TEST_F(AtomicFile, PiecesTakeThePlaceOnlyWhenCommitted) {
  std::string error;
  ASSERT_TRUE(files::write_atomic(path_, Bytes{9}, error)) << error;
  {
    files::AtomicFile unfinished(path_);
    ASSERT_TRUE(unfinished.write("half"));
    EXPECT_EQ(names().size(), 2u);  // the temporary beside it
  }
  EXPECT_EQ(content(), Bytes{9});
  EXPECT_EQ(names(), std::vector<std::string>{"save.txt"});

  files::AtomicFile whole(path_, 0600);
  ASSERT_TRUE(whole.write("one ") && whole.write("two"));
  ASSERT_TRUE(whole.commit()) << whole.error();
  EXPECT_EQ(content(), (Bytes{'o', 'n', 'e', ' ', 't', 'w', 'o'}));
  EXPECT_EQ(names(), std::vector<std::string>{"save.txt"});
#ifndef __EMSCRIPTEN__  // node's file system keeps no modes
  struct stat st {};
  ASSERT_EQ(::stat(path_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
#endif
  EXPECT_FALSE(whole.write("more"));

  files::AtomicFile nowhere(dir_ / "missing" / "save.txt");
  EXPECT_FALSE(nowhere.ok());
  EXPECT_FALSE(nowhere.write("x") || nowhere.commit());
  EXPECT_NE(nowhere.error().find("cannot create"), std::string::npos);
}

// emscripten's node file system (3.1.6) makes no FIFOs, and the ages these
// tests give files do not come through it: desktop only.
#ifndef __EMSCRIPTEN__
TEST_F(AtomicFile, TemporaryFilesNeverFollowLinksAndStaleOnesAreCleanedUp) {
  // A link where older builds put their temporary file, aimed at another file.
  std::ofstream(dir_ / "victim") << "keep me";
  fs::create_symlink(dir_ / "victim", dir_ / "save.txt.tmp");
  const auto hours = std::chrono::hours(2);
  put("save.txt.tmp.Ab12Cd", "crashed writer", hours);  // ours, stale
  put("save.txt.tmp.Zz99zz", "live writer", std::chrono::seconds(0));
  put("save.txt.tmp.toolong", "not ours", hours);
  put("save.txt.tmp.a-b_cd", "not ours", hours);
  put("other.txt.tmp.Ab12Cd", "another file's", hours);
  std::string error;
  ASSERT_TRUE(files::write_atomic(path_, Bytes{4, 5}, error)) << error;
  EXPECT_EQ(content(), (Bytes{4, 5}));
  EXPECT_FALSE(fs::is_symlink(path_));
  std::ifstream victim(dir_ / "victim");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "keep me");
  EXPECT_EQ(names(), (std::vector<std::string>{"other.txt.tmp.Ab12Cd", "save.txt", "save.txt.tmp", "save.txt.tmp.Zz99zz",
                                               "save.txt.tmp.a-b_cd", "save.txt.tmp.toolong", "victim"}));
  // A stale temporary of the old fixed name goes too, once it is a plain file.
  fs::remove(dir_ / "save.txt.tmp");
  put("save.txt.tmp", "crashed old writer", hours);
  ASSERT_TRUE(files::write_atomic(path_, Bytes{6}, error)) << error;
  EXPECT_FALSE(fs::exists(dir_ / "save.txt.tmp"));
}
#endif

#ifndef __EMSCRIPTEN__  // these fork a writer process: desktop only
TEST_F(AtomicFile, AFailedWriteKeepsTheOldFile) {
  std::string error;
  ASSERT_TRUE(files::write_atomic(path_, Bytes(100, 1), error)) << error;
  // The process may write no more than 1000 bytes to any file: the write of
  // the new content fails halfway, as on a full disk, and the limit's signal
  // does not end the process.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string e;
    const bool ok = files::write_atomic(path_, Bytes(50000, 2), e);
    _exit(ok ? 0 : e.find("cannot write") != std::string::npos ? 3 : 4);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(content(), Bytes(100, 1));
  EXPECT_EQ(names(), std::vector<std::string>{"save.txt"});

  EXPECT_FALSE(files::write_atomic(dir_ / "no" / "such.txt", Bytes{1}, error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  fs::create_directory(dir_ / "taken");
  EXPECT_FALSE(files::write_atomic(dir_ / "taken", Bytes{1}, error));
  EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
  EXPECT_EQ(names(), (std::vector<std::string>{"save.txt", "taken"}));
}

// A writer killed mid-write leaves its temporary; the next write removes it at
// once, as its process is gone, while a live process's temporary stays.
TEST_F(AtomicFile, ATemporaryOfAKilledWriterGoesAtTheNextWrite) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    files::AtomicFile file(path_);
    file.write(std::string_view("half a save"));
    ::kill(::getpid(), SIGKILL);
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(names().size(), 1u) << "the killed writer's temporary";
  const std::string live = "save.txt.tmp." + std::to_string(::getpid()) + ".Ab12Cd";
  put(live, "this process, writing", std::chrono::seconds(0));
  put("save.txt.tmp.Zz99zz", "a writer the name does not tell", std::chrono::seconds(0));
  std::string error;
  ASSERT_TRUE(files::write_atomic(path_, Bytes{1}, error)) << error;
  EXPECT_EQ(names(), (std::vector<std::string>{"save.txt", live, "save.txt.tmp.Zz99zz"}));
}

TEST_F(AtomicFile, TwoWriterProcessesNeverTearTheFile) {
  // Each writer writes its own byte over the whole file, again and again;
  // meanwhile every read must see one writer's whole content.
  constexpr int kWrites = 300;
  constexpr std::size_t kSize = 20000;
  std::vector<pid_t> writers;
  for (std::uint8_t mark : {std::uint8_t{'a'}, std::uint8_t{'b'}}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string e;
      int failed = 0;
      for (int i = 0; i < kWrites; ++i) failed += files::write_atomic(path_, Bytes(kSize, mark), e) ? 0 : 1;
      _exit(failed ? 1 : 0);
    }
    writers.push_back(child);
  }
  int torn = 0, reads = 0;
  std::vector<int> status(writers.size(), -1);
  while (std::count(status.begin(), status.end(), -1) > 0) {
    Bytes b;
    std::string error;
    if (files::read_all(path_, b, error) == files::ReadStatus::Ok) {
      ++reads;
      if (b.size() != kSize || std::count(b.begin(), b.end(), b[0]) != static_cast<long>(kSize)) ++torn;
    }
    for (std::size_t i = 0; i < writers.size(); ++i)
      if (status[i] == -1 && waitpid(writers[i], &status[i], WNOHANG) != writers[i]) status[i] = -1;
  }
  for (int st : status) EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "a writer failed a write";
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  const Bytes last = content();
  EXPECT_TRUE(last == Bytes(kSize, 'a') || last == Bytes(kSize, 'b'));
  EXPECT_EQ(names(), std::vector<std::string>{"save.txt"});
}
#endif  // forking tests

#ifndef __EMSCRIPTEN__  // FIFOs: see above
TEST_F(AtomicFile, ReadTakesOnlyRegularFilesAndNeverBlocks) {
  Bytes out;
  std::string error;
  EXPECT_EQ(files::read_all(dir_, out, error), files::ReadStatus::Failed);
  EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  alarm(20);  // a read that waits for a writer would hang here
  EXPECT_EQ(files::read_all(dir_ / "fifo", out, error), files::ReadStatus::Failed);
  alarm(0);
  EXPECT_NE(error.find("fifo is not a regular file"), std::string::npos) << error;
  ASSERT_TRUE(files::write_atomic(path_, Bytes(65, 0), error));
  EXPECT_EQ(files::read_all(path_, out, error, 64), files::ReadStatus::Failed);
  EXPECT_NE(error.find("save.txt is too large"), std::string::npos) << error;
  EXPECT_EQ(error.find(dir_.string()), std::string::npos) << error;  // the file's name, not its folder
  EXPECT_EQ(files::read_all(path_, out, error, 65), files::ReadStatus::Ok);
}
#endif

// Saves handed to the world's writer thread.
TEST_F(AtomicFile, SaveWriterTheNewestContentOfEachPathIsOnDiskAfterAFlush) {
  log::clear();
  World w;
  auto& writer = w.service<files::SaveWriter>();
  const fs::path b = dir_ / "new" / "b.txt";
  // Handed over far faster than a file is written and flushed to disk:
  // those overtaken while waiting are never written.
  constexpr int kSaves = 200;
  for (int i = 0; i < kSaves; ++i) writer.write(path_, filled_with(20000 + static_cast<std::size_t>(i), i));
  writer.write(b, filled_with(10, 'b'));
  EXPECT_TRUE(writer.flush());
  EXPECT_EQ(content(), filled_with(20000 + kSaves - 1, kSaves - 1));
  EXPECT_EQ(content_of(b), filled_with(10, 'b'));  // its folder made
  EXPECT_EQ(names(), (std::vector<std::string>{"new", "save.txt"}));
  const auto counts = writer.counts();
  EXPECT_EQ(counts.written + counts.superseded, kSaves + 1u);
#ifndef __EMSCRIPTEN__  // the browser build writes each at once
  EXPECT_GT(counts.superseded, 0u);
#endif
  EXPECT_FALSE(log::contains("cannot save", LogLevel::Error));
}

TEST_F(AtomicFile, SaveWriterAFailedWriteIsLoggedOnTheFlushingThreadAndKeepsTheOldFile) {
  log::clear();
  World w;
  auto& writer = w.service<files::SaveWriter>();
  writer.write(path_, filled_with(100, 1));
  ASSERT_TRUE(writer.flush());
  fs::create_directory(dir_ / "taken");  // a folder where the file would go
  writer.write(dir_ / "taken", filled_with(100, 2));
  writer.write(path_, filled_with(100, 3));
  EXPECT_FALSE(writer.flush());
  EXPECT_TRUE(log::contains("cannot save taken: cannot rename over taken", LogLevel::Error));
  EXPECT_EQ(content(), filled_with(100, 3));
  EXPECT_TRUE(fs::is_directory(dir_ / "taken"));
  EXPECT_EQ(names(), (std::vector<std::string>{"save.txt", "taken"}));
  // Reported once.
  log::clear();
  EXPECT_TRUE(writer.flush());
  EXPECT_FALSE(log::contains("cannot save"));
}

TEST_F(AtomicFile, SaveWriterTheWorldGoesOnlyOnceWhatWasHandedOverIsWritten) {
  {
    World w;
    for (int i = 1; i <= 3; ++i) w.service<files::SaveWriter>().write(path_, filled_with(50000, i));
  }
  EXPECT_EQ(content(), filled_with(50000, 3));
  EXPECT_EQ(names(), std::vector<std::string>{"save.txt"});
}

#ifndef __EMSCRIPTEN__  // forks a writer process: desktop only
TEST_F(AtomicFile, SaveWriterAKillWhileTheThreadWritesLeavesOneWholeFile) {
  constexpr std::size_t kSize = 200000;
  {
    World w;
    w.service<files::SaveWriter>().write(path_, filled_with(kSize, 0));
  }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    World w;
    auto& writer = w.service<files::SaveWriter>();
    for (int i = 1;; i = i % 250 + 1) {
      writer.write(path_, filled_with(kSize, i));
      if (i % 10 == 0) writer.flush();
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const Bytes b = content();
  ASSERT_EQ(b.size(), kSize);
  EXPECT_EQ(std::count(b.begin(), b.end(), b[0]), static_cast<long>(kSize)) << "a torn file";
}
#endif

}  // namespace
}  // namespace er
