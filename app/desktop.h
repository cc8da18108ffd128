#pragma once
// The desktop program's command line and its way out: every way of quitting
// pauses the game first, as losing focus does.
#include <functional>
#include <string>
#include <vector>

#include "platform/services/settings.h"

namespace er {

class World;

struct Options {
  std::string scene;  // empty: the demo level
  enum class Mode { Window, Offscreen, Headless, ListComponents } mode = Mode::Window;
  float seconds = 3;  // headless run: game time
  int frames = 0;     // 0: the mode's default
  std::string screenshot;
  int width = 1280, height = 640;
  bool verbose = false;
};

enum class ParseResult { Run, Help, Error };

// Reads the arguments after the program name. On Error, `error` says which
// argument is wrong and why.
ParseResult parse_options(const std::vector<std::string>& args, Options& o, std::string& error);
// The text --help prints.
std::string usage_text();
// The frames a window or offscreen run draws: --frames, or the mode's default.
int frame_count(const Options& o);
// The frame (counted from 0) whose picture --screenshot writes: the last of
// frame_count; -1 without --screenshot.
int screenshot_frame(const Options& o);

// The desktop game's services settings before its settings file: the
// services' own defaults, but links open (with the desktop's opener).
services::Settings desktop_settings_defaults();

// Gives the device its screen capture (the share's picture): the screen as
// the renderer reads it at the end of the frame, written then.
void install_capturer(World& w);

// From now on SIGINT and SIGTERM ask the frame loop to stop instead of
// ending the program.
void install_quit_signals();
// The signal that asked to stop (0 when none); forgotten by clear_quit_signal.
int quit_signal();
void clear_quit_signal();
// "SIGINT", "SIGTERM" or the number.
std::string signal_name(int sig);

// The last step before the program ends: the game loses focus and pauses,
// so that whatever it does on a pause (freezing the timer, saving) happens.
void deliver_quit(World& w, const std::string& why);

// The desktop program's frame loop: runs `frame` (one frame, which returns
// whether more follow; when not, `why`, read then, says why) until a quit signal comes or
// the game quits through its device (the exit dialog's Yes); then
// deliver_quit with the reason. Returns the frames run.
long run_frames(World& w, const std::function<bool()>& frame, const std::string& why);

}  // namespace er
