// The share button's capture and share sheet, and the support mail link.
#include <fstream>

#include "platform/core/log.h"
#include "shell/share/social_share.h"
#include "tests/shell/shell_fixture.h"

namespace er::test {
namespace {

// Drives the share button and the support mail link in the outreach scene and checks what the
// headless device recorded: captures, share sheets and opened addresses. Each test starts with a
// new world and an empty data folder, so those lists start empty and then grow for the rest of the
// test. A share runs over several frames, so tests step the world between the call and the checks.
// gm_ and share_ point into the loaded scene, which the fixture's world owns.
class ShareTest : public ShellTest {
 protected:
  // The base set-up must come first: it registers the components and builds the world that
  // open_main loads into.
  void SetUp() override {
    ShellTest::SetUp();
    gm_ = open_main("outreach.json");
    ASSERT_NE(gm_, nullptr);
    share_ = obj("Canvas/Share")->get_component<SocialShare>();
    ASSERT_NE(share_, nullptr);
  }
  // A capturer that writes the frame number into the file.
  void capture_frames() {
    // The frame count is read when a capture runs, not when the capturer is installed.
    device().set_capturer([this](const std::filesystem::path& p) {
      std::ofstream(p) << "frame " << world().time().frame_count;
      return true;
    });
  }
  std::size_t pngs() {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) n += e.path().extension() == ".png";
    return n;
  }
  GameManager* gm_ = nullptr;
  SocialShare* share_ = nullptr;
};

TEST_F(ShareTest, CapturesAtTheEndOfTheFrameAndShares05sLater) {
  capture_frames();
  const auto file = (dir_ / "Brackenhollow.png").string();
  for (int round = 1; round <= 2; ++round) {
    share_->call("ShareWithScreenshot", "");
    // The call alone captures nothing; the next frame does. In round 2 the count goes from 1 to 2,
    // as the device keeps round 1's entry.
    EXPECT_EQ(device().captures().size(), std::size_t(round - 1));
    step();
    ASSERT_EQ(device().captures().size(), std::size_t(round));
    EXPECT_EQ(device().captures().back().string(), file);
    // The two runs bracket the delay: nothing is shared after 0.45 s, and the sheet is there by
    // 0.55 s.
    run_seconds(0.45f);
    EXPECT_EQ(device().shares().size(), std::size_t(round - 1));
    run_seconds(0.1f);
    ASSERT_EQ(device().shares().size(), std::size_t(round));
    const auto& s = device().shares().back();
    EXPECT_EQ(s.title, "My room");
    EXPECT_EQ(s.subject, "My room");
    EXPECT_EQ(s.text, "Can you escape?");
    EXPECT_EQ(s.file, file);
    EXPECT_TRUE(log::contains("SS available...Brackenhollow.png", LogLevel::Error));
  }
  // Sharing twice writes the one file again.
  EXPECT_EQ(pngs(), 1u);
  EXPECT_EQ(share_->screenshotPath, file);
}

TEST_F(ShareTest, AnEmptyTitleTakesTheText) {
  share_->_title.clear();
  share_->ShareWithScreenshot();
  // Long enough for the capture frame and the 0.5 s wait after it.
  run_seconds(0.6f);
  ASSERT_EQ(device().shares().size(), 1u);
  const auto& s = device().shares().back();
  EXPECT_EQ(s.title, "Can you escape?");
  EXPECT_EQ(s.subject, "Can you escape?");
  EXPECT_EQ(s.text, "Can you escape?");
  // Without a capturer no file is written, and the path still goes along.
  EXPECT_EQ(pngs(), 0u);
  EXPECT_EQ(s.file, (dir_ / "Brackenhollow.png").string());
}

TEST_F(ShareTest, SharingAgainNeedsAnEarlierCapture) {
  share_->call("Share", "");
  EXPECT_TRUE(log::contains("SS not available...", LogLevel::Error));
  EXPECT_TRUE(device().shares().empty());
  share_->ShareWithScreenshot();
  run_seconds(0.6f);
  // Share() reuses the stored path at once: the second sheet is there without a step, and the
  // capture count stays 1.
  share_->Share();
  ASSERT_EQ(device().shares().size(), 2u);
  EXPECT_EQ(device().shares().back().file, share_->screenshotPath);
  EXPECT_EQ(device().captures().size(), 1u);
}

TEST_F(ShareTest, ACaptureNameOutsideTheDataFolderIsRefused) {
  for (const char* bad : {"../up.png", "/tmp/x.png", "", ".."}) EXPECT_FALSE(SocialShare::is_file_name(bad)) << bad;
  EXPECT_TRUE(SocialShare::is_file_name("shot 1.png"));
  GameObject& o = world().create_object("Share2", obj("Canvas"));
  auto* s = o.add_component<SocialShare>();
  s->screenshotName = "../../escape.png";
  // Called after the bad name is set, so that awake() has it to replace with the default.
  s->awake();
  EXPECT_EQ(s->screenshotName, "Brackenhollow.png");
}

TEST_F(ShareTest, TheSupportMailLink) {
  // Escaping goes byte by byte: é is two bytes in UTF-8 and gives %C3%A9. A space becomes %20, not
  // a plus sign.
  const std::pair<const char*, const char*> escapes[] = {
      {"Contacting Support", "Contacting%20Support"}, {"a+b c", "a%2Bb%20c"}, {"é~-_.", "%C3%A9~-_."},
      {"Hello,\n", "Hello%2C%0A"}, {"", ""}};
  for (const auto& [in, out] : escapes) EXPECT_EQ(GameManager::EscapeURL(in), out) << in;

  gm_->call("OpenEmail", "");
  ASSERT_EQ(device().opened_urls().size(), 1u);
  EXPECT_EQ(device().opened_urls()[0].url,
            "mailto:help@studio.test?cc=team@studio.test&subject=Contacting%20Support"
            "&body=Hello%2C%0A%0AI%20need%20assistance%20with...");
  // An address that would change the link opens nothing.
  for (const char* bad : {"", "help@studio.test?bcc=x@y.z", "two words@x.y", "nobody"}) {
    gm_->support_email = bad;
    gm_->OpenEmail();
    // The count stays at the 1 left by the valid link above.
    EXPECT_EQ(device().opened_urls().size(), 1u) << bad;
  }
  EXPECT_TRUE(log::contains("is not a mail address", LogLevel::Error));
}

TEST_F(ShareTest, TheAdButtonsHooksOnlyLog) {
  for (const char* op : {"watch_ad", "mid_ad_fun", "play_RV_Ad"}) EXPECT_TRUE(gm_->call(op)) << op;
  EXPECT_TRUE(log::contains("Show_Ita_Aa"));
  EXPECT_TRUE(log::contains("RV_ad_playing..."));
}

}  // namespace
}  // namespace er::test
