// Picks through the boxes kept between picks: the same hits as testing every
// collider, and every change of a shape, a transform, the set of colliders,
// a sorting key or a raycast flag seen by the next pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/layers.h"
#include "platform/draw/sprite.h"
#include "platform/draw/ui.h"
#include "platform/headless.h"
#include "platform/motion/physics2d.h"

namespace er {
namespace {

std::string front_at(Physics2D& phys, Vec2 p) {
  Collider2D* c = phys.raycast_point(p);
  return c ? c->game_object().path() : "-";
}

class PickGridTest : public ::testing::Test {
 protected:
  void SetUp() override { log::clear(); }
  // Every hit, front-most first, then "|" and those of a pick that leaves out layer 5.
  std::vector<std::string> hits(Vec2 p) {
    std::vector<std::string> out;
    for (unsigned mask : {~0u, ~layer_bit(5)}) {
      const std::vector<Collider2D*> all = phys.raycast_point_all(p, mask);
      EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                                 [](Collider2D* a, Collider2D* b) { return Physics2D::in_front(*a, *b); }))
          << p.x << ", " << p.y;
      Collider2D* front = phys.raycast_point(p, mask);
      EXPECT_EQ(front, all.empty() ? nullptr : all.front()) << p.x << ", " << p.y;
      for (Collider2D* c : all) out.push_back(c->game_object().path());
      out.push_back("|");
    }
    return out;
  }
  // The same with every collider tested: a new state has no grid yet.
  std::vector<std::string> scanned_hits(Vec2 p) {
    ShapeClock::advance();
    return hits(p);
  }
  Headless h;
  World& w = h.world();
  Physics2D& phys = w.service<Physics2D>();
};

TEST_F(PickGridTest, SameHitsAsTestingEveryCollider) {
  // A scaled room of overlapping boxes in rows, some turned, some zero-sized,
  // a backdrop over all of it, polygons with and without points, triggers,
  // some on layer 5, some with raycast_target off, and a canvas of boxes
  // without sprites that take its sorting.
  GameObject& canvas = w.create_object("Canvas");
  canvas.set_local_scale({0.01f, 0.01f, 1});
  GameObject& room = w.create_object("room", &canvas);
  for (int i = 0; i < 300; ++i) {
    GameObject& o = w.create_object("o" + std::to_string(i), &room);
    o.set_local_position({static_cast<float>(i % 20) * 30 - 300, static_cast<float>(i / 20) * 35 - 260,
                          static_cast<float>(i % 3 == 0 ? -1 : 0)});
    if (i % 11 == 0) o.set_local_euler_angles({0, 0, 30});
    o.add_component<SpriteRenderer>()->sorting_order = i % 4;
    if (i % 23 == 0) o.add_component<Image>()->raycast_target = false;
    if (i % 29 == 0) o.set_layer(5);
    const float side = i % 17 == 0 ? 0 : 20 + static_cast<float>(i % 6) * 15;
    if (i % 13 == 0) {
      o.get_component<SpriteRenderer>()->size = {40, 25};
      o.add_component<PolygonCollider2D>();
    } else if (i % 7 == 0) {
      o.add_component<PolygonCollider2D>()->points = std::vector<Vec2>{{0, 0}, {side, 0}, {0, side * 2}};
    } else {
      auto* b = o.add_component<BoxCollider2D>();
      b->size = {side, side};
      b->is_trigger = i % 19 == 0;
    }
  }
  GameObject& ui = w.create_object("ui", &room);
  ui.add_component<Canvas>()->sorting_order = 2;
  for (int i = 0; i < 30; ++i) {
    GameObject& o = w.create_object("u" + std::to_string(i), &ui);
    o.set_local_position({static_cast<float>(i % 6) * 45 - 150, static_cast<float>(i / 6) * 40 - 100, 0});
    o.add_component<BoxCollider2D>()->size = {50, 50};
  }
  GameObject& backdrop = w.create_object("backdrop", &room);
  backdrop.set_local_position({0, 0, 5});
  backdrop.add_component<BoxCollider2D>()->size = {2000, 1000};

  std::vector<Vec2> points;
  for (int i = 0; i < 400; ++i)
    points.push_back({static_cast<float>((i * 37) % 800 - 400) * 0.01f, static_cast<float>((i * 53) % 700 - 350) * 0.01f});
  points.push_back({-30, 0});  // outside every box but the backdrop's span
  points.push_back({60, 60});  // outside everything
  std::vector<std::vector<std::string>> want;
  for (Vec2 p : points) want.push_back(scanned_hits(p));
  std::size_t several = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(hits(points[i]), want[i]) << points[i].x << ", " << points[i].y;
    several += want[i].size() > 4;
  }
  EXPECT_GT(several, 50u);  // the points do land on overlaps
}

