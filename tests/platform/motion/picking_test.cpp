// Picking, pointer event routing, trigger contacts, input and cameras.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/motion/camera.h"
#include "platform/headless.h"
#include "platform/motion/input.h"
#include "platform/motion/physics2d.h"
#include "platform/motion/physics3d.h"
#include "platform/motion/pointer_events.h"
#include "platform/core/registry.h"
#include "platform/motion/screen_input.h"
#include "platform/motion/tween.h"
#include "platform/draw/ui.h"

namespace er {
namespace {

// Shared by every Recorder in every test, and filled in the order the hooks run, so a test can
// compare whole event sequences. It outlives each fixture, which is why SetUp and the tests clear
// it themselves.
std::vector<std::string> g_log;

// Records pointer and trigger hooks as "<object>.<hook>[:other]".
class Recorder : public Component {
  // The type still has to be added to the component registry before scene text can name it; SetUp
  // does that.
  ER_COMPONENT(Recorder, Component)
 public:
  bool follow = false;  // dragged with the pointer, keeping its offset
  // Describing the field is what lets scene text set it, as the dragged piece does with "follow":
  // true.
  static void describe(Describe<Recorder>& d) { d.field("follow", &Recorder::follow); }

  void on_pointer_down(const PointerEvent& e) override {
    // The offset is taken at the press, so a followed drag moves the object by the pointer's
    // travel instead of snapping its centre to the pointer. Pressed at x = -2.9 with the object at
    // -3, the offset is -0.1, and a pointer at -1.9 puts the object at -2.
    rec("down");
    offset = game_object().position() - e.world_position;
  }
  void on_pointer_up(const PointerEvent&) override { rec("up"); }
  void on_pointer_click(const PointerEvent&) override { rec("click"); }
  void on_pointer_drag(const PointerEvent& e) override {
    // Only the first drag of a Recorder's life is logged, so the expected logs don't depend on how
    // many frames a drag takes. The flag is not reset at release, so a second drag of the same
    // object adds no entry.
    if (!drag_logged) rec("drag");
    drag_logged = true;
    if (follow) game_object().set_position(e.world_position + offset);
  }
  void on_pointer_enter(const PointerEvent& e) override {
    // Names the object the press began on, which need not be the one entered: "b.enter:a" means
    // the pointer came over b while a was pressed. With nothing pressed the entry is plain
    // "enter".
    rec("enter" + std::string(e.pressed ? ":" + e.pressed->name() : ""));
  }
  void on_pointer_exit(const PointerEvent&) override { rec("exit"); }
  // Logs the other object's tag as well as its name, so the tests also prove that the hook gets
  // the right collider's object.
  void on_trigger_enter_2d(Collider2D& o) override { rec("tenter:" + o.name() + "/" + o.game_object().tag()); }
  void on_trigger_exit_2d(Collider2D& o) override { rec("texit:" + o.name()); }
  void rec(const std::string& s) { g_log.push_back(name() + "." + s); }
  Vec3 offset;
  bool drag_logged = false;
};

// 1280 x 640 pixels over 12.8 x 6.4 world units: 100 pixels per unit,
// screen (640, 320) is world (0, 0).
const char* kCamera = R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
  "components": [{"type": "Camera", "orthographic_size": 3.2}]})";

// The camera comes first, followed by an unconditional comma, so `objects` must hold at least one
// object or the text is not valid JSON.
std::string scene(const std::string& objects) {
  return std::string(R"({"objects": [)") + kCamera + "," + objects + "]}";
}

// Turns a world point into the screen pixels that kCamera shows it at, y growing upwards in both:
// px(-2, 0) is (440, 320). It holds only for that camera and a 1280 x 640 screen.
Vec2 px(float wx, float wy) { return {640 + wx * 100, 320 + wy * 100}; }

class PickingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to run before a test loads its scene, since the scenes name "Recorder" as a component
    // type.
    component_registry().add<Recorder>();
    g_log.clear();
    log::clear();
  }
  GameObject* obj(const std::string& path) { return w.find_path(path); }
  // Must stay declared before the references below: members are initialized in declaration order,
  // and those are bound through this object.
  Headless h;
  World& w = h.world();
  Input& in = w.service<Input>();
  Physics2D& phys = w.service<Physics2D>();
};

// Gives the full path rather than the name, so nested objects show as "parent/child2"; "-" stands
// for no hit.
std::string picked(Physics2D& p, Vec2 at) {
  Collider2D* c = p.raycast_point(at);
  return c ? c->game_object().path() : "-";
}

