#pragma once
// The more-games feed: {"latest_games": [{"name", "icon", "link"}, ...]}, of
// which the first two entries fill the level's two more-games slots.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace er {

struct LatestGameData {
  std::string name;
  std::string icon;  // address of the icon picture
  std::string link;  // address opened when the slot is pressed
};

struct LatestGameList {
  std::vector<LatestGameData> latest_games;
};

// Reads the feed document member by member (members it does not know, and
// members of another type, are passed over). Nothing when it is not a JSON
// object.
std::optional<LatestGameList> parse_latest_games(std::string_view text);

}  // namespace er
