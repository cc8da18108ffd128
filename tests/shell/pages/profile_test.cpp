// The profile page: the refresh, names, the key trades and another
// player's pop-up.
#include "platform/core/log.h"
#include "platform/draw/ui.h"
#include "shell/pages/profile_controller.h"
#include "tests/shell/shell_fixture.h"

namespace er::test {
namespace {

class ProfileTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_NE(open_main("profile.json"), nullptr);
    pc_ = obj("Canvas/ProfilePage")->get_component<Profile_Controller>();
    ASSERT_NE(pc_, nullptr);
    // Start-up messages are dropped, so that log checks see just what the test itself causes.
    log::clear();
  }
  // A reference to the live record, so values set through it are what the page reads next. It
  // needs Player_Info to be set, which open_main has done by then.
  records::Player_Data& player() { return *GameManager::Player_Info; }
  std::string sprite(const std::string& path) { return obj(path)->get_component<Image>()->sprite; }
  float fill(const std::string& path) { return obj(path)->get_component<Image>()->fill_amount; }
  InputField& name_field() { return *obj("Canvas/Profile_mc/NameInput")->get_component<InputField>(); }
  // Keys, coins and silver coins in one string, so a single comparison also catches a change in a
  // currency that a trade should leave alone.
  std::string wallet() {
    return std::to_string(player().Player_Key) + "k " + std::to_string(player().Player_Coin) + "c " +
           std::to_string(player().Player_silverCoin) + "s";
  }
  Profile_Controller* pc_ = nullptr;
};

// The record counts ranks from 0 and the page from 1, padded to two digits: 4 is shown as
// "Rank-05" and 100 as "Rank-101". Each refresh must save to the cloud exactly once.
TEST_F(ProfileTest, RefreshShowsTheRecordEverywhereAndSaves) {
  player().Player_Points = 340;
  player().Player_Key = 7;
  player().Player_Coin = 8;
  player().Player_silverCoin = 9;
  player().Player_Pic_Num = 2;
  player().Player_Name = "Mira";
  const std::pair<int, const char*> ranks[] = {{4, "Rank-05"}, {11, "Rank-12"}, {100, "Rank-101"}, {8, "Rank-09"}};
  for (const auto& [rank, shown_text] : ranks) {
    player().Player_Rank = rank;
    const int saves = Calls::cloud_saves;
    pc_->update_all_profile_data();
    EXPECT_EQ(text("Canvas/ProfilePage/Rank"), shown_text);
    EXPECT_EQ(text("Canvas/Home/Rank"), shown_text);
    EXPECT_EQ(Calls::cloud_saves, saves + 1);
  }
  EXPECT_EQ(text("Canvas/ProfilePage/Points"), "340");
  EXPECT_EQ(text("Canvas/ProfilePage/Keys"), "7");
  EXPECT_EQ(text("Canvas/ProfilePage/Coins"), "8");
  EXPECT_EQ(text("Canvas/ProfilePage/Silver"), "9");
  EXPECT_EQ(sprite("Canvas/Home/Pic"), "avatar2");
  EXPECT_EQ(sprite("Canvas/ProfilePage/Profile/Pic"), "avatar2");
  EXPECT_EQ(text("Canvas/Home/Name"), "Mira");
  EXPECT_EQ(name_field().text, "Mira");

  // An avatar the page lacks changes nothing.
  pc_->change_image(9);
  EXPECT_EQ(player().Player_Pic_Num, 2);
  EXPECT_EQ(sprite("Canvas/Home/Pic"), "avatar2");
}

// Unlike the filter of GameManager, this one keeps upper and lower case. The limit of 15 is
// counted in UTF-16 units: a letter of 2 units plus 13 plain ones fits exactly, while 14 plain
// ones plus such a letter would be 16, so the whole letter is dropped.
TEST_F(ProfileTest, NameFilter) {
  // The literal before "bcdef" is split because those letters are hex digits and would otherwise
  // be read as part of the escape.
  const std::pair<const char*, const char*> cases[] = {
      {"Ann Lee!", "AnnLee"},
      {"abcdefghijklmnopqrst", "abcdefghijklmno"},
      {"!@# $%^", ""},
      {"José", "José"},
      {"Ann\xF0\x9F\x98\x80Lee", "AnnLee"},    // an emoji goes
      {"\"a.b_c\"", "a.b_c"},
      {"\xF0\x9D\x90\x80" "bcdefghijklmnop", "\xF0\x9D\x90\x80" "bcdefghijklmn"},  // a letter of 2 units
      {"abcdefghijklmn\xF0\x9D\x90\x80", "abcdefghijklmn"},                      // never cut in half
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Profile_Controller::Name_filter(in), out) << in;
}

