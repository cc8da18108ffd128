#pragma once
// The device: opening an address with the system's opener and the network
// reachability test. This stand-in opens nothing: it records each address it
// is asked to open, and reports the network as reachable until told otherwise.
#include <string>
#include <vector>

#include "platform/core/world.h"

namespace er {

class Device : public Service {
 public:
  explicit Device(World&) {}

  // Hands the address to the system's opener (browser, mail client).
  void open_url(const std::string& url);
  const std::vector<std::string>& opened_urls() const { return opened_; }

  // Whether the device reports a network connection.
  bool internet_reachable() const { return reachable_; }
  void set_internet_reachable(bool on) { reachable_ = on; }

 private:
  std::vector<std::string> opened_;
  bool reachable_ = true;
};

}  // namespace er
