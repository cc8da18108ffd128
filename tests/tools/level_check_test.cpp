// The level check: a level against the names its copies' suffixes give it
// and what their records name, and the games menu's levels, in a small
// level each fault is made in and in a content folder of the menu's cases.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "level/register.h"
#include "puzzles/cupboard_lock/cupboard_lock.h"
#include "puzzles/swap_move/swap_move.h"
#include "platform/core/registry.h"
#include "tools/level_check.h"
#include "tests/tools/tool_paths.h"

namespace er::level_check {
namespace {

namespace fs = std::filesystem;

// Copies are tied to a level by name alone, so level_of must accept and reject exactly these
// spellings. The marks may be upper or lower case, a part such as "_P1" may follow the level
// number, and of two suffixes the last one counts.
TEST(LevelCheck, TheSuffixNamesTheLevel) {
  struct Case {
    const char* name;
    int game = -1, level = 0;  // game -1: no level
  };
  // Traced: "Two_G1_L2_G3_L4" gives game 3, level 4, not game 1, level 2. "Board_G2_L3x" gives
  // nothing, because a letter runs on from the level's digits, and the ten-digit game number in
  // "Board_G1234567890_L1" is refused rather than cut short.
  const Case cases[] = {
      {"Photo_5_3_G2_L1", 2, 1},  {"Swap_Move_G5_L12_P1", 5, 12}, {"Hand_Rot_Swap_Move_G0_L0", 0, 0},
      {"laser_light_puzzle", -1}, {"Board_G2_Lx", -1},            {"Board_G2_L3x", -1},
      {"Board_G_L3", -1},         {"Board_G1234567890_L1", -1},   {"Two_G1_L2_G3_L4", 3, 4},
      {"inv_mask_g3_l13", 3, 13}, {"Mixed_G4_l2", 4, 2},          {"Board_gx_l1", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto ref = level_of(c.name);
    // Game 0 is a real game here, so the test for a level is game >= 0. This is an ASSERT so that
    // a wrong answer ends the test before the numbers are compared.
    ASSERT_EQ(ref.has_value(), c.game >= 0);
    if (ref) {
      EXPECT_EQ(std::pair(ref->game, ref->level), std::pair(c.game, c.level));
    }
  }
}

// The game's copies carry their kind's gate: a cupboard lock always waits
// for its view's clue, a swap board only when its seen_val says so.
TEST(LevelCheck, CopiesCarryTheirKindsGate) {
  // Both kinds have to be registered before registered_copies() is called below, or their copies
  // would not be there to look up.
  register_cupboard_lock_components();
  register_swap_move_components();
  std::map<std::string, std::optional<PuzzleRules::Gate>> gates;
  for (const Copy& c : registered_copies()) gates[c.name] = c.gate;
  // at() throws for a name that is not in the map, so a copy that was never registered fails the
  // test, where operator[] would quietly add an empty gate.
  EXPECT_EQ(gates.at("caboard_puzzle_G3_L20"), PuzzleRules::Gate::Always);
  EXPECT_EQ(gates.at("Swap_Move_G1_L3"), PuzzleRules::Gate::SeenVal);
}

// A registered board whose gate reads no clue.
class Still_Board : public Puzzle {
  // Its name carries no game and level, so no level is expected to hold it. It serves the case
  // below where a handed-out clue belongs to a view whose boards do not read it.
  ER_COMPONENT(Still_Board, Puzzle)
 public:
  // The gate is set in the constructor, so an instance has it without a record or a scene value.
  Still_Board() { rules_.gate = PuzzleRules::Gate::None; }
  static void describe(Describe<Still_Board>&) {}
  void check_fun() override {}
  void click_fun() override {}
};

// Each problem ends in a newline, so the tests can compare the whole text exactly or count
// newlines to count problems.
std::string joined(const std::vector<Problem>& ps) {
  std::string s;
  for (const Problem& p : ps) s += p.file + ": " + p.text + "\n";
  return s;
}

// Game 2's level 1: a room with the hotspots of views 1 to 4, item 1's
// pick-up and door 1; view 1 holds board A, view 2 board B, board C (whose
// seen_val only switches its gate on), item 2's pick-up and A's companion,
// view 3 board F (whose gate always reads its view's clue), view 4 board G
// (gated unless its self_puzzle is set, which its record sets).
Json small_level() {
  // Each call parses a new document, so a case can edit it freely without touching the next one.
  // The empty first entry of obj_names makes the index the item's number: 1 is Key, 2 is Gem. The
  // "seen5" on the hotspot zoom2 is what uses the clue that board B hands out; cases that want
  // that clue unused change it.
  return Json::parse(R"({"name": "fx_L1", "objects": [{"name": "Canvas",
    "components": [{"type": "Global", "zoom_container": "Canvas/zoom_container", "obj_names": ["", "Key", "Gem"]}],
    "children": [
      {"name": "Bg1", "children": [
        {"name": "zoom1", "components": [{"type": "Zoom_Touch", "seen_true": "1"}]},
        {"name": "zoom2", "components": [{"type": "Zoom_Touch", "seen_true": "2", "zoom_end_conditions": "seen5"}]},
        {"name": "zoom3", "components": [{"type": "Zoom_Touch", "seen_true": "3"}]},
        {"name": "zoom4", "components": [{"type": "Zoom_Touch", "seen_true": "4"}]},
        {"name": "obj1", "components": [{"type": "Object_Collect"}]},
        {"name": "door1", "components": [{"type": "Door_script"}]}]},
      {"name": "zoom_container", "children": [
        {"name": "zoom1", "children": [{"name": "board", "components": [{"type": "Board_A_G2_L1"}]}]},
        {"name": "zoom2", "children": [
          {"name": "board", "components": [{"type": "Board_B_G2_L1"}, {"type": "Board_C_G2_L1"}]},
          {"name": "obj2", "components": [{"type": "Object_Collect"}]},
          {"name": "part", "components": [{"type": "Part_A_G2_L1"}]}]},
        {"name": "zoom3", "children": [{"name": "board", "components": [{"type": "Board_F_G2_L1"}]}]},
        {"name": "zoom4", "children": [{"name": "board", "components": [{"type": "Board_G_G2_L1"}]}]}]}]}]})");
}

