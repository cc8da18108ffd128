// The more-games feed against an HTTP server on 127.0.0.1: the slots it
// fills, the links they open, and every way the feed and its icons fail.
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "platform/draw/ui.h"
#include "platform/services/device.h"
#include "platform/services/online.h"
#include "tests/level/level_fixture.h"
#include "tests/platform/services/tiny_http.h"
#include "tests/support/wall_wait.h"
#include "tests/support/source_dirs.h"

namespace er::test {
namespace {

using Reply = TinyHttp::Reply;

// Binary mode keeps picture bytes unchanged, so the same helper serves PNG files. A path that
// cannot be opened gives an empty string rather than an error.
std::string fixture_text(const std::string& path) {
  std::ifstream in(er::test::fixture_dir() + "/" + path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Builds one feed entry by pasting the arguments between quotes. Nothing is escaped, so an
// argument must hold no quote or backslash or the feed stops being valid JSON.
std::string entry(const std::string& name, const std::string& icon, const std::string& link) {
  return R"({"name":")" + name + R"(","icon":")" + icon + R"(","link":")" + link + R"(","rating":5})";
}

// SetUp only prepares the server and the limits. No feed is requested until open() loads the
// level, so a test sets its /feed reply first.
class MoreGamesTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    settings.latency = {0, 0};
    settings.more_games_feed = server.base() + "/feed";
    // The cap is 4096 pixels, exactly the size of the good icon, so that icon also proves a
    // picture at the limit is accepted.
    settings.more_games_icon_max_pixels = 64 * 64;
    // Holds for the feed and for each icon: the 200000-byte feed and the 150000-byte icon below
    // both exceed it.
    settings.more_games_max_bytes = 100000;
    // Must stay under the 1.5 s delay of the slow feed reply, or that case would not time out.
    settings.more_games_timeout_seconds = 0.5;
    server.set("/icon.png", Reply{fixture_text("content/pictures/disc.png")});  // 64 x 64
    // A redirect to the good icon: a slot using this address fills only if redirects are followed.
    server.set("/moved.png", Reply{"", std::string::npos, false, 302, 0, server.base() + "/icon.png"});
  }
  // Opens the level in a new run with the services on the settings above.
  void open() {
    // The order matters. The old level is unloaded and a step taken before the static state is
    // reset, the log is cleared so that messages of an earlier case cannot end a wait, and the
    // services get the new settings before the level loads and asks for its feed.
    h.world().unload_all();
    h.step();
    reset_level_program_state();
    log::clear();
    h.world().service<services::Online>().open(dir_, settings);
    // A failed ASSERT returns from open() only, and the calling test carries on.
    ASSERT_NE(open_level("more_games.json"), nullptr);
  }
  // Steps (with a little real time for the transfers) until `done`.
  void run_until(const std::function<bool()>& done) { EXPECT_TRUE(er::test::run_until(h, done)) << "timed out"; }
  std::string sprite(const std::string& path) { return obj("Canvas/" + path)->get_component<Image>()->sprite; }
  std::string label(const std::string& path) { return obj("Canvas/" + path)->get_component<Text>()->text; }
  // Slot n counts as filled when its loading sign is off, its icon is on, and the completion page
  // and the settings panel both show the same downloaded picture.
  bool filled(int n) {
    const std::string s = std::to_string(n);
    return !obj("Canvas/AndroidComplete/Web" + s + "/icon_load")->active_self() &&
           obj("Canvas/AndroidComplete/Web" + s + "/Icon")->active_self() &&
           sprite("AndroidComplete/Web" + s + "/Icon") == "more_games_icon" + s &&
           sprite("Settings/Game" + s + "/Game_icon") == "more_games_icon" + s;
  }
  // Looks at the pictures only, not at the name: a slot whose icon failed has its name from the
  // feed already and still passes here.
  bool untouched(int n) {
    const std::string s = std::to_string(n);
    return obj("Canvas/AndroidComplete/Web" + s + "/icon_load")->active_self() &&
           sprite("AndroidComplete/Web" + s + "/Icon") == "web_placeholder" + s &&
           sprite("Settings/Game" + s + "/Game_icon") == "web_placeholder" + s;
  }
  const std::vector<services::Device::OpenedUrl>& opened() {
    return h.world().service<services::Device>().opened_urls();
  }
  // The result tells whether the button took the click, not whether an address opened: a slot with
  // a refused link still returns true.
  bool press(const std::string& path) { return obj("Canvas/" + path)->get_component<Button>()->click(); }

  TinyHttp server;
  services::Settings settings;
};

TEST_F(MoreGamesTest, TheFirstTwoOfThreeGamesFillTheSlotsAndTheirLinksOpen) {
  // Slot 1 gets its icon directly and slot 2 through the redirect. The third entry is valid too,
  // so only the slot count keeps it out.
  server.set("/feed", Reply{R"({"latest_games":[)" + entry("Ember Vault", server.base() + "/icon.png",
                                                           "https://store.example.org/ember") +
                                "," + entry("Salt House", server.base() + "/moved.png", "javascript:alert(1)") + "," +
                                entry("Third", server.base() + "/icon.png", "https://store.example.org/third") + "]}"});
  open();
  // The settings panel shows the completion page's placeholders until the icons come.
  EXPECT_EQ(sprite("Settings/Game1/Game_icon"), "web_placeholder1");
  EXPECT_EQ(sprite("Settings/Game2/Game_icon"), "web_placeholder2");
  run_until([&] { return filled(1) && filled(2); });
  EXPECT_EQ(label("AndroidComplete/Web1/Name"), "Ember Vault");
  EXPECT_EQ(label("AndroidComplete/Web2/Name"), "Salt House");
  EXPECT_EQ(Global::jsonUrl, server.base() + "/feed");
  int w = 0, hgt = 0;
  // The downloaded icon is registered under its sprite name with its real size, here 64 wide
  // although it came by way of the redirect.
  EXPECT_TRUE(picture_catalog_size("more_games_icon2", w, hgt));
  EXPECT_EQ(w, 64);
  // Has to come before the presses below, since the refused link logs an error of its own.
  EXPECT_FALSE(log::contains("", LogLevel::Error));

  // Both buttons of a slot open its link; a link that is not http(s) opens nothing.
  obj("Canvas/AndroidComplete")->set_active(true);
  EXPECT_TRUE(press("AndroidComplete/Web1/Btn"));
  EXPECT_TRUE(press("Settings/Game1"));  // the button was added
  // This address comes from the level and not from the feed, and it lands in the same list of
  // opened addresses.
  EXPECT_TRUE(press("Settings/Walkthrough"));
  EXPECT_TRUE(press("AndroidComplete/Web2/Btn"));
  // Four presses, three addresses: the javascript link of slot 2 adds nothing.
  ASSERT_EQ(opened().size(), 3u);
  EXPECT_EQ(opened()[0].url, "https://store.example.org/ember");
  EXPECT_EQ(opened()[1].url, "https://store.example.org/ember");
  EXPECT_EQ(opened()[2].url, "https://video.example.org/walkthrough");
  EXPECT_TRUE(log::contains("link_open: only http and https addresses are opened, not \"javascript:alert(1)\"", LogLevel::Error));
}

TEST_F(MoreGamesTest, AFeedThatFailsOrHoldsTooFewGamesFillsNothing) {
  struct Case {
    const char* name;
    Reply reply;
    const char* error;
  };
  // An object without the list is treated like a list that is too short, while a failed transfer
  // or a feed of the wrong shape is reported as a load failure with its reason.
  const Case cases[] = {
      {"missing", Reply{"", std::string::npos, false, 404}, "Failed to load JSON: no such content"},
      {"one entry", Reply{R"({"latest_games":[)" + entry("Only", "/icon.png", "https://a.example.org") + "]}"},
       "Not enough games in the list."},
      {"no list", Reply{R"({"games":[]})"}, "Not enough games in the list."},
      {"not an object", Reply{R"([{"name":"x"}])"}, "Failed to load JSON: the feed is not a JSON object"},
      {"too large", Reply{std::string(200000, ' ')}, "Failed to load JSON: the content is larger than allowed"},
      {"slow", Reply{"{}", std::string::npos, false, 200, 1.5}, "Failed to load JSON: Operation timed out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.set("/feed", c.reply);
    open();
    run_until([&] { return log::contains(c.error, LogLevel::Error); });
    // A few more frames after the error, so that a slot filled late would still be caught.
    h.step(3);
    EXPECT_TRUE(untouched(1) && untouched(2));
    EXPECT_EQ(label("AndroidComplete/Web1/Name"), "Game 1");
    // The settings entry gets its button only when the feed fills the slot, so a null here shows
    // that no link was attached.
    EXPECT_EQ(obj("Canvas/Settings/Game1")->get_component<Button>(), nullptr);
  }
}

TEST_F(MoreGamesTest, AnIconThatFailsLeavesItsSlotLoadingAndTheOtherFills) {
  server.set("/garbage.png", Reply{"not a picture at all"});
  // 1280 x 640 is 819200 pixels against a cap of 4096. The file is a valid picture, so only the
  // cap can reject it.
  server.set("/wide.png", Reply{fixture_text("render_expected.png")});  // 1280 x 640: over the pixel cap
  server.set("/heavy.png", Reply{std::string(150000, 'x')});
  struct Case {
    std::string icon;
    std::string error;
  };
  const std::string b = server.base();
  // The message tells the stage. Bytes that arrived but gave no usable picture fail as a texture,
  // while a transfer that was refused, missing or too large fails as a load with its reason. An
  // empty address is refused like any other that is not http or https.
  const Case cases[] = {
      {b + "/garbage.png", "Failed to create texture from URL: " + b + "/garbage.png"},
      {b + "/wide.png", "Failed to create texture from URL: " + b + "/wide.png"},
      {b + "/heavy.png", "Error loading image: " + b + "/heavy.png | Error: the content is larger than allowed"},
      {b + "/gone.png", "Error loading image: " + b + "/gone.png | Error: no such content"},
      {"ftp://127.0.0.1/icon.png", "Error loading image: ftp://127.0.0.1/icon.png | Error: not an http or https address"},
      {"", "Error loading image:  | Error: not an http or https address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    // The second entry is good in each case, which shows that one broken icon does not hold back
    // the other slot.
    server.set("/feed", Reply{R"({"latest_games":[)" + entry("Broken", c.icon, "https://a.example.org") + "," +
                              entry("Fine", b + "/icon.png", "https://b.example.org") + "]}"});
    open();
    // Waits for both outcomes, because the two transfers may finish in either order.
    run_until([&] { return filled(2) && log::contains(c.error, LogLevel::Error); });
    EXPECT_TRUE(untouched(1));
    // The name is taken from the feed whether or not the icon arrives.
    EXPECT_EQ(label("AndroidComplete/Web1/Name"), "Broken");
  }
}

}  // namespace
}  // namespace er::test
