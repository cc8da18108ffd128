/*
 * Signs players in, keeps their session on disk and issues the one-time codes that tie a player to
 * a Play Games account. Both sign-in paths find or create a row in the players table and end in
 * sign_in_as, which gives the row a new token, updates the memory and writes session.json.
 * load_session brings back the id and token without marking the player signed in. Codes go from
 * request_server_side_access to redeem through a map held in memory.
 */
#include "platform/services/auth.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/files/atomic_file.h"
#include "platform/services/online.h"

namespace er::services {
namespace {

using Json = nlohmann::json;

// Writes the session through a fresh temporary file, owner-only from the start.
bool write_private(const std::filesystem::path& path, const std::string& text) {
  std::string error;
  if (files::write_atomic(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, error, 0600))
    return true;
  log_error("the session file: " + error);
  return false;
}

// Four digits from a hash of the id: the same id gives the same digits within a run, and two ids
// may share them. A remainder of 42 becomes "42" and gets 4 - 2 = 2 zeros in front: "0042".
std::string name_suffix(const std::string& id) {
  std::string digits = std::to_string(std::hash<std::string>{}(id) % 10000);
  return std::string(4 - digits.size(), '0') + digits;
}

}  // namespace

std::string random_token(std::size_t n) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device rd;
  std::string s(n, 'a');
  // sizeof also counts the literal's closing null, so 1 is taken off: 62 characters, indexes 0 to
  // 61.
  for (char& c : s) c = kChars[rd() % (sizeof kChars - 1)];
  return s;
}

// ------------------------------------------------------------------ Auth

void Auth::load_session() {
  // Cleared first, so a missing or unreadable file leaves no player and no token from an earlier
  // state.
  signed_in_ = false;
  player_id_.clear();
  token_.clear();
  const auto path = o_.services_folder() / "session.json";
  std::vector<std::uint8_t> bytes;
  std::string error;
  auto st = files::read_all(path, bytes, error, 64 * 1024);
  // No file is normal before the first sign-in, so nothing is logged.
  if (st == files::ReadStatus::Missing) return;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  Json j = st == files::ReadStatus::Ok ? parse_bounded<Json>(text) : Json();
  // A failed read gives a null Json and ends here too. The object test must come first because
  // value() throws on anything else; for an absent key it gives null, which then fails is_string.
  if (!j.is_object() || !j.value("player_id", Json()).is_string() || !j.value("session_token", Json()).is_string()) {
    log_error("the stored session could not be read; a new sign-in is needed");
    return;
  }
  ::chmod(path.c_str(), 0600);
  player_id_ = j["player_id"].get<std::string>();
  token_ = j["session_token"].get<std::string>();
}

void Auth::save_session() {
  Json j{{"player_id", player_id_}, {"session_token", token_}};
  if (!write_private(o_.services_folder() / "session.json", j.dump()))
    log_error("the session could not be stored; the next start signs in again");
}

// A token already held is kept when has_token is set. Only an empty one gets a random text, which
// is not entered in the players table.
void Auth::set_state(bool signed_in, std::string player_id, bool has_token) {
  signed_in_ = signed_in;
  player_id_ = std::move(player_id);
  if (!has_token) token_.clear();
  else if (token_.empty()) token_ = random_token(40);
}

std::string Auth::player_name() {
  // An id without a row, the empty one included, gives an empty name.
  auto rows = o_.db().run("SELECT name FROM players WHERE id = ?1", {player_id_});
  return rows.empty() ? std::string() : text_of(rows.rows[0][0]);
}

// The token column stays NULL until sign_in_as fills it, so callers pass the new id straight on to
// that method.
std::string Auth::new_player(const std::string& play_games_id) {
  std::string id = random_token(28);
  o_.db().run("INSERT INTO players(id, name, token, play_games_id) VALUES(?1, ?2, NULL, ?3)",
              {id, "Player#" + name_suffix(id), play_games_id.empty() ? SqlValue{} : SqlValue{play_games_id}});
  return id;
}

// The table is updated first: if that fails, the memory and the file keep the old session. The new
// token replaces the row's earlier one, which then no longer finds this player.
Result<Unit> Auth::sign_in_as(const std::string& id) {
  std::string token = random_token(40);
  if (!o_.db().run("UPDATE players SET token = ?1 WHERE id = ?2", {token, id}).ok)
    return ServiceError{ErrorKind::Request, 0, "the player could not be signed in"};
  signed_in_ = true;
  player_id_ = id;
  token_ = token;
  // A failed write is only logged, so the player stays signed in for this run.
  save_session();
  return Unit{};
}

