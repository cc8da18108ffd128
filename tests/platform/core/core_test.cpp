// Engine core: life cycle, delayed calls, routines, instantiate, lookup, scenes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless.h"
#include "platform/core/kept_component.h"
#include "platform/core/registry.h"
#include "tests/support/source_dirs.h"

namespace er {
namespace {

// One list for the whole file, since the hooks cannot reach the fixture. Its order is the order of
// the calls, which is what most tests compare; the fixture empties it before each test.
std::vector<std::string> g_events;

// Records its hooks as "<object>.<hook>".
class Probe : public Component {
  ER_COMPONENT(Probe, Component)
 public:
  int val = 0;
  std::string id;
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> list;
  Vec3 where{};
  bool hide_self_on_enable = false;

  // Fields named here can be set from a scene's JSON, and operations can be called by name through
  // call() and invoke(). log_updates is left out, so only code can set it.
  static void describe(Describe<Probe>& d) {
    d.field("val", &Probe::val)
        .field("id", &Probe::id)
        .field("target", &Probe::target)
        .field("list", &Probe::list)
        .field("where", &Probe::where)
        .field("hide_self_on_enable", &Probe::hide_self_on_enable)
        .op("mark", &Probe::mark)
        .op("mark_arg", &Probe::mark_arg);
  }
  void awake() override { rec("awake"); }
  void on_enable() override {
    rec("on_enable");
    // Recorded before hiding, so the on_disable this causes comes after on_enable in the list.
    if (hide_self_on_enable) game_object().set_active(false);
  }
  void start() override { rec("start"); }
  void update() override {
    // Off by default, so that tests comparing the whole list are not filled with one update per
    // frame.
    if (log_updates) rec("update");
  }
  void on_disable() override { rec("on_disable"); }
  void on_destroy() override { rec("on_destroy"); }
  void mark() { rec("mark"); }
  void mark_arg(const std::string& a) { rec("mark:" + a); }
  // Uses the object's name, so two probes on one object record the same text twice.
  void rec(const std::string& what) { g_events.push_back(game_object().name() + "." + what); }
  bool log_updates = false;
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scenes name their components by type, so Probe has to be registered before a test loads one.
    component_registry().add<Probe>();
    g_events.clear();
    log::clear();
  }
  Headless h;
  // Bound to the world inside h, so h must stay declared above it.
  World& w = h.world();
};

TEST_F(CoreTest, LifeCycleOrderAcrossFrames) {
  GameObject& a = w.create_object("a");
  auto* p = a.add_component<Probe>();
  p->log_updates = true;
  // On an active object awake and on_enable run inside add_component; start waits for the next
  // frame and comes before that frame's update.
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.awake", "a.on_enable"}));
  h.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.awake", "a.on_enable", "a.start", "a.update"}));
  g_events.clear();
  // Both hooks run inside set_active, and coming back does not call awake a second time.
  a.set_active(false);
  a.set_active(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.on_disable", "a.on_enable"}));
}

TEST_F(CoreTest, StartRunsChildrenFirstAndNextFrame) {
  GameObject& root = w.create_object("root");
  GameObject& c1 = w.create_object("c1", &root);
  GameObject& c2 = w.create_object("c2", &root);
  GameObject& g = w.create_object("g", &c1);
  // Added parent first, yet started from the bottom up: g before its parent c1, then c2, and root
  // last. The order of adding does not decide it.
  for (GameObject* o : {&root, &c1, &c2, &g}) o->add_component<Probe>();
  g_events.clear();
  h.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"g.start", "c1.start", "c2.start", "root.start"}));
}

TEST_F(CoreTest, ObjectActivatedDuringUpdateStartsNextFrame) {
  GameObject& view = w.create_object("view");
  view.set_active(false);
  // On a hidden object even awake is held back; it runs when the object first becomes active.
  view.add_component<Probe>();
  h.step();
  EXPECT_TRUE(g_events.empty());
  view.set_active(true);  // as if in frame f
  EXPECT_EQ(g_events, (std::vector<std::string>{"view.awake", "view.on_enable"}));
  h.step();
  EXPECT_EQ(g_events.back(), "view.start");
}

