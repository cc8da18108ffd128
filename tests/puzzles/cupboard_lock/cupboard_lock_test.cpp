// The cupboard locks on a small level: the order and its ring, presses before
// the clue is seen, the completion gate and a refused skip kept, the lock
// opening in place (and staying open on reopening and on resume), the
// view-closing form, and hiding the lock mid-press and mid-fill.
#include <gtest/gtest.h>

#include "level/hub/property.h"
#include "platform/draw/sprite.h"
#include "platform/draw/ui.h"
#include "puzzles/cupboard_lock/cupboard_lock.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"

namespace er::test {
namespace {

constexpr const char* kInPlace = "caboard_puzzle_G0_L1";  // answer 3,1,4, no ring
constexpr const char* kRinged = "caboard_puzzle_G0_L0";   // answer 2,5,8,6, ring, check 1 s after a press
constexpr const char* kClosing = "caboard_puzzle_G8_L1";  // answer 9,12,1, ring, 12 buttons, blink

class CupboardLock : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_cupboard_lock_components();
    h.set_dt(1.0f / 30.0f);
  }
  // The copy's shipped lock in view k (its collect_obj and final_mc beside
  // it), `fields` over its scene values; the clue seen or not.
  Cupboard_Lock* open(const std::string& copy, Json fields = Json::object(), bool seen = true, int k = 1) {
    Json b = view_board(copy);
    for (auto& [key, v] : fields.items()) b["components"][0][key] = v;
    const std::string v = "Canvas/zoom_container/zoom" + std::to_string(k);
    if (b["components"][0].contains("collect_obj")) b["components"][0]["collect_obj"] = v + "/collect";
    std::vector<Json> boards(static_cast<std::size_t>(k), Json{{"name", "empty"}});
    boards.back() = b;
    Json doc = level_doc(boards);
    for (Json& c : doc["objects"][1]["children"])
      if (c["name"] == "zoom_container")
        c["children"][static_cast<std::size_t>(k - 1)]["children"].push_back(
            {{"name", "collect"}, {"active", false}});
    if (!load_doc(doc)) return nullptr;
    Global::seen_arr[static_cast<std::size_t>(k)] = seen;
    if (before_open) before_open();
    open_view(1);
    if (k != 1) open_view(k, true);
    run(0.05f);
    path_ = v + "/board";
    lock = find(path_)->get_component<Cupboard_Lock>();
    return lock;
  }
  GameObject* button(int n) const { return find(path_ + "/b" + std::to_string(n)); }
  float alpha(int n, const char* look) const {
    return button(n)->find_child(look)->get_component<SpriteRenderer>()->color.a;
  }
  float fill() const { return lock->ring()->fill_amount; }
  // Presses button n once input is on, and waits `wait` seconds.
  void press(int n, float wait) {
    ASSERT_TRUE(Global::mouse_enabled) << "b" << n;
    tap(button(n));
    run(wait);
  }
  GameObject* collect() const { return find("Canvas/zoom_container/zoom1/collect"); }

  std::function<void()> before_open;
  std::string path_;
  Cupboard_Lock* lock = nullptr;
};

