/*
 * Queues whole file contents and writes them on one background thread, started by the first
 * write(). write() adds to pending_ under lock_ and wakes run(), which takes the oldest entry and
 * writes it with the lock released. Failures collect in failures_ until write() or flush() logs
 * them on its own thread. Since failed_ is used outside lock_, those two calls belong on one
 * thread.
 */
#include "platform/files/save_writer.h"

#include <signal.h>

#include <algorithm>
#include <system_error>

#include "platform/core/log.h"
#include "platform/files/atomic_file.h"
#include "platform/files/save_records.h"

namespace er::files {

namespace {
std::string failure_line(const std::filesystem::path& path, const std::string& error) {
  return "cannot save " + shown_path(path) + ": " + error;
}
}  // namespace

SaveWriter::~SaveWriter() {
  // Draining comes first; stop_ is then set under lock_, so run() cannot miss it between testing
  // its condition and going to sleep.
  flush();
  {
    std::lock_guard<std::mutex> held(lock_);
    stop_ = true;
  }
  work_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SaveWriter::write(std::filesystem::path path, std::vector<std::uint8_t> bytes) {
#ifdef __EMSCRIPTEN__
  std::string error;
  if (save::write_file(path, bytes, error)) ++counts_.written;
  else failures_.push_back(failure_line(path, error));
  report_failures();
#else
  {
    std::lock_guard<std::mutex> held(lock_);
    // Content already being written has left pending_ and cannot match, so newer content for that
    // path queues up behind it. A match keeps its place in the queue.
    auto same = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.path == path; });
    if (same != pending_.end()) {
      same->bytes = std::move(bytes);
      ++counts_.superseded;
    } else {
      pending_.push_back({std::move(path), std::move(bytes)});
    }
    if (!thread_.joinable() && !start_thread()) {
      // Without a thread the content is written at once.
      Pending now = std::move(pending_.back());
      pending_.pop_back();
      std::string error;
      if (save::write_file(now.path, now.bytes, error)) ++counts_.written;
      else failures_.push_back(failure_line(now.path, error));
    }
  }
  work_.notify_one();
  report_failures();
#endif
}

#ifndef __EMSCRIPTEN__
bool SaveWriter::start_thread() {
  // The thread takes no signals: they stay with the frame's thread.
  sigset_t all, old;
  // A new thread inherits its creator's signal mask, so all signals are blocked before creation
  // and the old mask is restored afterwards.
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return thread_.joinable();
}

void SaveWriter::run() {
  std::unique_lock<std::mutex> held(lock_);
  for (;;) {
    work_.wait(held, [&] { return stop_ || !pending_.empty(); });
    if (pending_.empty()) return;  // stopped with nothing left
    Pending next = std::move(pending_.front());
    pending_.erase(pending_.begin());
    // Set before unlocking, or flush() could see an empty queue and return while this file is
    // still being written.
    writing_ = true;
    held.unlock();
    std::string error;
    bool ok = false;
    try {
      ok = save::write_file(next.path, next.bytes, error);
    } catch (const std::exception& e) {
      error = e.what();
    }
    held.lock();
    writing_ = false;
    if (ok) ++counts_.written;
    else failures_.push_back(failure_line(next.path, error));
    if (pending_.empty()) idle_.notify_all();
  }
}

#endif

bool SaveWriter::flush() {
  {
    std::unique_lock<std::mutex> held(lock_);
    idle_.wait(held, [&] { return pending_.empty() && !writing_; });
  }
  report_failures();
  // Also covers failures that earlier write() calls logged since the last flush.
  const bool ok = !failed_;
  failed_ = false;
  return ok;
}

void SaveWriter::report_failures() {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> held(lock_);
    // Taking the lines out under the lock lets the logging run without holding up the writer
    // thread.
    lines.swap(failures_);
  }
  for (const std::string& line : lines) log_error(line);
  if (!lines.empty()) failed_ = true;
}

SaveWriter::Counts SaveWriter::counts() const {
  std::lock_guard<std::mutex> held(lock_);
  return counts_;
}

}  // namespace er::files
