#pragma once
// Cloud functions, called by name with a dictionary argument; the answer is
// text. Two exist:
//   "Get_Server_Value" {"Key":"IndiaTime"}: now in UTC on the device clock,
//     "dd-MM-yyyy HH:mm:ss".
//   "Get_Player_Info" {"keys": "Player_Info" or "Profile_Picture",
//     "playerId": id}: that player's stored value for the key (a text value
//     bare, anything else as JSON; empty when the player has none).
// An answer can be scripted (an empty or malformed text); errors come from
// faults of Op::CallFunction.
#include <map>
#include <string>

#include "platform/services/cloud_store.h"

namespace er::services {

class CloudFunctions {
 public:
  explicit CloudFunctions(Online& o) : o_(o) {}

  Task<std::string> call(std::string name, Value args);

  // From now on `name` answers `text`, whatever it is asked.
  void script_answer(const std::string& name, std::string text) { scripted_[name] = std::move(text); }
  void clear_scripts() { scripted_.clear(); }

 private:
  Result<std::string> run(const std::string& name, const Value& args);

  Online& o_;
  std::map<std::string, std::string> scripted_;
};

}  // namespace er::services
