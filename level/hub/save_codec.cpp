// The per-level save record and its file form, the platform's
// "Global+SaveData" stream.
#include "level/hub/save_data.h"

namespace er {
namespace {

template <std::size_t N>
save::BoolArray to_bytes(const std::array<bool, N>& a) {
  return save::BoolArray(a.begin(), a.end());
}

template <std::size_t N>
bool from_bytes(const save::BoolArray& b, const char* name, std::array<bool, N>& out, std::string& error) {
  if (b.size() != N) {
    error = std::string(name) + " holds " + std::to_string(b.size()) + " flags, not " + std::to_string(N);
    return false;
  }
  for (std::size_t i = 0; i < N; ++i) out[i] = b[i] != 0;
  return true;
}

}  // namespace

save::GlobalSaveData Global::SaveData::to_record() const {
  save::GlobalSaveData r;
  r.hit_arr = to_bytes(hit_arr);
  r.obj_eff_arr1 = to_bytes(obj_eff_arr1);
  r.obj_arr = to_bytes(obj_arr);
  r.seen_arr = to_bytes(seen_arr);
  r.code_arr = to_bytes(code_arr);
  r.door_arr = to_bytes(door_arr);
  r.puzzle_arr = to_bytes(puzzle_arr);
  r.book_arr = to_bytes(book_arr);
  r.inv_arr.assign(inv_arr.begin(), inv_arr.end());
  r.story_viewed_arr.clear();
  for (const StoryEntry& e : story_viewed_arr) {
    if (const int* i = std::get_if<int>(&e)) r.story_viewed_arr.emplace_back(std::int32_t{*i});
    else r.story_viewed_arr.emplace_back(std::get<std::string>(e));
  }
  r.your_check_hints = your_check_hints;
  r.resume = resume;
  r.Coin = Coin;
  r.progress_count = progress_count;
  r.current_bg = current_bg;
  r.gameTime = gameTime;
  r.area_activated = area_activated;
  r.book_activated = book_activated;
  return r;
}

std::optional<Global::SaveData> Global::SaveData::from_record(const save::GlobalSaveData& r, std::string& error) {
  SaveData d;
  bool ok = from_bytes(r.hit_arr, "hit_arr", d.hit_arr, error) &&
            from_bytes(r.obj_eff_arr1, "obj_eff_arr1", d.obj_eff_arr1, error) &&
            from_bytes(r.obj_arr, "obj_arr", d.obj_arr, error) && from_bytes(r.seen_arr, "seen_arr", d.seen_arr, error) &&
            from_bytes(r.code_arr, "code_arr", d.code_arr, error) && from_bytes(r.door_arr, "door_arr", d.door_arr, error) &&
            from_bytes(r.puzzle_arr, "puzzle_arr", d.puzzle_arr, error) &&
            from_bytes(r.book_arr, "book_arr", d.book_arr, error);
  if (!ok) return std::nullopt;
  d.inv_arr.clear();
  for (const save::ListItem& item : r.inv_arr) {
    if (const std::int32_t* i = std::get_if<std::int32_t>(&item)) {
      d.inv_arr.push_back(*i);
    } else {
      error = "inv_arr holds an entry that is not a number";
      return std::nullopt;
    }
  }
  d.story_viewed_arr.clear();
  for (const save::ListItem& item : r.story_viewed_arr) {
    if (const std::int32_t* i = std::get_if<std::int32_t>(&item)) d.story_viewed_arr.emplace_back(*i);
    else if (const std::string* s = std::get_if<std::string>(&item)) d.story_viewed_arr.emplace_back(*s);
    else {
      error = "story_viewed_arr holds an empty entry";
      return std::nullopt;
    }
  }
  d.your_check_hints = r.your_check_hints;
  d.resume = r.resume;
  d.Coin = r.Coin;
  d.progress_count = r.progress_count;
  d.current_bg = r.current_bg;
  d.gameTime = r.gameTime;
  d.area_activated = r.area_activated;
  d.book_activated = r.book_activated;
  return d;
}

std::vector<std::uint8_t> Global::SaveData::encode() const {
  std::vector<std::uint8_t> out;
  save::encode(to_record(), out);
  return out;
}

std::optional<Global::SaveData> Global::SaveData::decode(std::span<const std::uint8_t> bytes, std::string& error) {
  save::GlobalSaveData r;
  if (!save::decode(bytes, r, error)) return std::nullopt;
  return from_record(r, error);
}

}  // namespace er
