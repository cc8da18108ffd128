// Rooms and the ways between them: navigation arrows and their press gate,
// the room banner, the title page's Play and Resume, and the shared press
// gate of clickable controls.
#include "level/rooms/background.h"
#include "level/rooms/controls.h"
#include "platform/draw/effects.h"
#include "platform/core/layers.h"
#include "platform/draw/ui.h"
#include "tests/level/rooms_fixture.h"

namespace er::test {
namespace {

using NavigationTest = RoomsTest;
const std::string kLeft = "Canvas/inventory/left_arw";
const std::string kRight = "Canvas/inventory/right_arw";

TEST_F(NavigationTest, ArrowsFollowTheRoomAndSwitchIt) {
  play();
  EXPECT_EQ(Global::current_bg, 1);
  EXPECT_FALSE(shown(kLeft));
  EXPECT_TRUE(shown(kRight));
  EXPECT_FLOAT_EQ(obj(kRight)->local_euler_angles().z, 90.0f);
  EXPECT_EQ(obj(kRight)->local_scale(), (Vec3{100, 100, 1}));
  EXPECT_EQ(obj(kRight)->get_component<SpriteRenderer>()->sorting_order, 10);
  EXPECT_EQ(Global::right_bg_num, 2);
  // The room's clues are marked on its first start only.
  EXPECT_TRUE(Global::seen_arr[20]);
  EXPECT_TRUE(Global::Bg_Entered);

  quiet();
  tap_now(kRight);
  EXPECT_EQ(Global::current_bg, 2);
  EXPECT_TRUE(shown("Canvas/Bg2"));
  EXPECT_FALSE(shown("Canvas/Bg1"));
  EXPECT_TRUE(playing("Bgmove_snd"));
  EXPECT_TRUE(log::contains("current_bg2"));
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_EQ(Bgmove::bgmove_enable, 2);
  EXPECT_TRUE(shown(kLeft));
  EXPECT_FALSE(shown(kRight));
  EXPECT_FLOAT_EQ(obj(kLeft)->local_euler_angles().z, 180.0f);
  auto rec = read_record("rooms_test");
  ASSERT_TRUE(rec.has_value());
  EXPECT_EQ(rec->current_bg, 2);
  EXPECT_TRUE(rec->resume);
  h.run_seconds(0.25f);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_EQ(Bgmove::bgmove_enable, 0);

  Global::seen_arr[20] = false;
  tap(kLeft);
  EXPECT_EQ(Global::current_bg, 1);
  EXPECT_FALSE(Global::seen_arr[20]);
}

TEST_F(NavigationTest, ARoomsFirstStartRestartsTheHintWalkAndRefreshesProgress) {
  for (bool single_level : {true, false}) {
    SCOPED_TRACE(single_level ? "single level" : "not a single level");
    restart();
    play();
    hub->Single_Level = single_level;
    Global::current_hint = 5;
    Global::progress_count = 3;
    log::clear();
    tap(kRight);
    EXPECT_EQ(Global::current_hint, single_level ? 0 : 5);
    EXPECT_TRUE(log::contains("game_progress0.3"));
    // Back in a room that has started before: neither again.
    Global::current_hint = 5;
    log::clear();
    tap(kLeft);
    EXPECT_EQ(Global::current_hint, 5);
    EXPECT_FALSE(log::contains("game_progress"));
  }
}

TEST_F(NavigationTest, PressGateAcrossInputPauses) {
  play();
  // A press while input is off is ignored: the gate stays idle.
  Global::mouse_enabled = false;
  tap_now(kRight);
  EXPECT_EQ(Bgmove::bgmove_enable, 0);
  EXPECT_EQ(Global::current_bg, 1);

  // A release while input is off leaves the control pressed at 90 %.
  Global::mouse_enabled = true;
  press(kRight);
  EXPECT_EQ(Bgmove::bgmove_enable, 1);
  Global::mouse_enabled = false;
  release();
  h.run_seconds(0.2f);
  EXPECT_EQ(Bgmove::bgmove_enable, 1);
  EXPECT_EQ(Global::current_bg, 1);
  EXPECT_NEAR(obj(kRight)->local_scale().x, 90.0f, 1e-3f);
  EXPECT_NEAR(obj(kRight)->local_scale().y, 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(obj(kRight)->local_scale().z, 1.0f);

  // The next accepted release acts without a new press of its own.
  Global::mouse_enabled = true;
  tap_now(kRight);
  EXPECT_EQ(Global::current_bg, 2);

  // Leaving the level before the gates re-open: the next level starts with them open.
  h.world().unload_all();
  h.step();
  EXPECT_EQ(Bgmove::bgmove_enable, 2);
  Click_fun::clk_enable = 1;
  open();
  EXPECT_EQ(Bgmove::bgmove_enable, 0);
  EXPECT_EQ(Click_fun::clk_enable, 0);
}

TEST_F(NavigationTest, RoomButtonsLeadToTheRoomInTheirName) {
  play();
  auto button = [&](const char* name, float x) {
    GameObject& o = h.world().create_object(name, obj("Canvas/Bg1"));
    o.add_component<Bgmove>();
    o.add_component<BoxCollider2D>()->size = {50, 50};
    o.set_local_position({x, -150, 0});
  };
  button("go_2", -100);
  button("go_9", 100);
  button("go_x", 300);
  h.step();
  tap("Canvas/Bg1/go_9");
  EXPECT_TRUE(log::contains("go_9: the level has no room Bg9", LogLevel::Error));
  EXPECT_EQ(Global::current_bg, 1);
  EXPECT_TRUE(shown("Canvas/Bg1"));
  EXPECT_TRUE(Global::mouse_enabled);
  tap("Canvas/Bg1/go_x");
  EXPECT_TRUE(log::contains("go_x: a room button's name ends in the number of its room", LogLevel::Error));
  EXPECT_EQ(Bgmove::bgmove_enable, 0);
  tap("Canvas/Bg1/go_2");
  EXPECT_EQ(Global::current_bg, 2);
}

TEST_F(NavigationTest, BannerNamesTheRoomAndRoomsBeyondTheTableAreLogged) {
  play();
  auto banner = [&] { return obj("Canvas/Bg_Info/Text")->get_component<Text>()->text; };
  EXPECT_TRUE(shown("Canvas/Bg_Info"));
  EXPECT_EQ(banner(), "Scene 1");
  tap(kRight);
  EXPECT_EQ(banner(), "Scene 2");
  // A view hides the banner; coming back from it shows and saves the room again.
  tap("Canvas/Bg2/zoom60");
  EXPECT_FALSE(shown("Canvas/Bg_Info"));
  remove_from_disk(data_file("rooms_test"));
  tap("Canvas/zoom_container/zoom_close");
  EXPECT_TRUE(shown("Canvas/Bg_Info"));
  EXPECT_EQ(banner(), "Scene 2");
  EXPECT_TRUE(file_on_disk(data_file("rooms_test")));

  obj("Canvas/Bg2")->set_active(false);
  Global::current_bg = 16;
  obj("Canvas/Bg16")->set_active(true);
  EXPECT_TRUE(log::contains("room name of background 16 is out of range", LogLevel::Error));
  EXPECT_EQ(banner(), "Scene 2");
  EXPECT_TRUE(shown("Canvas/Bg_Info"));

  // The level's own names: the rooms it names, the table for the others.
  hub->room_names = {"Cellar", ""};
  obj("Canvas/Bg16")->set_active(false);
  for (const auto& [bg, name] : {std::pair{1, "Cellar"}, std::pair{2, "Scene 2"}}) {
    Global::current_bg = bg;
    obj("Canvas/Bg" + std::to_string(bg))->set_active(true);
    EXPECT_EQ(banner(), name);
    obj("Canvas/Bg" + std::to_string(bg))->set_active(false);
  }
}

TEST_F(NavigationTest, ScreenshotLayerAndAMissingLayer) {
  play();
  EXPECT_EQ(layer_name(obj("Canvas/Bg1/zoom3/panel")->layer()), Global::kScreenshotLayer);
  Bg_Enter::SetLayerRecursively(*obj("Canvas/Bg2"), "no_such_layer");
  EXPECT_TRUE(log::contains("layer \"no_such_layer\" does not exist", LogLevel::Error));
}

TEST_F(NavigationTest, TitlePagePlayAndResume) {
  // The page gives input back when it starts, the frame after the hub shows it.
  hub = open_level("rooms/rooms.json");
  ASSERT_TRUE(shown("Canvas/Title"));
  Global::mouse_enabled = false;
  h.step();
  EXPECT_TRUE(Global::mouse_enabled);

  // No level file: no Resume, instructions at once, Play shows room 1.
  EXPECT_FALSE(shown("Canvas/Title/Play_Page/Resume"));
  EXPECT_TRUE(Title::alert_display);
  EXPECT_EQ(h.world().service<Input>().cursor_image(), "hand_cursor");
  auto* title = obj("Canvas/Title")->get_component<Title>();
  title->inst_fun();
  EXPECT_TRUE(shown("Canvas/Title/inst"));
  EXPECT_FALSE(shown("Canvas/Title/Play_Page"));
  EXPECT_EQ(Global::gameStatus, "ready");
  title->play_fun();
  h.step();
  EXPECT_FALSE(shown("Canvas/Title"));
  EXPECT_TRUE(shown("Canvas/Bg1"));
  EXPECT_TRUE(shown("Canvas/inventory/Boxes"));
  EXPECT_TRUE(shown("Canvas/Menu"));
  EXPECT_EQ(Global::gameStatus, "game_start");
  EXPECT_TRUE(playing("Bg_snd"));

  // Saved progress in room 2, a new run: the first inst_fun shows the alert.
  Global::inv_arr = {8, 0, 0, 0, 0};
  tap(kRight);
  restart(true);
  open();
  title = obj("Canvas/Title")->get_component<Title>();
  EXPECT_TRUE(shown("Canvas/Title/Play_Page/Resume"));
  title->inst_fun();
  EXPECT_TRUE(shown("Canvas/Title/Play_Page/Alert"));
  EXPECT_FALSE(shown("Canvas/Title/inst"));
  title->alert_cancel_fun();
  EXPECT_FALSE(shown("Canvas/Title/Play_Page/Alert"));
  title->inst_fun();
  EXPECT_TRUE(shown("Canvas/Title/inst"));

  // Resume continues in room 2 with the saved inventory.
  title->resume_fun();
  h.step();
  EXPECT_TRUE(shown("Canvas/Bg2"));
  EXPECT_FALSE(shown("Canvas/Bg1"));
  EXPECT_EQ(Global::inv_arr, (std::vector<int>{8, 0, 0, 0, 0}));
  EXPECT_EQ(Global::gameStatus, "game_start");

  // Later in the same run, over saved progress: the instructions at once.
  h.world().unload_all();
  h.step();
  open();
  obj("Canvas/Title")->get_component<Title>()->inst_fun();
  EXPECT_TRUE(shown("Canvas/Title/inst"));
  EXPECT_FALSE(shown("Canvas/Title/Play_Page/Alert"));

  // Play over saved progress deletes it and starts in room 1.
  restart(true);
  open();
  obj("Canvas/Title")->get_component<Title>()->play_fun();
  EXPECT_TRUE(shown("Canvas/Bg1"));
  EXPECT_EQ(Global::current_bg, 1);
  EXPECT_EQ(Global::inv_arr, (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST_F(NavigationTest, ClickableControlsShareOnePressGate) {
  play();
  tap("Canvas/Bg1/zoom3");
  tap("Canvas/zoom_container/zoom3/zoom7");
  auto control = [&](const char* name, float x, Vec3 scale) {
    GameObject& o = h.world().create_object(name, obj("Canvas/inventory"));
    o.add_component<Click_fun>();
    o.add_component<BoxCollider2D>()->size = {50, 50};
    o.set_local_position({x, -250, 0});
    o.set_local_scale(scale);
    return &o;
  };
  GameObject* plain = control("plain", 0, {1, 1, 1});
  GameObject* home = control("home_btn", -300, {0.7f, 0.7f, 1});
  h.step();

  // A press accepted while its release is refused keeps the gate shut.
  press("Canvas/zoom_container/zoom_close");
  EXPECT_EQ(Click_fun::clk_enable, 1);
  Global::mouse_enabled = false;
  release();
  EXPECT_EQ(Global::zoom_arr, (std::vector<int>{3, 7}));
  Global::mouse_enabled = true;
  // The second control's press is ignored (no press look) ...
  press("Canvas/inventory/plain");
  h.step(3);
  EXPECT_EQ(plain->local_scale(), (Vec3{1, 1, 1}));
  // ... but its release is accepted through the open gate, and saves.
  remove_from_disk(data_file("rooms_test"));
  release();
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_TRUE(file_on_disk(data_file("rooms_test")));
  EXPECT_EQ(Global::zoom_arr, (std::vector<int>{3, 7}));
  h.run_seconds(0.25f);
  EXPECT_EQ(Click_fun::clk_enable, 0);
  EXPECT_TRUE(Global::mouse_enabled);

  // The home button: 0.6 while held, 0.7 after.
  press("Canvas/inventory/home_btn");
  EXPECT_EQ(home->local_scale(), (Vec3{0.6f, 0.6f, 1}));
  release();
  h.run_seconds(0.15f);
  EXPECT_EQ(home->local_scale(), (Vec3{0.7f, 0.7f, 1}));
}

// Stands in for a code lock: counts the skips it is asked for.
class NumberLock : public Component {
  ER_COMPONENT(NumberLock, Component)
 public:
  int skips = 0;
  static void describe(Describe<NumberLock>& d) { d.op("skip_fun", &NumberLock::skip_fun); }
  void skip_fun() { ++skips; }
};

TEST_F(NavigationTest, ControlsOfACodeLock) {
  play();
  tap("Canvas/Bg1/zoom3");
  tap("Canvas/zoom_container/zoom3/zoom7");
  auto* lock = obj(view(7))->add_component<NumberLock>();
  GameObject& skip = h.world().create_object("skip", obj("Canvas/inventory"));
  skip.add_component<Click_fun>();
  skip.add_component<BoxCollider2D>()->size = {50, 50};
  skip.set_local_position({-300, -250, 0});
  // A key of a code lock: its lock handles the tap, the control only gates it.
  GameObject& pad = h.world().create_object("pad", obj(view(7)));
  pad.add_component<NumberLock>();
  GameObject& key = h.world().create_object("btn1", &pad);
  key.add_component<Click_fun>();
  key.add_component<BoxCollider2D>()->size = {50, 50};
  key.set_local_position({300, -200, 0});
  h.step();

  // The level's skip button skips the open view's code lock, without a press look.
  press("Canvas/inventory/skip");
  EXPECT_EQ(lock->skips, 1);
  EXPECT_EQ(Click_fun::clk_enable, 1);
  h.step(3);
  EXPECT_EQ(skip.local_scale(), (Vec3{1, 1, 1}));
  release();
  h.run_seconds(0.25f);
  EXPECT_EQ(Click_fun::clk_enable, 0);

  press(view(7) + "/pad/btn1");
  EXPECT_EQ(Click_fun::clk_enable, 1);
  h.step(3);
  EXPECT_EQ(key.local_scale(), (Vec3{1, 1, 1}));
  release();
  EXPECT_FALSE(Global::mouse_enabled);
  EXPECT_EQ(Global::zoom_arr, (std::vector<int>{3, 7}));
  h.run_seconds(0.25f);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_EQ(Click_fun::clk_enable, 0);
}

TEST_F(NavigationTest, SmallComponents) {
  play();
  GameObject& canvas = *obj("Canvas");
  GameObject& effect = h.world().create_object("spark", &canvas);
  effect.add_component<Auto_Destroy>()->destroy_time = 0.5f;
  GameObject& tester = h.world().create_object("tester", &canvas);
  tester.set_active(false);
  tester.add_component<Obj_Test>();
  auto* ps = tester.add_component<ParticleSystem>();
  tester.add_component<particle_size_change>()->hSliderValue = 3;

  tester.set_active(true);
  h.step();
  EXPECT_FLOAT_EQ(ps->start_size, 3.0f);
  h.run_seconds(0.6f);
  EXPECT_EQ(h.world().find_path("Canvas/spark"), nullptr);

  Global::obj_arr[9] = true;
  tester.set_active(false);
  tester.set_active(true);
  EXPECT_FALSE(tester.active_self());
}

}  // namespace
}  // namespace er::test