TEST_F(PickingTest, FrontMostByZThenSortingOrderThenDrawOrder) {
  // `extra` goes in after the components array, still inside the object, so it can carry further
  // keys such as "children" or "active".
  auto box = [](const std::string& name, float z, int order, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "position": [0, 0, )" + std::to_string(z) +
           R"(], "components": [{"type": "SpriteRenderer", "sorting_order": )" + std::to_string(order) +
           R"(}, {"type": "BoxCollider2D", "size": [2, 2]}])" + extra + "}";
  };
  // "off" has the lowest z and the highest order of all, so it would win every pick if inactive
  // objects took part.
  ASSERT_TRUE(h.load_json(scene(
      box("near", -1, 0) + "," + box("high", 0, 5) + "," + box("low", 0, 2) + "," +
      box("parent", 0, 7, R"(, "children": [)" + box("child", 0, 7) + "," + box("child2", 0, 7) + "]") + "," +
      box("off", -5, 99, R"(, "active": false)"))));
  h.step();
  struct Case {
    const char* disable;  // object whose collider is switched off before the cast
    const char* expect;
  };
  const std::vector<Case> cases = {
      {"", "near"},                     // lowest z beats any sorting order
      {"near", "parent/child2"},        // order 7 beats 5; later sibling beats earlier; child beats parent
      {"parent/child2", "parent/child"},
      {"parent/child", "parent"},
      {"parent", "high"},
      {"high", "low"},
      {"low", "-"},
  };
  std::vector<std::string> all;
  // Takes the complete front-to-back order in one call while everything is still enabled; the loop
  // below then reaches the same order by peeling off one collider at a time.
  for (Collider2D* c : phys.raycast_point_all({0.5f, 0.5f})) all.push_back(c->game_object().path());
  EXPECT_EQ(all, (std::vector<std::string>{"near", "parent/child2", "parent/child", "parent", "high", "low"}));
  for (const Case& c : cases) {
    // Nothing is switched back on, so the cases build on each other and their order matters. The
    // empty name in the first case disables nothing.
    if (*c.disable) obj(c.disable)->get_component<Collider2D>()->set_enabled(false);
    EXPECT_EQ(picked(phys, {0.5f, 0.5f}), c.expect) << "after disabling " << c.disable;
  }
  EXPECT_EQ(picked(phys, {1.5f, 0}), "-");
}

