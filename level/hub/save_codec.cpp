// The per-level save record and its file form, the platform's
// "Global+SaveData" stream.
#include "level/hub/save_data.h"

namespace er {
namespace {

template <std::size_t N>
save::BoolArray to_bytes(const std::array<bool, N>& a) {
  return save::BoolArray(a.begin(), a.end());
}

// from_bytes indexes the record's arrays up to the hub's own counts, so a count changed on one
// side only must stop the build.
static_assert(Global::kFlagCount == save::kFlagCount && Global::kBookCount == save::kBookCount,
              "the hub's flag arrays are the record's");

// `b` has N flags (save::check).
template <std::size_t N>
void from_bytes(const save::BoolArray& b, std::array<bool, N>& out) {
  for (std::size_t i = 0; i < N; ++i) out[i] = b[i] != 0;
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
  // The entries below are appended, so anything a fresh record already holds would otherwise stay
  // in front of them.
  r.story_viewed_arr.clear();
  for (const StoryEntry& e : story_viewed_arr) {
    // Each entry is a number or a text and keeps its kind; the number is given the record's 32-bit
    // type explicitly.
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

// The check must come first: from_bytes reads a fixed number of flags without testing the length.
// Numbers such as current_bg are copied as they are; fitting them to a level is the work of
// sanitize.
std::optional<Global::SaveData> Global::SaveData::from_record(const save::GlobalSaveData& r, std::string& error) {
  if (!save::check(r, error)) return std::nullopt;
  SaveData d;
  from_bytes(r.hit_arr, d.hit_arr);
  from_bytes(r.obj_eff_arr1, d.obj_eff_arr1);
  from_bytes(r.obj_arr, d.obj_arr);
  from_bytes(r.seen_arr, d.seen_arr);
  from_bytes(r.code_arr, d.code_arr);
  from_bytes(r.door_arr, d.door_arr);
  from_bytes(r.puzzle_arr, d.puzzle_arr);
  from_bytes(r.book_arr, d.book_arr);
  // A new SaveData starts with five zeros in both lists. Without the clear, a saved list of just 7
  // would load as 0, 0, 0, 0, 0, 7.
  d.inv_arr.clear();
  // std::get throws if the item holds text, so inventory items have to be numbers by this point.
  for (const save::ListItem& item : r.inv_arr) d.inv_arr.push_back(std::get<std::int32_t>(item));
  d.story_viewed_arr.clear();
  for (const save::ListItem& item : r.story_viewed_arr) {
    if (const std::int32_t* i = std::get_if<std::int32_t>(&item)) d.story_viewed_arr.emplace_back(*i);
    else d.story_viewed_arr.emplace_back(std::get<std::string>(item));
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

// Fails in two stages, on bytes that do not form a record and on a record that from_record
// refuses; `error` is handed to both.
std::optional<Global::SaveData> Global::SaveData::decode(std::span<const std::uint8_t> bytes, std::string& error) {
  save::GlobalSaveData r;
  if (!save::decode(bytes, r, error)) return std::nullopt;
  return from_record(r, error);
}

}  // namespace er
