// The browser host page: what the level sends and calls on each platform and
// build, and the page's calls into the level with their arguments checked.
#include <algorithm>

#include "level/hub/android_complete.h"
#include "level/hub/audio_manager.h"
#include "platform/audio/audio.h"
#include "platform/services/host_page.h"
#include "tests/level/level_fixture.h"

namespace er::test {
namespace {

using Call = services::RecordingHostPage::Call;
using Calls = std::vector<Call>;

// Works on a recording page, which keeps the calls in order instead of running them in a browser.
class HostTest : public LevelTest {
 protected:
  services::HostBridge& bridge() { return h.world().service<services::HostBridge>(); }
  const Calls& calls() { return bridge().recording().calls(); }
  static Call message(const char* name, const std::string& value) {
    return {"send_message_fun", {"Chapter_Game", name, value}};
  }
  // Opens a fixture level as it runs on `platform`, packaged or not.
  Global* open_as(Global::RunPlatform platform, bool packaged, const std::string& file = "level_a.json") {
    // Set before loading, because the level already acts on the platform while it starts, for
    // instance with its opening ad.
    Global::run_platform = platform;
    Scene* s = h.load(level_fixture(file));
    Global* g = s ? s->find("Canvas")->get_component<Global>() : nullptr;
    // The build flag belongs to the component, so it can be set only after loading, yet before the
    // first step runs the level.
    if (g) g->package_build = packaged;
    h.step();
    return g;
  }
  // The platform is a static and outlives the level; left on Browser it would change the tests
  // that run later.
  void TearDown() override {
    Global::run_platform = Global::RunPlatform::Desktop;
    LevelTest::TearDown();
  }
};

// Every row performs the same actions, and only the calls that reach the page differ. Desktop and
// Android make none, a plain browser gets file syncs and ads, and a packaged browser gets syncs,
// the level ad and the messages.
TEST_F(HostTest, EachPlatformAndBuildCallsThePageOnlyWhereItRuns) {
  using P = Global::RunPlatform;
  struct Case {
    const char* name;
    P platform;
    bool packaged;
  };
  const Case cases[] = {{"desktop", P::Desktop, false}, {"android", P::Android, true},
                        {"browser", P::Browser, false}, {"packaged browser", P::Browser, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.world().unload_all();
    h.step();
    reset_level_program_state();
    // With the old save gone each row starts as a first visit instead of continuing the progress
    // of the row before.
    remove_from_disk(data_file("menu_test"));
    // The recorder outlives the unloaded level, so calls of the previous row have to be dropped
    // before the new level starts.
    bridge().recording().clear();

    Global* g = open_as(c.platform, c.packaged, "menu_effects.json");  // a fresh save, the level-start ad
    ASSERT_NE(g, nullptr);
    // Appears in the expected messages as the fraction 0.5.
    Global::progress_count = 5;
    g->game_progress_update();
    g->zoom_solved();
    Global::Coin = 7;
    g->Coin_update();
    g->special_obj("Canvas/Bg1/special_obj1_3");
    g->special_obj("Canvas/Bg1/special_obj2_4");
    for (const char* entry : {"Home", "Settings", "Music", "SFX", "Video_Btn"}) {
      // The special objects pressed just before lock input until their flight is over, so it is
      // unlocked by hand for each menu entry.
      Global::mouse_enabled = true;
      g->left_menu_fun(std::string("Canvas/Menu/") + entry);
    }
    // The completion component has to be in place before game_completed() runs.
    obj("Canvas/AndroidComplete")->add_component<AndroidComplete>();
    g->game_completed();
    h.run_seconds(1.2f);  // the completion page: its video outside the packaged build, game_end in it

    const bool browser = c.platform == P::Browser;
    std::vector<std::string> messages;
    std::size_t syncs = 0, level_ads = 0, videos = 0;
    for (const Call& call : calls()) {
      // Joined as receiver, name and value, the form the expected list uses.
      if (call.function == "send_message_fun") messages.push_back(call.args[0] + " " + call.args[1] + ": " + call.args[2]);
      // A comparison adds 1 when it matches, so each of these lines is a counter.
      syncs += call.function == "SyncFiles";
      level_ads += call.function == "gd_ad_fun";
      videos += call.function == "RV_ad_fun";
    }
    std::vector<std::string> expected;
    // On the other three rows the expected list stays empty, so one stray message fails the
    // comparison.
    if (browser && c.packaged)
      for (const char* m : {"game_progress: 0.5", "zoom_solved: zoom_solved", "pass_Coin: 7", "special_obj1: 3",
                            "special_obj2: 4", "Home: Home", "Settings: Settings", "music: 0", "sfx: 0",
                            "Walkthrough: https://videos.example.com/walk?level=3", "level_end: level_end",
                            "game_completed: game_completed"})
        expected.push_back(std::string("Chapter_Game ") + m);
    // Compares the order too: level_end has to be sent before game_completed.
    EXPECT_EQ(messages, expected);
    // Whether syncs happened is checked, not how many, since their number follows the number of
    // saves.
    EXPECT_EQ(syncs > 0, browser);  // after every write of the level file
    EXPECT_EQ(level_ads, browser ? 1u : 0u);
    EXPECT_EQ(log::contains("gd...playing"), browser);
    EXPECT_EQ(videos, browser && !c.packaged ? 1u : 0u);
    // The four kinds must add up to the whole recording, so a call to some other page function
    // would be caught here.
    EXPECT_EQ(calls().size(), messages.size() + syncs + level_ads + videos);
  }
}

// The lists hold awkward entries on purpose: 3 beside 13, an object that starts hidden, a name
// without a number, one with a letter before it, and a null that the calls have to step over.
const char* kHostScene = R"({"objects": [{"name": "Canvas", "components": [
    {"type": "Global", "game_name": "Host", "Menu_mc": "Canvas/Menu", "testing_mc": "Canvas/testing",
     "Special_Obj1_arr": ["Canvas/special_obj1_3", "Canvas/special_obj1_13", "Canvas/special_obj1_", null],
     "Special_Obj2_arr": ["Canvas/special_obj2_3", "Canvas/special_obj2_x7"]},
    {"type": "AudioManager", "sounds": [{"name": "Bg_snd", "clip": "music"}]}],
  "children": [{"name": "Title", "active": false, "children": [{"name": "Test_Btn"}]}, {"name": "Box"},
    {"name": "inventory"}, {"name": "testing"},
    {"name": "Menu", "children": [{"name": "1", "children": [{"name": "Sound", "children": [
      {"name": "all_on"}, {"name": "music_off"}, {"name": "all_off"}]}]}]},
    {"name": "special_obj1_3"}, {"name": "special_obj1_13", "active": false}, {"name": "special_obj1_"},
    {"name": "special_obj2_3"}, {"name": "special_obj2_x7"}]}]})";