Task<Unit> Auth::sign_in_anonymously() {
  return o_.requests().make<Unit>(Op::SignInAnonymously, [this]() -> Result<Unit> {
    if (auto e = o_.network_refusal()) return *e;
    if (!o_.initialized()) return ServiceError{ErrorKind::NotInitialised, 0, "the services are not initialised"};
    // Being signed in already counts as success and keeps the current player and token.
    if (signed_in_) return Unit{};
    if (!token_.empty()) {
      // The row that holds the token decides who the player is, not the id read from the file.
      auto rows = o_.db().run("SELECT id FROM players WHERE token = ?1", {token_});
      if (!rows.empty()) return sign_in_as(text_of(rows.rows[0][0]));
      log_warning("the stored session is not known here; a new player is made");
    }
    return sign_in_as(new_player(""));
  });
}

Task<Unit> Auth::sign_in_with_play_games(std::string code) {
  return o_.requests().make<Unit>(Op::SignInWithPlayGames, [this, code]() -> Result<Unit> {
    if (auto e = o_.network_refusal()) return *e;
    if (!o_.initialized()) return ServiceError{ErrorKind::NotInitialised, 0, "the services are not initialised"};
    // Redeeming uses the code up even when a later step fails, so another try needs a new code.
    auto account = o_.play_games().redeem(code);
    if (!account) return ServiceError::auth(AuthCode::InvalidProviderToken, "the Play Games code is not valid");
    auto rows = o_.db().run("SELECT id FROM players WHERE play_games_id = ?1", {*account});
    // An account without a player gets a new one. A known account switches to its own player, even
    // while another is signed in.
    return sign_in_as(rows.empty() ? new_player(*account) : text_of(rows.rows[0][0]));
  });
}

Task<Unit> Auth::link_with_play_games(std::string code) {
  return o_.requests().make<Unit>(Op::LinkWithPlayGames, [this, code]() -> Result<Unit> {
    if (auto e = o_.player_refusal()) return *e;
    auto account = o_.play_games().redeem(code);
    if (!account) return ServiceError::auth(AuthCode::InvalidProviderToken, "the Play Games code is not valid");
    auto owner = o_.db().run("SELECT id FROM players WHERE play_games_id = ?1", {*account});
    // An account that already belongs to this player passes, so linking it again succeeds.
    if (!owner.empty() && text_of(owner.rows[0][0]) != player_id_)
      return ServiceError::auth(AuthCode::AccountAlreadyLinked, "the Play Games account is already linked to another player");
    auto mine = o_.db().run("SELECT play_games_id FROM players WHERE id = ?1", {player_id_});
    // An empty column means no account yet; a different account is refused rather than replaced.
    if (!mine.empty() && !text_of(mine.rows[0][0]).empty() && text_of(mine.rows[0][0]) != *account)
      return ServiceError::auth(AuthCode::AccountLinkLimitExceeded, "the player is linked to another Play Games account");
    o_.db().run("UPDATE players SET play_games_id = ?1 WHERE id = ?2", {*account, player_id_});
    return Unit{};
  });
}

Task<std::string> Auth::update_player_name(std::string name) {
  return o_.requests().make<std::string>(Op::UpdatePlayerName, [this, name]() -> Result<std::string> {
    if (auto e = o_.player_refusal()) return *e;
    // size() counts bytes, so letters outside ASCII use up more of the 50. Without the cast, their
    // bytes would be negative where char is signed and be refused as if they were spaces.
    if (name.empty() || name.size() > 50 ||
        std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; }))
      return ServiceError{ErrorKind::Validation, 0, "a name has 1 to 50 characters and no spaces"};
    // The suffix comes from the id, not the name: "Ann" with the suffix 0042 is stored as
    // "Ann#0042".
    std::string stored = name + "#" + name_suffix(player_id_);
    o_.db().run("UPDATE players SET name = ?1 WHERE id = ?2", {stored, player_id_});
    return stored;
  });
}

// ------------------------------------------------------------- PlayGames

Task<PlayGamesStatus> PlayGames::authenticate() {
  return o_.requests().make<PlayGamesStatus>(Op::PlayGamesAuthenticate, [this] { return Result(answer_); });
}

Task<std::string> PlayGames::request_server_side_access(bool force_refresh) {
  return o_.requests().make<std::string>(Op::PlayGamesServerCode, [this, force_refresh] {
    if (!codes_available_) return Result(std::string());
    // The last code is handed out again while it is still in codes_. Once redeem has erased it, or
    // on a forced refresh, a new one is made.
    if (force_refresh || unused_code_.empty() || !codes_.count(unused_code_)) {
      unused_code_ = "4/" + random_token(30);
      // The account is tied to the code here, so a later set_account_id does not change what this
      // code redeems to.
      codes_[unused_code_] = account_;
    }
    return Result(unused_code_);
  });
}

// Erasing the entry makes the code one-time: a second call finds nothing. The account is copied
// out first, as the erase invalidates the iterator.
std::optional<std::string> PlayGames::redeem(const std::string& code) {
  auto it = codes_.find(code);
  if (it == codes_.end()) return std::nullopt;
  std::string account = it->second;
  codes_.erase(it);
  return account;
}

}  // namespace er::services