TEST_F(PickingTest, LaterEnablingWinsAndRaycastTargetOffLetsTapsThrough) {
  ASSERT_TRUE(h.load_json(scene(R"(
    {"name": "two", "components": [{"type": "BoxCollider2D", "size": [1, 1]}, {"type": "BoxCollider2D", "size": [1, 1]}]},
    {"name": "base", "position": [3, 0], "components": [{"type": "BoxCollider2D", "size": [2, 2]}, {"type": "Recorder"}]},
    {"name": "Canvas", "position": [3, 0], "components": [{"type": "Canvas", "sorting_order": 5}],
     "children": [{"name": "overlay", "components": [{"type": "Image", "raycast_target": false},
       {"type": "BoxCollider2D", "size": [2, 2]}, {"type": "Recorder"}]}]}
  )")));
  h.step();
  // With two colliders on one object, position, sorting and draw order are all equal, so only the
  // order of enabling is left to decide.
  auto both = obj("two")->get_components<Collider2D>();
  EXPECT_EQ(phys.raycast_point({0, 0}), both[1]);
  // Switching the first one off and on makes it the most recently enabled, which puts it in front
  // of the second without either being moved or recreated.
  both[0]->set_enabled(false);
  both[0]->set_enabled(true);
  EXPECT_EQ(phys.raycast_point({0, 0}), both[0]);
  EXPECT_EQ(phys.raycast_point_all({0, 0}), (std::vector<Collider2D*>{both[0], both[1]}));

  // The overlay is in front here through its canvas's order 5, but its image takes no rays, so the
  // whole tap goes to "base" and the overlay's Recorder logs nothing.
  in.tap(px(3, 0));
  h.step(3);
  EXPECT_EQ(g_log, (std::vector<std::string>{"base.enter:base", "base.down", "base.up", "base.click", "base.exit"}));
  g_log.clear();
  obj("Canvas/overlay")->get_component<Image>()->raycast_target = true;
  in.tap(px(3, 0));
  h.step(3);
  // Entry 0 is the enter, so entry 1 shows who received the press once the image takes rays again.
  EXPECT_EQ(g_log.at(1), "overlay.down");
}

// "fg" sets no order and still beats order 9, because the layer is compared first. The button has
// no renderer of its own, so its canvas's order 3 counts for it and beats the tile's 2.
TEST_F(PickingTest, SortingLayerBeatsOrderAndUiTakesItsCanvasSorting) {
  ASSERT_TRUE(h.load_json(scene(R"(
    {"name": "bg", "components": [{"type": "SpriteRenderer", "sorting_order": 9}, {"type": "BoxCollider2D"}]},
    {"name": "fg", "components": [{"type": "SpriteRenderer", "sorting_layer": "PickFront"}, {"type": "BoxCollider2D"}]},
    {"name": "Canvas", "position": [3, 0], "components": [{"type": "Canvas", "sorting_order": 3}],
     "children": [{"name": "button", "components": [{"type": "BoxCollider2D"}]}]},
    {"name": "tile", "position": [3, 0], "components": [{"type": "SpriteRenderer", "sorting_order": 2}, {"type": "BoxCollider2D"}]}
  )")));
  EXPECT_EQ(picked(phys, {0, 0}), "fg");
  EXPECT_EQ(picked(phys, {3, 0}), "Canvas/button");
}

// The scene holding "b" is loaded first, so the expected "a" follows from load order and not from
// the names. No camera is needed, since these picks take world points.
TEST_F(PickingTest, LaterSceneIsLaterInDrawOrder) {
  const char* a = R"({"objects": [{"name": "a", "components": [{"type": "BoxCollider2D", "size": [1, 1]}]}]})";
  const char* b = R"({"objects": [{"name": "b", "components": [{"type": "BoxCollider2D", "size": [1, 1]}]}]})";
  h.load_json(b, "first");
  h.load_json(a, "second");
  EXPECT_EQ(picked(phys, {0, 0}), "a");
}

TEST_F(PickingTest, ShapesBoundsAndSpriteSizing) {
  ASSERT_TRUE(h.load_json(scene(R"(
    {"name": "turned", "position": [3, 0], "rotation": 45, "scale": [2, 1],
     "components": [{"type": "BoxCollider2D", "size": [1, 1], "offset": [0.5, 0]}]},
    {"name": "poly", "position": [-3, 0],
     "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 2]]}]},
    {"name": "sprite", "position": [0, 2], "scale": 2, "components": [{"type": "SpriteRenderer", "size": [0.5, 0.25]}]}
  )")));
  auto* turned = obj("turned")->get_component<Collider2D>();
  // The box's centre sits at local (0.5, 0): world (3, 0) + R45 (1, 0).
  EXPECT_EQ(picked(phys, {3.7f, 0.7f}), "turned");
  // Measured from the box's centre and turned back by 45 degrees, the point is about (-0.36,
  // 0.64). The scaled box is 2 x 1, so 0.64 exceeds its half height of 0.5.
  EXPECT_EQ(picked(phys, {3.0f, 0.9f}), "-");  // inside the bounding box, outside the turned box
  Rect b = turned->bounds();
  // At 45 degrees both sides of the bounding box are (2 + 1) x 0.7071, about 2.12, whatever the
  // box's own proportions.
  EXPECT_NEAR(b.w, b.h, 1e-5f);
  EXPECT_NEAR(b.center().x, 3.7071f, 1e-3f);
  // In the triangle's own coordinates this is (0.9, 1.9), and 0.9 / 1 + 1.9 / 2 = 1.85 is past the
  // slanted side, where the sum is 1. The next point, (0.1, 1.5), gives 0.85 and is inside.
  EXPECT_EQ(picked(phys, {-2.1f, 1.9f}), "-");  // outside the triangle, inside its box
  EXPECT_EQ(picked(phys, {-2.9f, 1.5f}), "poly");
  Rect pb = obj("poly")->get_component<Collider2D>()->bounds();
  EXPECT_EQ(pb, (Rect{-3, 0, 1, 2}));

  // Scaled to nothing, unturned or turned, a shape is not under the pointer.
  obj("poly")->set_local_scale({0, 1, 1});
  // The flattened outline is a line that still passes through this very point, so a plain edge
  // test would report a hit. The same goes for the turned box below, whose flat remnant starts at
  // (3, 0).
  EXPECT_EQ(picked(phys, {-3.0f, 0.0f}), "-");
  obj("turned")->set_local_scale({2, 0, 1});
  EXPECT_EQ(picked(phys, {3.0f, 0.0f}), "-");
  obj("poly")->set_local_scale({1, 1, 1});
  obj("turned")->set_local_scale({2, 1, 1});

  auto* added = obj("sprite")->add_component<BoxCollider2D>();
  // The size is taken from the sprite in local units and the scale is applied only in the bounds:
  // 0.5 x 0.25 at scale 2 covers 1 x 0.5 around (0, 2).
  EXPECT_EQ(added->size, (Vec2{0.5f, 0.25f}));
  EXPECT_EQ(added->bounds(), (Rect{-0.5f, 1.75f, 1, 0.5f}));
  auto* bare = w.create_object("bare").add_component<BoxCollider2D>();
  // Without a sprite or a rect to measure, the box is one unit square.
  EXPECT_EQ(bare->size, (Vec2{1, 1}));
  GameObject& button = w.create_object("button");
  // The rect is filled in before the collider is added, so that there is a size to take over. With
  // the pivot at the lower left corner the collider has to be shifted too: its bounds start at (0,
  // 0), not at (-1, -0.5).
  auto* rt = button.add_component<RectTransform>();
  rt->width = 2;
  rt->height = 1;
  rt->pivot = {0, 0};
  auto* ui = button.add_component<BoxCollider2D>();
  EXPECT_EQ(ui->size, (Vec2{2, 1}));
  EXPECT_EQ(ui->bounds(), (Rect{0, 0, 2, 1}));
}

// A pattern lock: press on dot a, drag across b to c, release on c.
TEST_F(PickingTest, DragRoutesDownDragUpToPressedObjectAndEnterToOthers) {
  auto dot = [](const std::string& n, float x) {
    return R"({"name": ")" + n + R"(", "position": [)" + std::to_string(x) +
           R"(, 0], "components": [{"type": "BoxCollider2D", "size": [1, 1]}, {"type": "Recorder"}]})";
  };
  ASSERT_TRUE(h.load_json(scene(dot("a", -2) + "," + dot("b", 0) + "," + dot("c", 2))));
  h.step();
  // Takes six frames: the press, the four moves and the release.
  in.drag(px(-2, 0), px(2, 0), 4);  // moves to world x = -1, 0, 1, 2
  h.step(6);
  // At x = -1 and x = 1 the pointer is between dots, which gives the exits. The release happens
  // over c, yet "up" goes to a, the pressed object, and there is no click because the pointer is
  // no longer over it. b and c get no down or up at all.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.enter:a", "a.down", "a.exit", "a.drag", "b.enter:a", "b.exit",
                                             "c.enter:a", "a.up", "c.exit"}));
  g_log.clear();
  in.tap(px(0, 0.2f));
  // Only the press frame is run, so the query below is made while the pointer is still down on b;
  // the second step runs the release.
  h.step();
  ASSERT_NE(collider_under_pointer(w), nullptr);
  EXPECT_EQ(collider_under_pointer(w)->name(), "b");
  h.step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"b.enter:b", "b.down", "b.up", "b.click", "b.exit"}));
  g_log.clear();
  in.tap(px(5, 0));  // nothing there
  h.step(2);
  EXPECT_TRUE(g_log.empty());
}

// A stroke that turns: a, up to b, back down to c.
TEST_F(PickingTest, StrokeThroughSeveralPointsEntersEachInTurn) {
  auto dot = [](const std::string& n, float x, float y) {
    return R"({"name": ")" + n + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           R"(], "components": [{"type": "BoxCollider2D", "size": [1, 1]}, {"type": "Recorder"}]})";
  };
  ASSERT_TRUE(h.load_json(scene(dot("a", -2, 0) + "," + dot("b", 0, 2) + "," + dot("c", 2, 0))));
  h.step();
  in.stroke({px(-2, 0), px(0, 2), px(2, 0)}, 2);  // via (-1, 1) and (1, 1), between the dots
  // Two legs of two moves each, plus one frame for the press and one for the release.
  EXPECT_EQ(in.pending_frames(), 6u);
  h.step(7);
  // The log equals that of the straight drag, but here b lies off the line from a to c, so its
  // enter proves that the middle point is really visited.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.enter:a", "a.down", "a.exit", "a.drag", "b.enter:a", "b.exit",
                                             "c.enter:a", "a.up", "c.exit"}));
  // A stroke without points queues nothing, not even a press or a release.
  in.stroke({}, 3);
  EXPECT_EQ(in.pending_frames(), 0u);
}

