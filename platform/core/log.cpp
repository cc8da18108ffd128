#include "platform/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

namespace er {
namespace {

constexpr std::size_t kCapacity = 4096;

struct Ring {
  std::deque<LogLine> lines;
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

}  // namespace

void log_write(LogLevel level, std::string_view text) {
  Ring& r = ring();
  if (r.echo) std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
  r.lines.push_back({level, std::string(text)});
  if (r.lines.size() > kCapacity) r.lines.pop_front();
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
void clear() { ring().lines.clear(); }
std::size_t capacity() { return kCapacity; }
void set_echo(bool on) { ring().echo = on; }

}  // namespace log
}  // namespace er
