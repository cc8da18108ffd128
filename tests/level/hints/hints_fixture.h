#pragma once
// Set-up of the hint tests: the hints fixture level (two rooms, five views,
// two item views, boards, an inventory strip of six boxes), a stand-in for
// the boards' component, and the hint press.
#include <cmath>
#include <string>
#include <vector>

#include "level/hints/hint_script.h"
#include "level/hub/bridge.h"
#include "tests/level/rooms_fixture.h"

namespace er::test {

// What the hint walk reads of a use-on-target board.
class StandInBoard : public Component {
  ER_COMPONENT(StandInBoard, Component)
 public:
  std::vector<int> hit_arr;
  std::string board_hint_end;
  std::string parent_mc;
  static void describe(Describe<StandInBoard>& d) {
    d.field("hit_arr", &StandInBoard::hit_arr)
        .field("board_hint_end", &StandInBoard::board_hint_end)
        .field("parent_mc", &StandInBoard::parent_mc);
  }
};

class HintsTest : public RoomsTest {
 protected:
  static constexpr const char* kLevel = "hints/hints.json";

  void SetUp() override {
    RoomsTest::SetUp();
    component_registry().add<StandInBoard>("HitScript");
  }
  void start_level() {
    restart(true);
    remove_from_disk(data_file("hints_test"));
    play(kLevel);
  }

  Hint_Script& hints() { return *obj("Canvas/hints")->get_component<Hint_Script>(); }
  void press_hint() {
    hints().hint_button_fun();
    h.step();
  }
  // Item n collected; in the inventory strip (after the five empty boxes) when asked.
  static void collect(int n, bool in_strip) {
    Global::obj_arr[n] = true;
    if (in_strip) Global::inv_arr.push_back(n);
  }
  bool hand_shown() { return shown("Canvas/hand"); }
  // Whether the hand is shown over the object at `path`.
  bool hand_at(const std::string& path) {
    GameObject* o = obj(path);
    return o && hand_shown() && distance(obj("Canvas/hand")->position(), o->position()) < 1e-4f;
  }
  std::string banner() { return bridge::text_of(obj("Canvas/Hint_view/Text")); }
  static float distance(Vec3 a, Vec3 b) {
    Vec3 d{a.x - b.x, a.y - b.y, a.z - b.z};
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  }
};

}  // namespace er::test
