#pragma once
// A screenshot capture library: a manager component, placed once in a scene,
// with the sizes it captures at. A capture draws what the screen shows at
// each active size at the end of the frame; then every handler of the
// process-wide capture-end event runs. The captures can be exported to PNG.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/draw/render.h"

namespace er {

// [width, height] or [width, height, active].
template <>
struct FieldCodec<Renderer::CaptureSize> {
  static constexpr const char* type_name = "capture size [w, h, active]";
  static bool load(Renderer::CaptureSize& v, const Json& j, LoadContext&);
  static void copy(Renderer::CaptureSize& d, const Renderer::CaptureSize& s, const CloneContext&) { d = s; }
  static Json save(const Renderer::CaptureSize& v) { return Json::array({v.width, v.height, v.active}); }
};

class ScreenshotManager : public Component {
  ER_COMPONENT(ScreenshotManager, Component)
 public:
  std::vector<Renderer::CaptureSize> resolutions;
  std::string export_folder;  // where export_all writes "<texture>.png"

  static void describe(Describe<ScreenshotManager>& d);
  // The first manager among the loaded scenes (active or not), or nullptr.
  static ScreenshotManager* find();

  // Captures every active resolution at the end of this frame.
  void capture_all();
  // The texture of the first active resolution of the last capture ("" before one).
  std::string first_active_texture() const { return captures_.empty() ? std::string() : captures_.front(); }
  const std::vector<std::string>& captures() const { return captures_; }
  // Writes each texture of the last capture to export_folder; false (logged) on any failure.
  bool export_all();

  // The capture-end event. Handlers run in the order added; one removed
  // while the event runs is not called.
  using Handler = std::function<void()>;
  static int add_capture_end_handler(Handler h);
  static void remove_capture_end_handler(int id);
  static std::size_t capture_end_handler_count();

 private:
  static void capture_ended();
  std::vector<std::string> captures_;
  std::shared_ptr<ScreenshotManager*> self_ = std::make_shared<ScreenshotManager*>(this);
};

}  // namespace er
