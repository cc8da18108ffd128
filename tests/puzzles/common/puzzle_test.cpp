// The puzzle contract, once, on a tiny test kind: a lock whose "ok" piece
// solves it, whose "near" piece checks without solving and whose "bad" piece
// is a wrong move.
#include <gtest/gtest.h>

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "tests/puzzles/puzzle_scene.h"

namespace er::test {
namespace {

class Test_Lock : public Puzzle {
  ER_COMPONENT(Test_Lock, Puzzle)
 public:
  static inline PuzzleRules next_rules;
  static inline PuzzleClue next_clue;
  Test_Lock() {
    rules_ = next_rules;
    clue_ = next_clue;
  }
  bool right = false;
  int resets = 0;
  int setups = 0;

  void check_fun() override {
    log_info("cnt..." + std::to_string(right ? 1 : 0));
    finish_check(right);
  }

 protected:
  void setup() override { ++setups; }
  void click_fun() override {
    const std::string& n = current_target->name();
    if (n == "bad") {
      wrong_move();
      return;
    }
    right = n == "ok";
    move = false;
    invoke("check_fun", 0.3f);
  }
  void reset_board() override {
    ++resets;
    right = false;
  }
};

Json piece(const std::string& name, float x) {
  return {{"name", name},
          {"position", {x, 0, 0}},
          {"components",
           {{{"type", "SpriteRenderer"}, {"size", {80, 80}}}, {{"type", "BoxCollider2D"}}, {{"type", "Property"}}}}};
}

Json lock_board() {
  return {{"name", "lock"},
          {"components", {{{"type", "Test_Lock"}}}},
          {"children", {piece("ok", 0), piece("near", -200), piece("bad", 200), piece("skipper", 400)}}};
}

class PuzzleContract : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_puzzle_common();
    component_registry().add<Test_Lock>();
    Test_Lock::next_rules = PuzzleRules{};
    Test_Lock::next_clue = PuzzleClue{};
  }
  // Opens the level and view 1 with the lock in it.
  Test_Lock* open(const PuzzleRules& rules = {}, const PuzzleClue& clue = {}) {
    Test_Lock::next_rules = rules;
    Test_Lock::next_clue = clue;
    if (!load_level(lock_board())) return nullptr;
    open_view(1);
    return find("Canvas/zoom_container/zoom1/lock")->get_component<Test_Lock>();
  }
  GameObject* skip_btn() { return find("Canvas/Menu/skip"); }
  // Steps until the log holds `line`; false when it did not come within `seconds`.
  bool run_until_logged(const std::string& line, float seconds = 2) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !log::contains(line); ++i) h.step();
    return log::contains(line);
  }
};

TEST_F(PuzzleContract, SuccessStepsRunInOrder) {
  PuzzleClue clue;
  clue.saw_another_hint = 7;
  clue.iobj_remove = "3";
  clue.iobj_conditions = "0";
  Global::inv_arr = {3, 0, 0, 0, 0};
  Test_Lock* lock = open({}, clue);
  ASSERT_NE(lock, nullptr);
  tap("Canvas/zoom_container/zoom1/lock/ok");
  ASSERT_TRUE(run_until_logged("sucesss"));
  // The frame of success: input off, the view's flag set and saved before the
  // further clue (which reaches the file with the next save).
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_FALSE(lock->move);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_TRUE(Global::seen_arr[7]);
  auto rec = saved();
  ASSERT_TRUE(rec.has_value());
  EXPECT_TRUE(rec->code_arr[1]);
  EXPECT_FALSE(rec->seen_arr[7]);
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
  const double at = h.world().time().time;
  run(0.6f);
  // 0.3 s later the hand-over, with input still off during it and on after.
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_NEAR(FakeZoomTouch::calls[0].time - at, 0.3, 0.02);
  EXPECT_FALSE(FakeZoomTouch::calls[0].mouse_enabled);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(Global::zoom);  // the room closed the only view
  EXPECT_FALSE(played("Dooropen_snd"));
  // The item goes 0.5 s after success.
  EXPECT_EQ(Global::inv_arr[0], 0);
  EXPECT_EQ(log::count("sucesss"), 1u);
}

TEST_F(PuzzleContract, DoorSoundAndDelayAreTheKinds) {
  PuzzleRules r;
  r.door_sound = true;
  r.success_delay = 1.0f;
  open(r);
  tap("Canvas/zoom_container/zoom1/lock/ok");
  ASSERT_TRUE(run_until_logged("sucesss"));
  run(0.8f);
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
  run(0.3f);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(played("Dooropen_snd"));
}