TEST_F(PickingTest, PressedObjectThatGoesInactiveGetsNoMoreEvents) {
  ASSERT_TRUE(h.load_json(scene(R"({"name": "a", "components": [{"type": "BoxCollider2D"}, {"type": "Recorder"}]})")));
  h.step();
  in.press(px(0, 0));
  h.step();
  // Deactivated while pressed. The move and the release that follow would otherwise log a drag, an
  // up and a click; even the exit is left out.
  obj("a")->set_active(false);
  in.move_to(px(0.2f, 0));
  h.step();
  in.release();
  h.step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.enter:a", "a.down"}));
}

TEST_F(PickingTest, EventSystemGatesPointerEvents) {
  ASSERT_TRUE(h.load_json(scene(R"({"name": "a", "components": [{"type": "BoxCollider2D"}, {"type": "Recorder"}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]})")));
  h.step();
  // The gate is an event system that is present but inactive. The other scenes here have none at
  // all and still get their pointer events.
  obj("EventSystem")->set_active(false);
  in.tap(px(0, 0));
  // These steps use the tap up while the gate is shut. It is not replayed later: after reopening,
  // only the five entries of the second tap appear.
  h.step(2);
  EXPECT_TRUE(g_log.empty());
  obj("EventSystem")->set_active(true);
  in.tap(px(0, 0));
  h.step(2);
  EXPECT_EQ(g_log.size(), 5u);
}