// Walks down from the top "objects" list, one name per level, and throws at the first name it
// cannot find, so a mistyped path in a case cannot pass unnoticed. The path needs at least one
// name. The reference points into doc and must not be kept once a list on its path grows or
// shrinks.
Json& object(Json& doc, std::initializer_list<const char*> path) {
  Json* at = &doc["objects"];
  Json* found = nullptr;
  for (const char* name : path) {
    found = nullptr;
    // The loop does not stop at a match, so among siblings of the same name the last one is taken.
    for (Json& o : *at)
      if (o["name"] == name) found = &o;
    if (!found) throw std::runtime_error(std::string("no ") + name);
    // Indexing a missing "children" creates it as null. Looping over null visits nothing, so going
    // deeper below a leaf ends in the throw above.
    at = &(*found)["children"];
  }
  return *found;
}
// Picks by position, not by type: on the board of zoom2, index 0 is Board_B_G2_L1 and index 1 is
// Board_C_G2_L1. A missing list is created by the indexing, which lets a case give components to
// an object that has none.
Json& component(Json& doc, std::initializer_list<const char*> path, std::size_t i = 0) {
  return object(doc, path)["components"][i];
}

// The records of the small level's boards: A (view 1) needs view 2 solved,
// its clues, item 1 and door 1, and removes item 2 once its own view is
// solved; B (view 2) hands out clue 5.
struct SmallRecords {
  // The copies lists point at these members, so a SmallRecords has to outlive the list built from
  // it.
  PuzzleClue a, b;
  SmallRecords() {
    // Places the copy in the view zoom1. A seen_val written in the scene takes precedence, as the
    // case with seen_val 2 shows.
    a.seen_val = 1;
    // One condition of each kind, each met by a different part of the small level: code2 by the
    // view zoom2, seen2 by that hotspot's seen_true "2", obj1 by the pick-up and door1 by the
    // door. Taking one part away should therefore give one report.
    a.need_conditions = "code2,seen2,obj1,door1";
    a.iobj_remove = "2";
    // code1 is the copy's own view. A removal that waits for another view is a fault of its own,
    // tested in the walk below.
    a.iobj_conditions = "code1";
    b.seen_val = 2;
    b.saw_another_hint = 5;
  }
};

