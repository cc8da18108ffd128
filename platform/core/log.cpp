#include "platform/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

namespace er {
namespace {

constexpr std::size_t kCapacity = 4096;
constexpr std::size_t kMaxBytes = 1 << 20;

struct Ring {
  std::deque<LogLine> lines;
  std::size_t bytes = 0;
  bool echo = [] {
    const char* q = std::getenv("ER_LOG_QUIET");
    return !(q && *q && *q != '0');
  }();
  LogLevel echo_level = LogLevel::Warning;
  std::FILE* file = nullptr;
  std::string file_path;
  ~Ring() {
    if (file) std::fclose(file);
  }
};

Ring& ring() {
  static Ring r;
  return r;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}

std::string bounded(std::string_view text) {
  if (text.size() <= log::kMaxLineBytes) return std::string(text);
  std::size_t keep = log::kMaxLineBytes;
  while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  return std::string(text.substr(0, keep)) + " [... " + std::to_string(text.size() - keep) + " bytes cut]";
}

}  // namespace

void log_write(LogLevel level, std::string_view text) {
  Ring& r = ring();
  std::string line = bounded(text);
  if (r.echo && level >= r.echo_level) std::fprintf(stderr, "%s%s\n", prefix(level), line.c_str());
  if (r.file) {
    std::fprintf(r.file, "%s%s\n", prefix(level), line.c_str());
    std::fflush(r.file);
  }
  r.bytes += line.size();
  r.lines.push_back({level, std::move(line)});
  while (r.lines.size() > kCapacity || r.bytes > kMaxBytes) {
    r.bytes -= r.lines.front().text.size();
    r.lines.pop_front();
  }
}

void log_info(std::string_view text) { log_write(LogLevel::Info, text); }
void log_warning(std::string_view text) { log_write(LogLevel::Warning, text); }
void log_error(std::string_view text) { log_write(LogLevel::Error, text); }

namespace log {

std::vector<LogLine> lines() { return {ring().lines.begin(), ring().lines.end()}; }

std::size_t count(std::string_view fragment, LogLevel min_level) {
  std::size_t n = 0;
  for (const auto& l : ring().lines)
    if (l.level >= min_level && l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

bool contains(std::string_view fragment, LogLevel min_level) { return count(fragment, min_level) > 0; }
void clear() {
  ring().lines.clear();
  ring().bytes = 0;
}
std::size_t capacity() { return kCapacity; }
std::size_t max_bytes() { return kMaxBytes; }
std::size_t bytes() { return ring().bytes; }
void set_echo(bool on) { ring().echo = on; }
void set_echo_level(LogLevel min_level) { ring().echo_level = min_level; }

bool set_file(const std::string& path) {
  Ring& r = ring();
  if (r.file) std::fclose(r.file);
  r.file = nullptr;
  r.file_path.clear();
  if (path.empty()) return true;
  // Opened for appending, so that other writers on the same file (a
  // library's own messages sent there) add to it, never over it, then
  // emptied. A link is never followed, and only a regular file is taken.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    log_warning("log file " + path + " cannot be opened: " + std::strerror(errno));
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    log_warning("log file " + path + " is not a regular file; nothing is logged to it");
    return false;
  }
  std::FILE* f = ::ftruncate(fd, 0) == 0 ? ::fdopen(fd, "a") : nullptr;
  if (!f) {
    log_warning("log file " + path + " cannot be written: " + std::strerror(errno));
    ::close(fd);
    return false;
  }
  r.file = f;
  r.file_path = path;
  return true;
}

const std::string& file() { return ring().file_path; }

}  // namespace log
}  // namespace er
