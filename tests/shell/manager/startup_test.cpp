// The app manager's start-up: the app save file on first start, restart and
// damage, the start-up gate in any order, and the shared utilities.
#include <fstream>
#include <iterator>

#include "platform/files/atomic_file.h"
#include "platform/services/cloud_functions.h"
#include "platform/services/host_page.h"
#include "platform/services/requests.h"
#include "tests/shell/shell_fixture.h"

namespace er::test {
namespace {

using StartupTest = ShellTest;
using services::Op;

// Binary mode keeps the bytes as they are on disk, with no newline translation, so the result can
// be compared exactly. A file that cannot be opened gives an empty string, because the iterator
// over a failed stream equals the end iterator at once.
std::string file_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Start-up with no save file has to do three things: write a file with the defaults, point the
// scene statics at objects of the loaded scene, and hand the canvas and the player record to the
// app link.
TEST_F(StartupTest, FirstStartWritesTheDefaultFile) {
  GameManager* gm = open_main();
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(log::contains("save file not exist"));
  EXPECT_TRUE(log::contains("Application Version : 1.0"));
  EXPECT_TRUE(log::contains("...Canvas...Sound..Val1"));
  auto saved = read_app_file();
  ASSERT_TRUE(saved);
  // The whole record is compared with a default-constructed one, then two fields are pinned to
  // literal values, so a change of the defaults themselves also fails here.
  EXPECT_EQ(*saved, save::GameManagerSaveData{});
  EXPECT_EQ(saved->Coins, 20);
  EXPECT_EQ(saved->current_language, "en");
  ASSERT_TRUE(GameManager::Player_Info);
  EXPECT_EQ(*GameManager::Player_Info, records::Player_Data{});
  EXPECT_EQ(GameManager::Main_Canvas, obj("Canvas"));
  EXPECT_EQ(GameManager::Main_Camera, obj("Main Camera"));
  EXPECT_EQ(GameManager::Main_Exit_mc, obj("Canvas/Exit"));
  EXPECT_EQ(GameManager::Main_EventListener, obj("EventSystem"));
  EXPECT_TRUE(device().keep_awake());
  EXPECT_EQ(Calls::language_inits, 1);
  ASSERT_NE(app_link(), nullptr);
  EXPECT_TRUE(app_link()->main_canvas_present());
  EXPECT_TRUE(app_link()->has_player_record());

  // The statics that point into the scene do not outlive it.
  world().unload_all();
  EXPECT_EQ(GameManager::Main_Canvas, nullptr);
  EXPECT_EQ(GameManager::Main_Exit_mc, nullptr);
  EXPECT_EQ(app_link(), nullptr);
}

// Each case writes a file, starts the app on it and compares the statics. A saved sound_val of 1
// turns bg_music on, while 2 and 3 leave it at 0. A value out of range falls back to 1 and logs an
// error: 7 for sound_val gives 1 and music on, 5 for vfx_sound gives 1 while the valid sound_val
// of 2 beside it is kept.
TEST_F(StartupTest, RestartBringsBackTheSavedSettings) {
  // The first two numbers go into the file; the rest are the statics and the error log expected
  // after loading.
  struct Case {
    int sound_val, vfx_sound;
    int sound_after, vfx_after, bg_music;
    bool error;
  };
  const Case cases[] = {
      {3, 0, 3, 0, 0, false}, {2, 1, 2, 1, 0, false}, {1, 1, 1, 1, 1, false},
      {7, 1, 1, 1, 1, true},  {2, 5, 2, 1, 0, true},
  };
  for (const Case& c : cases) {
    save::GameManagerSaveData r;
    r.sound_val = c.sound_val;
    r.vfx_sound = c.vfx_sound;
    r.current_language = "fr";
    r.Coins = 33;
    r.global_server_json_str = "{\"PlayerId\":\"p\"}";
    ASSERT_TRUE(save::save(app_file(), r));
    // The file must be written before the restart, because it is open_main on the new world that
    // reads it.
    restart_world();
    ASSERT_NE(open_main(), nullptr);
    EXPECT_TRUE(log::contains("load gamefr")) << c.sound_val;
    EXPECT_EQ(GameManager::sound_val, c.sound_after) << c.sound_val;
    EXPECT_EQ(GameManager::vfx_sound, c.vfx_after) << c.sound_val;
    EXPECT_EQ(GameManager::bg_music, c.bg_music) << c.sound_val;
    EXPECT_EQ(log::contains("is not", LogLevel::Error), c.error) << c.sound_val;
    EXPECT_EQ(GameManager::Coins, 33);
    EXPECT_EQ(GameManager::current_language, "fr");
    EXPECT_EQ(GameManager::global_server_json_str, "{\"PlayerId\":\"p\"}");
    // Loading changes nothing in the file.
    EXPECT_EQ(read_app_file()->sound_val, c.sound_val);
  }
}

// The static current_language may hold a mere preview, so SaveGame must not take the language from
// it: "fr" is set and the file still says "en". Only confirm_language changes the saved value, and
// it writes the file itself, as no SaveGame follows it here.
TEST_F(StartupTest, OnlyTheConfirmedLanguageIsSaved) {
  GameManager* gm = open_main();
  GameManager::current_language = "fr";  // previewed on the language page
  gm->SaveGame();
  EXPECT_EQ(read_app_file()->current_language, "en");
  gm->confirm_language("de");
  EXPECT_EQ(read_app_file()->current_language, "de");
  restart_world();
  open_main();
  EXPECT_EQ(GameManager::current_language, "de");
}

TEST_F(StartupTest, DamagedFileIsKeptAndReplacedByTheDefaults) {
  const std::string junk = "not a save file";
  // A valid save comes first and is then overwritten, so the damage hits a save file that really
  // existed at that path.
  ASSERT_TRUE(save::save(app_file(), save::GameManagerSaveData{}));
  {
    // The inner scope closes the stream, which flushes the junk to disk before start-up reads the
    // file.
    std::ofstream out(app_file(), std::ios::binary | std::ios::trunc);
    out << junk;
  }
  // A value that is neither saved nor a default: finding 20 afterwards proves that the damage path
  // resets the statics too, and not just the file.
  GameManager::Coins = 99;
  ASSERT_NE(open_main(), nullptr);
  EXPECT_TRUE(log::contains("is damaged", LogLevel::Error));
  EXPECT_TRUE(log::contains("kept the damaged save file as Wyndmere_damaged.txt", LogLevel::Warning));
  EXPECT_EQ(file_text(dir_ / "Wyndmere_damaged.txt"), junk);
  // The left side is an optional, so a file that cannot be read back fails this comparison as
  // well.
  EXPECT_EQ(read_app_file(), save::GameManagerSaveData{});
  EXPECT_EQ(GameManager::Coins, 20);
  // A successful load logs "load game" followed by the language, as in "load gamefr" above. Its
  // absence shows that nothing from the damaged file was taken as loaded.
  EXPECT_FALSE(log::contains("load game"));
}

TEST_F(StartupTest, OnTheBrowserEachSaveSyncsThePagesFiles) {
  GameManager* gm = open_main();
  auto& page = world().service<services::HostBridge>().recording();
  // Drops the calls recorded during start-up, so the checks below see just those made by SaveGame.
  page.clear();
  gm->SaveGame();
  EXPECT_TRUE(page.calls().empty());
  // The platform is switched while the app runs, so SaveGame has to look at it on each save. The
  // first save made no page call, and the second must make exactly one.
  services::Device::set_platform(services::PlatformKind::Browser);
  gm->SaveGame();
  EXPECT_EQ(page.calls(), (std::vector<services::RecordingHostPage::Call>{{"SyncFiles", {}}}));
}

// Follows one value through file and memory: 5 is saved, 6 exists just in memory, and LoadGame
// brings back 5. ResetData then deletes the file and puts the statics back to their defaults
// without writing a new file.
TEST_F(StartupTest, LoadAndResetData) {
  GameManager* gm = open_main();
  GameManager::Coins = 5;
  GameManager::sound_val = 3;
  GameManager::unlocked_game_cnt = 4;
  gm->SaveGame();
  GameManager::Coins = 6;
  gm->LoadGame();
  EXPECT_EQ(GameManager::Coins, 5);
  gm->ResetData();
  EXPECT_TRUE(log::contains("Data reset complete!"));
  EXPECT_FALSE(std::filesystem::exists(app_file()));
  EXPECT_EQ(GameManager::Coins, 20);
  EXPECT_EQ(GameManager::sound_val, 1);
  EXPECT_EQ(GameManager::unlocked_game_cnt, 1);
  // Without this the "Data reset complete!" of the first reset would still be in the log and the
  // check after the second reset would fail.
  log::clear();
  gm->LoadGame();
  EXPECT_TRUE(log::contains("There is no save data!"));
  gm->ResetData();  // no file: nothing
  EXPECT_FALSE(log::contains("Data reset complete!"));
  EXPECT_FALSE(std::filesystem::exists(app_file()));
}

// The gate: any order and number of calls; it goes on only with the record
// loaded and the clock set, and the first clock answer alone calls it again.
TEST_F(StartupTest, GateInAnyOrderAndNumber) {
  GameManager* gm = open_main();
  // A fixed server time lets the log lines below be compared to the second.
  set_utc(2024, 12, 18, 13, 42, 5);
  auto& requests = online().requests();
  // With no cloud record yet, this call shows the loader and notes the remote config as loaded,
  // but must not ask for the clock. The empty pending list after three steps proves that no
  // request went out.
  gm->game_start();  // before the cloud record
  EXPECT_TRUE(shown("Canvas/Loader"));
  EXPECT_TRUE(GameManager::remote_config_loaded);
  EXPECT_FALSE(shown("Canvas/TimeLoader"));
  step(3);
  EXPECT_TRUE(requests.pending().empty());

  GameManager::cloud_profile_loaded = 1;
  // Holding the answers keeps the first request open while the second call is made, which is the
  // overlap this test is about.
  requests.hold_answers(true);
  gm->game_start();
  gm->game_start();  // again before the clock answers: a second request
  EXPECT_TRUE(shown("Canvas/TimeLoader"));
  step(2);
  // This is a copy, so the id of the second request stays at hand after the first has been
  // answered.
  auto pending = requests.pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].op, Op::CallFunction);

