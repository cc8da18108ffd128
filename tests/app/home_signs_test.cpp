// What the home page's Share, Support and video buttons show the player in
// the desktop program: the share's picture written by the program's screen
// capture, and a notice for each, the video's for as long as it plays.
#include <filesystem>

#include "app/desktop.h"
#include "platform/backends/sdl/sdl_render.h"
#include "platform/draw/render.h"
#include "shell/ads/admob_ads.h"
#include "shell/manager/game_manager.h"
#include "tests/shell/app/app_run.h"

namespace er::test {
namespace {

class HomeSigns : public AppRun {
 protected:
  static inline const std::string kNotice = "Canvas/Notice";
  std::string notice() { return shown(kNotice) ? text(kNotice + "/Panel/Text") : std::string(); }
};

TEST_F(HomeSigns, ShareWritesThePictureOfTheScreenAndSaysSo) {
  start();
  auto backend = SdlRenderBackend::create_offscreen(1280, 640);
  ASSERT_NE(backend, nullptr);
  backend->set_frame_aspect(1280, 640);
  h_->world().service<Renderer>().set_backend(std::move(backend));
  install_capturer(h_->world());
  to_home();
  const std::filesystem::path picture = dir_ / "Brackenhollow.png";
  ASSERT_FALSE(std::filesystem::exists(picture));

  tap("Canvas/Home/Share");
  // Frames drawn in software and a picture encoded: slow in a sanitizer build on a loaded machine.
  ASSERT_TRUE(until([&] { return !notice().empty(); }, 120)) << "no notice";
  ASSERT_EQ(online().device().shares().size(), 1u);
  EXPECT_EQ(online().device().shares()[0].file, picture.string());
  PixelImage shot;
  ASSERT_TRUE(load_png(picture.string(), shot)) << "no picture written";
  EXPECT_EQ(shot.width, 1280);
  EXPECT_EQ(shot.height, 640);
  // The home page's own backdrop, not a blank picture.
  const Color c = shot.at(640, 600);
  EXPECT_GT(c.r + c.g + c.b, 0.1f);
  EXPECT_EQ(notice(), "Shared, with the picture Brackenhollow.png");
  h_->run_seconds(2.9f);
  EXPECT_TRUE(shown(kNotice)) << "gone before its 3 s";
  h_->run_seconds(0.2f);
  EXPECT_FALSE(shown(kNotice));
}

TEST_F(HomeSigns, SupportSaysWhetherTheMailOpened) {
  struct Case {
    bool open_urls;
    const char* opener;
    const char* says;
  };
  for (const Case& c : {Case{false, "xdg-open", "Write to support@escape-rooms.example for help"},
                        Case{true, "true", "Opening your mail app..."},
                        Case{true, "no-such-opener-program", "Write to support@escape-rooms.example for help"}}) {
    SCOPED_TRACE(c.opener);
    start();
    to_home();
    online().device().set_open_urls(c.open_urls);
    online().device().set_url_opener(c.opener);
    tap("Canvas/Home/Support");
    ASSERT_EQ(online().device().opened_urls().size(), 1u);
    EXPECT_EQ(notice(), c.says);
  }
}

TEST_F(HomeSigns, AVideoShowsItsPanelWhileItPlays) {
  start();
  to_home();
  ASSERT_TRUE(until([&] { return log::contains("Load Success: Rewarded_Android"); }));
  const int keys = GameManager::Player_Info->Player_Key;
  EXPECT_FALSE(shown(kNotice));
  tap("Canvas/Home/Video_Keys");
  ASSERT_TRUE(until([&] { return notice() == Admob_Ads::kVideoPlaying; })) << "no video panel";
  const double video = online().settings().ad_video_seconds;
  h_->run_seconds(static_cast<float>(video) - 0.1f);
  EXPECT_EQ(notice(), Admob_Ads::kVideoPlaying) << "gone before the video ended";
  EXPECT_EQ(GameManager::Player_Info->Player_Key, keys);
  h_->run_seconds(0.2f);
  EXPECT_FALSE(shown(kNotice)) << "still shown after the video";
  EXPECT_EQ(GameManager::Player_Info->Player_Key, keys + 5);
}

}  // namespace
}  // namespace er::test
