// Offscreen drawing of a fixture scene: pictures, sub-rectangles,
// placeholders, sorting, culling, fills, rich text, render-to-texture and
// screenshots.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <unistd.h>

#include "platform/platform_components.h"
#include "platform/motion/camera.h"
#include "platform/headless.h"
#include "platform/draw/pictures.h"
#include "platform/core/registry.h"
#include "platform/draw/render.h"
#include "platform/backends/sdl/sdl_render.h"
#include "platform/draw/fonts.h"
#include "platform/draw/ui.h"
#include "tests/support/source_dirs.h"

namespace er {
namespace {

// Colour distance in 0..255 units (largest channel difference).
int diff(Color a, Color b) {
  float d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
  return static_cast<int>(d * 255.0f + 0.5f);
}

// An expected colour at a pixel, and what it shows.
struct PixelProbe {
  const char* what;
  int x, y;
  Color want;
};
void expect_pixels(const PixelImage& img, std::initializer_list<PixelProbe> probes) {
  for (auto& p : probes) EXPECT_LE(diff(img.at(p.x, p.y), p.want), 8) << p.what << " at " << p.x << "," << p.y;
}

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_platform_components();
    set_content_root(er::test::fixture_dir() + "/content");
    auto b = SdlRenderBackend::create_offscreen(1280, 640);
    ASSERT_NE(b, nullptr);
    renderer().set_backend(std::move(b));
    log::clear();
  }
  Renderer& renderer() { return h.world().service<Renderer>(); }
  PixelImage frame() {
    PixelImage img;
    EXPECT_TRUE(renderer().read_pixels("", img));
    return img;
  }
  // 100 pixels a unit on the 1280 x 640 frame, the origin at its centre.
  void add_black_camera() {
    GameObject& cam = h.world().create_object("cam");
    cam.set_local_position({0, 0, -10});
    auto* c = cam.add_component<Camera>();
    c->orthographic_size = 3.2f;
    c->background = {0, 0, 0};
  }
  void load_fixture() {
    ASSERT_NE(h.load(er::test::fixture_dir() + "/render_scene.json"), nullptr);
    h.step();
  }
  Headless h;
};

// Test programs of several builds may run at once: each process writes its own files.
std::filesystem::path own_temp_file(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("er_render_test_" + std::to_string(::getpid()) + "_" + name);
}

TEST_F(RenderTest, FixtureSceneDrawsWhatThePlayerShouldSee) {
  load_fixture();
  PixelImage img = frame();
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 640);
  const Color bg{0.1f, 0.1f, 0.1f}, red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, white{1, 1, 1};
  expect_pixels(img, {
      {"picture, top-left quadrant", 200, 130, red},
      {"picture, top-right quadrant", 280, 130, green},
      {"picture, bottom-left quadrant", 200, 210, blue},
      {"picture, bottom-right quadrant", 280, 210, white},
      {"sub-rectangle: all green", 200, 430, green},
      {"sub-rectangle: all green", 280, 510, green},
      {"higher sorting order in front", 660, 320, blue},
      {"lower order shows beside it", 715, 320, red},
      {"culled layer not drawn", 440, 320, bg},
      {"horizontal fill: filled half", 960, 120, {1, 1, 0}},
      {"horizontal fill: empty half", 1080, 120, bg},
      {"radial quarter from the top, clockwise", 1065, 295, {1, 0, 1}},
      {"radial: outside the quarter", 1015, 295, bg},
      {"radial: outside the quarter", 1065, 345, bg},
      {"picture alpha: transparent corner", 1010, 490, bg},
      {"picture alpha: opaque centre", 1040, 520, {1, 200 / 255.0f, 0}},
      {"placeholder: its flat colour", 560, 90, placeholder_color("no_such_picture")},
  });
  EXPECT_EQ(renderer().last_stats().placeholders, 1);
  EXPECT_FALSE(log::contains("no_such_picture", LogLevel::Error));

  // The placeholder carries its name in dark ink; the rich text label has red and white ink.
  int ink = 0, red_px = 0, white_px = 0;
  for (int y = 70; y < 170; ++y) {
    for (int x = 540; x < 740; ++x) ink += diff(img.at(x, y), {0.12f, 0.12f, 0.12f}) < 40;
  }
  for (int y = 510; y < 570; ++y) {
    for (int x = 440; x < 840; ++x) {
      Color c = img.at(x, y);
      red_px += diff(c, red) < 40;
      white_px += diff(c, white) < 40;
    }
  }
  EXPECT_GT(ink, 50);
  EXPECT_GT(red_px, 100);
  EXPECT_GT(white_px, 100);
}

