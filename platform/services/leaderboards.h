#pragma once
// Leaderboards, as the settings list them, each with its rule for a player's
// repeated scores (latest, best, sum). Higher scores rank first; ranks count
// from 0; equal scores rank by who got there first.
#include <optional>
#include <string>
#include <vector>

#include "platform/services/cloud_store.h"

namespace er::services {

struct LeaderboardEntry {
  std::string player_id;
  std::string player_name;
  int rank = 0;
  double score = 0;
  std::string tier;          // no tiers are set up: always empty
  std::string updated_time;  // "yyyy-MM-ddTHH:mm:ssZ"
  std::optional<std::string> metadata;  // only when asked for and present
};

// Which page of a leaderboard to read; unset values take the service's
// defaults (offset 0, limit 10).
struct PageOptions {
  std::optional<int> offset;
  std::optional<int> limit;
  bool include_metadata = false;
};

struct ScorePage {
  int offset = 0;
  int limit = 0;
  int total = 0;
  std::vector<LeaderboardEntry> results;
};

// In the service's own form: {"offset","limit","total","results":[{"playerId",
// "playerName","rank","score","tier","updatedTime"[,"metadata"]}]}.
Value to_json(const LeaderboardEntry& e);
Value to_json(const ScorePage& p);

class Leaderboards {
 public:
  static constexpr int kDefaultLimit = 10;
  static constexpr int kMaxLimit = 1000;

  explicit Leaderboards(Online& o) : o_(o) {}

  // Adds the signed-in player's score; answers with their entry.
  Task<LeaderboardEntry> add_score(std::string id, double score, std::optional<Value> metadata = std::nullopt);

  Task<ScorePage> get_scores(std::string id, PageOptions options = PageOptions());

 private:
  std::optional<ServiceError> unknown(const std::string& id) const;
  Online& o_;
};

}  // namespace er::services
