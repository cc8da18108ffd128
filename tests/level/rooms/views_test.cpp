// Close-up views: opening, nesting, the close control, the solved callback
// in each shape of the view stack, puzzle locks and the hotspot rules.
#include "level/rooms/controls.h"
#include "tests/level/rooms_fixture.h"

namespace er::test {
namespace {

using ViewsTest = RoomsTest;
const std::string kRoomHotspot = "Canvas/Bg1/zoom3";
const std::string kNestedHotspot = "Canvas/zoom_container/zoom3/zoom7";
const std::string kClose = "Canvas/zoom_container/zoom_close";

TEST_F(ViewsTest, OpenNestedViewAndCloseStepByStep) {
  play();
  quiet();
  tap(kRoomHotspot);
  EXPECT_EQ(Global::zoom_arr, (std::vector<int>{3}));
  EXPECT_TRUE(Global::zoom);
  EXPECT_EQ(Global::current_zoom, 3);
  EXPECT_EQ(Global::current_zoom_mc, obj(kRoomHotspot));
  EXPECT_TRUE(shown(view(3)));
  EXPECT_TRUE(shown("Canvas/zoom_container/bg"));
  EXPECT_TRUE(shown(kClose));
  EXPECT_FALSE(shown("Canvas/Bg1"));
  EXPECT_FALSE(shown("Canvas/inventory/right_arw"));
  EXPECT_TRUE(obj(kRoomHotspot)->get_component<Zoom_Touch>()->already_viewed);
  EXPECT_TRUE(playing("Clk_snd"));
  EXPECT_EQ(h.world().service<Input>().cursor_image(), "hand_cursor");
  EXPECT_EQ(h.world().service<Input>().cursor_hotspot(), (Vec2{4, 2}));
  EXPECT_EQ(h.world().service<Input>().cursor_mode(), 1);

  // The nested hotspot marks its clues, one save each.
  tap(kNestedHotspot);
  EXPECT_EQ(Global::zoom_arr, (std::vector<int>{3, 7}));
  EXPECT_FALSE(shown(view(3)));
  EXPECT_TRUE(shown(view(7)));
  EXPECT_TRUE(Global::seen_arr[4]);
  EXPECT_TRUE(Global::seen_arr[9]);
  ASSERT_TRUE(read_record("rooms_test").has_value());
  EXPECT_TRUE(read_record("rooms_test")->seen_arr[9]);

  // Close returns to the enclosing view: press look, sound, input pause, save.
  remove_from_disk(data_file("rooms_test"));
  quiet();
  press(kClose);
  h.step(3);  // the shrink runs over the hub's own scale of the control
  EXPECT_LT(obj(kClose)->local_scale().x, 99.0f);
  EXPECT_GE(obj(kClose)->local_scale().x, 90.0f);
  release();
  EXPECT_EQ(Global::zoom_arr, (std::vector<int>{3}));
  EXPECT_TRUE(Global::zoom);
  EXPECT_EQ(Global::current_zoom, 3);
  EXPECT_TRUE(shown(view(3)));
  EXPECT_FALSE(shown(view(7)));
  EXPECT_TRUE(playing("Clk_snd"));
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_TRUE(file_on_disk(data_file("rooms_test")));
  EXPECT_EQ(StandInPuzzle::hides, (std::vector<std::string>{"zoom3:kept", "zoom7:kept"}));
  h.run_seconds(0.25f);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_EQ(Click_fun::clk_enable, 0);
  EXPECT_FLOAT_EQ(obj(kClose)->local_scale().x, 100.0f);

  // The second close returns to the room.
  tap(kClose);
  EXPECT_TRUE(Global::zoom_arr.empty());
  EXPECT_FALSE(Global::zoom);
  EXPECT_TRUE(shown("Canvas/Bg1"));
  EXPECT_TRUE(shown("Canvas/Bg_Info"));
  EXPECT_FALSE(shown(view(3)));
  EXPECT_FALSE(shown("Canvas/zoom_container/bg"));
  EXPECT_FALSE(shown(kClose));
  EXPECT_EQ(StandInPuzzle::hides.back(), "zoom3:reset");
}

TEST_F(ViewsTest, ResizingTheScreenMidLevelKeepsTheWholeFrameInView) {
  play();
  tap(kRoomHotspot);
  const GameObject& root = *obj("Canvas");
  const struct {
    int w, h;
  } sizes[] = {{1280, 720}, {1920, 1080}, {800, 800}, {1280, 640}};
  for (auto [w, ht] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(ht));
    h.world().set_screen_size(w, ht);
    h.step();
    // The corners of the 1280 x 640 frame sit on the corners of the screen.
    const Camera& cam = *Camera::main();
    const Vec3 low = cam.world_to_screen(root.transform_point({-640, -320, 0}));
    const Vec3 high = cam.world_to_screen(root.transform_point({640, 320, 0}));
    EXPECT_NEAR(low.x, 0, 0.5f);
    EXPECT_NEAR(low.y, 0, 0.5f);
    EXPECT_NEAR(high.x, static_cast<float>(w), 0.5f);
    EXPECT_NEAR(high.y, static_cast<float>(ht), 0.5f);
  }
  h.world().set_screen_size(1280, 720);
  h.step();
  const Vec3 close = Camera::main()->world_to_screen(obj(kClose)->position());
  EXPECT_TRUE(close.x > 0 && close.x < 1280 && close.y > 0 && close.y < 720);
  tap(kClose);
  EXPECT_FALSE(Global::zoom);
}

TEST_F(ViewsTest, HotspotOfAViewAlreadyOnTheStackPushesNothing) {
  play();
  tap(kRoomHotspot);
  tap(kNestedHotspot);
  tap(view(7) + "/zoom3");
  EXPECT_EQ(Global::zoom_arr, (std::vector<int>{3, 7}));
  EXPECT_EQ(Global::current_zoom, 3);
  EXPECT_TRUE(shown(view(7)));
  EXPECT_TRUE(shown(view(3)));
}

// The solved callback, driven by the stand-in puzzle, in each stack shape.
struct SolveCase {
  const char* name;
  std::vector<std::string> taps;  // before the solves
  bool item_view;                 // an item view is open when the solves come
  int solves;
  std::vector<int> stack_after;
  bool zoom_after;
  std::string shown_after;
  std::string revealed;
  std::string untouched;  // a hotspot that must keep its closed look ("" for none)
};

TEST_F(ViewsTest, SolveInEachStackShape) {
  const std::string bg1 = "Canvas/Bg1";
  const std::vector<SolveCase> cases = {
      {"one view", {kRoomHotspot}, false, 1, {}, false, bg1, kRoomHotspot, ""},
      {"nested view pops to its enclosing view", {kRoomHotspot, kNestedHotspot}, false, 1, {3}, true, view(3),
       kNestedHotspot, kRoomHotspot},
      {"enclosing view after the nested one was closed", {kRoomHotspot, kNestedHotspot, kClose}, false, 1, {}, false,
       bg1, kRoomHotspot, kNestedHotspot},
      {"nested view, then its enclosing view", {kRoomHotspot, kNestedHotspot}, false, 2, {}, false, bg1, kRoomHotspot,
       ""},
      {"item view open over a nested view", {kRoomHotspot, kNestedHotspot}, true, 1, {}, false, bg1, kNestedHotspot,
       ""},
  };
  for (const SolveCase& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    play();
    for (const std::string& t : c.taps) tap(t);
    if (c.item_view) {
      Global::inner_open = true;
      Global::current_inner_num = 1;
      obj("Canvas/zoom_container/inner1")->set_active(true);
    }
    int views_before = Global::progress_count;
    for (int i = 0; i < c.solves; ++i) solve();
    EXPECT_EQ(Global::zoom_arr, c.stack_after);
    EXPECT_EQ(Global::zoom, c.zoom_after);
    EXPECT_TRUE(shown(c.shown_after));
    EXPECT_TRUE(finished(c.revealed));
    if (!c.untouched.empty()) {
      EXPECT_TRUE(obj(c.untouched)->find_child("panel")->active_self());
    }
    EXPECT_EQ(Global::progress_count, views_before + c.solves);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_EQ(shown("Canvas/zoom_container/inner1"), c.item_view);
    // The hub's frame step shows the close control while a view is still open.
    h.step();
    EXPECT_EQ(shown(kClose), c.zoom_after);
  }
}

TEST_F(ViewsTest, SolvedRoomHotspotAppliesItsListsAndStaysSolvedAfterReload) {
  play();
  tap(kRoomHotspot);
  solve();
  EXPECT_TRUE(log::contains("3is solved"));
  EXPECT_TRUE(playing("zoom_open"));
  EXPECT_TRUE(shown("Canvas/Bg1/drawer_open"));
  EXPECT_FALSE(shown("Canvas/Bg1/drawer"));
  EXPECT_EQ(Global::your_check_hints, ",zoom3");

  // A solved view without end conditions does not open again, collider or not.
  obj(kRoomHotspot)->get_component<BoxCollider2D>()->set_enabled(true);
  tap(kRoomHotspot);
  EXPECT_TRUE(Global::zoom_arr.empty());

  // Next start of the level (Resume): the hotspot starts in its solved look.
  h.world().unload_all();
  h.step();
  open();
  obj("Canvas/Title")->get_component<Title>()->resume_fun();
  h.step(2);
  EXPECT_TRUE(Global::code_arr[3]);
  EXPECT_TRUE(finished(kRoomHotspot));
  EXPECT_TRUE(shown("Canvas/Bg1/drawer_open"));
}

TEST_F(ViewsTest, SpecialOpenSoundComesFromTheHubsZoomTouchOnly) {
  play();
  obj(kNestedHotspot)->get_component<Zoom_Touch>()->spcl_open_snd = "creak";
  tap(kRoomHotspot);
  tap(kNestedHotspot);
  quiet();
  solve();
  EXPECT_TRUE(playing("zoom_open"));
  EXPECT_TRUE(Global::current_spcl_snd.empty());

  auto* own = obj(kRoomHotspot)->get_component<Zoom_Touch>();
  own->spcl_open_snd = "door";
  own->volume = 0.5f;
  quiet();
  solve();
  EXPECT_FALSE(playing("zoom_open"));
  EXPECT_EQ(Global::current_spcl_snd, "door");
  EXPECT_FLOAT_EQ(Global::current_spcl_snd_vol, 0.5f);
}

TEST_F(ViewsTest, AnimatedRevealOfTheLastViewOpensTheCompletionPage) {
  play();
  tap(kRoomHotspot);
  tap("Canvas/zoom_container/zoom3/zoom4");
  Global::code_arr[4] = true;
  const double handover = now();
  obj(view(4) + "/puzzle")->get_component<StandInPuzzle>()->open_fun();
  EXPECT_TRUE(obj(view(3) + "/zoom4/panel")->get_component<Animation>()->is_playing());
  EXPECT_FALSE(obj(view(3) + "/zoom4/object")->active_self());
  // The 1.5 s reveal: input off from 0.2 s to the clip's end + 2 s, the
  // completion page at the same moment.
  expect_moments(handover, {
                               {0.2f, "input off", [] { return !Global::mouse_enabled; }},
                               {1.5f, "the open look", [&] { return obj(view(3) + "/zoom4/object")->active_self(); }},
                               {3.5f, "input back", [] { return Global::mouse_enabled; }},
                               {3.5f, "the completion page", [&] { return shown("Canvas/AndroidComplete"); }},
                           });
  EXPECT_FALSE(shown("Canvas/inventory"));
  EXPECT_FALSE(shown("Canvas/Menu"));

  // Without a panel animation: the final state at once, input never off,
  // the completion page after 3 s.
  restart();
  play();
  tap(kRoomHotspot);
  tap(kNestedHotspot);
  obj(kNestedHotspot)->get_component<Zoom_Touch>()->char_scale = 1;
  Global::code_arr[7] = true;
  const double plain = now();
  obj(view(7) + "/puzzle")->get_component<StandInPuzzle>()->open_fun();
  h.step();  // a delay of 0 s: the next frame
  EXPECT_TRUE(finished(kNestedHotspot));
  expect_moments(plain, {{3.0f, "the completion page", [&] { return shown("Canvas/AndroidComplete"); }}});
  EXPECT_TRUE(Global::mouse_enabled);
}

TEST_F(ViewsTest, PuzzleLockTakesTheSolveWhileActive) {
  play();
  tap(kRoomHotspot);
  GameObject& lock = h.world().create_object("puzzle_lock2", obj(view(3)));
  auto* handler = lock.add_component<StandInLock>();
  Global::current_puzzle_lock = &lock;

  solve();
  EXPECT_TRUE(Global::puzzle_arr[2]);
  EXPECT_EQ(handler->solved, 1);
  EXPECT_TRUE(log::contains("puzzle solved..puzzle num2"));
  EXPECT_EQ(Global::zoom_arr, (std::vector<int>{3}));
  EXPECT_TRUE(shown(view(3)));
  EXPECT_EQ(Global::progress_count, 0);
  EXPECT_TRUE(read_record("rooms_test")->puzzle_arr[2]);

  solve();
  EXPECT_TRUE(log::contains("puzzle already solved..puzzle num2", LogLevel::Error));
  EXPECT_EQ(handler->solved, 1);

  // A lock that is not active takes no solve: it is the view's.
  Global::puzzle_arr[2] = false;
  lock.set_active(false);
  solve();
  EXPECT_FALSE(Global::puzzle_arr[2]);
  EXPECT_EQ(handler->solved, 1);
  EXPECT_TRUE(Global::zoom_arr.empty());
  EXPECT_EQ(Global::progress_count, 1);

  // A lock whose name carries no number: the solve is the view's.
  Global::code_arr[3] = false;
  obj(kRoomHotspot)->get_component<BoxCollider2D>()->set_enabled(true);
  tap(kRoomHotspot);
  lock.set_active(true);
  lock.set_name("puzzle_lockX");
  solve();
  EXPECT_TRUE(log::contains("puzzle_lockX..applied zoom script...name...wrong", LogLevel::Error));
  EXPECT_TRUE(Global::zoom_arr.empty());
  EXPECT_EQ(Global::progress_count, 2);
}

TEST_F(ViewsTest, HotspotNamesAndEndConditions) {
  play();
  EXPECT_TRUE(log::contains("zoomX..applied zoom script...name...wrong", LogLevel::Error));
  EXPECT_FALSE(obj("Canvas/Bg1/zoomX")->get_component<BoxCollider2D>()->enabled());

  // "obj5,door2": open until both hold, then finished on the next release.
  const std::string hotspot = "Canvas/Bg1/zoom9";
  Global::obj_arr[5] = true;
  tap(hotspot);
  EXPECT_EQ(Global::zoom_arr, (std::vector<int>{9}));
  tap(kClose);
  Global::door_arr[2] = true;
  tap(hotspot);
  EXPECT_TRUE(Global::zoom_arr.empty());
  EXPECT_TRUE(log::contains("zoom...solved..zoom..return"));
  EXPECT_FALSE(obj(hotspot)->get_component<BoxCollider2D>()->enabled());

  // The clues its own opening marks can finish a hotspot: the check after
  // them stops the opening.
  auto* nested = obj(kNestedHotspot)->get_component<Zoom_Touch>();
  ASSERT_EQ(nested->seen_true, "4,9");
  nested->zoom_end_conditions = "seen9";
  tap(kRoomHotspot);
  log::clear();
  tap(kNestedHotspot);
  EXPECT_TRUE(Global::seen_arr[9]);
  EXPECT_EQ(Global::zoom_arr, (std::vector<int>{3}));
  EXPECT_FALSE(shown(view(7)));
  EXPECT_TRUE(log::contains("zoom...solved..zoom..return"));
  EXPECT_FALSE(obj(kNestedHotspot)->get_component<BoxCollider2D>()->enabled());

  // A puzzle token never holds; an empty string never finishes.
  auto* z = obj(hotspot)->get_component<Zoom_Touch>();
  for (const char* cond : {"obj5,puzzle3", "", "0"}) {
    z->zoom_end_conditions = cond;
    Global::puzzle_arr[3] = true;
    z->condition_fun();
    EXPECT_FALSE(z->solved_zoom) << cond;
  }
}

TEST_F(ViewsTest, CloseControlVisibility) {
  play();
  h.step();
  EXPECT_FALSE(shown(kClose));
  tap(kRoomHotspot);
  h.step();
  EXPECT_TRUE(shown(kClose));
  struct Cover {
    const char* name;
    bool* flag;
  };
  for (Cover c : {Cover{"item view", &Global::inner_open}, Cover{"book page", &Global::book_open},
                  Cover{"full-screen view", &Global::zoom_fullscreen}}) {
    *c.flag = true;
    h.step();
    EXPECT_FALSE(shown(kClose)) << c.name;
    *c.flag = false;
    h.step();
    EXPECT_TRUE(shown(kClose)) << c.name;
  }
  // A view with a close control of its own uses that one.
  tap("Canvas/zoom_container/zoom3/zoom4");
  h.step();
  EXPECT_TRUE(shown(view(4) + "/zoom_close"));
  EXPECT_FALSE(shown(kClose));
}

TEST_F(ViewsTest, CloseStepClosesAnItemViewFirst) {
  play();
  tap(kRoomHotspot);
  GameObject* box = &h.world().create_object("box8", obj("Canvas/inventory/Boxes"));
  box->set_active(false);
  Global::inner_open = true;
  Global::current_inner_num = 1;
  Global::current_inner_box = box;
  obj("Canvas/zoom_container/inner1")->set_active(true);
  obj("Canvas/zoom_container/ibg")->set_active(true);
  obj(view(3))->set_active(false);

  Zoom_Touch::close_step(*hub);
  EXPECT_FALSE(Global::inner_open);
  EXPECT_TRUE(shown(view(3)));
  EXPECT_TRUE(box->active_self());
  EXPECT_FALSE(shown("Canvas/zoom_container/inner1"));
  EXPECT_FALSE(shown("Canvas/zoom_container/ibg"));
  EXPECT_EQ(Global::zoom_arr, (std::vector<int>{3}));
}

}  // namespace
}  // namespace er::test