// Switched off or hidden before its first start, a component does not start
// while off, and starts once on the frame after it comes back.
TEST_F(CoreTest, ComponentSwitchedOffBeforeStartStartsOnceWhenBack) {
  GameObject& root = w.create_object("root");
  GameObject& kid = w.create_object("kid", &root);
  GameObject& shy = w.create_object("shy", &root);
  auto* late = root.add_component<Probe>();
  kid.add_component<Probe>();
  shy.add_component<Probe>();
  late->set_enabled(false);
  shy.set_active(false);
  g_events.clear();
  h.step(3);
  // kid starts although root's component is off: switching off a component, unlike hiding its
  // object, does not reach the children.
  EXPECT_EQ(g_events, (std::vector<std::string>{"kid.start"}));
  g_events.clear();
  late->set_enabled(true);
  shy.set_active(true);
  EXPECT_EQ(g_events, (std::vector<std::string>{"root.on_enable", "shy.on_enable"}));
  g_events.clear();
  h.step(3);
  // root was switched on first, but shy is its child and so starts before it.
  EXPECT_EQ(g_events, (std::vector<std::string>{"shy.start", "root.start"}));
}

// Only components whose class keeps the empty update are left out of the
// update phase: subclasses that update, with a description of their own or
// without one, are called every frame, in the order they became live.
class Quiet : public Component {
  // Keeps the base class's empty update, so the quiet object must add nothing to the list.
  ER_COMPONENT(Quiet, Component)
};
class Loud : public Quiet {
 public:
  void update() override { g_events.push_back(game_object().name() + ".update"); }
};
// Has no update of its own and inherits Loud's, which must still be found through a class with its
// own description.
class LoudNamed : public Loud {
  ER_COMPONENT(LoudNamed, Loud)
};

TEST_F(CoreTest, UpdateReachesEveryClassThatHasOne) {
  w.create_object("quiet").add_component<Quiet>();
  auto* named = w.create_object("named").add_component<LoudNamed>();
  w.create_object("loud").add_component<Loud>();
  h.step(2);
  EXPECT_EQ(g_events, (std::vector<std::string>{"named.update", "loud.update", "named.update", "loud.update"}));
  g_events.clear();
  // Off and on again makes it the last to become live, so it now updates behind loud.
  named->set_enabled(false);
  named->set_enabled(true);
  h.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"loud.update", "named.update"}));
}

TEST_F(CoreTest, NestedDeactivationInsideHook) {
  GameObject& parent = w.create_object("parent");
  // Hidden while the tree is built, so that no hook runs until the single set_active(true) below
  // wakes everything at once.
  parent.set_active(false);
  GameObject& child = w.create_object("child", &parent);
  auto* p = child.add_component<Probe>();
  p->hide_self_on_enable = true;
  GameObject& other = w.create_object("other", &child);
  other.add_component<Probe>();
  parent.set_active(true);
  // child hid itself in its own on_enable; nothing below it was enabled.
  EXPECT_EQ(g_events, (std::vector<std::string>{"child.awake", "child.on_enable", "child.on_disable"}));
  EXPECT_FALSE(child.active_self());
  EXPECT_FALSE(other.active_in_hierarchy());
}

TEST_F(CoreTest, HidingRunsOnDisableBelowBeforeReturning) {
  GameObject& view = w.create_object("view");
  GameObject& puzzle = w.create_object("puzzle", &view);
  puzzle.add_component<Probe>();
  g_events.clear();
  view.set_active(false);
  EXPECT_EQ(g_events, (std::vector<std::string>{"puzzle.on_disable"}));
  // Hiding a parent leaves the child's own flag alone; only its state in the hierarchy changes.
  EXPECT_TRUE(puzzle.active_self());
  EXPECT_FALSE(puzzle.active_in_hierarchy());
}

TEST_F(CoreTest, GetComponentReturnsFirstOfKind) {
  GameObject& a = w.create_object("a");
  auto* first = a.add_component<Probe>();
  a.add_component<Probe>();
  EXPECT_EQ(a.get_component<Probe>(), first);
  EXPECT_EQ(a.get_components<Probe>().size(), 2u);
  // Finds the first probe and so adds none.
  EXPECT_EQ(a.get_or_add_component<Probe>(), first);
  // Takes effect at once, so the next lookup already gives the second probe.
  a.remove_component(first);
  EXPECT_NE(a.get_component<Probe>(), first);
}

