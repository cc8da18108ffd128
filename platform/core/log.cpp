#include "platform/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <utility>

namespace er {
namespace {

constexpr std::size_t kCapacity = 4096;
constexpr std::size_t kMaxBytes = 1 << 20;
constexpr std::size_t kMaxTracked = 1024;  // distinct recent lines held back at most

double steady_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A line recently written to the file and the terminal, and how often it
// came again since without being written.
struct Recent {
  double written_at = 0;
  std::size_t held = 0;
};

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
  std::size_t file_bytes = 0;
  std::map<std::pair<LogLevel, std::string>, Recent> recent;
  double (*clock)() = steady_seconds;
  ~Ring();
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

// The next piece of `text` from `at` as it is written: control characters
// (C0, DEL and C1) as escapes, so that text from outside can neither start a
// line of its own nor drive a terminal; a UTF-8 sequence whole.
std::size_t next_piece(std::string_view text, std::size_t at, std::string& piece) {
  static constexpr char kHex[] = "0123456789abcdef";
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char c = byte(at);
  if (c < 0x20 || c == 0x7F) {
    if (c == '\n') piece = "\\n";
    else if (c == '\r') piece = "\\r";
    else if (c == '\t') piece = "\\t";
    else piece = {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    return 1;
  }
  if (c == 0xC2 && at + 1 < text.size() && byte(at + 1) >= 0x80 && byte(at + 1) <= 0x9F) {
    piece = {'\\', 'u', '0', '0', kHex[byte(at + 1) >> 4], kHex[byte(at + 1) & 15]};
    return 2;
  }
  std::size_t n = 1;
  if (c >= 0xC0)
    while (n < 4 && at + n < text.size() && (byte(at + n) & 0xC0) == 0x80) ++n;
  piece.assign(text.substr(at, n));
  return n;
}

// The line as written: escaped, and cut at the byte limit with a mark.
std::string bounded(std::string_view text) {
  std::string out, piece;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t used = next_piece(text, at, piece);
    if (out.size() + piece.size() > log::kMaxLineBytes) break;
    out += piece;
    at += used;
  }
  if (at < text.size()) out += " [... " + std::to_string(text.size() - at) + " bytes cut]";
  return out;
}

std::string repeated(const std::string& line, std::size_t held) {
  return line + " [repeated " + std::to_string(held) + (held == 1 ? " more time]" : " more times]");
}

// A fresh file in place of a full one, which is kept as "<path>.1".
void start_next_file(Ring& r) {
  std::fclose(r.file);
  r.file = nullptr;
  r.file_bytes = 0;
  const std::string previous = r.file_path + ".1";
  std::FILE* f = nullptr;
  if (std::rename(r.file_path.c_str(), previous.c_str()) == 0) {
    const int fd = ::open(r.file_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 && !(f = ::fdopen(fd, "a"))) ::close(fd);
  }
  if (!f) {
    r.file_path.clear();
    return;
  }
  r.file = f;
  const std::string note = "[info] the log goes on from " + std::filesystem::path(previous).filename().string() + "\n";
  std::fputs(note.c_str(), f);
  r.file_bytes = note.size();
}

// To the terminal and the file, which starts again past its cap.
void emit(Ring& r, LogLevel level, const std::string& line) {
  if (r.echo && level >= r.echo_level) std::fprintf(stderr, "%s%s\n", prefix(level), line.c_str());
  if (!r.file) return;
  std::fprintf(r.file, "%s%s\n", prefix(level), line.c_str());
  std::fflush(r.file);
  r.file_bytes += std::strlen(prefix(level)) + line.size() + 1;
  if (r.file_bytes > log::kMaxFileBytes) start_next_file(r);
}

// Writes the counts of lines held back; `older_than` keeps those written since.
void write_held(Ring& r, double older_than) {
  for (auto it = r.recent.begin(); it != r.recent.end();) {
    if (it->second.written_at >= older_than) {
      ++it;
      continue;
    }
    if (it->second.held > 0) emit(r, it->first.first, repeated(it->first.second, it->second.held));
    it = r.recent.erase(it);
  }
}

Ring::~Ring() {
  write_held(*this, std::numeric_limits<double>::infinity());
  if (file) std::fclose(file);
}

}  // namespace

void log_write(LogLevel level, std::string_view text) {
  Ring& r = ring();
  std::string line = bounded(text);
  // A line that comes again within a second (every frame, say) is held back
  // from the terminal and the file, and written with its count after that.
  const double now = r.clock();
  auto [at, fresh] = r.recent.try_emplace({level, line});
  Recent& seen = at->second;
  if (!fresh && now - seen.written_at < log::kRepeatSeconds) {
    ++seen.held;
  } else {
    emit(r, level, seen.held > 0 ? repeated(line, seen.held) : line);
    seen = {now, 0};
    if (r.recent.size() > kMaxTracked) write_held(r, now - log::kRepeatSeconds);
    if (r.recent.size() > kMaxTracked) write_held(r, std::numeric_limits<double>::infinity());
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
void set_clock(double (*seconds)()) { ring().clock = seconds ? seconds : steady_seconds; }

bool set_file(const std::string& path) {
  Ring& r = ring();
  write_held(r, std::numeric_limits<double>::infinity());
  if (r.file) std::fclose(r.file);
  r.file = nullptr;
  r.file_path.clear();
  r.file_bytes = 0;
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