TEST_F(RenderTest, FixtureSceneMatchesExpectedPicture) {
  load_fixture();
  PixelImage img = frame();
  std::string expected_path = er::test::fixture_dir() + "/render_expected.png";
  if (std::getenv("ER_UPDATE_EXPECTED")) {
    ASSERT_TRUE(renderer().backend().save_png(img, expected_path));
  }
  PixelImage want;
  ASSERT_TRUE(load_png(expected_path, want));
  // Font rasterising may differ slightly between machines: allow a few stray pixels.
  auto differing = [&](const PixelImage& got) {
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    long off = 0;
    for (int y = 0; y < std::min(got.height, want.height); ++y) {
      for (int x = 0; x < std::min(got.width, want.width); ++x) off += diff(got.at(x, y), want.at(x, y)) > 24;
    }
    return off;
  };
  EXPECT_LT(differing(img), img.width * img.height / 200) << "pixels that differ from " << expected_path;
  // Later frames draw scaled pictures from cached copies: the same picture.
  h.step(2);
  EXPECT_LT(differing(frame()), img.width * img.height / 200) << "third frame against " << expected_path;
}

TEST_F(RenderTest, CameraIntoTextureThenShownAsSprite) {
  load_fixture();
  Camera* cam = h.world().find_object("Main Camera")->get_component<Camera>();
  ASSERT_TRUE(renderer().render_camera_to_texture(*cam, "capture", 320, 160));
  PixelImage tex;
  ASSERT_TRUE(renderer().read_pixels("capture", tex));
  ASSERT_EQ(tex.width, 320);
  // A quarter-size copy of the frame: the red quadrant at a quarter of its place.
  EXPECT_LE(diff(tex.at(50, 32), {1, 0, 0}), 8);
  int w = 0, hh = 0;
  ASSERT_TRUE(picture_catalog_size("capture", w, hh));
  EXPECT_EQ(w, 320);

  // The texture as a sprite's picture, drawn over everything.
  GameObject& shown = h.world().create_object("shown");
  auto* sr = shown.add_component<SpriteRenderer>();
  sr->sprite = "capture";
  sr->sorting_order = 100;
  shown.set_local_position({4, -2});
  EXPECT_FLOAT_EQ(sr->local_size().x, 3.2f);
  h.step();
  PixelImage img = frame();
  // The sprite covers 1040±160, 520±80; its copy of the red quadrant sits top-left.
  EXPECT_LE(diff(img.at(880 + 50, 440 + 32), {1, 0, 0}), 8);

  // A camera with a target texture from scene data draws into it every frame, not onto the screen.
  ASSERT_NE(h.load_json(R"({"objects": [{"name": "minimap cam", "position": [0, 0, -10], "components": [
      {"type": "Camera", "orthographic_size": 3.2, "depth": 5, "target_texture": "minimap",
       "target_width": 128, "target_height": 64}]}]})"),
            nullptr);
  h.step();
  PixelImage mini;
  ASSERT_TRUE(renderer().read_pixels("minimap", mini));
  EXPECT_EQ(mini.width, 128);
  EXPECT_LE(diff(mini.at(21, 14), {1, 0, 0}), 8);
  EXPECT_LE(diff(frame().at(200, 130), {1, 0, 0}), 8);  // the screen still shows the main camera
}

// A turned sprite draws turned: the capture's red top-left quadrant lands
// bottom-right at 180 degrees and bottom-left at 90.
TEST_F(RenderTest, TurnedSpriteDrawsTurned) {
  load_fixture();
  Camera* cam = h.world().find_object("Main Camera")->get_component<Camera>();
  ASSERT_TRUE(renderer().render_camera_to_texture(*cam, "capture", 320, 160));
  GameObject& shown = h.world().create_object("shown");
  auto* sr = shown.add_component<SpriteRenderer>();
  sr->sprite = "capture";
  sr->sorting_order = 100;
  shown.set_local_position({4, -2});
  shown.set_local_euler_angles({0, 0, 180});
  h.step();
  PixelImage img = frame();
  EXPECT_LE(diff(img.at(1200 - 50, 600 - 32), {1, 0, 0}), 8);
  EXPECT_GT(diff(img.at(880 + 50, 440 + 32), {1, 0, 0}), 8);
}