// 9, 12, 1 fill the ring a third each (two-digit numbers included) and the
// last press succeeds at once: logged, the view marked and saved, closed
// without the door sound. 9 then 4 starts over: the ring empties in 0.5 s
// and input comes back 0.5 s after the check.
TEST_F(CupboardLock, TheRingFillsAPressAtATimeAndAWrongPressStartsOver) {
  ASSERT_NE(open(kClosing), nullptr);
  EXPECT_EQ(lock->total_buttons, 12);
  tap(button(9));
  run(0.45f);
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.3f);
  EXPECT_FLOAT_EQ(fill(), 1.0f / 3);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(log::contains("7div..."));
  tap(button(4));
  run(0.55f);
  EXPECT_TRUE(lock->val_get_arr.empty());
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_GT(fill(), 0.0f);
  run(0.2f);
  EXPECT_FLOAT_EQ(fill(), 0);
  for (int n : {9, 12}) press(n, 0.75f);
  EXPECT_FLOAT_EQ(fill(), 2.0f / 3);
  tap(button(1));
  EXPECT_EQ(log::count("sucessss...zoom...1"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  ASSERT_TRUE(saved().has_value());
  EXPECT_TRUE(saved()->code_arr[1]);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_FALSE(played("Dooropen_snd"));
  run(0.5f);
  EXPECT_FLOAT_EQ(fill(), 1.0f);
}

// Before the clue is seen every press is wrong and logged, so the entry never
// grows, yet a one-button order still shows its pressed look and ball; a
// complete order whose conditions fail empties the entry and keeps the ring.
TEST_F(CupboardLock, PressesBeforeTheClueAndAFailedGate) {
  ASSERT_NE(open(kInPlace, Json::object(), false), nullptr);
  for (int n : {3, 1}) {
    press(n, 0.6f);
    EXPECT_TRUE(lock->val_get_arr.empty()) << n;
  }
  EXPECT_EQ(log::count("Please Watch hint...1", LogLevel::Error), 2u);

  fresh();
  ASSERT_NE(open(kInPlace, {{"answer", "4,"}}, false), nullptr);
  press(4, 0.6f);
  EXPECT_EQ(log::count("Please Watch hint...1", LogLevel::Error), 1u);
  EXPECT_TRUE(lock->val_get_arr.empty());
  EXPECT_TRUE(button(4)->find_child("ball")->active_self());
  EXPECT_FLOAT_EQ(alpha(4, "bot"), 1.0f);
  EXPECT_FALSE(Global::code_arr[kCupboardFlag]);
  EXPECT_TRUE(Global::mouse_enabled);

  fresh();
  ASSERT_NE(open(kRinged, {{"need_conditions", "obj5"}}), nullptr);
  for (int n : {2, 5, 8, 6}) press(n, 1.6f);
  EXPECT_EQ(log::count("FalsePlease Watch Hint....1", LogLevel::Error), 1u);
  EXPECT_TRUE(lock->val_get_arr.empty());
  EXPECT_FLOAT_EQ(fill(), 1.0f);
  EXPECT_FALSE(Global::code_arr[kCupboardFlag]);
  EXPECT_TRUE(Global::mouse_enabled);
}

// Presses that never open the lock: on a view already solved (ignored, input
// stays on), and with order_click off against an order,
// which only an empty order completes.
TEST_F(CupboardLock, PressesOnASolvedViewOrWithoutOrderClickNeverOpen) {
  struct Case {
    const char* what;
    Json fields;
    bool view_solved;
    std::vector<int> presses;
    bool opens;
  };
  for (const Case& c : {Case{"the view solved", Json::object(), true, {3, 1, 4}, false},
                        Case{"order_click off", {{"order_click", false}}, false, {3, 1, 4}, false},
                        Case{"order_click off, no order", {{"order_click", false}, {"answer", ""}}, false, {7}, true}}) {
    SCOPED_TRACE(c.what);
    fresh();
    ASSERT_NE(open(kInPlace, c.fields), nullptr);
    Global::code_arr[1] = c.view_solved;
    for (int n : c.presses) {
      ASSERT_TRUE(Global::mouse_enabled) << "b" << n;
      tap(button(n));
      EXPECT_EQ(Global::mouse_enabled, c.view_solved) << "b" << n;  // a press takes input until its check
      run(0.6f);
    }
    EXPECT_EQ(Global::code_arr[kCupboardFlag], c.opens);
    EXPECT_TRUE(lock->val_get_arr.empty());
    EXPECT_TRUE(Global::mouse_enabled);
  }
}

// A skip refused for the unseen clue gives input back and stays paid: once
// the clue is seen, any press opens the lock in place: collect_obj shown,
// the lock gone, code_arr[100] set and saved, the view still open. The lock
// stays open when its view opens again, and on a resumed level.
TEST_F(CupboardLock, ARefusedSkipStaysPaidAndTheLockOpensInPlace) {
  ASSERT_NE(open(kInPlace), nullptr);
  run(0.6f);
  ASSERT_FLOAT_EQ(find("Canvas/Menu/skip")->local_position().x, -600.0f);
  // The clue forgotten after the button showed: the paid skip's check refuses.
  Global::seen_arr[1] = false;
  tap("Canvas/Menu/skip");
  EXPECT_TRUE(lock->skip_val);
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.25f);
  EXPECT_EQ(log::count("TruePlease Watch Hint....1", LogLevel::Error), 1u);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(lock->skip_val);
  Global::seen_arr[1] = true;
  press(7, 0.6f);
  EXPECT_TRUE(Global::code_arr[kCupboardFlag]);
  EXPECT_FALSE(Global::code_arr[1]);
  ASSERT_TRUE(saved().has_value());
  EXPECT_TRUE(saved()->code_arr[kCupboardFlag]);
  EXPECT_TRUE(collect()->active_self());
  EXPECT_FALSE(lock->game_object().active_self());
  EXPECT_TRUE(view(1)->active_self());
  EXPECT_TRUE(Global::zoom);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
  close_view();
  open_view(1);
  EXPECT_TRUE(collect()->active_self());
  EXPECT_FALSE(lock->game_object().active_self());

  // A resumed level whose save holds the open cupboard.
  fresh();
  before_open = [] { Global::code_arr[kCupboardFlag] = true; };
  ASSERT_NE(open(kInPlace), nullptr);
  EXPECT_TRUE(collect()->active_self());
  EXPECT_FALSE(lock->game_object().active_self());
}

