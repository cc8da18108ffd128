// Screenshot backdrops: the still of the room without the bars, a capture
// fitted into its container, the capture-end handler's lifetime, and an
// image's picture as a sprite.
#include "level/effects/screenshot_backdrops.h"
#include "platform/draw/render.h"
#include "platform/draw/screenshot_manager.h"
#include "platform/draw/sprite.h"
#include "platform/draw/ui.h"
#include "tests/level/level_fixture.h"
#include "tests/level/recording_backend.h"

namespace er::test {
namespace {

class BackdropsTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    backend = &install_recording_backend(h.world(), {"room_pic", "bar_pic", "menu_pic"});
    hub = open_level("menu_effects.json");
    ASSERT_NE(hub, nullptr);
    // Play has shown the bars.
    hub->Menu_mc->set_active(true);
    obj("Canvas/inventory")->set_active(true);
  }
  GameObject* obj(const std::string& path) {
    GameObject* o = h.world().find_path(path);
    if (!o) ADD_FAILURE() << "no object " << path;
    return o;
  }
  RawImage* image(const std::string& path) { return obj(path)->get_component<RawImage>(); }

  Global* hub = nullptr;
  RecordingBackend* backend = nullptr;
};

TEST_F(BackdropsTest, LoaderShowsTheRoomWithoutTheBarsInPlaceOfTheLiveRoom) {
  obj("Canvas/popup")->set_active(true);
  h.step();  // the loader starts
  RawImage* img = image("Canvas/popup/image");
  ASSERT_FALSE(img->texture.empty());
  EXPECT_TRUE(backend->drew(img->texture, "room_pic"));
  EXPECT_FALSE(backend->drew(img->texture, "bar_pic"));
  EXPECT_FALSE(backend->drew(img->texture, "menu_pic"));
  int w = 0, hh = 0;
  ASSERT_TRUE(backend->texture_size(img->texture, w, hh));
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(hh, 640);
  EXPECT_TRUE(img->enabled());
  EXPECT_FALSE(obj("Canvas/Bg1")->active_self());
  EXPECT_TRUE(obj("Canvas/inventory")->active_self());
  EXPECT_TRUE(obj("Canvas/Menu")->active_self());
  EXPECT_TRUE(obj("Canvas/popup/frame")->active_self());
}

TEST_F(BackdropsTest, CaptureIsFittedToItsContainerAndTheHandlerComesOffWhenDone) {
  auto* shot = obj("Canvas/shot")->get_component<MyScreenShot>();
  std::size_t before = ScreenshotManager::capture_end_handler_count();
  shot->Capture();
  shot->Capture();  // pressed twice before the capture ends: one handler
  EXPECT_EQ(ScreenshotManager::capture_end_handler_count(), before + 1);
  h.step();
  EXPECT_FALSE(shot->listening());
  EXPECT_EQ(ScreenshotManager::capture_end_handler_count(), before);
  RawImage* img = image("Canvas/shot/image");
  EXPECT_EQ(img->texture, "capture_1600x800");
  EXPECT_EQ(img->game_object().local_scale(), (Vec3{0.5f, 0.5f, 0.5f}));  // 400 units over 800 pixels

  // The image's picture as a sprite of its own object.
  obj("Canvas/rect")->set_active(true);
  auto* sr = obj("Canvas/rect")->get_component<SpriteRenderer>();
  EXPECT_EQ(sr->sprite, "capture_1600x800");
  EXPECT_FLOAT_EQ(sr->local_size().x, 16.0f);

  // A component destroyed while it waits takes its handler off the event.
  shot->Capture();
  h.world().destroy_immediate(obj("Canvas/shot"));
  EXPECT_EQ(ScreenshotManager::capture_end_handler_count(), before);
  h.step();  // the capture ends with no one to hear it
}

}  // namespace
}  // namespace er::test