// A kept component follows its object's roster: removed, destroyed at the
// end of a frame, added, and asked of another object or of none.
TEST_F(CoreTest, AKeptComponentFollowsEveryChangeOfTheRoster) {
  GameObject& a = w.create_object("a");
  GameObject& b = w.create_object("b");
  KeptComponent<Probe> kept;
  // Asked before there is a probe: the null answer must not be kept once one is added.
  EXPECT_EQ(kept.of(&a), nullptr);
  auto* first = a.add_component<Probe>();
  auto* second = a.add_component<Probe>();
  EXPECT_EQ(kept.of(&a), first);
  a.remove_component(first);
  EXPECT_EQ(kept.of(&a), second);
  // Unlike remove_component, destroy waits for the end of the frame, hence the step before the
  // next check.
  w.destroy(second);
  h.step();
  EXPECT_EQ(kept.of(&a), nullptr);
  auto* on_b = b.add_component<Probe>();
  EXPECT_EQ(kept.of(&b), on_b);
  // Asking about no object gives null and must not spoil the answer for b afterwards.
  EXPECT_EQ(kept.of(nullptr), nullptr);
  EXPECT_EQ(kept.of(&b), on_b);
}

TEST_F(CoreTest, NamedOperationsAndUnknownName) {
  auto* p = w.create_object("a").add_component<Probe>();
  EXPECT_TRUE(p->call("mark_arg", "x"));
  // An unknown name gives false and an error in the log, and runs no operation: the last event is
  // still the mark before it.
  EXPECT_FALSE(p->call("nope"));
  EXPECT_EQ(g_events.back(), "a.mark:x");
  EXPECT_TRUE(log::contains("no operation named \"nope\"", LogLevel::Error));
}

TEST_F(CoreTest, DelayedCallsOrderAndTiming) {
  h.set_dt(0.1f);
  GameObject& a = w.create_object("a");
  auto* p = a.add_component<Probe>();
  h.step();
  g_events.clear();
  // The clock stands at 0.1 after the first step, so the calls are due at 0.35, 0.1, 0.3 and 0.3.
  p->invoke("mark_arg", 0.25f, "late");
  p->invoke("mark_arg", 0.0f, "zero");
  p->invoke("mark_arg", 0.2f, "second");
  p->invoke("mark_arg", 0.2f, "third");
  h.step();  // t = 0.2: the 0 s call runs on the next frame
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.mark:zero"}));
  h.step();  // t = 0.3: both 0.2 s calls, in the order made
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.mark:zero", "a.mark:second", "a.mark:third"}));
  h.step();  // t = 0.4
  EXPECT_EQ(g_events.back(), "a.mark:late");
  // Within one long frame they run in the order due.
  g_events.clear();
  p->invoke("mark_arg", 0.5f, "late");
  p->invoke("mark_arg", 0.2f, "early");
  p->invoke("mark_arg", 0.5f, "late2");
  h.set_dt(1.0f);
  // From t = 0.4 the calls are due at 0.9, 0.6 and 0.9, and this one frame reaches 1.4. Due time
  // decides first, then the order in which they were made.
  h.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.mark:early", "a.mark:late", "a.mark:late2"}));
}

TEST_F(CoreTest, DelayedCallsRunWhileInactiveAndDieWithComponent) {
  h.set_dt(0.1f);
  GameObject& a = w.create_object("a");
  auto* p = a.add_component<Probe>();
  p->set_enabled(false);
  a.set_active(false);
  p->invoke("mark", 0.1f);
  h.step();
  EXPECT_EQ(g_events.back(), "a.mark");
  p->invoke("mark", 0.1f);
  EXPECT_TRUE(p->is_invoking("mark"));
  // The pending call goes with its component: it neither runs later nor stays in the world's
  // count.
  w.destroy_immediate(p);
  g_events.clear();
  h.step(3);
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(w.pending_invoke_count(), 0u);
}

TEST_F(CoreTest, TimeScaleZeroFreezesCallsAndCancel) {
  h.set_dt(0.1f);
  auto* p = w.create_object("a").add_component<Probe>();
  h.step();
  g_events.clear();
  p->invoke("mark", 0.0f);
  p->invoke("mark_arg", 0.15f, "x");
  w.set_time_scale(0);
  // Time does not advance at scale 0, so even the call with no delay stays pending through ten
  // frames.
  h.step(10);
  EXPECT_TRUE(g_events.empty());
  w.set_time_scale(1);
  // The clock goes from 0.1 to 0.2: the call due at 0.1 runs, the one due at 0.25 does not and is
  // cancelled next.
  h.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.mark"}));
  p->cancel_invoke("mark_arg");
  h.step(3);
  EXPECT_EQ(g_events.size(), 1u);
}

TEST_F(CoreTest, RepeatingInvoke) {
  h.set_dt(0.1f);
  auto* p = w.create_object("a").add_component<Probe>();
  h.step();
  g_events.clear();
  p->invoke_repeating("mark", 0.1f, 0.2f);
  h.step(6);  // t = 0.2 .. 0.7: fires at 0.2, 0.4, 0.6 (due 0.1 -> first frame after)
  EXPECT_EQ(g_events.size(), 3u);
  // Without a name the cancel also takes in the repeating call, so nothing is left pending.
  p->cancel_invoke();
  EXPECT_FALSE(p->is_invoking());
}

