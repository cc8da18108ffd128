#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace er::files {

// Writes `bytes` to a new temporary file beside `path` ("<name>.tmp.<pid>.XXXXXX",
// created exclusively, so it never follows a link or reuses a file), flushes
// it to disk and renames it over `path`: `path` holds either the old or a
// whole new content, and of writers at once the last to finish wins. On
// failure (a full disk or a file-size limit included) the old file is left as
// it was, the temporary file is removed and `error` says what failed. After a
// write, temporaries of `path` left by a crash are removed: at once when the
// process that named it is gone, else an hour or more after.
// `mode` gives the new file's permissions (less the umask); 0600 for secrets.
bool write_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error,
                  unsigned mode = 0644);

// The same, written in pieces: each write() goes to the fresh temporary file,
// and commit() flushes it and renames it over `path`. Without a commit (a
// failed write, a cancel) the temporary is removed when this goes and `path`
// stays as it was.
class AtomicFile {
 public:
  explicit AtomicFile(std::filesystem::path path, unsigned mode = 0644);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // False once creating or writing the temporary failed; error() says why.
  bool ok() const { return fd_ >= 0 && error_.empty(); }
  bool write(std::span<const std::uint8_t> bytes);
  bool write(std::string_view text) {
    return write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  }
  bool commit();
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path path_, tmp_;
  int fd_ = -1;
  std::string error_;
};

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
