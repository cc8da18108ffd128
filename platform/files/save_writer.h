#pragma once
// Save files written off the frame's thread: the caller hands over a file's
// whole new content and goes on; one writer thread per world writes it
// atomically (write_atomic). The browser build has no threads and writes at
// once.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/world.h"

namespace er::files {

class SaveWriter : public Service {
 public:
  explicit SaveWriter(World&) {}
  // Writes what is still handed over, then stops the thread.
  ~SaveWriter() override;
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Hands over the whole new content of `path` (its folder is made when
  // missing). A content of the same path handed over before and not yet
  // being written is dropped: only the newest is written. A failed write is
  // logged on the thread that hands over or flushes next, and leaves the
  // old file as it was.
  void write(std::filesystem::path path, std::vector<std::uint8_t> bytes);
  // Waits until every content handed over is on disk or has failed; false
  // when a write failed since the last flush (logged).
  bool flush();

  // Files written and contents dropped for a newer one, so far.
  struct Counts {
    std::uint64_t written = 0;
    std::uint64_t superseded = 0;
  };
  Counts counts() const;

 private:
  struct Pending {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
  };
  bool start_thread();
  void run();
  // Logs the failures met since (on the calling thread).
  void report_failures();

  mutable std::mutex lock_;
  std::condition_variable work_;   // something handed over, or stop
  std::condition_variable idle_;   // nothing left to write
  std::vector<Pending> pending_;   // one per path, oldest first
  std::vector<std::string> failures_;
  bool writing_ = false;
  bool stop_ = false;
  bool failed_ = false;  // a failure logged since the last flush (the frame's thread's)
  Counts counts_;
  std::thread thread_;
};

}  // namespace er::files
