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

// Picks at (0, 0) in one state (the later ones go through the grid), then
// the change, then picks again.
void expect_front_after(Physics2D& phys, const char* before, const std::function<void()>& change, const char* expect,
                        const char* what) {
  for (int i = 0; i < 3; ++i) ASSERT_EQ(front_at(phys, {0, 0}), before) << what;
  change();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(front_at(phys, {0, 0}), expect) << what << ", pick " << i;
}

// The object's path and, after "#", which of its components the collider is.
std::string collider_name(const Collider2D& c) {
  const auto& comps = c.game_object().components();
  std::size_t i = 0;
  while (i < comps.size() && comps[i].get() != &c) ++i;
  return c.game_object().path() + "#" + std::to_string(i);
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
      for (Collider2D* c : all) out.push_back(collider_name(*c));
      out.push_back("|");
    }
    return out;
  }
  // The same with every collider tested: a new state has no grid yet.
  std::vector<std::string> scanned_hits(Vec2 p) {
    ShapeClock::advance();
    return hits(p);
  }
  // Expects the hits at each point through the grid to be those of testing
  // every collider; returns at how many points they pass `many` entries.
  std::size_t same_hits_as_scanned(const std::vector<Vec2>& points, std::size_t many) {
    std::vector<std::vector<std::string>> want;
    for (Vec2 p : points) want.push_back(scanned_hits(p));
    std::size_t several = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(hits(points[i]), want[i]) << points[i].x << ", " << points[i].y;
      several += want[i].size() > many;
    }
    return several;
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
  EXPECT_GT(same_hits_as_scanned(points, 4), 50u);  // the points do land on overlaps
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
      {"layer set to one drawn later",
       [](GameObject&, GameObject& b, GameObject&) { b.get_component<SpriteRenderer>()->sorting_layer = "PickGridFront"; },
       "b"},
      {"order read from scene data",
       [](GameObject&, GameObject& b, GameObject&) {
         auto* sr = b.get_component<SpriteRenderer>();
         LoadContext ctx(nullptr);
         ASSERT_TRUE(sr->own_class_desc().find_field("sorting_order")->read(*sr, Json(5), ctx));
       },
       "b"},
      {"canvas layer copied from a sprite's",
       [](GameObject&, GameObject& b, GameObject& c) {
         b.get_component<SpriteRenderer>()->sorting_layer = "PickGridFront";
         c.parent()->get_component<Canvas>()->sorting_layer = b.get_component<SpriteRenderer>()->sorting_layer;
         b.get_component<SpriteRenderer>()->sorting_order = -5;
       },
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
    expect_front_after(phys, "a", [&] { k.change(a, b, c); }, k.expect, k.what);
  }
}

TEST(PickGrid, NextPickSeesEveryDrawOrderChange) {
  // Three boxes at one place, depth and sorting: the one last in draw order
  // is in front.
  struct Case {
    const char* what;
    std::function<void(World& w)> change;
    const char* expect;
  };
  const std::vector<Case> cases = {
      {"moved first among its siblings", [](World& w) { w.find_path("z")->set_as_first_sibling(); }, "y"},
      {"moved to another place", [](World& w) { w.find_path("x")->set_sibling_index(2); }, "x"},
      {"moved below another", [](World& w) { w.find_path("z")->set_parent(w.find_path("x")); }, "y"},
      {"moved to the end of the top level",
       [](World& w) {
         GameObject* x = w.find_path("x");
         x->set_parent(w.find_path("y"));
         x->set_parent(nullptr);
       },
       "x"},
      {"parent added above the last", [](World& w) { w.find_path("z")->set_parent(&w.create_object("g")); }, "g/z"},
  };
  for (const Case& k : cases) {
    Headless h;
    World& w = h.world();
    Physics2D& phys = w.service<Physics2D>();
    for (const char* name : {"x", "y", "z"}) {
      GameObject& o = w.create_object(name);
      o.add_component<SpriteRenderer>();
      o.add_component<BoxCollider2D>()->size = {1, 1};
    }
    expect_front_after(phys, "z", [&] { k.change(w); }, k.expect, k.what);
  }
}

TEST_F(PickGridTest, SameHitsWhereDrawOrderDecides) {
  // Stacks at one depth where mostly draw order decides: objects in two
  // scenes (the later created first), nested two and three deep, some moved
  // among their siblings, two colliders on one object with the first
  // enabled again, and a few sorting orders and layers.
  Scene& one = w.create_scene("one");
  Scene& two = w.create_scene("two");
  std::vector<GameObject*> tops;
  for (Scene* s : {&two, &one})
    for (int g = 0; g < 3; ++g) tops.push_back(&w.create_object("r" + std::to_string(g), nullptr, s));
  int n = 0;
  for (GameObject* top : tops)
    for (int i = 0; i < 4; ++i) {
      GameObject& o = w.create_object("c" + std::to_string(i), top);
      std::vector<GameObject*> drawn{&o};
      if (i == 3) drawn.push_back(&w.create_object("leaf", &o));
      for (GameObject* d : drawn) {
        d->set_local_position({static_cast<float>(n % 5) * 0.3f, static_cast<float>(n % 3) * 0.3f, 0});
        auto* sr = d->add_component<SpriteRenderer>();
        sr->sorting_order = n % 7 == 0 ? 1 : 0;
        if (n % 11 == 0) sr->sorting_layer = "PickGridFront";
        auto* first = d->add_component<BoxCollider2D>();
        first->size = {1, 1};
        if (n % 4 == 0) {
          d->add_component<BoxCollider2D>()->size = {0.8f, 0.8f};
          first->set_enabled(false);
          first->set_enabled(true);
        }
        ++n;
      }
      if (i == 3) {
        GameObject& again = w.create_object("c4", top);
        again.add_component<SpriteRenderer>();
        again.add_component<BoxCollider2D>()->size = {2, 2};
      }
    }
  tops[1]->child(0)->set_as_last_sibling();
  tops[4]->set_as_first_sibling();
  tops[2]->child(3)->set_sibling_index(1);

  std::vector<Vec2> points;
  for (int i = 0; i < 40; ++i) points.push_back({static_cast<float>(i % 8) * 0.2f - 0.2f, static_cast<float>(i / 8) * 0.25f - 0.2f});
  EXPECT_GT(same_hits_as_scanned(points, 20), 10u);
}

}  // namespace
}  // namespace er
