#include "platform/services/device.h"

#include "platform/core/log.h"

namespace er {

void Device::open_url(const std::string& url) {
  opened_.push_back(url);
  log_info("device: open " + url);
}

}  // namespace er
