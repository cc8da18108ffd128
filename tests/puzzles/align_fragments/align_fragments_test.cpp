// The rotate-to-align fragments on a small level (the release test, the
// skip, hiding mid-drag and mid-turn, upright fragments) and in its own view
// scene, solved by a drag back to zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/motion/physics3d.h"
#include "puzzles/align_fragments/align_fragments.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/align_fragments_drags.h"

namespace er::test {
namespace {

constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";

Json piece_doc() {
  Json frags = Json::array();
  for (int i = 0; i < 3; ++i)
    frags.push_back({{"name", "f" + std::to_string(i + 1)},
                     {"position", {(i - 1) * 100, 0, 0}},
                     {"components", {{{"type", "SpriteRenderer"}, {"sprite", "tile_light"}}}}});
  return {{"name", "board"},
          {"components",
           {{{"type", "PolyRotatePiece"}, {"minZ", -50}, {"maxZ", 50}, {"saw_another_hint", 5}},
            {{"type", "BoxCollider"}, {"size", {300, 100, 100}}}}},
          {"children", frags}};
}

class AlignFragments : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_align_fragments_components();
    h.set_dt(1.0f / 30.0f);
  }
  void open() {
    ASSERT_TRUE(load_level(piece_doc()));
    open_view(1);
    piece = find(kBoard);
    board = piece->get_component<PolyRotatePiece>();
  }
  Vec2 screen_of(const GameObject* o) const {
    const Vec3 s = Camera::main()->world_to_screen(o->position());
    return {s.x, s.y};
  }
  // A press on the piece, moved by (dx, dy) pixels, released.
  void drag_piece(Vec2 by, int frames = 5) {
    const Vec2 at = screen_of(piece);
    h.world().service<Input>().drag(at, at + by, frames);
    h.step(frames + 3);
  }
  bool collider_on() const { return piece->get_component<BoxCollider>()->enabled(); }

  GameObject* piece = nullptr;
  PolyRotatePiece* board = nullptr;
};

TEST_F(AlignFragments, ScrambledAtStartWithFragmentsUpright) {
  // The upright holder a level scene places itself, under its own name.
  auto held = component_registry().create("Auto_Rotate_G3_L10");
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->own_class_desc().is_a(PolyPiece::class_desc()));
  open();
  const Vec3 e = piece->local_euler_angles();
  for (float a : {e.x, e.y, e.z}) EXPECT_FALSE(std::fabs(a) < 1 || std::fabs(a - 360) < 1) << a;
  drag_piece({40, 25});
  for (int i = 1; i <= 3; ++i) {
    GameObject* f = piece->find_child("f" + std::to_string(i));
    EXPECT_GE(f->local_position().z, -50.0f);
    EXPECT_LE(f->local_position().z, 50.0f);
    const Vec3 fe = f->euler_angles();
    EXPECT_NEAR(fe.x + fe.y + fe.z, 0.0f, 1e-3f) << "fragment " << i << " turned in the world";
  }
  EXPECT_FALSE(Global::code_arr[1]);
}

