#pragma once
// The two local save records, as .NET binary formatter streams: the level
// hub's per-level record ("Global+SaveData") and the app manager's record
// ("GameManager+SaveData"). Members, types and order are those of the saved
// classes; the defaults are those of a new record.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/files/json_record.h"
#include "platform/files/nrbf_record.h"

namespace er::save {

using nrbf::BoolArray;
using nrbf::ListItem;
using nrbf::ObjectList;

// The library name our class records carry. Readers accept any.
inline constexpr std::string_view kLibraryName = "escape_rooms, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kLevelClassName = "Global+SaveData";
inline constexpr std::string_view kAppClassName = "GameManager+SaveData";
// File names used when the configured one is not a plain name.
inline constexpr std::string_view kLevelDefaultName = "Ririvi1";
inline constexpr std::string_view kAppDefaultName = "Wyndmere";
// Entries of the level record's seven progress flag arrays and of its book array.
inline constexpr std::size_t kFlagCount = 315;
inline constexpr std::size_t kBookCount = 49;

struct GlobalSaveData {
  BoolArray hit_arr = BoolArray(kFlagCount, 0);
  BoolArray obj_eff_arr1 = BoolArray(kFlagCount, 0);
  BoolArray obj_arr = BoolArray(kFlagCount, 0);
  BoolArray seen_arr = BoolArray(kFlagCount, 0);
  BoolArray code_arr = BoolArray(kFlagCount, 0);
  BoolArray door_arr = BoolArray(kFlagCount, 0);
  BoolArray puzzle_arr = BoolArray(kFlagCount, 0);
  BoolArray book_arr = BoolArray(kBookCount, 0);
  ObjectList inv_arr = ObjectList(5, ListItem(std::int32_t{0}));
  ObjectList story_viewed_arr = ObjectList(5, ListItem(std::int32_t{0}));
  std::string your_check_hints;
  bool resume = false;
  std::int32_t Coin = 0;
  std::int32_t progress_count = 0;
  std::int32_t current_bg = 1;
  float gameTime = 0;
  bool area_activated = false;
  bool book_activated = false;

  friend bool operator==(const GlobalSaveData&, const GlobalSaveData&) = default;
  static constexpr auto json_fields() {
    using json_record::field;
    using S = GlobalSaveData;
    return std::make_tuple(
        field("hit_arr", &S::hit_arr), field("obj_eff_arr1", &S::obj_eff_arr1), field("obj_arr", &S::obj_arr),
        field("seen_arr", &S::seen_arr), field("code_arr", &S::code_arr), field("door_arr", &S::door_arr),
        field("puzzle_arr", &S::puzzle_arr), field("book_arr", &S::book_arr), field("inv_arr", &S::inv_arr),
        field("story_viewed_arr", &S::story_viewed_arr), field("your_check_hints", &S::your_check_hints),
        field("resume", &S::resume), field("Coin", &S::Coin), field("progress_count", &S::progress_count),
        field("current_bg", &S::current_bg), field("gameTime", &S::gameTime),
        field("area_activated", &S::area_activated), field("book_activated", &S::book_activated));
  }
};

struct GameManagerSaveData {
  ObjectList recent_games_arr;
  ObjectList complete_games_arr;
  bool resume = false;
  bool unlock_all_levels = false;
  std::int32_t Coins = 20;
  std::int32_t unlocked_game_cnt = 1;
  std::int32_t sound_val = 1;
  std::int32_t vfx_sound = 1;
  std::string current_language = "en";
  std::string global_server_json_str;

  friend bool operator==(const GameManagerSaveData&, const GameManagerSaveData&) = default;
  static constexpr auto json_fields() {
    using json_record::field;
    using S = GameManagerSaveData;
    return std::make_tuple(field("recent_games_arr", &S::recent_games_arr),
                           field("complete_games_arr", &S::complete_games_arr), field("resume", &S::resume),
                           field("unlock_all_levels", &S::unlock_all_levels), field("Coins", &S::Coins),
                           field("unlocked_game_cnt", &S::unlocked_game_cnt), field("sound_val", &S::sound_val),
                           field("vfx_sound", &S::vfx_sound), field("current_language", &S::current_language),
                           field("global_server_json_str", &S::global_server_json_str));
  }
};

// In-memory streams. `library` is the library name the class record carries.
void encode(const GlobalSaveData& r, std::vector<std::uint8_t>& out, std::string_view library = kLibraryName);
void encode(const GameManagerSaveData& r, std::vector<std::uint8_t>& out, std::string_view library = kLibraryName);
// `out` is changed only on success; on failure `error` says why.
bool decode(std::span<const std::uint8_t> bytes, GlobalSaveData& out, std::string& error);
bool decode(std::span<const std::uint8_t> bytes, GameManagerSaveData& out, std::string& error);

// Either record, told apart by the class name of the stream's root.
using AnyRecord = std::variant<GlobalSaveData, GameManagerSaveData>;
bool decode_any(std::span<const std::uint8_t> bytes, AnyRecord& out, std::string& error);

// Whether the game can take a record its stream holds: the level needs seven
// flag arrays of kFlagCount and one of kBookCount, inventory entries that are
// numbers and story entries that are not null; the app takes any. `error`
// names the first misfit.
bool check(const GlobalSaveData& r, std::string& error);
bool check(const GameManagerSaveData& r, std::string& error);

// "<folder>/<name>.txt", where `name` is `game_name` when it is a plain file
// name and `default_name` otherwise (logged as an error).
std::filesystem::path save_path(const std::filesystem::path& folder, std::string_view game_name,
                                std::string_view default_name);

enum class LoadResult { Loaded, Missing, Damaged };

// Reads a save file. A file that cannot be read, does not hold the record or
// holds one the game cannot take (check()) is Damaged: a logged error names
// the file, which (unless it is a FIFO, a device or a folder) is moved aside
// to "<file>.damaged", replacing an earlier copy, so that the fresh save
// callers then write loses nothing. `out` is changed only when Loaded.
LoadResult load(const std::filesystem::path& path, GlobalSaveData& out);
LoadResult load(const std::filesystem::path& path, GameManagerSaveData& out);
// The same, keeping a damaged file as `kept` instead.
LoadResult load(const std::filesystem::path& path, GameManagerSaveData& out, const std::filesystem::path& kept);

// Writes a save file's bytes atomically, making its folder when missing; on
// failure `error` says why and the old file is left (nothing is logged).
bool write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string& error);

// Writes a save file atomically. A failure is logged and leaves the old file.
bool save(const std::filesystem::path& path, const GlobalSaveData& r);
bool save(const std::filesystem::path& path, const GameManagerSaveData& r);

}  // namespace er::save
