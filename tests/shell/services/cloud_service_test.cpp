// The older online-services component: its start-up and record load, saves,
// and the profile page's top-ten board.
#include "platform/core/log.h"
#include "platform/files/json_record.h"
#include "platform/services/auth.h"
#include "platform/services/leaderboards.h"
#include "platform/services/requests.h"
#include "shell/services/cloud_service.h"
#include "tests/shell/services/cloud_fixture.h"

namespace er::test {
namespace {

using services::ErrorKind;
using services::Op;

// Uses a scene of its own with the older component and the profile page. Players are added by
// switching the sign-in, so after add_player() the services act for the newest player.
class OldCloudTest : public CloudTest {
 protected:
  // Runs the start-up too, unlike load_cloud(), so stored records and faults meant for the
  // start-up have to be in place before this call. Null if the scene or the component is missing.
  CloudService* open() {
    if (!h().load(shell_fixture("cloud_board.json"))) return nullptr;
    run_seconds(1.5f);
    GameObject* o = obj("Canvas/Old");
    return o ? o->get_component<CloudService>() : nullptr;
  }
  // Another player with a stored record (none for an empty text) and a
  // score on the board; the services stay signed in as that player.
  std::string add_player(const std::string& name, double score, const std::string& record) {
    // Id and token are cleared first, so that the anonymous sign-in makes a new player instead of
    // going on with the last one. The name, record and score below belong to whoever is signed in,
    // hence the order.
    online().auth().set_state(false, "", false);
    EXPECT_TRUE(finish(online().auth().sign_in_anonymously()).ok());
    EXPECT_TRUE(finish(online().auth().update_player_name(name)).ok());
    if (!record.empty()) store("Player_Info", services::Value::parse(record));
    EXPECT_TRUE(finish(online().leaderboards().add_score(CloudService::LeaderboardId, score)).ok());
    return online().auth().player_id();
  }
  // Puts a row into one string of name, points and sprite, such as "AnnaM.|40|avatar4", or
  // "hidden" if the row is not shown.
  std::string row(int n) {
    const std::string p = "Canvas/ProfilePage/Frame/Board/Rank" + std::to_string(n);
    if (!shown(p)) return "hidden";
    return text(p + "/Name") + "|" + text(p + "/Points") + "|" + obj(p + "/Pic")->get_component<Image>()->sprite;
  }
  float frame() { return obj("Canvas/ProfilePage/Frame")->get_component<RectTransform>()->height; }
  // Runs a board read through (one answer per row).
  void read_board(CloudService* cs) {
    cs->GetLeaderboard();
    run_seconds(0.5f);
  }
};

TEST_F(OldCloudTest, StartUpSavesANewPlayersRecordAndLoadsAReturningOne) {
  CloudService* cs = open();
  ASSERT_NE(cs, nullptr);
  const std::string id = online().auth().player_id();
  EXPECT_TRUE(cs->record_loaded());
  EXPECT_EQ(GameManager::cloud_profile_loaded, 1);
  EXPECT_EQ(GameManager::Player_Info->Player_ID, id);
  auto saved = stored("Player_Info");
  ASSERT_TRUE(saved);
  // The start-up fills in the id before it saves, so the stored copy has it at once.
  EXPECT_EQ((*saved)["Player_ID"], id);
  EXPECT_TRUE(log::contains("PlayerID: " + id));
  EXPECT_FLOAT_EQ(obj("Canvas/Loader")->get_component<Image>()->fill_amount, 1.0f);

  records::Player_Data mira;
  mira.Player_ID = id;
  mira.Player_Name = "Mira";
  mira.Player_Coin = 77;
  store("Player_Info", json_record::to_json(mira));
  // The store outlives the restart, so the second start finds Mira's record and takes the
  // returning player's path.
  restart_world();
  ASSERT_NE(open(), nullptr);
  EXPECT_EQ(GameManager::Player_Info->Player_Name, "Mira");
  EXPECT_EQ(GameManager::Player_Info->Player_Coin, 77);
  EXPECT_TRUE(log::contains("My_InfoMira"));
}

TEST_F(OldCloudTest, AStoredRecordThatCannotBeReadIsNeverReplaced) {
  store("Player_Info", services::Value::parse(R"({"Player_Name": "Kept"})"));
  // Must be armed before open(), which runs the start-up's read. One fault only, so the stored()
  // call at the end can read the record again.
  online().requests().fail(Op::StoreLoad, {ErrorKind::Store, 0, "scripted"}, 1);
  CloudService* cs = open();
  ASSERT_NE(cs, nullptr);
  EXPECT_FALSE(cs->record_loaded());
  EXPECT_EQ(GameManager::cloud_profile_loaded, 0);
  // The record in memory is not the player's, so the save is refused and the stored name stays.
  cs->Save_Game_Cloud();
  run_seconds(0.5f);
  EXPECT_TRUE(log::contains("not saved before it has been loaded", LogLevel::Error));
  EXPECT_EQ((*stored("Player_Info"))["Player_Name"], "Kept");
}

TEST_F(OldCloudTest, WithoutASignedInPlayerStartUpGoesOnWithTheDefaultRecord) {
  CloudService* cs = open();
  ASSERT_NE(cs, nullptr);
  // open() has already set this to 1; clearing it shows that the 2 below comes from cloud_save()
  // going on without a signed-in player.
  GameManager::cloud_profile_loaded = 0;
  online().auth().set_state(false, "p-gone", false);
  cs->cloud_save();
  run_seconds(0.2f);
  EXPECT_EQ(GameManager::cloud_profile_loaded, 2);
  EXPECT_TRUE(log::contains("Not Authorized", LogLevel::Error));

  // A refused save off Android signs in again (a known id without a token
  // and no live session is no shortcut).
  log::clear();
  cs->Save_Game_Cloud();
  run_seconds(0.5f);
  EXPECT_TRUE(log::contains("Save Also Not Authorized", LogLevel::Error));
  // This line belongs to the shortcut for a known id. It must be absent here, since "p-gone" has
  // no live session and the anonymous sign-in has to run.
  EXPECT_FALSE(log::contains("Already_have cloud id:"));
  EXPECT_TRUE(log::contains("Sign in anonymously succeeded!"));
  EXPECT_TRUE(online().auth().is_signed_in());
}

TEST_F(OldCloudTest, TheTopTenBoard) {
  CloudService* cs = open();
  ASSERT_NE(cs, nullptr);
  // An empty board: every row hidden, the frame at its base height, the button shown.
  read_board(cs);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(row(n), "hidden") << n;
  EXPECT_EQ(frame(), 150);
  EXPECT_TRUE(shown("Canvas/Home/Leaderboard_btn"));

  const std::string anna =
      add_player("anna", 300, R"({"Player_Name": "Anna M.", "Player_Points": 40, "Player_Pic_Num": 4})");
  add_player("bob", 200, R"({"Player_Name": "<>!!", "Player_Points": "7", "Player_Pic_Num": "9"})");
  add_player("cy", 100, "");  // nothing stored
  read_board(cs);
  // The page's filter drops the space from "Anna M.", while the number 4 picks the sprite avatar4.
  EXPECT_EQ(row(1), "AnnaM.|40|avatar4");
  // A name the filter empties, or no record: the board entry's name; points
  // only as a number; an avatar the page lacks leaves the picture.
  EXPECT_EQ(row(2).substr(0, 3), "bob");
  // The last eight characters are exactly "|0|blank". Start and end are checked apart because the
  // board's name may carry more text after "bob".
  EXPECT_EQ(row(2).substr(row(2).size() - 8), "|0|blank");
  EXPECT_TRUE(log::contains("Name..222....bob"));
  EXPECT_EQ(row(3).substr(0, 2), "cy");
  EXPECT_EQ(row(3).substr(row(3).size() - 8), "|0|blank");
  for (int n = 4; n <= 10; ++n) EXPECT_EQ(row(n), "hidden") << n;
  EXPECT_EQ(frame(), 450);
  // The lists are indexed by rank, so index 1 is the best score. Both classes have to hold the
  // same ids.
  EXPECT_EQ(CloudService::Top10_Player_ID[1], anna);
  EXPECT_EQ(Profile_Controller::Top10_Player_ID[1], anna);
  // The kept answer is the unfiltered one, still with the space that the row leaves out.
  EXPECT_NE(CloudService::leaderboard_player_info[1].find("Anna M."), std::string::npos);
  // With rich text off, tags in a player's name are shown as plain characters and cannot style the
  // row.
  EXPECT_FALSE(obj("Canvas/ProfilePage/Frame/Board/Rank2/Name")->get_component<Text>()->rich_text);

  // Brings the board to twelve entries, with scores 50 down to 42 below the first three. The page
  // shows ten rows and its height stops there.
  for (int i = 0; i < 9; ++i) add_player("p" + std::to_string(i), 50 - i, R"({"Player_Name": "P", "Player_Points": 1})");
  read_board(cs);
  for (int n = 1; n <= 10; ++n) EXPECT_NE(row(n), "hidden") << n;
  EXPECT_EQ(frame(), 1150);
}

TEST_F(OldCloudTest, PlayGamesLinkAndSignInOnlyLog) {
  CloudService* cs = open();
  ASSERT_NE(cs, nullptr);
  struct Case {
    std::optional<services::ServiceError> link_fault;
    const char* line;
    bool signs_in;
  };
  const Case cases[] = {
      {std::nullopt, "Link is successful.", false},
      {services::ServiceError::auth(services::AuthCode::AccountAlreadyLinked, "linked"),
       "This user is already linked with another account. Log in instead.", true},
      {services::ServiceError{ErrorKind::Request, 0, "offline"}, "Play Games link failed", false},
  };
  for (const Case& c : cases) {
    log::clear();
    // Each round gets a fresh code, which also gives the last check of the round a text to look
    // for in the log.
    cs->Token = finish(online().play_games().request_server_side_access(true)).value();
    if (c.link_fault) online().requests().fail(Op::LinkWithPlayGames, *c.link_fault, 1);
    // Called by its name as a string, so renaming the method without its registered name would
    // break this call.
    cs->call("cloud_to_google_link_fun");
    run_seconds(0.5f);
    EXPECT_TRUE(log::contains(c.line)) << c.line;
    // Only an account that is already linked goes on to a sign-in; any other failure of the link
    // is just logged.
    EXPECT_EQ(log::contains("SignIn is successful."), c.signs_in) << c.line;
    EXPECT_FALSE(log::contains(cs->Token)) << c.line;
  }
  // Without Play Games its store page opens.
  services::Device::set_platform(services::PlatformKind::Android);
  online().device().set_package_installed(CloudService::GooglePlayGamesPackageName, false);
  cs->Manual_LoginGooglePlayGames();
  ASSERT_FALSE(online().device().opened_urls().empty());
  EXPECT_EQ(online().device().opened_urls().back().url, "https://store.test/play-games");
  online().device().set_package_installed(CloudService::GooglePlayGamesPackageName, true);
  cs->Manual_LoginGooglePlayGames();
  EXPECT_TRUE(log::contains("Google Play Games is installed on this device."));
  // Still the one page from the first call: with the package installed, nothing more is opened.
  EXPECT_EQ(online().device().opened_urls().size(), 1u);
}

TEST(OldCloudBoard, FrameHeights) {
  // The base is 150 with 100 for each row: 3 rows give 150 + 300 = 450 and 10 give 1150. More than
  // ten entries count as ten, so 12 gives 1150 as well.
  const std::pair<std::size_t, float> cases[] = {{0, 150}, {3, 450}, {10, 1150}, {12, 1150}};
  for (const auto& [n, h] : cases) EXPECT_EQ(CloudService::board_height(n), h) << n;
}

}  // namespace
}  // namespace er::test
