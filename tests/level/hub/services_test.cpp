// Services the puzzles call, the input gate and the per-piece Property.
#include <deque>
#include <set>

#include "level/hub/property.h"
#include "tests/level/level_fixture.h"
#include "platform/motion/animation.h"
#include "platform/draw/effects.h"
#include "platform/draw/sprite.h"
#include "platform/draw/ui.h"

namespace er::test {
namespace {

using ServicesTest = LevelTest;

// The button slides between x = -700 (hidden) and x = -600 (shown) in at most half a second.
// Half-way through, the strict bounds prove that it is moving and did not jump.
TEST_F(ServicesTest, SkipButtonShowAndHide) {
  Global* g = open_level();
  GameObject* skip = g->Skip_btn;
  ASSERT_FALSE(skip->active_self());
  g->skip_btn_show_hide("show");
  EXPECT_TRUE(skip->active_self());
  h.run_seconds(0.25f);
  EXPECT_GT(skip->local_position().x, -700);
  EXPECT_LT(skip->local_position().x, -600);
  h.run_seconds(0.25f);
  EXPECT_FLOAT_EQ(skip->local_position().x, -600);
  // Hiding moves the button back but leaves the object active, so active_self does not tell
  // whether the button is shown.
  g->skip_btn_show_hide("hide");
  h.run_seconds(0.5f);
  EXPECT_FLOAT_EQ(skip->local_position().x, -700);
  EXPECT_TRUE(skip->active_self());
  // Hiding a button already further left moves it to -700 and keeps it active.
  skip->set_local_position({-900, 200, 0});
  g->skip_btn_show_hide("hide");
  h.run_seconds(0.5f);
  EXPECT_FLOAT_EQ(skip->local_position().x, -700);
  EXPECT_FLOAT_EQ(skip->local_position().y, 200);
  EXPECT_TRUE(skip->active_self());
}

TEST_F(ServicesTest, ShakeMovesTheLevelAndReturns) {
  Global* g = open_level();
  GameObject& root = g->game_object();
  Vec3 rest = root.local_position();
  g->shake_effect();
  float moved = 0;
  // The offset is sampled after each step, because a look at the end alone would find the level at
  // rest again. The bound is 0.1 in x, with a small margin for float rounding.
  for (int i = 0; i < 20; ++i) {
    h.step();
    Vec3 p = root.local_position();
    moved = std::max(moved, std::abs(p.x - rest.x) + std::abs(p.y - rest.y));
    EXPECT_LE(std::abs(p.x - rest.x), 0.1f + 1e-4f);
    EXPECT_EQ(p.z, rest.z);
  }
  EXPECT_GT(moved, 0.0f);
  h.run_seconds(0.3f);
  // Exact equality is meant: the rest position must be put back as it was, or repeated shakes
  // would let the level drift.
  EXPECT_EQ(root.local_position(), rest);
  EXPECT_EQ(h.world().service<Vibration>().count(), 1);
}

TEST_F(ServicesTest, LowCoinAlertGivesInputBackAfterAFullSecond) {
  Global* g = open_level();
  // Both starting states end with input enabled. The alert does not restore the earlier state; it
  // switches input on.
  for (bool was_enabled : {true, false}) {
    Global::mouse_enabled = was_enabled;
    log::clear();
    g->low_coin_alert("Coin");
    EXPECT_TRUE(log::contains("Low..Coin"));
    EXPECT_FALSE(Global::mouse_enabled);
    // Input is still off at 1.05 s and on again by 1.15 s, so the end of the alert falls between
    // these two looks.
    h.run_seconds(1.05f);
    EXPECT_FALSE(Global::mouse_enabled);
    h.run_seconds(0.1f);
    EXPECT_TRUE(Global::mouse_enabled);
    EXPECT_TRUE(log::contains("Global mouse_enabled"));
  }
  EXPECT_EQ(g->Hint_view->find("Text")->get_component<Text>()->text, "Need More Coins");
  EXPECT_TRUE(g->Hint_view->get_component<Animation>()->is_playing());
  EXPECT_TRUE(g->Menu_mc->find("Coin")->get_component<Animation>()->is_playing());
}

TEST_F(ServicesTest, BannerRestartsWithTheNewText) {
  Global* g = open_level();
  auto* anim = g->Hint_view->get_component<Animation>();
  g->hint_viewer_fun("Find the key");
  // The animation has to be well under way before the second call. Otherwise a time of 0
  // afterwards would not show that the banner started again from its beginning.
  h.run_seconds(1.0f);
  EXPECT_GT(anim->time(), 0.9f);
  g->hint_viewer_fun("Look behind the clock");
  EXPECT_EQ(g->Hint_view->find("Text")->get_component<Text>()->text, "Look behind the clock");
  EXPECT_TRUE(anim->is_playing());
  EXPECT_EQ(anim->time(), 0.0f);
}

TEST_F(ServicesTest, InputGateOperations) {
  Global* g = open_level();
  g->call("mouse_disable_fun");
  EXPECT_FALSE(Global::mouse_enabled);
  // A delay of 0.2 s is bracketed by looks at 0.15 s and 0.25 s. The methods are reached by their
  // names as text here, so renaming one breaks such callers without a compile error.
  g->invoke("mouse_enab_fun", 0.2f);
  h.run_seconds(0.15f);
  EXPECT_FALSE(Global::mouse_enabled);
  h.run_seconds(0.1f);
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_EQ(log::count("Global mouse_enabled"), 2u);

  Global::mouse_enabled = false;
  // Besides opening the input gate, this variant must leave the hint's hand object inactive.
  g->hint_mouse_enab_fun();
  EXPECT_TRUE(Global::mouse_enabled);
  EXPECT_FALSE(g->hand_mc->active_self());
}

TEST_F(ServicesTest, SkipIsFree) {
  Global* g = open_level();
  Global::Coin = 12;
  // Start-up wrote this file. With it gone, a save made by either skip call would show up as a new
  // file, and a price would show up in the coin count.
  remove_from_disk(data_file("LevelA"));
  g->skip_adfun();
  g->skip_ad_alert_show();
  EXPECT_EQ(Global::Coin, 12);
  EXPECT_FALSE(file_on_disk(data_file("LevelA")));
  EXPECT_EQ(Global::Skip_need_Coin, 0);
}

TEST_F(ServicesTest, ShuffleDrawsOverTheWholeRange) {
  // Scripted draws: i walks 0..n-1 and j comes from the script.
  struct Case {
    std::vector<int> start, draws, want;
  };
  // For {1, 2, 3} with draws 2, 0, 1: swapping places 0 and 2 gives {3, 2, 1}, places 1 and 0 give
  // {2, 3, 1}, places 2 and 1 give {2, 1, 3}.
  const Case cases[] = {
      {{5}, {0}, {5}},
      {{1, 2}, {0, 0}, {2, 1}},
      {{1, 2}, {0, 1}, {1, 2}},
      {{1, 2}, {1, 0}, {1, 2}},
      {{1, 2}, {1, 1}, {2, 1}},
      {{1, 2, 3}, {2, 0, 1}, {2, 1, 3}},
  };
  for (const Case& c : cases) {
    std::deque<int> script(c.draws.begin(), c.draws.end());
    std::vector<int> seen_n;
    // The source refers to script and seen_n, which live for one pass of the loop. It must be
    // replaced before anything draws again after that pass.
    Global::set_random_source([&](int n) {
      seen_n.push_back(n);
      int j = script.front();
      script.pop_front();
      return j;
    });
    std::vector<int> a = c.start;
    Global::Shuffle_int_Array(a);
    EXPECT_EQ(a, c.want);
    EXPECT_TRUE(script.empty());
    // The shuffle makes n draws and passes the full n to each, so three elements give {3, 3, 3}. A
    // shuffle with a shrinking range would pass 3, 2, 1 and fail here.
    EXPECT_EQ(seen_n, std::vector<int>(c.start.size(), static_cast<int>(c.start.size())));
  }
  // Ends the scripted draws, whose captured variables are gone by now, and lets the shuffles below
  // use the normal source.
  Global::set_random_source(nullptr);
  std::set<std::vector<int>> outcomes;
  for (int k = 0; k < 200; ++k) {
    std::vector<int> a = {1, 2, 3};
    Global::Shuffle_int_Array(a);
    outcomes.insert(a);
  }
  // Three draws out of three give 27 sequences, and each of the six orders comes from 4 or 5 of
  // them. With even draws, the chance that 200 shuffles miss an order is below one in a billion.
  EXPECT_EQ(outcomes.size(), 6u);
}

TEST_F(ServicesTest, DebugOverlayHiddenInPlay) {
  Global* g = open_level();
  // With testing off, the call must leave the overlay inactive whatever values it gets.
  g->test_fun("3", true, "7", 0);
  EXPECT_FALSE(g->testing_mc->active_self());
  g->testing = true;
  auto text = [&](const char* n) { return g->testing_mc->find(n)->get_component<Text>()->text; };
  // The same arguments give different texts by view state. In a zoom view all four values are
  // written; outside it the "view" part is hidden, zoom and hint are blank, and the clue line
  // shows the first argument.
  Global::zoom = true;
  g->test_fun("3", true, "7", 2);
  EXPECT_TRUE(g->testing_mc->active_self());
  EXPECT_TRUE(g->testing_mc->find("view")->active_self());
  EXPECT_EQ(text("zoom"), "Zoom-3");
  EXPECT_EQ(text("clue"), "Clue-True");
  EXPECT_EQ(text("i_remove"), "Remove-7");
  EXPECT_EQ(text("hint"), "Hint-2");
  Global::zoom = false;
  g->test_fun("3", false, "7", 2);
  EXPECT_FALSE(g->testing_mc->find("view")->active_self());
  EXPECT_EQ(text("zoom"), "");
  EXPECT_EQ(text("clue"), "Hint Showing-3");
  EXPECT_EQ(text("hint"), "");
}

TEST_F(ServicesTest, PropertyRecordsItsPieceAtStart) {
  const char* scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Global"}], "children": [
      {"name": "b1", "position": [1, 2, 0], "rotation": 90, "scale": [2, 2, 1],
       "components": [{"type": "SpriteRenderer", "sorting_order": 6}, {"type": "Property", "val": 3, "sort_order": 1}]},
      {"name": "b2", "components": [{"type": "Property", "id": "no", "sort_order": 4}]}]}]})";
  Scene* s = h.load_json(scene);
  ASSERT_NE(s, nullptr);
  // The step lets the components start, which is when Property copies position, rotation, scale
  // and sorting order from its object.
  h.step();
  auto* p1 = s->find("Canvas/b1")->get_component<Property>();
  auto* p2 = s->find("Canvas/b2")->get_component<Property>();
  EXPECT_EQ(p1->position, (Vec3{1, 2, 0}));
  EXPECT_EQ(p1->scale, (Vec3{2, 2, 1}));
  EXPECT_NEAR(p1->rotation.z, 90, 1e-3);
  // The sprite's sorting order 6 replaces the 1 given in the scene, while val has no such source
  // and keeps its 3.
  EXPECT_EQ(p1->sort_order, 6);
  EXPECT_EQ(p1->val, 3);
  EXPECT_EQ(p2->sort_order, 4);  // no sprite: the scene's value stays
  EXPECT_EQ(p2->id, "no");
  EXPECT_EQ(Property::Global, s->find("Canvas")->get_component<Global>());
  h.world().unload_scene(s);
  // The hub pointer is a static shared by the pieces, so it must be cleared with the scene or it
  // would point at a destroyed object.
  EXPECT_EQ(Property::Global, nullptr);
}

}  // namespace
}  // namespace er::test
