// The device, the clock, the settings file, remote configuration and ads.
#include "services_fixture.h"

#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "platform/core/log.h"
#include "platform/services/ads.h"
#include "platform/services/remote_config.h"

namespace er::services {
namespace {

using DeviceTest = ServicesTest;

// A file that does not exist reads as an empty string, which lets the links test poll for the
// opener's output before it has been written.
std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(DeviceTest, LinksOpenOnlyAsAllowedAndWithoutAShell) {
  // An opener that writes its arguments, one per line, and then says it ran.
  const auto opener = dir_ / "opener.sh";
  const auto out = dir_ / "opened.txt";
  // Quoting "$@" keeps each argument whole, so a URL split into several arguments would show up as
  // extra lines. Appending lets several openers share one output file, and the stream is closed
  // before the script is run.
  std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" << out.string() << "'; done\n";
  ::chmod(opener.c_str(), 0755);
  device().set_url_opener(opener.string());

  const std::string tricky = "https://example.org/?q=$(touch${IFS}x)&a='1';echo";
  EXPECT_FALSE(device().open_url(tricky));  // the setting is off by default
  device().set_open_urls(true);
  struct Case {
    std::string url;
    bool started;
  };
  // Upper-case MAILTO starts the opener, so the case of the scheme does not matter. A space, an
  // empty string or another scheme does not start it.
  const std::vector<Case> cases = {
      {tricky, true},
      {"MAILTO:help@example.org?subject=Contacting%20Support", true},
      {"http://127.0.0.1/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://a b", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(device().open_url(c.url), c.started) << c.url;
  // The platform is static and shared by the whole process; the fixture's TearDown sets it back to
  // Desktop for the next test.
  Device::set_platform(PlatformKind::Android);
  EXPECT_FALSE(device().open_url("https://example.org/"));  // recorded only
  // Refused calls are recorded too: one while the setting was off, the seven cases and one on
  // Android make 9.
  EXPECT_EQ(device().opened_urls().size(), cases.size() + 2);

  // The openers run side by side: their lines come in any order.
  auto lines = [&] {
    // A multiset keeps duplicates, so a URL opened twice would not compare equal to the expected
    // three lines.
    std::multiset<std::string> got;
    std::istringstream in(read_text(out));
    for (std::string l; std::getline(in, l);) got.insert(l);
    return got;
  };
  // The openers are separate processes that may still run after open_url() returns. They need real
  // time but no frames, hence the empty step.
  er::test::step_until([&] { return lines().size() >= 3; }, [] {}, er::test::kWallWaitSeconds,
                       std::chrono::milliseconds(2));
  EXPECT_EQ(lines(), (std::multiset<std::string>{tricky, "MAILTO:help@example.org?subject=Contacting%20Support",
                                                  "http://127.0.0.1/"}));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x"));
}

TEST_F(DeviceTest, LocalTimeComesFromTheTimeZone) {
  Clock& clock = device().clock();
  clock.set_utc_now(*from_utc({2024, 12, 31, 23, 59, 30}));
  // In this notation the offset is what is added to local time to reach UTC, so -5:30 means 5 h 30
  // min ahead. 23:59:30 on 31 December becomes 05:29:30 on 1 January, and the offset is 5 * 3600 +
  // 30 * 60 = 19800 seconds.
  Clock::set_time_zone("IST-5:30");
  const CivilTime local = clock.local_now();
  EXPECT_EQ(format_day_time(local), "01-01-2025 05:29:30");
  EXPECT_EQ(local.utc_offset_seconds, 19800);
  // UTC reaches the new year only now, 30 seconds on; the time zone does not touch utc_now().
  clock.advance(std::chrono::seconds(30));
  EXPECT_EQ(format_day_time(to_utc(clock.utc_now())), "01-01-2025 00:00:00");

  struct Case {
    const char* text;
    bool ok;
  };
  // The calendar is checked as well as the form: 29 February exists in 2024 but not in 2023, and
  // hour 24 is out of range. Missing seconds or slashes are refused.
  for (const Case& c : {Case{"18-12-2024 13:42:05", true}, Case{"29-02-2024 00:00:00", true},
                        Case{"29-02-2023 00:00:00", false}, Case{"18-12-2024 24:00:00", false},
                        Case{"18-12-2024 13:42", false}, Case{"18/12/2024 13:42:05", false}, Case{"", false}})
    EXPECT_EQ(parse_day_time(c.text).has_value(), c.ok) << c.text;
}

TEST_F(DeviceTest, SettingsFileKeepsDefaultsForWhatIsMissingOrBad) {
  std::ofstream(dir_ / kSettingsFileName) << R"({"platform":"android","app_version":"1.5",
      "effect_latency_seconds":-3,"max_download_bytes":"big","leaderboards":{"Main_Leaderboard":"best","x y":"sum"}})";
  log::clear();
  const Settings s = load_settings(dir_ / kSettingsFileName);
  EXPECT_EQ(s.platform, PlatformKind::Android);
  EXPECT_EQ(s.app_version, "1.5");
  // Comparing with a default-constructed Settings keeps the test valid when a default changes.
  EXPECT_EQ(s.latency.effect, Settings{}.latency.effect);
  EXPECT_EQ(s.max_download_bytes, Settings{}.max_download_bytes);
  EXPECT_EQ(s.leaderboards.size(), 1u);
  // The three errors are the negative latency, the text given as a byte count and the leaderboard
  // named "x y". Settings that are simply absent, such as open_urls, log nothing.
  EXPECT_EQ(log::count("services settings", LogLevel::Error), 3u);
  EXPECT_FALSE(s.open_urls);

  // Opened without explicit settings, the services take them from the file in the folder, as the
  // platform and version below show.
  ASSERT_TRUE(online().open(dir_));
  EXPECT_EQ(Device::platform(), PlatformKind::Android);
  EXPECT_EQ(device().app_version(), "1.5");
  EXPECT_EQ(device().android_id().empty(), false);
  device().set_package_installed("com.google.android.play.games", true);
  EXPECT_TRUE(device().is_package_installed("com.google.android.play.games"));
  // The package was marked as installed under Android, yet on Desktop the answer is false and the
  // Android id is empty.
  Device::set_platform(PlatformKind::Desktop);
  EXPECT_EQ(device().android_id(), "");
  EXPECT_FALSE(device().is_package_installed("com.google.android.play.games"));
}

TEST_F(DeviceTest, RemoteConfigurationReadsTypedValuesWithDefaults) {
  RemoteConfig& rc = online().remote_config();
  ASSERT_TRUE(finish(rc.fetch()).ok());  // no file: an empty configuration
  EXPECT_EQ(rc.get_float("update_version"), 0);
  std::ofstream(dir_ / "remote_config.json")
      << R"({"update_version":1.6,"must_update_version":1.4,"playstore_link":"https://x","Total_Spcl_Obj1":12,)"
      << R"("top":2147483647,"over":2147483648,"huge":18446744073709551615,"low":-2147483649})";
  ASSERT_TRUE(finish(rc.fetch()).ok());
  EXPECT_FLOAT_EQ(rc.get_float("update_version"), 1.6f);
  EXPECT_EQ(rc.get_string("playstore_link"), "https://x");
  EXPECT_EQ(rc.get_int("Total_Spcl_Obj1"), 12);
  EXPECT_EQ(rc.get_int("Total_Spcl_Obj2", 10), 10);
  EXPECT_EQ(rc.get_int("update_version", 7), 7);  // not a whole number
  EXPECT_EQ(rc.get_int("top", 7), 2147483647);
  // 2147483647 is the largest 32-bit int. One above it, 2 to the 64th minus 1, and one below the
  // smallest int all give the default instead of a wrapped number.
  for (const char* outside : {"over", "huge", "low"}) EXPECT_EQ(rc.get_int(outside, 7), 7) << outside;
  // A stored number is not turned into text: a value of another type counts as missing.
  EXPECT_EQ(rc.get_string("Total_Spcl_Obj1", "d"), "d");

  // A failed fetch keeps what was fetched before.
  std::ofstream(dir_ / "remote_config.json") << "[1,2]";
  // The file is valid JSON but an array, not an object. The last check of the test shows that 12
  // survives both this failure and the one without a network.
  EXPECT_EQ(finish(rc.fetch()).error().kind, ErrorKind::Request);
  device().set_reachable(false);
  EXPECT_EQ(finish(rc.fetch()).error().kind, ErrorKind::Request);
  EXPECT_EQ(rc.get_int("Total_Spcl_Obj1"), 12);
}

TEST_F(DeviceTest, AdsInitialiseLoadAndPlayRewardedVideos) {
  // The length is set before restart() so that the reopened services see it, and ads is fetched
  // only afterwards because the old world is gone.
  settings_.ad_video_seconds = 0.5;
  restart();
  Ads& ads = online().ads();
  // Nothing shows before initialisation.
  auto early = ads.show("Rewarded_Android");
  EXPECT_EQ(finish(early.finished).error().code, static_cast<int>(AdsCode::NotInitialised));
  requests().fail(Op::AdsInitialize, {ErrorKind::Ads, static_cast<int>(AdsCode::Internal), "init failed"}, 1);
  EXPECT_EQ(finish(ads.initialize("1234", true)).error().message, "init failed");
  ASSERT_TRUE(finish(ads.initialize("1234", true)).ok());

  requests().fail(Op::AdsLoad, {ErrorKind::Ads, 1, "no fill"}, 1);
  EXPECT_FALSE(finish(ads.load("Rewarded_Android")).ok());
  // A failed load leaves the placement not ready, and show() reports that through its started
  // task.
  EXPECT_EQ(finish(ads.show("Rewarded_Android").started).error().code, static_cast<int>(AdsCode::NotReady));

  for (auto how : {AdCompletion::Completed, AdCompletion::Skipped}) {
    ads.set_completion(how);
    ads.set_clicks(how == AdCompletion::Completed);
    ASSERT_TRUE(finish(ads.load("Rewarded_Android")).ok());
    AdShow show = ads.show("Rewarded_Android");
    EXPECT_TRUE(finish(show.started).ok());
    EXPECT_FALSE(show.finished.done());
    // 0.4 of the 0.5 seconds pass here, so the video must still be running at the next check.
    h_->run_seconds(0.4f);
    EXPECT_FALSE(show.finished.done());  // still playing
    EXPECT_EQ(finish(show.finished).value(), how);
    EXPECT_EQ(show.clicked.ok(), how == AdCompletion::Completed);
    // Showing uses up the loaded ad, which is why each round loads again.
    EXPECT_FALSE(ads.loaded("Rewarded_Android"));
  }

  ads.show_banner("Banner_Android", BannerPosition::TopLeft);
  EXPECT_TRUE(ads.banner_shown());
  ads.hide_banner();
  EXPECT_FALSE(ads.banner_shown());
  // Hiding the banner keeps its placement name.
  EXPECT_EQ(ads.banner_placement(), "Banner_Android");
}

}  // namespace
}  // namespace er::services
