// UI controls driven through scene data and code: button calls, slider,
// input field, scroll view, rich text and the text layout the renderer draws.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/platform_components.h"
#include "platform/motion/camera.h"
#include "platform/draw/fonts.h"
#include "platform/headless.h"
#include "platform/motion/input.h"
#include "platform/core/registry.h"
#include "platform/draw/render.h"
#include "platform/draw/ui.h"
#include "tests/support/source_dirs.h"

namespace er {
namespace {

// Drives UI components as a game would: a JSON scene is loaded into a headless host, objects are
// found by path, and a click, typed text or new value on one component is checked by its effect on
// neighbouring objects. Calls wired up in the scene end in Recorder, which appends to the shared
// g_notes, so both the order and the number of calls can be compared. The fixture empties that
// list and the log before each of its tests. The layout, tap and canvas tests build their own
// small worlds, with cameras sized so that expected positions follow from pixel arithmetic.
std::vector<std::string> g_notes;

class Recorder : public Component {
  ER_COMPONENT(Recorder, Component)
 public:
  static void describe(Describe<Recorder>& d) { d.op("note", &Recorder::note); }
  void note(const std::string& a) { g_notes.push_back(a); }
};

class UiTest : public ::testing::Test {
 protected:
  // Component types must be registered before the load, since the scene creates them by name. The
  // log is cleared first as well, so errors from loading are still there for a test to look up.
  // The step runs one frame, which lets components start before a test touches them.
  void SetUp() override {
    register_platform_components();
    component_registry().add<Recorder>();
    g_notes.clear();
    log::clear();
    ASSERT_NE(h.load(er::test::fixture_dir() + "/ui_scene.json"), nullptr);
    h.step();
  }
  // Gives null when either the path or the component is missing. Tests that use the result without
  // checking it rely on the scene holding that path.
  template <class T>
  T* on(const char* path) {
    GameObject* o = h.world().find_path(path);
    return o ? o->get_component<T>() : nullptr;
  }
  Headless h;
};

TEST_F(UiTest, ButtonRunsSceneCallsInOrderSkippingBadOnes) {
  Button* b = on<Button>("Canvas/ok");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(log::contains("no object at path \"Canvas/nobody\"", LogLevel::Error));
  // A click counts as done even though some of its calls fail: each bad call logs an error and the
  // ones after it still run. The unknown path was already reported before the click, while the
  // other two errors are looked for after it.
  EXPECT_TRUE(b->click());
  EXPECT_EQ(g_notes, (std::vector<std::string>{"first", "second", "last"}));
  EXPECT_TRUE(log::contains("no component of Canvas/target has an operation \"no_such_op\"", LogLevel::Error));
  EXPECT_TRUE(log::contains("call \"note\" has no target object", LogLevel::Error));
}

TEST_F(UiTest, ButtonListenersFromCodeAndRemoveAll) {
  Button* b = on<Button>("Canvas/ok");
  // Empties the calls that came from the scene, so the notes below can come only from the
  // listeners added here.
  b->on_click.clear();
  int fn_calls = 0;
  b->add_listener(h.world().find_path("Canvas/target"), "note", "code");
  b->add_listener([&] { ++fn_calls; });
  b->click();
  EXPECT_EQ(g_notes, (std::vector<std::string>{"code"}));
  EXPECT_EQ(fn_calls, 1);
  // Drops both kinds of listener, the named operation and the lambda. The call pushed next proves
  // that the list still works afterwards: "scene" is added once, "code" is not repeated and
  // fn_calls stays at 1.
  b->remove_all_listeners();
  b->on_click.push_back({h.world().find_path("Canvas/target"), "note", "scene"});
  b->click();
  EXPECT_EQ(g_notes, (std::vector<std::string>{"code", "scene"}));
  EXPECT_EQ(fn_calls, 1);
}

TEST_F(UiTest, ButtonStatesGateClicksAndTintItsImage) {
  Button* b = on<Button>("Canvas/ok");
  Image* img = on<Image>("Canvas/ok");
  b->press(true);
  EXPECT_EQ(img->tint, b->pressed_tint);
  b->press(false);
  EXPECT_EQ(img->tint, Color::white());
  b->set_interactable(false);
  EXPECT_EQ(img->tint, b->disabled_tint);
  EXPECT_FALSE(b->click());
  // Made interactable again before the object is switched off, so the second refusal can only come
  // from the inactive object.
  b->set_interactable(true);
  b->game_object().set_active(false);
  EXPECT_FALSE(b->click());
  EXPECT_TRUE(g_notes.empty());
  // Named operation, as animation events and other buttons reach it.
  b->game_object().set_active(true);
  EXPECT_TRUE(b->call("click"));
  EXPECT_EQ(g_notes.size(), 3u);
}

TEST_F(UiTest, InputFieldLimitEndEditAndPlaceholder) {
  InputField* f = on<InputField>("Canvas/name_field");
  GameObject* hint = h.world().find_path("Canvas/name_field/hint");
  Text* label = on<Text>("Canvas/name_field/label");
  EXPECT_TRUE(hint->active_self());
  f->activate();
  EXPECT_TRUE(f->focused());
  // The limit counts characters, not bytes. "Zoë" is three characters but four bytes in UTF-8, so
  // two more fit and "lle!" is cut to "ll"; counting bytes would leave room for only one.
  f->type("Zoë");
  f->type("lle!");  // past the limit of 5 characters
  EXPECT_EQ(f->text, "Zoëll");
  EXPECT_EQ(label->text, "Zoëll");
  EXPECT_FALSE(hint->active_self());
  f->backspace();
  EXPECT_EQ(f->text, "Zoël");
  f->backspace();
  EXPECT_EQ(f->text, "Zoë");
  std::string heard;
  // Added before deactivate, because leaving the field is what ends the edit. The scene's own call
  // and this listener both receive the final text.
  f->add_end_edit_listener([&](const std::string& t) { heard = t; });
  f->deactivate();
  EXPECT_FALSE(f->focused());
  EXPECT_EQ(g_notes, (std::vector<std::string>{"Zoë"}));
  EXPECT_EQ(heard, "Zoë");
  f->set_text("");
  EXPECT_TRUE(hint->active_self());
}

TEST_F(UiTest, SliderClampsRoundsAndShowsValue) {
  Slider* s = on<Slider>("Canvas/volume");
  Image* fill = on<Image>("Canvas/volume/fill");
  GameObject* handle = h.world().find_path("Canvas/volume/handle");
  // Value 3 in the range 0 to 10 fills 0.3. The handle at -40 fits a track from -100 to 100: -100
  // + 0.3 * 200.
  EXPECT_FLOAT_EQ(fill->fill_amount, 0.3f);
  EXPECT_FLOAT_EQ(handle->local_position().x, -40);
  std::vector<float> heard;
  s->add_listener([&](float v) { heard.push_back(v); });
  // 6.4 and 6.2 both round to 6, so the second changes nothing; 42 and -3 are pulled back to the
  // ends of the range. Four sets therefore give three notifications.
  struct Case {
    float set, want;
  } cases[] = {{6.4f, 6}, {6.2f, 6}, {42, 10}, {-3, 0}};
  for (auto c : cases) {
    s->set_value(c.set);
    EXPECT_FLOAT_EQ(s->value, c.want) << c.set;
  }
  EXPECT_EQ(heard, (std::vector<float>{6, 10, 0}));  // no call when the value stays
  // A point 50 right of the centre is 0.75 along the track, which is 7.5 and rounds to 8. The fill
  // follows the rounded value, hence 0.8 and not 0.75.
  s->set_from_world_point(s->game_object().transform_point({50, 0, 0}));
  EXPECT_FLOAT_EQ(s->value, 8);
  EXPECT_FLOAT_EQ(fill->fill_amount, 0.8f);
}

TEST_F(UiTest, ScrollViewNormalisedPositionMovesContent) {
  ScrollView* sv = on<ScrollView>("Canvas/list");
  GameObject* content = h.world().find_path("Canvas/list/content");
  // Starts at the top: the content's top edge on the viewport's.
  EXPECT_FLOAT_EQ(content->local_position().y, -100);
  // Vertical position 1 is the top and 0 the bottom, so content moves up from -100 to 100 as the
  // position falls. A position of 0.25 puts it at 100 - 0.25 * 200 = 50.
  sv->set_normalized_position({0, 0});
  EXPECT_FLOAT_EQ(content->local_position().y, 100);
  sv->set_normalized_position({1, 0.25f});
  EXPECT_FLOAT_EQ(content->local_position().x, 0);  // not horizontal
  EXPECT_FLOAT_EQ(sv->normalized_position().y, 0.25f);
  // Far more than the distance left, so the position stops at the bottom instead of running past
  // it.
  sv->scroll_by({0, 1000});
  EXPECT_FLOAT_EQ(sv->normalized_position().y, 0);
}

TEST_F(UiTest, ScrollViewPlacedBeforeItsFirstFrameKeepsThePlace) {
  GameObject* list = h.world().find_path("Canvas/list");
  // Copies start on the next frame: one placed at the bottom first, one not.
  ScrollView* placed = h.world().instantiate(*list, list->parent())->get_component<ScrollView>();
  // The control case: without a position set before its first frame, a copy opens at the top. The
  // start must set that default without overwriting a place already chosen.
  ScrollView* fresh = h.world().instantiate(*list, list->parent())->get_component<ScrollView>();
  placed->set_normalized_position({0, 0});
  h.step();
  EXPECT_FLOAT_EQ(placed->normalized_position().y, 0);
  EXPECT_FLOAT_EQ(fresh->normalized_position().y, 1);
}

TEST(RichText, Spans) {
  const Color base{0.2f, 0.2f, 0.2f};
  // Neighbouring text with the same style comes back as one span, and empty input gives no spans.
  // The italic tag is removed without changing the style. In the "nope" case the unknown opening
  // tag stays as text while its closing tag is still removed.
  struct Case {
    const char* in;
    std::vector<TextSpan> want;
  } cases[] = {
      {"plain", {{"plain", base, false, 14}}},
      {"<color=red>Download Failed</color>", {{"Download Failed", {1, 0, 0}, false, 14}}},
      {"a<color=#00ff00>b</color>c",
       {{"a", base, false, 14}, {"b", {0, 1, 0}, false, 14}, {"c", base, false, 14}}},
      {"<b>x</b><size=30>y</size>", {{"x", base, true, 14}, {"y", base, false, 30}}},
      {"<color=\"blue\"><b>z</b></color>", {{"z", {0, 0, 1}, true, 14}}},
      {"<i>slant</i>", {{"slant", base, false, 14}}},
      // Not understood: stays as it is.
      {"1 < 2 <color=nope>x</color> <u>", {{"1 < 2 <color=nope>x <u>", base, false, 14}}},
      {"<size=abc>q", {{"<size=abc>q", base, false, 14}}},
      {"", {}},
  };
  for (auto& c : cases) EXPECT_EQ(parse_rich_text(c.in, base, false, 14), c.want) << c.in;
}

TEST(TextLayout, WrapsAlignsAndColoursRuns) {
  register_platform_components();
  Headless h;
  auto& r = h.world().service<Renderer>();
  // The renderer takes ownership through the unique_ptr; this raw pointer is kept only to read the
  // records and is valid while the renderer holds the backend.
  auto* null = new NullRenderBackend();
  r.set_backend(std::unique_ptr<RenderBackend>(null));
  GameObject& cam = h.world().create_object("cam");
  cam.set_local_position({0, 0, -10});
  cam.add_component<Camera>()->orthographic_size = 320;  // one unit per pixel
  GameObject& o = h.world().create_object("label");
  auto* rt = o.add_component<RectTransform>();
  rt->width = 60;
  rt->height = 100;
  auto* t = o.add_component<Text>();
  t->font_size = 10;  // the null backend: 5.5 px a character
  // "one two" takes 7 * 5.5 = 38.5 of the 60 units and fits; adding " three" makes 71.5, so that
  // word wraps. The colour change also splits the first line into two runs, the space going with
  // the second, while the space at the wrap is dropped.
  t->text = "<color=red>one</color> two three";
  t->alignment = TextAnchor::UpperRight;
  h.step();
  std::vector<std::string> strings;
  for (auto& rec : null->records())
    if (rec.text) strings.push_back(rec.string);
  EXPECT_EQ(strings, (std::vector<std::string>{"one", " two", "three"}));
  const auto& recs = null->records();
  // Stops the test before the indexing below if the count is off, and shows that nothing but the
  // three text runs was drawn.
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0].color, Color(1, 0, 0));
  EXPECT_EQ(recs[2].color, t->color);
  // "three" on its own line, flush right inside 610..670.
  EXPECT_NEAR(recs[2].x + 5 * 5.5f, 670, 0.01);
  // Record y grows downwards: the second line lies 12 pixels below the first at font size 10.
  EXPECT_NEAR(recs[2].y, recs[0].y + 12, 0.01);
}

}  // namespace
}  // namespace er

