#pragma once
// The device: platform kind and app version, the clock, network
// reachability, permissions, links, share sheet, screen capture, clipboard,
// vibration, keeping the screen awake, quitting, and the Android id and
// package test. Everything a call asks of the device is recorded, so tests
// and tools can see it.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"
#include "platform/services/clock.h"
#include "platform/services/settings.h"

namespace er::services {

class Device : public Service {
 public:
  explicit Device(World&);

  // Platform kind, app version and link settings from the settings file.
  void configure(const Settings& s);

  // The platform the game runs as; one value for the whole program.
  static PlatformKind platform();
  static void set_platform(PlatformKind k);
  const std::string& app_version() const { return app_version_; }
  void set_app_version(std::string v) { app_version_ = std::move(v); }

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }

  bool reachable() const { return reachable_; }
  void set_reachable(bool on) { reachable_ = on; }

  // Permissions by name ("android.permission.INTERNET" is granted unless
  // taken away). A request is recorded and granted when requests are.
  static constexpr const char* kInternetPermission = "android.permission.INTERNET";
  bool has_permission(std::string_view name) const { return granted_.count(std::string(name)) != 0; }
  void set_permission(const std::string& name, bool granted);
  void request_permission(const std::string& name);
  void set_grant_requests(bool on) { grant_requests_ = on; }
  const std::vector<std::string>& permission_requests() const { return permission_requests_; }

  // Opens an http, https or mailto address with the desktop's opener, as
  // its one argument (no shell), when the settings allow it. Every call is
  // recorded; returns whether the opener was started.
  struct OpenedUrl {
    std::string url;
    bool started;
  };
  bool open_url(const std::string& url);
  const std::vector<OpenedUrl>& opened_urls() const { return opened_urls_; }
  void set_open_urls(bool on) { open_urls_ = on; }
  void set_url_opener(std::string program) { url_opener_ = std::move(program); }

  // Share sheet: recorded.
  struct Share {
    std::string title, subject, text, file;
  };
  void share(Share s) { shares_.push_back(std::move(s)); }
  const std::vector<Share>& shares() const { return shares_; }

  // Screen capture to a file, by whoever draws the screen (the app installs
  // it); without one nothing is written. Returns whether the capture was
  // taken (the desktop's writes the file by the end of the frame).
  using Capturer = std::function<bool(const std::filesystem::path&)>;
  void set_capturer(Capturer c) { capturer_ = std::move(c); }
  bool capture_screen(const std::filesystem::path& file);
  const std::vector<std::filesystem::path>& captures() const { return captures_; }

  void set_clipboard(std::string text) { clipboard_ = std::move(text); }
  const std::string& clipboard() const { return clipboard_; }

  void vibrate() { ++vibrations_; }
  int vibrations() const { return vibrations_; }

  void set_keep_awake(bool on) { keep_awake_ = on; }
  bool keep_awake() const { return keep_awake_; }

  // Quitting: recorded, then the app's handler (which ends the frame loop).
  void quit();
  bool quit_requested() const { return quit_requested_; }
  void set_quit_handler(std::function<void()> fn) { quit_handler_ = std::move(fn); }

  // Android only: the device id (empty elsewhere) and the package test
  // (false elsewhere).
  std::string android_id() const;
  void set_android_id(std::string id) { android_id_ = std::move(id); }
  bool is_package_installed(const std::string& package) const;
  void set_package_installed(const std::string& package, bool installed);

 private:
  Clock clock_;
  std::string app_version_ = "1.0";
  bool reachable_ = true;
  std::set<std::string> granted_{kInternetPermission};
  bool grant_requests_ = true;
  std::vector<std::string> permission_requests_;
  bool open_urls_ = false;
  std::string url_opener_ = "xdg-open";
  std::vector<OpenedUrl> opened_urls_;
  std::vector<Share> shares_;
  Capturer capturer_;
  std::vector<std::filesystem::path> captures_;
  std::string clipboard_;
  int vibrations_ = 0;
  bool keep_awake_ = false;
  bool quit_requested_ = false;
  std::function<void()> quit_handler_;
  std::string android_id_ = "5e1f7c0a9b3d2468";
  std::set<std::string> packages_;
};

}  // namespace er::services
