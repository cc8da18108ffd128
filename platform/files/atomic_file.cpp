#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/log.h"

namespace er::files {

namespace {

std::string sys_error(std::string_view what, const std::filesystem::path& p) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

bool write_fd(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool write_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = sys_error("cannot create", tmp);
    return false;
  }
  bool ok = write_fd(fd, bytes);
  if (!ok) error = sys_error("cannot write", tmp);
  if (ok && ::fsync(fd) != 0) {
    error = sys_error("cannot flush", tmp);
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = sys_error("cannot close", tmp);
    ok = false;
  }
  if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
    error = sys_error("cannot rename over", path);
    ok = false;
  }
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

ReadStatus read_all(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::string& error,
                    std::size_t max_bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    error = sys_error("cannot open", path);
    return ReadStatus::Failed;
  }
  struct stat st {};
  ReadStatus status = ReadStatus::Ok;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path.string() + " is not a readable file";
    status = ReadStatus::Failed;
  } else if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
    error = path.string() + " is too large (" + std::to_string(st.st_size) + " bytes)";
    status = ReadStatus::Failed;
  } else {
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
      const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = sys_error("cannot read", path);
        status = ReadStatus::Failed;
        break;
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    out.resize(done);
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

}  // namespace er::files
