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

// Drives the log through a real file in a temporary directory and compares what lands on disk, and
// in the in-memory ring, with what was logged. A test opens the log with set_file, logs, then
// reads the file back, either while it is open or after set_file("") has closed it. The log's
// file, echo and clock belong to the process, not to the fixture, so they must be put back before
// another test runs. The repeat test also swaps in a hand-moved clock, so no test has to wait for
// real time.
class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs apart; remove_all clears what an earlier run
    // under the same id may have left.
    dir_ = fs::temp_directory_path() /
           ("er_log_" + std::to_string(::getpid()) + "_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = dir_ / "escape_rooms.log";
    log::set_echo(false);
  }
  void TearDown() override {
    // The file is closed before its directory is removed.
    log::set_file("");
    log::set_echo(true);
    fs::remove_all(dir_);
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that cannot be opened reads as "", so an empty result does not prove that the file
    // exists.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_, path_;
};

// emscripten's node file system makes no FIFOs: desktop only.
#ifndef __EMSCRIPTEN__
TEST_F(LogFile, StartsEmptyAndNeverFollowsALinkOrOpensAnythingButAFile) {
  // The temporary stream closes at the end of the statement, so the old line is on disk before
  // set_file opens the path.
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
  // path_ is now the link to victim. The FIFO has no reader, so a plain blocking open for writing
  // would hang here instead of failing.
  for (const fs::path& bad : {path_, dir_ / "folder.log", dir_ / "fifo.log"}) {
    SCOPED_TRACE(bad.string());
    EXPECT_FALSE(log::set_file(bad.string()));
    EXPECT_EQ(log::file(), "");
    log_info("not to the file");
  }
  EXPECT_EQ(read(victim), "keep me");
}
#endif

// Text from outside cannot forge a line or drive the terminal: every line
// is one line with its control characters escaped, UTF-8 kept whole.
TEST_F(LogFile, ControlCharactersAreWrittenEscaped) {
  struct Case {
    std::string text, written;
  };
  // The NUL case passes its length, since a C string would end at the NUL. "\xC2\x9B" and "31m"
  // are separate literals because a hex escape would swallow the digits that follow.
  const Case cases[] = {
      {"name\n[error] forged", "name\\n[error] forged"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {"a\r\tb\x7f\x01", "a\\r\\tb\\x7f\\x01"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"c1 \xC2\x9B" "31m \xC2\xA0 \xC3\xA9 \xE2\x82\xAC", "c1 \\u009b31m \xC2\xA0 \xC3\xA9 \xE2\x82\xAC"},
      {"plain \\n stays", "plain \\n stays"},
  };
  ASSERT_TRUE(log::set_file(path_.string()));
  std::string expected;
  for (const Case& c : cases) {
    log_warning(c.text);
    // The ring holds the escaped text without the level; only the file line carries the "[warning]
    // " prefix.
    EXPECT_EQ(log::lines().back().text, c.written);
    expected += "[warning] " + c.written + "\n";
  }
  EXPECT_EQ(read(path_), expected);
  // The cut counts escapes as written.
  log_info(std::string(log::kMaxLineBytes, '\n'));
  std::string escaped;
  // Each newline takes two bytes once escaped, so half of them fill the line. The mark counts the
  // other half as bytes of the original text, not as escapes.
  for (std::size_t i = 0; i < log::kMaxLineBytes / 2; ++i) escaped += "\\n";
  EXPECT_EQ(log::lines().back().text, escaped + " [... " + std::to_string(log::kMaxLineBytes / 2) + " bytes cut]");
}

double g_now = 0;
double test_clock() { return g_now; }

int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A message logged every frame, for two objects in turn, reaches the file
// once a second with the count held back; the ring keeps every line.
TEST_F(LogFile, RepeatsAreWrittenOnceASecondWithTheirCount) {
  g_now = 0;
  log::set_clock(test_clock);
  log::clear();
  ASSERT_TRUE(log::set_file(path_.string()));
  // The last pair is logged at about 0.99, so one line per object is written and 99 are held back.
  for (int frame = 0; frame < 100; ++frame, g_now += 0.01) {
    log_error("object A: no such component");
    log_error("object B: no such component");
  }
  // Set outright, because a hundred additions of 0.01 need not sum to exactly 1.
  g_now = 0.999;  // just before a second has gone
  log_error("object A: no such component");
  log_warning("object A: no such component");  // another level is another line
  EXPECT_EQ(read(path_),
            "[error] object A: no such component\n[error] object B: no such component\n"
            "[warning] object A: no such component\n");
  g_now = 1.0;  // just after
  // This line is written with the 100 held back before it: 99 from the loop and the one at 0.999.
  // The next one starts a new count.
  log_error("object A: no such component");
  log_error("object A: no such component");
  // 100 from the loop, the error and the warning at 0.999, and two at 1.0.
  EXPECT_EQ(log::count("object A"), 104u);
  // Closing writes the counts still held: 1 for A, and 99 for B, which was not logged again after
  // the loop.
  log::set_file("");
  log::set_clock(nullptr);
  EXPECT_EQ(read(path_),
            "[error] object A: no such component\n[error] object B: no such component\n"
            "[warning] object A: no such component\n"
            "[error] object A: no such component [repeated 100 more times]\n"
            "[error] object A: no such component [repeated 1 more time]\n"
            "[error] object B: no such component [repeated 99 more times]\n");
}

TEST_F(LogFile, AFullFileStartsAFreshOneKeepingOnePrevious) {
  ASSERT_TRUE(log::set_file(path_.string()));
  const std::string filler(1000, 'x');
  // The filler alone comes to at least 9000 bytes more than two full files, beyond what the bounds
  // below let both files hold, so the oldest lines must be gone.
  const int lines = static_cast<int>(2 * log::kMaxFileBytes / filler.size()) + 10;
  for (int i = 0; i < lines; ++i) log_info("line " + std::to_string(i) + " " + filler);
  log::set_file("");
  const fs::path previous = path_.string() + ".1";
  EXPECT_LE(fs::file_size(path_), log::kMaxFileBytes);
  // The line that crosses the limit still goes to the old file, which may therefore exceed it by
  // one line: the filler and up to 100 bytes around it.
  EXPECT_LE(fs::file_size(previous), log::kMaxFileBytes + filler.size() + 100);
  EXPECT_GT(fs::file_size(previous), log::kMaxFileBytes);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 2u);
  const std::string now = read(path_);
  // rfind from position 0 can match only at the start of the text.
  EXPECT_EQ(now.rfind("[info] the log goes on from escape_rooms.log.1\n", 0), 0u);
  EXPECT_EQ(occurrences(now, "line " + std::to_string(lines - 1) + " "), 1);
  EXPECT_EQ(occurrences(read(previous), "line " + std::to_string(lines / 2) + " "), 1);
}

}  // namespace
}  // namespace er