  // The first answer alone has to set the clock and call the gate again. The time loader goes away
  // within two steps, and the rest of start-up follows 1 s later.
  requests.release_answer(pending[0].id);
  step();
  EXPECT_TRUE(GameManager::server_time_initalized);
  EXPECT_TRUE(log::contains("response...18-12-2024 13:42:05"));
  EXPECT_TRUE(log::contains("Parsed Server UTC Time: 18-12-2024 13:42:05"));
  step();
  EXPECT_FALSE(shown("Canvas/TimeLoader"));
  EXPECT_FALSE(log::contains("Player_Name1"));
  // The delay is bracketed: nothing after 0.9 s, exactly one run after 0.2 s more.
  run_seconds(0.9f);
  EXPECT_FALSE(log::contains("Player_Name1"));  // 1 s after the answer
  run_seconds(0.2f);
  EXPECT_EQ(log::count("Player_Name1"), 1u);
  const std::string percent = text("Canvas/Loader/Load_txt");
  EXPECT_TRUE(percent == "91%" || percent == "92%" || percent == "93%" || percent == "94%") << percent;

  requests.release_answer(pending[1].id);  // the late answer only sets the clock again
  // Longer than the 1 s delay, so a second run of start-up caused by the late answer would have
  // been logged by now. The clock line does appear twice, which shows that the answer was handled.
  run_seconds(1.2f);
  EXPECT_EQ(log::count("Player_Name1"), 1u);
  EXPECT_EQ(log::count("Parsed Server UTC Time"), 2u);
  // game_init_checking ran: the menus show, the loader hides, a login day counts.
  EXPECT_TRUE(shown("Canvas/Menus"));
  EXPECT_FALSE(shown("Canvas/Loader"));
  EXPECT_EQ(GameManager::Player_Info->Player_Status[0], 1);
  // Taken as a baseline, since the call to game_start below has to save again.
  const int saves = Calls::cloud_saves;
  EXPECT_GE(saves, 2);  // the record, then the achievements