// Never ends by itself; it runs until it is stopped or its object is hidden. It holds a reference,
// so the caller's int must outlive it.
Routine counter(int& n) {
  for (;;) {
    ++n;
    co_await next_frame();
  }
}

Routine timed(std::vector<std::string>& out, const Time& t) {
  out.push_back("begin");
  co_await wait_seconds(0.3f);
  // Writes the time in tenths of a second. Adding 0.5 before the cast rounds, so that 0.3 held as
  // slightly less still gives 3 and not 2.
  out.push_back("after " + std::to_string(static_cast<int>(t.time * 10 + 0.5)));
  co_await end_of_frame();
  out.push_back("eof");
}

Routine parent_routine(std::vector<std::string>& out, const Time& t) {
  // Waits for the whole child routine, through both of its waits, before going on.
  co_await timed(out, t);
  out.push_back("parent done");
}

TEST_F(CoreTest, RoutinesStopWhenObjectInactive) {
  GameObject& a = w.create_object("a");
  auto* p = a.add_component<Probe>();
  int n = 0;
  p->start_routine(counter(n));
  EXPECT_EQ(n, 1);  // runs to its first wait at once
  h.step(2);
  EXPECT_EQ(n, 3);
  p->set_enabled(false);  // disabling the component does not stop it
  h.step();
  EXPECT_EQ(n, 4);
  // Hiding ends the routine for good: showing the object again does not resume it, so n stays at
  // 4.
  a.set_active(false);
  a.set_active(true);
  h.step(3);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(w.routine_count(), 0u);
}

TEST_F(CoreTest, RoutineWaitsAndChildRoutines) {
  h.set_dt(0.1f);
  auto* p = w.create_object("a").add_component<Probe>();
  std::vector<std::string> out;
  auto handle = p->start_routine(parent_routine(out, w.time()));
  EXPECT_TRUE(handle);
  // The routine began at t = 0, so after two steps (t = 0.2) its 0.3 s wait is not over. The third
  // step ends it, and the end-of-frame wait finishes within that same step.
  h.step(2);
  EXPECT_EQ(out, (std::vector<std::string>{"begin"}));
  h.step();
  // The parent goes on as soon as its child ends.
  EXPECT_EQ(out, (std::vector<std::string>{"begin", "after 3", "eof", "parent done"}));
  int n = 0;
  auto c = p->start_routine(counter(n));
  // Stopped after its first run to a wait, so n stays 1 through the later frames.
  p->stop_routine(c);
  h.step(2);
  EXPECT_EQ(n, 1);
}

TEST_F(CoreTest, RoutineOnInactiveObjectIsRefused) {
  GameObject& a = w.create_object("a");
  auto* p = a.add_component<Probe>();
  a.set_active(false);
  int n = 0;
  // A routine normally runs to its first wait at once; a refused one gives an empty handle and
  // does not run at all, so n stays 0.
  EXPECT_FALSE(p->start_routine(counter(n)));
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(log::contains("routine could not be started", LogLevel::Error));
}

TEST_F(CoreTest, PathLookupAndTransforms) {
  GameObject& canvas = w.create_object("Canvas");
  GameObject& inv = w.create_object("inventory", &canvas);
  GameObject& boxes = w.create_object("Boxes", &inv);
  canvas.set_local_scale({2, 2, 1});
  inv.set_local_position({1, 0, 0});
  boxes.set_local_position({0, 1, 0});
  EXPECT_EQ(canvas.find("inventory/Boxes"), &boxes);
  EXPECT_EQ(canvas.find("inventory/None"), nullptr);
  EXPECT_EQ(boxes.path(), "Canvas/inventory/Boxes");
  EXPECT_EQ(w.find_path("Canvas/inventory/Boxes"), &boxes);
  // Worked from the bottom up: (0, 1) plus inventory's (1, 0) is (1, 1), and the canvas scale of 2
  // makes it (2, 2).
  EXPECT_EQ(boxes.position(), Vec3(2, 2, 0));
  // The way back: (4, 4) divided by the scale 2 is (2, 2), less inventory's (1, 0) leaves a local
  // (1, 2).
  boxes.set_position({4, 4, 0});
  EXPECT_EQ(boxes.local_position(), Vec3(1, 2, 0));
  inv.set_active(false);
  EXPECT_EQ(w.find_object("Boxes"), &boxes);  // search includes inactive objects
  EXPECT_TRUE(boxes.active_self());
  EXPECT_FALSE(boxes.active_in_hierarchy());
  GameObject& other = w.create_object("other", &canvas);
  // Moving other to the front pushes inventory from place 0 to place 1.
  other.set_sibling_index(0);
  EXPECT_EQ(canvas.child(0), &other);
  EXPECT_EQ(inv.sibling_index(), 1);
}

