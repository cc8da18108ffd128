/*
 * Answers function calls by name with text, either scripted or worked out by run. call first
 * checks that there is a player who may ask, then looks for a scripted answer, and only then lets
 * run read the device clock or the database. Unknown names and bad arguments come back as Function
 * errors.
 */
#include "platform/services/cloud_functions.h"

#include "platform/core/json_text.h"
#include "platform/services/auth.h"
#include "platform/services/clock.h"
#include "platform/services/online.h"

namespace er::services {
namespace {

ServiceError refused(std::string why) { return {ErrorKind::Function, 0, std::move(why)}; }

// Null when args is no object or the member is absent or not text, so callers test one pointer. It
// points into args and must not outlive it.
const std::string* text_member(const Value& args, const char* name) {
  if (!args.is_object()) return nullptr;
  auto it = args.find(name);
  return it != args.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

Task<std::string> CloudFunctions::call(std::string name, Value args) {
  return o_.requests().make<std::string>(Op::CallFunction, [this, name, args]() -> Result<std::string> {
    if (auto e = o_.player_refusal()) return *e;
    // A script goes before the built-in functions and also works for a name that run does not
    // know.
    if (auto it = scripted_.find(name); it != scripted_.end()) return it->second;
    return run(name, args);
  });
}

Result<std::string> CloudFunctions::run(const std::string& name, const Value& args) {
  if (name == "Get_Server_Value") {
    const std::string* key = text_member(args, "Key");
    if (!key || *key != "IndiaTime") return refused("Get_Server_Value knows only the key IndiaTime");
    return format_day_time(to_utc(o_.device().clock().utc_now()));
  }
  if (name == "Get_Player_Info") {
    const std::string* key = text_member(args, "keys");
    const std::string* player = text_member(args, "playerId");
    // The player asked about need not be the caller, so this list limits what can be read of
    // others.
    if (!key || (*key != "Player_Info" && *key != "Profile_Picture"))
      return refused("Get_Player_Info gives only Player_Info or Profile_Picture");
    if (!player || o_.db().run("SELECT 1 FROM players WHERE id = ?1", {*player}).empty())
      return refused("no such player");
    auto rows = o_.db().run("SELECT value FROM store WHERE player_id = ?1 AND key = ?2", {*player, *key});
    if (!rows.ok) return refused(rows.error);
    // A player without the value gives a successful empty text, while an unknown player is refused
    // above.
    if (rows.empty()) return std::string();
    Value v = parse_bounded<Value>(text_of(rows.rows[0][0]));
    // A stored "hello" comes back without its quotes, while the number 5 comes back as its JSON
    // text, 5.
    if (v.is_string()) return v.get<std::string>();
    return v.is_discarded() ? std::string() : v.dump();
  }
  return refused("no function named " + name);
}

}  // namespace er::services
