// Coins and the level menu: paid entries, the entries by button name, the
// coin mirror with and without the app, the host's coin count, the coin
// pop-up and the addresses the level opens.
#include "level/hub/audio_manager.h"
#include "level/hub/bridge.h"
#include "platform/services/device.h"
#include "tests/level/level_fixture.h"

namespace er::test {
namespace {

class MenuTest : public LevelTest {
 protected:
  void open() {
    hub = open_level("menu_effects.json");
    ASSERT_NE(hub, nullptr);
    // As after the title page's Play.
    hub->Menu_mc->set_active(true);
    h.world().find_path("Canvas/inventory")->set_active(true);
  }
  void press(const std::string& button) { hub->left_menu_fun("Canvas/Menu/" + button); }
  bool shown(const std::string& path) {
    GameObject* o = h.world().find_path(path);
    return o && o->active_in_hierarchy();
  }
  // Whether the next step writes the level file.
  void forget_file() { remove_from_disk(data_file("menu_test")); }
  bool saved() { return file_on_disk(data_file("menu_test")); }
  std::string coin_label() { return bridge::text_of(hub->Coin_txt); }
  services::Device& device() { return h.world().service<services::Device>(); }
  std::vector<std::string> opened() {
    std::vector<std::string> out;
    for (const auto& u : device().opened_urls()) out.push_back(u.url);
    return out;
  }
  AudioManager* bank() { return h.world().find_path("Canvas")->get_component<AudioManager>(); }

