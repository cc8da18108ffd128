/*
 * Converts level progress between GameLevelsData and JSON, member by member. The parser fills a
 * fresh record and hands it back once the whole text has passed, so a caller gets a complete
 * record or none. A text that fails can be stored unchanged through keep_levels_text_aside().
 */
#include "platform/files/levels_text.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"
#include "platform/files/atomic_file.h"

namespace er {

using OJson = nlohmann::ordered_json;

std::string to_json_text(const GameLevelsData& d) {
  OJson root = OJson::object();
  root["PlayerId"] = d.PlayerId;
  root["Games"] = OJson::array();
  for (const Games& g : d.Games) {
    OJson game = OJson::object();
    game["Id"] = g.Id;
    game["SubLevels"] = OJson::array();
    // A braced list of pairs that start with a string becomes a JSON object, not an array.
    for (const SubLevels& s : g.SubLevels) game["SubLevels"].push_back(OJson{{"Id", s.Id}, {"Status", s.Status}});
    game["LastPlayedSubLevels"] = g.LastPlayedSubLevels;
    root["Games"].push_back(std::move(game));
  }
  return root.dump(2);
}

namespace {

// Returns true for a missing or null member and leaves `out` as it was; false means a wrong type,
// with `error` set.
bool read_string(const OJson& o, const char* key, std::string& out, std::string& error) {
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return true;
  if (!it->is_string()) {
    error = std::string("\"") + key + "\" is not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// A null pointer means a wrong type. A missing or null member gives the shared empty array, which
// is static so that the pointer outlives the call.
const OJson* read_array(const OJson& o, const char* key, std::string& error) {
  static const OJson empty = OJson::array();
  auto it = o.find(key);
  if (it == o.end() || it->is_null()) return &empty;
  if (!it->is_array()) {
    error = std::string("\"") + key + "\" is not a list";
    return nullptr;
  }
  return &*it;
}

}  // namespace

std::optional<GameLevelsData> parse_levels_data(const std::string& text, std::string& error) {
  const OJson root = parse_bounded<OJson>(text);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  GameLevelsData d;
  if (!read_string(root, "PlayerId", d.PlayerId, error)) return std::nullopt;
  const OJson* games = read_array(root, "Games", error);
  if (!games) return std::nullopt;
  for (const OJson& gj : *games) {
    if (!gj.is_object()) return error = "a game is not an object", std::nullopt;
    Games g;
    if (!read_string(gj, "Id", g.Id, error)) return std::nullopt;
    const OJson* levels = read_array(gj, "SubLevels", error);
    if (!levels) return std::nullopt;
    for (const OJson& lj : *levels) {
      if (!lj.is_object()) return error = "a level is not an object", std::nullopt;
      SubLevels s;
      if (!read_string(lj, "Id", s.Id, error) || !read_string(lj, "Status", s.Status, error)) return std::nullopt;
      g.SubLevels.push_back(std::move(s));
    }
    if (auto it = gj.find("LastPlayedSubLevels"); it != gj.end() && !it->is_null()) {
      // The range is checked in 64 bits before narrowing to int. An unsigned value too large for
      // int64 turns negative and is refused as well: 18446744073709551615 becomes -1.
      if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > 1000000)
        return error = "\"LastPlayedSubLevels\" is not a level number", std::nullopt;
      g.LastPlayedSubLevels = it->get<int>();
    }
    d.Games.push_back(std::move(g));
  }
  return d;
}

bool keep_levels_text_aside(const std::filesystem::path& folder, const std::string& text, std::string& error) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  return files::write_atomic(folder / kLevelsDamagedFileName, {bytes, text.size()}, error);
}

}  // namespace er
