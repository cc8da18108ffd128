/*
 * Asks the renderer to draw the screen at the sizes set on a component, then tells a process-wide
 * list of handlers that the capture is over. capture_all only queues the work; the texture names
 * arrive later in a callback, which stores them and then runs the handlers. export_all goes by
 * those stored names, so before a first capture has finished it writes no picture.
 */
#include "platform/draw/screenshot_manager.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace er {
namespace {

struct EventHandler {
  int id;
  ScreenshotManager::Handler fn;
};

std::vector<EventHandler>& handlers() {
  static std::vector<EventHandler> list;
  return list;
}

}  // namespace

bool FieldCodec<Renderer::CaptureSize>::load(Renderer::CaptureSize& v, const Json& j, LoadContext&) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3 || !j[0].is_number_integer() || !j[1].is_number_integer())
    return false;
  // Checks come before the first assignment, so a refused value leaves v as it was.
  if (j.size() == 3 && !j[2].is_boolean()) return false;
  v.width = j[0].get<int>();
  v.height = j[1].get<int>();
  v.active = j.size() == 3 ? j[2].get<bool>() : true;
  return true;
}

void ScreenshotManager::describe(Describe<ScreenshotManager>& d) {
  d.field("resolutions", &ScreenshotManager::resolutions).field("export_folder", &ScreenshotManager::export_folder);
}

ScreenshotManager* ScreenshotManager::find() {
  auto all = World::current().find_all_components<ScreenshotManager>(true);
  return all.empty() ? nullptr : all.front();
}

void ScreenshotManager::capture_all() {
  // The callback runs at the end of the frame, when this component may be gone. self_ goes with
  // the component, so the lock then fails and the names are dropped, but the handlers still run.
  std::weak_ptr<ScreenshotManager*> self = self_;
  world().service<Renderer>().capture_sizes(resolutions, [self](const std::vector<std::string>& names) {
    if (auto alive = self.lock()) (*alive)->captures_ = names;
    capture_ended();
  });
}

bool ScreenshotManager::export_all() {
  if (export_folder.empty()) {
    log_error("ScreenshotManager on " + game_object().path() + ": no export_folder set");
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(export_folder, ec);
  bool ok = true;
  Renderer& r = world().service<Renderer>();
  // The export stands before the && ok, so one failure does not keep the remaining textures from
  // being written.
  for (const std::string& name : captures_)
    ok = r.export_texture(name, (std::filesystem::path(export_folder) / (name + ".png")).string()) && ok;
  return ok;
}

int ScreenshotManager::add_capture_end_handler(Handler h) {
  static int next_id = 0;
  handlers().push_back({++next_id, std::move(h)});
  return next_id;
}

void ScreenshotManager::remove_capture_end_handler(int id) {
  std::erase_if(handlers(), [id](const EventHandler& e) { return e.id == id; });
}

std::size_t ScreenshotManager::capture_end_handler_count() { return handlers().size(); }

void ScreenshotManager::capture_ended() {
  // Handlers may add or remove others while they run, which would upset a walk over the list
  // itself. Each id is looked up afresh, and a handler added meanwhile waits for the next event.
  std::vector<int> ids;
  for (const EventHandler& e : handlers()) ids.push_back(e.id);
  for (int id : ids) {
    auto& list = handlers();
    auto it = std::find_if(list.begin(), list.end(), [id](const EventHandler& e) { return e.id == id; });
    if (it == list.end()) continue;
    Handler fn = it->fn;  // the handler may remove itself
    if (fn) fn();
  }
}

}  // namespace er