// A piece dragged with the pointer across two cells tagged "Finish".
TEST_F(PickingTest, TriggerContactsWhileDraggedPieceCrossesTwoCells) {
  // Only the cells are triggers. One trigger in a pair is enough, and both objects are told.
  ASSERT_TRUE(h.load_json(scene(R"(
    {"name": "cell1", "tag": "Finish", "position": [0, 0],
     "components": [{"type": "BoxCollider2D", "size": [1, 1], "is_trigger": true}, {"type": "Recorder"}]},
    {"name": "cell2", "tag": "Finish", "position": [2, 0],
     "components": [{"type": "BoxCollider2D", "size": [1, 1], "is_trigger": true}, {"type": "Recorder"}]},
    {"name": "piece", "position": [-3, 0], "components": [{"type": "BoxCollider2D", "size": [0.5, 0.5]},
      {"type": "Recorder", "follow": true}]}
  )")));
  h.step();
  // Press 0.1 right of the piece's centre; the piece keeps that offset.
  in.drag(px(-2.9f, 0), px(4.1f, 0), 7);  // piece at x = -2, -1, 0, 1, 2, 3, 4
  std::vector<std::vector<std::string>> per_frame;
  // Frame 0 is the press, frames 1 to 7 put the piece at x = -3 + i, and frame 8 is the release.
  for (int i = 0; i < 9; ++i) {
    g_log.clear();
    h.step();
    std::vector<std::string> t;
    for (auto& s : g_log)
      if (s.find(".t") != std::string::npos) t.push_back(s);
    per_frame.push_back(t);
  }
  using V = std::vector<std::string>;
  EXPECT_EQ(per_frame[2], V{});  // x = -1: the edges are 0.25 apart
  EXPECT_EQ(per_frame[3], (V{"cell1.tenter:piece/Untagged", "piece.tenter:cell1/Finish"}));
  // At x = 1 the piece covers 0.75 to 1.25, clear of both cells, which end at 0.5 and begin at
  // 1.5. The first contact therefore ends a frame before the second begins.
  EXPECT_EQ(per_frame[4], (V{"cell1.texit:piece", "piece.texit:cell1"}));
  EXPECT_EQ(per_frame[5], (V{"cell2.tenter:piece/Untagged", "piece.tenter:cell2/Finish"}));
  EXPECT_EQ(per_frame[6], (V{"cell2.texit:piece", "piece.texit:cell2"}));
  // The pointer ends at 4.1 and the offset from the press is -0.1.
  EXPECT_FLOAT_EQ(obj("piece")->position().x, 4.0f);
}

// Contacts need shapes that share area: an L's notch, cells side by side,
// the corners of a turned box's bounding box and a shape scaled flat touch
// nothing; overlaps of any of them do.
TEST_F(PickingTest, TriggerContactsFollowTheShapes) {
  struct Case {
    const char* what;
    const char* other;  // the second collider, at the origin
    // z is not a depth: it is written into the scene as the rotation in degrees.
    Vec3 at;            // where it stands
    bool contact;
  };
  // The L: unit squares at (0,0), (1,0) and (0,1), lower-left corner at the origin.
  const char* kL = R"({"type": "PolygonCollider2D", "is_trigger": true,
    "points": [[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]]})";
  // The near misses are told from hits by the outlines. The first diamond reaches 0.71 from its
  // centre, so its left corner is at about (1.89, 1.9), within the L's bounding box but in its
  // notch. The second one's corner is at about (1.49, 0.9), inside the L. The last shape bends
  // around the L's corner at (2, 1) with a gap of 0.2 on both sides.
  const Case cases[] = {
      {"a cell in the L's notch", R"({"type": "BoxCollider2D", "size": [1, 1]})", {1.5f, 1.5f, 0}, false},
      {"a cell under the L", R"({"type": "BoxCollider2D", "size": [1, 1]})", {1.5f, 0.5f, 0}, true},
      {"a cell beside the L, edge to edge", R"({"type": "BoxCollider2D", "size": [1, 1]})", {2.5f, 0.5f, 0}, false},
      {"a cell a hair over the L's edge", R"({"type": "BoxCollider2D", "size": [1, 1]})", {2.45f, 0.5f, 0}, true},
      {"a small cell in the notch corner", R"({"type": "BoxCollider2D", "size": [0.5, 0.5]})", {1.3f, 1.3f, 0},
       false},
      {"a diamond whose box reaches the L", R"({"type": "BoxCollider2D", "size": [1, 1]})", {2.6f, 1.9f, 45},
       false},
      {"a diamond dipping into the L", R"({"type": "BoxCollider2D", "size": [1, 1]})", {2.2f, 0.9f, 45}, true},
      {"a concave shape against the L", R"({"type": "PolygonCollider2D",
        "points": [[0, 0], [1, 0], [1, -1], [2, -1], [2, 1], [0, 1]]})", {1.2f, 1.2f, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for every case, since the entries would otherwise pile up and the emptiness check
    // below would see those of an earlier case.
    g_log.clear();
    ASSERT_TRUE(h.load_json(scene(std::string(R"({"name": "piece", "components": [)") + kL +
                                  R"(, {"type": "Recorder"}]}, {"name": "cell", "position": [)" +
                                  std::to_string(c.at.x) + ", " + std::to_string(c.at.y) + R"(], "rotation": )" +
                                  std::to_string(c.at.z) + R"(, "components": [)" + c.other +
                                  R"(, {"type": "Recorder"}]})")));
    h.step(2);
    EXPECT_EQ(!g_log.empty(), c.contact);
    // Scaled flat, the cell touches nothing.
    obj("cell")->set_local_scale({0, 1, 1});
    h.step();
    // An exit may come only where there was an enter, so the cases without contact expect none.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "piece.texit:cell"), c.contact ? 1 : 0);
    // Every case reuses the names "piece" and "cell", so the old pair has to be gone before the
    // next scene is loaded and looked up by path.
    w.unload_all();
    h.step();
  }
}

