// Using items: drops on whole boards, slots and key targets, refusals, the
// tap on a target, the gate on input, the lamp, item views, completions.
#include "level/hub/bridge.h"
#include "tests/level/items/items_fixture.h"

namespace er::test {
namespace {

using UseTest = ItemsTest;
const std::string kBoard1 = "Canvas/Bg1/board1";
const std::string kBoard2 = "Canvas/Bg1/board2";
const std::string kKey1 = "Canvas/Bg1/key_hit1";
const std::string kKey2 = "Canvas/Bg1/key_hit2";
// Local position of a picture whose item has been used but stays in the inventory, as with a key
// that has another target left.
const Vec3 kParked{5000, 5000, 1000};
// A picture's resting place, relative to its own box; a refused or returned item must be back here
// exactly.
const Vec3 kInBox{0, 0, 0};

// Removed and Parked are both successful uses and add one to the progress count. They differ in
// whether the item leaves the inventory. Refused changes neither count nor inventory and sends the
// picture back to its box.
enum class Outcome { Removed, Parked, Refused };

// The inventory starts with five zeros as placeholders, so only real item numbers give a useful
// answer.
bool in_inventory(int n) { return std::find(Global::inv_arr.begin(), Global::inv_arr.end(), n) != Global::inv_arr.end(); }

TEST_F(UseTest, DropsOnEachKindOfTarget) {
  struct Case {
    const char* name;
    std::vector<int> filled;  // before the level starts
    bool open_view3;
    int item;
    std::string target;
    // For a successful use the first entry of set_after is also looked up in the save file, so it
    // must not be empty there.
    std::vector<int> set_after, clear_after;
    Outcome outcome;
  };
  const std::string board3 = "Canvas/zoom_container/zoom3/board3";
  // The flag set is not always the item's number. Item 21 dropped on place 20 of board2 sets 20
  // and leaves 21 clear, while item 30 dropped on place 31 of board3 sets 30, its own place. Key 6
  // on key_hit2 sets 50.
  const std::vector<Case> cases = {
      {"whole board", {}, false, 7, kBoard1, {7}, {}, Outcome::Removed},
      {"slot board, the place dropped on", {}, false, 21, kBoard2 + "/panel/20", {20}, {21}, Outcome::Removed},
      {"slot board, the place named by the item", {}, true, 30, board3 + "/panel/31", {30}, {31}, Outcome::Removed},
      {"an id out of the board's range", {}, false, 25, kBoard2 + "/panel/21", {}, {21, 25}, Outcome::Refused},
      {"a filled place", {20}, false, 21, kBoard2 + "/panel/20", {20}, {21}, Outcome::Refused},
      {"the wrong item on a whole board", {}, false, 21, kBoard1, {}, {7, 21}, Outcome::Refused},
      {"key 6 on key_hit2", {}, false, 6, kKey2, {50}, {6}, Outcome::Parked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unload(true);
    enter({c.item}, {}, c.filled);
    // board3 lies inside view 3, so the view has to be open before anything can be dropped there.
    if (c.open_view3) tap("Canvas/Bg1/zoom3");
    // Taken after the view is opened, so that only the drop itself is counted below.
    const int progress = Global::progress_count;
    drag(c.item, c.target);
    for (int f : c.set_after) {
      EXPECT_TRUE(Global::hit_arr[f]) << f;
    }
    for (int f : c.clear_after) {
      EXPECT_FALSE(Global::hit_arr[f]) << f;
    }
    EXPECT_EQ(Global::progress_count, progress + (c.outcome == Outcome::Refused ? 0 : 1));
    EXPECT_EQ(in_inventory(c.item), c.outcome != Outcome::Removed);
    if (c.outcome == Outcome::Refused) {
      // picture() finds the box through the inventory, so it may be asked only about items that
      // are still there.
      EXPECT_EQ(picture(c.item)->local_position(), kInBox);
      EXPECT_TRUE(log::contains("hit...False"));
    }
    if (c.outcome == Outcome::Parked) {
      EXPECT_EQ(picture(c.item)->local_position(), kParked);
    }
    if (c.outcome != Outcome::Refused) {
      // A successful use has to reach the save file by itself; the test does not call SaveGame.
      ASSERT_TRUE(read_record(kSave).has_value());
      EXPECT_TRUE(read_record(kSave)->hit_arr[c.set_after[0]]);
    }
  }
}

TEST_F(UseTest, ADropOnNothingSnapsBack) {
  enter({7});
  // The drop point is an empty spot in the room, so the release finds no target.
  drag_to(7, {0, 2.5f, 0});
  // The text keeps the item's name after the release; whether the banner itself is visible is a
  // separate matter, tested below.
  EXPECT_EQ(bridge::text_of(obj("Canvas/Menu/Obj_Name/Text")), "Gear");
  EXPECT_EQ(picture(7)->local_position(), kInBox);
  EXPECT_EQ(Global::progress_count, 0);
  EXPECT_FALSE(Global::hit_arr[7]);
}

TEST_F(UseTest, TheNameBannerShowsOnlyWhileAnItemIsHeld) {
  // The banner's clip holds it at full size for 2 s: neither a release nor
  // a use within that time may leave it up.
  auto banner_up = [&] {
    // Switching the banner off and shrinking it to nothing both count as hidden, so the test does
    // not depend on which one is used.
    GameObject* b = obj("Canvas/Menu/Obj_Name");
    return b->active_in_hierarchy() && b->local_scale().x > 0;
  };
  struct Case {
    const char* name;
    bool use;
  };
  for (Case c : {Case{"dropped on nothing", false}, Case{"used on a board", true}}) {
    SCOPED_TRACE(c.name);
    unload(true);
    enter({7});
    Input& in = h.world().service<Input>();
    // Both ends are worked out before the press, because the picture leaves its box once it is
    // dragged.
    const Vec2 from = screen(picture(7)->position());
    const Vec2 to = c.use ? screen(obj(kBoard1)->position()) : screen({0, 2.5f, 0});
    in.press(from);
    h.step();
    in.move_to({(from.x + to.x) / 2, (from.y + to.y) / 2});
    h.step();
    EXPECT_TRUE(banner_up());
    in.move_to(to);
    h.step(3);
    EXPECT_TRUE(banner_up());
    in.release();
    h.step();
    // The use flag doubles as the expected result: only the drop on the board may fill 7.
    EXPECT_EQ(Global::hit_arr[7], c.use);
    EXPECT_FALSE(banner_up());
    // Three seconds outlast the clip's 2 s hold, so a clip still running behind the scenes would
    // have had time to bring the banner back.
    h.run_seconds(3);
    EXPECT_FALSE(banner_up());
  }
}

TEST_F(UseTest, AWholeBoardCompletesAndAnAnimatedPanelHoldsInput) {
  // Without a panel animation: the open look 0.3 s after the drop (the board shows the item).
  enter({7});
  drag(7, kBoard1);
  // With no animation to wait for, the lamp changes with the use itself, before the board's open
  // look appears.
  EXPECT_TRUE(shown("Canvas/Bg1/lamp_on"));
  EXPECT_FALSE(shown("Canvas/Bg1/lamp_off"));
  EXPECT_EQ(Global::your_check_hints, ",board1");
  EXPECT_FALSE(obj(kBoard1)->get_component<BoxCollider2D>()->enabled());
  h.run_seconds(0.35f);
  EXPECT_TRUE(shown(kBoard1 + "/object"));
  // Completing the board during play removes the panel from it, so the child is looked up instead
  // of asking whether it is shown.
  EXPECT_EQ(obj(kBoard1)->find_child("panel"), nullptr);
  // Loaded again, it starts complete.
  unload();
  // This unload keeps the run, so the filled flag carries over and the board must come up complete
  // with no drop and no delay.
  load();
  resume();
  EXPECT_TRUE(shown(kBoard1 + "/object"));
  EXPECT_FALSE(shown(kBoard1 + "/panel"));
  EXPECT_TRUE(shown("Canvas/Bg1/lamp_on"));
  EXPECT_FALSE(obj(kBoard1)->get_component<BoxCollider2D>()->enabled());

  // A 1.5 s opening: input off, the open look and hide_show at its end.
  unload(true);
  enter({7}, [](Json& doc) {
    // The clip does not play by itself, so its 1.5 s start with the use and not when the room is
    // shown.
    Json* panel = find_object(doc, "Canvas/Bg1/board1/panel");
    (*panel)["components"] = Json::array({{{"type", "Animation"}, {"play_automatically", false},
                                           {"clips", Json::array({{{"name", "open"}, {"length", 1.5}}})}}});
  });
  drag(7, kBoard1);
  // drag runs 8 frames and 3 more; going back two frames puts t0 at the ninth, the frame the use
  // is timed from. The other tests that time a drop do the same.
  const double t0 = now() - 2 * h.dt();
  EXPECT_FALSE(Global::mouse_enabled);
  run_until(t0 + 1.45);
  // While the panel is still opening, the completed look, the lamp and input are all held back;
  // 0.1 s later all three must have changed together.
  EXPECT_FALSE(shown(kBoard1 + "/object"));
  EXPECT_FALSE(shown("Canvas/Bg1/lamp_on"));
  EXPECT_FALSE(Global::mouse_enabled);
  run_until(t0 + 1.55);
  EXPECT_TRUE(shown(kBoard1 + "/object"));
  EXPECT_TRUE(shown("Canvas/Bg1/lamp_on"));
  EXPECT_TRUE(Global::mouse_enabled);
}

// A board that ends the level: input off through the end, the music
// stopped, the item parked; the level end Animation_Time + 0.5 s after the
// use, its completion page 1 s after that.
TEST_F(UseTest, ABoardThatEndsTheLevel) {
  enter({7}, [](Json& doc) {
    // With these settings a use of board1 ends the level. Animation_Time 0.4 puts the level end at
    // 0.4 + 0.5 = 0.9 s and the completion page at 1.9 s, and the checks below stand 0.05 s either
    // side of each.
    Json& hs = component(*find_object(doc, "Canvas/Bg1/board1"), "HitScript");
    hs["char_scale"] = 1;
    hs["Animation_Time"] = 0.4;
  });
  // The music must be playing first, or finding it stopped after the drop would prove nothing.
  Global::Play_Sound("Bg_snd");
  ASSERT_TRUE(playing("Bg_snd"));
  drag(7, kBoard1);
  const double t0 = now() - 2 * h.dt();
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_FALSE(playing("Bg_snd"));
  EXPECT_EQ(picture(7)->local_position(), kParked);
  // Unlike an ordinary whole board, this one leaves the item in the inventory and only parks its
  // picture.
  EXPECT_TRUE(in_inventory(7));
  run_until(t0 + 0.85);
  EXPECT_TRUE(shown(kBoard1 + "/object"));  // call_fun ran, input stays off
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_FALSE(Global::level_end_begun);
  run_until(t0 + 0.95);
  EXPECT_TRUE(Global::level_end_begun);
  run_until(t0 + 1.85);
  EXPECT_FALSE(shown("Canvas/AndroidComplete"));
  EXPECT_FALSE(Global::mouse_enabled);
  run_until(t0 + 1.95);
  EXPECT_TRUE(shown("Canvas/AndroidComplete"));
}

TEST_F(UseTest, SlotBoardsCompleteAndSolveTheirView) {
  enter({20, 21, 22});
  // The places are filled out of order, 20, 22, then 21: the board goes by how many are filled and
  // not by which comes last. Flag 44 must wait for the third.
  drag(20, kBoard2 + "/panel/20");
  drag(22, kBoard2 + "/panel/22");
  EXPECT_TRUE(shown(kBoard2 + "/panel"));
  EXPECT_FALSE(Global::seen_arr[44]);
  drag(21, kBoard2 + "/panel/21");
  EXPECT_TRUE(Global::seen_arr[44]);
  EXPECT_EQ(Global::your_check_hints, ",board2");
  EXPECT_FALSE(obj(kBoard2)->get_component<BoxCollider2D>()->enabled());
  h.run_seconds(0.55f);
  EXPECT_TRUE(shown(kBoard2 + "/object"));
  EXPECT_EQ(obj(kBoard2)->find_child("panel"), nullptr);
  // Three drops make three; completing the board adds nothing of its own here.
  EXPECT_EQ(Global::progress_count, 3);

  // Places named by the items, wherever they are dropped; completion solves view 3.
  unload(true);
  enter({30, 31});
  tap("Canvas/Bg1/zoom3");
  const std::string board3 = "Canvas/zoom_container/zoom3/board3";
  // Item 30 fills its own place although it is let go over 31, which leaves 31 free for the next
  // drop on the same spot.
  drag(30, board3 + "/panel/31");
  EXPECT_TRUE(Global::hit_arr[30]);
  drag(31, board3 + "/panel/31");
  // The last drop does not close the view at once; the player sees the board open first, and by
  // 0.55 s the view is solved and the room is back.
  EXPECT_TRUE(Global::zoom);
  h.run_seconds(0.55f);
  EXPECT_TRUE(Global::code_arr[3]);
  EXPECT_FALSE(Global::zoom);
  EXPECT_TRUE(shown("Canvas/Bg1"));
  // The two drops account for two; the third point comes from the view and not from an item.
  EXPECT_EQ(Global::progress_count, 3);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_TRUE(read_record(kSave)->code_arr[3]);
}

// How long each target takes to open after the use that completes it.
TEST_F(UseTest, OpenDelaysOfEachTarget) {
  struct Case {
    const char* name;
    Edit edit;
    std::vector<int> filled;
    int item;
    std::string target;
    double delay;
    // Asked only after the level is loaded. The table is built before that, so each entry must
    // look its objects up when called and not keep pointers.
    std::function<bool()> open;
  };
  auto board_open = [this](const std::string& b) { return [this, b] { return shown(b + "/object"); }; };
  // A panel emptied of its places opens after 0.1 s instead of 0.3 s. The slot board starts with
  // 20 and 22 filled, so one drop of 21 completes it. For key_hit1 the sign of opening is the
  // key's return to its box.
  const std::vector<Case> cases = {
      {"whole board showing the item", {}, {}, 7, kBoard1, 0.3, board_open(kBoard1)},
      {"whole board without a place",
       [](Json& doc) { (*find_object(doc, "Canvas/Bg1/board1/panel"))["children"] = Json::array(); },
       {},
       7,
       kBoard1,
       0.1,
       board_open(kBoard1)},
      {"slot board", {}, {20, 22}, 21, kBoard2 + "/panel/21", 0.5, board_open(kBoard2)},
      {"key_hit1", {}, {}, 6, kKey1, 2.2, [this] { return picture(6)->local_position() == kInBox; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unload(true);
    enter({c.item}, c.edit, c.filled);
    drag(c.item, c.target);
    const double t0 = now() - 2 * h.dt();
    // If the drop was not a use there is no delay to measure, so the case stops here.
    ASSERT_EQ(Global::progress_count, 1);
    // The opening must fall within 0.04 s of the given delay, for the key between 2.16 and 2.24 s.
    // run_until cannot go back, so in the 0.1 s case the two frames since t0 have to fit into 0.06
    // s.
    run_until(t0 + c.delay - 0.04);
    EXPECT_FALSE(c.open());
    run_until(t0 + c.delay + 0.04);
    EXPECT_TRUE(c.open());
  }
}

// A filled place of a board with a move type comes in from that side, then
// swells to 115 % and back.
TEST_F(UseTest, AFilledPlaceEntersFromItsSide) {
  enter({20}, [](Json& doc) { component(*find_object(doc, kBoard2), "HitScript")["Hit_move_type"] = "Top"; });
  GameObject* place = obj(kBoard2 + "/panel/20");
  // Position and scale at rest are noted before the drop, since the place is already moving when
  // drag returns.
  const Vec3 at = place->local_position();
  const Vec3 scale = place->local_scale();
  drag(20, kBoard2 + "/panel/20");
  EXPECT_TRUE(log::contains("hittt....type...Top"));
  // Entering from the top moves the place along y only; x must already be at its final value.
  EXPECT_GT(place->local_position().y, at.y);
  EXPECT_EQ(place->local_position().x, at.x);
  float widest = 0;
  for (int i = 0; i < 60; ++i) {
    h.step();
    widest = std::max(widest, place->local_scale().x);
  }
  // The swell is sampled once a frame and may miss its exact peak, so a peak from 1.13 to 1.17
  // times the resting scale passes.
  EXPECT_NEAR(widest, 1.15f * scale.x, 0.02f * scale.x);
  // Both must come back exactly, or the place would stay slightly shifted or enlarged.
  EXPECT_EQ(place->local_position(), at);
  EXPECT_EQ(place->local_scale(), scale);
}

TEST_F(UseTest, KeyTargetsParkTheKeyUntilBothAreOpen) {
  enter({6});
  drag(6, kKey2);
  EXPECT_TRUE(Global::hit_arr[50]);
  const double t0 = now() - 2 * h.dt();
  EXPECT_EQ(picture(6)->local_position(), kParked);
  run_until(t0 + 2.45);
  EXPECT_EQ(picture(6)->local_position(), kParked);
  // The key returns 2.5 s after its use on key_hit2. The next drag starts from the picture's
  // position, so it has to wait for that.
  run_until(t0 + 2.55);
  EXPECT_EQ(picture(6)->local_position(), kInBox);
  EXPECT_EQ(obj(kKey2)->find_child("panel"), nullptr);
  drag(6, kKey1);
  EXPECT_TRUE(Global::hit_arr[6]);
  // With 50 and 6 both set no target is left for the key, and only now does it leave the
  // inventory.
  EXPECT_FALSE(in_inventory(6));
  EXPECT_EQ(Global::progress_count, 2);
}

TEST_F(UseTest, TapToUseAndTheSameKeyTargetTappedTwice) {
  // key_hit1's collider is not a box, so it stays tappable after its use.
  auto edit = [](Json& doc) {
    Json* key = find_object(doc, "Canvas/Bg1/key_hit1");
    // The whole component is replaced by a square polygon from -50 to 50.
    for (Json& c : (*key)["components"])
      if (c["type"] == "BoxCollider2D") c = {{"type", "PolygonCollider2D"}, {"points", {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}}};
  };
  enter({6, 7}, edit);
  select(7);
  tap(kBoard1);
  EXPECT_TRUE(Global::hit_arr[7]);
  EXPECT_FALSE(in_inventory(7));

  select(6);
  tap(kKey1);
  EXPECT_TRUE(Global::hit_arr[6]);
  EXPECT_EQ(Global::progress_count, 2);
  // Past the 2.2 s that key_hit1 takes, so the key is back and can be selected again.
  h.run_seconds(2.3f);
  EXPECT_EQ(picture(6)->local_position(), kInBox);
  select(6);
  tap(kKey1);
  // The second tap must change nothing: no progress, no parking, and no 50, which belongs to the
  // other key target.
  EXPECT_EQ(Global::progress_count, 2);
  EXPECT_EQ(picture(6)->local_position(), kInBox);
  EXPECT_FALSE(Global::hit_arr[50]);
}

TEST_F(UseTest, NothingIsUsedWhileInputIsOff) {
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  // One reference serves all the cases, so the input service has to outlive the levels unloaded
  // between them.
  Input& in = h.world().service<Input>();
  const std::vector<Case> cases = {
      {"held when input goes off",
       [&] {
         in.press(screen(picture(7)->position()));
         h.step();
         in.move_to(screen(obj(kBoard1)->position()));
         h.step(2);
         Global::mouse_enabled = false;
         h.step();
         // The picture goes home in the frame after input goes off, while the pointer is still
         // down. The release that follows, over the board, must then use nothing.
         EXPECT_EQ(picture(7)->local_position(), kInBox);
         in.release();
         h.step(2);
       }},
      {"pressed before input went off, then dragged",
       [&] {
         // The item is selected while input is on; the later drag must neither move it nor use
         // that selection on the board.
         select(7);
         Global::mouse_enabled = false;
         drag(7, kBoard1);
       }},
      {"selected, then a target tapped",
       [&] {
         select(7);
         Global::mouse_enabled = false;
         tap_now(kBoard1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unload(true);
    enter({7});
    c.act();
    EXPECT_FALSE(Global::hit_arr[7]);
    EXPECT_TRUE(in_inventory(7));
    EXPECT_EQ(picture(7)->local_position(), kInBox);
    EXPECT_EQ(Global::progress_count, 0);
  }
}

TEST_F(UseTest, TheLampLiftsTheDarkLayerAndEveryReleaseMarksItsClue) {
  enter({15}, [](Json& doc) { component(*find_object(doc, "Canvas"), "Global")["scene_id"] = "light_mode"; });
  // The view must be on, or its dark layer would count as hidden whether or not the lamp lifts it.
  obj("Canvas/zoom_container/zoom15")->set_active(true);
  Input& in = h.world().service<Input>();
  in.press(screen(picture(15)->position()));
  h.step();
  in.move_to(screen({0, 2.5f, 0}));
  h.step(2);
  // Away from its box the lamp swaps its two child pictures and lifts the view's dark layer; the
  // release must undo all three.
  EXPECT_TRUE(picture(15)->find_child("black_mode")->active_self());
  EXPECT_FALSE(picture(15)->find_child("drag_mc")->active_self());
  EXPECT_FALSE(shown("Canvas/zoom_container/zoom15/black"));
  EXPECT_TRUE(saved_after([&] {
    in.release();
    h.step();
  }));
  EXPECT_TRUE(Global::seen_arr[16]);
  EXPECT_TRUE(shown("Canvas/zoom_container/zoom15/black"));
  EXPECT_FALSE(picture(15)->find_child("black_mode")->active_self());
  EXPECT_TRUE(picture(15)->find_child("drag_mc")->active_self());

  // With input off the release uses nothing but still marks the clue.
  Global::seen_arr[16] = false;
  // With the view closed and the flag cleared, only the release can set 16 again.
  obj("Canvas/zoom_container/zoom15")->set_active(false);
  in.press(screen(picture(15)->position()));
  h.step();
  Global::mouse_enabled = false;
  in.release();
  h.step();
  EXPECT_TRUE(Global::seen_arr[16]);

  // A tap on a target after picking the lamp is a use too, refused or not.
  Global::mouse_enabled = true;
  select(15);
  // Cleared after the selection and not before, because select ends in a release that marks the
  // clue itself. What is set below then comes from the tap, even though board1 refuses item 15.
  Global::seen_arr[16] = false;
  EXPECT_TRUE(saved_after([&] { tap(kBoard1); }));
  EXPECT_TRUE(log::contains("click..inv..hitboard1"));
  EXPECT_TRUE(Global::seen_arr[16]);
}

TEST_F(UseTest, AnItemWithAnItemViewOpensItInsteadOfDragging) {
  enter({9});
  GameObject* pic = picture(9);
  // A plain press and release is enough to open the view; no target is involved.
  select(9);
  EXPECT_TRUE(Global::inner_open);
  EXPECT_EQ(Global::current_inner_num, 1);
  EXPECT_TRUE(shown("Canvas/zoom_container/inner1"));
  EXPECT_TRUE(shown("Canvas/zoom_container/ibg"));
  EXPECT_FALSE(shown("Canvas/Bg1"));
  EXPECT_FALSE(pic->active_self());
  EXPECT_TRUE(Global::seen_arr[40]);
  // Closing the view has to bring the picture back, as opening it had switched it off.
  Zoom_Touch::close_item_view(*hub);
  EXPECT_TRUE(pic->active_self());
  EXPECT_FALSE(Global::inner_open);
}

TEST_F(UseTest, AKeyTargetWithoutItsBoardOrPanelStillTakesTheKey) {
  enter({6}, [](Json& doc) {
    // Stripping the components takes HitScript away, so the edit gives the object the target tag
    // and a trigger collider by hand; without them the drop would not find it.
    Json* key = find_object(doc, "Canvas/Bg1/key_hit2");
    (*key)["tag"] = "Finish";
    (*key)["children"] = Json::array();
    (*key)["components"] = Json::array({{{"type", "BoxCollider2D"}, {"size", {100, 100}}, {"is_trigger", true}}});
  });
  drag(6, kKey2);
  EXPECT_TRUE(Global::hit_arr[50]);
  EXPECT_TRUE(log::contains("key_hit2: the key target has no HitScript", LogLevel::Error));
  // Even with nothing to open, the key must come back after its usual 2.5 s and input must be on,
  // or the level could not go on.
  h.run_seconds(2.6f);
  EXPECT_EQ(picture(6)->local_position(), kInBox);
  EXPECT_TRUE(Global::mouse_enabled);
}

}  // namespace
}  // namespace er::test
