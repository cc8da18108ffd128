/*
 * Describes stored records to json_record as tuples of key names and member pointers, which
 * to_json() walks to write and from_json() walks to read. Nesting is followed by type:
 * LanguageWrapper leads to its LanguageData items and those to their LanguageEntry pairs. The
 * initial values given here are what a member missing from the JSON reads as. The defaulted
 * operator== compares the C++ members themselves and takes no notice of the key tuples.
 */
#pragma once
// The JSON records the app keeps in the cloud store and in its save file:
// the player record, the level-progress record and the translation table.
// Members are written in declaration order under the field names.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "platform/files/json_record.h"

namespace er::records {

using json_record::field;

// A fresh object is a complete default record, and reading into it overwrites just the members the
// JSON holds. An array replaces the whole vector and brings its own length: reading [1,2] into
// Weekly_Reward leaves two items, not seven, so check the size before indexing.
struct Player_Data {
  std::string Player_ID;
  std::string Player_Name;
  std::int32_t Player_Pic_Num = 1;
  std::string Player_Pic_data;
  std::int32_t Player_Rank = 100;
  std::int32_t Player_Points = 0;
  std::int32_t Player_Key = 0;
  std::int32_t Player_Coin = 0;
  std::int32_t Player_silverCoin = 0;
  std::string Player_Achivements = ",";
  std::string Player_Medals = ",";
  std::string Reward_Start_Date;
  std::vector<std::int32_t> Weekly_Reward = std::vector<std::int32_t>(7, 0);
  std::string Joining_Date;
  std::string Last_Login_Date;
  std::vector<std::int32_t> Player_Status = std::vector<std::int32_t>(10, 0);
  std::vector<std::int32_t> Achivement_Completed = std::vector<std::int32_t>(20, 0);

  friend bool operator==(const Player_Data&, const Player_Data&) = default;
  // The quoted names are the stored keys, so changing one makes data saved under the old key read
  // as the default. A member left out of this tuple is neither written nor read, though operator==
  // still compares it.
  static constexpr auto json_fields() {
    using S = Player_Data;
    return std::make_tuple(
        field("Player_ID", &S::Player_ID), field("Player_Name", &S::Player_Name),
        field("Player_Pic_Num", &S::Player_Pic_Num), field("Player_Pic_data", &S::Player_Pic_data),
        field("Player_Rank", &S::Player_Rank), field("Player_Points", &S::Player_Points),
        field("Player_Key", &S::Player_Key), field("Player_Coin", &S::Player_Coin),
        field("Player_silverCoin", &S::Player_silverCoin), field("Player_Achivements", &S::Player_Achivements),
        field("Player_Medals", &S::Player_Medals), field("Reward_Start_Date", &S::Reward_Start_Date),
        field("Weekly_Reward", &S::Weekly_Reward), field("Joining_Date", &S::Joining_Date),
        field("Last_Login_Date", &S::Last_Login_Date), field("Player_Status", &S::Player_Status),
        field("Achivement_Completed", &S::Achivement_Completed));
  }
};

struct SubLevels {
  std::string Id;
  std::string Status;

  friend bool operator==(const SubLevels&, const SubLevels&) = default;
  static constexpr auto json_fields() {
    return std::make_tuple(field("Id", &SubLevels::Id), field("Status", &SubLevels::Status));
  }
};

struct Games {
  std::string Id;
  // The type is qualified because the member takes the same name, which inside this struct then
  // means the member.
  std::vector<records::SubLevels> SubLevels;
  std::int32_t LastPlayedSubLevels = 0;

  friend bool operator==(const Games&, const Games&) = default;
  static constexpr auto json_fields() {
    return std::make_tuple(field("Id", &Games::Id), field("SubLevels", &Games::SubLevels),
                           field("LastPlayedSubLevels", &Games::LastPlayedSubLevels));
  }
};

struct GameLevelsData {
  std::string PlayerId;
  std::vector<records::Games> Games;

  friend bool operator==(const GameLevelsData&, const GameLevelsData&) = default;
  static constexpr auto json_fields() {
    return std::make_tuple(field("PlayerId", &GameLevelsData::PlayerId), field("Games", &GameLevelsData::Games));
  }
};

// Entries form a plain list, so order and repeated keys survive a round trip.
struct LanguageEntry {
  std::string key;
  std::string value;

  friend bool operator==(const LanguageEntry&, const LanguageEntry&) = default;
  static constexpr auto json_fields() {
    return std::make_tuple(field("key", &LanguageEntry::key), field("value", &LanguageEntry::value));
  }
};

struct LanguageData {
  std::string languageCode;
  std::vector<LanguageEntry> entries;

  friend bool operator==(const LanguageData&, const LanguageData&) = default;
  static constexpr auto json_fields() {
    return std::make_tuple(field("languageCode", &LanguageData::languageCode),
                           field("entries", &LanguageData::entries));
  }
};

// Gives the table an object at the top, since from_json() refuses a bare array there.
struct LanguageWrapper {
  std::vector<LanguageData> languages;

  friend bool operator==(const LanguageWrapper&, const LanguageWrapper&) = default;
  static constexpr auto json_fields() { return std::make_tuple(field("languages", &LanguageWrapper::languages)); }
};

}  // namespace er::records