TEST_F(PickingTest, APolygonIsPickedByItsOutline) {
  ASSERT_TRUE(h.load_json(scene(R"(
    {"name": "under", "position": [1.5, 1.5], "components": [{"type": "BoxCollider2D", "size": [1, 1]}]},
    {"name": "L", "position": [0, 0], "rotation": 90, "components": [{"type": "PolygonCollider2D",
      "points": [[0, 0], [2, 0], [2, 1], [1, 1], [1, 2], [0, 2]]}]}
  )")));
  // Turned a quarter: the L's squares at (-0.5, 0.5), (-0.5, 1.5), (-1.5, 0.5).
  EXPECT_EQ(picked(phys, {-0.5f, 1.5f}), "L");
  // A quarter turn takes (x, y) to (-y, x), so the notch's middle moves from (1.5, 1.5) to here.
  EXPECT_EQ(picked(phys, {-1.5f, 1.5f}), "-");  // the notch
  // No frame is run after the turn: the next pick must already see the new rotation.
  obj("L")->set_local_euler_angles({0, 0, 0});
  EXPECT_EQ(picked(phys, {1.5f, 1.5f}), "under");  // the notch, over the box beneath
  EXPECT_EQ(picked(phys, {1.0f, 0.5f}), "L");
  // A corner of the L and of the box beneath as well. The L comes later in draw order, so it is
  // the one in front.
  EXPECT_EQ(picked(phys, {2.0f, 1.0f}), "L");  // on the edge
}

TEST_F(PickingTest, TweenMovedObjectMakesContactsAndDisableEndsThem) {
  ASSERT_TRUE(h.load_json(scene(R"(
    {"name": "slot", "tag": "Finish", "components": [{"type": "BoxCollider2D", "size": [1, 1], "is_trigger": true},
      {"type": "Recorder"}]},
    {"name": "item", "position": [-3, 0], "components": [{"type": "BoxCollider2D", "size": [1, 1]}, {"type": "Recorder"}]}
  )")));
  h.step();
  w.service<Tweens>().move(obj("item"), {0, 0, 0}, 0.5f);
  h.run_seconds(0.5f);
  // The shapes overlap for many frames as the item slides in, but the enter is logged once for
  // each side.
  EXPECT_EQ(g_log, (std::vector<std::string>{"slot.tenter:item/Untagged", "item.tenter:slot/Finish"}));
  g_log.clear();
  // Resting in contact logs nothing further.
  h.step(3);
  EXPECT_TRUE(g_log.empty());
  // Switching off just the collider ends the contact, and both objects still hear of it, the slot
  // included.
  obj("slot")->get_component<Collider2D>()->set_enabled(false);
  h.step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"slot.texit:item", "item.texit:slot"}));
  g_log.clear();
  obj("slot")->get_component<Collider2D>()->set_enabled(true);
  h.step();
  w.destroy(obj("slot"));
  h.step(2);
  // Only the enters from switching the collider back on are logged: destroying the slot sends no
  // exit to either side, unlike disabling its collider.
  EXPECT_EQ(g_log, (std::vector<std::string>{"slot.tenter:item/Untagged", "item.tenter:slot/Finish"}));
}

TEST_F(PickingTest, ContactsFollowAColliderMovedWithItsParent) {
  ASSERT_TRUE(h.load_json(scene(R"(
    {"name": "slot", "components": [{"type": "BoxCollider2D", "size": [1, 1], "is_trigger": true}, {"type": "Recorder"}]},
    {"name": "tray", "position": [-3, 0], "children": [{"name": "item", "components": [
      {"type": "BoxCollider2D", "size": [1, 1]}, {"type": "Recorder"}]}]}
  )")));
  h.step(2);
  EXPECT_TRUE(g_log.empty());
  // The item's own transform is untouched; the contact has to follow from its parent's move alone.
  obj("tray")->set_local_position({0, 0, 0});
  h.step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"slot.tenter:item/Untagged", "item.tenter:slot/Untagged"}));
  g_log.clear();
  // The object stays where it is and only its shape moves, now covering x from 2.5 to 3.5, so the
  // contact ends.
  obj("tray/item")->get_component<BoxCollider2D>()->offset = {3, 0};
  h.step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"slot.texit:item", "item.texit:slot"}));
}

TEST_F(PickingTest, InputStatesKeysAxesAndCursor) {
  h.step();
  in.press(px(0, 0));
  h.step();
  EXPECT_TRUE(in.pointer_down());
  EXPECT_TRUE(in.pointer_held());
  EXPECT_EQ(in.pointer_position(), (Vec2{640, 320}));
  in.move_to({660, 310});
  h.step();
  // "Down" lasts for the one frame of the press, while "held" goes on until the release.
  EXPECT_FALSE(in.pointer_down());
  // The axes give the movement since the last frame at a tenth per pixel: 20 pixels right is 2,
  // and 10 down is -1.
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(in.axis("Mouse Y"), -1.0f);
  // An unknown axis reads as zero and logs an error instead of stopping the program.
  EXPECT_EQ(in.axis("Wheel"), 0.0f);
  EXPECT_TRUE(log::contains("unknown axis \"Wheel\"", LogLevel::Error));
  in.release();
  h.step();
  EXPECT_TRUE(in.pointer_up());
  EXPECT_FALSE(in.pointer_held());
  EXPECT_EQ(in.axis("Mouse X"), 0.0f);
  h.step();
  // "Up" lasts for one frame too.
  EXPECT_FALSE(in.pointer_up());

  in.press_key(Key::Left);
  // Two keys pressed before the same step both go down in that frame; keys are not spread over
  // frames.
  in.press_key(Key::Back);
  h.step();
  EXPECT_TRUE(in.key_down(Key::Left));
  EXPECT_TRUE(in.key_down(Key::Back));
  h.step();
  EXPECT_FALSE(in.key_down(Key::Left));
  EXPECT_TRUE(in.key_held(Key::Left));
  in.release_key(Key::Left);
  h.step();
  EXPECT_TRUE(in.key_up(Key::Left));
  EXPECT_FALSE(in.key_held(Key::Left));
  Key k;
  // The key comes back through the second argument, and the result tells whether the name was
  // known.
  EXPECT_TRUE(parse_key("Space", k));
  EXPECT_EQ(k, Key::Space);

  in.set_cursor("hand", {4, 4});
  EXPECT_EQ(in.cursor_image(), "hand");
  EXPECT_EQ(in.cursor_changes(), 1);
}

