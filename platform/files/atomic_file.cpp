#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <new>
#include <random>

#include "platform/core/log.h"

namespace er::files {

namespace {

constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempTagLength = 6;
constexpr std::time_t kStaleSeconds = 3600;
constexpr char kTagChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string sys_error(std::string_view what, const std::filesystem::path& p) {
  return std::string(what) + " " + shown_path(p) + ": " + std::strerror(errno);
}

// A file-size limit sends SIGXFSZ, which would end the process; while it is
// blocked the write fails with EFBIG instead, and a signal it left pending is
// taken off before the mask is restored.
class FileSizeSignalHeld {
 public:
  FileSizeSignalHeld() {
    sigemptyset(&xfsz_);
    sigaddset(&xfsz_, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &xfsz_, &old_);
  }
  ~FileSizeSignalHeld() {
    sigset_t pending;
    if (!sigismember(&old_, SIGXFSZ) && sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ)) {
      const timespec now{};
      sigtimedwait(&xfsz_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }
  FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
  FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

 private:
  sigset_t xfsz_{}, old_{};
};

bool write_fd(int fd, std::span<const std::uint8_t> bytes) {
  FileSizeSignalHeld held;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A fresh tag from one generator per process, seeded once (and once more in
// a forked child, so that parent and child do not draw the same tags).
std::string fresh_tag() {
  static std::mutex lock;
  static std::mt19937_64 generator;
  static pid_t seeded_for = 0;
  std::lock_guard<std::mutex> held(lock);
  if (seeded_for != ::getpid()) {
    std::random_device random;
    seeded_for = ::getpid();
    generator.seed((std::uint64_t{random()} << 32) ^ random() ^ static_cast<std::uint64_t>(seeded_for));
  }
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kTagChars - 2);
  std::string tag(kTempTagLength, 'x');
  for (char& c : tag) c = kTagChars[pick(generator)];
  return tag;
}

// Creates "<path>.tmp.<pid>.XXXXXX" with this process's id and a fresh tag;
// never opens an existing file or follows a link.
int create_temporary(const std::filesystem::path& path, std::filesystem::path& tmp, unsigned mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string tag = fresh_tag();
    tmp = path;
    tmp += std::string(kTempSuffix) + "." + std::to_string(::getpid()) + "." + tag;
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// "<name>.tmp" and "<name>.tmp.XXXXXX" (as older builds named them) or
// "<name>.tmp.<pid>.XXXXXX"; `writer` is the pid, 0 when the name has none.
bool is_temporary_of(std::string_view file, std::string_view name, pid_t& writer) {
  writer = 0;
  if (file.size() < name.size() + kTempSuffix.size() || file.substr(0, name.size()) != name ||
      file.substr(name.size(), kTempSuffix.size()) != kTempSuffix)
    return false;
  std::string_view tag = file.substr(name.size() + kTempSuffix.size());
  if (tag.empty()) return true;
  if (tag[0] != '.') return false;
  tag.remove_prefix(1);
  if (const std::size_t dot = tag.find('.'); dot != std::string_view::npos) {
    long long pid = 0;
    if (dot == 0 || dot > 9) return false;
    for (char c : tag.substr(0, dot)) {
      if (c < '0' || c > '9') return false;
      pid = pid * 10 + (c - '0');
    }
    if (pid == 0) return false;
    writer = static_cast<pid_t>(pid);
    tag.remove_prefix(dot + 1);
  }
  if (tag.size() != kTempTagLength) return false;
  for (char c : tag)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

// Whether no process of that id exists any more.
bool process_gone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes temporaries of `path` that no live writer can still be using: plain
// files of the pattern whose writing process is gone, and the others once
// untouched for an hour (a writer that the name does not tell, or whose id
// another process has taken since).
void remove_stale_temporaries(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::time_t now = std::time(nullptr);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    pid_t writer = 0;
    if (!is_temporary_of(it->path().filename().string(), name, writer)) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        (process_gone(writer) || now - st.st_mtime >= kStaleSeconds))
      ::unlink(it->path().c_str());
  }
}

ReadStatus read_fd(int fd, const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error,
                   std::size_t max_bytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = shown_path(path) + " is not a regular file";
    return ReadStatus::Failed;
  }
  if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
    error = shown_path(path) + " is too large (" + std::to_string(st.st_size) + " bytes)";
    return ReadStatus::Failed;
  }
  out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = sys_error("cannot read", path);
      return ReadStatus::Failed;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  return ReadStatus::Ok;
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path path, unsigned mode) : path_(std::move(path)) {
  fd_ = create_temporary(path_, tmp_, mode);
  if (fd_ < 0) error_ = sys_error("cannot create", tmp_);
}

AtomicFile::~AtomicFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(tmp_.c_str());
}

bool AtomicFile::write(std::span<const std::uint8_t> bytes) {
  if (!ok()) return false;
  if (write_fd(fd_, bytes)) return true;
  error_ = sys_error("cannot write", tmp_);
  return false;
}

bool AtomicFile::commit() {
  if (!ok()) return false;
  if (::fsync(fd_) != 0) error_ = sys_error("cannot flush", tmp_);
  if (::close(fd_) != 0 && error_.empty()) error_ = sys_error("cannot close", tmp_);
  fd_ = -1;
  if (error_.empty() && ::rename(tmp_.c_str(), path_.c_str()) != 0) error_ = sys_error("cannot rename over", path_);
  if (!error_.empty()) {
    ::unlink(tmp_.c_str());
    return false;
  }
  remove_stale_temporaries(path_);
  return true;
}

bool write_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error,
                  unsigned mode) {
  AtomicFile file(path, mode);
  if (file.write(bytes) && file.commit()) return true;
  error = file.error();
  return false;
}

ReadStatus read_all(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error,
                    std::size_t max_bytes) {
  // Without O_NONBLOCK opening a FIFO would wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    error = sys_error("cannot open", path);
    return ReadStatus::Failed;
  }
  ReadStatus status = ReadStatus::Failed;
  try {
    status = read_fd(fd, path, out, error, max_bytes);
  } catch (const std::bad_alloc&) {
    error = "not enough memory to read " + shown_path(path);
  }
  ::close(fd);
  return status;
}

bool is_plain_name(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string plain_name_or(std::string_view name, std::string_view fallback) {
  if (is_plain_name(name)) return std::string(name);
  log_error("file name \"" + std::string(name) + "\" is not a plain name; using \"" + std::string(fallback) + "\"");
  return std::string(fallback);
}

std::string shown_path(const std::filesystem::path& path) {
  const char* whole = std::getenv("ER_LOG_PATHS");
  return whole && std::string_view(whole) == "1" ? path.string() : path.filename().string();
}

}  // namespace er::files
