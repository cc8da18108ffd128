#pragma once
// The share button of the main scene: captures the finished frame into the
// data folder and opens the device's share sheet with it, a title and a text.
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace er {

class SocialShare : public Component {
  ER_COMPONENT(SocialShare, Component)
 public:
  static constexpr const char* kDefaultScreenshotName = "Brackenhollow.png";
  static constexpr float kCaptureSeconds = 0.5f;

  std::string _title;  // title and subject; empty: `_text`
  std::string _text;
  std::string screenshotName = kDefaultScreenshotName;
  std::string screenshotPath;  // the latest capture, empty before the first

  static void describe(Describe<SocialShare>& d);
  void awake() override;

  void ShareWithScreenshot();
  // Shares the latest capture again, without a new one.
  void Share();

  // Whether a capture may be written under this name: one file name in the
  // data folder (no folders, not "." or "..").
  static bool is_file_name(const std::string& name);

 private:
  Routine capture_and_share();
  void open_sheet(bool attach);
};

}  // namespace er
