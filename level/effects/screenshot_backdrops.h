#pragma once
// Still pictures of the screen used as backdrops. `ScreenshotLoader` captures
// the main camera's view when it starts and shows it in an image in place of
// the live room; `MyScreenShot` takes a capture from the screenshot manager
// and fits it into a container; `SimpleRectangle` shows an image's picture
// as its own object's sprite.
#include <string>

#include "platform/core/component.h"

namespace er {

class Global;
class RawImage;
class RectTransform;

// Renders the main camera once into the texture `name` at the screen's
// size; false (logged) without a main camera.
bool capture_main_camera(World& w, const std::string& name);

class ScreenshotLoader : public Component {
  ER_COMPONENT(ScreenshotLoader, Component)
 public:
  Ref<RawImage> imageRenderer;  // shows the capture
  Ref<GameObject> background;   // shown together with the capture
  static Ref<er::Global> Global;

  static void describe(Describe<ScreenshotLoader>& d);
  void start() override;

  // Hides the bars and the image, then captures.
  void OpenPopup();
  void CaptureAndLoadScreenshot();
  // Shows the capture in place of the live room, and the bars again.
  void AnotherFunction();
};

class MyScreenShot : public Component {
  ER_COMPONENT(MyScreenShot, Component)
 public:
  Ref<RawImage> m_Texture;              // receives the capture
  Ref<RectTransform> m_ImageContainer;  // the capture is scaled to its height
  static Ref<er::Global> Global;

  ~MyScreenShot() override { stop_listening(); }
  static void describe(Describe<MyScreenShot>& d);
  void start() override;
  void on_destroy() override;

  // Asks the manager for a capture; the handler is on the capture-end event until it ends.
  void Capture();
  void OnCaptureEndDelegate();
  void OnSaveCallback();
  void OnDiscardCallback() {}

  bool listening() const { return handler_ != 0; }

 private:
  void stop_listening();
  int handler_ = 0;
};

class SimpleRectangle : public Component {
  ER_COMPONENT(SimpleRectangle, Component)
 public:
  Ref<RawImage> m_Texture;
  static Ref<er::Global> Global;

  static void describe(Describe<SimpleRectangle>& d);
  void on_enable() override;
};

}  // namespace er
