// The puzzle contract, once, on small test kinds: each table runs one
// behaviour over the rules a kind may set.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/log.h"
#include "puzzles/common/copies.h"
#include "tests/puzzles/common/test_kinds.h"

namespace er::test {
namespace {

using Rules = PuzzleRules;
using Tune = std::function<void(Rules&, PuzzleClue&)>;

class PuzzleContract : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_puzzle_common();
    component_registry().add<Test_Lock>();
    component_registry().add<Test_Dot>();
    Test_Lock::next_rules = Rules{};
    Test_Lock::next_clue = PuzzleClue{};
    Test_Dot::resets = 0;
  }
  // The level with these boards in zoom1, zoom2..., an object outside every
  // board, and the hub's testing panel.
  Json doc(const std::vector<Json>& boards) const {
    Json d = level_doc(boards);
    Json& canvas = d["objects"][1];
    canvas["children"].push_back({{"name", "outside"}});
    canvas["children"].push_back({{"name", "testing"}});
    canvas["components"][0]["testing_mc"] = "Canvas/testing";
    return d;
  }
  // Opens the level and view 1 with the lock in it.
  Test_Lock* open(const Tune& tune = {}) {
    Rules r;
    PuzzleClue c;
    if (tune) tune(r, c);
    Test_Lock::next_rules = r;
    Test_Lock::next_clue = c;
    if (!load_doc(doc({lock_json()}))) return nullptr;
    open_view(1);
    return lock();
  }
  Test_Lock* lock(int k = 1) const {
    GameObject* o = find("Canvas/zoom_container/zoom" + std::to_string(k) + "/lock");
    return o ? o->get_component<Test_Lock>() : nullptr;
  }
  void tap_piece(const std::string& name, int k = 1) {
    tap("Canvas/zoom_container/zoom" + std::to_string(k) + "/lock/" + name);
  }
  GameObject* skip_btn() { return find("Canvas/Menu/skip"); }
  bool skip_shown() { return skip_btn()->active_self() && skip_btn()->local_position().x == -600; }
  // Global.test_fun ran since the testing panel was put up (outside testing it takes the panel down).
  bool test_fun_ran() { return !find("Canvas/testing")->active_self(); }
  // Steps until the log holds `line`; false when it did not come within `seconds`.
  bool run_until_logged(const std::string& line, float seconds = 2) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !log::contains(line); ++i) h.step();
    return log::contains(line);
  }
};

