/*
 * Loads a JSON object into values_ as a queued request and answers lookups from that copy, without
 * touching the file again. A successful fetch replaces the whole object, so a key gone from the
 * file goes back to the caller's fallback. The getters convert only where the value fits the asked
 * type.
 */
#include "platform/services/remote_config.h"

#include <cmath>
#include <limits>

#include "platform/core/json_text.h"
#include "platform/files/atomic_file.h"
#include "platform/services/online.h"

namespace er::services {

Task<Unit> RemoteConfig::fetch() {
  return o_.requests().make<Unit>(Op::FetchRemoteConfig, [this]() -> Result<Unit> {
    if (auto e = o_.network_refusal()) return *e;
    const auto path = o_.data_folder() / o_.settings().remote_config_file;
    std::vector<std::uint8_t> bytes;
    std::string error;
    switch (files::read_all(path, bytes, error, 1 << 20)) {
      // Clears the values as well, or those of an earlier fetch would outlive the deleted file.
      case files::ReadStatus::Missing:
        values_ = Value::object();
        fetched_ = true;
        return Unit{};
      case files::ReadStatus::Failed:
        return ServiceError{ErrorKind::Request, 0, "the configuration could not be read: " + error};
      case files::ReadStatus::Ok: break;
    }
    Value v = parse_bounded<Value>(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Valid JSON such as an array is refused too: values_ stays an object, which lookup by key
    // relies on.
    if (v.is_discarded() || !v.is_object())
      return ServiceError{ErrorKind::Request, 0, "the configuration is not a JSON object"};
    values_ = std::move(v);
    fetched_ = true;
    return Unit{};
  });
}

// Whole numbers are accepted as well. The range is tested as a double because narrowing a value
// out of range is undefined: 1e39 gives the fallback.
float RemoteConfig::get_float(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number()) return fallback;
  const double d = it->get<double>();
  return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d) : fallback;
}

// A number written as 3.0 is not an integer here and gives the fallback. So do 3000000000, through
// the unsigned branch, and -3000000000, through the signed one.
int RemoteConfig::get_int(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_integer()) return fallback;
  // An unsigned value above the signed range would read back negative.
  if (it->is_number_unsigned())
    return it->get<std::uint64_t>() <= std::numeric_limits<int>::max() ? static_cast<int>(it->get<std::uint64_t>())
                                                                         : fallback;
  const auto v = it->get<std::int64_t>();
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? static_cast<int>(v) : fallback;
}

std::string RemoteConfig::get_string(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Nothing is converted: 1 or "true" gives the fallback.
bool RemoteConfig::get_bool(const std::string& key, bool fallback) const {
  auto it = values_.find(key);
  return it != values_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace er::services