// Angles off the quarter turns, counter-clockwise with y up: a long bar cut
// from the picture's top half (red tail, green head) turned about its centre.
TEST_F(RenderTest, SpriteTurnedByAnyAngleDrawsAlongIt) {
  add_black_camera();
  GameObject& bar = h.world().create_object("bar");
  auto* sr = bar.add_component<SpriteRenderer>();
  sr->sprite = "quads";
  sr->rect = {0, 0, 64, 32};
  sr->size = {4, 0.3f};
  const Color bg{0, 0, 0}, red{1, 0, 0}, green{0, 1, 0};
  // 100 pixels a unit, the bar's centre at 640,320: a point 150 pixels out along `deg`.
  auto at = [](float deg, int& x, int& y) {
    float a = deg * 3.14159265f / 180.0f;
    x = static_cast<int>(std::lround(640 + 150 * std::cos(a)));
    y = static_cast<int>(std::lround(320 - 150 * std::sin(a)));
  };
  for (float deg : {30.0f, 60.0f, 120.0f, 240.0f, 330.0f}) {
    SCOPED_TRACE(deg);
    bar.set_local_euler_angles({0, 0, deg});
    h.step();
    PixelImage img = frame();
    int hx, hy, tx, ty, mx, my;
    at(deg, hx, hy);
    at(deg + 180, tx, ty);
    at(-deg, mx, my);
    expect_pixels(img, {
        {"head", hx, hy, green},
        {"tail", tx, ty, red},
        {"turned the other way: empty", mx, my, bg},
    });
  }
}

TEST_F(RenderTest, ScreenshotWrittenAtEndOfFrame) {
  load_fixture();
  auto path = own_temp_file("shot.png");
  std::filesystem::remove(path);
  bool heard = false, ok = false;
  renderer().capture_screenshot(path.string(), [&](bool r) {
    heard = true;
    ok = r;
  });
  EXPECT_FALSE(heard);
  h.step();
  EXPECT_TRUE(heard);
  EXPECT_TRUE(ok);
  PixelImage back;
  ASSERT_TRUE(load_png(path.string(), back));
  EXPECT_EQ(back.width, 1280);
  EXPECT_LE(diff(back.at(200, 130), {1, 0, 0}), 8);
  EXPECT_EQ(renderer().last_capture().width, 1280);
  int w = 0, hh = 0;
  EXPECT_TRUE(picture_catalog_size("screenshot", w, hh));
  std::filesystem::remove(path);
}

// A label that asks for no font shows the language's font, from the first
// frame after the language or its font changes.
TEST_F(RenderTest, ALabelFollowsTheLanguagesFont) {
  add_black_camera();
  GameObject& canvas = h.world().create_object("Canvas");
  canvas.add_component<Canvas>()->screen_space = true;
  GameObject& o = h.world().create_object("label", &canvas);
  auto* rt = o.add_component<RectTransform>();
  rt->width = 600;
  rt->height = 120;
  auto* t = o.add_component<Text>();
  t->text = "Language";
  t->font_size = 80;
  t->color = {1, 1, 1};
  auto shown = [&] {
    h.step();
    return frame();
  };
  auto differ = [](const PixelImage& a, const PixelImage& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) n += diff(a.at(x, y), b.at(x, y)) > 64;
    return n;
  };
  set_language("en");
  const PixelImage sans = shown();
  set_language_font("xx", "DejaVuSerif");
  set_language("xx");
  const PixelImage serif = shown();
  EXPECT_GT(differ(sans, serif), 500) << "the label kept the sans font";
  set_language("en");
  EXPECT_EQ(differ(sans, shown()), 0) << "the label did not go back to the sans font";
}

