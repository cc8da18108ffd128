// Byte form of the per-level save record.
#include <nlohmann/json.hpp>

#include "level/save_data.h"

namespace er {
namespace {

using Json = nlohmann::json;

// Writes exactly N booleans, the length that read_flags demands.
template <std::size_t N>
Json flags_json(const std::array<bool, N>& a) {
  return Json(std::vector<bool>(a.begin(), a.end()));
}

// The stored length must equal N, so a record written with another array size is refused, not
// padded or cut. When an element fails, out already holds the flags before it, so a caller must
// discard it.
template <std::size_t N>
bool read_flags(const Json& j, const char* key, std::array<bool, N>& out, std::string& error) {
  if (!j.contains(key) || !j[key].is_array() || j[key].size() != N) {
    error = std::string(key) + ": expected " + std::to_string(N) + " flags";
    return false;
  }
  for (std::size_t i = 0; i < N; ++i) {
    if (!j[key][i].is_boolean()) {
      error = std::string(key) + ": not a flag";
      return false;
    }
    out[i] = j[key][i].get<bool>();
  }
  return true;
}

// The stored type is tested before get, which throws on a mismatch. An int field refuses 3.5,
// while a float field also takes a whole number such as 12. A type other than bool, int or float
// is treated as text.
template <class T>
bool read_value(const Json& j, const char* key, T& out, std::string& error) {
  bool ok = j.contains(key);
  if (ok) {
    const Json& v = j[key];
    if constexpr (std::is_same_v<T, bool>) ok = v.is_boolean();
    else if constexpr (std::is_same_v<T, int>) ok = v.is_number_integer();
    else if constexpr (std::is_same_v<T, float>) ok = v.is_number();
    else ok = v.is_string();
    if (ok) out = v.get<T>();
  }
  if (!ok) error = std::string(key) + ": missing or of the wrong type";
  return ok;
}

// Written by encode and required by decode: changing it makes existing records unreadable.
constexpr const char* kClassName = "Global+SaveData";

}  // namespace

std::string Global::SaveData::encode() const {
  Json story = Json::array();
  for (const StoryEntry& e : story_viewed_arr) {
    // Numbers and texts keep their own JSON type, so decode can tell the entry 3 from the entry
    // "3".
    if (const int* i = std::get_if<int>(&e)) story.push_back(*i);
    else story.push_back(std::get<std::string>(e));
  }
  Json j = Json::object();
  j["class"] = kClassName;
  j["hit_arr"] = flags_json(hit_arr);
  j["obj_eff_arr1"] = flags_json(obj_eff_arr1);
  j["obj_arr"] = flags_json(obj_arr);
  j["seen_arr"] = flags_json(seen_arr);
  j["code_arr"] = flags_json(code_arr);
  j["door_arr"] = flags_json(door_arr);
  j["puzzle_arr"] = flags_json(puzzle_arr);
  j["book_arr"] = flags_json(book_arr);
  j["inv_arr"] = inv_arr;
  j["story_viewed_arr"] = story;
  j["your_check_hints"] = your_check_hints;
  j["resume"] = resume;
  j["Coin"] = Coin;
  j["progress_count"] = progress_count;
  j["current_bg"] = current_bg;
  j["gameTime"] = gameTime;
  j["area_activated"] = area_activated;
  j["book_activated"] = book_activated;
  return j.dump();
}

std::optional<Global::SaveData> Global::SaveData::decode(std::string_view bytes, std::string& error) {
  // The false argument turns exceptions off: malformed bytes give a discarded value, which the
  // next test catches.
  Json j = Json::parse(bytes, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("class") || j["class"] != kClassName) {
    error = "not a level save record";
    return std::nullopt;
  }
  SaveData d;
  // The chain stops at the first failure, so error names that field. Every key is required, so a
  // field added to the record makes older saves fail here unless it is read as optional. The
  // result is built in the local d, so the caller gets a complete record or nothing.
  bool ok = read_flags(j, "hit_arr", d.hit_arr, error) && read_flags(j, "obj_eff_arr1", d.obj_eff_arr1, error) &&
            read_flags(j, "obj_arr", d.obj_arr, error) && read_flags(j, "seen_arr", d.seen_arr, error) &&
            read_flags(j, "code_arr", d.code_arr, error) && read_flags(j, "door_arr", d.door_arr, error) &&
            read_flags(j, "puzzle_arr", d.puzzle_arr, error) && read_flags(j, "book_arr", d.book_arr, error) &&
            read_value(j, "your_check_hints", d.your_check_hints, error) && read_value(j, "resume", d.resume, error) &&
            read_value(j, "Coin", d.Coin, error) && read_value(j, "progress_count", d.progress_count, error) &&
            read_value(j, "current_bg", d.current_bg, error) && read_value(j, "gameTime", d.gameTime, error) &&
            read_value(j, "area_activated", d.area_activated, error) &&
            read_value(j, "book_activated", d.book_activated, error);
  if (!ok) return std::nullopt;
  if (!j.contains("inv_arr") || !j["inv_arr"].is_array()) {
    error = "inv_arr: not a list";
    return std::nullopt;
  }
  // Emptied so that entries a fresh SaveData might hold do not end up ahead of the loaded ones.
  d.inv_arr.clear();
  for (const Json& e : j["inv_arr"]) {
    if (!e.is_number_integer()) {
      error = "inv_arr: not a number";
      return std::nullopt;
    }
    d.inv_arr.push_back(e.get<int>());
  }
  if (!j.contains("story_viewed_arr") || !j["story_viewed_arr"].is_array()) {
    error = "story_viewed_arr: not a list";
    return std::nullopt;
  }
  d.story_viewed_arr.clear();
  for (const Json& e : j["story_viewed_arr"]) {
    // A whole number or a text is accepted; an entry such as 2.5 or true rejects the whole record.
    if (e.is_number_integer()) d.story_viewed_arr.emplace_back(e.get<int>());
    else if (e.is_string()) d.story_viewed_arr.emplace_back(e.get<std::string>());
    else {
      error = "story_viewed_arr: neither a number nor a text";
      return std::nullopt;
    }
  }
  return d;
}

}  // namespace er