// Each case makes one change to a new small level and lists all the reports it should cause. The
// unchanged level comes first and must give none, so that later reports come from the edit.
TEST(LevelCheck, ReportsWhatALevelLacksOfItsCopiesAndTheirRecords) {
  register_level_components();
  // Still_Board goes into the registry but not into the copies list, since it is no copy of a
  // level.
  component_registry().add<Still_Board>();
  const SmallRecords records;
  const PuzzleClue &a = records.a, &b = records.b;
  PuzzleClue switched, plain, self;
  // Board C sits in zoom2, yet its seen_val is 1. The true in its Copy entry below marks the value
  // as a switch, so it must not be reported as sitting in the wrong view.
  switched.seen_val = 1;
  self.self_puzzle = true;
  using Gate = PuzzleRules::Gate;
  // Boards D and E belong to game 2's level 2 and game 3's level 1, so their absence from level 1
  // of game 2 must stay unreported. Part_A has no record at all and is still required by its name.
  const std::vector<Copy> copies = {{"Board_A_G2_L1", &a},
                                    {"Board_B_G2_L1", &b},
                                    {"Board_C_G2_L1", &switched, true},
                                    {"Part_A_G2_L1", nullptr},
                                    {"Board_D_G2_L2", &a},
                                    {"Board_E_G3_L1", &b},
                                    {"Board_F_G2_L1", &plain, false, Gate::Always},
                                    {"Board_G_G2_L1", &self, false, Gate::SelfPuzzle}};
  using Edit = std::function<void(Json&)>;
  // reports holds the beginnings of the expected texts; a report may go on after the part given
  // here.
  struct Case {
    const char* what;
    Edit edit;
    std::vector<std::string> reports;
  };
  const char* a_at = "Board_A_G2_L1 (Canvas/zoom_container/zoom1/board): ";
  const Case cases[] = {
      {"the level as it should be", [](Json&) {}, {}},
      {"a companion missing",
       [](Json& d) { object(d, {"Canvas", "zoom_container", "zoom2", "part"})["components"] = Json::array(); },
       {"the level has no Part_A_G2_L1 (its name puts it in game 2's level 1)"}},
      {"a copy outside its seen_val's view (the scene's value)",
       [](Json& d) { component(d, {"Canvas", "zoom_container", "zoom1", "board"})["seen_val"] = 2; },
       {std::string(a_at) + "its seen_val 2 puts it in the view zoom2, but it sits in zoom1"}},
      {"a copy's view clue that nothing sets",
       [](Json& d) { component(d, {"Canvas", "Bg1", "zoom1"})["seen_true"] = ""; },
       {std::string(a_at) + "its gate needs the clue seen1, which nothing in the level sets"}},
      {"a self-gated copy needs no view clue",
       [](Json& d) {
         // With seen_true emptied nothing sets seen1, which is an error for board A in the case
         // before. Setting selfpuzzle in the scene lifts the need for the clue, so no report is
         // left.
         component(d, {"Canvas", "Bg1", "zoom1"})["seen_true"] = "";
         component(d, {"Canvas", "zoom_container", "zoom1", "board"})["selfpuzzle"] = true;
       },
       {}},
      {"a view a condition names missing",
       [](Json& d) { component(d, {"Canvas", "zoom_container", "zoom1", "board"})["need_conditions"] = "code7"; },
       {std::string(a_at) + "its need_conditions \"code7\" names the view zoom7, which the level does not have"}},
      {"a clue a condition names that nothing sets",
       [](Json& d) { component(d, {"Canvas", "zoom_container", "zoom1", "board"})["need_conditions"] = "seen9"; },
       {std::string(a_at) + "its need_conditions \"seen9\" names the clue seen9, which nothing in the level sets"}},
      {"an item a condition names that nothing collects",
       [](Json& d) { object(d, {"Canvas", "Bg1", "obj1"})["name"] = "obj9"; },
       {std::string(a_at) + "its need_conditions \"code2,seen2,obj1,door1\" names the item obj1, which nothing"}},
      {"a door a condition names missing",
       [](Json& d) { object(d, {"Canvas", "Bg1", "door1"})["name"] = "door7"; },
       {std::string(a_at) + "its need_conditions \"code2,seen2,obj1,door1\" names door1, which the level does not have"}},
      {"a removed item the level does not have",
       [](Json& d) { component(d, {"Canvas"})["obj_names"] = {"", "Key"}; },
       {std::string(a_at) + "it removes item 2, which the level does not have"}},
      {"a removed item nothing puts in the inventory",
       [](Json& d) { object(d, {"Canvas", "zoom_container", "zoom2", "obj2"})["name"] = "obj8"; },
       {std::string(a_at) + "it removes item 2, which nothing in the level puts in the inventory (no obj2)"}},
      {"a removal condition that is no condition",
       [](Json& d) { component(d, {"Canvas", "zoom_container", "zoom1", "board"})["iobj_conditions"] = "lamp1"; },
       {std::string(a_at) + "iobj_conditions: condition \"lamp1\": token \"lamp1\" names no kind"}},
      {"a clue handed out that nothing uses",
       [](Json& d) { component(d, {"Canvas", "Bg1", "zoom2"})["zoom_end_conditions"] = "seen6"; },
       {"Board_B_G2_L1 (Canvas/zoom_container/zoom2/board): it hands out the clue seen5 (saw_another_hint), which no "
        "other step of the level uses"}},
      {"a gate that always reads its view's clue, which nothing sets",
       [](Json& d) { component(d, {"Canvas", "Bg1", "zoom3"})["seen_true"] = ""; },
       {"Board_F_G2_L1 (Canvas/zoom_container/zoom3/board): its gate needs the clue seen3, which nothing in the level "
        "sets"}},
      {"a self-gated copy needs no view clue when its record says so",
       [](Json& d) { component(d, {"Canvas", "Bg1", "zoom4"})["seen_true"] = ""; },
       {}},
      {"a self-gated copy that its scene makes gated",
       [](Json& d) {
         component(d, {"Canvas", "Bg1", "zoom4"})["seen_true"] = "";
         // The scene's false overrides the true in the record, so the gate needs seen4 again, and
         // the line above has just removed what set it.
         component(d, {"Canvas", "zoom_container", "zoom4", "board"})["selfpuzzle"] = false;
       },
       {"Board_G_G2_L1 (Canvas/zoom_container/zoom4/board): its gate needs the clue seen4, which nothing in the level "
        "sets"}},
      {"a clue handed out that only a board without a gate sits under",
       [](Json& d) {
         // The scene's 4 replaces the record's 5. In zoom4, board G is self-gated by its record
         // and Still_Board has no gate, so neither reads seen4 and the clue has no user.
         component(d, {"Canvas", "zoom_container", "zoom2", "board"})["saw_another_hint"] = 4;
         component(d, {"Canvas", "Bg1", "zoom2"})["zoom_end_conditions"] = "seen6";
         object(d, {"Canvas", "zoom_container", "zoom4", "board"})["components"].push_back({{"type", "Still_Board"}});
       },
       {"Board_B_G2_L1 (Canvas/zoom_container/zoom2/board): it hands out the clue seen4 (saw_another_hint), which no "
        "other step of the level uses"}},
      {"an item two copies remove",
       [](Json& d) { component(d, {"Canvas", "zoom_container", "zoom2", "board"})["iobj_remove"] = "2"; },
       {"Board_B_G2_L1 (Canvas/zoom_container/zoom2/board): it removes item 2, which Board_A_G2_L1 "
        "(Canvas/zoom_container/zoom1/board) removes too"}},
      {"a copy of another level",
       [](Json& d) { object(d, {"Canvas", "zoom_container", "zoom1", "board"})["components"].push_back({{"type", "Board_E_G3_L1"}}); },
       {"Board_E_G3_L1 (Canvas/zoom_container/zoom1/board) is a copy of game 3's level 1, not of this level"}},
      {"the demo level standing in under a link keeps its copies",
       [](Json& d) {
         // The same foreign copy is reported in the case before; here the scene name level_demo
         // alone exempts it.
         d["name"] = "level_demo";
         object(d, {"Canvas", "zoom_container", "zoom1", "board"})["components"].push_back({{"type", "Board_E_G3_L1"}});
       },
       {}},
      {"a clue handed out that another copy's condition uses",
       [](Json& d) {
         // Takes away the hotspot's use of seen5, so that board A's new condition on the next line
         // is the clue's only user.
         component(d, {"Canvas", "Bg1", "zoom2"})["zoom_end_conditions"] = "seen6";
         component(d, {"Canvas", "zoom_container", "zoom1", "board"})["need_conditions"] = "seen5";
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json doc = small_level();
    c.edit(doc);
    const auto found = check_level("fx_L1.json", doc, {2, 1}, copies);
    const std::string text = joined(found);
    // The count catches reports nobody asked for, while the search below catches missing or wrong
    // ones. Both are needed, since the search alone would accept extra problems.
    EXPECT_EQ(found.size(), c.reports.size()) << text;
    for (const std::string& r : c.reports) EXPECT_NE(text.find("fx_L1.json: " + r), std::string::npos) << r << "\nin:\n" << text;
  }
  // Game 2's level 2 is another level: its copy is what it lacks there.
  const std::string other = joined(check_level("fx_L2.json", small_level(), {2, 2}, copies));
  // An exact comparison: the boards of level 1 that sit in this scene must bring no reports when
  // it is checked as level 2 of the same game.
  EXPECT_EQ(other, "fx_L2.json: the level has no Board_D_G2_L2 (its name puts it in game 2's level 2)\n");
  // A document that is no object ends in one plain report, without complaints about missing
  // copies.
  EXPECT_EQ(joined(check_level("fx.json", Json::array(), {2, 1}, copies)),
            "fx.json: is not a scene (an object with an \"objects\" list)\n");
}

// Takes an object out of the level.
Json take(Json& doc, std::initializer_list<const char*> parent, const char* name) {
  // Unlike object(), this takes the first child of that name. References to the siblings are no
  // longer valid afterwards.
  Json& kids = object(doc, parent)["children"];
  for (auto it = kids.begin(); it != kids.end(); ++it)
    if ((*it)["name"] == name) {
      // Moved out before the erase, which destroys the element and invalidates the iterator; the
      // return then leaves the loop at once.
      Json o = std::move(*it);
      kids.erase(it);
      return o;
    }
  throw std::runtime_error(std::string("no ") + name);
}

// The small level walked from its first room: a view no reachable hotspot
// opens, an item found only behind the copy that removes it, and a removal
// that waits for another view, each in a level that has only that fault;
// the rooms, sockets and visibility lists a player passes on the way.
TEST(LevelCheck, WalksTheLevelTheWayAPlayerCan) {
  // A test can be run on its own, so it does not rely on another one having registered the
  // components.
  register_level_components();
  const SmallRecords records;
  const PuzzleClue &a = records.a, &b = records.b;
  // Boards C, F and G get an empty record here, so only A and B bring conditions, removals and
  // clues into the walk.
  const PuzzleClue plain;
  const std::vector<Copy> copies = {{"Board_A_G2_L1", &a},
                                    {"Board_B_G2_L1", &b},
                                    {"Board_C_G2_L1", &plain},
                                    {"Board_F_G2_L1", &plain, false, PuzzleRules::Gate::Always},
                                    {"Board_G_G2_L1", &plain}};
  // The new object is built before the parent is looked up. A take() inside the argument therefore
  // cannot leave the parent reference pointing at a list that has since changed.
  const auto into = [](Json& d, std::initializer_list<const char*> parent, Json o) {
    object(d, parent)["children"].push_back(std::move(o));
  };
  // The item the first board removes, moved under a hotspot's open look (shown once its view is solved).
  const auto item_behind = [&](Json& d, const char* hotspot) {
    // The pick-up is moved, not copied: if one stayed in zoom2, a player could still find item 2
    // there and the case would have no fault.
    Json item = take(d, {"Canvas", "zoom_container", "zoom2"}, "obj2");
    object(d, {"Canvas", "Bg1", hotspot})["children"] =
        Json::array({{{"name", "object"}, {"active", false}, {"children", Json::array({item})}}});
  };
  // A second room to the right whose socket takes item `item` and brings out the hotspot zoom1.
  const auto socket_room = [&](Json& d, int item) {
    // Bg1 has no components in the small level, so this indexing creates the list with one entry
    // and the assignment fills it. The arrow to room 2 makes Bg2 reachable although it starts
    // inactive.
    component(d, {"Canvas", "Bg1"}) = {{"type", "Bg_Enter"}, {"right_bg_num", 2}};
    // Hidden at the start, so the socket's show_arr is the only way to the view zoom1, and with it
    // to board A.
    object(d, {"Canvas", "Bg1", "zoom1"})["active"] = false;
    into(d, {"Canvas"},
         {{"name", "Bg2"},
          {"active", false},
          {"children", Json::array({{{"name", "board1"},
                                     {"components", Json::array({{{"type", "HitScript"},
                                                                  {"hit_arr", {item}},
                                                                  {"show_arr", {"Canvas/Bg1/zoom1"}}}})}}})}});
  };
  // Hides the hotspot zoom4 and leaves it to a visibility list to show it. With "obj2" the walk
  // must open the view once item 2 is held; with "puzzle1" it must not, as such a list does not
  // read locks.
  const auto looks = [&](Json& d, const char* conditions) {
    object(d, {"Canvas", "Bg1", "zoom4"})["active"] = false;
    into(d, {"Canvas", "Bg1"},
         {{"name", "looks"},
          {"components", Json::array({{{"type", "Hide_Show"},
                                       {"Condition_Event", Json::array({{{"conditions", conditions},
                                                                         {"show_arr", {"Canvas/Bg1/zoom4"}}}})}}})}});
  };
  using Edit = std::function<void(Json&)>;
  // Each faulty case expects exactly one report, so a single text is enough here.
  struct Case {
    const char* what;
    Edit edit;
    std::string report;  // empty: none
  };
  const std::string a_at = "Board_A_G2_L1 (Canvas/zoom_container/zoom1/board): ";
  const std::string a_behind = a_at + "it removes item 2, which a player finds only after it is solved: it cannot be held then";
  const Case cases[] = {
      {"the level as it should be", [](Json&) {}, ""},
      {"a view no hotspot opens", [&](Json& d) { take(d, {"Canvas", "Bg1"}, "zoom4"); },
       "the view zoom4 is never opened: no hotspot zoom4 that a player can reach from the first room opens it"},
      {"a hotspot in a room no arrow leads to",
       [&](Json& d) { into(d, {"Canvas"}, {{"name", "Bg3"}, {"active", false}, {"children", {take(d, {"Canvas", "Bg1"}, "zoom4")}}}); },
       "the view zoom4 is never opened"},
      {"an item found only behind the copy that removes it", [&](Json& d) { item_behind(d, "zoom1"); }, a_behind},
      {"an item behind a view that needs the remover solved",
       [&](Json& d) {
         // Item 2 now lies behind view 3, and view 3 needs code1, which is board A solved. A
         // removes item 2 when it is solved, so the item can only turn up too late.
         item_behind(d, "zoom3");
         component(d, {"Canvas", "zoom_container", "zoom3", "board"})["need_conditions"] = "code1";
       },
       a_behind},
      {"an item behind a view that the remover waits for",
       [&](Json& d) {
         // The same move with the dependency turned round: A waits for code3, so view 3 is solved
         // and item 2 is within reach before A is solved. That order works and gives no report.
         item_behind(d, "zoom3");
         component(d, {"Canvas", "zoom_container", "zoom1", "board"})["need_conditions"] = "code3";
       },
       ""},
      {"a removal that waits for another view",
       [](Json& d) { component(d, {"Canvas", "zoom_container", "zoom1", "board"})["iobj_conditions"] = "code2"; },
       a_at + "its iobj_conditions \"code2\" names the view zoom2, but it sits in zoom1"},
      {"the remover's hotspot behind a socket of the next room", [&](Json& d) { socket_room(d, 1); }, ""},
      {"a socket that takes an item found only behind it",
       [&](Json& d) {
         // A circle: the socket takes item 2 to show zoom1, and item 2 lies behind zoom1. Only the
         // unopened view is to be reported, not the removal that can never happen as well.
         socket_room(d, 2);
         item_behind(d, "zoom1");
       },
       "the view zoom1 is never opened"},
      {"a hotspot a visibility list shows once an item is held", [&](Json& d) { looks(d, "obj2"); }, ""},
      {"a hotspot a visibility list shows on a lock, which it never reads", [&](Json& d) { looks(d, "puzzle1"); },
       "the view zoom4 is never opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json doc = small_level();
    c.edit(doc);
    const std::string text = joined(check_level("fx_L1.json", doc, {2, 1}, copies));
    if (c.report.empty()) {
      EXPECT_EQ(text, "");
    } else {
      // One newline means one problem, so a fault must not drag further reports along with it.
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
      // rfind with position 0 matches only at the start of the text, which makes this a prefix
      // test.
      EXPECT_EQ(text.rfind("fx_L1.json: " + c.report, 0), 0u) << text;
    }
  }
}

// Runs a shell command and returns its output, with stderr merged in. status receives the raw wait
// status, to be read with the WIFEXITED family.
std::string run(const std::string& cmd, int& status) {
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen((cmd + " 2>&1").c_str(), "r"), pclose);
  std::string out;
  // If the pipe cannot be opened, status keeps the caller's value, so the caller should start it
  // at something that is no success.
  if (!p) return out;
  std::array<char, 4096> buf;
  while (std::fgets(buf.data(), buf.size(), p.get())) out += buf.data();
  // release() gives up ownership first, so the deleter does not close the same stream a second
  // time.
  status = pclose(p.release());
  return out;
}

// The menu's games: a live game's missing level is reported unless it is
// blocked, a game to come may lack its levels, an unreadable level and a bad
// button are reported; the tool, with the game's own copies, says the same.
TEST(LevelCheck, TheLevelsOfTheGamesMenu) {
  register_level_components();
  // The process id keeps runs at the same time apart, and the removal below clears what an earlier
  // run with the same id may have left.
  const fs::path dir = fs::temp_directory_path() / ("er_level_check_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  // fields is pasted in as raw JSON members after a comma, so it must not be empty.
  const auto button = [](const std::string& fields) {
    return R"({"name": "Game", "components": [{"type": "Game_Property", )" + fields + "}]}";
  };
  // The stream is a temporary that closes at the end of the statement, so the file is fully
  // written before the check reads it. Block_Levels ",3," covers the level 3 that game 2 does not
  // have on disk.
  std::ofstream(dir / "scenes" / "main_scene.json")
      << R"({"objects": [{"name": "Canvas", "children": [{"name": "Games", "children": [)"
      << button(R"("Game_ID": "2", "Total_Levels": 3, "Game_Status": "Live", "Scene_Name": "fx_L", "Block_Levels": ",3,")")
      << "," << button(R"("Game_ID": "4", "Total_Levels": 2, "Game_Status": "coming_soon", "Scene_Name": "later_L")")
      << "," << button(R"("Game_ID": "5", "Total_Levels": 1, "Game_Status": "Live", "Scene_Name": "gone_L")")
      << "," << button(R"("Game_ID": "6", "Total_Levels": "many", "Game_Status": "Live", "Scene_Name": "x_L")")
      << "," << button(R"("Game_ID": "7", "Total_Levels": 1, "Game_Status": "Live", "Scene_Name": "../up")")
      << "]}]}]}";
  std::ofstream(dir / "scenes" / "fx_L1.json") << small_level().dump();
  // Valid brackets, but 100000 deep: the reader must stop at its depth limit and report the file,
  // not recurse until the stack runs out.
  std::ofstream(dir / "scenes" / "fx_L2.json") << std::string(100000, '[') << std::string(100000, ']');
  // Game 2 has three levels, so a scene named as its fourth is reported as one the menu never
  // opens.
  std::ofstream(dir / "scenes" / "fx_L4.json") << small_level().dump();
  // The letter after the digit means this is no level name, so the file must bring no report.
  std::ofstream(dir / "scenes" / "fx_L4b.json") << small_level().dump();
  PuzzleClue none;
  const std::vector<Copy> copies = {{"Board_A_G2_L1", &none}, {"Board_Z_G2_L1", &none}};
  // Starts at a value no count can have, so a check that never writes it is noticed.
  int levels = -1;
  const std::string text = joined(check_content(dir, copies, &levels));
  const std::string scenes = (dir / "scenes").string() + "/";
  const std::string want[] = {
      scenes + "fx_L1.json: the level has no Board_Z_G2_L1",
      scenes + "fx_L2.json: is not valid JSON: nested deeper than 256 levels",
      scenes + "gone_L1.json: game 5 is live, but its level 1 of 1 has no scene",
      scenes + "fx_L4.json: is named as level 4 of game 2, whose Total_Levels is 3: the games menu never opens it",
      scenes + "main_scene.json: the game button Game (Game_ID \"6\"): Total_Levels is not a count of 0..1000",
      scenes + "main_scene.json: the game button Game (Game_ID \"7\"): Scene_Name \"../up\" is not a scene name",
  };
  for (const std::string& w : want) EXPECT_NE(text.find(w), std::string::npos) << w << "\nin:\n" << text;
  // Every expected text is found above and the total matches, so nothing else was reported: not
  // the blocked level 3, not the game to come.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(std::size(want))) << text;
  // Only fx_L1 counts: fx_L2 cannot be read, level 3 is blocked, gone_L1 has no scene and fx_L4
  // lies past the menu's range.
  EXPECT_EQ(levels, 1);

  int status = -1;
  const std::string out = run(er::test::scene_check_tool() + " --quiet-warnings " + dir.string(), status);
  // The exit code is only meaningful after a normal exit. A tool killed by a signal, or the
  // starting -1 of a pipe that did not open, fails here too.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
  // The tool checks against the copies registered in the game, so it misses real level 1 boards of
  // game 2 in fx_L1.json rather than the made-up Board_Z.
  for (const char* w : {"fx_L1.json: error: the level has no Photo_5_3_G2_L1",
                        "fx_L1.json: error: the level has no Telescopt_G2_L1",
                        "gone_L1.json: error: game 5 is live", "1 level of the games menu in "})
    EXPECT_NE(out.find(w), std::string::npos) << w << "\nin:\n" << out;
  // fx_L3 is blocked and later_L belongs to a game that is still to come, so neither may be
  // mentioned anywhere in the output.
  EXPECT_EQ(out.find("fx_L3.json"), std::string::npos) << out;
  EXPECT_EQ(out.find("later_L"), std::string::npos) << out;
  // EXPECT failures do not leave the test, so the folder is removed after a failed comparison as
  // well.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace er::level_check
