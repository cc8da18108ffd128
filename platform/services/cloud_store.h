#pragma once
// The per-player cloud key-value store, kept in SQLite. Values are JSON of
// any type (a number stays a number, a record an object); every write is a
// force write without a lock, so the last write to take effect wins.
// Failures: Validation (a bad key, a value too large), RateLimited and
// Store (anything else), besides the refusals every player call has.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/task.h"

namespace er::services {

class Online;
using Value = nlohmann::ordered_json;

class CloudStore {
 public:
  explicit CloudStore(Online& o) : o_(o) {}

  // A key is 1 to 255 letters, digits, '_' or '-'.
  static bool valid_key(const std::string& key);

  Task<std::vector<std::string>> list_keys();
  // The values of the keys that exist, by key.
  Task<std::map<std::string, Value>> load(std::set<std::string> keys);
  Task<std::map<std::string, Value>> load_all();
  Task<Unit> force_save(std::map<std::string, Value> items);
  Task<Unit> force_delete(std::string key);

 private:
  Online& o_;
};

}  // namespace er::services
