// The inventory strip: boxes in inventory order after a reload, removals
// from the top and the bottom, an addition while scrolled, and removals that
// overlap an addition.
#include "tests/level/items/items_fixture.h"

namespace er::test {
namespace {

using StripTest = ItemsTest;

TEST_F(StripTest, BoxesFollowTheInventoryAfterASaveAndReload) {
  enter({7, 20, 21});
  EXPECT_EQ(strip(), (std::vector<int>{0, 0, 0, 0, 0, 7, 20, 21}));
  EXPECT_EQ(strip_y(), packed(8));
  // Placeholders take no press; items do.
  EXPECT_FALSE(boxes()->child(4)->child(0)->get_component<BoxCollider2D>()->enabled());
  EXPECT_TRUE(picture(21)->get_component<BoxCollider2D>()->is_trigger);
  EXPECT_TRUE(picture(21)->get_component<BoxCollider2D>()->enabled());
  // Scrolled out of the strip's window, the newest box takes no press and is not drawn.
  Vec3 p = boxes()->local_position();
  boxes()->set_local_position({p.x, p.y + 95, p.z});
  h.step();
  EXPECT_FALSE(picture(21)->get_component<BoxCollider2D>()->enabled());
  EXPECT_FALSE(picture(21)->get_component<SpriteRenderer>()->enabled());
  EXPECT_TRUE(picture(20)->get_component<SpriteRenderer>()->enabled());
  // Turned on by anything else, it is hidden again at the next frame.
  picture(21)->get_component<SpriteRenderer>()->set_enabled(true);
  h.step();
  EXPECT_FALSE(picture(21)->get_component<SpriteRenderer>()->enabled());
  // ... as long as it lies left of ipanel_down + 2.
  GameObject* down = obj("Canvas/inventory/i_btn/ipanel_down");
  const Vec3 d = down->position();
  const float box_x = picture(21)->parent()->position().x;
  for (auto [dx, on] : {std::pair{1.95f, false}, std::pair{2.05f, true}}) {
    down->set_position({box_x - dx, d.y, d.z});
    h.step();
    EXPECT_EQ(picture(21)->get_component<BoxCollider2D>()->enabled(), on) << dx;
  }
  down->set_position(d);
  boxes()->set_local_position(p);
  h.step();
  EXPECT_TRUE(picture(21)->get_component<BoxCollider2D>()->enabled());
  EXPECT_TRUE(picture(21)->get_component<SpriteRenderer>()->enabled());

  hub->SaveGame();
  unload();
  Global::tween_val = 21;  // a collection cut short when the level was left
  load();
  EXPECT_EQ(Global::tween_val, 0);
  EXPECT_EQ(Global::inv_arr, (std::vector<int>{0, 0, 0, 0, 0, 7, 20, 21}));
  resume();
  EXPECT_EQ(strip(), (std::vector<int>{0, 0, 0, 0, 0, 7, 20, 21}));
  EXPECT_EQ(strip_y(), packed(8));
}

// The window's markers and the pictures' colliders are kept between frames:
// a marker renamed and another given its name, or a collider replaced, is
// what the next frame goes by.
TEST_F(StripTest, TheWindowFollowsReplacedMarkersAndColliders) {
  enter({7, 20, 21});
  Vec3 p = boxes()->local_position();
  boxes()->set_local_position({p.x, p.y + 95, p.z});  // the newest box out of the window
  h.step();
  ASSERT_FALSE(picture(21)->get_component<BoxCollider2D>()->enabled());
  // A new marker far to the left: no box lies left of it, so none is outside.
  GameObject* down = obj("Canvas/inventory/i_btn/ipanel_down");
  GameObject& moved = h.world().create_object("ipanel_down", down->parent());
  moved.set_position(down->position() - Vec3{1000, 0, 0});
  down->set_name("ipanel_down_before");
  h.step();
  EXPECT_TRUE(picture(21)->get_component<BoxCollider2D>()->enabled()) << "the old marker still counts";
  // Back where it was: the box is outside again, and a collider put in place
  // of the picture's own is the one switched off.
  moved.set_position(moved.position() + Vec3{1000, 0, 0});
  h.world().destroy_immediate(picture(21)->get_component<BoxCollider2D>());
  auto* fresh = picture(21)->add_component<BoxCollider2D>();
  h.step();
  EXPECT_FALSE(fresh->enabled()) << "the new collider is not gated";
  boxes()->set_local_position(p);
  h.step();
  EXPECT_TRUE(fresh->enabled());
}

TEST_F(StripTest, RemovingTheNewestOrTheOldestItemClosesTheGap) {
  struct Case {
    const char* name;
    int removed;
    std::vector<int> strip_after;
  };
  const std::vector<Case> cases = {
      {"newest: every other box moves up", 21, {0, 0, 0, 0, 0, 7, 20}},
      {"oldest: only the placeholders move up", 7, {0, 0, 0, 0, 0, 20, 21}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unload(true);
    enter({7, 20, 21});
    const std::vector<float> before = strip_y();
    GameObject* gone = picture(c.removed)->parent();
    const std::string box_name = gone->name();
    hub->iobj_remove_fun(c.removed);
    // Out of Boxes at once, so child i is the box of inv_arr[i] again; gone at the frame end.
    EXPECT_EQ(gone->parent(), obj("Canvas/inventory"));
    EXPECT_EQ(strip(), c.strip_after);
    h.run_seconds(0.35f);
    EXPECT_EQ(strip_y(), packed(7));
    EXPECT_EQ(strip_y().back(), c.removed == 21 ? 0.0f : before.back());
    EXPECT_EQ(obj("Canvas/inventory")->find_child(box_name), nullptr);
  }
}

TEST_F(StripTest, AnAdditionWhileScrolledSlidesTheStripBack) {
  enter({7, 20, 21, 22, 30, 31});
  const float start_y = boxes()->local_position().y;
  Vec3 p = boxes()->local_position();
  p.y += 95;
  boxes()->set_local_position(p);
  h.step();
  ASSERT_GE(boxes()->position().y, 1.0f);
  tap_now("Canvas/Bg1/obj5");
  EXPECT_TRUE(log::contains("come111"));
  h.run_seconds(0.65f);
  EXPECT_GT(boxes()->local_position().y, start_y);
  h.run_seconds(0.5f);
  EXPECT_FLOAT_EQ(boxes()->local_position().y, start_y);
  EXPECT_EQ(strip(), (std::vector<int>{0, 0, 0, 0, 0, 7, 20, 21, 22, 30, 31, 5}));
  EXPECT_EQ(strip_y(), packed(12));
}

TEST_F(StripTest, RemovalsDuringAnAdditionFindTheirBoxes) {
  // obj5 consumes 7 and 20: 20 at once, 7 0.5 s later, while its own box is on the way.
  auto edit = [](Json& doc) { component(*find_object(doc, "Canvas/Bg1/obj5"), "Object_Collect")["iobj_remove"] = "7,20"; };
  enter({7, 20, 21}, edit);
  tap_now("Canvas/Bg1/obj5");
  EXPECT_EQ(strip(), (std::vector<int>{0, 0, 0, 0, 0, 7, 21}));
  h.run_seconds(0.6f);
  EXPECT_EQ(strip(), (std::vector<int>{0, 0, 0, 0, 0, 21}));
  h.run_seconds(0.6f);
  EXPECT_EQ(Global::inv_arr, (std::vector<int>{0, 0, 0, 0, 0, 21, 5}));
  EXPECT_EQ(strip(), (std::vector<int>{0, 0, 0, 0, 0, 21, 5}));
  EXPECT_EQ(strip_y(), packed(7));
  EXPECT_TRUE(Global::mouse_enabled);
}

}  // namespace
}  // namespace er::test
