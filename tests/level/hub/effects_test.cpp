// The hub's effects: special objects, particle effects, the inventory strip's
// scroll limits, the view backdrop capture and the finished-hint record.
#include "level/hub/bridge.h"
#include "platform/core/layers.h"
#include "platform/draw/effects.h"
#include "platform/draw/render.h"
#include "platform/motion/camera.h"
#include "platform/motion/input.h"
#include "tests/level/level_fixture.h"
#include "tests/level/recording_backend.h"

namespace er::test {
namespace {

class EffectsTest : public LevelTest {
 protected:
  // Kept out of SetUp because the capture test must set the screen size and the drawing backend
  // before each opening.
  void open() {
    hub = open_level("menu_effects.json");
    ASSERT_NE(hub, nullptr);
  }
  GameObject* obj(const std::string& path) {
    GameObject* o = h.world().find_path(path);
    if (!o) ADD_FAILURE() << "no object " << path;
    return o;
  }
  std::string banner() { return bridge::text_of(hub->Hint_view->find_child("Text")); }
  // n boxes in the strip, stacked downwards from local y -300.
  void fill_strip(int n) {
    // The inventory entries and the box objects are made together, since the strip's scrolling
    // depends on the number of entries and on where the boxes lie. Ten boxes reach from -300 down
    // to -1155.
    Global::inv_arr.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i)
      h.world().create_object("box" + std::to_string(i), hub->Boxes).set_local_position({0, -300.0f - 95.0f * i, 0});
  }
  float strip_y() { return hub->Boxes->local_position().y; }