TEST_F(PuzzleContract, OneSuccessPerSolve) {
  Test_Lock* lock = open();
  tap("Canvas/zoom_container/zoom1/lock/ok");
  run(1);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  // A late check or skip by name does nothing more.
  lock->call("check_fun");
  lock->call("skip_fun");
  run(1);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

TEST_F(PuzzleContract, SkipButtonOfferedWhenAllowedAndTheClueIsSeen) {
  struct Case {
    const char* what;
    bool skip;
    int seen_val;
    bool clue_seen;
    PuzzleRules::SkipOffer offer;
    bool shown;
  };
  const Case cases[] = {
      {"offered", true, 0, false, PuzzleRules::SkipOffer::AtOnce, true},
      {"delayed", true, 0, false, PuzzleRules::SkipOffer::Delayed, true},
      {"direct", true, 0, false, PuzzleRules::SkipOffer::Direct, true},
      {"never", true, 0, false, PuzzleRules::SkipOffer::Never, false},
      {"not allowed by the scene", false, 0, false, PuzzleRules::SkipOffer::AtOnce, false},
      {"clue not seen", true, 4, false, PuzzleRules::SkipOffer::AtOnce, false},
      {"clue seen", true, 4, true, PuzzleRules::SkipOffer::AtOnce, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    PuzzleRules r;
    r.skip_offer = c.offer;
    r.skip_offer_delay = 0.01f;
    PuzzleClue clue;
    clue.seen_val = c.seen_val;
    Test_Lock::next_rules = r;
    Test_Lock::next_clue = clue;
    Json board = lock_board();
    board["components"][0]["Skip"] = c.skip;
    ASSERT_NE(load_level(board), nullptr);
    Global::seen_arr[1] = c.clue_seen;
    open_view(1);
    run(0.6f);
    EXPECT_EQ(skip_btn()->active_self() && skip_btn()->local_position().x == -600, c.shown);
  }
}

TEST_F(PuzzleContract, SkipPaysThenChecks) {
  Test_Lock* lock = open();
  run(0.6f);
  Global::Skip_need_Coin = 5;
  Global::Coin = 2;
  tap(skip_btn());
  EXPECT_TRUE(log::contains("Low..Coin"));
  EXPECT_TRUE(lock->move);
  EXPECT_FALSE(lock->skip_val);
  run(1.2f);
  EXPECT_FALSE(log::contains("sucesss"));
  Global::Coin = 5;
  tap(skip_btn());
  // Checked at once: success in the same frame as the tap.
  EXPECT_TRUE(log::contains("sucesss"));
  EXPECT_TRUE(lock->skip_val);
}

TEST_F(PuzzleContract, SkipRefusedByTheClueGivesInputBack) {
  PuzzleClue clue;
  clue.seen_val = 1;
  Test_Lock* lock = open({}, clue);
  lock->call("skip_fun");
  EXPECT_TRUE(log::contains("Please Watch Hint....1", LogLevel::Error));
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(lock->move);
  EXPECT_FALSE(lock->skip_val);
  // The next check counts again and still meets the gate.
  tap("Canvas/zoom_container/zoom1/lock/near");
  run(0.4f);
  EXPECT_FALSE(log::contains("sucesss"));
  tap("Canvas/zoom_container/zoom1/lock/ok");
  run(0.4f);
  EXPECT_FALSE(log::contains("sucesss"));
  EXPECT_TRUE(lock->move);
  Global::seen_arr[1] = true;
  tap("Canvas/zoom_container/zoom1/lock/ok");
  run(0.4f);
  EXPECT_TRUE(log::contains("sucesss"));
}

TEST_F(PuzzleContract, TapGates) {
  struct Case {
    const char* what;
    bool gate_mouse;
    bool move;
    bool zoom;
    bool mouse;
    bool taken;
  };
  const Case cases[] = {
      {"all open", false, true, true, true, true},
      {"move clear", false, false, true, true, false},
      {"view flag clear", false, true, false, true, false},
      {"room input off, not a gate", false, true, true, false, true},
      {"room input off, a gate", true, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    PuzzleRules r;
    r.gate_mouse = c.gate_mouse;
    Test_Lock* lock = open(r);
    lock->move = c.move;
    Global::zoom = c.zoom;
    Global::mouse_enabled = c.mouse;
    tap("Canvas/zoom_container/zoom1/lock/near");
    run(0.4f);
    EXPECT_EQ(log::contains("cnt..."), c.taken);
  }
}

TEST_F(PuzzleContract, OnlyTheObjectNamedSkipSkips) {
  Test_Lock* lock = open();
  tap("Canvas/zoom_container/zoom1/lock/skipper");
  EXPECT_FALSE(lock->skip_val);
  run(0.4f);
  EXPECT_FALSE(log::contains("sucesss"));
}

TEST_F(PuzzleContract, WrongMoveFeedback) {
  PuzzleRules r;
  r.wrong_sound = "wrong_click";
  r.wrong_mouse_delay = 0.2f;
  open(r);
  Global::mouse_enabled = false;
  const Vec3 root = find("Canvas")->local_position();
  tap("Canvas/zoom_container/zoom1/lock/bad");
  EXPECT_TRUE(played("wrong_click"));
  h.step(3);
  EXPECT_NE(find("Canvas")->local_position(), root);  // shaking
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.25f);
  EXPECT_TRUE(Global::mouse_enabled);
  run(0.5f);
  EXPECT_EQ(find("Canvas")->local_position(), root);
}

TEST_F(PuzzleContract, HidingResetsUnlessTheKindKeeps) {
  using K = PuzzleRules::Keep;
  enum How { CloseButton, ItemCloseUp };
  struct Case {
    K keep;
    How how;
    bool reset;
  };
  const Case cases[] = {
      {K::WhileZoom, CloseButton, true}, {K::WhileZoom, ItemCloseUp, false},
      {K::WhileInnerOpen, ItemCloseUp, false}, {K::WhileInnerOpen, CloseButton, true},
      {K::Never, ItemCloseUp, true},     {K::Always, CloseButton, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.keep) * 10 + c.how);
    fresh();
    PuzzleRules r;
    r.keep_on_hide = c.keep;
    Test_Lock* lock = open(r);
    EXPECT_TRUE(skip_btn()->active_self());
    if (c.how == CloseButton)
      close_view();
    else
      cover();
    EXPECT_EQ(lock->resets, c.reset ? 1 : 0);
    run(0.6f);
    EXPECT_EQ(skip_btn()->local_position().x, -700);
  }
}

TEST_F(PuzzleContract, ResetStopsAnInterruptedMove) {
  Test_Lock* lock = open();
  tap("Canvas/zoom_container/zoom1/lock/near");
  EXPECT_FALSE(lock->move);
  close_view();
  run(0.5f);
  EXPECT_FALSE(log::contains("cnt..."));  // the pending check died with the reset
  EXPECT_TRUE(lock->move);
}

TEST_F(PuzzleContract, SkipCutShortByTheCloseGivesInputBack) {
  PuzzleRules r;
  r.skip_check_delay = 0.1f;
  Test_Lock* lock = open(r);
  lock->call("skip_fun");
  EXPECT_FALSE(Global::mouse_enabled);
  close_view();
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(lock->skip_val);
  EXPECT_TRUE(lock->move);
  run(0.3f);
  EXPECT_FALSE(log::contains("sucesss"));
}

TEST_F(PuzzleContract, HandOverLeavesTheEnclosingViewOpen) {
  Test_Lock::next_rules = PuzzleRules{};
  ASSERT_NE(load_level(std::vector<Json>{Json{{"name", "room_view"}}, lock_board()}), nullptr);
  open_view(1);
  open_view(2, true);
  tap("Canvas/zoom_container/zoom2/lock/ok");
  run(1);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(Global::zoom);
  EXPECT_EQ(Global::current_zoom, 1);
  EXPECT_TRUE(view(1)->active_self());
  EXPECT_FALSE(view(2)->active_self());
  // The solved board was hidden with the view flag set: kept, not reset.
  EXPECT_EQ(find("Canvas/zoom_container/zoom2/lock")->get_component<Test_Lock>()->resets, 0);
}

TEST_F(PuzzleContract, EachLevelStartFindsItsOwnHub) {
  Test_Lock* lock = open();
  EXPECT_EQ(lock->hub(), hub);
  EXPECT_EQ(lock->setups, 1);
  h.world().unload_scene(scene);
  h.step();
  // The level again: its class finds the new hub.
  Test_Lock* again = open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->hub(), hub);
  tap("Canvas/zoom_container/zoom1/lock/ok");
  run(1);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

TEST_F(PuzzleContract, WithoutAHubStepsAreLoggedAndSkipped) {
  Json doc = {{"objects",
               {{{"name", "Main Camera"},
                 {"tag", "MainCamera"},
                 {"position", {0, 0, -10}},
                 {"components", {{{"type", "Camera"}, {"orthographic_size", 3.2}}}}},
                {{"name", "Room"}, {"scale", {0.01, 0.01, 1}}, {"children", {lock_board()}}}}}};
  scene = h.world().load_scene_json(doc, "no_hub");
  ASSERT_NE(scene, nullptr);
  h.step();
  EXPECT_TRUE(log::contains("Test_Lock: no Global on the scene root", LogLevel::Error));
  Global::zoom = true;
  tap("Room/lock/ok");
  run(0.5f);
  tap("Room/lock/bad");
  find("Room/lock")->get_component<Test_Lock>()->call("skip_fun");
  EXPECT_FALSE(log::contains("sucesss"));
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
}

TEST_F(PuzzleContract, NumbersOutOfRangeAreLoggedAndSkipped) {
  PuzzleClue clue;
  clue.saw_another_hint = 400;
  open({}, clue);
  Global::current_zoom = 500;
  find("Canvas/zoom_container/zoom1/lock")->get_component<Test_Lock>()->call("skip_fun");
  EXPECT_TRUE(log::contains("code_arr index 500 out of range", LogLevel::Error));
  EXPECT_TRUE(log::contains("seen_arr index 400 out of range", LogLevel::Error));
}

}  // namespace
}  // namespace er::test
