// Sign-in: the stored session, Play Games codes and links, and what every
// player call needs.
#include "services_fixture.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "platform/core/log.h"
#include "platform/services/cloud_store.h"

namespace er::services {
namespace {

using AuthTest = ServicesTest;

TEST_F(AuthTest, AnonymousSignInResumesTheStoredSessionAfterARestart) {
  Auth& auth = online().auth();
  // Before initialisation, and without a network, sign-in fails.
  EXPECT_EQ(finish(auth.sign_in_anonymously()).error().kind, ErrorKind::NotInitialised);
  ASSERT_TRUE(finish(online().initialize()).ok());
  device().set_reachable(false);
  EXPECT_EQ(finish(auth.sign_in_anonymously()).error().kind, ErrorKind::Request);
  device().set_reachable(true);

  log::clear();
  ASSERT_TRUE(finish(auth.sign_in_anonymously()).ok());
  const std::string id = auth.player_id();
  EXPECT_FALSE(id.empty());
  EXPECT_TRUE(auth.session_token_exists());
  ASSERT_TRUE(finish(online().store().force_save({{"Name", "kept"}})).ok());

  const auto session = dir_ / "services" / "session.json";
  struct stat st {};
  ASSERT_EQ(::stat(session.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::ifstream in(session);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string token = nlohmann::json::parse(text).at("session_token").get<std::string>();
  for (const auto& line : log::lines()) EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;

  restart();
  Auth& again = online().auth();
  EXPECT_FALSE(again.is_signed_in());
  EXPECT_EQ(again.player_id(), id);  // known before signing in
  sign_in();
  EXPECT_EQ(again.player_id(), id);
  EXPECT_EQ(finish(online().store().load({"Name"})).value().at("Name"), "kept");

  // Without the session a new player is made, who sees none of it.
  std::filesystem::remove(session);
  restart();
  sign_in();
  EXPECT_NE(online().auth().player_id(), id);
  EXPECT_TRUE(finish(online().store().list_keys()).value().empty());
}

TEST_F(AuthTest, PlayGamesAnswersAsScripted) {
  PlayGames& pg = online().play_games();
  for (auto status : {PlayGamesStatus::Success, PlayGamesStatus::Canceled, PlayGamesStatus::InternalError}) {
    pg.set_authenticate_answer(status);
    EXPECT_EQ(finish(pg.authenticate()).value(), status);
  }
  const std::string code = finish(pg.request_server_side_access(false)).value();
  EXPECT_FALSE(code.empty());
  EXPECT_EQ(finish(pg.request_server_side_access(false)).value(), code);  // still unused
  EXPECT_NE(finish(pg.request_server_side_access(true)).value(), code);
  pg.set_server_codes(false);
  EXPECT_EQ(finish(pg.request_server_side_access(true)).value(), "");
}

TEST_F(AuthTest, PlayGamesCodesSignInAndLinkOnePlayer) {
  Auth& auth = online().auth();
  PlayGames& pg = online().play_games();
  auto code = [&] { return finish(pg.request_server_side_access(true)).value(); };
  ASSERT_TRUE(finish(online().initialize()).ok());

  const std::string first = code();
  ASSERT_TRUE(finish(auth.sign_in_with_play_games(first)).ok());
  const std::string linked = auth.player_id();
  // A used code is refused as an authentication error.
  const auto& used = finish(auth.sign_in_with_play_games(first));
  EXPECT_EQ(used.error().kind, ErrorKind::Authentication);
  EXPECT_EQ(used.error().code, static_cast<int>(AuthCode::InvalidProviderToken));

  // Another player trying to link the same Play Games account.
  auth.set_state(false, "", false);
  ASSERT_TRUE(finish(auth.sign_in_anonymously()).ok());
  const std::string other = auth.player_id();
  EXPECT_NE(other, linked);
  const auto& taken = finish(auth.link_with_play_games(code()));
  EXPECT_EQ(taken.error().kind, ErrorKind::Authentication);
  EXPECT_EQ(taken.error().code, static_cast<int>(AuthCode::AccountAlreadyLinked));
  // A request failure is told apart from it.
  requests().fail(Op::LinkWithPlayGames, {ErrorKind::Request, 0, "timed out"}, 1);
  EXPECT_EQ(finish(auth.link_with_play_games(code())).error().kind, ErrorKind::Request);
  // Signing in with a code goes to the linked player.
  ASSERT_TRUE(finish(auth.sign_in_with_play_games(code())).ok());
  EXPECT_EQ(auth.player_id(), linked);

  // A new Play Games account links to the player signed in.
  auth.set_state(false, "", false);
  ASSERT_TRUE(finish(auth.sign_in_anonymously()).ok());
  const std::string third = auth.player_id();
  pg.set_account_id("g_other_account");
  ASSERT_TRUE(finish(auth.link_with_play_games(code())).ok());
  auth.set_state(false, "", false);
  ASSERT_TRUE(finish(auth.sign_in_with_play_games(code())).ok());
  EXPECT_EQ(auth.player_id(), third);
}

TEST_F(AuthTest, PlayerCallsNeedASignedInPlayer) {
  ASSERT_TRUE(finish(online().initialize()).ok());
  Auth& auth = online().auth();
  // An id without a token: known, but not signed in.
  auth.set_state(false, "known_id", false);
  EXPECT_FALSE(auth.session_token_exists());
  EXPECT_EQ(auth.player_id(), "known_id");
  EXPECT_EQ(finish(online().store().list_keys()).error().kind, ErrorKind::NotSignedIn);
  EXPECT_EQ(finish(auth.update_player_name("Mira")).error().kind, ErrorKind::NotSignedIn);

  auth.set_state(false, "", false);
  ASSERT_TRUE(finish(auth.sign_in_anonymously()).ok());
  const std::string stored = finish(auth.update_player_name("Mira")).value();
  EXPECT_EQ(stored.substr(0, 5), "Mira#");
  EXPECT_EQ(auth.player_name(), stored);
  for (const char* bad : {"", "two words"})
    EXPECT_EQ(finish(auth.update_player_name(bad)).error().kind, ErrorKind::Validation) << bad;
}

}  // namespace
}  // namespace er::services
