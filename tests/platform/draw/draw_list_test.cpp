// The draw list keeps work between frames (sort order, picture names and
// sizes, text layout): a frame after any change draws what a cold renderer
// draws for the same scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/motion/camera.h"
#include "platform/platform_components.h"
#include "platform/draw/render.h"
#include "platform/draw/ui.h"

namespace er {
namespace {

// A picture only the later steps upload (the catalogue is shared by the process).
const char* const kLate = "draw_list_test_late";

// Runs one long-lived scene through a series of changes and compares each frame's draw records
// with those of a scene built from nothing in the same state. State is the plain description of
// what may vary: a step edits it, apply writes it into a scene, and drawn turns the backend's
// records into comparable text. Anything the long-lived renderer wrongly keeps from an earlier
// frame shows up as a difference. A second test reuses the same scene to check where a graphic
// under canvases falls among the sprites.
struct State {
  int order_a = 0, order_b = 1;
  float z_a = 0, x_a = -200;
  std::string pic_c = "p1", image_pic = "p2", label = "one <b>two</b>";
  FillMethod fill = FillMethod::None;
  Color label_color = Color::white();
  int label_size = 10;
  float label_y = 0;
  bool late_uploaded = false;
};

// Plain pointers into a Headless: its renderer owns the backend and its world the components, so a
// Scene must not be used after its Headless has gone.
struct Scene {
  NullRenderBackend* backend;
  SpriteRenderer *a, *b, *c;
  Image* image;
  Text* label;
};

Scene build(Headless& h) {
  // The raw pointer is kept because the renderer takes ownership on the next line, while the tests
  // go on reading the records.
  auto* null = new NullRenderBackend();
  h.world().service<Renderer>().set_backend(std::unique_ptr<RenderBackend>(null));
  // 4 by 4 pixels at 4 bytes each make the 64 bytes.
  for (const char* pic : {"p1", "p2"}) null->upload_texture(pic, {4, 4, std::vector<std::uint8_t>(64)});
  GameObject& cam = h.world().create_object("cam");
  cam.set_local_position({0, 0, -10});
  cam.add_component<Camera>()->orthographic_size = 320;  // one unit per pixel
  auto sprite = [&](const char* name, float x, int order) {
    GameObject& o = h.world().create_object(name);
    o.set_local_position({x, 0, 0});
    auto* sr = o.add_component<SpriteRenderer>();
    sr->sprite = "p1";
    sr->size = {50, 50};
    sr->sorting_order = order;
    return sr;
  };
  Scene s{null, sprite("a", -200, 0), sprite("b", 0, 1), sprite("c", 200, 2), nullptr, nullptr};
  GameObject& img = h.world().create_object("image");
  img.set_local_position({0, 200, 0});
  img.add_component<RectTransform>()->width = 80;
  s.image = img.add_component<Image>();
  // Without a fill method the image is drawn whole. The amount is set ahead, so that switching the
  // method alone changes the picture.
  s.image->fill_amount = 0.3f;
  GameObject& label = h.world().create_object("label");
  auto* rt = label.add_component<RectTransform>();
  rt->width = 60;
  rt->height = 100;
  s.label = label.add_component<Text>();
  return s;
}

// Writes each field of the state, changed or not, so a single call brings a fresh scene to where
// the kept one got by many. A field added to State has to be written here too, or its step will
// not show.
void apply(const State& st, Scene& s) {
  s.a->game_object().set_local_position({st.x_a, 0, st.z_a});
  s.a->sorting_order = st.order_a;
  s.b->sorting_order = st.order_b;
  s.c->sprite = st.pic_c;
  s.image->sprite = st.image_pic;
  s.image->fill_method = st.fill;
  s.label->text = st.label;
  s.label->color = st.label_color;
  s.label->font_size = st.label_size;
  s.label->game_object().set_local_position({0, st.label_y, 0});
  if (st.late_uploaded) s.backend->upload_texture(kLate, {4, 4, std::vector<std::uint8_t>(64)});
}

// Each record, floats to the bit.
std::vector<std::string> drawn(const NullRenderBackend& b) {
  std::vector<std::string> out;
  for (const auto& r : b.records()) {
    char buf[256];
    // %a prints a float in hexadecimal without rounding, so two values that differ in the last bit
    // give different text.
    std::snprintf(buf, sizeof buf, "%d|%a|%a|%a,%a,%a,%a|%d|%d|", r.text ? 1 : 0, r.x, r.y, r.color.r, r.color.g,
                  r.color.b, r.color.a, r.size, r.bold ? 1 : 0);
    // Names and label text are appended outside the fixed buffer, so their length cannot cut a
    // record short.
    out.push_back(buf + std::string(r.texture) + "|" + r.string);
  }
  return out;
}

TEST(DrawList, AFrameAfterAChangeDrawsAsAColdRenderer) {
  register_platform_components();
  Headless kept;
  Scene scene = build(kept);
  State st;
  apply(st, scene);
  kept.step(2);
  // The steps build on each other, so their order matters. Sprite b first drops to -1, then a
  // joins it there, and the depth then separates the tied pair. The late picture is asked for
  // before its upload, to catch a remembered miss. The last step returns to the first text, now in
  // another size and colour.
  const std::vector<std::pair<const char*, std::function<void(State&)>>> steps = {
      {"nothing changes", [](State&) {}},
      {"a sorting order", [](State& s) { s.order_b = -1; }},
      {"an order tied", [](State& s) { s.order_a = -1; }},
      {"a depth behind", [](State& s) { s.z_a = -5; }},
      {"a position", [](State& s) { s.x_a = -150; }},
      {"another picture", [](State& s) { s.pic_c = "p2"; }},
      {"a picture not there", [](State& s) { s.pic_c = kLate; }},
      {"the picture comes", [](State& s) { s.late_uploaded = true; }},
      {"an image's picture", [](State& s) { s.image_pic = "p1"; }},
      {"an image filled in part", [](State& s) { s.fill = FillMethod::Radial; }},
      {"the image whole again", [](State& s) { s.fill = FillMethod::None; }},
      {"a label's text", [](State& s) { s.label = "three four five six"; }},
      {"its colour", [](State& s) { s.label_color = {1, 0, 0, 1}; }},
      {"its size", [](State& s) { s.label_size = 20; }},
      {"its place", [](State& s) { s.label_y = -40; }},
      {"its first text again", [](State& s) { s.label = "one <b>two</b>"; }},
  };
  std::vector<std::string> before = drawn(*scene.backend);
  for (const auto& [what, change] : steps) {
    SCOPED_TRACE(what);
    change(st);
    apply(st, scene);
    kept.step();
    // A new Headless for each step has drawn no earlier frame, so it has nothing to reuse.
    Headless cold;
    Scene fresh = build(cold);
    apply(st, fresh);
    cold.step();
    const std::vector<std::string> now = drawn(*scene.backend);
    EXPECT_EQ(now, drawn(*fresh.backend));
    // The first step is told apart by its address in the list. The others must alter the records,
    // or agreement with the cold scene would prove nothing about the change.
    if (&change != &steps.front().second) {
      EXPECT_NE(now, before) << "the change shows";
    }
    before = now;
  }
}

// A graphic sorts by the first canvas of the nearest object at or above it
// that has one, enabled or not, wherever it stands among the components.
TEST(DrawList, GraphicsSortByTheCanvasNearestAbove) {
  register_platform_components();
  struct Case {
    const char* what;
    int grandparent = -1, parent = -1, self = -1;  // canvas sorting orders; -1: none
    bool parent_enabled = true;
    bool after_sprite;
  };
  // Sprite a has order 3, so a deciding canvas of 5 puts the image after it and one of 0 before
  // it. In the switched-off case the parent's 0 still wins over the grandparent's 5.
  for (const Case& c : {Case{"no canvas", -1, -1, -1, true, false}, Case{"on the grandparent", 5, -1, -1, true, true},
                        Case{"on the object, after the image", -1, -1, 5, true, true},
                        Case{"a nearer one switched off", 5, 0, -1, false, false},
                        Case{"the nearer one first", 0, 5, -1, true, true}}) {
    SCOPED_TRACE(c.what);
    Headless h;
    Scene s = build(h);
    s.a->sorting_order = 3;  // the sprites: 3, 1 and 2
    auto canvas_on = [](GameObject& o, int order) {
      // The cast gives both returns the same type, as the lambda's return type is deduced.
      if (order < 0) return static_cast<Canvas*>(nullptr);
      auto* cv = o.add_component<Canvas>();
      cv->sorting_order = order;
      return cv;
    };
    GameObject& grandparent = h.world().create_object("grandparent");
    GameObject& parent = h.world().create_object("parent", &grandparent);
    s.image->game_object().set_parent(&parent);
    canvas_on(grandparent, c.grandparent);
    if (Canvas* cv = canvas_on(parent, c.parent)) cv->set_enabled(c.parent_enabled);
    // build has already added the Image, so this canvas comes after it among the object's
    // components.
    canvas_on(s.image->game_object(), c.self);
    // Red marks the image, so that its record can be found below.
    s.image->color = {1, 0, 0, 1};
    h.step();
    int sprite_at = -1, image_at = -1;
    const auto& recs = s.backend->records();
    for (std::size_t i = 0; i < recs.size(); ++i) {
      // Sprite a is centred at -200 and 50 wide, so its left edge is at -225; with the screen's
      // centre at 640 that is 415.
      if (recs[i].x == 415 && !recs[i].text) sprite_at = static_cast<int>(i);  // its left edge at -225
      if (recs[i].color == Color(1, 0, 0, 1) && !recs[i].text) image_at = static_cast<int>(i);
    }
    // An index still at -1 means nothing was drawn. Without this stop, an absent image would pass
    // as one drawn before the sprite.
    ASSERT_GE(sprite_at, 0);
    ASSERT_GE(image_at, 0);
    EXPECT_EQ(image_at > sprite_at, c.after_sprite);
  }
}

}  // namespace
}  // namespace er