// Walks through the page's operations in one level. Later parts build on the state left by earlier
// ones, so the order of the blocks matters.
TEST_F(HostTest, ThePagesCallsByNameWithTheirArgumentsChecked) {
  h.load_json(kHostScene);
  h.step();
  Global* g = obj("Canvas")->get_component<Global>();
  ASSERT_NE(g, nullptr);
  // Passes on whether the call was accepted, which is what the page would learn.
  auto host = [&](const char* op, const std::string& arg) { return bridge().call_from_host(op, arg); };
  // Gives the three icons as digits in the order all_on, music_off, all_off, so "010" means that
  // just music_off is lit.
  auto icons = [&] {
    std::string out;
    for (const char* n : {"all_on", "music_off", "all_off"})
      out += obj(std::string("Canvas/Menu/1/Sound/") + n)->active_self() ? "1" : "0";  // the menu is hidden
    return out;
  };
  Audio& audio = h.world().service<Audio>();

  // Special objects: hidden when their number is in the comma-framed list.
  EXPECT_TRUE(host("special_obj1_fun", ",3,"));
  EXPECT_TRUE(log::contains("Obj1...,3,"));
  EXPECT_FALSE(shown("Canvas/special_obj1_3"));
  // This one started hidden and its number is not in the list, so the call also shows objects and
  // does not merely hide them.
  EXPECT_TRUE(shown("Canvas/special_obj1_13"));
  EXPECT_TRUE(shown("Canvas/special_obj1_"));  // no number: logged, left as it is
  EXPECT_TRUE(log::contains("special_obj1_: a special object's name ends in its number", LogLevel::Error));
  EXPECT_TRUE(host("special_obj1_fun", ",13,"));  // 3 is not 13
  // Each call replaces the one before: 3 is no longer listed and comes back.
  EXPECT_TRUE(shown("Canvas/special_obj1_3"));
  EXPECT_FALSE(shown("Canvas/special_obj1_13"));
  EXPECT_TRUE(host("special_obj2_fun", ",1,"));
  EXPECT_TRUE(shown("Canvas/special_obj2_3"));
  EXPECT_TRUE(log::contains("special_obj2_x7: a special object's name ends in its number", LogLevel::Error));

  // The page's sound switch, the effects switch and the pause.
  struct Music {
    const char* arg;
    const char* icons;
    bool music, vfx;
  };
  for (const Music& m : {Music{"1", "010", false, true}, Music{"2", "001", false, false},
                         Music{"3", "100", true, true}, Music{"9", "100", true, true}}) {
    SCOPED_TRACE(m.arg);
    EXPECT_TRUE(host("game_music_control", m.arg));
    EXPECT_EQ(Global::main_music_val, std::stoi(m.arg));
    EXPECT_EQ(icons(), m.icons);
    EXPECT_EQ(Global::bg_music, m.music);
    EXPECT_EQ(Global::vfx_sound, m.vfx);
    EXPECT_EQ(obj("Canvas")->get_component<AudioManager>()->is_playing("Bg_snd"), m.music);
  }
  // The value 2 appears after 0 and again after 1 to show that an unknown value keeps the switch
  // as it was, first off and then on.
  for (auto [arg, vfx] : {std::pair{"0", false}, {"2", false}, {"1", true}, {"2", true}}) {
    EXPECT_TRUE(host("game_vfx_control", arg));
    EXPECT_EQ(Global::vfx_sound, vfx) << arg;
  }
  // Here 0 pauses and 1 resumes, so the argument reads as "running" rather than "paused".
  EXPECT_TRUE(host("game_pause_status", "0"));
  EXPECT_TRUE(audio.paused());
  EXPECT_TRUE(host("game_pause_status", "1"));
  EXPECT_FALSE(audio.paused());

  EXPECT_TRUE(host("android_Coin_update", "12"));
  EXPECT_EQ(Global::Coin, 12);
  EXPECT_TRUE(host("host_call", "portal.example.org"));
  EXPECT_EQ(Global::website_name, "portal.example.org");
  EXPECT_TRUE(log::contains("domain_nameportal.example.org"));
  // Switched on first, so that the call has something to switch off.
  g->testing = true;
  EXPECT_TRUE(host("testing_disable", ""));
  EXPECT_FALSE(shown("Canvas/Title/Test_Btn") || shown("Canvas/testing") || g->testing);

  // Refused, logged, nothing changed.
  struct Bad {
    const char* op;
    std::string arg;
    const char* error;
  };
  // The whole text has to be a number, so trailing letters, a leading space and an empty string
  // are refused. 99999999999 has digits only but does not fit an int, and 5000 characters exceed
  // the limit of 4096.
  const Bad bad[] = {{"ReloadScene", "", "host page call ReloadScene: no such operation"},
                     {"android_Coin_update", "12abc", "\"12abc\" is not a whole number"},
                     {"android_Coin_update", "", "\"\" is not a whole number"},
                     {"game_music_control", "99999999999", "\"99999999999\" is not a whole number"},
                     {"game_vfx_control", " 1", "\" 1\" is not a whole number"},
                     {"host_call", std::string(5000, 'a'), "host page call host_call: the text is longer than 4096"}};
  for (const Bad& b : bad) {
    EXPECT_FALSE(host(b.op, b.arg)) << b.op;
    EXPECT_TRUE(log::contains(b.error, LogLevel::Error)) << b.error;
  }
  // Still the values set by the accepted calls above; "12abc" was not read as a number up to its
  // first letter and then applied.
  EXPECT_EQ(Global::Coin, 12);
  EXPECT_EQ(Global::website_name, "portal.example.org");

  // Without an open level nobody takes the call.
  h.world().unload_all();
  h.step();
  // The bridge is a service of the world and remains after the level is gone, so it can still
  // answer, but only with a refusal.
  EXPECT_FALSE(host("game_vfx_control", "1"));
  EXPECT_TRUE(log::contains("host page call game_vfx_control: no level takes it", LogLevel::Error));
}

}  // namespace
}  // namespace er::test
