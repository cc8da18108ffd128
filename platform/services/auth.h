#pragma once
// Sign-in: the player-authentication service and Google Play Games.
//
// The session (player id and session token) is kept in an owner-only file
// and never logged. Anonymous sign-in resumes the stored session, or makes a
// new player. A Play Games server code signs in as the player linked to that
// Play Games account (a new one when none is), or links the signed-in player.
#include <map>
#include <optional>
#include <string>

#include "platform/services/task.h"

namespace er::services {

class Online;

class Auth {
 public:
  explicit Auth(Online& o) : o_(o) {}

  bool is_signed_in() const { return signed_in_; }
  bool session_token_exists() const { return !token_.empty(); }
  // The stored or signed-in player's id (empty when there is none).
  const std::string& player_id() const { return player_id_; }
  // The signed-in player's name, "<name>#<4 digits>".
  std::string player_name();

  Task<Unit> sign_in_anonymously();
  Task<Unit> sign_in_with_play_games(std::string code);
  Task<Unit> link_with_play_games(std::string code);
  // Answers with the name as stored.
  Task<std::string> update_player_name(std::string name);

  // Sets any state at once (tests): signed in or not, the player id, and
  // whether a session token is stored. Nothing is written.
  void set_state(bool signed_in, std::string player_id, bool has_token);

  // Reads the session file (at open).
  void load_session();

 private:
  Result<Unit> sign_in_as(const std::string& id);
  std::string new_player(const std::string& play_games_id);
  void save_session();

  Online& o_;
  bool signed_in_ = false;
  std::string player_id_;
  std::string token_;
};

enum class PlayGamesStatus { Success, Canceled, InternalError };

// Google Play Games as the device gives it: authentication with a status
// answer and one-time server codes for the player's Play Games account. What
// it answers is scripted.
class PlayGames {
 public:
  explicit PlayGames(Online& o) : o_(o) {}

  Task<PlayGamesStatus> authenticate();
  // A fresh one-time code (the same unused one without `force_refresh`);
  // the empty text when codes are scripted off.
  Task<std::string> request_server_side_access(bool force_refresh);

  void set_authenticate_answer(PlayGamesStatus s) { answer_ = s; }
  void set_server_codes(bool available) { codes_available_ = available; }
  void set_account_id(std::string id) { account_ = std::move(id); }
  const std::string& account_id() const { return account_; }

  // Uses up a code; the Play Games account it was issued for, if any.
  std::optional<std::string> redeem(const std::string& code);

 private:
  Online& o_;
  PlayGamesStatus answer_ = PlayGamesStatus::Success;
  bool codes_available_ = true;
  std::string account_ = "g01234567890123456789";
  std::string unused_code_;
  std::map<std::string, std::string> codes_;  // code -> account
};

// Random text of `n` characters from letters and digits.
std::string random_token(std::size_t n);

}  // namespace er::services
