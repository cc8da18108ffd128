// The demo level as shipped: played from its title page to the completion
// page by taps and drags, with a save and reload in the middle, with the
// game's own pictures and sounds, and nothing logged as an error or warning
// on the way.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/backends/sdl/sdl_render.h"
#include "platform/draw/picture_decode.h"
#include "platform/draw/render.h"
#include "platform/draw/sprite.h"
#include "platform/motion/physics2d.h"
#include "platform/draw/ui.h"
#include "platform/files/save_records.h"
#include "tests/puzzles/handover/room_play.h"
#include "tests/support/demo_level_play.h"
#include "tests/support/source_dirs.h"

namespace er::test {
namespace {

const std::string& kHotspot = DemoLevelPlay::kHotspot;
const std::string& kBoard = DemoLevelPlay::kBoard;
const std::string& kKey = DemoLevelPlay::kKey;
const std::string& kLock = DemoLevelPlay::kLock;
const std::string& kDoor = DemoLevelPlay::kDoor;
const std::string& kIntro = DemoLevelPlay::kIntro;
const std::string& kCut = DemoLevelPlay::kCut;

class DemoLevel : public RoomPlay {
 protected:
  void SetUp() override {
    RoomPlay::SetUp();
    set_content_root(er::test::content_dir());
    load(er::test::content_dir() + "/scenes/level_demo.json");
  }

