// The handle wheel locks on a small level: the toggle lists, a press and its
// slides, the check and its gates, the skip, hiding the lock, and the sliding
// lock's presses, skip button and show/hide hand-over.
#include <gtest/gtest.h>

#include <set>

#include "level/hub/property.h"
#include "puzzles/handle_wheel/handle_wheel.h"
#include "tests/puzzles/puzzle_scene.h"
#include "tests/puzzles/view_scene.h"

namespace er::test {
namespace {

constexpr const char* kWheel = "Wheel_puzzle_G3_L18";
constexpr const char* kSliding = "Wheel_puzzle_G5_L9";

const HandleWheelData& record(const std::string& name) {
  for (const auto& c : handle_wheel_copies())
    if (c.name == name) return c;
  throw std::runtime_error("no copy " + name);
}

class HandleWheel : public PuzzleScene {
 protected:
  void SetUp() override {
    PuzzleScene::SetUp();
    register_handle_wheel_components();
    h.set_dt(1.0f / 30.0f);
  }
  // The copy's shipped lock in view k of the small level, opened; `before`
  // runs between the load and the opening.
  Wheel_puzzle* open(const std::string& copy, int k = 1, Json fields = Json::object(),
                     const std::function<void()>& before = {}) {
    Json b = view_board(copy);
    for (auto& [key, v] : fields.items()) b["components"][0][key] = v;
    // Something pressable that is no handle.
    b["children"].push_back({{"name", "plate"},
                             {"position", {0, -260}},
                             {"components", {{{"type", "BoxCollider2D"}, {"size", {40, 40}}}, {{"type", "Property"}}}}});
    std::vector<Json> boards(static_cast<std::size_t>(k), Json{{"name", "empty"}});
    boards.back() = b;
    if (!load_level(boards)) return nullptr;
    if (before) before();
    open_view(1);
    if (k != 1) open_view(k, true);
    run(0.05f);
    path_ = "Canvas/zoom_container/zoom" + std::to_string(k) + "/board";
    lock = find(path_)->get_component<Wheel_puzzle>();
    return lock;
  }
  GameObject* handle(int k) const { return find(path_ + "/b" + std::to_string(k)); }
  std::set<int> on() const {
    std::set<int> s;
    for (int k = 1; k <= lock->total_objects; ++k)
      if (lock->prop(k)->pro == 1) s.insert(k);
    return s;
  }
  void press(int k) {
    tap(handle(k));
    run(0.5f);
  }
  float skip_x() const { return find("Canvas/Menu/skip")->local_position().x; }

