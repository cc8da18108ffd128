// The leaderboard page: rows made and filled from the scores, "You", the
// stop at a score of 0, refreshes and a failed request.
#include "platform/core/log.h"
#include "platform/draw/ui.h"
#include "platform/services/leaderboards.h"
#include "platform/services/requests.h"
#include "shell/pages/leaderboard_shower.h"
#include "tests/shell/shell_fixture.h"

namespace er::test {
namespace {

// The page reads this board unless a test sets Leaderboard_ID, so scores must be posted under the
// same name.
constexpr const char* kBoard = "Main_Leaderboard";
constexpr const char* kList = "Canvas/Board/Scroll/Content/List";

class LeaderboardTest : public ShellTest {
 protected:
  // The board is left inactive here: tests add their players first and then activate it, which
  // starts the first refresh.
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_NE(open_main("leaderboard.json"), nullptr);
    page_ = obj("Canvas/Board")->get_component<Leaderboard_Shower>();
    ASSERT_NE(page_, nullptr);
  }
  // A new player named `name` with `score`; returns the id.
  std::string add_player(const std::string& name, double score) {
    // Signing out first makes the anonymous sign-in create a new player, so each score belongs to
    // an id of its own. The last player added stays signed in afterwards.
    online().auth().set_state(false, "", false);
    EXPECT_TRUE(finish(online().auth().sign_in_anonymously()).ok());
    EXPECT_TRUE(finish(online().auth().update_player_name(name)).ok());
    EXPECT_TRUE(finish(online().leaderboards().add_score(kBoard, score)).ok());
    return online().auth().player_id();
  }
  // Sums up a row in one string: "-" when it was never made, "hidden" when it exists but is not
  // shown, otherwise number, name, score and the backgrounds on show. "2|Bo_b|200|2" is row 2 with
  // just Bg2 visible.
  std::string row(int n) {
    const std::string p = std::string(kList) + "/Rank" + std::to_string(n);
    if (!obj(p)) return "-";
    if (!shown(p)) return "hidden";
    return text(p + "/Num") + "|" + text(p + "/Name") + "|" + text(p + "/Score") + "|" +
           (shown(p + "/Bg1") ? "1" : "") + (shown(p + "/Bg2") ? "2" : "");
  }
  float height() { return obj(kList)->get_component<RectTransform>()->height; }
  Leaderboard_Shower* page_ = nullptr;
};

TEST_F(LeaderboardTest, ThreeEntriesOnAFreshPageThenARefresh) {
  add_player("mira", 300);
  add_player("bo_b!", 200);
  // The id is stored as the local player's, which is why row 3 reads "You" instead of "Me".
  GameManager::Player_Info->Player_ID = add_player("me", 100);
  obj("Canvas/Board")->set_active(true);
  step();
  EXPECT_TRUE(shown("Canvas/Board/Loader"));
  EXPECT_EQ(obj("Canvas/Board/Scroll/Content")->local_position().y, 0);
  run_seconds(0.9f);  // the request goes 1 s after the refresh
  EXPECT_EQ(row(1), "-");
  run_seconds(0.3f);
  EXPECT_FALSE(shown("Canvas/Board/Loader"));
  // Names pass a filter, so "bo_b!" loses its mark and gains a capital, and the backgrounds
  // alternate between odd and even rows.
  EXPECT_EQ(row(1), "1|Mira|300|1");
  EXPECT_EQ(row(2), "2|Bo_b|200|2");
  EXPECT_EQ(row(3), "3|You|100|1");
  EXPECT_EQ(row(4), "-");
  // Each row one row's height below the one before, from the template's place.
  for (int n = 0; n <= 3; ++n) ASSERT_NE(obj(std::string(kList) + "/Rank" + std::to_string(n)), nullptr) << n;
  auto y = [&](int n) { return obj(std::string(kList) + "/Rank" + std::to_string(n))->local_position().y; };
  // Row 1 sits exactly on the template Rank0, and row 3 is 200 below it.
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(y(n), y(0) - 100.0f * static_cast<float>(n - 1)) << n;
  // The list is 100 high for each row shown plus 200: 500 for three rows, 700 for five and 300 for
  // one.
  EXPECT_EQ(height(), 500);
  EXPECT_EQ(obj(std::string(kList) + "/Rank1")->local_scale().x, 1);
  EXPECT_EQ(text(std::string(kList) + "/Rank3/ID"), GameManager::Player_Info->Player_ID);
  EXPECT_TRUE(page_->anim_end_set());

  // Two more, the last with a score of 0 after which a further one is not shown.
  add_player("cy", 50);
  // Two players have a score of 0. The first is still shown as row 5 and ends the list, so the
  // second gets no row.
  add_player("dee", 0);
  add_player("eve", 0);
  page_->refresh_btn_fun();
  run_seconds(1.2f);
  EXPECT_EQ(row(4), "4|Cy|50|2");
  EXPECT_EQ(row(5), "5|Dee|0|1");
  EXPECT_EQ(row(6), "-");
  EXPECT_EQ(height(), 700);
  EXPECT_TRUE(page_->anim_end_set());

  // The stop leaves the page refreshable; rows past the entries are hidden.
  page_->refresh_btn_fun();
  // Checked with no time run, so the rows are hidden by the refresh call itself and not by the
  // answer. They come back once the scores arrive.
  EXPECT_EQ(row(4), "hidden");
  EXPECT_EQ(row(5), "hidden");
  EXPECT_EQ(row(3), "3|You|100|1");
  run_seconds(1.2f);
  EXPECT_EQ(row(5), "5|Dee|0|1");
}

// The scores are 10, 9, 8 and 7, so p3 comes fourth.
TEST_F(LeaderboardTest, FewerEntriesHideTheRowsBelow) {
  for (int i = 0; i < 4; ++i) add_player("p" + std::to_string(i), 10 - i);
  obj("Canvas/Board")->set_active(true);
  run_seconds(1.2f);
  EXPECT_EQ(row(4), "4|P3|7|2");
  // A board with one entry left: rows 2 to 4 hidden.
  page_->Leaderboard_ID = "Game1_Level01";
  add_player("solo", 5);
  // Posted as "solo", whom add_player left signed in. The answer is not waited for here; it has to
  // arrive during the run below, before the page asks for the scores.
  online().leaderboards().add_score("Game1_Level01", 5);
  page_->refresh_fun();
  run_seconds(1.2f);
  EXPECT_EQ(row(1), "1|Solo|5|1");
  EXPECT_EQ(row(2), "hidden");
  EXPECT_EQ(row(4), "hidden");
  EXPECT_EQ(height(), 300);
}

TEST_F(LeaderboardTest, AFailedRequestKeepsTheRowsAndTheNextRefreshTries) {
  add_player("mira", 30);
  obj("Canvas/Board")->set_active(true);
  run_seconds(1.2f);
  ASSERT_EQ(row(1), "1|Mira|30|1");
  // Just one score request fails. Adding a player in between does not use the failure up, as it is
  // bound to the GetScores operation.
  online().requests().fail(services::Op::GetScores, {services::ErrorKind::Request, 0, "offline"}, 1);
  add_player("zed", 40);
  page_->refresh_btn_fun();
  run_seconds(1.2f);
  EXPECT_TRUE(shown("Canvas/Board/Loader"));
  EXPECT_EQ(row(1), "1|Mira|30|1");
  // A failed request must still set this flag, as the refresh below has to go through. The loader
  // stays visible until a request succeeds.
  EXPECT_TRUE(page_->anim_end_set());
  page_->refresh_btn_fun();
  run_seconds(1.2f);
  EXPECT_FALSE(shown("Canvas/Board/Loader"));
  EXPECT_EQ(row(1), "1|Zed|40|1");
  EXPECT_EQ(row(2), "2|Mira|30|2");
}

// With Auto_Refresh on, the first activation refreshes twice, and both requests are answered. A
// later activation adds just one, which makes three in the log in all.
TEST_F(LeaderboardTest, AutoRefreshAsksTwiceAtTheFirstActivation) {
  add_player("mira", 30);
  page_->Auto_Refresh = true;
  log::clear();
  obj("Canvas/Board")->set_active(true);
  run_seconds(1.2f);
  EXPECT_EQ(log::count("refreshing"), 2u);
  EXPECT_EQ(log::count("\"results\""), 2u);
  obj("Canvas/Board")->set_active(false);
  obj("Canvas/Board")->set_active(true);
  run_seconds(1.2f);
  EXPECT_EQ(log::count("\"results\""), 3u);
}

// Whole numbers come out without a decimal point, a real fraction is kept, and a very large value
// switches to exponent form.
TEST(LeaderboardScores, WholeScoresHaveNoFraction) {
  const std::pair<double, const char*> cases[] = {{100, "100"}, {0, "0"}, {-3, "-3"}, {2.5, "2.5"}, {1e20, "1e+20"}};
  for (const auto& [s, t] : cases) EXPECT_EQ(Leaderboard_Shower::score_text(s), t) << s;
}

}  // namespace
}  // namespace er::test