// An output of another shape shows the frame whole, as large as fits and
// centred, black bars around it; a point of the output maps into the frame.
TEST_F(RenderTest, AFrameAspectLetterboxesTheScreen) {
  load_fixture();
  struct Case {
    int w, h;
    FrameRect frame;
  };
  for (const Case& c : {Case{1280, 640, {0, 0, 1280, 640}}, Case{1600, 640, {160, 0, 1280, 640}},
                        Case{1280, 900, {0, 130, 1280, 640}}, Case{1920, 1080, {0, 60, 1920, 960}}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto b = SdlRenderBackend::create_offscreen(c.w, c.h);
    ASSERT_NE(b, nullptr);
    b->set_frame_aspect(1280, 640);
    EXPECT_EQ(b->frame_rect(), c.frame);
    int fw = 0, fh = 0;
    b->screen_size(fw, fh);
    EXPECT_EQ(fw, c.frame.w);
    EXPECT_EQ(fh, c.frame.h);
    SdlRenderBackend* backend = b.get();
    renderer().set_backend(std::move(b));
    h.world().set_screen_size(fw, fh);
    h.step();
    PixelImage img = frame();
    ASSERT_EQ(img.width, c.w);
    ASSERT_EQ(img.height, c.h);
    const float s = static_cast<float>(c.frame.w) / 1280.0f;
    // A point of the 1280 x 640 layout where it lands in the output.
    auto at = [&](int x, int y) {
      return std::pair{c.frame.x + static_cast<int>(x * s), c.frame.y + static_cast<int>(y * s)};
    };
    const Color bg{0.1f, 0.1f, 0.1f}, red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1};
    for (auto [x, y, want] : {std::tuple{200, 130, red}, {280, 130, green}, {200, 210, blue}, {1080, 120, bg}}) {
      const auto [ox, oy] = at(x, y);
      EXPECT_LE(diff(img.at(ox, oy), want), 8) << x << "," << y << " drawn at " << ox << "," << oy;
    }
    if (c.frame.x > 0) {
      EXPECT_LE(diff(img.at(c.frame.x / 2, c.h / 2), Color::black()), 2) << "left bar";
      EXPECT_LE(diff(img.at(c.w - 1 - c.frame.x / 2, c.h / 2), Color::black()), 2) << "right bar";
    }
    if (c.frame.y > 0) {
      EXPECT_LE(diff(img.at(c.w / 2, c.frame.y / 2), Color::black()), 2) << "top bar";
      EXPECT_LE(diff(img.at(c.w / 2, c.h - 1 - c.frame.y / 2), Color::black()), 2) << "bottom bar";
    }
    // A tap on the red quadrant lands there in the frame (bottom-left origin).
    const auto [tx, ty] = at(200, 130);
    const Vec2 p = backend->window_to_frame({static_cast<float>(tx), static_cast<float>(ty)});
    EXPECT_NEAR(p.x, 200 * s, 1);
    EXPECT_NEAR(p.y, (640 - 130) * s, 1);
  }
}

TEST_F(RenderTest, CaptureAtSeveralSizesAndExport) {
  load_fixture();
  std::vector<std::string> names;
  renderer().capture_sizes({{640, 320, true}, {100, 100, false}, {320, 160, true}, {0, 5, true}},
                           [&](const std::vector<std::string>& n) { names = n; });
  h.step();
  EXPECT_EQ(names, (std::vector<std::string>{"capture_640x320", "capture_320x160"}));
  EXPECT_TRUE(log::contains("capture: size 0 x 5 skipped", LogLevel::Error));
  auto path = own_temp_file("capture.png");
  ASSERT_TRUE(renderer().export_texture("capture_640x320", path.string()));
  PixelImage back;
  ASSERT_TRUE(load_png(path.string(), back));
  EXPECT_EQ(back.width, 640);
  EXPECT_LE(diff(back.at(100, 65), {1, 0, 0}), 8);  // the red quadrant at half scale
  std::filesystem::remove(path);
  EXPECT_FALSE(renderer().export_texture("no_such_texture", path.string()));
}

// Stand-ins for the kinds drawn through the extension points: a mask with a
// world size, and a line with a marker square at its start.
class TestMask : public Component {
  ER_COMPONENT(TestMask, Component)
 public:
  Vec2 size{1, 1};
};
class TestLine : public Component {
  ER_COMPONENT(TestLine, Component)
 public:
  std::vector<Vec3> points;
};