// The desktop program feeds ScreenInput between frames; Input reads it.
TEST_F(PickingTest, InputReadsTheDesktopFeed) {
  ASSERT_TRUE(h.load_json(scene(R"({"name": "a", "components": [{"type": "BoxCollider2D"}, {"type": "Recorder"}]})")));
  auto& feed = w.service<ScreenInput>();
  h.step();
  // Reports carry the state of the button, not a change: the second argument is whether it is down
  // now. Input works out press, hold and release from one frame to the next.
  feed.feed_pointer(px(0, 0), true);
  feed.feed_key("back", true);
  h.step();
  EXPECT_TRUE(in.pointer_down());
  EXPECT_TRUE(in.key_down(Key::Back));
  feed.feed_pointer(px(0.1f, 0), true);
  feed.feed_key("back", false);
  h.step();
  EXPECT_TRUE(in.pointer_held());
  EXPECT_TRUE(in.key_up(Key::Back));
  // 0.1 world units are 10 pixels, which the axis gives as 1.
  EXPECT_FLOAT_EQ(in.axis("Mouse X"), 1.0f);
  feed.feed_pointer(px(0.1f, 0), false);
  h.step();
  EXPECT_TRUE(in.pointer_up());
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.enter:a", "a.down", "a.drag", "a.up", "a.click", "a.exit"}));
  g_log.clear();
  in.tap(px(0, 0));  // scripted input still works beside the feed
  h.step(2);
  EXPECT_EQ(g_log.size(), 5u);
}

// Reports fed faster than frames run: each press and release gets a frame of
// its own, at the place it was made.
TEST_F(PickingTest, TheDesktopFeedKeepsEachPressInItsOwnFrame) {
  ASSERT_TRUE(h.load_json(scene(R"({"name": "a", "components": [{"type": "BoxCollider2D"}, {"type": "Recorder"}]})")));
  auto& feed = w.service<ScreenInput>();
  h.step();
  // Pressed on the object, then moved off it before the frame ran.
  feed.feed_pointer(px(0, 0), true);
  feed.feed_pointer(px(2, 0), true);
  feed.feed_pointer(px(3, 0), true);
  h.step();
  EXPECT_TRUE(in.pointer_down());
  // The press keeps the place it was made at, although two later positions were already waiting;
  // taking the newest one would press beside the object.
  EXPECT_EQ(in.pointer_position(), px(0, 0));
  h.step();
  EXPECT_TRUE(in.pointer_held());
  // Moves that don't change the button share one frame, so (2, 0) is passed over and the last
  // position counts.
  EXPECT_EQ(in.pointer_position(), px(3, 0));
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.enter:a", "a.down", "a.exit", "a.drag"}));
  feed.feed_pointer(px(3, 0), false);
  h.step();
  EXPECT_TRUE(in.pointer_up());
  g_log.clear();
  // A whole tap, and a second one, between two frames: four frames, one click each.
  for (bool down : {true, false, true, false}) feed.feed_pointer(px(0, 0), down);
  std::vector<std::pair<bool, bool>> seen;
  for (int i = 0; i < 4; ++i) {
    h.step();
    seen.push_back({in.pointer_down(), in.pointer_up()});
  }
  // Each pair is (down, up). Merging reports here would lose a whole tap, so every change of the
  // button takes its own frame.
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}, {true, false}, {false, true}}));
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.click"), 2);
  // A flood of reports between two frames waits in a bounded queue.
  for (int i = 0; i < 1000; ++i) feed.feed_pointer(px(0, 0), i % 2 == 0);
  EXPECT_EQ(feed.pending_pointer(), ScreenInput::kMaxPendingPointer);
  h.step(100);
  EXPECT_EQ(feed.pending_pointer(), 0u);
  // Whatever the full queue gives up, the final state must get through, or the pointer would stay
  // held after the real button was let go.
  EXPECT_FALSE(in.pointer_held());  // the last report was a release
}

