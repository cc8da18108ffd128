// The flying mini-game in its own view scene: the waiting state stops the
// level's time, the target counter, a run that ends short of the target, a
// run past the target into an obstacle (the clue shown and saved), Play
// clearing the last run, and the one live controller.
#include <gtest/gtest.h>

#include "platform/draw/mesh.h"
#include "platform/draw/ui.h"
#include "puzzles/flyer/flyer.h"
#include "tests/puzzles/view_scene.h"

namespace er::test {
namespace {

constexpr const char* kView = "Canvas/zoom_container/zoom1";

class Flyer : public KindView<register_flyer_components> {
 protected:
  void TearDown() override {
    h.world().set_time_scale(1);
    ViewScene::TearDown();
  }
  void open() {
    open_copy("Floppy_Bird_Game");
    game = board_as<Floppy_Bird_Game>();
    ASSERT_NE(game, nullptr);
    bird = part("bird");
  }
  std::string text(const std::string& rel) { return obj(std::string(kView) + "/" + rel)->get_component<Text>()->text; }
  void play() { tap_now(std::string(kView) + "/play"); }
  std::vector<Pipes*> pairs() { return h.world().find_all_components<Pipes>(); }
  // Flaps whenever the bird sinks below the gap ahead, until `gaps` are passed
  // (or the time is up); then lets it fall.
  void fly(int gaps, float seconds = 20) {
    Input& in = h.world().service<Input>();
    auto* p = bird->get_component<Player>();
    for (int f = 0; f < static_cast<int>(seconds * 30) && game->target_score < gaps && p->enabled(); ++f) {
      float target = 0;
      float best = 1e9f;
      for (Pipes* pp : pairs()) {
        const float x = pp->game_object().position().x;
        if (x > bird->position().x - 0.8f && x < best) best = x, target = pp->game_object().position().y;
      }
      if (bird->position().y < target - 0.3f && p->direction.y <= 0) in.tap({100, 100});
      h.step(in.pending_frames() ? 2 : 1);
    }
  }
  void fall() {
    for (int f = 0; f < 150 && bird->get_component<Player>()->enabled(); ++f) h.step();
  }

  Floppy_Bird_Game* game = nullptr;
  GameObject* bird = nullptr;
};

TEST_F(Flyer, WaitingStopsTheLevelsTimeUntilPlayOrClose) {
  open();
  EXPECT_EQ(h.world().time().time_scale, 0.0f);
  EXPECT_FALSE(bird->get_component<Player>()->enabled());
  EXPECT_EQ(text("target"), "Target - 02");
  auto* bg = part("background")->get_component<MeshRenderer>();
  const float off = bg->material.texture_offset.x;
  h.step(10);
  EXPECT_EQ(bg->material.texture_offset.x, off);  // the background waits too
  play();
  EXPECT_EQ(h.world().time().time_scale, 1.0f);
  h.step(10);
  EXPECT_GT(bg->material.texture_offset.x, off);
  fall();  // into the ground: paused again
  EXPECT_EQ(h.world().time().time_scale, 0.0f);
  EXPECT_TRUE(shown(std::string(kView) + "/game_over"));
  EXPECT_FALSE(Global::seen_arr[8]);
  EXPECT_EQ(text("score"), "");
  // Closing the view lets the level's time run.
  obj(kView)->set_active(false);
  h.step();
  EXPECT_EQ(h.world().time().time_scale, 1.0f);
}

TEST_F(Flyer, TheTargetCounterCountsDown) {
  open();
  for (auto [count, want] : {std::pair{2, std::vector<std::string>{"Target - 02", "Target - 01", "Target Completed",
                                                                   "Target Completed"}},
                             {12, {"Target - 12", "Target - 11", "Target - 10", "Target - 09"}}}) {
    game->target_count = count;
    game->Reset();
    EXPECT_EQ(text("target"), want[0]);
    for (std::size_t i = 1; i < want.size(); ++i) {
      game->IncreaseScore();
      EXPECT_EQ(text("target"), want[i]) << count << " after " << i;
    }
  }
}

// Passing the target does not end the run; the obstacle does, and only then
// is the clue shown, marked and saved. Play clears the pipes of that run.
TEST_F(Flyer, ARunPastTheTargetShowsAndSavesTheClue) {
  open();
  play();
  fly(3);
  ASSERT_GE(game->target_score, 3) << "the bird did not make it through";
  EXPECT_EQ(text("target"), "Target Completed");
  EXPECT_FALSE(Global::seen_arr[8]);
  EXPECT_EQ(text("score"), "");
  fall();
  EXPECT_TRUE(Global::seen_arr[8]);
  EXPECT_EQ(text("score"), "3215");
  auto rec = read_record("Floppy_Bird_Game");
  ASSERT_TRUE(rec.has_value());
  EXPECT_TRUE(rec->seen_arr[8]);

  ASSERT_FALSE(pairs().empty());
  play();
  h.step();
  EXPECT_TRUE(pairs().empty());
  EXPECT_NEAR(bird->position().y, 0.0f, 0.2f);
  EXPECT_EQ(text("target"), "Target - 02");
  EXPECT_TRUE(Global::seen_arr[8]);  // once set, it stays
  for (const LogLine& l : log::lines())
    if (l.level != LogLevel::Info) ADD_FAILURE() << l.text;
}

TEST_F(Flyer, ASecondControllerRemovesItself) {
  open();
  GameObject* copy = h.world().instantiate(board()->get_component<Floppy_Bird_Game>()->game_object(), obj(kView));
  ASSERT_NE(copy, nullptr);
  h.step();
  EXPECT_EQ(Floppy_Bird_Game::instance(), game);
  int live = 0;
  for (auto* g : h.world().find_all_components<Floppy_Bird_Game>(true)) live += !g->destroyed();
  EXPECT_EQ(live, 1);
}

}  // namespace
}  // namespace er::test
