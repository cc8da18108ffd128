/*
 * Puts captured pictures into images and sprites by handing over texture names. ScreenshotLoader
 * does its work in one chain on start: hide the overlays, render the camera, then swap the live
 * room for the picture. MyScreenShot works in two halves, a request and a capture-end handler that
 * must be unregistered before the object goes away. SimpleRectangle copies the texture name an
 * image holds at the moment of enabling.
 */
#include "level/effects/screenshot_backdrops.h"

#include "level/hub/global.h"
#include "level/rooms/rooms.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/draw/render.h"
#include "platform/draw/screenshot_manager.h"
#include "platform/draw/sprite.h"
#include "platform/draw/ui.h"
#include "platform/motion/camera.h"

namespace er {

bool capture_main_camera(World& w, const std::string& name) {
  Camera* cam = Camera::main();
  if (!cam) {
    log_error("screen capture: no main camera");
    return false;
  }
  return w.service<Renderer>().render_camera_to_texture(*cam, name, w.screen_width(), w.screen_height());
}

// ------------------------------------------------------- ScreenshotLoader

Ref<er::Global> ScreenshotLoader::Global;

void ScreenshotLoader::describe(Describe<ScreenshotLoader>& d) {
  d.field("imageRenderer", &ScreenshotLoader::imageRenderer)
      .field("background", &ScreenshotLoader::background)
      .op("OpenPopup", &ScreenshotLoader::OpenPopup)
      .op("CaptureAndLoadScreenshot", &ScreenshotLoader::CaptureAndLoadScreenshot)
      .op("AnotherFunction", &ScreenshotLoader::AnotherFunction);
}

void ScreenshotLoader::start() { OpenPopup(); }

// Everything that must not appear in the picture is hidden before the capture; AnotherFunction()
// brings it back afterwards. Without a hub nothing is hidden and no capture is taken.
void ScreenshotLoader::OpenPopup() {
  er::Global* hub = find_hub(*this, Global);
  if (!hub) return;
  set_shown(background, false);
  set_shown(canvas_of(*hub).find_child("inventory"), false);
  set_shown(hub->Menu_mc, false);
  if (imageRenderer) imageRenderer->set_enabled(false);
  CaptureAndLoadScreenshot();
}

void ScreenshotLoader::CaptureAndLoadScreenshot() {
  // One texture per loader object: a level opened again reuses its own.
  std::string name = "screenshot_loader:" + game_object().path();
  // A failed capture leaves the image's former texture in place. The next step runs either way,
  // since otherwise the inventory and the menu would stay hidden.
  if (capture_main_camera(world(), name) && imageRenderer) imageRenderer->texture = name;
  AnotherFunction();
}

void ScreenshotLoader::AnotherFunction() {
  er::Global* hub = find_hub(*this, Global);
  if (!hub) return;
  if (imageRenderer) imageRenderer->set_enabled(true);
  // The live room may go only now: hidden before the capture, it would be missing from the
  // picture.
  set_shown(background_of(*hub, er::Global::current_bg), false);
  set_shown(canvas_of(*hub).find_child("inventory"), true);
  set_shown(background, true);
  set_shown(hub->Menu_mc, true);
}

// ----------------------------------------------------------- MyScreenShot

Ref<er::Global> MyScreenShot::Global;

void MyScreenShot::describe(Describe<MyScreenShot>& d) {
  d.field("m_Texture", &MyScreenShot::m_Texture)
      .field("m_ImageContainer", &MyScreenShot::m_ImageContainer)
      .op("Capture", &MyScreenShot::Capture)
      .op("OnSaveCallback", &MyScreenShot::OnSaveCallback)
      .op("OnDiscardCallback", &MyScreenShot::OnDiscardCallback);
}

void MyScreenShot::start() {
  find_hub(*this, Global);
  if (!ScreenshotManager::find()) log_error("MyScreenShot on " + game_object().path() + ": no ScreenshotManager in the scenes");
}

void MyScreenShot::on_destroy() { stop_listening(); }

// Runs from on_destroy(), from the destructor and at the end of a capture. Setting the id to 0
// makes repeated calls harmless.
void MyScreenShot::stop_listening() {
  if (handler_ != 0) ScreenshotManager::remove_capture_end_handler(handler_);
  handler_ = 0;
}

void MyScreenShot::Capture() {
  ScreenshotManager* manager = ScreenshotManager::find();
  if (!manager) {
    log_error("MyScreenShot: no ScreenshotManager to capture with");
    return;
  }
  // Id 0 means "not listening", so a second request before the end event adds no second handler.
  // Registering comes before capture_all(), so an end event raised during that call is still
  // received. The lambda holds this, which is why the handler must not outlive the component.
  if (handler_ == 0) handler_ = ScreenshotManager::add_capture_end_handler([this] { OnCaptureEndDelegate(); });
  manager->capture_all();
}

void MyScreenShot::OnCaptureEndDelegate() {
  // Unregistering first means that each early return below also leaves no handler behind.
  stop_listening();
  ScreenshotManager* manager = ScreenshotManager::find();
  std::string texture = manager ? manager->first_active_texture() : std::string();
  int w = 0, h = 0;
  // The height test also protects the division below.
  if (texture.empty() || !world().service<Renderer>().backend().texture_size(texture, w, h) || h <= 0) {
    log_error("MyScreenShot: the capture has no picture");
    return;
  }
  if (!m_Texture || !m_ImageContainer) {
    log_error("MyScreenShot on " + game_object().path() + ": m_Texture and m_ImageContainer must be set");
    return;
  }
  m_Texture->texture = texture;
  // A container 540 high and a picture 1080 high give a scale of 0.5. The same factor on each axis
  // keeps the proportions; the container's width plays no part.
  float s = m_ImageContainer->height / static_cast<float>(h);
  m_Texture->game_object().set_local_scale({s, s, s});
}

void MyScreenShot::OnSaveCallback() {
  if (ScreenshotManager* manager = ScreenshotManager::find()) manager->export_all();
  else log_error("MyScreenShot: no ScreenshotManager to export with");
}

// -------------------------------------------------------- SimpleRectangle

Ref<er::Global> SimpleRectangle::Global;

void SimpleRectangle::describe(Describe<SimpleRectangle>& d) { d.field("m_Texture", &SimpleRectangle::m_Texture); }

// The texture name is read once per enabling, so a picture the image receives later shows here
// only after the object is enabled again.
void SimpleRectangle::on_enable() {
  find_hub(*this, Global);
  auto* sr = game_object().get_component<SpriteRenderer>();
  if (!sr || !m_Texture) {
    log_error("SimpleRectangle on " + game_object().path() + ": needs a sprite renderer and m_Texture");
    return;
  }
  sr->sprite = m_Texture->texture;
  // Clears the rect and size set for the former sprite, so they do not carry over to the new
  // picture.
  sr->rect = {};
  sr->size = {0, 0};
  sr->pixels_per_unit = 100;
}

}  // namespace er