  gm->game_start();  // all flags set: start-up's end runs again, safely
  run_seconds(1.1f);
  EXPECT_EQ(log::count("Player_Name1"), 2u);
  // The clock is still on the same day, so running the end of start-up again must not count a
  // second login day.
  EXPECT_EQ(GameManager::Player_Info->Player_Status[0], 1);
  EXPECT_GT(Calls::cloud_saves, saves);
  EXPECT_EQ(requests.pending().size(), 0u);
}

// The aspect ratio decides. 2400 by 1080 is about 2.22 and matches the height, 1920 by 1080 is
// about 1.78 and does not, and 2160 by 1080 is exactly 2, which does not count as long.
TEST_F(StartupTest, AndroidCanvasMatchesHeightOnlyOnLongScreens) {
  // Set before restart_world, so that each start-up in the loop already runs as Android.
  platform_ = services::PlatformKind::Android;
  struct Case {
    int w, h;
    float match;
  };
  for (const Case& c : {Case{2400, 1080, 1}, Case{1920, 1080, 0}, Case{2160, 1080, 0}}) {
    restart_world(c.w, c.h);
    open_main();
    EXPECT_EQ(obj("Canvas")->get_component<CanvasScaler>()->match_width_or_height, c.match) << c.w;
  }
}

// The results fit this order: cut at "#", shorten to at most 15 characters, capitalise the first
// character and lower the rest, then drop what is not allowed. "ann lee!" becomes "Ann lee!" and
// then "Annlee". "  john   smith#1234" starts with a space, so the capital is lost on it and
// "johnsmith" stays lower case. In "Alexander Maximilian", 20 characters long, the cut falls at
// the space. A dot is kept, and an invalid byte is dropped.
TEST_F(StartupTest, NameFilterTable) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"  john   smith#1234", "johnsmith"},
      {"Alexander Maximilian", "Alexander"},
      {"", ""},
      {"ann lee!", "Annlee"},
      {"a ! b", "Ab"},
      {"ABCDEFGHIJKLMNOPQRST", "Abcdefghijklmno"},
      {"x abcdefghijklmnopq", "X"},                     // a space at 1 or later: cut before it
      {" abcdefghijklmnopqr", "abcdefghijklmn"},        // a space at 0 only: 15 characters
      {"Dr. Who", "Dr.who"},
      {"\xc3\x89milie Fran\xc3\xa7oise Dupont", "\xc3\x89milie"},  // letters beyond ASCII are word characters
      {"\xe2\x98\x85\xe2\x98\x85", ""},
      // 17 Cyrillic letters: 15 code points are kept, lowered after the first
      {"\xd0\x90\xd0\xbb\xd0\xb5\xd0\xba\xd1\x81\xd0\xb0\xd0\xbd\xd0\xb4\xd1\x80\xd0\xb0\xd0\x9f\xd0\xb5\xd1\x82\xd1\x80\xd0\xbe\xd0\xb2\xd0\xb0",
       "\xd0\x90\xd0\xbb\xd0\xb5\xd0\xba\xd1\x81\xd0\xb0\xd0\xbd\xd0\xb4\xd1\x80\xd0\xb0\xd0\xbf\xd0\xb5\xd1\x82\xd1\x80\xd0\xbe"},
      {"bad\xff byte", "Badbyte"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameManager::Name_filter(c.in), c.out) << c.in;
  // The cut is at the first "#", not the last, and text without one comes back unchanged.
  EXPECT_EQ(GameManager::RemoveHashNumber("a#b#c"), "a");
  EXPECT_EQ(GameManager::RemoveHashNumber("abc"), "abc");
  // The remaining letters are lowered too, and an empty string must not be indexed.
  EXPECT_EQ(GameManager::CapitalizeFirstLetter("mIXED"), "Mixed");
  EXPECT_EQ(GameManager::CapitalizeFirstLetter(""), "");
}

