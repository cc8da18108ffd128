// Lenses: each copy's rule (threshold, item, room, clue, save), and the
// telescope's rectangle.
#include "level/items/lens.h"
#include "tests/level/items/items_fixture.h"

namespace er::test {
namespace {

using LensTest = ItemsTest;

// The lens copy `type` on item n's picture, with its hidden picture and, for
// some copies, the picture it hides.
Edit lens_on(const std::string& type, int n) {
  // Both arguments are captured by value, because the edit runs later, inside load.
  return [type, n](Json& doc) {
    // The lens goes on the picture under iBox before the level loads, and the test then works on
    // the picture in the item's strip box.
    Json* pic = find_object(doc, "Canvas/iBox/" + std::to_string(n));
    (*pic)["components"].push_back(
        {{"type", type}, {"show_mc", "Canvas/under_lens"}, {"hide_mc", "Canvas/over_lens"}});
    if (!pic->contains("children")) (*pic)["children"] = Json::array();
    (*pic)["children"].push_back({{"name", "drag_mc"}});
    // The two pictures start in opposite states, under_lens off and over_lens on, which is the
    // look before the lens has found anything.
    add_child(doc, "Canvas", {{"name", "under_lens"}, {"active", false}});
    add_child(doc, "Canvas", {{"name", "over_lens"}});
  };
}

TEST_F(LensTest, EachCopyShowsAndMarksByItsRule) {
  // Steps of a case run in order on one loaded level, so clues set by an earlier step stay set for
  // the later ones.
  struct Step {
    float x;
    int room;
    bool held;
    int view;  // current view
    bool shown;
    int clue;         // 0: none newly set
    bool saves;
  };
  struct Case {
    const char* type;
    int item;
    std::vector<Step> steps;
  };
  // Neighbouring steps close in on each rule. For inv_mask, -5 shows the picture without a clue,
  // -7.5 also marks 19 and saves, -7.6 finds 19 already marked and saves nothing, and -1 hides the
  // picture again. In inv_mask_G5_L10 the same x of -1.5 marks 51 in room 2 but 52 in room 4.
  const std::vector<Case> cases = {
      {"inv_mask", 40, {{-5, 5, false, 1, true, 0, false}, {-7.5f, 5, false, 1, true, 19, true}, {-7.6f, 5, false, 1, true, 0, false}, {-1, 5, false, 1, false, 0, false}}},
      {"inv_mask_G5_L10", 40, {{-1.5f, 2, false, 1, true, 51, true}, {-1.5f, 4, false, 1, true, 52, true}, {-0.5f, 3, false, 1, false, 0, false}}},
      {"inv_mask_G5_L11",
       40,
       {{-5, 1, false, 1, true, 0, false}, {-6.95f, 1, false, 1, true, 0, false}, {-7.05f, 1, false, 1, true, 16, true}}},
      {"inv_mask_G5_L12", 40, {{-1.5f, 5, false, 1, false, 0, false}, {-7.5f, 5, false, 1, true, 23, true}}},
      {"inv_mask_G5_L16", 40, {{-2.5f, 3, false, 1, false, 0, false}, {-3.5f, 3, false, 1, true, 8, true}}},
      {"inv_mask_g3_l13", 15, {{-1.5f, 3, false, 1, false, 0, false}, {-1.5f, 3, true, 1, true, 19, true}}},
      {"inv_mask_g4_l2", 2, {{-1.5f, 1, true, 1, true, 0, false}}},
      {"inv_mask_g4_l5", 21, {{-1.5f, 1, true, 19, false, 0, false}, {-1.5f, 2, true, 3, true, 18, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    unload(true);
    enter({c.item}, lens_on(c.type, c.item));
    GameObject* pic = picture(c.item);
    Inventory_Script* inv = item(c.item);
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.x);
      Global::current_bg = s.room;
      Global::current_zoom = s.view;
      // Holding is faked on the script and the picture is placed by hand, so x is exact and no
      // pointer moves it.
      inv->dragging = s.held;
      inv->drag_val = c.item;
      const auto seen_before = Global::seen_arr;
      // The save file is deleted before the move, so finding one afterwards means this step wrote
      // it.
      const bool saved = saved_after([&] {
        pic->set_local_position({s.x, 0, 0});
        h.step(3);
      });
      EXPECT_EQ(shown("Canvas/under_lens"), s.shown);
      EXPECT_EQ(saved, s.saves);
      // Each flag that changed must be the expected clue, so marking a wrong clue beside the right
      // one fails too. With clue 0, a newly set 19 fails because 19 is not 0.
      for (int k = 0; k < Global::kFlagCount; ++k) {
        if (Global::seen_arr[k] != seen_before[k]) {
          EXPECT_EQ(k, s.clue);
        }
      }
      if (s.clue) {
        EXPECT_TRUE(Global::seen_arr[s.clue]);
      }
      // As a std::string the type is compared by its text; comparing the const char* directly
      // would compare addresses.
      const std::string type = c.type;
      if (type == "inv_mask_G5_L12") {
        EXPECT_EQ(shown("Canvas/over_lens"), !s.shown);
      }
      if (type == "inv_mask_g4_l2" || type == "inv_mask_g4_l5") {
        EXPECT_EQ(pic->find_child("drag_mc")->active_self(), !s.shown);
      }
      if (type == "inv_mask_g3_l13") {
        // The green object's own switch is read, since the step sets only the room number and does
        // not turn room 3 on.
        EXPECT_EQ(obj("Canvas/Bg3/green")->active_self(), s.shown);
      }
    }
  }
}

TEST_F(LensTest, TheTelescopeStaysInsideItsRectangle) {
  enter({}, [](Json& doc) {
    add_child(doc, "Canvas/Bg1",
              {{"name", "scope"}, {"position", {0, 200}},
               {"components", Json::array({{{"type", "Telescopt_G4_L5"}}, {{"type", "BoxCollider2D"}, {"size", {80, 80}}}})}});
  });
  GameObject* scope = obj("Canvas/Bg1/scope");
  Input& in = h.world().service<Input>();
  // One press is held through all the moves below. It lands on the object's centre, so the
  // pointer's x and the object's x can be compared directly.
  in.press(screen(scope->position()));
  h.step();
  in.move_to(screen({5, 2, 0}));
  h.step();
  EXPECT_NEAR(scope->position().x, 5, 1e-3);
  in.move_to(screen({5.95f, 2, 0}));
  h.step();
  EXPECT_NEAR(scope->position().x, 5.95f, 1e-3);
  in.move_to(screen({6.05f, 2, 0}));
  h.step();
  EXPECT_NEAR(scope->position().x, 5.95f, 1e-3);  // the rectangle ends at 6
  in.move_to(screen({6.3f, 2, 0}));
  h.step();
  EXPECT_NEAR(scope->position().x, 5.95f, 1e-3);  // stopped, not slid along the edge
  // After two refused moves the same press still drags: a pointer back inside the rectangle is
  // followed at once, on both axes.
  in.move_to(screen({4, 2.5f, 0}));
  h.step();
  EXPECT_NEAR(scope->position().x, 4, 1e-3);
  EXPECT_NEAR(scope->position().y, 2.5f, 1e-3);
  in.release();
  h.step();
}

}  // namespace
}  // namespace er::test
