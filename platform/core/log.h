#pragma once
// Engine log: info, warning and error lines go to an in-memory ring that
// tests read and clear, to a log file when one is set, and to stderr (from
// warnings up by default).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace er {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

void log_info(std::string_view text);
void log_warning(std::string_view text);
void log_error(std::string_view text);
void log_write(LogLevel level, std::string_view text);

namespace log {
// Control characters in a line are written as escapes: a backslash and n,
// r or t, "x1b" for ESC, "u009b" for a C1 code. A line longer than this many
// bytes (so written) is cut there (at a UTF-8 boundary) and ends in
// " [... N bytes cut]".
inline constexpr std::size_t kMaxLineBytes = 2048;
// The newest lines, oldest first (the ring keeps the last `capacity()` lines,
// and at most `max_bytes()` of text).
std::vector<LogLine> lines();
// Whether any kept line of at least `min_level` contains `fragment`.
bool contains(std::string_view fragment, LogLevel min_level = LogLevel::Info);
std::size_t count(std::string_view fragment, LogLevel min_level = LogLevel::Info);
void clear();
std::size_t capacity();
std::size_t max_bytes();
// Bytes of text the ring holds now.
std::size_t bytes();
// A line the same as one written less than this many seconds ago (at the
// same level) goes to the ring but not to the terminal or the file; the next
// time it is written there, it ends in " [repeated N more times]". Counts
// still held are written when the file is closed.
inline constexpr double kRepeatSeconds = 1.0;
// Past this many bytes the file is renamed "<file>.1" (replacing the one
// before) and a fresh file goes on.
inline constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;
// The clock that times repeats, in seconds (tests set their own; null: the
// steady clock).
void set_clock(double (*seconds)());
// Echo to stderr (on by default; ER_LOG_QUIET=1 in the environment turns it off).
void set_echo(bool on);
// The lowest level echoed to stderr (default: warnings).
void set_echo_level(LogLevel min_level);
// Writes every line to `path` from now on, replacing what the file held
// (an empty path closes it). It never follows a link and takes only a
// regular file: false, with the reason logged, when it cannot open.
bool set_file(const std::string& path);
// The file set by set_file ("" when none).
const std::string& file();
}  // namespace log

}  // namespace er