TEST(PickGrid, NextPickSeesEveryChange) {
  auto box = [](World& w, const char* path) { return w.find_path(path)->get_component<BoxCollider2D>(); };
  struct Case {
    const char* what;
    std::function<void(World&)> change;
    const char* expect;  // front-most at (2, 0) afterwards
  };
  const std::vector<Case> cases = {
      {"size assigned", [&](World& w) { box(w, "box")->size = {5, 1}; }, "box"},
      {"size.x assigned", [&](World& w) { box(w, "box")->size.x = 5; }, "box"},
      {"offset assigned", [&](World& w) { box(w, "box")->offset = {2, 0}; }, "box"},
      {"points read from scene data",
       [](World& w) {
         Component* c = w.find_path("poly")->get_component<PolygonCollider2D>();
         LoadContext ctx(nullptr);
         ASSERT_TRUE(c->own_class_desc().find_field("points")->read(*c, Json::parse("[[0, -1], [3, -1], [3, 1], [0, 1]]"), ctx));
       },
       "poly"},
      {"sprite resized under a polygon without points",
       [](World& w) { w.find_path("bare")->get_component<SpriteRenderer>()->size = {1, 12}; }, "bare"},
      {"parent moved", [](World& w) { w.find_path("group")->set_local_position({2, 0, 0}); }, "group/inner"},
      {"backdrop switched off", [&](World& w) { box(w, "backdrop")->set_enabled(false); }, "-"},
      {"collider added", [](World& w) { w.find_path("empty")->add_component<BoxCollider2D>()->size = {1, 1}; },
       "empty"},
  };
  for (const Case& c : cases) {
    Headless h;
    Physics2D& phys = h.world().service<Physics2D>();
    ASSERT_TRUE(h.load_json(R"({"objects": [
      {"name": "backdrop", "position": [0, 0, 1], "components": [{"type": "BoxCollider2D", "size": [100, 100]}]},
      {"name": "box", "components": [{"type": "BoxCollider2D", "size": [1, 1]}]},
      {"name": "poly", "position": [0, 0, -1], "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]}]},
      {"name": "bare", "position": [2, -5, -2], "components": [{"type": "SpriteRenderer", "size": [1, 1]},
                                                              {"type": "PolygonCollider2D"}]},
      {"name": "group", "position": [-4, 0, -3], "children": [
        {"name": "inner", "components": [{"type": "BoxCollider2D", "size": [1, 1]}]}]},
      {"name": "empty", "position": [2, 0, -4]}
    ]})")) << c.what;
    // Picks in one state: the later ones go through the grid.
    for (int i = 0; i < 3; ++i) {
      ASSERT_EQ(front_at(phys, {2, 0}), "backdrop") << c.what;
      ASSERT_EQ(front_at(phys, {-4, 0}), "group/inner") << c.what;
    }
    c.change(h.world());
    EXPECT_EQ(front_at(phys, {2, 0}), c.expect) << c.what;
  }
}

TEST(PickGrid, NextPickSeesEverySortingChange) {
  // Three boxes at one place and depth: "a" (sprite order 1, an image that
  // takes rays) in front of "b" (sprite order 0) in front of "cv/c" (no
  // sprite: its canvas's order -1), though c comes last in draw order.
  struct Case {
    const char* what;
    std::function<void(GameObject& a, GameObject& b, GameObject& c)> change;
    const char* expect;
  };
  const std::vector<Case> cases = {
      {"order raised", [](GameObject&, GameObject& b, GameObject&) { b.get_component<SpriteRenderer>()->sorting_order = 2; },
       "b"},
      {"canvas order raised",
       [](GameObject&, GameObject&, GameObject& c) { c.parent()->get_component<Canvas>()->sorting_order = 3; }, "cv/c"},
      {"raycast target off", [](GameObject& a, GameObject&, GameObject&) { a.get_component<Image>()->raycast_target = false; },
       "b"},
      {"sprite destroyed",
       [](GameObject& a, GameObject&, GameObject&) { a.world().destroy_immediate(a.get_component<SpriteRenderer>()); },
       "b"},
      {"image destroyed then rays off on the next graphic",
       [](GameObject& a, GameObject&, GameObject&) {
         a.world().destroy_immediate(a.get_component<Image>());
         a.add_component<Image>()->raycast_target = false;
       },
       "b"},
      {"sprite added", [](GameObject&, GameObject&, GameObject& c) { c.add_component<SpriteRenderer>()->sorting_order = 4; },
       "cv/c"},
  };
  for (const Case& k : cases) {
    Headless h;
    World& w = h.world();
    Physics2D& phys = w.service<Physics2D>();
    GameObject& a = w.create_object("a");
    a.add_component<SpriteRenderer>()->sorting_order = 1;
    a.add_component<Image>();
    a.add_component<BoxCollider2D>()->size = {1, 1};
    GameObject& b = w.create_object("b");
    b.add_component<SpriteRenderer>();
    b.add_component<BoxCollider2D>()->size = {1, 1};
    GameObject& cv = w.create_object("cv");
    cv.add_component<Canvas>()->sorting_order = -1;
    GameObject& c = w.create_object("c", &cv);
    c.add_component<BoxCollider2D>()->size = {1, 1};
    // Picks in one state: the later ones go through the grid.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(front_at(phys, {0, 0}), "a") << k.what;
    k.change(a, b, c);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(front_at(phys, {0, 0}), k.expect) << k.what << ", pick " << i;
  }
}

}  // namespace
}  // namespace er
