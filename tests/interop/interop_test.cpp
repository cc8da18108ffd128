// Both save records between our reader and writer and the .NET binary
// formatter of mono, and the savefile tool on the same files.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/files/atomic_file.h"
#include "platform/files/json_record.h"
#include "platform/files/save_records.h"
#include "tests/interop/samples.h"

namespace er {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The library name of the C# program's classes.
constexpr std::string_view kNetLibrary = "save_interop, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// What a finished command left behind; the code stays -1 when it never started or did not exit
// normally.
struct Result {
  int code = -1;
  std::string output;  // stdout and stderr
};

// Runs a shell command to its end. Both output streams come back in one string, so tests can
// search messages wherever they were printed. The pipe is drained before pclose waits for the exit
// status; waiting first could block on a child with a full pipe. A child ended by a signal has no
// exit code and gives -1.
Result run(const std::string& command) {
  Result r;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Single quotes keep spaces and other shell characters in a path literal; the path itself must
// hold no single quote.
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// A failed read is recorded without ending the test, and the caller then goes on with whatever
// bytes were read.
Bytes read(const fs::path& p) {
  Bytes b;
  std::string error;
  EXPECT_EQ(files::read_all(p, b, error), files::ReadStatus::Ok) << p << ": " << error;
  return b;
}

class Interop : public ::testing::Test {
 protected:
  // Each test works in a folder named after itself, emptied first so that files of an earlier run
  // can't be counted or compared. A failure here keeps the test body from running.
  void SetUp() override {
    if (::access(ER_MONO, X_OK) != 0)
      FAIL() << "mono is missing (" << ER_MONO << "): run tools/install-deps.sh to install mono-runtime";
    dir_ = fs::path(ER_WORK_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  Result net(const std::string& args) { return run(std::string(ER_MONO) + " " + quoted(ER_INTEROP_EXE) + " " + args); }
  Result savefile(const std::string& args) { return run(quoted(ER_SAVEFILE) + " " + args); }
  // Has the C# program write its samples as net_<name>.bin into the test's folder. The ASSERT
  // returns from this helper only, so a test that calls it goes on after a failure.
  void net_write() {
    const Result r = net("write " + quoted(dir_));
    ASSERT_EQ(r.code, 0) << r.output;
  }
  // Matches the file count as well as the zero differences, so a file the checker passed over
  // fails the test too. The count covers the files our side wrote, even when net_ files lie in the
  // same folder.
  void expect_net_check(std::size_t files) {
    const Result r = net("check " + quoted(dir_));
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("checked " + std::to_string(files) + " files, 0 differences"), std::string::npos)
        << r.output;
  }
  // The word the savefile tool's write command takes for this record's type.
  static const char* kind(const save::AnyRecord& r) {
    return std::holds_alternative<save::GlobalSaveData>(r) ? "level" : "app";
  }
  fs::path dir_;
};

// Reading is tested by comparing records, writing by comparing whole streams.
TEST_F(Interop, NetFilesLoadWithEveryMemberEqualAndWeWriteTheSameBytes) {
  net_write();
  for (const auto& [name, sample] : interop::samples()) {
    const Bytes net_bytes = read(dir_ / ("net_" + name + ".bin"));
    save::AnyRecord got;
    std::string error;
    ASSERT_TRUE(save::decode_any(net_bytes, got, error)) << name << ": " << error;
    EXPECT_TRUE(got == sample.record) << name;
    if (sample.has_null_string) continue;  // we write "" where .NET had null
    Bytes ours;
    // The class library's name is passed in because it is part of the stream; our own default name
    // would make the bytes differ from those of the C# program.
    std::visit([&](const auto& r) { save::encode(r, ours, kNetLibrary); }, sample.record);
    EXPECT_TRUE(ours == net_bytes) << name << ": our stream differs from the .NET formatter's";
  }
}

// save::save is expected to write every sample, including level_odd, which the savefile tool
// refuses in the next test.
TEST_F(Interop, OurFilesLoadInNetWithEveryMemberEqual) {
  for (const auto& [name, sample] : interop::samples())
    std::visit([&](const auto& r) { ASSERT_TRUE(save::save(dir_ / ("our_" + name + ".bin"), r)); }, sample.record);
  // Under another library name the classes still load.
  Bytes other;
  // samples() builds a new map on each call, and this one lives until the end of the statement,
  // long enough for encode to read the record from it.
  save::encode(std::get<save::GlobalSaveData>(interop::samples()["level_filled"].record), other,
               "Other.Game, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null");
  std::string error;
  ASSERT_TRUE(files::write_atomic(dir_ / "our_level_filled_other_library.bin", other, error)) << error;
  // Six samples and the copy under another library name make seven files.
  expect_net_check(interop::samples().size() + 1);
}

TEST_F(Interop, SavefileDumpsNetFilesAndWritesFilesNetLoads) {
  net_write();
  std::size_t written = 0;
  for (const auto& [name, sample] : interop::samples()) {
    const fs::path json = dir_ / (name + ".json");
    const Result dump = savefile("dump " + quoted(dir_ / ("net_" + name + ".bin")));
    ASSERT_EQ(dump.code, 0) << name << ": " << dump.output;
    const auto j = json_record::Json::parse(dump.output);
    const auto want = std::visit([](const auto& r) { return json_record::to_json(r); }, sample.record);
    EXPECT_EQ(j, want) << name;
    EXPECT_EQ(j.begin().key(), want.begin().key()) << name;  // ordered like the class
    // The unnamed stream closes at the end of the statement, so the JSON is on disk before the
    // tool opens it.
    std::ofstream(json) << dump.output;
    const Result write = savefile(std::string("write ") + kind(sample.record) + " " + quoted(json) + " " +
                               quoted(dir_ / ("our_" + name + ".bin")));
    // A record the game would not take is not written.
    std::string misfit;
    // The same check run here predicts the tool's answer: exit code 0 if the record fits,
    // otherwise 1 with the text of misfit in its output.
    const bool takes = std::visit([&](const auto& r) { return save::check(r, misfit); }, sample.record);
    EXPECT_EQ(write.code, takes ? 0 : 1) << name << ": " << write.output;
    if (!takes) {
      EXPECT_NE(write.output.find(misfit), std::string::npos) << name << ": " << write.output;
    }
    written += takes ? 1 : 0;
  }
  EXPECT_EQ(written, interop::samples().size() - 1);  // all but level_odd
  expect_net_check(written);
}

// No .NET here: a saved file goes through JSON and back, and must match byte for byte. Records
// that fail the check are skipped, since the tool would refuse to write them.
TEST_F(Interop, SavefileDumpThenWriteGivesBackTheGamesBytes) {
  for (const auto& [name, sample] : interop::samples()) {
    std::string misfit;
    if (!std::visit([&](const auto& r) { return save::check(r, misfit); }, sample.record)) continue;
    const fs::path file = dir_ / (name + ".txt");
    std::visit([&](const auto& r) { ASSERT_TRUE(save::save(file, r)); }, sample.record);
    const Result dump = savefile("dump " + quoted(file));
    ASSERT_EQ(dump.code, 0) << name << ": " << dump.output;
    std::ofstream(dir_ / (name + ".json")) << dump.output;
    const Result write = savefile(std::string("write ") + kind(sample.record) + " " + quoted(dir_ / (name + ".json")) +
                                  " " + quoted(dir_ / (name + ".again")));
    ASSERT_EQ(write.code, 0) << name << ": " << write.output;
    EXPECT_TRUE(read(dir_ / (name + ".again")) == read(file)) << name;
  }
}

TEST_F(Interop, SavefileReportsBadInputOnOneLine) {
  net_write();
  Bytes cut = read(dir_ / "net_level_filled.bin");
  // One byte short is enough: everything before the end is still well formed, so the reader must
  // notice the missing end itself.
  cut.resize(cut.size() - 1);
  std::string error;
  ASSERT_TRUE(files::write_atomic(dir_ / "cut.bin", cut, error));
  std::ofstream(dir_ / "bad.json") << "{\"Coin\": \"many\"}";
  std::ofstream(dir_ / "partial.json") << "{\"Coin\": 5}";
  std::ofstream(dir_ / "typo.json") << "{\"coin\": 5}";
  std::ofstream(dir_ / "app.json") << "{\"recent_games_arr\": [], \"Coins\": 5}";
  std::ofstream(dir_ / "short.json") << "{\"hit_arr\": [true, false]}";
  std::ofstream(dir_ / "null_item.json") << "{\"inv_arr\": [3, null]}";
  // 1e39 is valid JSON and fits a double, but is above the largest 32-bit float, about 3.4e38.
  std::ofstream(dir_ / "huge.json") << "{\"gameTime\": 1e39}";
  struct Case {
    std::string args;
    int code;
    std::string fragment;
  };
  // Exit code 1 stands for input or output that failed, 2 for a wrong command line. Some files
  // serve twice: bad.json is no stream when dumped and has a wrong member type when written.
  // partial.json is good input, so its first case fails only because the folder "no" does not
  // exist.
  const std::vector<Case> cases = {
      {"dump " + quoted(dir_ / "cut.bin"), 1, "the stream ends early"},
      {"dump " + quoted(dir_ / "missing.bin"), 1, "no such file"},
      {"dump " + quoted(dir_ / "bad.json"), 1, "not a serialization stream"},
      {"write level " + quoted(dir_ / "bad.json") + " " + quoted(dir_ / "x.bin"), 1, "Coin is not a 32-bit integer"},
      {"write app " + quoted(dir_ / "cut.bin") + " " + quoted(dir_ / "x.bin"), 1, "not valid JSON"},
      {"write level " + quoted(dir_ / "partial.json") + " " + quoted(dir_ / "no/x.bin"), 1, "cannot create"},
      {"write level " + quoted(dir_ / "typo.json") + " " + quoted(dir_ / "x.bin"), 1, "unknown member coin"},
      {"write level " + quoted(dir_ / "app.json") + " " + quoted(dir_ / "x.bin"), 1, "unknown member recent_games_arr"},
      {"write level " + quoted(dir_ / "short.json") + " " + quoted(dir_ / "x.bin"), 1, "hit_arr holds 2 flags, not 315"},
      {"write level " + quoted(dir_ / "null_item.json") + " " + quoted(dir_ / "x.bin"), 1,
       "inv_arr entry 1 is not a number"},
      {"write level " + quoted(dir_ / "huge.json") + " " + quoted(dir_ / "x.bin"), 1,
       "gameTime is not a finite 32-bit number"},
      {"write other " + quoted(dir_ / "partial.json") + " " + quoted(dir_ / "x.bin"), 2, "usage"},
      {"", 2, "usage"},
  };
  for (const Case& c : cases) {
    const Result r = savefile(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << ": " << r.output;
    EXPECT_NE(r.output.find(c.fragment), std::string::npos) << c.args << ": " << r.output;
    // Exactly one newline means one complete line of message, with no second line after it.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << c.args << ": " << r.output;
  }
  // The refused writes aimed at x.bin, and none may leave a file there, not even an empty one.
  EXPECT_FALSE(fs::exists(dir_ / "x.bin"));

  // Missing members take the defaults of a new record.
  ASSERT_EQ(savefile("write level " + quoted(dir_ / "partial.json") + " " + quoted(dir_ / "p.bin")).code, 0);
  // Only Coin was in the JSON, so the loaded record must equal a new one with Coin set to 5.
  save::GlobalSaveData r;
  ASSERT_EQ(save::load(dir_ / "p.bin", r), save::LoadResult::Loaded);
  save::GlobalSaveData want;
  want.Coin = 5;
  EXPECT_EQ(r, want);
}

}  // namespace
}  // namespace er