  // Belongs to the loaded scene, so it has to be fetched again after every opening.
  Global* hub = nullptr;
};

// The name carries both parts of the message: special_obj2_4 is kind 2, which picks the icon
// tween/2, and number 4, which is sent to the host. Input stays locked from the press until the
// banner appears, between 1.5 s and 1.7 s.
TEST_F(EffectsTest, SpecialObjectFliesToThePanelAndTellsTheHost) {
  open();
  // The host is told only in a packaged browser build, so both settings come before the press.
  hub->package_build = true;
  Global::run_platform = Global::RunPlatform::Browser;
  const std::string pressed = "Canvas/Bg1/special_obj2_4";
  hub->special_obj(pressed);
  EXPECT_FALSE(obj(pressed)->active_self());
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_TRUE(obj("Canvas/Special_obj/tween/2")->active_self());
  EXPECT_FALSE(obj("Canvas/Special_obj/tween/1")->active_self());
  EXPECT_EQ(host_sent("special_obj2: 4"), 1u);
  GameObject* icon = obj("Canvas/Special_obj/tween");
  GameObject* panel = obj("Canvas/Special_obj/panel");
  h.run_seconds(0.5f);
  EXPECT_NEAR(icon->local_scale().x, 3.0f, 0.1f);
  EXPECT_NEAR(panel->local_position().x, 190.0f, 1.0f);
  h.run_seconds(1.0f);  // 1.5 s
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_NE(banner(), "Special Object Collected");
  h.run_seconds(0.2f);  // 1.7 s
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_EQ(banner(), "Special Object Collected");
  h.run_seconds(1.0f);  // both flights over
  // By 2.7 s the icon and the panel are back at their resting size and place, ready for the next
  // object.
  EXPECT_FLOAT_EQ(icon->local_scale().x, 1.0f);
  EXPECT_FLOAT_EQ(icon->local_position().x, 40.0f);
  EXPECT_FLOAT_EQ(panel->local_position().x, 0.0f);

  // Kind 1 through its clickable control; a name without a number tells the host nothing.
  Vec3 s = Camera::main()->world_to_screen(obj("Canvas/Bg1/special_obj1_3")->position());
  h.world().service<Input>().tap({s.x, s.y});
  h.step(2);
  EXPECT_TRUE(obj("Canvas/Special_obj/tween/1")->active_self());
  // The icon of the earlier kind must be switched off, or both would fly together.
  EXPECT_FALSE(obj("Canvas/Special_obj/tween/2")->active_self());
  EXPECT_EQ(host_sent("special_obj1: 3"), 1u);
  // Lets this flight finish before the next call.
  h.run_seconds(2);
  hub->special_obj("Canvas/Bg1/special_obj1_x");
  EXPECT_TRUE(log::contains("special_obj1_x: a special object's name ends in its number", LogLevel::Error));
  // Still the one message sent for number 3; the name ending in x added none.
  EXPECT_EQ(host_sent("special_obj1"), 1u);
}

// The effect is moved to the object named by the path and played there. The untouched second
// effect shows that the two calls do not share one particle system.
TEST_F(EffectsTest, ParticleEffectsPlayAtTheirObject) {
  open();
  auto* collect = obj("Canvas/collect_eff")->get_component<ParticleSystem>();
  hub->call("obj_col_eff_fun", "Canvas/Bg1/special_obj2_4");
  EXPECT_EQ(collect->play_count(), 1);
  EXPECT_NEAR(collect->game_object().position().x, obj("Canvas/Bg1/special_obj2_4")->position().x, 1e-5);
  EXPECT_EQ(obj("Canvas/open_eff")->get_component<ParticleSystem>()->play_count(), 0);
  hub->call("open_eff_fun", "Canvas/no_such_thing");
  EXPECT_TRUE(log::contains("no object \"Canvas/no_such_thing\"", LogLevel::Error));
}

// i_box_move is the strip's gate: false while a scroll runs, true when a new one may start. A
// refused press leaves it true and the strip where it is.
TEST_F(EffectsTest, StripScrollsOnlyPastTenEntriesAndWithinItsLimits) {
  open();
  fill_strip(10);
  hub->down_arw_fun();
  EXPECT_TRUE(Global::i_box_move);
  h.run_seconds(0.6f);
  EXPECT_EQ(strip_y(), 0);

  // The eleventh box keeps the spacing: -300 - 95 * 10 = -1250.
  h.world().create_object("box10", hub->Boxes).set_local_position({0, -1250, 0});
  Global::inv_arr.push_back(0);
  hub->down_arw_fun();
  EXPECT_FALSE(Global::i_box_move);
  h.run_seconds(0.3f);
  hub->down_arw_fun();  // a second press within 0.6 s
  h.run_seconds(0.25f);  // 0.55 s
  // One step of 95, not 190: the press at 0.3 s fell into the running scroll and was dropped.
  EXPECT_EQ(strip_y(), 95);
  EXPECT_FALSE(Global::i_box_move);
  h.run_seconds(0.1f);  // 0.65 s
  EXPECT_TRUE(Global::i_box_move);
  hub->down_arw_fun();
  h.run_seconds(0.7f);
  EXPECT_EQ(strip_y(), 190);
  // The first box now lies above the bottom marker.
  hub->down_arw_fun();
  EXPECT_TRUE(Global::i_box_move);

  // Up: the last box (at -1060) is not below the marker (-1100) once; then it is.
  hub->up_arw_fun();
  EXPECT_TRUE(log::contains("False"));
  h.run_seconds(0.7f);
  EXPECT_EQ(strip_y(), 95);
  // After the step back up the last box lies at -1250 + 95 = -1155, below the marker at -1100, so
  // this press is refused.
  hub->up_arw_fun();
  EXPECT_TRUE(log::contains("True"));
  EXPECT_TRUE(Global::i_box_move);
}

// The backdrop has to cover the same area at any screen size, so its scale shrinks as the texture
// grows: 100 * 1280 / 2400 = 53.3333 across and 100 * 640 / 1080 = 59.2593 down.
TEST_F(EffectsTest, BackdropCaptureTakesTheRoomLayerAtScreenSize) {
  struct Case {
    int w, h;
    Vec3 scale;
  };
  for (const Case& c : {Case{1280, 640, {100, 100, 1}}, Case{2400, 1080, {53.3333f, 59.2593f, 1}}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    h.world().unload_all();
    h.step();
    reset_level_program_state();
    // The size and the backend are set before the level opens, so that it starts with them.
    h.world().set_screen_size(c.w, c.h);
    RecordingBackend& backend = install_recording_backend(h.world(), {"room_pic", "bar_pic", "menu_pic", "backdrop_pic"});
    open();
    // The rooms' layer: only the room goes into the capture.
    int layer = layer_from_name(Global::kScreenshotLayer);
    // An unknown layer name would give no usable index for the mask.
    ASSERT_GE(layer, 0);
    obj("Canvas/Bg1")->set_layer_recursive(layer);
    // Kept for comparison: the capture must leave the camera drawing the same layers as before.
    unsigned mask = hub->SS_Camera->culling_mask;
    hub->CaptureAndApplyScreenshot();
    EXPECT_EQ(hub->SS_Camera->culling_mask, mask);
    EXPECT_TRUE(backend.drew(Global::kBackdropTexture, "room_pic"));
    EXPECT_FALSE(backend.drew(Global::kBackdropTexture, "bar_pic"));
    int tw = 0, th = 0;
    ASSERT_TRUE(backend.texture_size(Global::kBackdropTexture, tw, th));
    EXPECT_EQ(tw, c.w);
    EXPECT_EQ(th, c.h);
    EXPECT_EQ(hub->screenshotSpriteRenderer->sprite, Global::kBackdropTexture);
    Vec3 s = hub->screenshotSpriteRenderer->game_object().local_scale();
    EXPECT_NEAR(s.x, c.scale.x, 1e-4);
    EXPECT_NEAR(s.y, c.scale.y, 1e-4);
    EXPECT_EQ(s.z, 1);
  }

  // Without a camera the capture logs an error and returns.
  hub->SS_Camera = nullptr;
  hub->CaptureAndApplyScreenshot();
  EXPECT_TRUE(log::contains("No main camera found!", LogLevel::Error));
}

// The record uses the comma-led form of the hint keys, so names can be appended one after another.
TEST_F(EffectsTest, FinishedHintTargetsGoOnTheRecord) {
  open();
  hub->hint_helper("board3");
  EXPECT_EQ(Global::your_check_hints, ",board3");
  EXPECT_TRUE(log::contains("your_check_hints[,board3]"));
}

}  // namespace
}  // namespace er::test
