// The game program: opens a window (or draws offscreen, or runs headless),
// loads a scene and runs the frame loop at the display's rate.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/desktop.h"
#include "app/game_components.h"
#include "level/hub/data_folder.h"
#include "platform/audio/audio.h"
#include "platform/headless.h"
#include "platform/draw/pictures.h"
#include "platform/core/registry.h"
#include "platform/draw/render.h"
#include "platform/motion/screen_input.h"
#include "platform/backends/sdl/sdl_audio.h"
#include "platform/backends/sdl/sdl_render.h"
#include "platform/draw/ui.h"
#include "platform/services/online.h"
#include "platform/services/settings.h"
#include "shell/register.h"

namespace {

// Logs once a second, so that a headless run shows the frame loop working.
void screenshot_and_report(er::Renderer& r, const std::string& path, bool& ok) {
  r.capture_screenshot(path, [&ok, path](bool done) {
    ok = done;
    std::printf(done ? "screenshot written to %s\n" : "screenshot to %s failed\n", path.c_str());
  });
}

// The shape of the game's frame (its rooms and menus are laid out in 1280 x
// 640): a window or picture of another shape shows it with bars.
constexpr int kFrameWidth = 1280, kFrameHeight = 640;

int run_offscreen(er::Headless& h, const er::Options& o) {
  auto backend = er::SdlRenderBackend::create_offscreen(o.width, o.height);
  if (!backend) return 1;
  backend->set_frame_aspect(kFrameWidth, kFrameHeight);
  int fw = 0, fh = 0;
  backend->screen_size(fw, fh);
  h.world().set_screen_size(fw, fh);
  auto& r = h.world().service<er::Renderer>();
  r.set_backend(std::move(backend));
  er::install_capturer(h.world());
  if (!h.load(o.scene)) return 1;
  bool ok = true;
  const int frames = er::frame_count(o), shot_frame = er::screenshot_frame(o);
  int drawn = 0;
  er::run_frames(
      h.world(),
      [&] {
        if (drawn == shot_frame) screenshot_and_report(r, o.screenshot, ok);
        h.step();
        return ++drawn < frames;
      },
      "all frames drawn");
  std::printf("drew %d frames of %s offscreen\n", drawn, o.scene.c_str());
  return ok ? 0 : 1;
}

// How long a headless frame waits for the services' threads before it goes
// on (their transfers have time limits of their own).
constexpr double kServiceWaitSeconds = 60;

int run_headless(er::Headless& h, const er::Options& o) {
  if (!h.load(o.scene)) return 1;
  const auto frames = static_cast<long>(std::ceil(o.seconds / h.dt() - 1e-4));
  bool waited_out = false;
  long steps = 0;
  const long ran = er::run_frames(
      h.world(),
      [&] {
        // Frames run as fast as they go; a download on a thread is waited
        // for, so the run plays as it would in real time.
        if (!er::services::Online::wait_for_threads(h.world(), kServiceWaitSeconds) && !waited_out) {
          waited_out = true;
          er::log_warning("headless run: the online services' threads are still at work; the frames go on");
        }
        h.step();
        return ++steps < frames;
      },
      "end of the run");
  std::printf("ran %ld frames (%.2f s of game time) of %s headless\n", ran, static_cast<double>(ran) * h.dt(),
              o.scene.c_str());
  return 0;
}

void feed_key(er::ScreenInput& in, SDL_Keycode k, bool down) {
  er::InputField* field = er::InputField::focused_field();
  if (field && down && k == SDLK_BACKSPACE) return field->backspace();
  if (field && down && (k == SDLK_RETURN || k == SDLK_KP_ENTER)) return field->deactivate();
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK: in.feed_key("back", down); break;
    case SDLK_LEFT: in.feed_key("left", down); break;
    case SDLK_RIGHT: in.feed_key("right", down); break;
    case SDLK_UP: in.feed_key("up", down); break;
    case SDLK_DOWN: in.feed_key("down", down); break;
    case SDLK_SPACE: in.feed_key("space", down); break;
    default: break;
  }
}

