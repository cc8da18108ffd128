/*
 * Keeps one row per board and player and works out ranks when reading. Both calls hand their whole
 * work, checks included, to Requests, so the state at the time the effect runs decides, not the
 * state at the call. add_score merges the new score with the stored one by the board's rule,
 * writes it, then reads the board back for the rank. Both calls number rows of the same ranked
 * query, so their ranks agree.
 */
#include "platform/services/leaderboards.h"

#include <cmath>

#include "platform/services/auth.h"
#include "platform/services/clock.h"
#include "platform/services/online.h"

namespace er::services {
namespace {

// Every row of a board, best first, with its player's name.
constexpr const char* kRanked =
    "SELECT s.player_id, COALESCE(p.name, ''), s.score, s.updated, s.metadata FROM scores s "
    "LEFT JOIN players p ON p.id = s.player_id WHERE s.board = ?1 "
    "ORDER BY s.score DESC, s.updated ASC, s.player_id ASC";

// The indexes follow the column order of kRanked, so the two must change together. A player
// without a row in players gets an empty name.
LeaderboardEntry entry_of(const std::vector<SqlValue>& r, int rank, bool with_metadata) {
  LeaderboardEntry e;
  e.player_id = text_of(r[0]);
  e.player_name = text_of(r[1]);
  e.rank = rank;
  e.score = number_of(r[2]);
  e.updated_time = format_iso_utc(TimePoint(std::chrono::milliseconds(integer_of(r[3]))));
  if (with_metadata && std::holds_alternative<std::string>(r[4])) e.metadata = text_of(r[4]);
  return e;
}

ServiceError board_error(const std::string& what) { return {ErrorKind::Request, 0, what}; }

}  // namespace

Value to_json(const LeaderboardEntry& e) {
  Value j{{"playerId", e.player_id}, {"playerName", e.player_name}, {"rank", e.rank},
          {"score", e.score},        {"tier", e.tier},                {"updatedTime", e.updated_time}};
  // The metadata goes out as a string holding JSON text, not as a nested object; without metadata
  // the key is left out.
  if (e.metadata) j["metadata"] = *e.metadata;
  return j;
}

Value to_json(const ScorePage& p) {
  Value results = Value::array();
  for (const auto& e : p.results) results.push_back(to_json(e));
  return Value{{"offset", p.offset}, {"limit", p.limit}, {"total", p.total}, {"results", results}};
}

// Passing this check is what lets add_score look up the board's rule with at() without a throw.
std::optional<ServiceError> Leaderboards::unknown(const std::string& id) const {
  if (o_.settings().leaderboards.count(id)) return std::nullopt;
  return ServiceError{ErrorKind::NotFound, 0, "no leaderboard " + id};
}

Task<LeaderboardEntry> Leaderboards::add_score(std::string id, double score, std::optional<Value> metadata) {
  return o_.requests().make<LeaderboardEntry>(Op::AddScore, [this, id, score, metadata]() -> Result<LeaderboardEntry> {
    if (auto e = o_.player_refusal()) return *e;
    if (auto e = unknown(id)) return *e;
    // NaN has no place in an ordering, and an infinite score would swallow whatever a Sum board
    // adds later.
    if (!std::isfinite(score)) return ServiceError{ErrorKind::Validation, 0, "a score is a finite number"};
    const std::string& player = o_.auth().player_id();
    const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 o_.device().clock().utc_now().time_since_epoch()).count();
    auto old = o_.db().run("SELECT score FROM scores WHERE board = ?1 AND player_id = ?2", {id, player});
    double kept = score;
    if (!old.empty()) {
      const double before = number_of(old.rows[0][0]);
      // With 50 stored and 30 sent, Latest keeps 30, Best keeps 50 and Sum keeps 80. A first score
      // is kept as it is under each rule.
      switch (o_.settings().leaderboards.at(id)) {
        case UpdateRule::Latest: break;
        case UpdateRule::Best: kept = std::max(before, score); break;
        case UpdateRule::Sum: kept = before + score; break;
      }
    }
    SqlValue meta = metadata ? SqlValue{metadata->dump()} : SqlValue{};
    // An unchanged score keeps its old time, and so its place among equals: if two players reached
    // 50 at times 1000 and 2000, the first may send 50 again at 3000 and still rank ahead.
    // Metadata is replaced on each call, even when Best keeps the older score.
    auto w = o_.db().run(
        "INSERT INTO scores(board, player_id, score, metadata, updated) VALUES(?1, ?2, ?3, ?4, ?5) "
        "ON CONFLICT(board, player_id) DO UPDATE SET score = excluded.score, metadata = excluded.metadata, "
        "updated = CASE WHEN scores.score = excluded.score THEN scores.updated ELSE excluded.updated END",
        {id, player, kept, meta, now});
    if (!w.ok) return board_error(w.error);
    // The rank is the row's position in the full board, so the cost of adding a score grows with
    // the number of players on it.
    auto rows = o_.db().run(kRanked, {id});
    for (std::size_t i = 0; i < rows.rows.size(); ++i)
      if (text_of(rows.rows[i][0]) == player) return entry_of(rows.rows[i], static_cast<int>(i), true);
    return board_error("the score was not kept");
  });
}

Task<ScorePage> Leaderboards::get_scores(std::string id, PageOptions options) {
  return o_.requests().make<ScorePage>(Op::GetScores, [this, id, options]() -> Result<ScorePage> {
    if (auto e = o_.player_refusal()) return *e;
    if (auto e = unknown(id)) return *e;
    const int offset = options.offset.value_or(0);
    const int limit = options.limit.value_or(kDefaultLimit);
    if (offset < 0 || limit < 1 || limit > kMaxLimit)
      return ServiceError{ErrorKind::Validation, 0, "the offset is 0 or more and the limit 1 to 1000"};
    // Counts the whole board, not the page. The ranked query returns the same number of rows
    // overall, as its left join keeps scores without a player row and matches at most one player
    // each.
    auto count = o_.db().run("SELECT COUNT(*) FROM scores WHERE board = ?1", {id});
    auto rows = o_.db().run((std::string(kRanked) + " LIMIT ?2 OFFSET ?3").c_str(),
                            {id, std::int64_t{limit}, std::int64_t{offset}});
    if (!count.ok || !rows.ok) return board_error(count.ok ? rows.error : count.error);
    ScorePage page{offset, limit, static_cast<int>(integer_of(count.rows[0][0])), {}};
    // Rows are numbered from the offset: offset 20 with limit 10 gives ranks 20 to 29. An offset
    // past the end gives no results but still the true total.
    for (std::size_t i = 0; i < rows.rows.size(); ++i)
      page.results.push_back(entry_of(rows.rows[i], offset + static_cast<int>(i), options.include_metadata));
    return page;
  });
}

}  // namespace er::services
