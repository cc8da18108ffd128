// Start-up and sign-in of the online-services component, in every order the
// platform, the network and the sign-in state can give.
#include "platform/services/requests.h"
#include "tests/shell/services/cloud_fixture.h"

namespace er::test {
namespace {

using SignInTest = CloudTest;
using services::AuthCode;
using services::ErrorKind;
using services::Op;
using services::ServiceError;

TEST_F(SignInTest, OrdersByCase) {
  // Whether the component already holds a server access code when its start-up begins; Valid
  // fetches a real one from the Play Games service.
  enum class TokenUse { None, Valid };
  struct Case {
    const char* name;
    bool android;
    bool online;
    // Changes the sign-in state or arms faults after the restart and before the scene is loaded,
    // so that the start-up is the first to meet them.
    std::function<void(services::Online&)> setup;
    TokenUse token;
    bool loaded;      // the cloud load finished
    bool anonymous;   // the anonymous sign-in was started
    const char* method;
    std::string user_error;
    bool no_connection;
  };
  const auto none = [](services::Online&) {};
  const auto signed_out = [](services::Online& o) { o.auth().set_state(false, "", false); };
  // With Play Games the method is "Google", even if linking the code fails. A cancelled or
  // rejected Play Games sign-in falls back to the anonymous one and leaves the method empty.
  // Offline, neither Android case tries the anonymous sign-in.
  const Case cases[] = {
      {"android online", true, true, none, TokenUse::None, true, false, "Google", "", false},
      {"android offline", true, false, none, TokenUse::None, false, false, "", "", true},
      {"play games cancelled", true, true,
       [](services::Online& o) { o.play_games().set_authenticate_answer(services::PlayGamesStatus::Canceled); },
       TokenUse::None, true, true, "", "", false},
      {"code rejected", true, true,
       [](services::Online& o) {
         o.requests().fail(Op::SignInWithPlayGames, ServiceError::auth(AuthCode::InvalidProviderToken, "bad code"), 1);
       },
       TokenUse::None, true, true, "", "", false},
      {"token, link ok", true, true, none, TokenUse::Valid, true, false, "Google", "", false},
      {"token, offline", true, false, none, TokenUse::Valid, false, false, "", "", true},
      {"token, link fails", true, true,
       [](services::Online& o) { o.requests().fail(Op::LinkWithPlayGames, {ErrorKind::Request, 0, "down"}, 1); },
       TokenUse::Valid, true, false, "Google", "", false},
      {"token, already linked", true, true,
       [](services::Online& o) {
         // An account linked elsewhere is no dead end: the start-up still finishes with "Google"
         // and without the anonymous sign-in.
         o.requests().fail(Op::LinkWithPlayGames, ServiceError::auth(AuthCode::AccountAlreadyLinked, "linked"), 1);
       },
       TokenUse::Valid, true, false, "Google", "", false},
      {"desktop", false, true, none, TokenUse::None, true, true, "", "", false},
      {"anonymous fails online", false, true,
       [signed_out](services::Online& o) {
         signed_out(o);
         // The line break in the message reaches the loader as a space, while the tags stay in the
         // text; the expected string therefore ends in a blank.
         o.requests().fail(Op::SignInAnonymously, ServiceError::auth(AuthCode::InvalidSessionToken, "Session <b>gone</b>\n"), 1);
       },
       TokenUse::None, false, true, "", "Session <b>gone</b> ", false},
      {"anonymous offline", false, false, signed_out, TokenUse::None, false, true, "", "", true},
      {"already signed in", false, true, none, TokenUse::None, true, true, "", "", false},
      {"id without token, signed in", false, true,
       [](services::Online& o) { o.auth().set_state(true, o.auth().player_id(), false); }, TokenUse::None, true, true,
       "", "", false},
      {"id without token, signed out", false, true,
       [](services::Online& o) { o.auth().set_state(false, "p-old", false); }, TokenUse::None, true, true, "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the restart, so that the new world starts on this platform.
    platform_ = c.android ? services::PlatformKind::Android : services::PlatformKind::Desktop;
    restart_world();
    std::string token;
    // Fetched before the setup and the loss of the network, either of which could get in the way
    // of this request.
    if (c.token == TokenUse::Valid) token = finish(online().play_games().request_server_side_access(true)).value();
    c.setup(online());
    device().set_reachable(c.online);
    // Drops whatever the preparation logged, so the check for the anonymous sign-in sees the
    // component's own lines only.
    log::clear();
    CloudService_Manager* cs = load_cloud();
    ASSERT_NE(cs, nullptr);
    // load_cloud() has not run a frame yet, so the start-up finds the code already in place.
    cs->Token = token;
    run_seconds(1.0f);
    EXPECT_EQ(cs->saved_key_loaded, c.loaded);
    EXPECT_EQ(log::contains("Call SignInAnonymouslyAsync"), c.anonymous);
    EXPECT_EQ(CloudService_Manager::LoginMethod, c.method);
    EXPECT_EQ(text("Canvas/Loader/Error"), c.user_error);
    // Tests that the alert begins with this sentence; any text after it is left open.
    EXPECT_EQ(text("Canvas/Loader/Alert").find("No internet connection.") == 0, c.no_connection);
    // Error is filled only when Android falls back to the anonymous sign-in, as in the cancelled
    // and rejected cases. The failed desktop sign-in shows its message on the loader but leaves
    // this field empty.
    EXPECT_EQ(cs->Error.empty(), !(c.anonymous && c.android));
    if (c.no_connection) {
      // The loader stays on the step after the platform branch.
      const int pct = std::stoi(text("Canvas/Loader/Load_txt"));
      EXPECT_TRUE(pct >= 5 && pct <= 9) << pct;
    }
  }
}

TEST_F(SignInTest, IdWithoutTokenSkipsOnlyALiveSession) {
  const std::string id = online().auth().player_id();
  // An id without a token counts only together with a live session. This half has one and takes
  // the shortcut; the second half has the id "p-old" alone and must sign in anonymously.
  online().auth().set_state(true, id, false);
  ASSERT_NE(load_cloud(), nullptr);
  run_seconds(1.0f);
  EXPECT_TRUE(log::contains("Already_have cloud id:" + id));

  // The restart has to leave an empty log as well, or the shortcut's line from the first half
  // would fail the check below.
  restart_world();
  online().auth().set_state(false, "p-old", false);
  ASSERT_NE(load_cloud(), nullptr);
  run_seconds(1.0f);
  EXPECT_FALSE(log::contains("Already_have cloud id:"));
  EXPECT_TRUE(log::contains("Sign in anonymously succeeded!"));
  EXPECT_TRUE(online().auth().is_signed_in());
}

TEST_F(SignInTest, CodeSignInMessagesAndTheTokenStaysUnlogged) {
  CloudService_Manager* cs = load_cloud();
  ASSERT_NE(cs, nullptr);
  run_seconds(1.0f);
  struct Case {
    ErrorKind kind;
    const char* message;
    const char* shown;
  };
  const Case cases[] = {
      {ErrorKind::Authentication, "no such code", "Login Failed1 - no such code"},
      {ErrorKind::Request, "timed out", "Login Failed2 - timed out"},
  };
  for (const Case& c : cases) {
    // Both cases carry the same code, so the 1 or 2 in the shown text depends on the kind of error
    // alone.
    ServiceError error{c.kind, static_cast<int>(AuthCode::InvalidProviderToken), c.message};
    online().requests().fail(Op::SignInWithPlayGames, error, 1);
    cs->Token = "secret-code-123";
    cs->link_logins();
    run_seconds(0.5f);
    EXPECT_EQ(text("Canvas/Loader/Error"), c.shown);
  }
  // The argument does not appear on the loader; the player gets a fixed sentence.
  cs->login_failed("x");
  EXPECT_EQ(text("Canvas/Loader/Error"), "Sorry Login Failed");
  // Checked after both failed sign-ins, so neither the attempt nor its error handling may have
  // written the code to the log.
  EXPECT_FALSE(log::contains("secret-code-123"));
  EXPECT_EQ(cs->GetAndroidDeviceId(), "");
}

}  // namespace
}  // namespace er::test
