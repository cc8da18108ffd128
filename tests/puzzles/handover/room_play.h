#pragma once
// Levels played through the real room layer: the hotspots, the hub's
// Zoom_Touch and real swap boards in the views, driven by taps only.
#include <string>

#include "tests/level/rooms_fixture.h"
#include "tests/support/board_play.h"

namespace er::test {

class RoomPlay : public RoomsTest {
 protected:
  void SetUp() override {
    RoomsTest::SetUp();
    for (const char* clip : {"move", "wrong", "zoom"}) write_wav(clip, 1);
    register_swap_move_components();
    h.set_dt(1.0f / 30.0f);
  }

  // Loads the scene and runs the hub's start-up; the title page is up.
  void load(const std::string& path) {
    ASSERT_NE(h.load(path), nullptr);
    h.step(2);
    hub = h.world().find_path("Canvas")->get_component<Global>();
    ASSERT_NE(hub, nullptr);
  }

  Swap_Move* board_at(const std::string& path) {
    GameObject* o = obj(path);
    return o ? o->get_component<Swap_Move>() : nullptr;
  }
  // Solves the board by taps; the hand-over is then 0.3 s away.
  void solve_by_taps(const std::string& board_path) { BoardPlay(h).solve_by_taps(board_path); }
};

}  // namespace er::test
