// Wave matching on a small level (steps per turning frame, the angle's jump,
// the height bounds, the wrap, the release test, one success per board,
// hiding mid-drag) and in its own view scene, solved by its two knobs.
#include <gtest/gtest.h>

#include <cmath>

#include "level/hub/property.h"
#include "puzzles/wave_match/wave_match.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"
#include "tests/support/wave_match_knobs.h"

namespace er::test {
namespace {

constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";

class WaveMatch : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_wave_match_components();
    h.set_dt(1.0f / 30.0f);
  }
  void open() {
    ASSERT_TRUE(load_level(view_board("WavePuzzle_G3_L19")));
    open_view(1);
    log::clear();
  }
  void place(float x, float height) {
    GameObject* r = play.ray();
    r->set_local_position({x, r->local_position().y, 0});
    r->set_local_scale({1, height, 1});
  }
  WaveKnobPlay play{h, kBoard};
};

// One step for each frame whose angle changed, its way by the angle's sign;
// crossing the line to the right of the knob jumps by 360, one step back.
TEST_F(WaveMatch, OneStepPerTurningFrame) {
  open();
  const float x0 = play.ray()->local_position().x;
  play.circle(1, 120, 240, 10);  // left of the knob, upwards round it: the angle rises
  const auto fwd = log::count("forward"), rev = log::count("reverse");
  EXPECT_GE(rev, 10u);
  EXPECT_LE(fwd, 1u);  // the first frame's angle against the last drag's
  EXPECT_NEAR(play.ray()->local_position().x, x0 + 0.04f * (static_cast<float>(rev) - static_cast<float>(fwd)), 1e-4f);
  EXPECT_NEAR(play.knob(1)->game_object().get_component<Property>()->rot_val, 3.0f * (static_cast<float>(rev) - static_cast<float>(fwd)), 1e-4f);
  EXPECT_NEAR(play.knob(1)->Wheel->euler_angles().z,
              std::fmod(3.0f * (static_cast<float>(rev) - static_cast<float>(fwd)) + 360.0f, 360.0f), 1e-3f);

  log::clear();
  play.circle(1, -20, 20, 4);  // through the right of the knob: one "forward" at the jump
  EXPECT_EQ(log::count("forward"), 1u);
  EXPECT_GE(log::count("reverse"), 3u);
}

TEST_F(WaveMatch, HeightStopsAtItsBoundsAndTheWaveWraps) {
  open();
  for (auto [start, from, to, want] : {std::tuple{1.49f, 120.0f, 240.0f, 1.5f}, {0.51f, 240.0f, 120.0f, 0.5f}}) {
    place(0, start);
    const float wheel = play.knob(2)->Wheel->euler_angles().z;
    play.circle(2, from, to, 6);
    EXPECT_NEAR(play.ray()->local_scale().y, want, 1e-4f);
    EXPECT_NE(play.knob(2)->Wheel->euler_angles().z, wheel);  // the wheel still turns
  }
  for (auto [x, want] : {std::pair{8.0f, -8.0f}, {-8.04f, 7.96f}, {7.9f, 7.9f}, {-8.0f, -8.0f}}) {
    place(x, 1);
    h.step();
    EXPECT_NEAR(play.ray()->local_position().x, want, 1e-4f) << x;
  }
}

// A release (a tap included) tests height, then the first segment's world x.
TEST_F(WaveMatch, ReleaseTestSolvesOnceForTheBoard) {
  struct Case {
    float x, height;
    bool height_ok, solves;
  };
  for (const Case& c : {Case{0.03f, 0.97f, true, true}, Case{-0.97f, 1.03f, true, true}, Case{0.0f, 1.04f, false, false},
                        Case{0.1f, 1.0f, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.height);
    fresh();
    open();
    // The first segment sits at the wave's own x; the board at world x 0.
    place(c.x, c.height);
    const double t0 = h.world().time().time;
    play.tap(2);
    EXPECT_EQ(log::contains("stage1111111_cleared"), c.height_ok);
    EXPECT_EQ(log::contains("stage222222222_cleared"), c.solves);
    EXPECT_EQ(Global::code_arr[1], c.solves);
    EXPECT_FALSE(play.knob(2)->isRotating);
    if (!c.solves) continue;
    EXPECT_TRUE(Global::seen_arr[17]);
    ASSERT_TRUE(saved().has_value());
    EXPECT_TRUE(saved()->code_arr[1] && saved()->seen_arr[17]);  // saved together at the solve
    EXPECT_FALSE(Global::mouse_enabled);
    run(1);
    play.tap(1);  // the other knob, within the delay: no second success
    run(3.1f);
    EXPECT_EQ(log::count("sucesss"), 1u);
    ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
    EXPECT_NEAR(FakeZoomTouch::calls[0].time - t0, 4.0, 0.15);
    EXPECT_TRUE(played("Dooropen_snd"));
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_NEAR(play.part("Final_Effect")->local_scale().x, 0.553f, 1e-4f);
  }
}

// Hidden mid-drag, a knob forgets its turn and its drag; the wave goes back
// to its start unless an item close-up covers the view.
TEST_F(WaveMatch, HidingMidDragResetsUnlessCovered) {
  open();
  const Vec3 start = play.ray()->local_position();
  const Vec3 c = Camera::main()->world_to_screen(play.part("b1")->position());
  Input& in = h.world().service<Input>();
  in.press({c.x - 30, c.y});
  h.step();
  in.move_to({c.x - 30, c.y + 20});
  h.step();
  ASSERT_TRUE(play.knob(1)->isRotating);
  const float moved = play.ray()->local_position().x;
  ASSERT_NE(moved, start.x);
  cover();
  EXPECT_FALSE(play.knob(1)->isRotating);
  EXPECT_EQ(play.knob(1)->game_object().get_component<Property>()->rot_val, 0.0f);
  uncover();
  EXPECT_EQ(play.ray()->local_position().x, moved);
  in.release();
  h.step();
  EXPECT_FALSE(log::contains("stage1111111_cleared"));
  close_view();
  EXPECT_EQ(play.ray()->local_position(), start);
  EXPECT_NEAR(play.ray()->local_scale().y, 1.2f, 1e-5f);
}

using WaveMatchView = KindView<register_wave_match_components>;

TEST_F(WaveMatchView, SolvedByItsKnobs) {
  open_copy("WavePuzzle_G3_L19");
  WaveKnobPlay p(h, kBoard);
  const KnobCircle& phase = wave_match_circles()[0];
  const KnobCircle& height = wave_match_circles()[1];
  p.circle(phase.knob, phase.from, phase.to, phase.frames);
  EXPECT_FALSE(Global::code_arr[1]);
  const float x = p.ray()->find_child("ray1")->position().x;
  EXPECT_GE(x, -0.97f);
  EXPECT_LE(x, 0.03f);
  p.circle(height.knob, height.from, height.to, height.frames);
  EXPECT_NEAR(p.ray()->local_scale().y, 1.0f, 0.03f);
  h.run_seconds(3.7f);  // the success delay less the view scene's own wait
  expect_solved_and_handed_over(true);
  EXPECT_TRUE(Global::seen_arr[17]);
}

}  // namespace
}  // namespace er::test