// collect_obj shown already (by something else): the solve sets the flags
// and gives input back.
TEST_F(CupboardLock, ASolveWithItsObjectAlreadyShownGivesInputBack) {
  ASSERT_NE(open(kInPlace), nullptr);
  collect()->set_active(true);
  for (int n : {3, 1, 4}) press(n, 0.6f);
  EXPECT_TRUE(Global::code_arr[kCupboardFlag]);
  EXPECT_TRUE(Global::mouse_enabled);
}

// Closed to the room mid-fill or mid-press: the order starts over, the ring
// empties, every button rests, no check comes. Back to the enclosing view:
// the entry and the ring stay, and the order goes on when the view shows.
TEST_F(CupboardLock, ClosingStartsOverAndSteppingBackKeeps) {
  ASSERT_NE(open(kRinged), nullptr);
  press(2, 1.2f);
  ASSERT_GT(fill(), 0.0f);
  ASSERT_LT(fill(), 0.25f);
  tap(button(5));
  run(0.05f);
  close_view();
  EXPECT_TRUE(lock->val_get_arr.empty());
  EXPECT_FLOAT_EQ(fill(), 0);
  for (int n = 1; n <= 9; ++n) {
    EXPECT_FLOAT_EQ(alpha(n, "top"), 1.0f) << n;
    EXPECT_FLOAT_EQ(alpha(n, "bot"), 0.0f) << n;
  }
  EXPECT_TRUE(Global::mouse_enabled);
  run(2);
  EXPECT_TRUE(lock->val_get_arr.empty());

  fresh();
  ASSERT_NE(open(kRinged, Json::object(), true, 2), nullptr);
  press(2, 1.6f);
  Global::zoom_arr.pop_back();
  Global::current_zoom = 1;
  view(2)->set_active(false);
  view(1)->set_active(true);
  run(0.5f);
  EXPECT_EQ(lock->val_get_arr, (std::vector<std::string>{"2"}));
  EXPECT_FLOAT_EQ(fill(), 0.25f);
  open_view(2, true);
  for (int n : {5, 8, 6}) press(n, 1.6f);
  EXPECT_TRUE(Global::code_arr[kCupboardFlag]);
}

}  // namespace
}  // namespace er::test