TEST_F(CoreTest, SiblingIndexFollowsEveryChangeOfTheList) {
  // Each change keeps the ones before it; after each, every object of both
  // lists (a parent's children and the scene's top level) reads its place.
  GameObject& box = w.create_object("box");
  GameObject& shelf = w.create_object("shelf");
  for (const char* n : {"a", "b", "c", "d", "e"}) w.create_object(n, &box);
  // Looked up when a change runs and not earlier, as some paths exist only after the changes
  // before it, such as c at the top level.
  auto place = [&](const char* path) { return w.find_path(path); };
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases = {
      {"child added", [&] { w.create_object("f", &box); }},
      {"first moved to the end", [&] { place("box/a")->set_as_last_sibling(); }},
      {"last moved to the front", [&] { place("box/a")->set_as_first_sibling(); }},
      {"middle one moved up", [&] { place("box/d")->set_sibling_index(1); }},
      {"one taken to another parent", [&] { place("box/b")->set_parent(&shelf); }},
      {"one taken to the top level", [&] { place("box/c")->set_parent(nullptr); }},
      {"top-level one taken below", [&] { place("shelf")->set_parent(place("box")); }},
      {"one destroyed", [&] { w.destroy_immediate(place("box/a")); }},
      {"one copied in", [&] { w.instantiate(*place("box/e"), place("box")); }},
      {"top-level one added and one moved first", [&] {
         w.create_object("g");
         place("c")->set_as_first_sibling();
       }},
  };
  // Compares the index each object reports with its real place, in box and at the top level. box
  // itself is never moved or destroyed, so both lists stay reachable through it.
  auto check = [&](const char* after) {
    for (std::size_t i = 0; i < box.child_count(); ++i)
      EXPECT_EQ(box.child(i)->sibling_index(), static_cast<int>(i)) << after << ": " << box.child(i)->name();
    Scene& s = *box.scene();
    for (std::size_t i = 0; i < s.root_count(); ++i)
      EXPECT_EQ(s.root(i)->sibling_index(), static_cast<int>(i)) << after << ": " << s.root(i)->name();
  };
  check("start");
  for (const Case& c : cases) {
    c.change();
    check(c.what);
  }
  std::string order;
  for (std::size_t i = 0; i < box.child_count(); ++i) order += box.child(i)->name() + " ";
  // From a b c d e: f is added, a goes last and then first again, d moves up to give a d b c e f,
  // b and c leave, shelf comes in, a is destroyed and the copy of e is put last.
  EXPECT_EQ(order, "d e f shelf e ");
}

TEST_F(CoreTest, KeptWorldCornersFollowEveryChangeUpTheChain) {
  GameObject& root = w.create_object("root");
  GameObject& mid = w.create_object("mid", &root);
  GameObject& leaf = w.create_object("leaf", &mid);
  root.set_local_scale({0.01f, 0.01f, 1});
  mid.set_local_position({30, -12.5f, 0});
  leaf.set_local_euler_angles({0, 0, 20});
  WorldCorners kept;
  Rect r{-20, -10, 40, 20};
  // Works out the corners anew with transform_point and compares them with the kept ones. They
  // start at (x, y) and go up y first: (-20, -10), (-20, 10), (20, 10), (20, -10).
  auto expect_fresh = [&](const char* after) {
    const Vec3* p = kept.of(leaf, r);
    const Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i], leaf.transform_point({local[i].x, local[i].y, 0})) << after << " " << i;
  };
  expect_fresh("first");
  // One clock for all objects. It rises when a transform really changes, so an equal reading means
  // that kept corners still hold.
  const std::uint64_t clock = GameObject::transform_clock();
  // Setting what is already there (bit for bit) is no change; -0 is.
  root.set_local_scale({0.01f, 0.01f, 1});
  mid.set_local_position({30, -12.5f, 0});
  leaf.set_local_rotation(leaf.local_rotation());
  EXPECT_EQ(GameObject::transform_clock(), clock);
  // -0 and 0 compare equal as numbers, so only a comparison of the bits sees this change.
  mid.set_local_position({30, -12.5f, -0.0f});
  EXPECT_GT(GameObject::transform_clock(), clock);
  // Applied one on top of another. The rect case touches no transform, so the kept corners must
  // also notice a different rect, not only a moved clock.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"root scaled", [&] { root.set_local_scale({0.02f, 0.01f, 1}); }},
      {"mid moved", [&] { mid.set_local_position({31, -12.5f, 0}); }},
      {"leaf turned", [&] { leaf.set_local_euler_angles({0, 0, 25}); }},
      {"rect changed", [&] { r.w = 41; }},
      {"leaf moved to another parent", [&] { leaf.set_parent(&root); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    expect_fresh(what);
  }
}