TEST_F(ProfileTest, TypedNamesAreFilteredAndSymbolsKeepTheOldName) {
  player().Player_Name = "Old";
  name_field().set_text("Ann Lee!");
  // The name comes from the input field, and the filtered result is written back to the record,
  // the labels and the field.
  pc_->change_name("Manual");
  EXPECT_EQ(player().Player_Name, "AnnLee");
  EXPECT_EQ(text("Canvas/ProfilePage/Name"), "AnnLee");
  EXPECT_EQ(name_field().text, "AnnLee");

  name_field().set_text("?!*");
  // Filtering "?!*" leaves nothing, so the old name stays and the field is put back to it.
  pc_->change_name("Manual");
  EXPECT_EQ(player().Player_Name, "AnnLee");
  EXPECT_EQ(name_field().text, "AnnLee");

  // An empty name shows the cloud name; the record keeps the empty one.
  player().Player_Name = "";
  // The cloud name is filtered for display: the "#" goes but the digits stay, giving "guest1234".
  // GameManager's own filter would cut at the "#".
  GameManager::my_cloud_name = "guest#1234";
  pc_->change_name("");
  EXPECT_EQ(player().Player_Name, "");
  EXPECT_EQ(text("Canvas/Home/Name"), "guest1234");
}

// The price is paid in keys. "bulb" trades give coins, "thunder" trades give silver coins, and
// "thunder_bulb" gives 15 of both.
TEST_F(ProfileTest, KeyTrades) {
  struct Case {
    const char* input;
    int price, coins, silver;
  };
  const Case cases[] = {
      {"thunder_bulb", 3000, 15, 15}, {"bulb1", 100, 1, 0},     {"bulb5", 500, 5, 0},
      {"bulb12", 1000, 12, 0},        {"bulb25", 2000, 25, 0},  {"thunder1", 200, 0, 1},
      {"thunder5", 1000, 0, 5},       {"thunder12", 2000, 0, 12}, {"thunder25", 4000, 0, 25},
  };
  for (const Case& c : cases) {
    // Each trade is tried with exactly the price, which must be enough and leave 0 keys, and with
    // one key less, which must change nothing.
    for (int keys : {c.price, c.price - 1}) {
      player().Player_Key = keys;
      player().Player_Coin = 10;
      player().Player_silverCoin = 20;
      // A refused trade leaves the alert shown, so it is hidden again before each try.
      obj("Canvas/Shop/Trade/Alert")->set_active(false);
      log::clear();
      const int saves = Calls::cloud_saves;
      pc_->call("trade_diamond", c.input);
      if (keys == c.price) {
        // For "bulb5" with 500 keys this expects "0k 15c 20s": 10 coins plus 5, silver untouched.
        EXPECT_EQ(wallet(), "0k " + std::to_string(10 + c.coins) + "c " + std::to_string(20 + c.silver) + "s")
            << c.input;
        EXPECT_EQ(Calls::cloud_saves, saves + 1) << c.input;
        EXPECT_EQ(text("Canvas/ProfilePage/Keys"), "0");
        EXPECT_FALSE(shown("Canvas/Shop/Trade/Alert"));
        // The price is logged just for trades that give one currency. Comparing with this flag
        // also checks that "thunder_bulb" does not log it.
        const bool single = c.coins == 0 || c.silver == 0;
        EXPECT_EQ(log::contains("diamond_val-" + std::to_string(c.price)), single) << c.input;
      } else {
        EXPECT_EQ(wallet(), std::to_string(keys) + "k 10c 20s") << c.input;
        EXPECT_TRUE(shown("Canvas/Shop/Trade/Alert")) << c.input;
        EXPECT_TRUE(log::contains("insufficient_coin"));
      }
    }
  }
  // There are plenty of keys here, so the alert comes from the unknown amount and not from the
  // price. Amounts must match exactly: even a trailing space is refused.
  for (const char* input : {"bulb7", "bulbx", "bulb", "thunder-1", "bulb5 "}) {
    player().Player_Key = 100000;
    obj("Canvas/Shop/Trade/Alert")->set_active(false);
    pc_->trade_diamond(input);
    EXPECT_EQ(player().Player_Key, 100000) << input;
    EXPECT_TRUE(shown("Canvas/Shop/Trade/Alert")) << input;
  }
  log::clear();
  obj("Canvas/Shop/Trade/Alert")->set_active(false);
  // An input that is neither kind of trade takes another path: it logs an error and shows no
  // alert.
  pc_->trade_diamond("gold5");
  EXPECT_TRUE(log::contains("Wrong input", LogLevel::Error));
  EXPECT_FALSE(shown("Canvas/Shop/Trade/Alert"));
  EXPECT_EQ(player().Player_Key, 100000);
}