  std::string path_;
  Wheel_puzzle* lock = nullptr;
};

TEST_F(HandleWheel, RecordsAndTheSetsOfPressesThatSolve) {
  EXPECT_TRUE(handle_wheel_faults(record(kWheel)).empty());
  HandleWheelData bad = record(kWheel);
  bad.lists[8].push_back(11);
  EXPECT_FALSE(handle_wheel_faults(bad).empty());
  bad = record(kWheel);
  bad.handles = 11;
  EXPECT_FALSE(handle_wheel_faults(bad).empty());
  for (const auto& c : handle_wheel_copies()) EXPECT_TRUE(component_registry().has(c.name)) << c.name;
  // From all off, only these sets of handles pressed once each open the lock.
  for (auto [name, want] : std::vector<std::pair<const char*, std::set<std::set<int>>>>{
           {kWheel, {{3, 4, 6, 8, 9}, {1, 6, 7, 8, 10}}}, {kSliding, {{2, 3, 6, 7}, {1, 3, 4, 5, 6, 7}}}}) {
    const HandleWheelData& d = record(name);
    std::set<std::set<int>> found;
    for (int mask = 0; mask < (1 << d.handles); ++mask) {
      std::vector<int> st(static_cast<std::size_t>(d.handles) + 1, 0);
      std::set<int> pressed;
      for (int k = 1; k <= d.handles; ++k)
        if (mask & (1 << (k - 1))) wheel_press(st, d.lists, k), pressed.insert(k);
      if (std::count(st.begin() + 1, st.end(), 1) == d.handles) found.insert(pressed);
    }
    EXPECT_EQ(found, want) << name;
  }
}

// b8 moves handles 2, 4 and 8 in (a 0.3 s slide) and no others; a press in
// the check's 0.5 s and one on a Property that is no handle do nothing; a
// check short of ten gives input back without a word; the tenth succeeds
// and closes the view 0.3 s later without the door sound.
TEST_F(HandleWheel, PressesFlipTheirListsAndAllOnOpensTheLock) {
  ASSERT_NE(open(kWheel), nullptr);
  EXPECT_EQ(lock->type_name(), kWheel);
  tap(handle(8));
  EXPECT_TRUE(played("clk_snd"));
  EXPECT_EQ(on(), (std::set<int>{2, 4, 8}));
  tap(handle(3));
  EXPECT_EQ(on(), (std::set<int>{2, 4, 8}));
  run(0.3f);
  for (int k = 1; k <= 10; ++k) EXPECT_FLOAT_EQ(lock->place_of(k), on().count(k) ? 1.5f : 2.5f) << k;
  run(0.2f);
  EXPECT_EQ(log::count("cnt...3"), 1u);
  EXPECT_TRUE(lock->move);
  tap(find(path_ + "/plate"));
  EXPECT_FALSE(played("clk_snd"));
  EXPECT_TRUE(lock->move);
  for (int k : {3, 4, 6}) press(k);
  EXPECT_TRUE(lock->move);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(Global::code_arr[1]);
  press(9);
  EXPECT_EQ(log::count("cnt...10"), 1u);
  EXPECT_EQ(log::count("sucesss"), 1u);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_FALSE(Global::mouse_enabled);
  run(0.3f);
  ASSERT_EQ(FakeZoomTouch::calls.size(), 1u);
  EXPECT_FALSE(played("Dooropen_snd"));
  EXPECT_TRUE(Global::mouse_enabled);
}

// No press while input is off. A press's check comes half a second later:
// taps held and nothing counted just before, the count read and taps back
// just after.
TEST_F(HandleWheel, PressesWaitForInputAndTheirCheckForHalfASecond) {
  ASSERT_NE(open(kWheel), nullptr);
  Global::mouse_enabled = false;
  tap(handle(8));
  EXPECT_TRUE(on().empty());
  EXPECT_TRUE(lock->move);
  Global::mouse_enabled = true;
  tap(handle(8));
  EXPECT_EQ(on(), (std::set<int>{2, 4, 8}));
  struct Bracket {
    const char* what;
    float run;  // from the previous row
    bool done;
  };
  for (const Bracket& b : {Bracket{"just before", 0.43f, false}, Bracket{"just after", 0.05f, true}}) {
    SCOPED_TRACE(b.what);
    run(b.run);
    EXPECT_EQ(lock->move, b.done);
    EXPECT_EQ(log::count("cnt...3"), b.done ? 1u : 0u);
  }
}

// A solve of a view already solved gives input back; a skip the clue gate
// refuses is kept and succeeds at the check after the clue is seen.
TEST_F(HandleWheel, SolvedViewsRefuseAndARefusedSkipStaysPaid) {
  ASSERT_NE(open(kWheel), nullptr);
  Global::code_arr[1] = true;
  for (int k : {3, 4, 6, 8, 9}) press(k);
  EXPECT_EQ(log::count("sucesss"), 0u);
  EXPECT_TRUE(lock->move);
  EXPECT_TRUE(Global::mouse_enabled);

  fresh();
  ASSERT_NE(open(kWheel), nullptr);
  lock->seen_val = 4;
  refused_then_paid_skip([&] { EXPECT_FALSE(lock->skip_val); });
  EXPECT_FALSE(lock->move);
  run(0.1f);
  EXPECT_EQ(log::count("Please Watch Hint....1", LogLevel::Error), 1u);
  EXPECT_TRUE(lock->move);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(lock->skip_val);
  Global::seen_arr[1] = true;
  press(1);
  EXPECT_TRUE(Global::code_arr[1]);
  EXPECT_EQ(on(), (std::set<int>{1, 2, 5, 7, 9}));
}

// Closed to the room mid-slide: every handle off at once, the check gone.
// Back to the enclosing view, or under an item close-up: the handles stay,
// and the check waits for the lock's view.
TEST_F(HandleWheel, ClosingResetsAndLeavingForAnotherViewKeeps) {
  ASSERT_NE(open(kWheel), nullptr);
  tap(handle(8));
  run(0.1f);
  close_view();
  EXPECT_TRUE(on().empty());
  for (int k = 1; k <= 10; ++k) EXPECT_FLOAT_EQ(lock->place_of(k), 2.5f) << k;
  EXPECT_TRUE(lock->move);
  run(1);
  EXPECT_EQ(log::count("cnt..."), 0u);

  fresh();
  ASSERT_NE(open(kWheel, 2), nullptr);
  tap(handle(8));
  run(0.1f);
  // The view's close button takes the player back to view 1.
  Global::zoom_arr.pop_back();
  Global::current_zoom = 1;
  view(2)->set_active(false);
  view(1)->set_active(true);
  run(1);
  EXPECT_EQ(on(), (std::set<int>{2, 4, 8}));
  EXPECT_EQ(log::count("cnt..."), 0u);
  open_view(2, true);
  run(0.1f);
  EXPECT_EQ(log::count("cnt...3"), 1u);
  cover();
  uncover();
  EXPECT_EQ(on(), (std::set<int>{2, 4, 8}));
  EXPECT_FLOAT_EQ(lock->place_of(8), 1.5f);
}

// The sliding lock: b7 then b1 as its lists say, sideways; presses taken
// without the view flag; the skip button left as it is with Skip set,
// hidden without; a success whose lists leave its view keeps the view flag.
TEST_F(HandleWheel, TheSlidingLockSlidesSidewaysAndSwitchesObjects) {
  for (bool skip : {true, false}) {
    fresh();
    auto shown_skip = [this] {
      find("Canvas/Menu/skip")->set_active(true);
      find("Canvas/Menu/skip")->set_local_position({-600, 250, -1});
    };
    ASSERT_NE(
        open(kSliding, 1, {{"Skip", skip}, {"show_arr", Json::array()}, {"hide_arr", {"Canvas/Box"}}}, shown_skip),
        nullptr);
    run(0.6f);
    EXPECT_EQ(skip_x(), skip ? -600 : -700) << skip;
  }
  press(7);
  EXPECT_EQ(on(), (std::set<int>{1, 7}));
  EXPECT_FLOAT_EQ(lock->place_of(7), 1.0f);
  Global::zoom = false;
  press(1);
  EXPECT_EQ(on(), (std::set<int>{2, 5}));
  EXPECT_FLOAT_EQ(lock->place_of(1), 0.0f);
  // Pressed so far 7 and 1: 1 again, 2, 3 and 6 make the set 2, 3, 6, 7.
  Global::zoom = true;
  for (int k : {1, 2, 3}) press(k);
  EXPECT_EQ(log::count("sucesss"), 0u);
  press(6);
  EXPECT_TRUE(Global::code_arr[1]);
  run(0.3f);
  EXPECT_FALSE(find("Canvas/Box")->active_self());
  EXPECT_TRUE(Global::zoom);
  EXPECT_TRUE(view(1)->active_in_hierarchy());
  EXPECT_TRUE(FakeZoomTouch::calls.empty());
  EXPECT_TRUE(Global::mouse_enabled);
  // Solved, it takes no more presses.
  tap(handle(3));
  EXPECT_EQ(on(), (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace er::test