// The reference frame: orthographic size 3.2 x height / 640.
TEST_F(PickingTest, CameraConversionsAtTwoScreenSizes) {
  struct Case {
    int w, h;
    // z is the distance ahead of the camera, which stands at z = -10: 0 gives world z = -10, and
    // 10 gives the z = 0 plane.
    Vec3 screen;
    Vec3 world;
  };
  const std::vector<Case> cases = {
      {1280, 640, {0, 0, 0}, {-6.4f, -3.2f, -10}},
      {1280, 640, {640, 320, 10}, {0, 0, 0}},
      {1280, 640, {1280, 640, 0}, {6.4f, 3.2f, -10}},
      {1920, 1080, {0, 0, 0}, {-9.6f, -5.4f, -10}},
      {1920, 1080, {960, 540, 10}, {0, 0, 0}},
      {1920, 1080, {1920, 1080, 0}, {9.6f, 5.4f, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // A separate instance for each case, because the screen size is given at construction.
    Headless hh(c.w, c.h);
    GameObject& camo = hh.world().create_object("cam");
    camo.set_local_position({0, 0, -10});
    auto* cam = camo.add_component<Camera>();
    // Keeps 100 pixels to a world unit at any height: 1080 gives a half height of 5.4, and the
    // 1920 pixel width makes the half width 9.6.
    cam->orthographic_size = 3.2f * static_cast<float>(c.h) / 640.0f;
    Vec3 wp = cam->screen_to_world(c.screen);
    EXPECT_NEAR(wp.x, c.world.x, 1e-4f);
    EXPECT_NEAR(wp.y, c.world.y, 1e-4f);
    EXPECT_NEAR(wp.z, c.world.z, 1e-4f);
    Vec3 sp = cam->world_to_screen(c.world);
    EXPECT_NEAR(sp.x, c.screen.x, 1e-2f);
    EXPECT_NEAR(sp.y, c.screen.y, 1e-2f);
    Vec3 vp = cam->world_to_viewport(c.world);
    EXPECT_NEAR(vp.x, c.screen.x / static_cast<float>(c.w), 1e-5f);
    // The ray through the point cuts the z = 0 plane at the world point.
    Ray r = cam->screen_point_to_ray(c.screen);
    float enter = 0;
    // The plane's normal points back at the camera. The rays run straight along z, so `enter` is
    // 10 for the corners as well as the centre.
    ASSERT_TRUE(Plane({0, 0, -1}, {0, 0, 0}).raycast(r, enter));
    EXPECT_NEAR(r.point_at(enter).x, c.world.x, 1e-4f);
    EXPECT_NEAR(enter, 10.0f, 1e-4f);
  }
}

// The main camera is the first live one tagged "MainCamera" in tree order,
// else the first live one; cameras that are switched off, hidden or
// destroyed drop out, and come back in their tree place, whatever the order
// they were enabled in.
TEST_F(PickingTest, MainCameraAmongLiveCamerasInTreeOrder) {
  GameObject& views = w.create_object("views");
  GameObject& a = w.create_object("a", &views);
  GameObject& b = w.create_object("b", &views);
  GameObject& c = w.create_object("c");
  // Makes the cameras go live in the order a, c, b, so that "abc" below can't come from the order
  // of enabling.
  b.set_active(false);  // b's camera goes live after c's
  Camera* ca = a.add_component<Camera>();
  Camera* cb = b.add_component<Camera>();
  Camera* cc = c.add_component<Camera>();
  b.set_active(true);
  auto live = [&] {
    std::string out;
    for (Camera* cam : Camera::all_live(w)) out += cam->game_object().name();
    return out;
  };
  EXPECT_EQ(live(), "abc");
  // Nothing is tagged yet, so the first in the tree is taken.
  EXPECT_EQ(Camera::main(), ca);
  c.set_tag("MainCamera");
  EXPECT_EQ(Camera::main(), cc);
  b.set_tag("MainCamera");
  // Both b and c are tagged now, and b comes earlier in the tree.
  EXPECT_EQ(Camera::main(), cb);
  cb->set_enabled(false);
  EXPECT_EQ(live(), "ac");
  EXPECT_EQ(Camera::main(), cc);
  views.set_active(false);
  EXPECT_EQ(live(), "c");
  // No step is run in between, so the camera has to leave the live list at once. With views hidden
  // as well, no main camera remains.
  w.destroy_immediate(&c);
  EXPECT_EQ(Camera::main(), nullptr);
  // Enabled under a hidden parent, the camera is not live until `views` is shown on the next line.
  cb->set_enabled(true);
  views.set_active(true);
  EXPECT_EQ(live(), "ab");
  EXPECT_EQ(Camera::main(), cb);
}

TEST_F(PickingTest, CameraRayHitsNearest3DBox) {
  ASSERT_TRUE(h.load_json(scene(R"(
    {"name": "far", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "Recorder"}]},
    {"name": "drum", "position": [0, 0, 0], "rotation": [0, 45, 0],
     "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Recorder"}]}
  )")));
  h.step();
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  RaycastHit hit = w.service<Physics3D>().raycast_from(*cam, px(0, 0));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->name(), "drum");
  // The unit cube turned 45 degrees points an edge at the camera, 0.7071 in front of its centre.
  // Its bounding box is no closer, but an unturned cube would give 9.5.
  EXPECT_NEAR(hit.distance, 10.0f - 0.7071f, 1e-3f);
  // x = 0.8 is beyond the drum's half width of 0.7071 but within the far box's 1, so the ray meets
  // only the far one.
  EXPECT_EQ(w.service<Physics3D>().raycast_all(cam->screen_point_to_ray({px(0.8f, 0).x, 320, 0})).size(), 1u);
  in.tap(px(0, 0));
  h.step(2);
  // Pointer events reach 3D colliders through the same hooks, and only the nearest one gets them:
  // "far" has a Recorder too and stays silent.
  EXPECT_EQ(g_log, (std::vector<std::string>{"drum.enter:drum", "drum.down", "drum.up", "drum.click", "drum.exit"}));
}

}  // namespace
}  // namespace er
