// The 3D lamp drum on a small level (the press rule, the drum's turn and
// the facing bricks, refusals, the skip, hiding mid-press, the solved drum)
// and in its own view scene, solved by its twelve presses through the
// camera's ray.
#include <gtest/gtest.h>

#include <cmath>

#include "level/hub/property.h"
#include "platform/draw/mesh.h"
#include "puzzles/lamp_drum/lamp_drum.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/lamp_drum_presses.h"

namespace er::test {
namespace {

constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";
class LampDrum : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_lamp_drum_components();
    h.set_dt(1.0f / 30.0f);
  }
  void open() {
    ASSERT_TRUE(load_level(view_board("Rotate_3D_Puzzle")));
    open_view(1);
    find("Canvas/Menu/skip")->set_active(true);
  }
  Color lamp_color(int i) const { return play.bulb(i)->get_component<MeshRenderer>()->material.color; }
  DrumPlay play{h, kBoard};
};

// A release that turned the panel by more than a degree presses nothing;
// up to a degree presses the lamp under the pointer.
TEST_F(LampDrum, OnlyAReleaseThatBarelyTurnedPresses) {
  for (auto [pixels, presses] : {std::pair{0.0f, true}, {1.0f, true}, {2.0f, false}}) {
    SCOPED_TRACE(pixels);
    fresh();
    open();
    const Vec2 at = play.screen(play.bulb(1));
    h.world().service<Input>().drag(at, at + Vec2{pixels, 0}, 1);
    h.step(3);
    EXPECT_EQ(Global::mouse_enabled, !presses);  // a press takes input until its check
    run(0.6f);
    EXPECT_EQ(play.in(1), presses);
  }
}

// The first press moves lamp 1 and brick 1 in, turns the drum an eighth and
// lights the lamp; lamp 8 then faces brick 1, and a press there is refused.
TEST_F(LampDrum, APressTurnsTheDrumAndTheFacingBricksFollow) {
  open();
  Rotate_3D_Puzzle* d = play.drum();
  play.press(1);
  EXPECT_TRUE(play.in(1));
  EXPECT_TRUE(play.brick_in(1));
  EXPECT_EQ(lamp_color(1), d->glow_lamp.color);
  EXPECT_EQ(lamp_color(2), d->normal_lamp.color);
  EXPECT_NEAR(play.board()->find("panel/bricks")->local_euler_angles().y, 315.0f, 0.01f);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(d->brick_entry_arr[static_cast<std::size_t>(i)], i % 8 + 1) << i;
  EXPECT_TRUE(Global::mouse_enabled);

  play.turn_to(8);
  play.press(8);
  EXPECT_FALSE(play.in(8));
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_EQ(d->brick_rot_cnt, 2);

  // Lamp 1 in, its facing brick 2 out: refused too; lamp 2 with brick 3 goes in.
  play.turn_to(1);
  play.press(1);
  EXPECT_TRUE(play.in(1));
  play.turn_to(2);
  play.press(2);
  EXPECT_TRUE(play.in(2));
  EXPECT_TRUE(play.brick_in(3));
  // Lamp 1 and brick 3 (its facing brick now) are both in: back out together, the lamp unlit at once.
  play.turn_to(1);
  Input& input = h.world().service<Input>();
  input.tap(play.screen(play.bulb(1)));
  h.step(3);
  EXPECT_EQ(lamp_color(1), d->normal_lamp.color);
  run(0.6f);
  EXPECT_FALSE(play.in(1));
  EXPECT_FALSE(play.brick_in(3));
  EXPECT_EQ(d->brick_rot_cnt, 4);
}

// The skip: refused without coins, else it solves whatever the lamps; the
// view stays open, input returns after 5 s and the panel turns no more.
TEST_F(LampDrum, SkipSolvesInPlaceAndTheDrumStaysSolved) {
  open();
  refused_then_paid_skip([] { EXPECT_FALSE(Global::code_arr[1]); }, [] { log::clear(); });
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_TRUE(play.board()->find("panel")->get_component<Animation>()->is_playing());
  run(4.5f);
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.6f);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(view(1)->active_self());
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
  const float y = play.drum()->yRotation;
  h.world().service<Input>().drag({200, 200}, {300, 200}, 3);
  h.step(5);
  EXPECT_EQ(play.drum()->yRotation, y);
  // Closed and opened again, it shows as solved.
  close_view();
  open_view(1);
  EXPECT_TRUE(play.board()->find("object")->active_self());
  EXPECT_FALSE(play.board()->find("panel")->active_self());
}

