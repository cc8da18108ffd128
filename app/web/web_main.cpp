// The browser build's entry: the page's canvas, sound, input and host page
// around the level, one frame per animation frame of the page.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/game_components.h"
#include "level/hub/data_folder.h"
#include "level/hub/global.h"
#include "platform/audio/audio.h"
#include "platform/backends/web/web_audio.h"
#include "platform/backends/web/web_host_page.h"
#include "platform/backends/web/web_render.h"
#include "platform/core/log.h"
#include "platform/draw/fonts.h"
#include "platform/draw/render.h"
#include "platform/draw/ui.h"
#include "platform/files/content_files.h"
#include "platform/headless.h"
#include "platform/motion/screen_input.h"
#include "platform/services/device.h"
#include "platform/services/host_page.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kDataFolder = "/data";  // mounted from IndexedDB by pre_web.js

struct Game {
  er::Headless headless{1280, 640};
  er::WebHostPage page;
  double last_ms = 0;
  bool pointer_down = false;
};
Game* g_game = nullptr;

// CSS pixels on the canvas to the screen's pixels, y up.
er::Vec2 to_screen(double css_x, double css_y) {
  double cw = 1, ch = 1;
  emscripten_get_element_css_size(kCanvas, &cw, &ch);
  er::World& w = g_game->headless.world();
  const double sx = w.screen_width() / std::max(1.0, cw), sy = w.screen_height() / std::max(1.0, ch);
  return {static_cast<float>(css_x * sx), static_cast<float>(w.screen_height() - css_y * sy)};
}

er::ScreenInput& input() { return g_game->headless.world().service<er::ScreenInput>(); }

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* e, void*) {
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0) g_game->pointer_down = true;
  if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0) g_game->pointer_down = false;
  input().feed_pointer(to_screen(e->targetX, e->targetY), g_game->pointer_down);
  return EM_TRUE;
}

EM_BOOL on_touch(int type, const EmscriptenTouchEvent* e, void*) {
  if (e->numTouches < 1) return EM_FALSE;
  const EmscriptenTouchPoint& t = e->touches[0];
  const bool down = type != EMSCRIPTEN_EVENT_TOUCHEND && type != EMSCRIPTEN_EVENT_TOUCHCANCEL;
  input().feed_pointer(to_screen(t.targetX, t.targetY), down);
  return EM_TRUE;  // no mouse events made up from the touch
}

EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* e, void*) {
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  const std::string key = e->key;
  if (er::InputField* field = er::InputField::focused_field(); field && down) {
    if (key == "Backspace") return field->backspace(), EM_TRUE;
    if (key == "Enter") return field->deactivate(), EM_TRUE;
    if (key.size() == 1 || (static_cast<unsigned char>(key[0]) >= 0x80 && key.size() <= 4)) return field->type(key), EM_TRUE;
  }
  if (e->repeat) return EM_FALSE;
  const char* name = key == "Escape" || key == "Backspace" ? "back"
                     : key == "ArrowLeft"                  ? "left"
                     : key == "ArrowRight"                 ? "right"
                     : key == "ArrowUp"                    ? "up"
                     : key == "ArrowDown"                  ? "down"
                     : key == " "                          ? "space"
                                                           : nullptr;
  if (!name) return EM_FALSE;
  input().feed_key(name, down);
  return EM_TRUE;
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  er::World& w = g_game->headless.world();
  w.send_application_focus(!e->hidden);
  w.send_application_pause(e->hidden);
  return EM_FALSE;
}

void frame() {
  const double now = emscripten_get_now();
  const double dt = g_game->last_ms > 0 ? (now - g_game->last_ms) / 1000.0 : 1.0 / 60.0;
  g_game->last_ms = now;
  g_game->headless.world().step(static_cast<float>(std::min(dt, 0.1)));
}

}  // namespace

// Called by the page once the save folder has been read from IndexedDB (and
// a scene outside the first download fetched): 1 when the game runs, 0
// without WebGL 2, -1 when the scene did not load.
extern "C" EMSCRIPTEN_KEEPALIVE int er_web_start(const char* scene) {
  if (g_game) return 0;
  g_game = new Game();
  er::World& w = g_game->headless.world();
  auto backend = er::WebGlRenderBackend::create(kCanvas, 1280, 640);
  if (!backend) return 0;
  auto& r = w.service<er::Renderer>();
  r.set_backend(std::move(backend));
  w.service<er::Audio>().set_backend(std::make_unique<er::WebAudioBackend>());
  w.service<er::services::HostBridge>().set_page(&g_game->page);
  w.set_screen_size(1280, 640);
  const std::string path = scene && *scene ? scene : "/content/scenes/level_demo.json";
  if (!g_game->headless.load(path)) return -1;
  // This is the packaged browser build: the level reports to the page.
  for (er::Global* hub : w.find_all_components<er::Global>(true)) hub->package_build = true;
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, on_mouse);
  emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, on_mouse);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, on_mouse);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, on_touch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, on_touch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, on_touch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, on_touch);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, on_key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, on_key);
  emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, on_visibility);
  emscripten_set_main_loop(frame, 0, 0);
  return 1;
}

// The page's calls into the game, by operation name.
extern "C" EMSCRIPTEN_KEEPALIVE int er_web_host_call(const char* op, const char* arg) {
  if (!g_game) return 0;
  return g_game->headless.world().service<er::services::HostBridge>().call_from_host(op ? op : "", arg ? arg : "");
}

// Whether the object at a path ("Canvas/zoom_container/zoom1") is shown:
// lets the page (and its tests) follow the game.
extern "C" EMSCRIPTEN_KEEPALIVE int er_web_shown(const char* path) {
  if (!g_game || !path) return 0;
  er::GameObject* o = g_game->headless.world().find_path(path);
  return o && o->active_in_hierarchy() ? 1 : 0;
}

int main() {
  er::log::set_echo_level(er::LogLevel::Warning);
  er::register_game_components();
  er::set_content_root("/content");
  er::set_font_dir("/fonts");
  er::set_persistent_data_folder(kDataFolder);
  // The level took its program-start platform before main(): this one.
  er::services::Device::set_platform(er::services::PlatformKind::Browser);
  er::Global::run_platform = er::Global::RunPlatform::Browser;
  // The save folder was read before main() (pre_web.js): the page may start the game.
  EM_ASM({
    Module.erReady = true;
    if (Module.onGameReady) Module.onGameReady();
  });
  return 0;
}