int run_window(er::Headless& h, const er::Options& o) {
  auto backend = er::SdlRenderBackend::create_window("Escape Rooms", o.width, o.height, true);
  if (!backend) {
    std::fprintf(stderr,
                 "escape_rooms: no display available, so no window can open.\n"
                 "  Run it under a display (for example: xvfb-run bash tools/play.sh),\n"
                 "  or draw offscreen: escape_rooms --offscreen --screenshot shot.png\n");
    return 1;
  }
  backend->set_frame_aspect(kFrameWidth, kFrameHeight);
  int rate = backend->refresh_rate();
  bool vsync = backend->vsync();
  er::World& w = h.world();
  auto& r = w.service<er::Renderer>();
  r.set_backend(std::move(backend));
  er::install_capturer(w);
  auto* sdl = static_cast<er::SdlRenderBackend*>(&r.backend());
  if (auto mixer = er::SdlMixerBackend::create()) w.service<er::Audio>().set_backend(std::move(mixer));
  auto& in = w.service<er::ScreenInput>();
  auto sync_size = [&] {
    int pw = 0, ph = 0;
    r.backend().screen_size(pw, ph);
    if (pw > 0 && ph > 0) w.set_screen_size(pw, ph);
  };
  sync_size();
  if (!h.load(o.scene)) return 1;
  SDL_StartTextInput();
  // Window coordinates to the frame's pixels (bottom-left origin).
  auto to_screen = [&](float x, float y) { return sdl->window_to_frame({x, y}); };
  bool ok = true;
  std::string why = "screenshot taken";  // read when the loop ends: a closed window sets it
  int frame = 0, shot_frame = er::screenshot_frame(o);
  Uint64 freq = SDL_GetPerformanceFrequency(), last = SDL_GetPerformanceCounter();
  const double frame_s = 1.0 / rate;
  auto frame_once = [&] {
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          running = false;
          why = "window closed";
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) sync_size();
          else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) w.send_application_focus(true);
          else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) w.send_application_focus(false);
          else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) w.send_application_pause(true);
          else if (e.window.event == SDL_WINDOWEVENT_RESTORED) w.send_application_pause(false);
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which != SDL_TOUCH_MOUSEID)
            in.feed_pointer(to_screen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                            (e.motion.state & SDL_BUTTON_LMASK) != 0);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            in.feed_pointer(to_screen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                            e.type == SDL_MOUSEBUTTONDOWN);
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
          int ww = 1, wh = 1;
          SDL_GetWindowSize(sdl->window(), &ww, &wh);
          in.feed_pointer(to_screen(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh)),
                          e.type != SDL_FINGERUP);
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (!e.key.repeat) feed_key(in, e.key.keysym.sym, e.type == SDL_KEYDOWN);
          else if (e.key.keysym.sym == SDLK_BACKSPACE) feed_key(in, SDLK_BACKSPACE, true);
          break;
        case SDL_TEXTINPUT:
          if (er::InputField* f = er::InputField::focused_field()) f->type(e.text.text);
          break;
        default: break;
      }
    }
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last) / static_cast<double>(freq);
    last = now;
    if (frame == shot_frame) screenshot_and_report(r, o.screenshot, ok);
    w.step(static_cast<float>(std::min(dt, 0.1)));
    if (frame++ == shot_frame) running = false;
    // Vsync paces the frames; without it, wait out the rest of the display's frame.
    if (!vsync) {
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(freq);
      if (spent < frame_s - 0.001) SDL_Delay(static_cast<Uint32>((frame_s - spent) * 1000.0));
    }
    return running;
  };
  er::run_frames(w, frame_once, why);
  SDL_StopTextInput();
  return ok ? 0 : 1;
}

// Every registered type name with its fields ("name: type"), for level authors.
void list_components() {
  const auto& reg = er::component_registry();
  for (const std::string& name : reg.names()) {
    const er::ClassDesc* cls = reg.class_of(name);
    std::printf("%s", name.c_str());
    if (cls && cls->name != name) std::printf(" (%s)", cls->name.c_str());
    std::printf("\n");
    if (!cls) continue;
    for (const er::FieldDesc* f : cls->all_fields()) std::printf("  %s: %s\n", f->name.c_str(), f->type.c_str());
  }
}

// The whole log goes to a file in the data folder; the terminal shows
// warnings and errors, or every line when asked. The last run's log is kept
// beside it, so that the log of a run that crashed outlives the next start.
void start_log(bool verbose) {
  er::log::set_echo_level(verbose ? er::LogLevel::Info : er::LogLevel::Warning);
  namespace fs = std::filesystem;
  const fs::path folder = er::persistent_data_folder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return er::log_warning("data folder " + folder.string() + " cannot be made: " + ec.message());
  const fs::path file = folder / "escape_rooms.log", previous = folder / "escape_rooms.prev.log";
  std::error_code kept;
  // Only a regular file moves (a link is left for set_file to refuse).
  if (fs::is_regular_file(fs::symlink_status(file, ec))) fs::rename(file, previous, kept);
  er::log::set_file(file.string());
  if (kept) er::log_warning("the last run's log is not kept as " + previous.filename().string() + ": " + kept.message());
}

}  // namespace

int main(int argc, char** argv) {
  er::install_quit_signals();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  er::Options o;
  std::string error;
  switch (er::parse_options({argv + 1, argv + argc}, o, error)) {
    case er::ParseResult::Help:
      std::fputs(er::usage_text().c_str(), stdout);
      return 0;
    case er::ParseResult::Error:
      std::fprintf(stderr, "escape_rooms: %s\n(escape_rooms --help explains every option)\n", error.c_str());
      return 2;
    case er::ParseResult::Run: break;
  }
  if (o.scene.empty()) o.scene = std::string(ER_CONTENT_DIR) + "/scenes/boot.json";
  er::register_game_components();
  er::register_shell_components();
  if (o.mode == er::Options::Mode::ListComponents) {
    list_components();
    return 0;
  }
  start_log(o.verbose);
  if (!std::getenv("ER_CONTENT_DIR")) er::set_content_root(ER_CONTENT_DIR);
  er::Headless h(o.width, o.height);
  // The online services' stand-ins keep their store beside the save files.
  const std::filesystem::path data = er::persistent_data_folder();
  const auto settings = er::services::load_settings(data / er::services::kSettingsFileName, er::desktop_settings_defaults());
  if (!h.world().service<er::services::Online>().open(data, settings))
    er::log_error("the online services cannot open in " + data.string());
  switch (o.mode) {
    case er::Options::Mode::Headless: return run_headless(h, o);
    case er::Options::Mode::Offscreen: return run_offscreen(h, o);
    default: return run_window(h, o);
  }
}