TEST_F(CoreTest, EulerAnglesReadBackInRange) {
  GameObject& a = w.create_object("a");
  // Angles come back from 0 up to but not including 360: -90 gives 270, 450 gives 90, and 360
  // gives 0.
  struct Case {
    float in, out;
  } cases[] = {{-90, 270}, {450, 90}, {0, 0}, {180, 180}, {359.5f, 359.5f}, {-360, 0}, {360, 0}, {-0.0f, 0}};
  for (auto c : cases) {
    a.set_local_euler_angles({0, 0, c.in});
    Vec3 e = a.local_euler_angles();
    EXPECT_NEAR(e.z, c.out, 1e-3) << c.in;
    // The range is tested without tolerance, since a result of exactly 360 would pass the near
    // check if 360 were expected. -0 passes this line too, which is why the sign is tested apart.
    EXPECT_GE(e.z, 0.0f);
    EXPECT_LT(e.z, 360.0f);
    // Never -0: it would show as "-0" in logs and text.
    EXPECT_FALSE(std::signbit(e.x) || std::signbit(e.y) || std::signbit(e.z)) << c.in;
    EXPECT_FALSE(std::signbit(normalize_angle(c.in))) << c.in;
  }
}

TEST_F(CoreTest, InstantiateCopiesFieldsAndRemapsReferences) {
  GameObject& tmpl = w.create_object("tmpl");
  GameObject& inner = w.create_object("inner", &tmpl);
  GameObject& outside = w.create_object("outside");
  auto* p = tmpl.add_component<Probe>();
  p->val = 7;
  p->id = "x";
  p->target = &inner;
  // One reference inside the copied tree and one outside it: the copy must point to its own inner,
  // but to the same outside object.
  p->list = {&inner, &outside};
  GameObject& parent = w.create_object("parent");
  parent.set_local_position({10, 0, 0});
  g_events.clear();
  // The position is in world space: the parent stands at x = 10, yet the copy ends up at (1, 2,
  // 0).
  GameObject* copy = w.instantiate(tmpl, &parent, Vec3{1, 2, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->parent(), &parent);
  EXPECT_EQ(copy->position(), Vec3(1, 2, 0));
  auto* cp = copy->get_component<Probe>();
  ASSERT_NE(cp, nullptr);
  EXPECT_EQ(cp->val, 7);
  EXPECT_EQ(cp->target, copy->find("inner"));
  EXPECT_EQ(cp->list[1], &outside);
  // These come from the copy, which keeps the template's name; the template's own events were
  // cleared before.
  EXPECT_EQ(g_events, (std::vector<std::string>{"tmpl.awake", "tmpl.on_enable"}));
}

TEST_F(CoreTest, DestroyAtEndOfFrameAndAfterDelay) {
  h.set_dt(0.1f);
  GameObject& a = w.create_object("a");
  a.add_component<Probe>();
  GameObject& b = w.create_object("b");
  b.add_component<Probe>();
  h.step();
  g_events.clear();
  w.destroy(&a);
  // Still whole here: the hooks and the removal wait for the end of the frame.
  EXPECT_FALSE(a.destroyed());
  // Made at t = 0.1 and so due at 0.35: b is still there after the frames at 0.2 and 0.3 and gone
  // after the one at 0.4.
  w.destroy(&b, 0.25f);
  h.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.on_disable", "a.on_destroy"}));
  EXPECT_EQ(w.find_object("a"), nullptr);
  h.step();
  EXPECT_NE(w.find_object("b"), nullptr);
  h.step();
  EXPECT_EQ(w.find_object("b"), nullptr);
}

TEST_F(CoreTest, EveryDueDestroyRunsWhenAnEarlierOneTakesAPendingChild) {
  GameObject& a = w.create_object("a");
  GameObject& b = w.create_object("b", &a);
  GameObject& c = w.create_object("c");
  // Destroying a takes b along and with it b's own pending entry, while the due ones are being
  // worked through. c comes after them and must not be passed over because of that.
  w.destroy(&b, 5.0f);  // not due yet; goes with a
  w.destroy(&a);
  w.destroy(&c);
  h.step();
  EXPECT_EQ(w.find_object("a"), nullptr);
  EXPECT_EQ(w.find_object("b"), nullptr);
  EXPECT_EQ(w.find_object("c"), nullptr);
}

TEST_F(CoreTest, SceneLoadsWithBadPartsSkipped) {
  const char* scene = R"({
    "name": "fixture",
    "objects": [
      {"name": "Canvas", "children": [
        {"name": "obj1", "position": [1, 2], "tag": "Finish", "layer": "UI",
         "components": [
           {"type": "Probe", "val": 3, "id": "key", "target": "Canvas/obj2", "where": [1, 2, 3]},
           {"type": "NoSuchThing"},
           {"type": "Probe", "val": "three", "target": "Canvas/missing", "bogus": 1}
         ]},
        {"name": "obj2", "active": false, "components": [{"type": "Probe"}]}
      ]}
    ]})";
  Scene* s = h.load_json(scene);
  // Each bad part is logged and left out by itself; the scene still loads.
  ASSERT_NE(s, nullptr);
  GameObject* o1 = s->find("Canvas/obj1");
  ASSERT_NE(o1, nullptr);
  EXPECT_EQ(o1->tag(), "Finish");
  EXPECT_EQ(o1->layer(), 5);
  // Two numbers are enough for a position; z is then 0.
  EXPECT_EQ(o1->local_position(), Vec3(1, 2, 0));
  auto probes = o1->get_components<Probe>();
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0]->val, 3);
  // obj2 comes later in the text and is inactive, so references are resolved only once the objects
  // exist, whether active or not.
  EXPECT_EQ(probes[0]->target, s->find("Canvas/obj2"));
  EXPECT_EQ(probes[0]->where, Vec3(1, 2, 3));
  // A value of the wrong type leaves the field at its default.
  EXPECT_EQ(probes[1]->val, 0);
  EXPECT_EQ(probes[1]->target, nullptr);
  EXPECT_TRUE(log::contains("unknown component type \"NoSuchThing\"", LogLevel::Error));
  EXPECT_TRUE(log::contains("Probe.val: bad value", LogLevel::Error));
  EXPECT_TRUE(log::contains("no object at path \"Canvas/missing\"", LogLevel::Error));
  EXPECT_TRUE(log::contains("has no field \"bogus\"", LogLevel::Error));
  // Hooks ran after the whole scene was built; the inactive object's did not.
  EXPECT_EQ(g_events, (std::vector<std::string>{"obj1.awake", "obj1.on_enable", "obj1.awake", "obj1.on_enable"}));
}

