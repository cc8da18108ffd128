#pragma once
// The browser host page a level can run inside: the functions the page
// provides (file sync, ads, one message function), and the page's calls into
// the game (an operation by name with a text argument, delivered between
// frames). The desktop's page records what it is asked; the browser build
// installs the page's own.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"

namespace er::services {

class HostPage {
 public:
  virtual ~HostPage() = default;
  // Persists the page's file storage (after a save file was written).
  virtual void SyncFiles() = 0;
  // Ads and messages; the texts they give back are not used.
  virtual std::string gd_ad_fun() = 0;
  virtual std::string RV_ad_fun() = 0;
  virtual std::string a4g_ad_fun() = 0;
  virtual std::string adinplay_ad_fun() = 0;
  virtual std::string cpm_ad_fun() = 0;
  virtual std::string send_message_fun(const std::string& type, const std::string& name, const std::string& value) = 0;
};

// Records every call (the last kCapacity of them) and logs it.
class RecordingHostPage : public HostPage {
 public:
  struct Call {
    std::string function;
    std::vector<std::string> args;
    bool operator==(const Call&) const = default;
  };
  static constexpr std::size_t kCapacity = 1024;

  void SyncFiles() override { record("SyncFiles", {}); }
  std::string gd_ad_fun() override { return record("gd_ad_fun", {}); }
  std::string RV_ad_fun() override { return record("RV_ad_fun", {}); }
  std::string a4g_ad_fun() override { return record("a4g_ad_fun", {}); }
  std::string adinplay_ad_fun() override { return record("adinplay_ad_fun", {}); }
  std::string cpm_ad_fun() override { return record("cpm_ad_fun", {}); }
  std::string send_message_fun(const std::string& type, const std::string& name, const std::string& value) override {
    return record("send_message_fun", {type, name, value});
  }

  const std::vector<Call>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

 private:
  std::string record(std::string function, std::vector<std::string> args);
  std::vector<Call> calls_;
};

// One per world: the page the game talks to and the receiver of its calls.
class HostBridge : public Service {
 public:
  explicit HostBridge(World&) {}

  // The installed page, else the recording one.
  HostPage& page() { return page_ ? *page_ : recording_; }
  RecordingHostPage& recording() { return recording_; }
  // Installs a page (not owned); nullptr goes back to the recording one.
  void set_page(HostPage* page) { page_ = page; }

  // Whoever takes the page's calls (the open level); `owner` identifies it
  // for clear_receiver. The receiver says whether it took the call.
  using Receiver = std::function<bool(std::string_view op, std::string_view arg)>;
  void set_receiver(const void* owner, Receiver r);
  void clear_receiver(const void* owner);
  // A call of the page into the game; false (logged) when nobody takes it.
  bool call_from_host(std::string_view op, std::string_view arg);

 private:
  HostPage* page_ = nullptr;
  RecordingHostPage recording_;
  const void* owner_ = nullptr;
  Receiver receiver_;
};

}  // namespace er::services
