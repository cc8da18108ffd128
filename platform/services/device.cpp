/*
 * Answers for the device the game runs on, mostly by recording what is asked and passing it to a
 * handler when one is installed. The platform kind is one atomic shared by the whole process,
 * while the other state belongs to the Device object. Another program is started in one place,
 * open_url(), and only after the address passes refusal(), the platform is Desktop and the
 * settings allow it.
 */
#include "platform/services/device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <thread>

#include "platform/core/log.h"

extern char** environ;

namespace er::services {
namespace {

std::atomic<PlatformKind> g_platform{PlatformKind::Desktop};

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Why an address is not opened, or empty when it may be.
std::string refusal(const std::string& url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > 8192) return "the address is too long";
  // The cast makes bytes from 0x80 up compare above the space; as signed chars they would be
  // negative and be refused.
  if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; }))
    return "the address holds spaces or control characters";
  if (!starts_with_nocase(url, "http://") && !starts_with_nocase(url, "https://") && !starts_with_nocase(url, "mailto:"))
    return "only http, https and mailto addresses are opened";
  return {};
}

}  // namespace

Device::Device(World&) {}

PlatformKind Device::platform() { return g_platform.load(); }
void Device::set_platform(PlatformKind k) { g_platform.store(k); }

void Device::configure(const Settings& s) {
  set_platform(s.platform);
  app_version_ = s.app_version;
  open_urls_ = s.open_urls;
  url_opener_ = s.url_opener;
}

void Device::set_permission(const std::string& name, bool granted) {
  if (granted) granted_.insert(name);
  else granted_.erase(name);
}

void Device::request_permission(const std::string& name) {
  permission_requests_.push_back(name);
  if (grant_requests_) granted_.insert(name);
}

bool Device::open_url(const std::string& url) {
  // Recorded as not started before any test, so refused links show up too; the flag is turned on
  // below once the opener runs.
  opened_urls_.push_back({url, false});
  if (std::string why = refusal(url); !why.empty()) {
    log_error("link not opened: " + why);
    return false;
  }
  if (platform() != PlatformKind::Desktop || !open_urls_) {
    log_info("link recorded, not opened: " + url);
    return false;
  }
#ifdef __EMSCRIPTEN__
  log_error("link not opened: the browser build starts no programs");
  return false;
#else
  std::string program = url_opener_;
  // argv takes writable pointers, so program is a local copy; the closing nullptr ends the list.
  std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  if (int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ); rc != 0) {
    log_error("link not opened: the opener \"" + program + "\" could not be started");
    return false;
  }
  // Reaps the opener when it ends.
  std::thread([pid] {
    // Waiting on a detached thread keeps the game from blocking, and the ended child does not stay
    // a zombie.
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  opened_urls_.back().started = true;
  return true;
#endif
}

bool Device::capture_screen(const std::filesystem::path& file) {
  captures_.push_back(file);
  if (!capturer_) {
    log_warning("no screen capture on this device: " + file.string() + " was not written");
    return false;
  }
  return capturer_(file);
}

void Device::quit() {
  // Set first, so a handler that asks quit_requested() already sees true.
  quit_requested_ = true;
  if (quit_handler_) quit_handler_();
}

std::string Device::android_id() const { return platform() == PlatformKind::Android ? android_id_ : std::string(); }

bool Device::is_package_installed(const std::string& package) const {
  return platform() == PlatformKind::Android && packages_.count(package) != 0;
}

void Device::set_package_installed(const std::string& package, bool installed) {
  if (installed) packages_.insert(package);
  else packages_.erase(package);
}

}  // namespace er::services
