// The level builder: view scenes from board files and the room, hand-made
// view scenes split into board files, the tool and the scene checker
// catching a built file edited by hand, and the demo level built from its
// description and played to its end.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/draw/ui.h"
#include "platform/files/content_files.h"
#include "tests/puzzles/handover/room_play.h"
#include "tests/support/demo_level_play.h"
#include "tools/level_build.h"
#include "tools/scene_check.h"
#include "tests/support/source_dirs.h"
#include "tests/tools/tool_paths.h"

namespace er::level_build {
namespace {

const fs::path kContent = er::test::content_dir();

OJson read(const fs::path& p) {
  OJson j;
  std::string error;
  EXPECT_TRUE(read_json(p, j, error)) << error;
  return j;
}

OJson& object_at(OJson& doc, std::initializer_list<const char*> names) {
  OJson* list = &doc["objects"];
  OJson* at = nullptr;
  for (const char* n : names) {
    if (at) list = &(*at)["children"];
    at = nullptr;
    for (OJson& o : *list)
      if (o["name"] == n) at = &o;
    if (!at) throw std::runtime_error(std::string("no object ") + n);
  }
  return *at;
}

OJson& component(OJson& o, const char* type) {
  for (OJson& c : o["components"])
    if (c["type"] == type) return c;
  throw std::runtime_error(std::string("no component ") + type);
}

using test::ToolRun;
ToolRun run(const std::string& args) { return test::run_tool(args); }

// A hand-made view scene (the room with a board and whatever a new kind
// changes) splits into the board file that builds it back, saying only what
// differs from the room.
TEST(LevelBuilder, SplitGivesTheBoardFileThatBuildsTheSceneBack) {
  const OJson room = read(room_file(kContent));
  OJson source = read(board_file(kContent, "Pattern_Lock_G1_L10"));  // with a poster and its clue view
  OJson full;
  std::string error;
  ASSERT_TRUE(build_view(room, source, "New_Kind_G2_L1", full, error)) << error;
  component(object_at(full, {"Canvas", "Bg1", "caption"}), "Text")["text"] = "A new kind's caption.";
  component(object_at(full, {"Canvas", "Bg1", "zoom1"}), "Zoom_Touch")["seen_true"] = "1";
  object_at(full, {"Canvas", "zoom_container", "zoom1"})["children"].insert(
      object_at(full, {"Canvas", "zoom_container", "zoom1"})["children"].begin() + 1,
      OJson{{"name", "num1"}, {"position", {1, 2}}});

  OJson board;
  ASSERT_TRUE(split_view(room, full, board, error)) << error;
  EXPECT_EQ(board["caption"], "A new kind's caption.");
  EXPECT_FALSE(board.contains("hotspot_seen_true")) << "the room's own value is not repeated";
  EXPECT_EQ(board["poster"], true);
  EXPECT_EQ(board["clue"]["name"], "zoom2");
  ASSERT_EQ(board["view_objects"].size(), 1u);
  EXPECT_EQ(board["view_objects"][0]["name"], "num1");
  EXPECT_EQ(board["board"], source["board"]);
  OJson again;
  ASSERT_TRUE(build_view(room, board, "New_Kind_G2_L1", again, error)) << error;
  EXPECT_EQ(first_difference(full, again), "");

  // The room without a poster: the board file says nothing of one, and the
  // built scene has none.
  OJson plain = read(board_file(kContent, "Photo_5_3_G1_L2"));
  ASSERT_FALSE(plain.contains("poster"));
  ASSERT_TRUE(build_view(room, plain, "Photo_5_3_G1_L2", again, error)) << error;
  EXPECT_EQ(object_at(again, {"Canvas", "Bg1"})["children"].size(), 3u);  // wall, caption, zoom1
}

// Where a scene differs from the room beyond the rows, the board file says
// so as changes of the room's objects (an object replaced, removed, or added
// at its place), and builds the scene back; what lies outside the objects,
// and a scene without its board or name, is refused, naming the place, and
// nothing is split.
TEST(LevelBuilder, SplitSaysWhereTheRoomDiffersAndRefusesTheRest) {
  const OJson room = read(room_file(kContent));
  OJson full;
  std::string error;
  ASSERT_TRUE(build_view(room, read(board_file(kContent, "Photo_5_3_G1_L2")), "X", full, error));
  struct Change {
    const char* what;
    void (*change)(OJson&);
    OJson room_changes;  // without the objects' bodies
  };
  const Change changes[] = {
      {"timer text", [](OJson& v) { component(object_at(v, {"Canvas", "Menu", "timer", "Text"}), "Text")["text"] = "9"; },
       {{{"replace", "Canvas/Menu/timer/Text"}}}},
      {"extra room object",
       [](OJson& v) { object_at(v, {"Canvas", "Bg1"})["children"].push_back(OJson{{"name", "lamp"}}); },
       {{{"add", "Canvas/Bg1"}, {"at", 3}}}},
      {"room object gone, another after the board",
       [](OJson& v) {
         object_at(v, {"Canvas", "Bg1"})["children"].erase(0);
         object_at(v, {"Canvas", "zoom_container", "zoom1"})["children"].push_back(OJson{{"name", "final"}});
       },
       {{{"remove", "Canvas/Bg1/wall"}}, {{"add", "Canvas/zoom_container/zoom1"}, {"at", 2}}}},
      {"objects that swap places",
       [](OJson& v) {
         OJson& kids = object_at(v, {"Canvas", "Bg1"})["children"];
         std::swap(kids[0], kids[1]);
       },
       {{{"replace", "Canvas/Bg1"}}}},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    OJson v = full, board;
    c.change(v);
    ASSERT_TRUE(split_view(room, v, board, error)) << error;
    OJson said = board["room_changes"];
    for (OJson& ch : said) {
      ch.erase("object");
      ch.erase("with");
    }
    EXPECT_EQ(said, c.room_changes);
    OJson again;
    ASSERT_TRUE(build_view(room, board, "X", again, error)) << error;
    EXPECT_EQ(first_difference(v, again), "");
  }
  OJson same;
  ASSERT_TRUE(split_view(room, full, same, error)) << error;
  EXPECT_FALSE(same.contains("room_changes")) << "a scene that is the room with its rows says no changes";

  struct Case {
    const char* what;
    void (*change)(OJson&);
    const char* error;
  };
  const Case cases[] = {
      {"a field of the scene", [](OJson& v) { v["version"] = 2; }, "outside its objects (the scene vs the room), at the top"},
      {"no board",
       [](OJson& v) { object_at(v, {"Canvas", "zoom_container", "zoom1"})["children"].erase(1); },
       "has no Canvas/zoom_container/zoom1/board"},
      {"no name", [](OJson& v) { v.erase("name"); }, "has no name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OJson v = full, board = OJson::object();
    c.change(v);
    EXPECT_FALSE(split_view(room, v, board, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(board, OJson::object());
  }
}

// The room marks where each key of a board file lands: a key marked in a
// second place shows there too, and a key the room marks anew is one a board
// file may hold, without a change of the builder.
TEST(LevelBuilder, TheRoomMarksWhereABoardsKeysLand) {
  OJson room = read(room_file(kContent));
  room["board_keys"].push_back({{"key", "heading"}, {"object", "Canvas/Bg1/caption"}, {"component", "Text"}, {"field", "text"}});
  room["board_keys"].push_back({{"key", "lamp"}, {"object", "Canvas/Bg1/wall"}, {"field", "position"}});
  OJson board = read(board_file(kContent, "Photo_5_3_G1_L2"));
  board["heading"] = "The Lamp Room";
  board["lamp"] = OJson::array({1, 2, 0});
  OJson view;
  std::string error;
  ASSERT_TRUE(build_view(room, board, "X", view, error)) << error;
  EXPECT_EQ(component(object_at(view, {"Canvas", "Title", "heading"}), "Text")["text"], "The Lamp Room");
  EXPECT_EQ(component(object_at(view, {"Canvas", "Bg1", "caption"}), "Text")["text"], "The Lamp Room");
  EXPECT_EQ(object_at(view, {"Canvas", "Bg1", "wall"})["position"], OJson::array({1, 2, 0}));
  EXPECT_FALSE(view.contains("board_keys")) << "the marks stay in the room";
  OJson split;
  ASSERT_TRUE(split_view(room, view, split, error)) << error;
  EXPECT_EQ(split["heading"], "The Lamp Room");
  EXPECT_EQ(split["lamp"], OJson::array({1, 2, 0}));
  EXPECT_FALSE(split.contains("room_changes"));

  struct Case {
    const char* what;
    void (*change)(OJson&);
    const char* error;
  };
  const Case cases[] = {
      {"no marks", [](OJson& r) { r.erase("board_keys"); }, "the room marks no board keys"},
      {"a mark without a key", [](OJson& r) { r["board_keys"][0].erase("key"); }, "board_keys entry 1 is {"},
      {"a field mark without its field", [](OJson& r) { r["board_keys"][2].erase("field"); }, "board_keys entry 3 is {"},
      {"an object mark with a field", [](OJson& r) { r["board_keys"][9]["field"] = "x"; }, "board_keys entry 10 is {"},
      {"a mark of no kind", [](OJson& r) { r["board_keys"][9]["as"] = "move"; }, "board_keys entry 10 is {"},
      {"a mark of the room changes", [](OJson& r) { r["board_keys"][0]["key"] = "room_changes"; }, "board_keys entry 1 is {"},
      {"no board added", [](OJson& r) { r["board_keys"].erase(12); }, "the room's board_keys has no \"board\" added"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OJson r = read(room_file(kContent)), v;
    c.change(r);
    EXPECT_FALSE(build_view(r, board, "X", v, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(LevelBuilder, BadBoardFilesAreReported) {
  const OJson room = read(room_file(kContent));
  const OJson good = read(board_file(kContent, "Photo_5_3_G1_L2"));
  struct Case {
    const char* key;
    OJson value;
    const char* error;
  };
  const Case cases[] = {
      {"colour", "red", "unknown field \"colour\""},
      {"clue", OJson{{"name", "zoom3"}}, "\"clue\" is an object named \"zoom2\""},
      {"poster", "yes", "\"poster\" is true or false"},
      {"view_objects", OJson::object(), "\"view_objects\" is a list of objects"},
      {"room_changes", OJson{{"remove", "Canvas/Bg1"}}, "\"room_changes\" is a list of changes"},
      {"room_changes", OJson::array({{{"remove", "Canvas/Bg1/nothing"}}}),
       "room_changes 1: the room has no object Canvas/Bg1/nothing to remove"},
      {"room_changes", OJson::array({{{"replace", "Canvas/Bg9"}, {"with", {{"name", "Bg9"}}}}}),
       "room_changes 1: the room has no object Canvas/Bg9 to replace"},
      {"room_changes", OJson::array({{{"add", "Canvas/Bg1"}, {"at", 99}, {"object", {{"name", "x"}}}}}),
       "room_changes 1: the room has no object Canvas/Bg1 with a place 99 among its children"},
      {"room_changes", OJson::array({{{"move", "Canvas/Bg1"}}}), "room_changes 1 is {\"remove\": path}"},
      {"room_changes", OJson::array({{{"replace", "Canvas/Bg1"}, {"with", 3}}}), "room_changes 1 is {\"remove\": path}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    OJson b = good, view;
    b[c.key] = c.value;
    std::string error;
    EXPECT_FALSE(build_view(room, b, "X", view, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  OJson no_board = good, view;
  no_board.erase("board");
  std::string error;
  EXPECT_FALSE(build_view(room, no_board, "X", view, error));
  EXPECT_NE(error.find("holds its \"board\""), std::string::npos) << error;
}

// The commands a level author runs, on a content folder of their own: split a
// hand-made scene, rebuild it, and see the check and the scene checker catch
// a built file edited by hand.
TEST(LevelBuilder, ToolSplitsBuildsAndCatchesHandEdits) {
  const fs::path dir = fs::temp_directory_path() / ("er_level_builder_" + std::to_string(::getpid()));
  fs::remove_all(dir);
    fs::create_directories(views_dir(dir));
  fs::create_directories(dir / "views");
  fs::copy_file(room_file(kContent), room_file(dir));
  fs::copy_file(views_dir(kContent) / "Photo_5_3_G1_L2.json", views_dir(dir) / "Photo_5_3_G1_L2.json");
  fs::copy_file(views_dir(kContent) / "Arrow_Puzzle.json", views_dir(dir) / "Arrow_Puzzle.json");
  std::ofstream(views_dir(dir) / "Broken.json") << R"({"name": "Broken", "objects": []})";
  fs::copy_file(views_dir(kContent) / "Photo_5_3_G1_L2.json", views_dir(dir) / "Renamed.json");
  const std::string tool = er::test::level_builder_tool() + " ";
  const std::string content = " --content " + dir.string();

  ToolRun r = run(tool + "split" + content);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("Broken.json: the scene has no Canvas/zoom_container/zoom1/board"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Renamed.json: the scene is named \"Photo_5_3_G1_L2\", not after its file"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("2 view scenes split into board files, 2 failed"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(board_file(dir, "Broken")));
  EXPECT_FALSE(fs::exists(board_file(dir, "Renamed")));
  EXPECT_EQ(read(board_file(dir, "Arrow_Puzzle")), read(board_file(kContent, "Arrow_Puzzle")));

  fs::remove(views_dir(dir) / "Broken.json");
  fs::remove(views_dir(dir) / "Renamed.json");
  r = run(tool + "check" + content);
  EXPECT_EQ(r.status, 0) << r.out;

  // A hand edit of a built file, then the rebuild that puts it right.
  OJson edited = read(views_dir(dir) / "Arrow_Puzzle.json");
  component(object_at(edited, {"Canvas", "Bg1", "caption"}), "Text")["text"] = "edited";
  std::string error;
  ASSERT_TRUE(write_json(views_dir(dir) / "Arrow_Puzzle.json", edited, error)) << error;
  r = run(tool + "check" + content);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("Arrow_Puzzle.json is not what its board builds"), std::string::npos) << r.out;
  const auto found = scene_check::check_scene_file((board_file(dir, "Arrow_Puzzle")).string());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].text.find("Bg1.children/caption.components/Text.text"), std::string::npos) << found[0].text;
  EXPECT_TRUE(scene_check::check_scene_file(room_file(dir).string()).empty());

  r = run(tool + "views" + content);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("1 view scene built, 1 unchanged, 0 failed"), std::string::npos) << r.out;
  EXPECT_EQ(read(views_dir(dir) / "Arrow_Puzzle.json"), read(views_dir(kContent) / "Arrow_Puzzle.json"));
  EXPECT_TRUE(scene_check::check_scene_file((board_file(dir, "Arrow_Puzzle")).string()).empty());
  fs::remove_all(dir);
}

// A built scene that is the right JSON in another layout (a hand
// re-indent) fails the check, so that the next rebuild cannot turn into a
// rewrite of the whole file; the rebuild puts it back in the builder's form.
TEST(LevelBuilder, CheckCatchesABuiltSceneInAnotherLayout) {
  const fs::path dir = fs::temp_directory_path() / ("er_level_layout_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(views_dir(dir));
  fs::create_directories(dir / "views");
  fs::create_directories(dir / "levels");
  for (const char* f : {"level_frame.json", "level_demo.level.json"})
    fs::copy_file(kContent / "levels" / f, dir / "levels" / f);
  // The room, one board and the demo level's own two, with their built scenes.
  fs::copy_file(room_file(kContent), room_file(dir));
  for (const char* copy : {"Arrow_Puzzle", "Swap_Move_G1_L3", "Swap_Move_G1_L4"}) {
    fs::copy_file(board_file(kContent, copy), board_file(dir, copy));
    fs::copy_file(view_file(kContent, copy), view_file(dir, copy));
  }
  fs::copy_file(level_file(kContent, "level_demo"), level_file(dir, "level_demo"));
  const std::string tool = er::test::level_builder_tool() + " ";
  const std::string content = " --content " + dir.string();
  ASSERT_EQ(run(tool + "check" + content).status, 0);

  struct Case {
    fs::path file;
    const char* rebuild;
    const char* rebuilt;
  };
  const Case cases[] = {
      {views_dir(dir) / "Arrow_Puzzle.json", "views", "1 view scene built"},
      {level_file(dir, "level_demo"), "levels", "1 level scene built"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    std::string built;
    ASSERT_TRUE(read_text(c.file, built));
    const OJson scene = read(c.file);
    std::ofstream(c.file, std::ios::trunc) << scene.dump(1) << "\n";
    ToolRun r = run(tool + "check" + content);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(c.file.filename().string() + " is what its source builds, but not in the builder's layout"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("1 not as built"), std::string::npos) << r.out;
    r = run(tool + c.rebuild + content);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(c.rebuilt), std::string::npos) << r.out;
    std::string again;
    ASSERT_TRUE(read_text(c.file, again));
    EXPECT_EQ(again, built);
  }
  // The scene checker reports the layout at the board file too.
  const OJson view = read(views_dir(dir) / "Arrow_Puzzle.json");
  std::ofstream(views_dir(dir) / "Arrow_Puzzle.json", std::ios::trunc) << view.dump(1) << "\n";
  const auto found = scene_check::check_scene_file(board_file(dir, "Arrow_Puzzle").string());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].text.find("not in the builder's layout"), std::string::npos) << found[0].text;
  fs::remove_all(dir);
}

OJson demo_description() { return read(kContent / "levels" / "level_demo.level.json"); }

// The demo level's description builds the shipped demo level; the built file
// passes the scene checker and plays from its title page to its completion
// page by the demo's taps.
class BuiltDemoLevel : public test::RoomPlay {};

TEST_F(BuiltDemoLevel, IsTheDemoLevelAndPlaysToItsEnd) {
  OJson level;
  std::string error;
  ASSERT_TRUE(build_level(read(frame_file(kContent)), demo_description(), kContent, level, error)) << error;
  EXPECT_EQ(first_difference(read(level_file(kContent, "level_demo")), level), "");

  const fs::path dir = fs::temp_directory_path() / ("er_built_level_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  ASSERT_TRUE(write_json(dir / "built_demo.json", level, error)) << error;
  const ToolRun checked = run(er::test::scene_check_tool() + " --quiet-warnings " + (dir / "built_demo.json").string());
  EXPECT_EQ(checked.status, 0) << checked.out;
  EXPECT_NE(checked.out.find("1 scene checked, 0 errors"), std::string::npos) << checked.out;

  set_content_root(er::test::content_dir());
  load((dir / "built_demo.json").string());
  test::LevelPlay(h).start_afresh();
  test::DemoLevelPlay(h).play_to_the_end();
  h.run_seconds(3.0f);
  EXPECT_TRUE(shown("Canvas/AndroidComplete"));
  fs::remove_all(dir);
}

// A view names its copy: the copy's board from its board file is the view's
// board, after the view's own objects.
TEST(LevelBuilder, AViewGetsItsCopysBoard) {
  OJson d = demo_description(), level;
  d["views"][0] = {{"copy", "Photo_5_3_G1_L2"}, {"children", {{{"name", "hint"}}}}};
  std::string error;
  ASSERT_TRUE(build_level(read(frame_file(kContent)), d, kContent, level, error)) << error;
  const OJson& view = object_at(level, {"Canvas", "zoom_container", "zoom1"});
  EXPECT_EQ(view["active"], false);
  ASSERT_EQ(view["children"].size(), 2u);
  EXPECT_EQ(view["children"][0]["name"], "hint");
  EXPECT_EQ(view["children"][1], read(board_file(kContent, "Photo_5_3_G1_L2"))["board"]);
  EXPECT_FALSE(view.contains("copy"));
}

// Items and views keyed by number: an item's number stays its own without
// fillers before it (the hub's name list holds empty names in the gap, the
// strip and the flights empty places), and views keyed in order build as
// listed ones do.
TEST(LevelBuilder, ItemsAndViewsKeyedByNumber) {
  const OJson frame = read(frame_file(kContent));
  OJson listed;
  std::string error;
  ASSERT_TRUE(build_level(frame, demo_description(), kContent, listed, error)) << error;
  OJson d = demo_description();
  const OJson items = d["items"];
  d["items"] = {{"1", items[0]}, {"7", items[2]}, {"5", items[1]}};
  OJson views = OJson::object();
  for (std::size_t i = 0; i < d["views"].size(); ++i) views[std::to_string(i + 1)] = d["views"][i];
  d["views"] = views;
  OJson keyed;
  ASSERT_TRUE(build_level(frame, d, kContent, keyed, error)) << error;
  EXPECT_EQ(object_at(keyed, {"Canvas", "zoom_container"}), object_at(listed, {"Canvas", "zoom_container"}));
  EXPECT_EQ(component(object_at(keyed, {"Canvas"}), "Global")["obj_names"],
            OJson({"", items[0]["name"], "", "", "", items[1]["name"], "", items[2]["name"]}));
  // The strip and the flights find an item's pictures by place: a gap keeps its place, empty.
  for (const char* list : {"iBox", "tween"}) {
    SCOPED_TRACE(list);
    std::vector<std::string> places, pictures;
    for (const OJson& b : object_at(keyed, {"Canvas", list})["children"]) {
      const std::string name = b["name"];
      if (name == "effect") continue;
      places.push_back(name);
      if (name != "0" && b.contains("components")) pictures.push_back(name);  // "0": the frame's own
    }
    EXPECT_EQ(places, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(pictures, (std::vector<std::string>{"1", "5", "7"}));
  }
}

TEST(LevelBuilder, BadDescriptionsAreReported) {
  const OJson frame = read(frame_file(kContent));
  struct Case {
    const char* what;
    void (*change)(OJson&);
    const char* error;
  };
  const Case cases[] = {
      {"unknown field", [](OJson& d) { d["colour"] = 1; }, "unknown field \"colour\" in a level description"},
      {"no name", [](OJson& d) { d.erase("name"); }, "\"name\" is the level's scene name"},
      {"name that is a path", [](OJson& d) { d["name"] = "../level_demo"; }, "\"name\" is the level's scene name"},
      {"no rooms", [](OJson& d) { d.erase("rooms"); }, "a level has its \"rooms\""},
      {"arrow to no room", [](OJson& d) { d["rooms"][2]["right"] = 4; }, "room 3: \"right\" is the number of a room, 1..3"},
      {"room field", [](OJson& d) { d["rooms"][0]["up"] = 2; }, "room 1: unknown field \"up\""},
      {"room without objects", [](OJson& d) { d["rooms"][1].erase("objects"); }, "room 2 is an object with"},
      {"item without picture", [](OJson& d) { d["items"][1].erase("sprite"); }, "item 2 is {"},
      {"named view", [](OJson& d) { d["views"][1]["name"] = "zoom7"; }, "view 2 is an object without a name"},
      {"copy without board file", [](OJson& d) { d["views"][0] = {{"copy", "No_Such_G1_L1"}}; },
       "zoom1: its copy \"No_Such_G1_L1\" has no board file"},
      {"copy that is a path", [](OJson& d) { d["views"][0] = {{"copy", "../views/Photo_5_3_G1_L2"}}; },
       "zoom1: its copy \"../views/Photo_5_3_G1_L2\" has no board file"},
      {"copy beside a board", [](OJson& d) { d["views"][0]["copy"] = "Photo_5_3_G1_L2"; },
       "zoom1: the copy's board goes beside children of other names"},
      {"item keyed by no number", [](OJson& d) { d["items"] = {{"01", d["items"][0]}}; },
       "\"items\": the key \"01\" is no number of 1..314"},
      {"item past the flags", [](OJson& d) { d["items"] = {{"315", d["items"][0]}}; },
       "\"items\": the key \"315\" is no number of 1..314"},
      {"items neither listed nor keyed", [](OJson& d) { d["items"] = "key"; },
       "\"items\" is a list, or an object keyed by number"},
      {"views keyed with a gap", [](OJson& d) { d["views"] = {{"1", d["views"][0]}, {"3", d["views"][2]}}; },
       "\"views\" are numbered from 1 without gaps: view 2 is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OJson d = demo_description(), level;
    c.change(d);
    std::string error;
    EXPECT_FALSE(build_level(frame, d, kContent, level, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  // A frame of an unexpected shape is an error too, not a stop.
  OJson odd = frame, level;
  object_at(odd, {"Canvas", "tween"})["children"] = OJson::object();
  std::string error;
  EXPECT_FALSE(build_level(odd, demo_description(), kContent, level, error));
  EXPECT_EQ(error.rfind("a value of an unexpected kind: ", 0), 0u) << error;
}

}  // namespace
}  // namespace er::level_build
