// Hub fields that name objects the scene destroys read null, and the level
// plays on: the timer label, the menu, the solved-view handler.
#include "level/rooms/controls.h"
#include "tests/level/rooms_fixture.h"

namespace er::test {
namespace {

class ReferencesTest : public RoomsTest {
 protected:
  // The rooms fixture with a timer label, and an Auto_Destroy on `doomed`.
  Json fixture_with(const std::string& doomed) {
    Json doc = read_json_file(level_fixture("rooms/rooms.json"));
    Json& canvas = doc["objects"][1];
    for (Json& c : canvas["components"])
      if (c["type"] == "Global") c["timerText"] = "Canvas/timer";
    canvas["children"].push_back({{"name", "timer"}, {"components", Json::array({{{"type", "Text"}}})}});
    Json* o = &canvas;
    std::string rest = doomed.substr(doomed.find('/') + 1);
    for (std::size_t at = 0; at != std::string::npos;) {
      std::size_t slash = rest.find('/', at);
      std::string part = rest.substr(at, slash == std::string::npos ? slash : slash - at);
      for (Json& ch : (*o)["children"])
        if (ch["name"] == part) o = &ch;
      at = slash == std::string::npos ? slash : slash + 1;
    }
    EXPECT_EQ((*o)["name"], doomed.substr(doomed.rfind('/') + 1));
    (*o)["components"].push_back({{"type", "Auto_Destroy"}, {"destroy_time", 0.5}});
    return doc;
  }
};

TEST_F(ReferencesTest, DestroyedTargetsReadNullAndTapsGoOn) {
  struct Case {
    const char* doomed;
    Ref<GameObject> Global::*field;
    const char* hotspot;  // tapped, then its view's puzzle solves
    bool handed_over;
  } cases[] = {{"Canvas/timer", &Global::timerText, "Canvas/Bg1/zoom3", true},
               {"Canvas/Menu", &Global::Menu_mc, "Canvas/Bg1/zoom3", true},
               {"Canvas/Bg1/zoom3", &Global::Zoom_Touch, "Canvas/Bg1/zoom9", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doomed);
    Scene* s = h.world().load_scene_json(fixture_with(c.doomed), "rooms");
    ASSERT_NE(s, nullptr);
    h.step();
    hub = s->find("Canvas")->get_component<Global>();
    ASSERT_NE(hub->*(c.field), nullptr);
    obj("Canvas/Title")->get_component<Title>()->play_fun();
    h.run_seconds(1.0f);
    EXPECT_EQ(hub->*(c.field), nullptr);
    // The timer and the progress display run each frame; a view opens and hands over.
    const float t = Global::gameTime;
    tap(c.hotspot);
    EXPECT_TRUE(Global::zoom);
    solve();
    EXPECT_GT(Global::gameTime, t);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_EQ(Global::zoom, !c.handed_over);
    EXPECT_EQ(log::contains("Global: Zoom_Touch names no Zoom_Touch component", LogLevel::Error), !c.handed_over);
    if (c.handed_over) {
      h.run_seconds(1.0f);
      EXPECT_TRUE(finished(c.hotspot));
    }
    restart();
  }
}

}  // namespace
}  // namespace er::test
