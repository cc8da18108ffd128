// The hint walk: done entries, the search, what each kind of target shows,
// the charge and its keys, the hands' timing and cyclic scene data.
#include <chrono>
#include <functional>

#include "tests/level/hints/hints_fixture.h"

namespace er::test {
namespace {

using G = Global;
// Both prefixes end in a slash so a name can be appended to give the full scene path that obj()
// and hand_at() look up.
const std::string kBg1 = "Canvas/Bg1/";
const std::string kViews = "Canvas/zoom_container/";

// One row is a fresh level, a hint list, a set-up and a single press. An empty hand or banner is
// still checked, as a hidden hand and an empty text, while an empty log skips its check.
struct HintCase {
  const char* name;
  std::vector<std::string> list;
  std::function<void()> setup;  // flags, inventory and open views before the press
  int cursor;                   // the cursor after the press
  std::string hand;             // what the hand points at ("" : hidden)
  std::string banner;           // the banner's text ("" : untouched)
  std::string log;              // a line the press logs ("" : none asked)
};

// The cursor tells whether an entry was passed. With obj1 and door1 done it moves from 0 to 2 and
// stops at obj3, but in a list of just those two it stays at 1, the last index, instead of running
// past the end.
TEST_F(HintsTest, OnePressShowsWhatTheFirstOpenTargetNeeds) {
  // Returns a closure that holds its own copy of the path, because the tap happens later, once the
  // row's level is playing. Tapping while the table is being built would find no scene.
  auto tap_view = [this](const std::string& hotspot) { return [this, hotspot] { tap(hotspot); }; };
  const std::vector<HintCase> cases = {
      {"done entries are passed", {"obj1", "door1", "obj3"}, [] { G::obj_arr[1] = G::door_arr[1] = true; }, 2, "",
       "Go to Scene 2", ""},
      {"end of the list", {"obj1", "door1"}, [] { G::obj_arr[1] = G::door_arr[1] = true; }, 1, "", "",
       "Hint Not Available"},
      {"a name in two rooms stops the walk", {"twin", "obj1"}, [] {}, 0, "", "",
       "2Same name already available: twin"},
      {"the hotspot counts, not its view", {"zoom3"}, [] {}, 0, kBg1 + "zoom3", "", ""},
      {"open target in the room", {"obj1"}, [] {}, 0, kBg1 + "obj1", "", ""},
      {"open door", {"door1"}, [] {}, 0, kBg1 + "door1", "", ""},
      {"open puzzle lock", {"puzzle_lock2"}, [] {}, 0, kBg1 + "puzzle_lock2", "", ""},
      {"solved puzzle lock", {"puzzle_lock2", "obj1"}, [] { G::puzzle_arr[2] = true; }, 1, kBg1 + "obj1", "", ""},
      {"the press ignores the input gate", {"obj1"}, [] { G::mouse_enabled = false; }, 0, kBg1 + "obj1", "", ""},
      {"own view open, hint end names an item", {"zoom3"}, tap_view(kBg1 + "zoom3"), 0, "", "Take Object", ""},
      {"own view open", {"zoom1"}, [this] {
         // The number in the hotspot's name is the index into seen_arr: slot 1 for zoom1 here,
         // slot 4 for zoom4 further down.
         G::seen_arr[1] = true;
         tap(kBg1 + "zoom1");
       }, 0, "", "Complete This", ""},
      {"own view open under an item view", {"zoom1"}, [this] {
         G::seen_arr[1] = true;
         tap(kBg1 + "zoom1");
         // This flag is the whole difference from the row before. The list, the seen flag and the
         // tap are the same, yet the press now points at the item view's close button instead of
         // showing "Complete This".
         G::inner_open = true;
       }, 0, kViews + "ibg/zoom_close", "", ""},
      {"clue seen, puzzle open", {"zoom4"}, [] { G::seen_arr[4] = true; }, 0, kBg1 + "zoom4", "", ""},
      {"self-gated puzzle, clue unseen", {"zoom4"}, [this] {
         // Without this flag an unseen clue sends the walk after item 8, as the next two rows
         // show: to its box in the strip or to Scene 2. With it the hand stays on the zoom4
         // hotspot.
         obj(kBg1 + "zoom4")->get_component<Zoom_Touch>()->selfpuzzle = true;
       }, 0, kBg1 + "zoom4", "", ""},
      {"clue item in the strip", {"zoom4"}, [] { collect(8, true); }, 0, "Canvas/inventory/Boxes/box5", "", ""},
      {"clue item not collected", {"zoom4"}, [] {}, 0, "", "Go to Scene 2", ""},
      {"clue item collected and used", {"zoom4", "obj1"}, [] { collect(8, false); }, 1, kBg1 + "obj1", "", ""},
      {"hotspot without a clue", {"zoom1"}, [] {}, 0, kBg1 + "zoom1", "", "Something..self..puzzle..zoom...zoom1"},
      {"target in a closed view leads to its hotspot", {"obj5"}, [] {}, 0, kBg1 + "zoom1", "", ""},
      {"target in the open view", {"obj5"}, tap_view(kBg1 + "zoom1"), 0, kViews + "zoom1/obj5", "", ""},
      {"target in a nested view leads through both hotspots", {"obj6"}, [] {}, 0, kBg1 + "zoom1", "", ""},
      {"nested hotspot shown in its open view", {"obj6"}, tap_view(kBg1 + "zoom1"), 0, kViews + "zoom1/zoom2", "", ""},
      {"target in another room, a view open", {"obj3"}, tap_view(kBg1 + "zoom3"), 0, kViews + "zoom_close", "", ""},
      {"board item still to collect", {"board1"}, [] { collect(11, false); }, 0, "", "", "with name: obj12"},
      {"board items used up", {"board1", "obj1"}, [] {
         // Both items are collected but neither is in the strip, which counts as used on the
         // board, so the cursor moves on to obj1. In the row above item 12 is not collected yet
         // and the walk stays at 0.
         collect(11, false);
         collect(12, false);
       }, 1, kBg1 + "obj1", "", ""},
      {"board with its hint end", {"board1", "obj1"}, [this] {
         // The named hint end decides here: door1 is done, so the board is passed although neither
         // of its items was collected.
         obj(kBg1 + "board1")->get_component<StandInBoard>()->board_hint_end = "door1";
         G::door_arr[1] = true;
       }, 1, kBg1 + "obj1", "", ""},
      {"complete board", {"board1", "obj1"}, [this] {
         // A board whose collider is off counts as complete, again without a look at its items.
         obj(kBg1 + "board1")->get_component<BoxCollider2D>()->set_enabled(false);
       }, 1, kBg1 + "obj1", "", ""},
      {"board in another room", {"board3"}, [] { collect(13, true); }, 0, "", "Go to Scene 2", ""},
      {"board in a closed view leads to the view's hotspot", {"board2"}, [this] {
         // Item 14 is ready and zoom1 is open, but board2 sits one view deeper, in zoom2. The hand
         // therefore shows the next hotspot on the way, not the board or the item's box.
         collect(14, true);
         tap(kBg1 + "zoom1");
       }, 0, kViews + "zoom1/zoom2", "", ""},
      {"single room: board elsewhere passed over", {"board3", "obj1"}, [this] {
         // The same board and strip gave "Go to Scene 2" two rows up. With a single room there is
         // nowhere to go, so the walk passes the entry and the cursor ends at 1.
         hub->Single_Level = true;
         collect(13, true);
       }, 1, kBg1 + "obj1", "", ""},
      {"single room: target elsewhere passed over", {"obj3", "obj1"}, [this] { hub->Single_Level = true; }, 1,
       kBg1 + "obj1", "", "Hint..Issue..Another..Bg"},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The level has to be playing before the set-up runs, since several set-ups tap hotspots or
    // change components of the loaded scene.
    start_level();
    hub->hint_arr = c.list;
    c.setup();
    press_hint();
    EXPECT_EQ(G::current_hint, c.cursor);
    EXPECT_EQ(hand_shown(), !c.hand.empty());
    if (!c.hand.empty()) {
      EXPECT_TRUE(hand_at(c.hand));
    }
    EXPECT_EQ(banner(), c.banner);
    if (!c.log.empty()) {
      EXPECT_TRUE(log::contains(c.log));
    }
  }
}

// obj1 is done, so the cursor moves to 1 and meets a name that exists in both rooms. The second
// press must stop there again: the walk neither skips to obj3 nor starts over.
TEST_F(HintsTest, CursorKeepsItsPlaceAndANullEntryKeepsStoppingTheWalk) {
  start_level();
  hub->hint_arr = {"obj1", "twin", "obj3"};
  G::obj_arr[1] = true;
  press_hint();
  EXPECT_EQ(G::current_hint, 1);
  EXPECT_TRUE(log::contains("null path"));
  // Cleared so that the next match proves the second press logged the line itself.
  log::clear();
  press_hint();
  EXPECT_EQ(G::current_hint, 1);
  EXPECT_TRUE(log::contains("null path"));
  EXPECT_FALSE(hand_shown());

  // An empty list: nothing at all.
  hub->hint_arr.clear();
  log::clear();
  press_hint();
  EXPECT_FALSE(hand_shown());
  EXPECT_FALSE(log::contains("null path"));
}

// The save file is the witness for a charge. The coins stay at 7 through a charged and an
// uncharged press, so the balance alone could not tell them apart.
TEST_F(HintsTest, ChargeOncePerKeyWithSubstringKeys) {
  start_level();
  hub->hint_arr = {"obj1"};
  G::Coin = 7;
  // A charge runs the coin update, which rewrites the level file.
  remove_from_disk(data_file("hints_test"));
  press_hint();
  EXPECT_TRUE(hand_at(kBg1 + "obj1"));
  EXPECT_TRUE(file_on_disk(data_file("hints_test")));
  // A key is stored with a leading comma, so further keys can be appended to the same string.
  EXPECT_EQ(hints().hind_watched, ",obj1");
  EXPECT_EQ(G::last_hint_str, "obj1");
  // Deleted again before the repeat: if the file came back, the second press would have charged
  // for a key already on record.
  remove_from_disk(data_file("hints_test"));
  press_hint();
  EXPECT_FALSE(file_on_disk(data_file("hints_test")));
  EXPECT_EQ(hints().hind_watched, ",obj1");
  EXPECT_EQ(G::Coin, 7);

  // The key test is by substring: after obj12, obj1 counts as seen.
  start_level();
  hub->hint_arr = {"obj1"};
  hints().hind_watched = ",obj12";
  remove_from_disk(data_file("hints_test"));
  press_hint();
  EXPECT_TRUE(hand_at(kBg1 + "obj1"));
  EXPECT_FALSE(file_on_disk(data_file("hints_test")));
  // The last hint is updated even on a press that costs nothing.
  EXPECT_EQ(G::last_hint_str, "obj1");

  // Too few coins for a price: the alert, no hand, no key.
  start_level();
  hub->hint_arr = {"obj1"};
  // The alert needs a balance below 5, so this part relies on start_level not carrying over the 7
  // coins set at the top.
  G::Hint_need_Coin = 5;
  press_hint();
  EXPECT_FALSE(hand_shown());
  EXPECT_EQ(banner(), "Need More Coins");
  EXPECT_EQ(hints().hind_watched, "");
}

TEST_F(HintsTest, TimedHandsHideOnTime) {
  struct Timing {
    const char* name;
    std::vector<std::string> list;
    std::function<void()> setup;
    std::string hand;
    // Seconds from the press to the moment the hand disappears.
    float hide_at;
  };
  const std::vector<Timing> cases = {
      {"object", {"obj1"}, [] {}, kBg1 + "obj1", 2.2f},
      {"item box", {"zoom4"}, [] { collect(8, true); }, "Canvas/inventory/Boxes/box5", 2.2f},
      {"view's own close button", {"board1"}, [this] {
         // Item 12 is ready in the strip, but board1 lies in the room behind the open view, so the
         // view has to be closed first. zoom1 has a close button of its own; zoom3 in the next row
         // uses the general one.
         collect(11, false);
         collect(12, true);
         tap(kBg1 + "zoom1");
       }, kViews + "zoom1/zoom_close", 2.1f},
      {"general close button", {"board1"}, [this] {
         collect(11, false);
         collect(12, true);
         tap(kBg1 + "zoom3");
       }, kViews + "zoom_close", 2.1f},
  };
  for (const Timing& c : cases) {
    SCOPED_TRACE(c.name);
    start_level();
    hub->hint_arr = c.list;
    c.setup();
    // Called directly instead of through press_hint(), which also steps the world and would make
    // t0 a frame late.
    hints().hint_button_fun();
    const double t0 = h.world().time().time;
    EXPECT_TRUE(hand_at(c.hand));
    EXPECT_TRUE(obj("Canvas/hand")->get_component<Animation>()->is_playing("hand_circle"));
    while (h.world().time().time - t0 < c.hide_at - 0.05) h.step();
    // The hand is checked 0.05 s either side of its time: for 2.2 it must still show at about 2.15
    // and be gone at about 2.25.
    EXPECT_TRUE(hand_shown());
    while (h.world().time().time - t0 < c.hide_at + 0.05) h.step();
    EXPECT_FALSE(hand_shown());
  }
}

// The hand rests on the item's box for about 2 s, glides to the slot over about 2 s more and hides
// at about 4 s. The checks sit just before and just after those moments.
TEST_F(HintsTest, BoardHandHoldsOnTheBoxThenGlidesToTheLastOpenSlot) {
  start_level();
  hub->hint_arr = {"board1"};
  collect(11, false);
  collect(12, true);
  const std::string box = "Canvas/inventory/Boxes/box5";
  const std::string slot = kBg1 + "board1/panel/12";
  // Times count from the press, not from the previous call, so frame overshoot does not add up
  // over several calls.
  auto run_until = [this](double t0, double t) {
    while (h.world().time().time - t0 < t) h.step();
  };
  hints().hint_button_fun();
  double t0 = h.world().time().time;
  EXPECT_TRUE(hand_at(box));
  run_until(t0, 1.95);
  EXPECT_TRUE(hand_at(box));
  run_until(t0, 2.1);
  EXPECT_FALSE(hand_at(box));
  EXPECT_TRUE(hand_shown());
  run_until(t0, 3.95);
  EXPECT_TRUE(hand_shown());
  // The tolerance is wider than hand_at()'s 1e-4 because the glide may still have a last bit to go
  // at 3.95 s.
  EXPECT_LT(distance(obj("Canvas/hand")->position(), obj(slot)->position()), 0.05f);
  run_until(t0, 4.05);
  EXPECT_FALSE(hand_shown());

  // With the last slot filled the hand ends on the one still open; a new
  // press stops a running glide, and its end does not hide the new hand.
  obj(slot)->get_component<BoxCollider2D>()->set_enabled(false);
  hints().hint_button_fun();
  t0 = h.world().time().time;
  run_until(t0, 1.0);
  hints().hint_button_fun();
  t0 = h.world().time().time;
  // The first press, made 1 s earlier, would have hidden its hand about 3 s into this wait. A hand
  // still showing at 3.95 s proves that the old glide was stopped.
  run_until(t0, 3.95);
  EXPECT_TRUE(hand_shown());
  EXPECT_LT(distance(obj("Canvas/hand")->position(), obj(kBg1 + "board1/panel/11")->position()), 0.05f);
}

// The two taps follow the nesting: the hotspot of zoom2 lies inside zoom1, so zoom1 must open
// first.
TEST_F(HintsTest, BoardInAViewLearnsItsView) {
  start_level();
  hub->hint_arr = {"board2"};
  collect(14, true);
  tap(kBg1 + "zoom1");
  tap(kViews + "zoom1/zoom2");
  press_hint();
  // The test sets no view name on the board; the press fills it in.
  EXPECT_EQ(obj(kViews + "zoom2/board2")->get_component<StandInBoard>()->parent_mc, "zoom2");
  EXPECT_TRUE(hand_at("Canvas/inventory/Boxes/box5"));
  EXPECT_EQ(G::last_hint_str, "board2");
}

TEST_F(HintsTest, CyclicSceneDataEndsThePress) {
  // A view holding its own hotspot, and an item view holding the item that opens it.
  for (const char* target : {"obj20", "obj9"}) {
    SCOPED_TRACE(target);
    start_level();
    hub->hint_arr = {target};
    // Real time is measured because the world's clock moves only when it is stepped and would not
    // show a long search.
    const auto before = std::chrono::steady_clock::now();
    press_hint();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_TRUE(log::contains("(a cycle in the scene), stopped", LogLevel::Error));
    EXPECT_FALSE(hand_shown());
    // The faulty entry is not skipped: the cursor stays on it.
    EXPECT_EQ(G::current_hint, 0);
  }
}

// The two helpers write paths differently: path_finder() leaves out the canvas and has no leading
// slash, while GetPath() starts with a slash and includes it.
TEST_F(HintsTest, PathFinderAndGetPath) {
  start_level();
  EXPECT_EQ(hints().path_finder("obj5"), "zoom_container/zoom1/obj5");
  EXPECT_EQ(hints().path_finder("zoom2"), "zoom_container/zoom1/zoom2");
  // Read straight after the zoom2 lookup, before another search can change it.
  EXPECT_EQ(hints().path_find_key, "zoom_zoom");
  EXPECT_EQ(hints().path_finder("nothing"), "null");
  EXPECT_TRUE(log::contains("Could not find any objects with name: nothing"));
  EXPECT_EQ(GetPath(*obj(kBg1 + "obj1")), "/Canvas/Bg1/obj1");

  // The debug aid logs every object of its name and whether it sits below its parent.
  auto* finder = obj("Canvas/hints")->add_component<FindObjectPaths>();
  finder->objectName = "twin";
  finder->parentObject = obj("Canvas/Bg2");
  // Both fields are set before this step, in which the component makes its report.
  h.step();
  EXPECT_TRUE(log::contains("twin path 1: /Canvas/Bg1/twin"));
  EXPECT_TRUE(log::contains("twin is not a child of Bg2"));
  EXPECT_TRUE(log::contains("twin is a child of Bg2 at path: /Canvas/Bg2/twin"));
}

}  // namespace
}  // namespace er::test
