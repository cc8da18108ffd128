// The clue gadgets of view 4: the switch panel's lamps and the radio's presets.
#include "level/hints/clue_gadgets.h"
#include "level/hub/property.h"
#include "tests/level/hints/hints_fixture.h"

namespace er::test {
namespace {

using G = Global;
const std::string kView = "Canvas/zoom_container/zoom4/";

class GadgetsTest : public HintsTest {
 protected:
  void open_view() {
    start_level();
    tap("Canvas/Bg1/zoom4");
    ASSERT_TRUE(shown(kView + "colors"));
  }
  // The lamps that are lit.
  std::vector<int> lit() {
    std::vector<int> out;
    for (int i = 0; i < 5; ++i)
      if (obj(kView + "lamps/l" + std::to_string(i))->active_self()) out.push_back(i);
    return out;
  }
  bool preset_on(int i) {
    const std::string b = kView + "radio/b" + std::to_string(i);
    return obj(b + "/on")->active_self() && !obj(b + "/off")->active_self();
  }
  float needle_x() { return obj(kView + "radio/line")->local_position().x; }
};

TEST_F(GadgetsTest, SwitchCombinationsLightTheirLamp) {
  open_view();
  // Each tap toggles one switch; the lamp follows the set that is on.
  const std::vector<std::pair<const char*, int>> taps = {
      {"b1", 0},  // b1 alone
      {"b2", 1},  // b1 b2
      {"b3", 0},  // three on
      {"b1", 2},  // b2 b3
      {"b2", 0},  // b3 alone
      {"b1", 3},  // b1 b3
      {"b1", 0},  // b3
      {"b4", 4},  // b3 b4
      {"b3", 0},  // b4
      {"b1", 0},  // b1 b4
  };
  for (const auto& [sw, lamp] : taps) {
    SCOPED_TRACE(sw);
    tap_now(kView + "colors/" + sw);
    EXPECT_EQ(lit(), std::vector<int>{lamp});
  }
}

TEST_F(GadgetsTest, GadgetsActOnlyOnTheirOwnButtons) {
  open_view();
  const auto needle = needle_x();
  tap_now(kView + "foreign");
  EXPECT_EQ(lit(), std::vector<int>{0});
  EXPECT_TRUE(log::contains("Color_Hint: foreign is not one of its switches"));
  EXPECT_TRUE(log::contains("Radio_Hint: foreign is not one of its presets"));
  EXPECT_TRUE(G::mouse_enabled);
  EXPECT_FLOAT_EQ(needle_x(), needle);

  // A switch without its "on" child, a preset value past light_points, a
  // radio without its needle: nothing changes, input stays on.
  h.world().destroy_immediate(obj(kView + "colors/b2/on"));
  tap_now(kView + "colors/b1");
  EXPECT_FALSE(obj(kView + "colors/b1/on")->active_self());
  EXPECT_TRUE(log::contains("b2 has no \"on\"", LogLevel::Error));
  obj(kView + "radio/b5")->get_component<Property>()->val = 5;
  tap_now(kView + "radio/b5");
  EXPECT_FALSE(preset_on(5));
  EXPECT_TRUE(G::mouse_enabled);
  h.world().destroy_immediate(obj(kView + "radio/line"));
  tap_now(kView + "radio/b2");
  EXPECT_FALSE(preset_on(2));
  EXPECT_TRUE(G::mouse_enabled);

  // With input off the switches do nothing.
  G::mouse_enabled = false;
  tap_now(kView + "colors/b1");
  EXPECT_FALSE(obj(kView + "colors/b1/on")->active_self());
}

TEST_F(GadgetsTest, RadioPresetMovesTheNeedleAndPausesInput) {
  open_view();
  tap_now(kView + "radio/b3");
  const double t0 = h.world().time().time;
  EXPECT_TRUE(preset_on(3));
  for (int i : {1, 2, 4, 5}) EXPECT_FALSE(preset_on(i));
  EXPECT_FALSE(G::mouse_enabled);

  // A second press within 1.1 s is ignored, even once input is forced on.
  G::mouse_enabled = true;
  tap_now(kView + "radio/b1");
  EXPECT_FALSE(preset_on(1));
  while (h.world().time().time - t0 < 1.0) h.step();
  EXPECT_FLOAT_EQ(needle_x(), 0.0f);
  G::mouse_enabled = false;
  while (h.world().time().time - t0 < 1.05) h.step();
  EXPECT_FALSE(G::mouse_enabled);
  while (h.world().time().time - t0 < 1.15) h.step();
  EXPECT_TRUE(G::mouse_enabled);

  tap_now(kView + "radio/b5");
  h.run_seconds(1.2f);
  EXPECT_TRUE(preset_on(5));
  EXPECT_FALSE(preset_on(3));
  EXPECT_FLOAT_EQ(needle_x(), 100.0f);
  // The active preset again: it stays on, the needle stays.
  tap_now(kView + "radio/b5");
  h.run_seconds(1.2f);
  EXPECT_TRUE(preset_on(5));
  EXPECT_FLOAT_EQ(needle_x(), 100.0f);
}

}  // namespace
}  // namespace er::test
