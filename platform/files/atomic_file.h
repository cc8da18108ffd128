#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace er::files {

// Writes `bytes` to a new temporary file beside `path` ("<name>.tmp.XXXXXX",
// created exclusively, so it never follows a link or reuses a file), flushes
// it to disk and renames it over `path`: `path` holds either the old or a
// whole new content, and of writers at once the last to finish wins. On
// failure (a full disk or a file-size limit included) the old file is left as
// it was, the temporary file is removed and `error` says what failed. After a
// write, temporaries of `path` left by a crash an hour or more ago are removed.
bool write_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error);

enum class ReadStatus { Ok, Missing, Failed };

// Reads a whole regular file of at most `max_bytes`; anything else (a FIFO, a
// device, a folder) fails at once without blocking.
ReadStatus read_all(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error,
                    std::size_t max_bytes = std::size_t{16} << 20);

// Whether `name` is a plain file name: one or more letters, digits, '_' or '-'.
bool is_plain_name(std::string_view name);

// `name` when it is plain, else `fallback` (with a logged error).
std::string plain_name_or(std::string_view name, std::string_view fallback);

// How log lines name a file: its name only, so that logs do not carry the
// home folder; the whole path when ER_LOG_PATHS=1 is in the environment.
std::string shown_path(const std::filesystem::path& path);

}  // namespace er::files