  Global* hub = nullptr;
};

TEST_F(MenuTest, BookAndAreaWithTooFewAndEnoughCoins) {
  open();
  // The book costs nothing: its price label is down from the start; the area's stays.
  EXPECT_FALSE(shown("Canvas/Menu/Book/coin_value"));
  EXPECT_TRUE(shown("Canvas/Menu/Area_Show/coin_value"));
  Global::zoom = true;
  Global::current_zoom = 12;
  Global::Coin = 0;
  forget_file();
  press("Book");
  EXPECT_TRUE(Global::book_arr[12]);
  EXPECT_TRUE(Global::book_open);
  EXPECT_TRUE(shown("Canvas/zoom_container/books/book12"));
  EXPECT_FALSE(shown("Canvas/Menu/Book/coin_value"));
  EXPECT_EQ(Global::Coin, 0);
  EXPECT_TRUE(saved());
  EXPECT_TRUE(read_record("menu_test")->book_arr[12]);
  // Opened once, the view's book is not paid again.
  Global::Book_need_Coin = 5;
  Global::Coin = 10;
  press("Book");
  EXPECT_EQ(Global::Coin, 10);
  Global::Book_need_Coin = 0;

  // A view past the book flags pays nothing but still opens what it can and saves.
  Global::current_zoom = 60;
  forget_file();
  press("Book");
  EXPECT_TRUE(log::contains("view 60 has no book flag", LogLevel::Error));
  EXPECT_TRUE(saved());

  // The area costs its Property's val: 30.
  Global::Coin = 20;
  forget_file();
  press("Area_Show");
  EXPECT_FALSE(Global::area_activated);
  EXPECT_EQ(Global::Coin, 20);
  EXPECT_EQ(bridge::text_of(hub->Hint_view->find_child("Text")), "Need More Coins");
  EXPECT_FALSE(saved());
  EXPECT_FALSE(Global::mouse_enabled);
  h.run_seconds(1.2f);

  Global::Coin = 50;
  press("Area_Show");
  EXPECT_TRUE(Global::area_activated);
  EXPECT_EQ(Global::Coin, 20);
  h.run_seconds(2.3f);  // the label counts to the new count
  EXPECT_EQ(coin_label(), "20");
  EXPECT_FALSE(shown("Canvas/Menu/Area_Show/coin_value"));
  EXPECT_TRUE(log::contains("function_empty"));
  ASSERT_TRUE(saved());
  EXPECT_EQ(read_record("menu_test")->Coin, 20);
  forget_file();
  press("Area_Show");
  EXPECT_EQ(Global::Coin, 20);
  EXPECT_TRUE(saved());

  // Exactly the price is enough.
  Global::area_activated = false;
  Global::Coin = 30;
  press("Area_Show");
  EXPECT_TRUE(Global::area_activated);
  EXPECT_EQ(Global::Coin, 0);
}

TEST_F(MenuTest, EntriesByButtonName) {
  FakeApp app;
  set_app_link(&app);
  open();

  press("Home");
  EXPECT_TRUE(log::contains("Home"));

  press("Music");  // "on" icon showing
  EXPECT_EQ(Global::main_music_val, 0);
  EXPECT_FALSE(Global::bg_music);
  EXPECT_FALSE(shown("Canvas/Menu/Music/on"));
  EXPECT_TRUE(shown("Canvas/Menu/Music/off"));
  press("Music");
  EXPECT_EQ(Global::main_music_val, 1);
  EXPECT_TRUE(Global::bg_music);
  EXPECT_TRUE(shown("Canvas/Menu/Music/on"));
  EXPECT_TRUE(bank()->is_playing("Bg_snd"));

  press("SFX");
  EXPECT_EQ(Global::main_sfx_val, 0);
  EXPECT_FALSE(Global::vfx_sound);
  press("SFX");
  EXPECT_TRUE(Global::vfx_sound);

  press("Video_Btn");  // not the browser: nothing opens
  press("Other");
  EXPECT_TRUE(log::contains("function_empty"));
  EXPECT_TRUE(device().opened_urls().empty());

  press("Settings");
  EXPECT_FALSE(shown("Canvas/Bg1"));
  EXPECT_FALSE(shown("Canvas/Menu"));
  EXPECT_FALSE(shown("Canvas/inventory"));
  EXPECT_TRUE(shown("Canvas/Settings"));
  EXPECT_EQ(app.main_scene_calls, (std::vector<std::string>{"home"}));

  // Input off: the menu does nothing.
  Global::mouse_enabled = false;
  press("Music");
  EXPECT_TRUE(Global::bg_music);
}

TEST_F(MenuTest, BrowserEntries) {
  open();
  Global::run_platform = Global::RunPlatform::Browser;
  press("Video_Btn");  // outside the packaged build the browser opens the address itself
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://videos.example.com/walk?level=3"}));

  hub->package_build = true;
  for (const char* entry : {"Home", "Settings", "Music", "Video_Btn"}) press(entry);
  EXPECT_EQ(host_sent("Home: Home"), 1u);
  EXPECT_EQ(host_sent("Settings: Settings"), 1u);
  EXPECT_TRUE(shown("Canvas/Menu"));  // the page shows its own settings
  EXPECT_EQ(host_sent("music: 0"), 1u);
  EXPECT_EQ(host_sent("Walkthrough: https://videos.example.com/walk?level=3"), 1u);
  EXPECT_EQ(device().opened_urls().size(), 1u);
}

TEST_F(MenuTest, CoinMirrorWithAndWithoutTheApp) {
  // Alone: the label and the level file only.
  open();
  Global::Coin = 15;
  forget_file();
  hub->Coin_update();
  h.run_seconds(2.3f);  // the label's count-up
  EXPECT_EQ(coin_label(), "15");
  EXPECT_EQ(read_record("menu_test")->Coin, 15);

  // With the app: the record, its labels and the cloud as well; the level start takes the record's coins.
  h.world().unload_all();
  h.step();
  FakeApp app;
  app.coins = 40;
  set_app_link(&app);
  open();
  EXPECT_EQ(Global::Coin, 40);
  EXPECT_EQ(coin_label(), "40");
  Global::Coin = 35;
  hub->Coin_update();
  EXPECT_EQ(app.coins, 35);
  EXPECT_EQ(app.label_updates, 1);
  EXPECT_EQ(app.cloud_saves, 1);
  EXPECT_EQ(read_record("menu_test")->Coin, 35);
}

// The level's coin label counts to a new count as the app's counters do:
// through the values between, for 0.25 s a coin below 9 and 2.2 s from 9,
// 1 s down; a count-up in flight gives way to the next one.
TEST_F(MenuTest, CoinLabelCountsToTheNewCount) {
  open();
  struct Case {
    int from, to;
    float seconds;
  };
  const float frame = h.dt();
  for (const Case& c : {Case{7, 10, 0.75f}, Case{7, 20, 2.2f}, Case{20, 15, 1.0f}}) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    Global::Coin = c.from;
    hub->Coin_update();
    h.run_seconds(2.5f);
    ASSERT_EQ(coin_label(), std::to_string(c.from));
    Global::Coin = c.to;
    hub->Coin_update();
    h.run_seconds(c.seconds / 2);
    const int half = std::stoi(coin_label());
    EXPECT_GT(half, std::min(c.from, c.to));
    EXPECT_LT(half, std::max(c.from, c.to));
    h.run_seconds(c.seconds / 2 - 2 * frame);
    if (c.to > c.from) {
      EXPECT_NE(coin_label(), std::to_string(c.to));
    }
    h.run_seconds(3 * frame);
    EXPECT_EQ(coin_label(), std::to_string(c.to));
  }
  // Overtaken half way, the label ends on the latest count.
  Global::Coin = 30;
  hub->Coin_update();
  h.run_seconds(1.0f);
  Global::Coin = 32;
  hub->Coin_update();
  h.run_seconds(2.5f);
  EXPECT_EQ(coin_label(), "32");
}

TEST_F(MenuTest, HostCoinCountBelowZeroIsRefused) {
  open();
  Global::Coin = 12;
  forget_file();
  hub->call("android_Coin_update", "-5");
  EXPECT_EQ(Global::Coin, 12);
  EXPECT_FALSE(saved());
  EXPECT_TRUE(log::contains("coin count below 0 (-5) is refused", LogLevel::Error));
  hub->call("android_Coin_update", "-1");
  EXPECT_EQ(Global::Coin, 12);
  EXPECT_TRUE(log::contains("coin count below 0 (-1) is refused", LogLevel::Error));

  hub->call("android_Coin_update", "0");
  EXPECT_EQ(Global::Coin, 0);
  EXPECT_EQ(coin_label(), "0");
  EXPECT_EQ(read_record("menu_test")->Coin, 0);
}

TEST_F(MenuTest, CoinPopupReward) {
  struct Case {
    const char* name;
    Global::RunPlatform platform;
    bool network;
    int reward;
    bool item_view = false;  // an item close-up open over the room instead of a view
  };
  for (const Case& c : {Case{"android with a network", Global::RunPlatform::Android, true, 10},
                        Case{"android without a network", Global::RunPlatform::Android, false, 0},
                        Case{"browser", Global::RunPlatform::Browser, false, 5},
                        Case{"desktop", Global::RunPlatform::Desktop, true, 0},
                        Case{"desktop, an item close-up open", Global::RunPlatform::Desktop, true, 0, true}}) {
    SCOPED_TRACE(c.name);
    h.world().unload_all();
    h.step();
    reset_level_program_state();
    open();
    Global::run_platform = c.platform;
    device().set_reachable(c.network);
    Global::Coin = 7;
    // The pop-up covers the open view or item close-up.
    Global::zoom = !c.item_view;
    Global::inner_open = c.item_view;
    hub->zoom_container->set_active(false);
    hub->Menu_mc->set_active(false);
    h.world().find_path("Canvas/RV_Popup")->set_active(true);
    forget_file();
    hub->RV_ad_calling("Coin");
    EXPECT_EQ(Global::Coin, 7 + c.reward);
    EXPECT_EQ(read_record("menu_test")->Coin, 7 + c.reward);
    EXPECT_TRUE(shown("Canvas/zoom_container"));
    EXPECT_TRUE(shown("Canvas/Menu"));
    EXPECT_FALSE(shown("Canvas/RV_Popup"));
    EXPECT_EQ(log::contains("RV_ad_fun"), c.platform == Global::RunPlatform::Browser);
    log::clear();
  }
}

TEST_F(MenuTest, OnlyWebAddressesAreOpenedAndAsGiven) {
  open();
  struct Case {
    std::string link;
    bool opened;
  };
  const std::vector<Case> cases = {
      {"https://example.org/a'b\"c');alert(1);//", true},
      {"HTTP://example.org/x", true},
      {"javascript:alert('x')", false},
      {"file:///etc/passwd", false},
      {"mailto:someone@example.org", false},
      {"https://", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    std::size_t before = device().opened_urls().size();
    hub->call("link_open", c.link);
    ASSERT_EQ(device().opened_urls().size(), before + (c.opened ? 1 : 0));
    if (c.opened) EXPECT_EQ(device().opened_urls().back().url, c.link);
    else EXPECT_TRUE(log::contains("only http and https addresses are opened", LogLevel::Error));
  }
}

}  // namespace
}  // namespace er::test