// Fractions are cut off, not rounded: 59.9 stays at 59 seconds. 3725.4 is 3600 + 120 + 5.4, so
// "01:02:05". Hours are padded to two digits but may grow wider, as 360000 / 3600 = 100 shows.
TEST_F(StartupTest, TimeConverterTable) {
  struct Case {
    float seconds;
    const char* text;
  };
  for (const Case& c : {Case{3725.4f, "01:02:05"}, Case{59.9f, "00:00:59"}, Case{0, "00:00:00"},
                        Case{360000, "100:00:00"}})
    EXPECT_EQ(GameManager::Time_Converter(c.seconds), c.text) << c.seconds;
}

TEST_F(StartupTest, ClipboardLinksAndNoConnection) {
  GameManager* gm = open_main();
  GameManager::Player_Info->Player_ID = "player-7";
  gm->Copy_Game_ID();
  EXPECT_EQ(device().clipboard(), "player-7");
  // The label is still empty here, so copying it must replace "player-7" on the clipboard with an
  // empty string instead of leaving the old text.
  gm->call("Copy_text", "Canvas/Loader/Load_txt");
  EXPECT_EQ(device().clipboard(), "");
  obj("Canvas/Loader/Load_txt")->get_component<Text>()->text = "copied";
  gm->call("Copy_text", "Canvas/Loader/Load_txt");
  EXPECT_EQ(device().clipboard(), "copied");
  gm->call("Copy_text", "Canvas/nothing");
  EXPECT_TRUE(log::contains("Copy_text: no object at path \"Canvas/nothing\"", LogLevel::Error));
  gm->link_open("https://example.org/x");
  ASSERT_EQ(device().opened_urls().size(), 1u);
  EXPECT_EQ(device().opened_urls()[0].url, "https://example.org/x");

  // The permission is taken away first, so that the error path has a reason to ask for it. It must
  // ask exactly once, besides showing the alert.
  device().set_permission(services::Device::kInternetPermission, false);
  gm->internet_connection_error();
  EXPECT_TRUE(log::contains("No internet connection. Please check and try again."));
  EXPECT_EQ(text("Canvas/Loader/Alert"), "No internet connection.\n Please check and try again.");
  EXPECT_EQ(device().permission_requests(), std::vector<std::string>{services::Device::kInternetPermission});
}

}  // namespace
}  // namespace er::test