// The alert starts invisible, is full after 0.5 s, half faded at 1 s and gone by 2.1 s. Only its
// alpha changes, so the object is still active at the end.
TEST_F(ProfileTest, TheAlertFadesInAndOut) {
  Text* t = obj("Canvas/Shop/Trade/Alert")->get_component<Text>();
  pc_->insufficient_alert();
  EXPECT_EQ(t->color.a, 0);
  run_seconds(0.5f);
  EXPECT_NEAR(t->color.a, 1, 0.05);
  run_seconds(0.5f);
  EXPECT_NEAR(t->color.a, 0.5, 0.05);
  run_seconds(1.1f);
  EXPECT_NEAR(t->color.a, 0, 0.01);
  EXPECT_TRUE(shown("Canvas/Shop/Trade/Alert"));
}

TEST_F(ProfileTest, AnotherPlayersPopUp) {
  Profile_Controller::leaderboard_player_info[2] =
      R"({"Player_Points": 120, "Player_Name": "Zoë K!", "Player_Achivements": " , a,,b ,", "Player_Medals": "x,y,z"})";
  // With a total of 10, the two achievements in the list give "2/10" and a fill of 0.2. The three
  // medals against a total of 0 still show "3/0", but the fill must be 0 and not the result of a
  // division by zero.
  GameManager::total_spcl_obj1 = 10;
  GameManager::total_spcl_obj2 = 0;  // a total of 0 shows no share
  // The text argument is turned into the rank, which picks the record stored above and is kept in
  // current_temp_rank for closing.
  pc_->call("other_player_info_fun", "2");
  ASSERT_TRUE(shown("Canvas/OtherProfile_mc"));
  EXPECT_EQ(text("Canvas/OtherProfile_mc/Rank"), "Rank-2");
  EXPECT_EQ(text("Canvas/OtherProfile_mc/Points"), "120");
  EXPECT_EQ(text("Canvas/OtherProfile_mc/Player_Name"), "ZoëK");
  EXPECT_EQ(text("Canvas/OtherProfile_mc/Achievements/Keys Collected/status_txt"), "2/10");
  EXPECT_EQ(text("Canvas/OtherProfile_mc/Achievements/Locks Collected/status_txt"), "3/0");
  EXPECT_FLOAT_EQ(fill("Canvas/OtherProfile_mc/Achievements/Keys Collected/loader"), 0.2f);
  EXPECT_FLOAT_EQ(fill("Canvas/OtherProfile_mc/Achievements/Locks Collected/loader"), 0.0f);
  EXPECT_EQ(sprite("Canvas/OtherProfile_mc/Pic"), "top2");
  EXPECT_EQ(pc_->current_temp_rank, 2);

  // Closing flies "My_Info" onto the row's picture; opening again brings it back.
  GameObject* info = obj("Canvas/OtherProfile_mc/My_Info");
  // The target is the picture of row 2, because rank 2 was opened last. The panel has shrunk to
  // nothing by the time it gets there.
  pc_->call("close_fun", "Canvas/OtherProfile_mc");
  run_seconds(0.6f);
  EXPECT_NEAR(info->local_scale().x, 0, 1e-4);
  EXPECT_NEAR(info->position().x, obj("Canvas/ProfilePage/Board/Rank2/Pic")->position().x, 1e-3);
  pc_->other_player_info_fun(2);
  // No time has run since the call, so scale and place are put back at once and not animated.
  // Otherwise the pop-up would open with an invisible panel.
  EXPECT_EQ(info->local_scale().x, 1);
  EXPECT_EQ(info->local_position().y, 20);

  // Members missing or of the wrong kind read as 0 or empty.
  Profile_Controller::leaderboard_player_info[3] = R"({"Player_Points": "lots", "Player_Medals": 5})";
  // The record is a valid object, so the pop-up is still filled. Text where a number belongs reads
  // as 0, and a number where a list belongs counts no items.
  pc_->other_player_info_fun(3);
  EXPECT_EQ(text("Canvas/OtherProfile_mc/Points"), "0");
  EXPECT_EQ(text("Canvas/OtherProfile_mc/Player_Name"), "");
  EXPECT_EQ(text("Canvas/OtherProfile_mc/Achievements/Locks Collected/status_txt"), "0/0");
  EXPECT_EQ(sprite("Canvas/OtherProfile_mc/Pic"), "");
}