// The opening leaves the test overlay alone. Any object that carries a
// Property and is no lamp skips: under a release through the camera's ray,
// or under a press through the 2D ray.
TEST_F(LampDrum, TheOpeningLeavesTheTestOverlayAndAnyOtherPropertySkips) {
  for (const char* tag : {"tag3d", "tag2d"}) {
    SCOPED_TRACE(tag);
    fresh();
    Json board = view_board("Rotate_3D_Puzzle");
    auto tag_at = [](const char* name, int x, Json collider) {
      return Json{{"name", name},
                  {"position", {x, 200, 0}},
                  {"components", {{{"type", "Property"}, {"id", "tag"}}, collider}}};
    };
    board["children"].push_back(tag_at("tag3d", -450, {{"type", "BoxCollider"}, {"size", {80, 80, 80}}}));
    board["children"].push_back(tag_at("tag2d", 450, {{"type", "BoxCollider2D"}, {"size", {80, 80}}}));
    Json doc = level_doc({board});
    doc["objects"][1]["children"].push_back({{"name", "testing"}});
    doc["objects"][1]["components"][0]["testing_mc"] = "Canvas/testing";
    ASSERT_TRUE(load_doc(doc));
    open_view(1);
    EXPECT_TRUE(find("Canvas/testing")->active_self());  // no Global.test_fun
    log::clear();
    tap(play.board()->find_child(tag));
    EXPECT_EQ(log::count("skip"), 1u);
    EXPECT_TRUE(Global::code_arr[1]);
    EXPECT_EQ(log::count("sucesss"), 1u);
  }
}

// Closed mid-press, the drum is back at its start, input back; covered by an
// item close-up, it keeps everything.
TEST_F(LampDrum, HidingMidPressResetsUnlessCovered) {
  open();
  play.press(1);
  Input& input = h.world().service<Input>();
  input.tap(play.screen(play.bulb(3)));
  h.step(3);
  cover();
  uncover();
  run(0.6f);
  EXPECT_TRUE(play.in(3));
  EXPECT_EQ(play.drum()->brick_rot_cnt, 3);

  play.turn_to(5);
  input.tap(play.screen(play.bulb(5)));
  h.step(3);  // mid-move
  close_view();
  open_view(1);
  run(0.6f);
  Rotate_3D_Puzzle* d = play.drum();
  for (int i = 1; i <= 8; ++i) {
    EXPECT_FALSE(play.in(i)) << i;
    EXPECT_FALSE(play.brick_in(i)) << i;
  }
  EXPECT_EQ(d->brick_rot_cnt, 1);
  EXPECT_NEAR(play.board()->find("panel/bricks")->local_euler_angles().y, 0.0f, 0.01f);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(d->mclip1);
  play.turn_to(2);
  play.press(2);
  EXPECT_TRUE(play.in(2));
}

// Rotate_Y turns any object by horizontal drags, with no gate and no goal.
TEST(RotateY, HorizontalDragsTurnItsObject) {
  register_lamp_drum_components();
  log::clear();
  Headless h(1280, 640, 1.0f / 30.0f);
  ASSERT_TRUE(h.load_json(R"({"objects": [
    {"name": "cam", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographic_size": 3.2}]},
    {"name": "globe", "components": [{"type": "Rotate_Y"}]}]})"));
  h.step();
  h.world().service<Input>().drag({100, 100}, {130, 140}, 3);  // 3 units of "Mouse X" over 0.1 s
  h.step(5);
  EXPECT_NEAR(h.world().find_path("globe")->euler_angles().y, 335.0f, 0.01f);
  EXPECT_TRUE(log::contains("Mouse Down Angle: 0, Mouse Up Angle: -25"));
}

using LampDrumView = KindView<register_lamp_drum_components>;

TEST_F(LampDrumView, SolvedByTwelvePressesAndLeftOpen) {
  open_copy("Rotate_3D_Puzzle");
  ASSERT_NE(board_as<Rotate_3D_Puzzle>(), nullptr);
  DrumPlay p(h, kBoard);
  // Each press turns the drum an eighth further, -45 degrees.
  for (int k = 1; k <= 12; ++k) {
    const int lamp = lamp_drum_presses()[static_cast<std::size_t>(k - 1)];
    SCOPED_TRACE(lamp);
    p.turn_to(lamp);
    const bool was = p.in(lamp);
    p.press(lamp);
    ASSERT_NE(p.in(lamp), was);
    const float drum = p.board()->find("panel/bricks")->local_euler_angles().y;
    EXPECT_NEAR(std::remainder(drum + 45.0f * static_cast<float>(k), 360.0f), 0.0f, 0.01f) << "press " << k;
  }
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_TRUE(shown(view(1)));
  h.run_seconds(5.1f);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(shown(view(1)));
  auto rec = read_record(copy_);
  ASSERT_TRUE(rec.has_value());
  EXPECT_TRUE(rec->code_arr[1]);
  for (const LogLine& l : log::lines())
    if (l.level != LogLevel::Info) ADD_FAILURE() << l.text;
}

}  // namespace
}  // namespace er::test
