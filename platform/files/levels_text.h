#pragma once
// The level-progress record (per game, each level's status and the level
// played last) and its text: indented JSON with the members in record order,
// the text the app save file and the cloud record "Levels_Data" hold.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace er {

struct SubLevels {
  std::string Id;      // "Level<n>"
  std::string Status;  // "locked", "unlocked" or "completed"
};

struct Games {
  std::string Id;
  std::vector<er::SubLevels> SubLevels;  // level n at position n-1
  int LastPlayedSubLevels = 0;       // 0: none
};

struct GameLevelsData {
  std::string PlayerId;
  std::vector<er::Games> Games;
};

// Indented JSON with the members in record order.
std::string to_json_text(const GameLevelsData& d);
// Missing members read as empty; unknown ones are ignored. A text that is no
// JSON object, or a member of the wrong type, gives nothing and `error`.
std::optional<GameLevelsData> parse_levels_data(const std::string& text, std::string& error);

// Where a progress text that cannot be read is kept, in the data folder.
inline constexpr const char* kLevelsDamagedFileName = "Levels_Data_damaged.txt";
// Writes `text` into that file below `folder`, atomically; false and `error`
// when it cannot.
bool keep_levels_text_aside(const std::filesystem::path& folder, const std::string& text, std::string& error);

}  // namespace er