TEST_F(ProfileTest, TheProfilePanelOpensFromThePageAndClosesBackOntoIt) {
  GameObject* mc = obj("Canvas/Profile_mc");
  // Taken by value before the panel moves, as both animations are measured against this point.
  const Vec3 pic = obj("Canvas/ProfilePage/Profile/Pic")->position();
  pc_->call("open_popup_fun", "Canvas/Profile_mc");
  EXPECT_TRUE(mc->active_self());
  // Right after the call the panel is active but has no size and sits on the picture; the next 0.6
  // s bring it to the middle at full size.
  EXPECT_EQ(mc->local_scale().x, 0);
  EXPECT_EQ(mc->position().x, pic.x);
  run_seconds(0.6f);
  EXPECT_NEAR(mc->position().x, 0, 1e-3);
  EXPECT_NEAR(mc->local_scale().x, 1, 1e-4);
  pc_->call("close_fun", "Canvas/Profile_mc");
  run_seconds(0.6f);
  EXPECT_NEAR(mc->position().y, pic.y, 1e-3);
  EXPECT_NEAR(mc->local_scale().x, 0, 1e-4);
  // Closing just shrinks the panel, so it stays active at scale 0.
  EXPECT_TRUE(mc->active_self());
  // Other objects are not animated.
  pc_->call("open_popup_fun", "Canvas/Home");
  EXPECT_EQ(obj("Canvas/Home")->local_scale().x, 1);
}

TEST_F(ProfileTest, ABadRecordShowsNoPopUp) {
  // The first two are not complete JSON. The last two are valid JSON but not objects, and must be
  // refused in the same way.
  const char* records[] = {"", "{\"Player_Points\": ", "[1, 2]", "\"text\""};
  for (const char* r : records) {
    Profile_Controller::leaderboard_player_info[1] = r;
    // Cleared for each record, so the warning found below belongs to this one and not to the one
    // before.
    log::clear();
    pc_->other_player_info_fun(1);
    EXPECT_FALSE(shown("Canvas/OtherProfile_mc")) << r;
    EXPECT_TRUE(log::contains("other_player_info_fun", LogLevel::Warning)) << r;
  }
  // Ranks outside the list, on both sides, must be turned away without opening the pop-up.
  for (int rank : {0, 11, -1}) pc_->other_player_info_fun(rank);
  EXPECT_FALSE(shown("Canvas/OtherProfile_mc"));
}

// Items that are empty or just spaces do not count, so in " , a,,b ," only "a" and "b" do.
// Counting the commas would give 4.
TEST(ProfileLists, CommaListCount) {
  const std::pair<const char*, int> cases[] = {{" , a,,b ,", 2}, {",", 0}, {"", 0}, {"a", 1}, {"a, b ,c", 3}};
  for (const auto& [list, n] : cases) EXPECT_EQ(Profile_Controller::list_count(list), n) << list;
}

}  // namespace
}  // namespace er::test
