#pragma once
// The per-level save record: the hub's saved statics, 18 members in file order.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "level/hub/global.h"
#include "platform/files/save_records.h"

namespace er {

struct Global::SaveData {
  Flags hit_arr{};
  Flags obj_eff_arr1{};
  Flags obj_arr{};
  Flags seen_arr{};
  Flags code_arr{};
  Flags door_arr{};
  Flags puzzle_arr{};
  BookFlags book_arr{};
  std::vector<int> inv_arr = {0, 0, 0, 0, 0};
  std::vector<StoryEntry> story_viewed_arr = {0, 0, 0, 0, 0};
  std::string your_check_hints;
  bool resume = false;
  int Coin = 0;
  int progress_count = 0;
  int current_bg = 1;
  float gameTime = 0;
  bool area_activated = false;
  bool book_activated = false;

  bool operator==(const SaveData&) const = default;

  // A record of the statics as they are now.
  static SaveData from_statics();
  // Sets the saved statics from this record.
  void to_statics() const;
  // What the open level can hold.
  struct Bounds {
    int rooms = 1;           // highest background number (total_bg_count)
    int progress_steps = 1;  // total_progress_count
  };
  // The longest play time a timer that adds up frame times in a float can
  // reach (2^24 s, 194 days): past it a frame no longer changes the sum.
  static constexpr float kMaxPlayTime = 16777216.0f;
  // Brings every number that indexes, counts or times something into what
  // `level` can hold, to the nearest value it can; logs each change.
  void sanitize(const std::string& where, const Bounds& level);

  // The platform's record of the file, and back; from_record fails (with
  // `error` set) on a record the game cannot take (save::check).
  save::GlobalSaveData to_record() const;
  static std::optional<SaveData> from_record(const save::GlobalSaveData& r, std::string& error);
  // The file's bytes, and back.
  std::vector<std::uint8_t> encode() const;
  static std::optional<SaveData> decode(std::span<const std::uint8_t> bytes, std::string& error);
};

}  // namespace er