  DemoLevelPlay demo{h};
};

TEST_F(DemoLevel, PlaysFromTitleToCompletionByTapsAndDrags) {
  ASSERT_TRUE(shown("Canvas/Title"));
  // The level's name as the games menu gives it.
  EXPECT_EQ(obj("Canvas/Title/heading")->get_component<Text>()->text, "<b>The Old Cell</b>");
  EXPECT_FALSE(shown("Canvas/Title/Play_Page/Resume"));
  LevelPlay(h).start_afresh();
  EXPECT_FALSE(shown("Canvas/Title"));
  EXPECT_EQ(Global::gameStatus, "game_start");

  // The story opens on the first room, over it: two lines, Next, then Okay.
  ASSERT_TRUE(shown(kIntro));
  EXPECT_FALSE(shown("Canvas/Bg1"));
  EXPECT_FALSE(shown("Canvas/Menu"));
  EXPECT_FALSE(shown(kIntro + "/Okay"));
  demo.close_intro();
  EXPECT_FALSE(shown(kIntro));
  EXPECT_TRUE(shown("Canvas/Bg1"));
  EXPECT_TRUE(shown("Canvas/Menu"));
  EXPECT_EQ(obj("Canvas/Bg_Info/Text")->get_component<Text>()->text, "Hall");

  // The hint button points at the cabinet first.
  tap_now("Canvas/Menu/hint_btn");
  ASSERT_TRUE(shown("Canvas/hand"));
  EXPECT_LT(distance(obj("Canvas/hand")->position(), obj(kHotspot)->position()), 0.01f);

  // The rooms by their arrows.
  tap("Canvas/inventory/right_arw");
  EXPECT_TRUE(shown("Canvas/Bg2"));
  EXPECT_FALSE(shown("Canvas/Bg1"));
  tap("Canvas/inventory/left_arw");
  EXPECT_TRUE(shown("Canvas/Bg1"));

  // The cabinet's board, then its reveal: the key inside.
  tap(kHotspot);
  ASSERT_TRUE(shown(view(1)));
  EXPECT_EQ(Global::current_zoom, 1);
  EXPECT_TRUE(shown("Canvas/zoom_container/zoom_close"));
  solve_by_taps(kBoard);
  EXPECT_EQ(log::count("sucesss"), 1u);
  h.run_seconds(0.4f);
  EXPECT_FALSE(shown(view(1)));
  EXPECT_FALSE(Global::zoom);
  EXPECT_TRUE(Global::code_arr[1]);
  h.run_seconds(1.0f);
  EXPECT_TRUE(finished(kHotspot));
  h.run_seconds(2.0f);
  ASSERT_TRUE(Global::mouse_enabled);
  demo.take(DemoLevelPlay::kStone, 3);  // the blue stone, inside
  // Next the red stone, in the second room: the banner says where to go.
  tap_now("Canvas/Menu/hint_btn");
  EXPECT_EQ(obj("Canvas/Hint_view/Text")->get_component<Text>()->text, "Go to Study");

  demo.take_key_from_cupboard();
  EXPECT_TRUE(Global::obj_arr[1]);
  EXPECT_FALSE(shown(kKey));
  EXPECT_EQ(Global::progress_count, 8);
  // The view closed, back to the door.
  tap("Canvas/zoom_container/zoom_close");
  EXPECT_FALSE(shown(view(2)));
  ASSERT_TRUE(shown("Canvas/Bg3"));
  tap("Canvas/inventory/left_arw");
  tap("Canvas/inventory/left_arw");
  ASSERT_TRUE(shown("Canvas/Bg1"));

  // The program ends and runs again; Resume continues in the same room with the key.
  const std::string save = data_file("LevelDemo");
  ASSERT_TRUE(file_on_disk(save));
  {
    std::ifstream in(save, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    save::AnyRecord any;
    std::string error;
    ASSERT_TRUE(save::decode_any(bytes, any, error)) << error;
    ASSERT_TRUE(std::holds_alternative<save::GlobalSaveData>(any));
    const auto& r = std::get<save::GlobalSaveData>(any);
    EXPECT_EQ(r.progress_count, 8);
    EXPECT_TRUE(r.resume);
    EXPECT_EQ(r.current_bg, 1);
    EXPECT_TRUE(r.code_arr[1] && r.code_arr[3] && r.obj_arr[1] && r.obj_arr[2] && r.obj_arr[3]);
    EXPECT_TRUE(r.hit_arr[2] && r.hit_arr[3] && r.puzzle_arr[1]);
    EXPECT_FALSE(r.hit_arr[1] || r.door_arr[1]);
    EXPECT_EQ(r.inv_arr.back(), save::ListItem(std::int32_t{1}));
  }
  restart(true);
  load(er::test::content_dir() + "/scenes/level_demo.json");
  ASSERT_TRUE(shown("Canvas/Title/Play_Page/Resume"));
  EXPECT_EQ(Global::progress_count, 8);
  EXPECT_TRUE(Global::obj_arr[1]);
  EXPECT_TRUE(Global::code_arr[1]);
  tap("Canvas/Title/Play_Page/Resume");
  h.run_seconds(0.5f);
  ASSERT_TRUE(shown("Canvas/Bg1"));
  EXPECT_TRUE(finished(kHotspot));
  EXPECT_FALSE(shown(kKey));
  GameObject* boxes = obj("Canvas/inventory/Boxes");
  ASSERT_EQ(boxes->child_count(), Global::inv_arr.size());
  GameObject* key_box = boxes->child(boxes->child_count() - 1)->child(1);
  ASSERT_TRUE(key_box->active_in_hierarchy());

  // The hint holds at the key's box, then glides to the door's lock (2 s each).
  tap_now("Canvas/Menu/hint_btn");
  GameObject* hand = obj("Canvas/hand");
  ASSERT_TRUE(shown("Canvas/hand"));
  EXPECT_LT(distance(hand->position(), key_box->position()), 0.01f);
  h.run_seconds(1.9f);
  EXPECT_LT(distance(hand->position(), key_box->position()), 0.01f);
  h.run_seconds(2.2f);
  EXPECT_LT(distance(hand->position(), obj(kLock)->position()), 0.01f);

  // The key dragged into the door's lock; the door opens on a tap and the level ends.
  demo.drag_between(key_box, obj(kLock));
  h.run_seconds(0.5f);
  EXPECT_TRUE(Global::hit_arr[1]);
  EXPECT_TRUE(shown(kLock + "/object"));
  ASSERT_TRUE(shown(kDoor));
  EXPECT_FALSE(shown("Canvas/Bg1/door"));
  EXPECT_EQ(Global::progress_count, 9);
  tap(kDoor);
  EXPECT_TRUE(Global::door_arr[1]);
  EXPECT_EQ(Global::progress_count, hub->total_progress_count);

  // The door's cut-scene: it waits for a tap, then the level ends.
  h.run_seconds(1.2f);
  ASSERT_TRUE(shown(kCut));
  EXPECT_FALSE(shown("Canvas/Bg1"));
  h.run_seconds(2.0f);
  EXPECT_TRUE(shown(kCut + "/caption2"));
  EXPECT_FALSE(shown("Canvas/AndroidComplete"));
  // The clip goes on to its end mark (1.3 s), the completion page 1 s after.
  tap_now(kCut + "/tap");
  h.run_seconds(2.2f);
  EXPECT_FALSE(shown("Canvas/AndroidComplete"));
  h.run_seconds(0.2f);
  ASSERT_TRUE(shown("Canvas/AndroidComplete"));
  EXPECT_FALSE(shown("Canvas/Bg1"));
  const std::string time = obj("Canvas/AndroidComplete/time")->get_component<Text>()->text;
  EXPECT_EQ(time, Global::timer_text(Global::previous_gameTime));
  EXPECT_NE(time, "00:00:00");
  EXPECT_FALSE(file_on_disk(save));

  // Play again: the level loads anew on its title page, its cabinet shut.
  tap("Canvas/AndroidComplete/again");
  h.step(2);
  ASSERT_TRUE(shown("Canvas/Title"));
  EXPECT_FALSE(Global::code_arr[1]);
  EXPECT_TRUE(quiet_log());
}

TEST_F(DemoLevel, ResumeReturnsToTheSavedRoom) {
  LevelPlay(h).start_afresh();
  demo.close_intro();
  tap("Canvas/inventory/right_arw");
  ASSERT_TRUE(shown("Canvas/Bg2"));
  restart(true);  // the program runs again over the level file
  load(er::test::content_dir() + "/scenes/level_demo.json");
  ASSERT_TRUE(shown("Canvas/Title/Play_Page/Resume"));
  tap("Canvas/Title/Play_Page/Resume");
  EXPECT_TRUE(shown("Canvas/Bg2"));
  EXPECT_FALSE(shown("Canvas/Bg1"));
  EXPECT_TRUE(shown("Canvas/inventory/left_arw"));
  EXPECT_TRUE(quiet_log());
}

// Play over saved progress warns first: "Keep it" leaves the progress and
// Resume as they were; then Play opens the instructions, whose Start begins
// the level afresh in its first room.
TEST_F(DemoLevel, AFreshStartOverSavedProgressWarnsFirst) {
  LevelPlay(h).start_afresh();
  demo.close_intro();
  tap("Canvas/inventory/right_arw");
  ASSERT_TRUE(shown("Canvas/Bg2"));
  restart(true);
  load(er::test::content_dir() + "/scenes/level_demo.json");
  const std::string alert = "Canvas/Title/Play_Page/Alert";
  tap(LevelPlay::kPlay);
  ASSERT_TRUE(shown(alert));
  EXPECT_NE(obj(alert + "/message")->get_component<Text>()->text.find("saved progress"), std::string::npos);
  EXPECT_FALSE(shown("Canvas/Title/inst"));
  tap("Canvas/Title/Play_Page/Resume");  // under the warning: not reached
  EXPECT_TRUE(shown(alert));
  EXPECT_FALSE(shown("Canvas/Bg2"));
  tap(alert + "/Cancel");
  EXPECT_FALSE(shown(alert));
  EXPECT_TRUE(shown("Canvas/Title/Play_Page/Resume"));
  EXPECT_TRUE(Global::resume);
  EXPECT_EQ(Global::current_bg, 2);

  tap(LevelPlay::kPlay);
  EXPECT_TRUE(shown("Canvas/Title/inst"));
  EXPECT_FALSE(shown("Canvas/Title/Play_Page"));
  tap(LevelPlay::kStart);
  h.run_seconds(0.5f);
  demo.close_intro();
  EXPECT_TRUE(shown("Canvas/Bg1"));
  EXPECT_FALSE(shown("Canvas/Bg2"));
  EXPECT_FALSE(shown("Canvas/Title"));
  EXPECT_TRUE(quiet_log());
}

// What the rooms show of each step: a wrong drop and a wrong code shake the
// level with the wrong sound; the key taken in a close-up lands in the strip
// over the close-up; the cupboard is drawn open, the unlocked door says so.
TEST_F(DemoLevel, EachStateAndEachWrongTryShows) {
  AudioManager* bank = obj("Canvas")->get_component<AudioManager>();
  // `wait`: from the act to the check that finds the try wrong.
  auto shows_a_wrong_try = [&](const std::function<void()>& act, float wait) {
    const Vec3 rest = obj("Canvas")->local_position();
    act();
    h.run_seconds(wait + 0.1f);
    const bool shaken = obj("Canvas")->local_position() != rest;
    const bool sound = bank->is_playing("wrong_clk_snd");
    h.run_seconds(0.6f);
    EXPECT_EQ(obj("Canvas")->local_position(), rest);
    return shaken && sound;
  };
  LevelPlay(h).start_afresh();
  demo.close_intro();
  demo.open_cabinet();
  EXPECT_TRUE(shows_a_wrong_try([&] { demo.drag_between(demo.item_picture(3), obj(kLock), 8); }, 0));
  EXPECT_TRUE(Global::obj_arr[3] && !Global::hit_arr[3]);
  const int view_bg = obj("Canvas/zoom_container/bg")->get_component<SpriteRenderer>()->sorting_order;
  demo.take_key_from_cupboard({}, [&] {
    EXPECT_TRUE(shows_a_wrong_try([&] { tap_now(view(3) + "/b1"); }, 0.2f));
  });
  ASSERT_TRUE(shown(view(2)));
  SpriteRenderer* key = demo.item_picture(1)->get_component<SpriteRenderer>();
  EXPECT_TRUE(key->is_active_and_enabled());
  EXPECT_GT(key->sorting_order, view_bg);
  tap("Canvas/zoom_container/zoom_close");
  ASSERT_TRUE(shown("Canvas/Bg3"));
  EXPECT_TRUE(shown("Canvas/Bg3/zoom2/open"));
  EXPECT_FALSE(shown("Canvas/Bg3/zoom2/panel"));
  tap("Canvas/inventory/left_arw");
  tap("Canvas/inventory/left_arw");
  demo.drag_between(demo.item_picture(1), obj(kLock));
  h.run_seconds(0.5f);
  ASSERT_TRUE(shown(kDoor));
  EXPECT_TRUE(shown(kDoor + "/sign"));
  EXPECT_TRUE(shown(kLock + "/object/key"));
  EXPECT_GT(obj(kLock + "/object/key")->get_component<SpriteRenderer>()->sorting_order,
            obj(kDoor + "/panel")->get_component<SpriteRenderer>()->sorting_order);
  tap(kDoor);
  h.run_seconds(1.2f);
  EXPECT_FALSE(shown(kDoor + "/sign"));
}

// A window resized mid-level: the texts follow the frame as its pictures do;
// stretched one way more than the other, they keep inside their boxes.
TEST_F(DemoLevel, TextsScaleWithTheFrameOnResize) {
  Renderer& r = h.world().service<Renderer>();
  LevelPlay(h).start_afresh();
  demo.close_intro();
  struct Case {
    int w, h;
    int size;  // the timer's text, in pixels
  };
  for (Case c : {Case{1280, 640, 22}, Case{2560, 1280, 44}, Case{640, 320, 11}, Case{640, 640, 11},
                 Case{1280, 1280, 22}, Case{2560, 640, 22}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    h.world().set_screen_size(c.w, c.h);
    auto b = std::make_unique<NullRenderBackend>(c.w, c.h);
    NullRenderBackend& drawn = *b;
    r.set_backend(std::move(b));
    h.step(2);
    const std::string timer = obj("Canvas/Menu/timer/Text")->get_component<Text>()->text;
    int size = 0;
    for (const auto& rec : drawn.records())
      if (rec.text && rec.string == timer) size = rec.size;
    EXPECT_EQ(size, c.size);
  }
}

// Nothing of a room, in any of its states, lies under the inventory strip.
TEST_F(DemoLevel, RoomObjectsStayClearOfTheInventoryStrip) {
  LevelPlay(h).start_afresh();
  demo.close_intro();
  float strip_left = 1e9f;
  GameObject* boxes = obj("Canvas/inventory/Boxes");
  for (std::size_t i = 0; i < boxes->child_count(); ++i)
    for (SpriteRenderer* r : boxes->child(i)->get_components_in_children<SpriteRenderer>(true))
      strip_left = std::min(strip_left, r->world_bounds().x);
  ASSERT_LT(strip_left, 1e9f);
  for (const std::string room : {"Canvas/Bg1", "Canvas/Bg2", "Canvas/Bg3"}) {
    GameObject* bg = obj(room);
    for (SpriteRenderer* r : bg->get_components_in_children<SpriteRenderer>(true)) {
      if (r->game_object().name() == "wall") continue;
      const Rect b = r->world_bounds();
      EXPECT_LT(b.x + b.w, strip_left) << r->game_object().path();
    }
    for (BoxCollider2D* c : bg->get_components_in_children<BoxCollider2D>(true)) {
      const Rect b = c->bounds();
      EXPECT_LT(b.x + b.w, strip_left) << c->game_object().path();
    }
  }
}

// The open cabinet every level's cabinets show once solved holds nothing of
// its own: its inside, wall to wall and top to floor, is one colour, so
// nothing can be seen there that cannot be taken.
TEST(CabinetPicture, OpenCabinetIsEmptyInside) {
  std::ifstream in(er::test::content_dir() + "/pictures/cabinet_open.png", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  PixelImage img;
  std::string error;
  ASSERT_TRUE(decode_png(bytes, 1 << 20, img, error)) << error;
  const int x0 = img.width / 10, x1 = img.width - img.width / 10;  // inside the side walls
  const int y0 = img.height / 6, y1 = img.height - img.height / 10;  // below the top panel, above the floor
  const Color inside = img.at(img.width / 2, img.height / 2);
  int other = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Color c = img.at(x, y);
      other += std::abs(c.r - inside.r) > 0.02f || std::abs(c.g - inside.g) > 0.02f || std::abs(c.b - inside.b) > 0.02f;
    }
  EXPECT_EQ(other, 0) << "pixels of something else inside the open cabinet";
}

// What a player sees, drawn offscreen: the title page, the story, the first room, the
// cabinet's close-up and the stone inside it, the switch box's cover and switches, the cupboard's sockets, the code lock in the cupboard's
// close-up, the opened cupboard, and the strip with the key held (its name shown).
// The pictures go to $ER_SHOT_DIR when set, to look at, else to the data folder.
TEST_F(DemoLevel, ScreensDrawnOffscreen) {
  auto backend = SdlRenderBackend::create_offscreen(1280, 640);
  ASSERT_NE(backend, nullptr);
  Renderer& r = h.world().service<Renderer>();
  r.set_backend(std::move(backend));
  const char* env = std::getenv("ER_SHOT_DIR");
  const std::string dir = env && *env ? env : data_file("").substr(0, data_file("").find_last_of('/'));
  auto shot = [&](const std::string& name) {
    bool ok = false;
    r.capture_screenshot(dir + "/" + name + ".png", [&ok](bool done) { ok = done; });
    h.step(2);
    EXPECT_TRUE(ok) << name;
    PixelImage img;
    EXPECT_TRUE(r.read_pixels("", img));
    return img;
  };
  h.step();
  PixelImage title = shot("demo_title");
  // The Play button's green under its label's edge.
  Color play = title.at(640 - 110, 320 + 30 + 20);
  EXPECT_NEAR(play.g, 0x7a / 255.0f, 0.05f);
  LevelPlay(h).start_afresh();
  h.run_seconds(2.0f);
  shot("demo_story");
  demo.close_intro();
  shot("demo_room");
  demo.open_cabinet([&] { shot("demo_view"); }, [&] { shot("demo_cabinet_open"); });
  tap("Canvas/inventory/right_arw");
  shot("demo_room2");
  tap("Canvas/inventory/left_arw");
  demo.take_key_from_cupboard([&] { shot("demo_sockets"); }, [&] { shot("demo_nested_view"); },
                              [&] { shot("demo_switch_box"); }, [&] { shot("demo_cover"); });
  shot("demo_cupboard_open");
  tap("Canvas/zoom_container/zoom_close");
  tap("Canvas/inventory/left_arw");
  tap("Canvas/inventory/left_arw");
  GameObject* boxes = obj("Canvas/inventory/Boxes");
  // The key held halfway to the door's lock: its name shows at the top.
  GameObject* key = boxes->child(boxes->child_count() - 1)->child(1);
  auto screen = [](Vec3 w) {
    Vec3 sc = Camera::main()->world_to_screen(w);
    return Vec2{sc.x, sc.y};
  };
  Input& in = h.world().service<Input>();
  const Vec2 from = screen(key->position()), to = screen(obj(kLock)->position());
  in.press(from);
  h.step();
  in.move_to({(from.x + to.x) / 2, (from.y + to.y) / 2});
  h.step();
  EXPECT_TRUE(shown("Canvas/Menu/Obj_Name"));
  shot("demo_inventory");
  in.move_to(to);
  h.step(3);
  in.release();
  h.run_seconds(0.6f);
  shot("demo_door_unlocked");
  tap(kDoor);
  h.run_seconds(3.2f);
  shot("demo_cut_scene");
  // Pictures, no flat panels: the room's wall, the daylight through the doorway, the door.
  for (const char* part : {"sky", "light", "door"})
    EXPECT_FALSE(obj(kCut + "/" + part)->get_component<Image>()->sprite.empty()) << part;
  tap_now(kCut + "/tap");
  h.run_seconds(2.5f);
  shot("demo_complete");
  EXPECT_TRUE(quiet_log());
}

}  // namespace
}  // namespace er::test
