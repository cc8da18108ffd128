#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace er::files {

// Writes `bytes` to a temporary file beside `path` ("<name>.tmp"), flushes it
// to disk and renames it over `path`, so `path` holds either the old or the
// new content, never a part. On failure the old file is left as it was, the
// temporary file is removed and `error` says what failed.
bool write_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error);

enum class ReadStatus { Ok, Missing, Failed };

// Reads a whole file of at most `max_bytes`.
ReadStatus read_all(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error,
                    std::size_t max_bytes = std::size_t{16} << 20);

// Whether `name` is a plain file name: one or more letters, digits, '_' or '-'.
bool is_plain_name(std::string_view name);

// `name` when it is plain, else `fallback` (with a logged error).
std::string plain_name_or(std::string_view name, std::string_view fallback);

}  // namespace er::files
