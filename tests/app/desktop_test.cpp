// The desktop program's command line and its way out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "platform/headless.h"

namespace er {
namespace {

// Each row is parsed into fresh Options and must give the stated result; an error row also holds a
// piece its message must contain, so the wording around that piece can change.
TEST(DesktopOptions, ArgumentTable) {
  struct Case {
    std::vector<std::string> args;
    ParseResult result;
    std::string error;  // a part of the message, for errors
  };
  // Several rows aim at easy parsing slips. 2147483648 is one more than a 32-bit int holds, so it
  // must be refused and not wrap round; nan compares false with every bound, so a lone test for
  // values up to 0 would let it through; 3x and 12x8y begin with good numbers and must fail on
  // what trails them.
  const Case cases[] = {
      {{}, ParseResult::Run, ""},
      {{"--help"}, ParseResult::Help, ""},
      {{"level.json", "-h"}, ParseResult::Help, ""},
      {{"--headless"}, ParseResult::Run, ""},
      {{"--headless", "0.5", "level.json"}, ParseResult::Run, ""},
      {{"--headless", "99999999"}, ParseResult::Error, "at most 86400, not 99999999"},
      {{"--headless", "0"}, ParseResult::Error, "more than 0"},
      {{"--headless", "-3"}, ParseResult::Error, "not -3"},
      {{"--headless", "nan"}, ParseResult::Error, "not nan"},
      {{"--size", "1280x720"}, ParseResult::Run, ""},
      {{"--size", "0x640"}, ParseResult::Error, "each from 1 to 16384"},
      {{"--size", "99999999999x640"}, ParseResult::Error, "not 99999999999x640"},
      {{"--size", "1280"}, ParseResult::Error, "WIDTHxHEIGHT"},
      {{"--size", "12x8y"}, ParseResult::Error, "not 12x8y"},
      {{"--size"}, ParseResult::Error, "--size needs"},
      {{"--frames", "3"}, ParseResult::Run, ""},
      {{"--frames", "0"}, ParseResult::Error, "from 1 to 1000000"},
      {{"--frames", "2147483648"}, ParseResult::Error, "not 2147483648"},
      {{"--frames", "3x"}, ParseResult::Error, "not 3x"},
      {{"--screenshot"}, ParseResult::Error, "needs a file name"},
      {{"--bogus"}, ParseResult::Error, "unknown option --bogus"},
      {{"a.json", "b.json"}, ParseResult::Error, "only one scene file"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    Options o;
    std::string error;
    EXPECT_EQ(parse_options(c.args, o, error), c.result);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// The window and offscreen loops take the shot in the same frame: the last.
TEST(DesktopOptions, TheScreenshotIsTheLastFrameDrawn) {
  struct Case {
    int frames;
    const char* shot;
    int count, shot_frame;
  };
  // Frames of 0 leaves the count to the program: 180 without a shot, 3 with one. Frame numbers
  // start at 0, so the shot of a 3-frame run is frame 2 and that of a 1-frame run is frame 0; -1
  // means that none is taken.
  for (const Case& c : {Case{0, "", 180, -1}, Case{0, "s.png", 3, 2}, Case{1, "s.png", 1, 0}, Case{7, "", 7, -1}}) {
    Options o;
    o.frames = c.frames;
    o.screenshot = c.shot;
    EXPECT_EQ(frame_count(o), c.count) << c.frames << " " << c.shot;
    EXPECT_EQ(screenshot_frame(o), c.shot_frame) << c.frames << " " << c.shot;
  }
}

TEST(DesktopOptions, ValuesAreTaken) {
  Options o;
  std::string error;
  // ASSERT ends the test here on a failed parse, as the field checks below would then mean
  // nothing.
  ASSERT_EQ(parse_options({"room.json", "--headless", "2.5", "--size", "800x600", "--frames", "7", "-v"}, o, error),
            ParseResult::Run);
  EXPECT_EQ(o.scene, "room.json");
  EXPECT_EQ(o.mode, Options::Mode::Headless);
  EXPECT_FLOAT_EQ(o.seconds, 2.5f);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.frames, 7);
  EXPECT_TRUE(o.verbose);
  // The help names every option the parser takes.
  const std::string help = usage_text();
  for (const char* opt : {"--size", "--offscreen", "--screenshot", "--frames", "--headless", "--verbose", "-v",
                          "--list-components", "--help", "-h"})
    EXPECT_NE(help.find(opt), std::string::npos) << opt;
}

// The desktop game opens links unless its settings file says not to; the
// services' own default (and so every test's) keeps them closed.
TEST(DesktopSettings, LinksOpenUnlessTheFileSaysNot) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("desktop_settings_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / services::kSettingsFileName;
  // No settings file exists yet, so these two loads show the defaults: the desktop's, then the
  // services' own.
  EXPECT_TRUE(services::load_settings(file, desktop_settings_defaults()).open_urls);
  EXPECT_FALSE(services::load_settings(file).open_urls);
  // The temporary stream closes at the end of the statement, so the text is written out before the
  // next load reads it.
  std::ofstream(file) << R"({"open_urls": false})";
  EXPECT_FALSE(services::load_settings(file, desktop_settings_defaults()).open_urls);
  std::filesystem::remove_all(dir);
}

std::vector<std::string> g_app_events;

class AppEvents : public Component {
  ER_COMPONENT(AppEvents, Component)
 public:
  void on_application_focus(bool focused) override { g_app_events.push_back(focused ? "focus" : "no focus"); }
  void on_application_pause(bool paused) override { g_app_events.push_back(paused ? "pause" : "resume"); }
};

TEST(DesktopQuit, SignalsAskTheLoopToStopAndQuittingPausesFirst) {
  install_quit_signals();
  EXPECT_EQ(quit_signal(), 0);
  std::raise(SIGTERM);  // the test goes on: the frame loop is asked to stop
  std::raise(SIGTERM);  // a second one as well (a process group's signal comes twice)
  EXPECT_EQ(quit_signal(), SIGTERM);
  EXPECT_EQ(signal_name(quit_signal()), "SIGTERM");
  // Puts back the default action, so a SIGTERM sent to the test program later ends it again.
  std::signal(SIGTERM, SIG_DFL);

  Headless h;
  h.world().create_object("app").add_component<AppEvents>();
  h.step();
  // Drops whatever the first step reported, so the comparison below sees just what deliver_quit
  // sends, in order: focus lost, then pause.
  g_app_events.clear();
  deliver_quit(h.world(), signal_name(SIGTERM));
  EXPECT_EQ(g_app_events, (std::vector<std::string>{"no focus", "pause"}));
  EXPECT_TRUE(log::contains("quitting (SIGTERM)"));
}

}  // namespace
}  // namespace er
