#pragma once
// How a level's story reaches the player: triggers (`Story_Popup`) that open
// a dialogue or start a cut-scene the first time their object starts, the
// pop-up manager (`Popup_Manager`) that shows a dialogue over a still picture
// of the screen, and fixed messages (`Text_message`) shown on a tap.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace er {

class Global;
class RawImage;

class Story_Popup : public Component {
  ER_COMPONENT(Story_Popup, Component)
 public:
  Ref<GameObject> popup_mc;  // the dialogue pop-up or the cut-scene to open
  static Ref<er::Global> Global;

  static void describe(Describe<Story_Popup>& d);
  void start() override;
};

class Popup_Manager : public Component {
  ER_COMPONENT(Popup_Manager, Component)
 public:
  // Set in the scene.
  Ref<RawImage> imageRenderer;  // the backdrop showing the screen capture
  Ref<GameObject> background;   // shown behind the open pop-up
  std::vector<Ref<GameObject>> hide_arr, show_arr;

  bool bg_status = false;  // the open pop-up hid the current background
  static Ref<GameObject> current_popup;
  static Ref<er::Global> Global;
  // Name of the texture the capture goes into.
  static constexpr const char* kCaptureTexture = "story_capture";

  static void describe(Describe<Popup_Manager>& d);
  void on_destroy() override;

  // Opens a dialogue pop-up (an object with a StorytellingSystem). One asked
  // for while another is open waits until that one closes.
  void story_popup_open(GameObject* popup);
  void OpenPopup();
  void CaptureAndLoadScreenshot();
  void AnotherFunction();
  void close_fun();

  // The pop-ups waiting for the open one to close, first to open first
  // (one destroyed meanwhile leaves the queue).
  std::vector<GameObject*> waiting() const;
  // The manager on the hub's `Popup_Manager` object, or nullptr (logged).
  static Popup_Manager* of_hub(const er::Global& hub);
  static void reset_program_state();

 private:
  bool popup_open() const;
  void open_now(GameObject* popup);
  std::vector<Ref<GameObject>> waiting_;
};

class Text_message : public Component {
  ER_COMPONENT(Text_message, Component)
 public:
  std::string alert_message;

  static void describe(Describe<Text_message>& d);
  void on_pointer_down(const PointerEvent&) override;
};

}  // namespace er
