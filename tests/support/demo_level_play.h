#pragma once
// The demo level (content/scenes/level_demo.json) played by taps and drags:
// its story, the cabinet, the switch box, the cupboard and the door, shared
// by the level's own test and the app's.
#include <functional>
#include <string>
#include <vector>

#include "level/hub/global.h"
#include "platform/draw/ui.h"
#include "tests/support/board_play.h"

namespace er::test {

class DemoLevelPlay : public BoardPlay {
 public:
  static inline const std::string kHotspot = "Canvas/Bg1/zoom1";
  static inline const std::string kStone = kHotspot + "/object/obj3";
  static inline const std::string kBoard = "Canvas/zoom_container/zoom1/board";
  static inline const std::string kPlate = "Canvas/zoom_container/zoom2/zoom3";
  static inline const std::string kKey = kPlate + "/object/obj1";
  static inline const std::string kLock = "Canvas/Bg1/board1";
  static inline const std::string kDoor = "Canvas/Bg1/door1";
  static inline const std::string kIntro = "Canvas/popups/intro";
  static inline const std::string kCut = "Canvas/Motion_Picture/cut1";
  static inline const std::string kSockets = "Canvas/Bg3/board2";
  static inline const std::string kCover = "Canvas/zoom_container/zoom4/puzzle_lock1/panel/board";
  static inline const std::string kClose = "Canvas/zoom_container/zoom_close";

  // The switch box's presses in order, each with the lamp it lights then.
  struct SwitchPress {
    int press;
    int lamp;
  };
  static inline const std::vector<SwitchPress> kSwitchPresses = {{1, 0}, {2, 1}, {1, 0}, {3, 2}, {4, 0},
                                                                  {2, 4}, {3, 0}, {4, 0}, {1, 0}, {3, 3}};
  // The lock plate's stones in the order its code takes them.
  static inline const std::vector<int> kCode = {3, 1, 4, 2};

  using BoardPlay::BoardPlay;
  virtual ~DemoLevelPlay() = default;

  // The level's boards, each from its view shown, played by their kept
  // moves; a test playing them move by move its own way overrides these.
  virtual void solve_cabinet() { solve_by_taps(kBoard); }
  virtual void solve_cover() { solve_by_taps(kCover); }
  virtual void press_switches() {
    for (const SwitchPress& p : kSwitchPresses) press_switch(p);
  }
  virtual void press_code() {
    for (int b : kCode) press_stone(b);
  }

  // One switch of the box pressed: only its lamp lit after.
  void press_switch(const SwitchPress& p) {
    tap(view(4) + "/b" + std::to_string(p.press));
    for (int l = 0; l <= 4; ++l)
      EXPECT_EQ(shown(view(4) + "/lamp" + std::to_string(l)), l == p.lamp) << "after b" << p.press << ", lamp " << l;
  }
  // One stone of the lock plate pressed, its check awaited.
  void press_stone(int b) {
    tap_now(view(3) + "/b" + std::to_string(b));
    h.run_seconds(0.3f);
  }

  // From the story that opens after Play to the cut-scene's last tap; the
  // completion page follows 2.3 s later.
  void play_to_the_end() {
    close_intro();
    open_cabinet();
    take_key_from_cupboard();
    open_the_door();
  }

  // Reads the first room's story to its end and closes it.
  void close_intro() {
    ASSERT_TRUE(shown(kIntro));
    tap(kIntro + "/Next");
    EXPECT_TRUE(shown(kIntro + "/Okay"));
    h.run_seconds(2.0f);
    EXPECT_EQ(obj(kIntro + "/text")->get_component<Text>()->text.rfind("The cabinet", 0), 0u);
    tap(kIntro + "/Okay");
  }

  // Item n's picture in its box of the strip.
  GameObject* item_picture(int n) {
    GameObject* boxes = obj("Canvas/inventory/Boxes");
    for (std::size_t i = 0; boxes && i < Global::inv_arr.size(); ++i)
      if (Global::inv_arr[i] == n && boxes->child(i)) return boxes->child(i)->child(static_cast<std::size_t>(n));
    ADD_FAILURE() << "no box of item " << n;
    return nullptr;
  }
  // Taps a collectable and waits for it to land in the strip.
  void take(const std::string& path, int n) {
    tap(path);
    h.run_seconds(1.5f);
    EXPECT_TRUE(Global::obj_arr[static_cast<std::size_t>(n)]) << path;
    EXPECT_EQ(Global::inv_arr.back(), n);
  }

