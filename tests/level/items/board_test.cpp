// Boards set themselves up from the level's flags: after a reload a filled
// board shows its completed look, a partly filled one its filled places.
#include "tests/level/items/items_fixture.h"

namespace er::test {
namespace {

using BoardTest = ItemsTest;
const std::string kBoard1 = "Canvas/Bg1/board1";
const std::string kBoard2 = "Canvas/Bg1/board2";

// Reads the renderer's own switch, not whether the object is active, so an active place can still
// draw nothing. The object must carry a SpriteRenderer, since the pointer is used unchecked.
bool sprite_on(GameObject* o) { return o->get_component<SpriteRenderer>()->enabled(); }

TEST_F(BoardTest, BoardsStartFromTheFlags) {
  struct Case {
    const char* name;
    std::vector<int> filled;
    bool panel_active;
    bool board1_done, board2_done;
  };
  const std::vector<Case> cases = {
      {"nothing filled", {}, false, false, false},
      {"whole board filled, two of three places", {7, 20, 22}, false, true, false},
      {"every place filled", {20, 21, 22}, false, false, true},
      {"every place filled, panel kept", {20, 21, 22}, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flags are static and outlive a level, so each case begins a new run. Otherwise the 7
    // filled in the second case would still complete board1 in the third.
    unload(true);
    enter({}, [&](Json& doc) { component(*find_object(doc, kBoard2), "HitScript")["Panel_Active"] = c.panel_active; },
          c.filled);
    h.step();
    GameObject* b1 = obj(kBoard1);
    EXPECT_EQ(shown(kBoard1 + "/object"), c.board1_done);
    EXPECT_EQ(shown(kBoard1 + "/panel"), !c.board1_done);
    EXPECT_EQ(b1->get_component<BoxCollider2D>()->enabled(), !c.board1_done);
    EXPECT_EQ(shown("Canvas/Bg1/lamp_on"), c.board1_done);
    if (!c.board1_done) {
      EXPECT_TRUE(b1->compare_tag("Finish"));
      EXPECT_NE(b1->get_component<Inv_Hit_Controller>(), nullptr);
      EXPECT_FALSE(sprite_on(obj(kBoard1 + "/panel/7")));
    }

    GameObject* b2 = obj(kBoard2);
    EXPECT_EQ(shown(kBoard2 + "/object"), c.board2_done);
    // The panel goes away only when the board is done and not told to keep it: the last case
    // expects both the completed look and the panel.
    EXPECT_EQ(shown(kBoard2 + "/panel"), !c.board2_done || c.panel_active);
    EXPECT_EQ(b2->get_component<BoxCollider2D>()->enabled(), !c.board2_done);
    if (c.board2_done) continue;
    // Open, the slot board's own collider catches no touch; its places take the items.
    EXPECT_EQ(b2->get_component<BoxCollider2D>()->size.x, 0);
    EXPECT_EQ(b2->get_component<BoxCollider2D>()->size.y, 0);
    // In the second case 20 and 22 are filled and 21 is open, so one board shows both kinds of
    // place side by side.
    for (int id : {20, 21, 22}) {
      SCOPED_TRACE(id);
      GameObject* place = obj(kBoard2 + "/panel/" + std::to_string(id));
      const bool filled = std::find(c.filled.begin(), c.filled.end(), id) != c.filled.end();
      EXPECT_EQ(sprite_on(place), filled);
      EXPECT_TRUE(place->compare_tag("Finish") || filled);
      auto* col = place->get_component<BoxCollider2D>();
      // A filled place may have its collider switched off or have none at all; both count as
      // taking no item.
      EXPECT_EQ(col && col->enabled(), !filled);
      if (!filled) {
        EXPECT_FLOAT_EQ(col->size.x, 0.05f);
        EXPECT_TRUE(col->is_trigger);
      }
    }
  }
  // With the panel kept, the completed look shows every filled place.
  for (int id : {20, 21, 22}) EXPECT_TRUE(sprite_on(obj(kBoard2 + "/panel/" + std::to_string(id))));
}

TEST_F(BoardTest, AMissingPlaceIsLoggedAndSkipped) {
  enter({}, [](Json& doc) {
    // The edit drops the third child, place 22, before the level loads. The board must report it
    // by id and still set up the places that remain.
    Json* panel = find_object(doc, kBoard2 + "/panel");
    (*panel)["children"].erase((*panel)["children"].begin() + 2);
  });
  EXPECT_TRUE(log::contains("Board2..hit_object..22...missing", LogLevel::Error));
  EXPECT_TRUE(obj(kBoard2 + "/panel/20")->compare_tag("Finish"));
  EXPECT_TRUE(shown(kBoard2 + "/panel"));
}

}  // namespace
}  // namespace er::test
