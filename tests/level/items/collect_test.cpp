// Collectables: a press or an automatic collection flies the item to the
// strip, which shows its box and gives input back; appear effects; names.
#include "level/items/collectable.h"
#include "tests/level/items/items_fixture.h"

namespace er::test {
namespace {

using CollectTest = ItemsTest;
const std::string kObj5 = "Canvas/Bg1/obj5";

// Adds the new collect style ("collect_effect", with "v1" for version 1).
Edit new_style(bool v1) {
  return [v1](Json& doc) {
    Json ce = {{"name", "collect_effect"}, {"active", false}, {"position", {0, 100}},
               {"components", Json::array({{{"type", "ParticleSystem"}, {"play_on_awake", false}}})}};
    if (v1) ce["children"] = Json::array({{{"name", "v1"}}});
    add_child(doc, "Canvas", ce);
  };
}

TEST_F(CollectTest, PressCollectsAndTheBoxArrivesWithInputInEachStyle) {
  struct Case {
    const char* name;
    Edit edit;
    float input_back;  // seconds after the press
  };
  const std::vector<Case> cases = {
      {"old style", {}, 1.0f}, {"new style, version 0", new_style(false), 2.8f}, {"new style, version 1", new_style(true), 2.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unload(true);
    enter({}, c.edit);
    quiet();
    tap_now(kObj5);
    const double t0 = now() - h.dt();  // the press came in the first of the two frames
    EXPECT_TRUE(playing("objtake_snd"));
    EXPECT_TRUE(Global::obj_arr[5]);
    EXPECT_FALSE(shown(kObj5));
    EXPECT_EQ(Global::inv_arr.back(), 5);
    EXPECT_EQ(Global::progress_count, 1);
    EXPECT_EQ(Global::tween_val, 5);
    ASSERT_TRUE(read_record(kSave).has_value());
    EXPECT_EQ(read_record(kSave)->inv_arr.back(), 5);

    // A second collectable takes no press while the first flies.
    tap_now("Canvas/Bg1/obj8");
    EXPECT_FALSE(Global::obj_arr[8]);

    run_until(t0 + c.input_back - 0.05);
    EXPECT_FALSE(Global::mouse_enabled);
    run_until(t0 + c.input_back + 0.05);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_EQ(Global::tween_val, 0);
    EXPECT_EQ(strip(), (std::vector<int>{0, 0, 0, 0, 0, 5}));
    EXPECT_EQ(strip_y(), packed(6));
    EXPECT_FALSE(obj("Canvas/tween")->child(5)->active_self());
    EXPECT_FALSE(shown("Canvas/Box"));

    // Now the second one can be taken (the 3D collectable adds at once).
    tap("Canvas/Bg1/obj8");
    EXPECT_TRUE(Global::obj_arr[8]);
    h.run_seconds(1.1f);
    EXPECT_EQ(strip(), (std::vector<int>{0, 0, 0, 0, 0, 5, 8}));
    EXPECT_TRUE(Global::mouse_enabled);
  }
}

// The frame at the strip's top slot opens out to the box's size in 0.6 s.
TEST_F(CollectTest, TheFrameGrowsAsTheBoxIsAdded) {
  enter({7});
  tap_now(kObj5);
  for (int i = 0; i < 300 && !shown("Canvas/Box"); ++i) h.step();
  ASSERT_TRUE(shown("Canvas/Box"));
  const double t0 = now() - h.dt();
  GameObject* frame = obj("Canvas/Box");
  EXPECT_LT(frame->local_scale().y, 10);
  run_until(t0 + 0.55);
  EXPECT_LT(frame->local_scale().y, 100);
  run_until(t0 + 0.65);
  EXPECT_TRUE(shown("Canvas/Box"));
  EXPECT_FLOAT_EQ(frame->local_scale().x, 100 * boxes()->child(1)->local_scale().x);
  EXPECT_FLOAT_EQ(frame->local_scale().y, 100);
}

// Objects that collect themselves when shown, in room 3.
Edit auto_objects(const std::vector<int>& items) {
  return [items](Json& doc) {
    for (int n : items)
      add_child(doc, "Canvas/Bg3",
                {{"name", "obj" + std::to_string(n)},
                 {"components", Json::array({{{"type", "Object_Collect"}, {"auto_collect", true}},
                                             {{"type", "BoxCollider2D"}, {"size", {80, 80}}}})}});
  };
}

TEST_F(CollectTest, AutoCollectAloneTwoAtOnceAndDuringAFlight) {
  struct Case {
    const char* name;
    std::vector<int> autos;
    bool press_first;  // obj5 is pressed 0.3 s before room 3 shows
    std::vector<int> strip_after;
    float input_back;  // seconds after room 3 shows
  };
  const std::vector<Case> cases = {
      {"alone", {12}, false, {0, 0, 0, 0, 0, 12}, 1.5f},
      {"two at once", {12, 13}, false, {0, 0, 0, 0, 0, 12, 13}, 1.5f},
      {"during a flight", {12}, true, {0, 0, 0, 0, 0, 5, 12}, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unload(true);
    enter({}, auto_objects(c.autos));
    if (c.press_first) {
      tap_now(kObj5);
      h.run_seconds(0.3f);
    }
    obj("Canvas/Bg3")->set_active(true);
    const double t0 = now();
    h.step();
    EXPECT_FALSE(Global::mouse_enabled);
    run_until(t0 + c.input_back - 0.05);
    EXPECT_FALSE(Global::mouse_enabled);
    run_until(t0 + c.input_back + 0.1);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_EQ(strip(), c.strip_after);
    EXPECT_EQ(strip_y(), packed(static_cast<int>(c.strip_after.size())));
    for (int n : c.autos) EXPECT_FALSE(obj("Canvas/tween")->child(static_cast<std::size_t>(n))->active_self());
    EXPECT_EQ(Global::progress_count, static_cast<int>(c.strip_after.size()) - 5);
  }
}

// A blue star object shows at once when its room does, and grows to its
// size in 0.7 s.
TEST_F(CollectTest, ABlueStarObjectAppearsAtOnceAndGrows) {
  enter({}, [](Json& doc) {
    add_child(doc, "Canvas/Bg3",
              {{"name", "obj12"},
               {"components", Json::array({{{"type", "Object_Collect"}, {"appear_effect", "BlueStar"}},
                                           {{"type", "BoxCollider2D"}, {"size", {80, 80}}}})}});
  });
  const std::string star = "Canvas/Bg3/obj12";
  obj("Canvas/Bg3")->set_active(true);
  const double t0 = now();
  h.step(3);
  EXPECT_TRUE(shown(star));
  EXPECT_TRUE(Global::obj_eff_arr1[12]);
  run_until(t0 + 0.68);
  EXPECT_LT(obj(star)->local_scale().x, 1.0f);
  run_until(t0 + 0.8);
  EXPECT_FLOAT_EQ(obj(star)->local_scale().x, 1.0f);
}

TEST_F(CollectTest, ThunderAppearsOnceAndABadNameIsRefused) {
  // Copies of the effect template made under the canvas.
  auto effects = [this] {
    int n = -1;
    GameObject* canvas = obj("Canvas");
    for (std::size_t i = 0; i < canvas->child_count(); ++i) n += canvas->child(i)->name() == "thunder";
    return n;
  };
  auto edit = [](Json& doc) {
    component(*find_object(doc, "Canvas/Bg1/obj5"), "Object_Collect")["appear_effect"] = "Thunder1";
    add_child(doc, "Canvas/Bg1",
              {{"name", "objX"}, {"components", Json::array({{{"type", "Object_Collect"}}, {{"type", "BoxCollider2D"}}})}});
    add_child(doc, "Canvas/Bg1",
              {{"name", "obj400"}, {"components", Json::array({{{"type", "Object_Collect"}}, {{"type", "BoxCollider2D"}}})}});
  };
  enter({}, edit);
  h.step();
  EXPECT_FALSE(shown(kObj5));
  EXPECT_TRUE(Global::obj_eff_arr1[5]);
  EXPECT_TRUE(read_record(kSave)->obj_eff_arr1[5]);
  EXPECT_EQ(effects(), 1);
  h.run_seconds(2.5f);
  EXPECT_FALSE(shown(kObj5));
  h.run_seconds(0.2f);
  EXPECT_TRUE(shown(kObj5));
  h.run_seconds(1.0f);
  EXPECT_FLOAT_EQ(obj(kObj5)->local_scale().x, 1.0f);
  EXPECT_TRUE(log::contains("objX..applied object script...name...wrong"));
  EXPECT_FALSE(obj("Canvas/Bg1/objX")->get_component<BoxCollider2D>()->enabled());
  EXPECT_FALSE(obj("Canvas/Bg1/obj400")->get_component<BoxCollider2D>()->enabled());

  // Loaded again, the uncollected object simply stands there.
  hub->SaveGame();
  unload();
  load(edit);
  resume();
  EXPECT_TRUE(shown(kObj5));
  EXPECT_EQ(effects(), 0);
}

}  // namespace
}  // namespace er::test
