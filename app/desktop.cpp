/*
 * Turns the command line into an Options value and runs frames until something asks to stop. From
 * Options, frame_count and screenshot_frame work out how many frames to draw and which one to
 * save. The signal handler leaves a number in g_quit_signal; run_frames looks at it between
 * frames, along with the device's quit request, and ends through deliver_quit.
 * install_quit_signals has to run before run_frames for SIGINT and SIGTERM to take that path.
 */
#include "app/desktop.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/draw/render.h"
#include "platform/services/device.h"

namespace er {
namespace {

// usage_text and the error messages spell these limits out as plain text, so a change here needs
// the same change there.
constexpr float kMaxSeconds = 86400;
constexpr int kMaxFrames = 1000000;
constexpr int kMaxSide = 16384;

// A number that is the whole text.
bool whole_number(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so an error left by an earlier call would
  // refuse a good number.
  errno = 0;
  out = std::strtol(s.c_str(), &end, 10);
  // Trailing text leaves end short of the terminator: "12a" stops at the a and fails. out is
  // written even then, so use it only on true.
  return !errno && !*end;
}

bool decimal_number(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return !errno && !*end;
}

volatile std::sig_atomic_t g_quit_signal = 0;

// A signal can interrupt the program in the middle of other work, so logging and pausing are left
// to the frame loop.
extern "C" void on_quit_signal(int sig) { g_quit_signal = sig; }

}  // namespace

std::string usage_text() {
  return "usage: escape_rooms [SCENE.json] [options]\n"
         "Plays a scene in a window; without SCENE.json, the whole game from its boot scene\n"
         "content/scenes/boot.json (the demo level alone: content/scenes/level_demo.json).\n"
         "\n"
         "  --size WxH          window (or offscreen picture) size in pixels, each 1 to 16384; default\n"
         "                      1280x640. The game's 1280 x 640 frame fills as much of the window as\n"
         "                      its shape allows, with black bars beside or above and below it, also\n"
         "                      when the window is resized or maximised later.\n"
         "  --offscreen         draw with the software renderer, no display needed: N frames\n"
         "                      (--frames, default 180), then exit.\n"
         "  --screenshot FILE   write what the screen shows after N frames (--frames, default 3) to\n"
         "                      FILE as PNG, then exit; in a window or with --offscreen.\n"
         "  --frames N          the frame count for --offscreen and --screenshot, 1 to 1000000.\n"
         "  --headless [S]      run without drawing: S seconds of game time (default 3, more than 0\n"
         "                      and at most 86400), that is S x 60 frames of 1/60 s, as fast as the\n"
         "                      machine runs them (5 seconds of game time take a few milliseconds),\n"
         "                      each waiting while a download or request of the online services runs.\n"
         "  --verbose, -v       show every log line on the terminal; by default it shows warnings\n"
         "                      and errors only.\n"
         "  --list-components   list the component types a scene can use, with their fields; exit.\n"
         "  --help, -h          show this text and exit.\n"
         "\n"
         "The log goes to escape_rooms.log in the data folder, beside the save files (past 4 MB\n"
         "to escape_rooms.log.1, a line repeated within a second once with its count); the last\n"
         "run's log is kept as escape_rooms.prev.log. The folder is $ER_DATA_DIR, else\n"
         "$XDG_DATA_HOME/escape_rooms, else ~/.local/share/escape_rooms.\n"
         "Keys: Escape or Backspace is the back key; the arrow keys and Space. Closing the window,\n"
         "Yes on the exit dialog, Ctrl+C and SIGTERM pause the game first, as losing focus does\n"
         "(a level in play is saved), and then quit.\n"
         "Exit status: 0 done, 1 the scene could not be played, 2 a wrong command line.\n";
}

// Of two modes the later one wins. --help returns at once and leaves what follows it unread; on
// Error, o keeps what was set before the bad argument.
ParseResult parse_options(const std::vector<std::string>& args, Options& o, std::string& error) {
  auto fail = [&](std::string why) {
    error = std::move(why);
    return ParseResult::Error;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool has_value = i + 1 < args.size();
    if (a == "--help" || a == "-h") return ParseResult::Help;
    if (a == "--headless") {
      o.mode = Options::Mode::Headless;
      // The seconds are optional: a following number is taken as them.
      double s = 0;
      // Text that is not a number is left for the next pass: in "--headless a.json" the file
      // becomes the scene, while "--headless 5" consumes the 5.
      if (has_value && decimal_number(args[i + 1], s)) {
        ++i;
        // Written as a negated range so that "nan", which strtod accepts and which fails both
        // comparisons, is refused too.
        if (!(s > 0 && s <= kMaxSeconds))
          return fail("--headless takes seconds of game time, more than 0 and at most 86400, not " + args[i]);
        o.seconds = static_cast<float>(s);
      }
    } else if (a == "--offscreen") {
      o.mode = Options::Mode::Offscreen;
    } else if (a == "--screenshot") {
      // An empty name is refused because an empty o.screenshot means that no picture is wanted.
      if (!has_value || args[i + 1].empty()) return fail("--screenshot needs a file name");
      o.screenshot = args[++i];
    } else if (a == "--frames") {
      if (!has_value) return fail("--frames needs a number of frames");
      long n = 0;
      if (!whole_number(args[++i], n) || n < 1 || n > kMaxFrames)
        return fail("--frames takes a whole number from 1 to 1000000, not " + args[i]);
      o.frames = static_cast<int>(n);
    } else if (a == "--size") {
      if (!has_value) return fail("--size needs a size such as 1280x720");
      const std::string& s = args[++i];
      // The split is at the first x: "1280x720" gives 1280 and 720, while "1x2x3" leaves "2x3" as
      // the height, which whole_number refuses.
      const auto x = s.find('x');
      long w = 0, h = 0;
      if (x == std::string::npos || !whole_number(s.substr(0, x), w) || !whole_number(s.substr(x + 1), h) || w < 1 ||
          h < 1 || w > kMaxSide || h > kMaxSide)
        return fail("--size takes WIDTHxHEIGHT in pixels, each from 1 to 16384 (such as 1280x720), not " + s);
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
    } else if (a == "--verbose" || a == "-v") {
      o.verbose = true;
    } else if (a == "--list-components") {
      o.mode = Options::Mode::ListComponents;
    } else if (!a.empty() && a[0] != '-' && o.scene.empty()) {
      o.scene = a;
    } else if (!a.empty() && a[0] != '-') {
      return fail("only one scene file can be played, not " + o.scene + " and " + a);
    } else {
      return fail("unknown option " + a);
    }
  }
  return ParseResult::Run;
}

int frame_count(const Options& o) { return o.frames > 0 ? o.frames : (o.screenshot.empty() ? 180 : 3); }

// With --screenshot alone, 3 frames give frame 2. Frame numbers start at 0, so -1 matches none of
// them.
int screenshot_frame(const Options& o) { return o.screenshot.empty() ? -1 : frame_count(o) - 1; }

services::Settings desktop_settings_defaults() {
  services::Settings s;
  s.open_urls = true;
  return s;
}

void install_capturer(World& w) {
  auto& r = w.service<Renderer>();
  // The function holds a reference, so the renderer has to outlive its use by the device. true
  // means only that the capture was requested, as the picture is written later.
  w.service<services::Device>().set_capturer([&r](const std::filesystem::path& file) {
    r.capture_screenshot(file.string());
    return true;
  });
}

void install_quit_signals() {
  // The braces zero sa_flags, so the handler stays installed after the first signal and a second
  // Ctrl+C is caught as well.
  struct sigaction sa {};
  sa.sa_handler = on_quit_signal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
}

int quit_signal() { return g_quit_signal; }
// run_frames does not reset the number, so without this call a later run would stop before its
// first frame.
void clear_quit_signal() { g_quit_signal = 0; }

std::string signal_name(int sig) {
  if (sig == SIGINT) return "SIGINT";
  if (sig == SIGTERM) return "SIGTERM";
  return "signal " + std::to_string(sig);
}

void deliver_quit(World& w, const std::string& why) {
  log_info("quitting (" + why + "): the game loses focus and pauses first");
  w.send_application_focus(false);
  w.send_application_pause(true);
}

long run_frames(World& w, const std::function<bool()>& frame, const std::string& why) {
  const auto& device = w.service<services::Device>();
  long ran = 0;
  std::string reason;
  // A non-empty reason ends the loop, which is why an empty why is replaced by a fixed text.
  while (reason.empty()) {
    // Quit requests are checked before each frame, so one already pending gives a run of 0 frames.
    // The frame that returns false is counted too: if the third one ends the run, the result is 3.
    if (quit_signal()) reason = signal_name(quit_signal());
    else if (device.quit_requested()) reason = "the game quit";
    else if (const bool go_on = frame(); ++ran, !go_on) reason = why.empty() ? "the frames ended" : why;
  }
  deliver_quit(w, reason);
  return ran;
}

}  // namespace er
