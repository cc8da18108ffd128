#pragma once
// A board's view scene as shipped under content/scenes/views/: the title
// page, a room whose cabinet opens the view, and the board in it, played by
// taps through the real room layer with the game's own pictures and sounds.
#include <string>

#include "level/hub/property.h"
#include "platform/core/log.h"
#include "tests/level/rooms_fixture.h"
#include "tests/support/source_dirs.h"

namespace er::test {

inline std::string view_scene_file(const std::string& copy) {
  return er::test::content_dir() + "/scenes/views/" + copy + ".json";
}

// The board of a copy's shipped view scene (zoom1/board), to play in the
// small puzzle level, whose view zoom1 has the same path.
inline Json view_board(const std::string& copy) {
  const Json doc = read_json_file(view_scene_file(copy));
  for (const Json& top : doc["objects"])
    if (top["name"] == "Canvas")
      for (const Json& c : top["children"])
        if (c["name"] == "zoom_container")
          for (const Json& v : c["children"])
            if (v["name"] == "zoom1")
              for (const Json& b : v["children"])
                if (b["name"] == "board") return b;
  ADD_FAILURE() << "no board in the view scene of " << copy;
  return Json::object();
}

class ViewScene : public RoomsTest {
 protected:
  static constexpr const char* kBoard = "Canvas/zoom_container/zoom1/board";
  static constexpr const char* kHotspot = "Canvas/Bg1/zoom1";

  void SetUp() override {
    RoomsTest::SetUp();
    set_content_root(er::test::content_dir());
    h.set_dt(1.0f / 30.0f);
  }

  // Loads the copy's scene, plays from the title page and opens the view;
  // with `clue_view`, that view (the room's hotspot Bg1/zoom<k>) is opened
  // and closed first.
  void open_copy(const std::string& copy, int clue_view = 0) {
    enter_room(copy);
    if (::testing::Test::HasFatalFailure()) return;
    if (clue_view > 0) {
      tap("Canvas/Bg1/zoom" + std::to_string(clue_view));
      ASSERT_TRUE(shown(view(clue_view)));
      tap("Canvas/zoom_container/zoom_close");
      ASSERT_FALSE(shown(view(clue_view)));
    }
    open_board();
  }
  // Loads the copy's scene and plays from the title page into the room.
  void enter_room(const std::string& copy) {
    copy_ = copy;
    ASSERT_NE(h.load(view_scene_file(copy)), nullptr);
    h.step(2);
    hub = h.world().find_path("Canvas")->get_component<Global>();
    ASSERT_NE(hub, nullptr);
    tap("Canvas/Title/Play_Page/Play");
    ASSERT_TRUE(shown("Canvas/Bg1"));
  }
  // The room's hotspot opens the board's view.
  void open_board() {
    tap(kHotspot);
    ASSERT_TRUE(shown(view(1)));
    h.step(2);
  }
  // From the open board's view back to the room, to the clue's hotspot
  // (whose view marks the board's clue seen) and back to the board.
  void see_clue_and_reopen(const std::string& clue_hotspot = "Canvas/Bg1/zoom2") {
    tap("Canvas/zoom_container/zoom_close");
    tap(clue_hotspot);
    ASSERT_TRUE(shown(view(2)));
    EXPECT_TRUE(Global::seen_arr[1]);
    tap("Canvas/zoom_container/zoom_close");
    open_board();
  }
  // The room's second hotspot shows the board's clue, and its view closes again.
  void see_clue() {
    tap("Canvas/Bg1/zoom2");
    ASSERT_TRUE(shown(view(2)));
    EXPECT_TRUE(Global::seen_arr[1]);
    tap("Canvas/zoom_container/zoom_close");
    ASSERT_FALSE(shown(view(2)));
  }

  GameObject* board() { return obj(kBoard); }
  template <class T>
  T* board_as() {
    GameObject* b = board();
    return b ? b->get_component<T>() : nullptr;
  }
  GameObject* part(const std::string& rel) { return obj(std::string(kBoard) + "/" + rel); }
  // Taps the object below the board and lets the tap's frames pass.
  void tap_part(const std::string& rel) { tap_now(std::string(kBoard) + "/" + rel); }

  // Solved by its last tap: the success steps (logged as the kind logs
  // them), the hand-over (with the door sound or without) and the room's
  // reveal, the solve saved, and nothing logged above information.
  void expect_solved_and_handed_over(bool door_sound = true, const std::string& success_log = "sucesss") {
    EXPECT_EQ(log::count(success_log), 1u);
    EXPECT_TRUE(Global::code_arr[1]);
    quiet();
    h.run_seconds(0.4f);
    EXPECT_EQ(playing("Dooropen_snd"), door_sound);
    EXPECT_FALSE(shown(view(1)));
    EXPECT_FALSE(Global::zoom);
    h.run_seconds(3.5f);  // the cabinet's reveal, then input back
    EXPECT_TRUE(finished(kHotspot));
    EXPECT_TRUE(Global::mouse_enabled);
    auto rec = read_record(copy_);
    ASSERT_TRUE(rec.has_value());
    EXPECT_TRUE(rec->code_arr[1]);
    EXPECT_EQ(log::count(success_log), 1u);
    for (const LogLine& l : log::lines())
      if (l.level != LogLevel::Info) ADD_FAILURE() << l.text;
  }

  std::string copy_;
};

// The view scene fixture of one kind, its components registered before each
// test: `using MyKindScene = KindView<register_my_kind_components>;`.
template <void (*Register)()>
class KindView : public ViewScene {
 protected:
  void SetUp() override {
    ViewScene::SetUp();
    Register();
  }
};
// The same for a table of cases: `GetParam()` is the case.
template <void (*Register)(), class Param>
class KindViewWithParam : public KindView<Register>, public ::testing::WithParamInterface<Param> {};

}  // namespace er::test
