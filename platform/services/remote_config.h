#pragma once
// Remote configuration: a JSON object file (the settings name it, relative
// to the data folder) read by each fetch. Typed getters answer the last
// fetched value, or the default when there is none or it has another type.
// A missing file fetches as an empty configuration; a file that is not a
// JSON object fails the fetch and keeps the values fetched before. It needs
// the network, not a signed-in player.
#include <string>

#include "platform/services/cloud_store.h"

namespace er::services {

class RemoteConfig {
 public:
  explicit RemoteConfig(Online& o) : o_(o) {}

  Task<Unit> fetch();
  bool fetched() const { return fetched_; }

  bool has(const std::string& key) const { return values_.contains(key); }
  float get_float(const std::string& key, float fallback = 0) const;
  int get_int(const std::string& key, int fallback = 0) const;
  std::string get_string(const std::string& key, const std::string& fallback = {}) const;
  bool get_bool(const std::string& key, bool fallback = false) const;

 private:
  Online& o_;
  Value values_ = Value::object();
  bool fetched_ = false;
};

}  // namespace er::services