  // In the first room: the cabinet's close-up, its board solved, and the
  // blue stone taken from inside once the cabinet has opened.
  void open_cabinet(const std::function<void()>& at_view = {}, const std::function<void()>& at_open = {}) {
    tap(kHotspot);
    ASSERT_TRUE(shown(view(1)));
    if (at_view) at_view();
    solve_cabinet();
    h.run_seconds(3.4f);
    ASSERT_TRUE(Global::mouse_enabled);
    if (at_open) at_open();
    take(kStone, 3);
  }

  // From the first room with the blue stone: the red one and the switch box
  // (its cover a puzzle lock, then the clue gadget) in the second room, both stones into the sockets of the
  // cupboard in the third (a slot board), then its close-up, its lock plate
  // (a view in a view), the code the switch box showed, and the key.
  void take_key_from_cupboard(const std::function<void()>& at_sockets = {}, const std::function<void()>& at_lock = {},
                              const std::function<void()>& at_switches = {}, const std::function<void()>& at_cover = {}) {
    tap("Canvas/inventory/right_arw");
    take("Canvas/Bg2/obj2", 2);
    // The switch box: two switches at a time light one lamp, the place of one stone.
    tap("Canvas/Bg2/zoom4");
    ASSERT_TRUE(shown(view(4)));
    // Its cover first: a board held by a puzzle lock, solved inside the open view.
    EXPECT_FALSE(shown(view(4) + "/lamp0"));
    EXPECT_FALSE(shown(view(4) + "/b1"));
    if (at_cover) at_cover();
    solve_cover();
    h.run_seconds(0.4f);
    EXPECT_TRUE(Global::puzzle_arr[1]);
    EXPECT_TRUE(Global::zoom);
    ASSERT_TRUE(shown(view(4)));
    EXPECT_EQ(Global::progress_count, 4);
    h.run_seconds(2.5f);
    ASSERT_TRUE(Global::mouse_enabled);
    EXPECT_FALSE(shown(view(4) + "/puzzle_lock1/panel"));
    EXPECT_TRUE(shown(view(4) + "/lamp0"));
    press_switches();
    if (at_switches) at_switches();
    tap(kClose);
    ASSERT_TRUE(shown("Canvas/Bg2"));
    tap("Canvas/inventory/right_arw");
    ASSERT_TRUE(shown("Canvas/Bg3"));
    EXPECT_FALSE(shown("Canvas/Bg3/zoom2"));
    if (at_sockets) at_sockets();
    drag_between(item_picture(3), obj(kSockets + "/panel/3"));
    EXPECT_TRUE(Global::hit_arr[3]);
    drag_between(item_picture(2), obj(kSockets + "/panel/2"));
    EXPECT_TRUE(Global::hit_arr[2]);
    h.run_seconds(0.6f);
    EXPECT_TRUE(shown(kSockets + "/object"));
    ASSERT_TRUE(shown("Canvas/Bg3/zoom2"));
    EXPECT_EQ(Global::progress_count, 6);
    tap("Canvas/Bg3/zoom2");
    ASSERT_TRUE(shown(view(2)));
    tap(kPlate);
    ASSERT_TRUE(shown(view(3)));
    EXPECT_FALSE(shown(view(2)));
    if (at_lock) at_lock();
    press_code();
    EXPECT_TRUE(Global::code_arr[3]);
    h.run_seconds(0.5f);
    EXPECT_FALSE(shown(view(3)));
    ASSERT_TRUE(shown(view(2)));
    EXPECT_EQ(Global::progress_count, 7);
    h.run_seconds(2.5f);
    ASSERT_TRUE(Global::mouse_enabled);
    ASSERT_TRUE(shown(kKey));

    take(kKey, 1);
  }

  // From the cupboard's open close-up with the key: back to the first room,
  // the key into the door's lock, the door, and its cut-scene tapped on.
  void open_the_door() {
    tap(kClose);
    tap("Canvas/inventory/left_arw");
    tap("Canvas/inventory/left_arw");
    ASSERT_TRUE(shown("Canvas/Bg1"));
    drag_between(item_picture(1), obj(kLock));
    h.run_seconds(0.5f);
    ASSERT_TRUE(shown(kDoor));
    tap(kDoor);
    h.run_seconds(3.2f);
    ASSERT_TRUE(shown(kCut + "/caption2"));
    tap_now(kCut + "/tap");
  }
};

}  // namespace er::test
