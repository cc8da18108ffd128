/*
 * Saves the finished frame as a picture, then hands it to the device's share sheet. A routine
 * spreads this over several frames and leaves the picture's path in screenshotPath, which a later
 * Share() sends again without capturing. awake() settles the file name beforehand, since the path
 * is built from screenshotName as it stands.
 */
#include "shell/share/social_share.h"

#include "level/hub/data_folder.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/files/atomic_file.h"
#include "platform/services/device.h"
#include "shell/manager/notice.h"

namespace er {

void SocialShare::describe(Describe<SocialShare>& d) {
  d.field("_title", &SocialShare::_title)
      .field("_text", &SocialShare::_text)
      .field("screenshotName", &SocialShare::screenshotName)
      .op("ShareWithScreenshot", &SocialShare::ShareWithScreenshot)
      .op("Share", &SocialShare::Share);
}

bool SocialShare::is_file_name(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
  // Unsigned, so that bytes from 0x80 up, as in UTF-8 names, pass: as a signed char they would be
  // negative and count as below 0x20.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

void SocialShare::awake() {
  if (!is_file_name(screenshotName)) {
    log_error("SocialShare: the capture name \"" + screenshotName + "\" is not a file name; " +
              kDefaultScreenshotName + " is used");
    screenshotName = kDefaultScreenshotName;
  }
}

void SocialShare::ShareWithScreenshot() { start_routine(capture_and_share()); }

Routine SocialShare::capture_and_share() {
  co_await end_of_frame();
  screenshotPath = persistent_data_folder() + "/" + screenshotName;
  world().service<services::Device>().capture_screen(screenshotPath);
  co_await wait_seconds(kCaptureSeconds);
  open_sheet(!screenshotPath.empty());
}

void SocialShare::open_sheet(bool attach) {
  // With an empty _title the text serves as title, subject and body alike.
  const std::string& title = _title.empty() ? _text : _title;
  services::Device::Share s{title, title, _text, {}};
  if (attach) {
    log_error("SS available..." + files::shown_path(screenshotPath));
    s.file = screenshotPath;
  } else {
    log_error("SS not available..." + files::shown_path(screenshotPath));
  }
  world().service<services::Device>().share(std::move(s));
  Notice::show(world(), attach ? "Shared, with the picture " + screenshotName : std::string("Shared"));
}

void SocialShare::Share() {
  if (screenshotPath.empty()) return log_error("SS not available...");
  open_sheet(true);
}

}  // namespace er