TEST_F(RenderTest, MasksLinesAndOtherKinds) {
  register_mask_kind(TestMask::class_desc(), [](const Component& c) {
    auto& m = static_cast<const TestMask&>(c);
    Vec3 p = m.game_object().position();
    return Rect{p.x - m.size.x / 2, p.y - m.size.y / 2, m.size.x, m.size.y};
  });
  register_drawer(
      TestLine::class_desc(), [](const Component&) { return std::make_pair(std::string("Default"), 0); },
      [](const Component& c, DrawContext& ctx) {
        auto& l = static_cast<const TestLine&>(c);
        ctx.polyline(l.points, 0.2f, 0.2f, {0, 1, 1}, {0, 1, 1});
        ctx.quad({1, 1, 0}, {0.5f, 0.5f}, 45, "", {1, 0, 0});
      });
  World& w = h.world();
  add_black_camera();
  GameObject& mask = w.create_object("mask");
  mask.set_local_position({-2, 0});
  mask.add_component<TestMask>()->size = {1, 2};
  auto sprite = [&](const char* name, float x, MaskInteraction mi) {
    GameObject& o = w.create_object(name);
    o.set_local_position({x, 0});
    o.set_local_scale({2, 2, 1});
    auto* sr = o.add_component<SpriteRenderer>();
    sr->sprite = "quads";
    sr->mask_interaction = mi;
  };
  sprite("inside", -2.5f, MaskInteraction::VisibleInsideMask);
  sprite("outside", -1.5f, MaskInteraction::VisibleOutsideMask);
  w.create_object("line").add_component<TestLine>()->points = {{1, -2, 0}, {3, -2, 0}, {3, 0, 0}};
  h.step();
  PixelImage img = frame();
  const Color bg{0, 0, 0}, green{0, 1, 0}, cyan{0, 1, 1};
  expect_pixels(img, {
      {"inside the mask: shown", 420, 300, green},
      {"inside sprite outside the mask: hidden", 360, 300, bg},
      {"outside sprite within the mask: hidden", 470, 300, bg},
      {"outside sprite beyond the mask: shown", 520, 300, green},
      {"line, first segment", 840, 520, cyan},
      {"line, second segment", 940, 420, cyan},
      {"line: off it", 840, 420, bg},
      {"marker square", 740, 220, {1, 0, 0}},
  });
}

}  // namespace
}  // namespace er

namespace er {
namespace {

TEST_F(RenderTest, EngineLinesParticlesAndMasksAreDrawn) {
  ASSERT_NE(h.load_json(R"({"objects": [
    {"name": "cam", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographic_size": 3.2, "background": [0, 0, 0]}]},
    {"name": "line", "components": [{"type": "LineRenderer", "positions": [[1, -2, 0], [3, -2, 0]],
       "start_width": 0.2, "end_width": 0.2, "start_color": [0, 1, 1], "end_color": [0, 1, 1]}]},
    {"name": "sparks", "position": [-3, 2],
     "components": [{"type": "ParticleSystem", "start_speed": 0, "start_size": 0.3, "start_color": [1, 0, 0]}]},
    {"name": "mask", "position": [-1, -1], "components": [{"type": "SpriteMask"}]},
    {"name": "masked", "position": [-1, -1], "scale": 2,
     "components": [{"type": "SpriteRenderer", "sprite": "quads", "mask_interaction": "inside"}]}
  ]})"),
            nullptr);
  h.step(3);
  PixelImage img = frame();
  const Color bg{0, 0, 0}, green{0, 1, 0}, cyan{0, 1, 1};
  expect_pixels(img, {
      {"line renderer", 840, 520, cyan},
      {"masked sprite inside its mask", 570, 390, green},
      {"masked sprite outside its mask", 600, 390, bg},
  });
  Color spark = img.at(340, 120);
  EXPECT_GT(spark.r, 0.5f);
  EXPECT_LT(spark.g, 0.2f);
}

// A line's texture is stretched over the segment from its start to its end
// and across its width: the picture's four quarters show upright along a
// line drawn to the right.
TEST_F(RenderTest, TexturedLinesStretchTheirPictureOverEachSegment) {
  ASSERT_NE(h.load_json(R"({"objects": [
    {"name": "cam", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographic_size": 3.2, "background": [0, 0, 0]}]},
    {"name": "line", "components": [{"type": "LineRenderer", "positions": [[1, -2, 0], [3, -2, 0]],
       "start_width": 0.4, "end_width": 0.4, "texture": "quads"}]},
    {"name": "flat", "components": [{"type": "LineRenderer", "positions": [[-3, -2, 0], [-1, -2, 0]],
       "start_width": 0.4, "end_width": 0.4, "start_color": [0, 1, 1], "end_color": [0, 1, 1],
       "texture": "no_such_picture"}]}
  ]})"),
            nullptr);
  h.step(2);
  PixelImage img = frame();
  const Color cyan{0, 1, 1};
  expect_pixels(img, {
      {"start, upper half", 790, 510, {1, 0, 0}},
      {"start, lower half", 790, 530, {0, 0, 1}},
      {"end, upper half", 890, 510, {0, 1, 0}},
      {"end, lower half", 890, 530, {1, 1, 1}},
      {"past the line's width", 790, 550, {0, 0, 0}},
      {"a texture without a picture: flat", 440, 520, cyan},
  });
}