namespace er {
namespace {

TEST(Fonts, LanguageChoiceAndFiles) {
  // The language's font is only a fallback; a font asked for by name wins over it.
  set_language_font("ru", "DejaVuSerif");
  set_language("ru");
  EXPECT_EQ(resolve_font(""), "DejaVuSerif");
  EXPECT_EQ(resolve_font("DejaVuSansMono"), "DejaVuSansMono");  // asked for by name
  set_language("en");
  EXPECT_EQ(resolve_font(""), "DejaVuSans");
  // Starts as true so that the false expected below must have been written by the call.
  bool synthetic = true;
  EXPECT_EQ(font_file("DejaVuSans", true, &synthetic), font_dir() + "/DejaVuSans-Bold.ttf");
  EXPECT_FALSE(synthetic);
  EXPECT_EQ(font_file("DejaVuMathTeXGyre.ttf", true, &synthetic), font_dir() + "/DejaVuMathTeXGyre.ttf");
  EXPECT_TRUE(synthetic);  // no bold file: emboldened
  EXPECT_EQ(font_file("NoSuchFont", false), "");
}

}  // namespace
}  // namespace er

namespace er {
namespace {

class Toggle : public Component {
  ER_COMPONENT(Toggle, Component)
 public:
  int n = 0;
  static void describe(Describe<Toggle>& d) { d.op("toggle", &Toggle::toggle); }
  void toggle() { ++n; }
};

// A tap on a button, through input, picking and pointer events.
TEST(UiTap, ScriptedTapOnDemoButtonRunsItsCalls) {
  log::clear();
  Headless h;
  register_platform_components();
  component_registry().add<Toggle>();
  ASSERT_NE(h.load_json(R"({"objects": [
    {"name": "cam", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographic_size": 3.2}]},
    {"name": "Canvas", "components": [{"type": "Toggle"}], "children": [
      {"name": "btn", "position": [5, -2],
       "components": [{"type": "RectTransform", "width": 2.2, "height": 0.6},
                      {"type": "Image"},
                      {"type": "Button", "on_click": [{"target": "Canvas", "op": "toggle"}]}]}]}
  ]})"),
            nullptr);
  h.step();
  auto& in = h.world().service<Input>();
  // The camera shows 6.4 units over 640 pixels, 100 pixels a unit, with the origin at (640, 320).
  // So x is 640 + 5 * 100 and y is 320 - 2 * 100.
  in.tap({1140, 120});  // screen pixels, origin bottom-left: world (5, -2)
  // Several frames let the whole tap play out, and the count of 1 shows that it clicks just once.
  h.step(3);
  auto* t = h.world().find_object("Canvas")->get_component<Toggle>();
  EXPECT_EQ(t->n, 1);
  in.tap({100, 600});  // off the button
  h.step(3);
  EXPECT_EQ(t->n, 1);
}

// A screen-space canvas with a scaler: the reference frame fills the width at
// match 0 and the height at 1; halfway blends the two on a log scale.
TEST(CanvasScalerFit, MatchWidthOrHeight) {
  register_platform_components();
  Headless h(2400, 1080);
  GameObject& cam_obj = h.world().create_object("Main Camera");
  cam_obj.set_tag("MainCamera");
  auto* cam = cam_obj.add_component<Camera>();
  cam->orthographic_size = 5.4f;
  GameObject& canvas_obj = h.world().create_object("Canvas");
  auto* canvas = canvas_obj.add_component<Canvas>();
  auto* scaler = canvas_obj.add_component<CanvasScaler>();
  struct Case {
    float match;
    float pixels_per_unit;  // screen pixels per canvas unit
  };
  // The ratios are 1.875 for width and 1.6875 for height; halfway gives the square root of their
  // product, about 1.779. A match of 7 is held to 1.
  const Case cases[] = {{0, 2400.0f / 1280}, {1, 1080.0f / 640}, {0.5f, std::sqrt(2400.0f / 1280 * 1080.0f / 640)},
                        {7, 1080.0f / 640}};
  for (const Case& c : cases) {
    scaler->match_width_or_height = c.match;
    canvas->fit_to_camera(*cam);
    const float world_per_pixel = 10.8f / 1080;
    EXPECT_FLOAT_EQ(canvas_obj.local_scale().x, c.pixels_per_unit * world_per_pixel) << c.match;
  }
  scaler->reference_resolution = {0, 640};  // no size: the canvas keeps its scale
  // A scale that fitting would not produce, so any overwrite would show.
  canvas_obj.set_local_scale({3, 3, 1});
  canvas->fit_to_camera(*cam);
  EXPECT_FLOAT_EQ(canvas_obj.local_scale().x, 3);
}

}  // namespace
}  // namespace er
