#include "platform/core/log.h"

#include <cstdio>
#include <cstdlib>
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
  if (r.echo) std::fprintf(stderr, "%s%s\n", prefix(level), line.c_str());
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

}  // namespace log
}  // namespace er