// The release test on the piece's pose; the z angle never counts.
TEST_F(AlignFragments, ReleaseTestOnThePose) {
  struct Case {
    Vec3 pose;
    bool solves;
    bool passes_x;
  };
  for (const Case& c : {Case{{1.4f, 359, 0}, true, true}, Case{{0, 0, 137}, true, true},
                        Case{{1.6f, 0, 0}, false, false}, Case{{0, 2, 0}, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.pose.x << "," << c.pose.y << "," << c.pose.z);
    fresh();
    open();
    log::clear();
    piece->set_local_euler_angles(c.pose);
    drag_piece({0, 0}, 1);  // a tap on the piece: press and release without moving
    EXPECT_EQ(log::count("...Condition.."), 1u);
    EXPECT_EQ(log::contains("success111"), c.passes_x);
    EXPECT_EQ(log::contains("Failed"), c.passes_x && !c.solves);
    EXPECT_EQ(Global::code_arr[1], c.solves);
    if (!c.solves) continue;
    EXPECT_TRUE(Global::seen_arr[5]);
    EXPECT_FALSE(collider_on());
    run(0.6f);
    EXPECT_GT(std::fabs(piece->local_rotation().w), 0.9999f);  // turned home
    EXPECT_TRUE(view(1)->active_self());
    run(0.5f);
    ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
    EXPECT_FALSE(played("Dooropen_snd"));
  }
}

// A tap on "skip" or on any object that carries a Property skips: at once,
// without coins, whatever the pose; a second tap before the close succeeds
// no more.
TEST_F(AlignFragments, SkipSolvesAtOnceAndOnlyOnce) {
  for (const char* by : {"Canvas/Menu/skip", "Canvas/tag"}) {
    SCOPED_TRACE(by);
    fresh();
    Json doc = level_doc({piece_doc()});
    doc["objects"][1]["children"].push_back(
        {{"name", "tag"},
         {"position", {400, 200, 0}},
         {"components", {{{"type", "Property"}, {"id", "tag"}}, {{"type", "BoxCollider2D"}, {"size", {80, 80}}}}}});
    ASSERT_TRUE(load_doc(doc));
    open_view(1);
    piece = find(kBoard);
    Global::Coin = 0;
    log::clear();
    find("Canvas/Menu/skip")->set_active(true);
    tap(find("Canvas/Zoom_Touch"));  // no collider: nothing
    EXPECT_FALSE(Global::code_arr[1]);
    tap(by);
    EXPECT_TRUE(Global::code_arr[1]);
    run(0.3f);
    tap(by);
    run(1.0f);
    EXPECT_EQ(log::count("sucesss"), 1u);
    EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
    const Vec3 e = piece->local_euler_angles();
    EXPECT_NEAR(std::fmod(e.x + 0.5f, 360.0f), 0.5f, 0.5f);
    EXPECT_NEAR(std::fmod(e.y + 0.5f, 360.0f), 0.5f, 0.5f);
  }
}

// A close mid-drag ends the drag without a test and scrambles anew (50 to
// 100 degrees), the collider on; an item close-up over it keeps the pose.
TEST_F(AlignFragments, HidingMidDragRescramblesUnlessCovered) {
  open();
  piece->set_local_euler_angles({0, 0, 0});
  Input& in = h.world().service<Input>();
  in.press(screen_of(piece));
  h.step();
  in.move_to(screen_of(piece) + Vec2{1, 0});
  h.step();
  const Quat held = piece->local_rotation();
  cover();
  in.release();
  h.step();
  uncover();
  EXPECT_EQ(piece->local_rotation().w, held.w);
  EXPECT_FALSE(log::contains("...Condition.."));
  close_view();
  const Vec3 e = piece->local_euler_angles();
  for (float a : {e.x, e.y, e.z}) {
    EXPECT_GE(a, 49.9f);
    EXPECT_LE(a, 100.1f);
  }
  EXPECT_TRUE(collider_on());
  EXPECT_FALSE(Global::code_arr[1]);
}

using AlignFragmentsView = KindView<register_align_fragments_components>;

// From the scramble it started with, drags about the vertical, then about
// the horizontal, turn the piece's face back to the camera; the release that
// brings it home solves the view.
TEST_F(AlignFragmentsView, SolvedByDragsFromItsScramble) {
  open_copy("PolyRotatePiece");
  GameObject* piece = board();
  ASSERT_NE(board_as<PolyRotatePiece>(), nullptr);
  ASSERT_EQ(piece->child_count(), 6u);
  const Vec3 start = piece->local_euler_angles();
  for (float a : {start.x, start.y}) EXPECT_TRUE(a >= 50 && a <= 300) << a;
  const Vec3 s = Camera::main()->world_to_screen(piece->position());
  auto drag = [&](Vec2 by) {
    h.world().service<Input>().drag({s.x, s.y}, {s.x + by.x, s.y + by.y}, 5);
    h.step(8);
  };
  std::vector<float> rates;
  align_fragments_drags(*piece, drag, [] { return Global::code_arr[1]; }, rates);
  ASSERT_EQ(rates.size(), 2u);
  for (float per_pixel : rates) EXPECT_NEAR(std::fabs(per_pixel), 0.2f, 0.02f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  h.run_seconds(0.7f);  // the turn home, before the view closes 1 s after success
  expect_solved_and_handed_over(false);
}

}  // namespace
}  // namespace er::test