// Boxes far past the screen (a mask ten trillion pixels wide, a label at
// x = -1e14) are pinned near it before they become whole pixels: what lies
// inside the mask still shows.
TEST_F(RenderTest, BoxesFarOffScreenStayWhole) {
  ASSERT_NE(h.load_json(R"({"objects": [
    {"name": "cam", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographic_size": 3.2, "background": [0, 0, 0]}]},
    {"name": "mask", "position": [-1, -1], "scale": [1e11, 1e11], "components": [{"type": "SpriteMask"}]},
    {"name": "masked", "position": [-1, -1], "scale": 2,
     "components": [{"type": "SpriteRenderer", "sprite": "quads", "mask_interaction": "inside"}]},
    {"name": "far", "position": [-1e12, 0], "components": [{"type": "Text", "text": "far away"}]}
  ]})"),
            nullptr);
  h.step(2);
  expect_pixels(frame(), {{"masked sprite inside its wide mask", 570, 390, {0, 1, 0}}});
}

// Two masks the sprite covers alike: it shows through the one whose sorting
// range holds its order only.
TEST_F(RenderTest, ASpriteMeetsTheMaskWhoseRangeHoldsItsOrder) {
  ASSERT_NE(h.load_json(R"({"objects": [
    {"name": "cam", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographic_size": 3.2, "background": [0, 0, 0]}]},
    {"name": "low", "position": [-0.7, 0.7],
     "components": [{"type": "SpriteMask", "front_sorting_order": 1, "back_sorting_order": 0}]},
    {"name": "high", "position": [0.7, 0.7],
     "components": [{"type": "SpriteMask", "front_sorting_order": 2, "back_sorting_order": 1}]},
    {"name": "masked", "scale": 4,
     "components": [{"type": "SpriteRenderer", "sprite": "quads", "sorting_order": 2, "mask_interaction": "inside"}]}
  ]})"),
            nullptr);
  h.step(3);
  PixelImage img = frame();
  EXPECT_GT(diff(img.at(710, 250), {0, 0, 0}), 8);
  EXPECT_LE(diff(img.at(570, 250), {0, 0, 0}), 8);
}

}  // namespace
}  // namespace er

namespace er {
namespace {

// A quad whose texture scrolled by half its width shows the picture's right
// half on its left; a turned box shows two faces, the more turned one darker.
TEST_F(RenderTest, MeshRenderersDrawScrolledQuadsAndTurnedBoxes) {
  ASSERT_NE(h.load_json(R"({"objects": [
    {"name": "cam", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographic_size": 3.2, "background": [0, 0, 0]}]},
    {"name": "sky", "position": [-3, 0, 0], "scale": 2,
     "components": [{"type": "MeshRenderer", "material": {"texture": "quads", "offset": [0.5, 0]}}]},
    {"name": "crate", "position": [2, 0, 0], "rotation": [0, 30, 0], "scale": 2,
     "components": [{"type": "MeshRenderer", "shape": "box", "material": {"color": [1, 0, 0]}}]}
  ]})"),
            nullptr);
  h.step();
  PixelImage img = frame();
  if (const char* out = std::getenv("ER_MESH_SHOT")) renderer().backend().save_png(img, out);
  expect_pixels(img, {
      {"scrolled: right half's top on the left", 290, 270, {0, 1, 0}},
      {"scrolled: right half's bottom on the left", 290, 370, {1, 1, 1}},
      {"scrolled: left half's top on the right", 390, 270, {1, 0, 0}},
      {"scrolled: left half's bottom on the right", 390, 370, {0, 0, 1}},
      {"beside the quad", 230, 320, {0, 0, 0}},
  });
  // The box: the front face (turned 30 degrees) on the left, the side (turned 60) on the right.
  Color front = img.at(780, 320), side = img.at(930, 320);
  EXPECT_GT(front.r, 0.8f);
  EXPECT_GT(side.r, 0.5f);
  EXPECT_LT(side.r, front.r - 0.1f);
  EXPECT_LT(front.g + side.g, 0.05f);
}

}  // namespace
}  // namespace er