TEST_F(PuzzleContract, SuccessStepsRunInOrder) {
  Global::inv_arr = {3, 0, 0, 0, 0};
  Test_Lock* lock = open([](Rules&, PuzzleClue& c) {
    c.saw_another_hint = 7;
    c.iobj_remove = std::string(1, '3');
  });
  ASSERT_NE(lock, nullptr);
  tap_piece("ok");
  ASSERT_TRUE(run_until_logged("sucesss"));
  // The frame of success: input off, the view's flag and the further clue
  // set and in the save file together.
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_FALSE(lock->move);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_TRUE(Global::seen_arr[7]);
  auto rec = saved();
  ASSERT_TRUE(rec.has_value());
  EXPECT_TRUE(rec->code_arr[1]);
  EXPECT_TRUE(rec->seen_arr[7]);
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
  EXPECT_EQ(Global::inv_arr[0], 0);
  EXPECT_EQ(log::count("sucesss"), 1u);
  // A late check or skip by name does nothing more.
  lock->call("check_fun");
  lock->call("skip_fun");
  run(1);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

// The opening step: Global.test_fun, and the skip button by the offer, the
// scene's Skip and the clue gate.
TEST_F(PuzzleContract, OpeningStep) {
  using O = Rules::SkipOffer;
  using G = Rules::Gate;
  enum Button { Shown, Hidden, LeftAlone, LeftAtOpening };
  struct Case {
    const char* what;
    Tune tune;
    bool skip;
    bool clue_seen;
    Button button;
    bool test_fun;
  };
  const Case cases[] = {
      {"offered at once", {}, true, false, Shown, true},
      {"offered later", [](Rules& r, PuzzleClue&) { r.skip_offer = O::Delayed, r.skip_offer_delay = 0.01f; }, true,
       false, Shown, true},
      {"offered directly", [](Rules& r, PuzzleClue&) { r.skip_offer = O::Direct; }, true, false, Shown, true},
      {"never offered", [](Rules& r, PuzzleClue&) { r.skip_offer = O::Never; }, true, false, Hidden, true},
      {"left to the scene", [](Rules& r, PuzzleClue&) { r.skip_offer = O::Leave; }, true, false, LeftAtOpening,
       true},
      {"left while offered", [](Rules& r, PuzzleClue&) { r.skip_offer = O::HideUnlessOffered; }, true, false,
       LeftAtOpening, true},
      {"hidden when not offered",
       [](Rules& r, PuzzleClue& c) { r.skip_offer = O::HideUnlessOffered, c.seen_val = 4; }, true, false, Hidden,
       true},
      {"not allowed by the scene", {}, false, false, Hidden, true},
      {"clue not seen", [](Rules&, PuzzleClue& c) { c.seen_val = 4; }, true, false, Hidden, true},
      {"clue seen", [](Rules&, PuzzleClue& c) { c.seen_val = 4; }, true, true, Shown, true},
      {"offer ignores the gate", [](Rules& r, PuzzleClue& c) { c.seen_val = 4, r.offer_ignores_gate = true; },
       true, false, Shown, true},
      {"self_puzzle set", [](Rules& r, PuzzleClue& c) { r.gate = G::SelfPuzzle, c.self_puzzle = true; }, true,
       false, Shown, true},
      {"self_puzzle clear", [](Rules& r, PuzzleClue&) { r.gate = G::SelfPuzzle; }, true, false, Hidden, true},
      {"always gated", [](Rules& r, PuzzleClue&) { r.gate = G::Always; }, true, false, Hidden, true},
      {"conditions unmet", [](Rules&, PuzzleClue& c) { c.need_conditions = "door5"; }, true, true, Hidden, true},
      {"no gate", [](Rules& r, PuzzleClue& c) { r.gate = G::None, c.seen_val = 4; }, true, false, Shown, true},
      {"no test_fun", [](Rules& r, PuzzleClue&) { r.opening_test_fun = false; }, true, false, Shown, false},
      {"no skip: the button left alone", [](Rules& r, PuzzleClue&) { r.has_skip = false; }, true, false, LeftAlone,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    Rules r;
    PuzzleClue clue;
    if (c.tune) c.tune(r, clue);
    Test_Lock::next_rules = r;
    Test_Lock::next_clue = clue;
    Json board = lock_json();
    board["components"][0]["Skip"] = c.skip;
    ASSERT_NE(load_doc(doc({board})), nullptr);
    // Shown by an earlier board, halfway out.
    hub->skip_btn_show_hide("show");
    run(0.25f);
    const float before = skip_btn()->local_position().x;
    Global::seen_arr[1] = c.clue_seen;
    find("Canvas/testing")->set_active(true);
    open_view(1);
    run(0.6f);
    EXPECT_EQ(test_fun_ran(), c.test_fun);
    if (c.button == LeftAlone) {
      EXPECT_EQ(skip_btn()->local_position().x, -600);  // the earlier slide ran on
      close_view();
      run(0.6f);
      EXPECT_EQ(skip_btn()->local_position().x, -600);
      EXPECT_NE(before, -600.0f);
    } else if (c.button == LeftAtOpening) {
      EXPECT_EQ(skip_btn()->local_position().x, -600);  // neither shown again nor hidden
      close_view();
      run(0.6f);
      EXPECT_FALSE(skip_shown());
    } else {
      EXPECT_EQ(skip_shown(), c.button == Shown);
    }
  }
}

// Clue fields a kind makes scene fields: the scene's value replaces the
// copy's default before the first opening step.
TEST_F(PuzzleContract, ClueFieldsFromTheScene) {
  struct Case {
    const char* field;
    Json value;
    Rules::Gate gate;
    bool offered;
  };
  const Case cases[] = {{"seen_val", 0, Rules::Gate::SeenVal, true},
                        {"seen_val", 4, Rules::Gate::SeenVal, false},
                        {"selfpuzzle", true, Rules::Gate::SelfPuzzle, true},
                        {"selfpuzzle", false, Rules::Gate::SelfPuzzle, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + c.value.dump());
    fresh();
    Test_Lock::next_rules.gate = c.gate;
    Test_Lock::next_clue.seen_val = 4;  // the copy's defaults: gated
    Test_Lock::next_clue.self_puzzle = false;
    Json board = lock_json();
    board["components"][0][c.field] = c.value;
    ASSERT_NE(load_doc(doc({board})), nullptr);
    open_view(1);
    run(0.6f);
    EXPECT_EQ(skip_shown(), c.offered);
  }
}

// How a check ends, by the rules, the clue and the board's record.
TEST_F(PuzzleContract, CheckOutcomes) {
  using G = Rules::Gate;
  enum Act { TapOk, TapNear, Skip };
  struct Case {
    const char* what;
    Tune tune;
    std::function<void()> before;
    Act act;
    bool success;
    const char* log;       // a line that must be logged ("" for none)
    LogLevel level;        // its level, at least
    const char* not_log;   // a line that must not be logged
    bool mouse_after;
  };
  auto unseen = [] { Global::seen_arr[1] = false; };
  auto solved_before = [] { Global::code_arr[1] = true; };
  const LogLevel I = LogLevel::Info, E = LogLevel::Error;
  const Case cases[] = {
      {"passes", {}, {}, TapOk, true, "sucesss", I, "Please", false},
      {"success logged the kind's way", [](Rules& r, PuzzleClue&) { r.success_log = "success"; }, {}, TapOk, true,
       "success", I, "sucesss", false},
      {"success not logged", [](Rules& r, PuzzleClue&) { r.success_log.clear(); }, {}, TapOk, true, "", I,
       "sucesss", false},
      {"fails: move back only", {}, {}, TapNear, false, "cnt...0", I, "Please", false},
      {"fails: the room's input back too", [](Rules& r, PuzzleClue&) { r.fail_gives_mouse = true; }, {}, TapNear,
       false, "", I, "Please", true},
      {"clue unseen: an error", [](Rules&, PuzzleClue& c) { c.seen_val = 3; }, unseen, TapOk, false,
       "Please Watch Hint....1", E, "sucesss", false},
      {"clue unseen: information",
       [](Rules& r, PuzzleClue& c) {
         c.seen_val = 3, r.gate_log = "hint_false", r.gate_log_level = I, r.gate_log_view = false;
       },
       unseen, TapOk, false, "hint_false", I, "hint_false1", false},
      {"conditions unmet: their result first",
       [](Rules& r, PuzzleClue& c) { c.need_conditions = "door5", r.gate_log_conditions = true; }, {}, TapOk,
       false, "FalsePlease Watch Hint....1", E, "sucesss", false},
      {"self_puzzle set: no gate", [](Rules& r, PuzzleClue& c) { r.gate = G::SelfPuzzle, c.self_puzzle = true; },
       unseen, TapOk, true, "sucesss", I, "Please", false},
      {"self_puzzle clear: the clue", [](Rules& r, PuzzleClue&) { r.gate = G::SelfPuzzle; }, unseen, TapOk, false,
       "Please Watch Hint....1", E, "sucesss", false},
      {"always gated", [](Rules& r, PuzzleClue&) { r.gate = G::Always; }, unseen, TapOk, false,
       "Please Watch Hint....1", E, "sucesss", false},
      {"no gate", [](Rules& r, PuzzleClue& c) { r.gate = G::None, c.seen_val = 2; }, unseen, TapOk, true, "sucesss",
       I, "Please", false},
      {"view already solved", [](Rules& r, PuzzleClue&) { r.refuse_when_solved = true; }, solved_before, TapOk,
       false, "cnt...1", I, "sucesss", false},
      {"view already solved, a skip", [](Rules& r, PuzzleClue&) { r.refuse_when_solved = true; }, solved_before,
       Skip, false, "", I, "sucesss", true},
      {"skip refused by the clue", [](Rules&, PuzzleClue& c) { c.seen_val = 3; }, unseen, Skip, false,
       "Please Watch Hint....1", E, "sucesss", true},
      {"skip without the coin test", [](Rules& r, PuzzleClue&) { r.skip_coin_test = false; },
       [] { Global::Skip_need_Coin = 5, Global::Coin = 0; }, Skip, true, "sucesss", I, "Low..Coin", false},
      {"skip short of coins", {}, [] { Global::Skip_need_Coin = 5, Global::Coin = 0; }, Skip, false, "Low..Coin", I,
       "sucesss", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    Test_Lock* lock = open(c.tune);
    ASSERT_NE(lock, nullptr);
    Global::seen_arr[1] = true;
    if (c.before) c.before();
    Global::mouse_enabled = false;
    switch (c.act) {
      case TapOk: tap_piece("ok"); break;
      case TapNear: tap_piece("near"); break;
      case Skip: lock->call("skip_fun"); break;
    }
    run(0.35f);
    EXPECT_EQ(lock->solved(), c.success);
    if (*c.log) {
      EXPECT_TRUE(log::contains(c.log, c.level));
    }
    EXPECT_FALSE(log::contains(c.not_log));
    if (!c.success) {
      EXPECT_TRUE(lock->move);
      EXPECT_EQ(Global::mouse_enabled, c.mouse_after);
      EXPECT_TRUE(FakeZoomTouch::calls.empty());
    }
  }
}

// A refused gate with an empty log text writes no line at all, the view
// number included.
TEST_F(PuzzleContract, AnEmptyGateLogWritesNothing) {
  Test_Lock* lock = open([](Rules& r, PuzzleClue&) {
    r.gate = Rules::Gate::Always;
    r.gate_log.clear();
  });
  ASSERT_NE(lock, nullptr);
  Global::seen_arr[1] = false;
  log::clear();
  tap_piece("ok");
  run(0.35f);
  EXPECT_FALSE(lock->solved());
  for (const LogLine& l : log::lines()) {
    EXPECT_NE(l.text, "1");
    EXPECT_NE(l.text, "");
    EXPECT_LT(l.level, LogLevel::Error) << l.text;
  }
}

// A skip the clue gate refused is forgotten, or kept (through the reset of a
// close as well) so a later check succeeds without counting once the clue is
// seen.
TEST_F(PuzzleContract, RefusedSkipForgottenOrKept) {
  for (bool keep : {false, true})
    for (bool closed_between : {false, true}) {
      SCOPED_TRACE(std::string(keep ? "kept" : "forgotten") + (closed_between ? ", view closed between" : ""));
      fresh();
      Test_Lock* lock = open([keep](Rules& r, PuzzleClue& c) {
        c.seen_val = 3;
        r.keep_refused_skip = keep;
        r.keep_on_hide = Rules::Keep::Never;
      });
      lock->call("skip_fun");
      EXPECT_TRUE(Global::mouse_enabled);
      EXPECT_TRUE(lock->move);
      EXPECT_EQ(lock->skip_val, keep);
      if (closed_between) {
        const int resets = lock->resets;
        Global::mouse_enabled = false;  // the refused skip is over: the reset leaves the room's input alone
        close_view();
        EXPECT_EQ(lock->resets, resets + 1);
        EXPECT_EQ(lock->skip_val, keep);
        EXPECT_FALSE(Global::mouse_enabled);
        Global::mouse_enabled = true;
        open_view(1);
      }
      Global::seen_arr[1] = true;
      tap_piece("near");
      run(0.4f);
      EXPECT_EQ(lock->solved(), keep);
    }
}

// Success steps that mark another flag, save nothing and hand over nothing.
TEST_F(PuzzleContract, SuccessOnAFixedFlagWithoutSaveOrHandOver) {
  Test_Lock* lock = open([](Rules& r, PuzzleClue&) {
    r.solved_flag = 100;
    r.save_on_success = false;
    r.hand_over = Rules::HandOver::None;
  });
  tap_piece("ok");
  run(1);
  EXPECT_TRUE(lock->solved());
  EXPECT_TRUE(Global::code_arr[100]);
  EXPECT_FALSE(Global::code_arr[1]);
  auto rec = saved();
  EXPECT_TRUE(!rec.has_value() || !rec->code_arr[100]);
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
}

TEST_F(PuzzleContract, HandOvers) {
  using H = Rules::HandOver;
  struct Case {
    H hand_over;
    bool door;
    bool zoom_clear_before;  // the room cleared Global.zoom meanwhile
    std::size_t zoom_touch_calls;
    bool mouse_after;
    bool own;
    bool lists;  // show_arr shown, hide_arr hidden
  };
  const Case cases[] = {
      {H::CloseView, false, false, 1, true, false, false}, {H::CloseView, true, false, 1, true, false, false},
      {H::InputOnly, true, false, 0, true, false, false},  {H::ShowHide, false, false, 0, true, false, true},
      {H::WhileZoom, true, false, 1, true, false, false},  {H::WhileZoom, true, true, 0, false, false, false},
      {H::None, true, false, 0, false, false, false},      {H::Own, true, false, 0, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.hand_over) * 10 + c.zoom_clear_before);
    fresh();
    Rules r;
    r.hand_over = c.hand_over;
    r.door_sound = c.door;
    r.success_delay = 1.0f;
    r.keep_on_hide = Rules::Keep::Always;
    Test_Lock::next_rules = r;
    Json board = lock_json();
    board["components"][0]["show_arr"] = {"Canvas/outside"};
    board["components"][0]["hide_arr"] = {"Canvas/zoom_container/zoom1"};
    Json d = doc({board});
    ASSERT_NE(load_doc(d), nullptr);
    find("Canvas/outside")->set_active(false);
    open_view(1);
    tap_piece("ok");
    run(0.4f);
    ASSERT_TRUE(lock()->solved());
    if (c.zoom_clear_before) Global::zoom = false;
    run(0.8f);
    run(0.3f);
    EXPECT_EQ(FakeZoomTouch::calls.size(), c.zoom_touch_calls);
    EXPECT_EQ(Global::mouse_enabled, c.mouse_after);
    const bool acted = c.hand_over != H::None && !(c.hand_over == H::WhileZoom && c.zoom_clear_before);
    EXPECT_EQ(played("Dooropen_snd"), c.door && acted && c.hand_over != H::Own);
    EXPECT_EQ(lock()->own_hand_overs, c.own ? 1 : 0);
    EXPECT_EQ(find("Canvas/outside")->active_self(), c.lists);
    if (c.lists) {
      EXPECT_FALSE(view(1)->active_self());
    }
  }
}

TEST_F(PuzzleContract, HandOverLeavesTheEnclosingViewOpen) {
  ASSERT_NE(load_doc(doc({Json{{"name", "room_view"}}, lock_json()})), nullptr);
  open_view(1);
  open_view(2, true);
  tap_piece("ok", 2);
  run(1);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_TRUE(Global::zoom);
  EXPECT_EQ(Global::current_zoom, 1);
  EXPECT_TRUE(view(1)->active_self());
  EXPECT_FALSE(view(2)->active_self());
  // The solved board was hidden with the view flag set: kept, not reset.
  EXPECT_EQ(lock(2)->resets, 0);
}

TEST_F(PuzzleContract, SkipPaysThenChecks) {
  struct Case {
    float check_delay;
    bool clears_mouse;
  };
  for (const Case c : {Case{0, true}, Case{0.1f, false}}) {
    SCOPED_TRACE(c.check_delay);
    fresh();
    Test_Lock* lock = open([c](Rules& r, PuzzleClue&) {
      r.skip_check_delay = c.check_delay;
      r.skip_clears_mouse = c.clears_mouse;
    });
    run(0.6f);
    tap(skip_btn());
    EXPECT_TRUE(lock->skip_val);
    EXPECT_FALSE(lock->move);
    EXPECT_EQ(Global::mouse_enabled, !c.clears_mouse);
    // At once: success in the frame of the tap; else a tenth later.
    EXPECT_EQ(log::contains("sucesss"), c.check_delay == 0);
    run(0.12f);
    EXPECT_TRUE(log::contains("sucesss"));
  }
}

TEST_F(PuzzleContract, TapRouting) {
  struct Case {
    const char* what;
    Tune tune;
    std::function<void(Test_Lock&)> before;
    const char* piece;
    bool checked;  // "cnt..." logged
    bool skipped;
  };
  const Case cases[] = {
      {"all open", {}, {}, "near", true, false},
      {"move clear", {}, [](Test_Lock& l) { l.move = false; }, "near", false, false},
      {"view flag clear", {}, [](Test_Lock&) { Global::zoom = false; }, "near", false, false},
      {"room input off, not a gate", {}, [](Test_Lock&) { Global::mouse_enabled = false; }, "near", true, false},
      {"room input off, a gate", [](Rules& r, PuzzleClue&) { r.gate_mouse = true; },
       [](Test_Lock&) { Global::mouse_enabled = false; }, "near", false, false},
      {"no tap poll", [](Rules& r, PuzzleClue&) { r.taps = false; }, {}, "near", false, false},
      {"only the object named skip skips", {}, {}, "skipper", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    Test_Lock* lock = open(c.tune);
    if (c.before) c.before(*lock);
    tap_piece(c.piece);
    EXPECT_EQ(lock->skip_val, c.skipped);
    run(0.4f);
    EXPECT_EQ(log::contains("cnt..."), c.checked);
  }
  // Without a skip, a hit named "skip" does nothing.
  for (bool has_skip : {true, false}) {
    fresh();
    Test_Lock* lock = open([has_skip](Rules& r, PuzzleClue&) { r.has_skip = has_skip; });
    hub->skip_btn_show_hide("show");
    run(0.6f);
    tap(skip_btn());
    EXPECT_EQ(lock->solved(), has_skip);
  }
}

TEST_F(PuzzleContract, HeldKeysTapLikeThePointer) {
  Test_Lock* lock = open([](Rules& r, PuzzleClue&) { r.held_keys = {{Key::Left, "near"}, {Key::Right, "ok"}}; });
  Input& in = h.world().service<Input>();
  Global::zoom = false;  // the tap gates hold for keys too
  in.press_key(Key::Right);
  h.step(2);
  EXPECT_FALSE(lock->right);
  Global::zoom = true;
  h.step();
  EXPECT_TRUE(lock->right);
  EXPECT_FALSE(lock->move);
  in.release_key(Key::Right);
  run(0.4f);
  EXPECT_TRUE(lock->solved());
}

TEST_F(PuzzleContract, DragsReachTheKindsHooks) {
  Test_Lock* lock = open([](Rules& r, PuzzleClue&) {
    r.drags = true;
    r.taps = false;
    r.gate_move = r.gate_zoom = false;
  });
  auto screen = [&](const char* name) {
    const Vec3 s = Camera::main()->world_to_screen(find(std::string("Canvas/zoom_container/zoom1/lock/") + name)->position());
    return Vec2{s.x, s.y};
  };
  h.world().service<Input>().drag(screen("near"), screen("ok"), 4);
  h.step(8);
  ASSERT_GE(lock->pointer.size(), 3u);
  EXPECT_EQ(lock->pointer.front(), "press:near");
  EXPECT_EQ(lock->pointer[lock->pointer.size() - 2], "drag:ok");
  EXPECT_EQ(lock->pointer.back(), "release:ok");
  EXPECT_FALSE(log::contains("cnt..."));  // no tap routing
}

TEST_F(PuzzleContract, ThreeDimensionalPick) {
  Test_Lock::next_rules.pick = Rules::Pick::Camera3D;
  Json board = lock_json();
  board["children"].push_back(
      {{"name", "ok"},
       {"position", {0, 200, 0}},
       {"components", {{{"type", "BoxCollider"}, {"size", {80, 80, 80}}}, {{"type", "Property"}}}}});
  ASSERT_NE(load_doc(doc({board})), nullptr);
  open_view(1);
  tap(find("Canvas/zoom_container/zoom1/lock")->child(5));
  run(0.4f);
  EXPECT_TRUE(lock()->solved());
}

TEST_F(PuzzleContract, WrongMoveFeedback) {
  struct Case {
    const char* sound;
    bool shake;
    float input_delay;
  };
  for (const Case c : {Case{"wrong_click", true, 0.2f}, Case{"", false, -1}}) {
    SCOPED_TRACE(c.sound);
    fresh();
    open([c](Rules& r, PuzzleClue&) {
      r.wrong_sound = c.sound;
      r.wrong_shake = c.shake;
      r.wrong_mouse_delay = c.input_delay;
    });
    Global::mouse_enabled = false;
    const Vec3 root = find("Canvas")->local_position();
    tap_piece("bad");
    EXPECT_EQ(played("wrong_click"), *c.sound != 0);
    EXPECT_FALSE(played("wrong_clk_snd"));
    h.step(3);
    EXPECT_EQ(find("Canvas")->local_position() != root, c.shake);
    EXPECT_FALSE(Global::mouse_enabled);
    run(0.25f);
    EXPECT_EQ(Global::mouse_enabled, c.input_delay >= 0);
    run(0.5f);
    EXPECT_EQ(find("Canvas")->local_position(), root);
  }
}

// The hiding step: the skip button goes; the board resets unless the kind
// keeps it, and a reset restores the kind's input flag.
TEST_F(PuzzleContract, HidingResetsUnlessTheKindKeeps) {
  using K = Rules::Keep;
  using R = Rules::Restore;
  enum How { CloseButton, ItemCloseUp };
  struct Case {
    K keep;
    How how;
    R restores;
    bool reset;
  };
  const Case cases[] = {
      {K::WhileZoom, CloseButton, R::Move, true},       {K::WhileZoom, ItemCloseUp, R::Move, false},
      {K::WhileInnerOpen, ItemCloseUp, R::Move, false}, {K::WhileInnerOpen, CloseButton, R::Move, true},
      {K::Never, ItemCloseUp, R::Move, true},           {K::Always, CloseButton, R::Move, false},
      {K::Never, CloseButton, R::Mouse, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.keep) * 10 + c.how);
    fresh();
    Test_Lock* lock = open([c](Rules& r, PuzzleClue&) {
      r.keep_on_hide = c.keep;
      r.reset_restores = c.restores;
    });
    EXPECT_TRUE(skip_btn()->active_self());
    tap_piece("near");  // a move under way
    Global::mouse_enabled = false;
    if (c.how == CloseButton)
      close_view();
    else
      cover();
    EXPECT_EQ(lock->resets, c.reset ? 1 : 0);
    EXPECT_EQ(lock->kept, c.reset ? 0 : 1);
    EXPECT_EQ(lock->move, c.reset && c.restores == R::Move);
    EXPECT_EQ(Global::mouse_enabled, c.reset && c.restores == R::Mouse);
    run(0.6f);
    EXPECT_EQ(skip_btn()->local_position().x, -700);
    // A reset drops the pending check; a kept board's check waits for the view.
    EXPECT_FALSE(log::contains("cnt..."));
  }
}

// A reset completes every tween of the board and of its outside pieces,
// whole sequences included, before reset_board: nothing stops midway.
TEST_F(PuzzleContract, ResetCompletesTheBoardsTweensFirst) {
  for (bool own_reset : {false, true}) {
    SCOPED_TRACE(own_reset);
    fresh();
    Test_Lock* lock = open([](Rules& r, PuzzleClue&) { r.keep_on_hide = Rules::Keep::Never; });
    GameObject* mover = find("Canvas/zoom_container/zoom1/lock/mover");
    GameObject* outside = find("Canvas/outside");
    tap_piece("mover");
    run(0.25f);  // halfway up the first of two steps, the check still pending
    ASSERT_GT(mover->local_scale().x, 1.2f);
    if (own_reset)
      lock->reset_now();
    else
      close_view();
    EXPECT_EQ(lock->mover_scale_at_reset, 1.0f);  // the end of the whole sequence
    EXPECT_EQ(lock->outside_x_at_reset, 300.0f);
    EXPECT_FALSE(tweens().is_tweening(mover));
    EXPECT_FALSE(tweens().is_tweening(outside));
    run(0.5f);
    EXPECT_EQ(mover->local_scale().x, 1.0f);
    EXPECT_FALSE(log::contains("cnt..."));
    EXPECT_TRUE(lock->move);
  }
}

// Delayed calls that a reset leaves pending: the hand-over of a solved board,
// and the operations the kind names.
TEST_F(PuzzleContract, CallsThatOutliveTheReset) {
  for (bool outlives : {false, true}) {
    SCOPED_TRACE(outlives);
    fresh();
    Test_Lock* lock = open([outlives](Rules& r, PuzzleClue&) {
      r.keep_on_hide = Rules::Keep::Never;
      if (outlives) r.outlive_reset = {"board_enable"};
    });
    lock->later_after_success = true;
    tap_piece("ok");
    run(0.4f);
    ASSERT_TRUE(lock->solved());
    run(0.4f);  // the hand-over closed the view, and the board reset
    EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
    EXPECT_EQ(lock->resets, 1);
    run(0.7f);
    EXPECT_EQ(lock->enables, outlives ? 1 : 0);
  }
}

TEST_F(PuzzleContract, SkipCutShortByTheCloseGivesInputBack) {
  Test_Lock* lock = open([](Rules& r, PuzzleClue&) { r.skip_check_delay = 0.1f; });
  lock->call("skip_fun");
  EXPECT_FALSE(Global::mouse_enabled);
  close_view();
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(lock->skip_val);
  EXPECT_TRUE(lock->move);
  run(0.3f);
  EXPECT_FALSE(log::contains("sucesss"));
}

// A check or hand-over falling due while the board is hidden waits for the
// board to show again, and marks the view the board was opened in. The
// player went back to the enclosing view: the board is kept and
// Global.current_zoom is the enclosing view's, which the check must neither
// mark nor close, whatever it decides (kinds gated on Global.mouse_enabled,
// refusing an already solved view and giving the mouse back on a failed
// check included).
TEST_F(PuzzleContract, WorkDueWhileHiddenWaitsForTheView) {
  enum Due { Check, FailedCheck, HandOver };
  for (bool mouse_kind : {false, true})
    for (Due due : {Check, FailedCheck, HandOver}) {
      SCOPED_TRACE(std::to_string(mouse_kind) + ":" + std::to_string(due));
      fresh();
      Test_Lock::next_rules = Rules{};
      if (mouse_kind) {
        Test_Lock::next_rules.gate_mouse = true;
        Test_Lock::next_rules.refuse_when_solved = true;
        Test_Lock::next_rules.fail_gives_mouse = true;
      }
      ASSERT_NE(load_doc(doc({Json{{"name", "room_view"}}, lock_json()})), nullptr);
      open_view(1);
      open_view(2, true);
      tap_piece(due == FailedCheck ? "near" : "ok", 2);
      if (due == HandOver) run(0.32f);  // solved, the hand-over 0.3 s away
      // Back to the enclosing view before it falls due: the board is kept.
      view(2)->set_active(false);
      Global::zoom_arr = {1};
      Global::current_zoom = 1;
      view(1)->set_active(true);
      Global::mouse_enabled = false;  // whatever the enclosing view does with input
      run(1);
      EXPECT_EQ(log::contains("cnt..."), due == HandOver);
      EXPECT_FALSE(Global::code_arr[1]);
      EXPECT_FALSE(Global::mouse_enabled);
      EXPECT_FALSE(lock(2)->move);
      EXPECT_TRUE(FakeZoomTouch::calls.empty());
      EXPECT_TRUE(view(1)->active_self());
      // Opened again: the work runs, for this view.
      Global::mouse_enabled = true;
      open_view(2, true);
      run(0.4f);
      EXPECT_FALSE(Global::code_arr[1]);
      if (due == FailedCheck) {
        EXPECT_TRUE(log::contains("cnt...0"));
        EXPECT_FALSE(Global::code_arr[2]);
        EXPECT_TRUE(lock(2)->move);
        EXPECT_TRUE(FakeZoomTouch::calls.empty());
        continue;
      }
      EXPECT_TRUE(Global::code_arr[2]);
      ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
      EXPECT_EQ(FakeZoomTouch::calls[0].view, 2);
    }
}

TEST_F(PuzzleContract, SuccessMarksTheViewTheBoardWasOpenedIn) {
  open();
  tap_piece("ok");
  // Another view opens over the room while the check is pending; the board stays shown.
  Global::zoom_arr.push_back(2);
  Global::current_zoom = 2;
  run(0.4f);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_FALSE(Global::code_arr[2]);
}

// One board of several components: one success, one hand-over and one reset
// for all of them.
TEST_F(PuzzleContract, OneBoardOfSeveralComponents) {
  ASSERT_NE(load_doc(doc({dots_json()})), nullptr);
  open_view(1);
  tap("Canvas/zoom_container/zoom1/dots/d1");
  tap("Canvas/zoom_container/zoom1/dots/d2");
  close_view();  // both checks pending: both dropped, one reset
  EXPECT_EQ(Test_Dot::resets, 1);
  run(0.5f);
  EXPECT_FALSE(log::contains("sucesss"));
  open_view(1);
  tap("Canvas/zoom_container/zoom1/dots/d1");
  run(0.4f);
  EXPECT_EQ(log::count("sucesss"), 1u);
  auto* d2 = find("Canvas/zoom_container/zoom1/dots/d2")->get_component<Test_Dot>();
  EXPECT_TRUE(d2->solved());
  d2->call("skip_fun");
  run(1);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_EQ(FakeZoomTouch::calls.size(), 1u);
}

// Class-wide state a copy sets in its start-up survives the hub's start in
// the same frame, and is renewed when the level loads again.
TEST_F(PuzzleContract, ClassWideStateOfACopy) {
  Json d = doc({lock_json()});
  for (Json& c : d["objects"][1]["children"])
    if (c["name"] == "zoom_container") c["children"][0]["active"] = true;  // the view open at load
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    scene = h.world().load_scene_json(d, "puzzle_level");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(class_wide<LockCopyState>("Test_Lock").setups, 0);
    h.step();  // the hub's start and the lock's, children first
    EXPECT_EQ(lock()->setups, 1);
    EXPECT_EQ(class_wide<LockCopyState>("Test_Lock").setups, 1);
    EXPECT_EQ(lock()->hub(), scene->find("Canvas")->get_component<Global>());
    h.world().unload_scene(scene);
    h.step();
  }
}

TEST_F(PuzzleContract, CopiesAsData) {
  static const std::vector<LockRecord> records = [] {
    std::vector<LockRecord> v(5);
    v[0].name = "Test_Copy_G1_L1";
    v[0].clue.iobj_remove = "4";
    v[1].name = "Test_Copy_G1_L2";
    v[1].clue.saw_another_hint = 400;
    v[2].name = "Test_Copy_G1_L1";
    v[3].name = "Test_Copy_G1_L3";
    v[3].size = 0;
    v[4].name = "Test_Copy_G1_L4";
    v[4].clue.seen_val = 6;
    return v;
  }();
  auto kind = copies_of<Test_Lock, LockRecord>(
      "Test_Copy", [](const LockRecord& r) { return r.size < 1 ? std::vector<std::string>{"size below 1"} : std::vector<std::string>{}; },
      {{"Test_Part", &Test_Dot::class_desc(), [] { return std::unique_ptr<Component>(new Test_Dot()); }}});
  EXPECT_EQ(register_copies(records, kind), 2);
  auto& reg = component_registry();
  EXPECT_TRUE(reg.has("Test_Copy_G1_L1"));
  EXPECT_TRUE(reg.has("Test_Copy_G1_L4"));
  EXPECT_TRUE(reg.has("Test_Part_G1_L1"));
  EXPECT_TRUE(reg.has("Test_Part_G1_L4"));
  EXPECT_FALSE(reg.has("Test_Copy_G1_L2"));
  EXPECT_FALSE(reg.has("Test_Copy_G1_L3"));
  EXPECT_TRUE(log::contains("Test_Copy_G1_L2: copy refused: saw_another_hint 400 out of range", LogLevel::Error));
  EXPECT_TRUE(log::contains("Test_Copy_G1_L1: copy refused: listed twice", LogLevel::Error));
  EXPECT_TRUE(log::contains("Test_Copy_G1_L3: copy refused: size below 1", LogLevel::Error));
  // Each copy in a level has its record and its own class-wide state.
  ASSERT_NE(load_doc(doc({lock_json("Test_Copy_G1_L1"), lock_json("Test_Copy_G1_L4")})), nullptr);
  open_view(1);
  open_view(2);
  EXPECT_EQ(lock(1)->type_name(), "Test_Copy_G1_L1");
  EXPECT_EQ(lock(1)->iobj_remove, "4");
  EXPECT_EQ(lock(2)->seen_val, 6);
  EXPECT_EQ(class_wide<LockCopyState>("Test_Copy_G1_L1").setups, 1);
  EXPECT_EQ(class_wide<LockCopyState>("Test_Copy_G1_L4").setups, 1);
  EXPECT_EQ(class_wide<LockCopyState>("Test_Lock").setups, 0);
}

TEST_F(PuzzleContract, WithoutAHubStepsAreLoggedAndSkipped) {
  Json d = {{"objects",
             {{{"name", "Main Camera"},
               {"tag", "MainCamera"},
               {"position", {0, 0, -10}},
               {"components", {{{"type", "Camera"}, {"orthographic_size", 3.2}}}}},
              {{"name", "Room"}, {"scale", {0.01, 0.01, 1}}, {"children", {lock_json()}}}}}};
  scene = h.world().load_scene_json(d, "no_hub");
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
  Test_Lock::next_clue.saw_another_hint = 400;
  ASSERT_NE(load_doc(doc({lock_json()})), nullptr);
  Global::zoom_arr = {500};
  Global::zoom = true;
  Global::current_zoom = 500;
  view(1)->set_active(true);
  h.step();
  lock()->call("skip_fun");
  EXPECT_TRUE(log::contains("code_arr index 500 out of range", LogLevel::Error));
  EXPECT_TRUE(log::contains("seen_arr index 400 out of range", LogLevel::Error));
}

}  // namespace
}  // namespace er::test
