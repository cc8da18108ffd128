/*
 * Logs and keeps the calls made to the recording host page, and routes the page's own calls to one
 * receiver at a time.
 */
#include "platform/services/host_page.h"

#include "platform/core/log.h"

namespace er::services {

std::string RecordingHostPage::record(std::string function, std::vector<std::string> args) {
  std::string line = "host page: " + function;
  for (const std::string& a : args) line += " \"" + a + "\"";
  log_info(line);
  if (calls_.size() == kCapacity) calls_.erase(calls_.begin());
  calls_.push_back({std::move(function), std::move(args)});
  return {};
}

void HostBridge::set_receiver(const void* owner, Receiver r) {
  owner_ = owner;
  receiver_ = std::move(r);
}

void HostBridge::clear_receiver(const void* owner) {
  // If a new owner has registered since, a late clear from the old one must not remove its
  // receiver.
  if (owner_ != owner) return;
  owner_ = nullptr;
  receiver_ = nullptr;
}

bool HostBridge::call_from_host(std::string_view op, std::string_view arg) {
  if (!receiver_) {
    log_error("host page call " + std::string(op) + ": no level takes it");
    return false;
  }
  return receiver_(op, arg);
}

}  // namespace er::services
