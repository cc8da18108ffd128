// Teardown whatever its hooks do, routines stopped before their first wait,
// and references that read null once their target is destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/headless.h"

namespace er {
namespace {

std::vector<std::string> g_faults;  // hooks that ran on a destroyed component

// Runs the hook it is given in on_disable; notes any later life.
class Hooked : public Component {
  ER_COMPONENT(Hooked, Component)
 public:
  Ref<GameObject> target;
  static void describe(Describe<Hooked>& d) { d.field("target", &Hooked::target); }

  std::function<void(Hooked&)> when_disabled;
  bool saw_destroyed = false;  // in on_disable: this or its object reported destroyed
  int updates = 0;

  void on_enable() override { check("on_enable"); }
  void start() override { check("start"); }
  void update() override {
    check("update");
    ++updates;
  }
  void on_disable() override {
    saw_destroyed = destroyed() && game_object().destroyed();
    if (when_disabled) when_disabled(*this);
  }
  void check(const char* hook) {
    if (destroyed()) g_faults.push_back(game_object().name() + "." + hook);
  }
};

class TeardownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    component_registry().add<Hooked>();
    g_faults.clear();
    log::clear();
  }
  Hooked& hooked(GameObject& o) { return *o.add_component<Hooked>(); }
  Headless h;
  World& w = h.world();
};

TEST_F(TeardownTest, NoHookBringsADestroyedComponentBack) {
  struct Case {
    const char* name;
    // Builds below `root`; returns the component whose on_disable acts.
    std::function<Hooked&(GameObject& root)> build;
    bool unload;  // unload the scene instead of destroying the root
  };
  // A view whose on_disable shows its earlier sibling "skip" (started, then hidden).
  auto view_showing_skip = [&](GameObject& root) -> Hooked& {
    GameObject& skip = w.create_object("skip", &root);
    hooked(skip);
    Hooked& view = hooked(w.create_object("view", &root));
    h.step();
    skip.set_active(false);
    view.when_disabled = [&skip](Hooked&) { skip.set_active(true); };
    return view;
  };
  const std::vector<Case> cases = {
      {"child's on_disable shows an earlier sibling", view_showing_skip, false},
      {"view's on_disable shows a sibling while its scene unloads", view_showing_skip, true},
      {"on_disable makes a child with a component under the dying object",
       [&](GameObject& root) -> Hooked& {
         Hooked& view = hooked(w.create_object("view", &root));
         h.step();
         view.when_disabled = [this](Hooked& self) {
           GameObject& late = w.create_object("late", &self.game_object());
           EXPECT_TRUE(late.destroyed());
           hooked(late);
         };
         return view;
       },
       false},
      {"on_disable enables an earlier disabled component of its object",
       [&](GameObject& root) -> Hooked& {
         Hooked& first = hooked(root);
         Hooked& second = hooked(root);
         h.step();
         first.set_enabled(false);
         second.when_disabled = [&first](Hooked&) { first.set_enabled(true); };
         return second;
       },
       false},
      {"on_disable adds components to its own object",
       [&](GameObject& root) -> Hooked& {
         Hooked& view = hooked(root);
         h.step();
         view.when_disabled = [this](Hooked& self) {
           for (int i = 0; i < 3; ++i) EXPECT_TRUE(hooked(self.game_object()).destroyed());
         };
         return view;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_faults.clear();
    Scene& scene = w.create_scene(c.name);
    GameObject& root = w.create_object("root", nullptr, &scene);
    Hooked& acting = c.build(root);
    if (c.unload) w.unload_scene(&scene);
    else w.destroy_immediate(&root);
    EXPECT_TRUE(acting.saw_destroyed);
    h.step(2);  // the first one frees what the teardown left
    EXPECT_EQ(g_faults, std::vector<std::string>{});
  }
}

// A routine that hides or destroys its own object before its first wait.
enum class Before { Hide, DestroyComponent, DestroyObject };
Routine act_then_wait(Component& c, Before what, float seconds, int& after) {
  if (what == Before::Hide) c.game_object().set_active(false);
  else if (what == Before::DestroyComponent) c.world().destroy_immediate(&c);
  else c.world().destroy_immediate(&c.game_object());
  if (seconds > 0) co_await wait_seconds(seconds);
  else co_await next_frame();
  ++after;
}

TEST_F(TeardownTest, RoutineStopsWhenItsObjectGoesBeforeItsFirstWait) {
  struct Case {
    const char* name;
    Before what;
    float wait;
  } cases[] = {{"hide, next frame", Before::Hide, 0},
               {"destroy itself, next frame", Before::DestroyComponent, 0},
               {"destroy itself, 0.5 s", Before::DestroyComponent, 0.5f},
               {"destroy its object, 0.5 s", Before::DestroyObject, 0.5f}};
  h.set_dt(0.1f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hooked& p = hooked(w.create_object("runner"));
    int after = 0;
    p.start_routine(act_then_wait(p, c.what, c.wait, after));
    EXPECT_EQ(w.routine_count(), 0u);  // stopped at once, not at the next routine phase
    h.step(10);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(w.routine_count(), 0u);
  }
}

TEST_F(TeardownTest, ReferencesReadNullOnceTheirTargetIsDestroyed) {
  Scene* s = h.load_json(R"({"objects": [
    {"name": "label"}, {"name": "menu", "children": [{"name": "item"}]},
    {"name": "hub", "components": [{"type": "Hooked", "target": "menu/item"}]}]})");
  ASSERT_NE(s, nullptr);
  auto& hub = *s->find("hub")->get_component<Hooked>();
  GameObject* item = s->find("menu/item");
  EXPECT_EQ(hub.target, item);
  Ref<Component> comp = &hub;
  Ref<GameObject> label = s->find("label");
  // The whole subtree reads as gone from the start of its teardown, inside its own hooks too.
  Hooked& watcher = hooked(*item);
  bool null_in_hook = false;
  watcher.when_disabled = [&](Hooked&) { null_in_hook = hub.target == nullptr; };
  w.destroy(s->find("menu"));
  EXPECT_EQ(hub.target, item);  // until the end of the frame
  h.step();
  EXPECT_TRUE(null_in_hook);
  EXPECT_EQ(hub.target, nullptr);
  w.destroy_immediate(label);
  EXPECT_EQ(label, nullptr);
  label = s->find("hub");  // a ref can be pointed again
  EXPECT_EQ(label, s->find("hub"));
  w.unload_scene(s);
  EXPECT_EQ(comp, nullptr);
  EXPECT_EQ(label, nullptr);
  h.step();
}

}  // namespace
}  // namespace er