// Load errors name the object by its whole path, also when the names come
// after the components and children in the file, or from a parsed document.
TEST_F(CoreTest, LoadErrorsNameTheWholePath) {
  // Box's bad field and bad active value both come before its name, and Canvas's name comes last,
  // so the full path is not yet known when the faults are met.
  const std::string text = R"({"objects": [
      {"children": [{"components": [{"type": "Probe", "bogus": 1}], "active": 3, "name": "Box"}],
       "name": "Canvas"}]})";
  struct Case {
    const char* name;
    std::function<Scene*()> load;
  };
  const Case cases[] = {
      {"streamed text", [&] { return h.load_json(text, "names"); }},
      {"parsed document", [&] { return h.world().load_scene_json(Json::parse(text), "names"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log::clear();
    ASSERT_NE(c.load(), nullptr);
    EXPECT_TRUE(log::contains("scene names: Canvas/Box: Probe has no field \"bogus\"", LogLevel::Error));
    EXPECT_TRUE(log::contains("scene names: Canvas/Box: bad value for \"active\": 3", LogLevel::Error));
    EXPECT_FALSE(log::contains("GameObject"));
    // Clears the world so that the second way of loading starts from the same state as the first.
    h.world().unload_all();
  }
}

// A scene-loading hook sees the scene whole, before anything of it wakes.
TEST_F(CoreTest, SceneLoadingHooksRunBeforeAnythingWakes) {
  // The hook stays registered after this test, so this flag keeps it silent while other tests load
  // scenes.
  static bool watching = false;
  // A static initialiser runs once per process, so repeating the test does not add the hook twice.
  static const bool added = [] {
    World::add_scene_loading_hook([](Scene& s) {
      GameObject* b = s.find("A/b");
      // ":built" is added only if b already has its component, which proves that the scene is
      // complete at this point.
      if (watching) g_events.push_back(s.name() + ".loading" + (b && b->get_component<Probe>() ? ":built" : ""));
    });
    return true;
  }();
  ASSERT_TRUE(added);
  watching = true;
  h.load_json(R"({"objects": [{"name": "A", "children": [{"name": "b", "components": [{"type": "Probe"}]}]}]})", "s");
  watching = false;
  EXPECT_EQ(g_events, (std::vector<std::string>{"s.loading:built", "b.awake", "b.on_enable"}));
}

TEST_F(CoreTest, SceneLoadModesAndBrokenFiles) {
  EXPECT_EQ(h.load_json("{not json"), nullptr);
  EXPECT_TRUE(log::contains("scene test is not valid JSON: ", LogLevel::Error));
  EXPECT_EQ(h.load_json(R"({"objects": 3})"), nullptr);

  // Files: each refusal says what is wrong, and where in the text.
  const auto dir = std::filesystem::temp_directory_path() / ("core_scenes_" + std::to_string(::getpid()));
  // Makes folder.json itself a directory, to test a path that exists but cannot be read as a file.
  std::filesystem::create_directories(dir / "folder.json");
  std::ofstream(dir / "broken.json") << "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}\n";
  struct Case {
    std::string path, message;
  };
  const Case cases[] = {
      {"/nonexistent/scene.json", "scene file not found: /nonexistent/scene.json"},
      {(dir / "folder.json").string(), "folder.json is a directory, not a scene file"},
      {(dir / "broken.json").string(), "broken.json is not valid JSON: "},
      {(dir / "broken.json").string(), " at line 3, column 18"},
      {"/dev/null", "/dev/null is not a regular file"},
  };
  for (const Case& c : cases) {
    log::clear();
    EXPECT_EQ(h.load(c.path), nullptr) << c.path;
    EXPECT_TRUE(log::contains(c.message, LogLevel::Error)) << c.path << ": " << log::lines().back().text;
  }
  std::filesystem::remove_all(dir);
  Scene* a = h.load_json(R"({"objects": [{"name": "A"}]})", "a");
  Scene* b = h.load_json(R"({"objects": [{"name": "B"}]})", "b");
  ASSERT_TRUE(a && b);
  // Only these two: a load adds to what is there by default, and the refused ones above left no
  // scene behind.
  EXPECT_EQ(w.scenes().size(), 2u);
  EXPECT_NE(w.find_object("A"), nullptr);
  w.unload_scene(a);
  EXPECT_EQ(w.find_object("A"), nullptr);
  // Single mode replaces what is loaded, so b goes and only c remains.
  h.load_json(R"({"objects": [{"name": "C"}]})", "c", World::LoadMode::Single);
  EXPECT_EQ(w.scenes().size(), 1u);
  EXPECT_EQ(w.find_object("B"), nullptr);
}

// Loads another scene from its own on_destroy, as a level's teardown may.
class LoadOnDestroy : public Component {
  ER_COMPONENT(LoadOnDestroy, Component)
 public:
  void on_destroy() override {
    // Eight scenes make the world's list grow a good deal while the unload is still under way, so
    // a place in that list remembered from before the hook may no longer be right.
    for (int i = 0; i < 8; ++i)
      world().load_scene_json(Json::parse(R"({"objects": [{"name": "Late"}]})"), "late" + std::to_string(i));
  }
};

TEST_F(CoreTest, SceneLoadedWhileAnotherUnloadsSurvives) {
  Scene* a = h.load_json(R"({"objects": [{"name": "A"}]})", "a");
  ASSERT_NE(a, nullptr);
  // Added by code because this class is not in the component registry, so a scene text could not
  // name it.
  w.find_object("A")->add_component<LoadOnDestroy>();
  w.unload_scene(a);
  EXPECT_EQ(w.find_scene("a"), nullptr);
  // The eight late scenes remain and a is gone: the unload removed the scene it was asked to and
  // none of the new ones.
  EXPECT_EQ(w.scenes().size(), 8u);
  EXPECT_NE(w.find_object("Late"), nullptr);
}

TEST_F(CoreTest, DemoContentSceneLoads) {
  // Registers Probe under a second name to take that component's place. An unknown type would only
  // be logged, so the check below shows that the file loads, not that every part of it was
  // understood.
  component_registry().add<Probe>("Heartbeat");  // the app's own component
  EXPECT_NE(h.load(er::test::content_dir() + "/scenes/demo.json"), nullptr);
}

}  // namespace
}  // namespace er
