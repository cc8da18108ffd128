// The scene checker: the condition and removal grammar, a scene with one of
// each fault a level author makes, and the tool over every scene in content/.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <memory>
#include <string>

#include "level/register.h"
#include "platform/files/content_files.h"
#include "puzzles/cupboard_lock/cupboard_lock.h"
#include "tools/scene_check.h"
#include "tests/support/source_dirs.h"
#include "tests/tools/tool_paths.h"

namespace er::scene_check {
namespace {

// The two checkers are run side by side because their grammars accept different strings: "obj5" is
// a condition but no removal, and "7" is a removal but no condition. Each returns a description of
// the problem, empty when the string is well formed.
TEST(SceneCheck, ConditionAndRemovalStrings) {
  struct Case {
    const char* text;
    bool condition_ok;
    bool removal_ok;
  };
  // Both ends of the number handling are covered: 315 is the first value past the last item
  // number, 314, and 99999999999 does not fit in 32 bits, so it has to be refused and not wrapped
  // into range. A trailing comma leaves an empty token, which is a fault in both grammars. A
  // removal takes one or two numbers, so "7,12" passes and "7,12,3" does not.
  const Case cases[] = {
      {"", true, true},           {"0", true, true},          {"obj5", true, false},
      {"obj5,seen12,code3", true, false}, {"door1,", false, false},   {"obj400", false, false},
      {"lamp2", false, false},    {"obj2door3", false, false}, {"obj 5", true, false},
      {"7", false, true},         {"7,12", false, true},      {"7,12,3", false, false},
      {"7,", false, false},       {"3,x", false, false},      {"315", false, false},
      {"99999999999", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(condition_problem(c.text).empty(), c.condition_ok) << condition_problem(c.text);
    EXPECT_EQ(removal_problem(c.text).empty(), c.removal_ok) << removal_problem(c.text);
  }
}

// Keeps only the findings of the wanted severity and ends each with a newline. A test that
// compares the whole result must include that newline; the others search for a substring.
std::string joined(const std::vector<Finding>& fs, bool errors) {
  std::string s;
  for (const Finding& f : fs)
    if (f.error == errors) s += f.text + "\n";
  return s;
}

TEST(SceneCheck, FindsEachFaultOfAScene) {
  register_level_components();
  set_content_root(er::test::content_dir());
  const auto found = check_scene_file(er::test::fixture_dir() + "/tools/faulty_level.json");
  // Split by severity, so a fault reported at the wrong level is missing from the list where it is
  // expected.
  const std::string errors = joined(found, true), warnings = joined(found, false);
  // These are substrings, matched in no particular order. Some stop before the reason, as for
  // "obj400", which leaves the rest of the message free to change.
  const char* want_errors[] = {
      "obj1: Object_Collect.iobj_conditions: condition \"door1,\": token \"\" needs one number",
      "obj1: Object_Collect.iobj_remove: item removal \"3,x\": \"x\" is not an item number",
      "obj2: Object_Collect.iobj_conditions: condition \"obj400\"",
      "zoom1: Zoom_Touch.spcl_open_snd: the sound \"Boom_snd\" is not in the bank",
      "zoom1: Zoom_Touch.zoom_end_conditions: condition \"lamp2\": token \"lamp2\" names no kind",
      "Canvas/Bg1/door1a: the name \"door1a\" is not door<number>",
      "door1a: Door_script.iobj_remove: an item number is 0..314",
      "Button.on_click: no component of Canvas/Bg1/obj1 has the operation \"fly_away\"",
      "Canvas/nowhere",  // the loader's own report of a path that names no object
      "the track's path \"bulb\" names no object below it",
      "the sound \"Bell_snd\" is not in the bank",
      "zoom_container: views are numbered from zoom1 without gaps: zoom2 is missing",
      "Canvas/zoom_container/inner2b: the name \"inner2b\" is not inner<number>",
      "hint_arr[2]: \"door7\" names no object in a room or view",
      "hint_arr[4]: \"lamp3\" is not obj<n>",
      "hint_arr[5]: \"obj9\" is found 2 times",
  };
  // EXPECT and not ASSERT, so one run lists every missing message. Further errors in the fixture
  // do not fail this loop.
  for (const char* w : want_errors) EXPECT_NE(errors.find(w), std::string::npos) << w << "\nin:\n" << errors;
  // What is well formed is not reported: obj1 and zoom1 of the hint list, zoom3's view, the bank's Clk_snd.
  for (const char* quiet : {"hint_arr[0]", "hint_arr[1]", "hint_arr[3]", "zoom3: the hotspot", "Clk_snd"})
    EXPECT_EQ(errors.find(quiet), std::string::npos) << quiet << "\nin:\n" << errors;
  // A missing picture or hum is only a warning, unlike a sound that is not in the bank, which is
  // among the errors above.
  EXPECT_NE(warnings.find("no picture \"no_such_picture\""), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("no sound \"no_such_hum\""), std::string::npos) << warnings;
}

TEST(SceneCheck, FilesThatAreNoScene) {
  // Compared whole: this must be the single error for a missing file.
  EXPECT_EQ(joined(check_scene_file(er::test::fixture_dir() + "/tools/none.json"), true), "cannot be read (no such file)\n");
  // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
  // parser's own detail open.
  EXPECT_EQ(joined(check_scene_file(er::test::source_dir() + "/README.md"), true).rfind("is not valid JSON: ", 0), 0u);
}

// Scenes made to break the checker are reported, file by file, and a folder
// run goes on past them.
TEST(SceneCheck, HostileScenesAreErrorsOfTheirFile) {
  register_level_components();
  // The process id keeps test processes running at the same time out of each other's folder.
  // Clearing it first matters because the number of scenes in it is checked below.
  const auto dir = std::filesystem::temp_directory_path() / ("er_scene_check_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // Each level opens an object and an array, so the JSON nests 2 + 2 * depth deep. A depth of 120
  // gives 242, which stays within the parser's 256 levels and reaches the limit on nested objects;
  // 30000 is stopped by the parser.
  auto deep_children = [](int depth) {
    std::string t = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) t += R"({"name": "o", "children": [)";
    for (int i = 0; i < depth; ++i) t += "]}";
    return t + "]}";
  };
  struct Case {
    const char* file;
    std::string text, error;
  };
  const std::string clip_named_null =
      R"({"objects": [{"name": "a", "components": [{"type": "Animation", "clips": [{"name": null, "tracks": []}]}]}]})";
  const Case cases[] = {
      {"name_number.json", R"({"name": 7, "objects": [{"name": 5}, {"name": null, "children": [{"name": []}]}]})", ""},
      {"type_number.json", R"({"objects": [{"name": "a", "components": [{"type": 12}, {"type": null}]}]})", ""},
      {"clip_null.json", clip_named_null, ""},
      {"scene_name_null.json", R"({"name": null, "objects": []})", "bad value for the scene's \"name\": null"},
      {"scene_name_number.json", R"({"name": 7, "objects": []})", "bad value for the scene's \"name\": 7"},
      {"deep_field.json",
       R"({"objects": [{"name": "a", "components": [{"type": "Animation", "x": )" + std::string(200000, '[') +
           std::string(200000, ']') + "}]}]}",
       "is not valid JSON: nested deeper than 256 levels"},
      {"deep_children.json", deep_children(30000), "is not valid JSON: nested deeper than 256 levels"},
      {"children_past_the_object_limit.json", deep_children(120), "nest"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the checker opens the file.
    std::ofstream(dir / c.file) << c.text;
    const auto found = check_scene_file((dir / c.file).string());
    const std::string errors = joined(found, true);
    EXPECT_FALSE(errors.empty());
    EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
  }
  // Added after the loop, so only the folder run sees it. Its name sorts behind the broken scenes,
  // and it must come through without an error.
  std::filesystem::copy_file(er::test::content_dir() + "/scenes/level_demo.json", dir / "zz_good.json");

  // popen captures standard output alone; the redirection brings the error stream into the same
  // text.
  const std::string cmd = er::test::scene_check_tool() + " --quiet-warnings " + dir.string() + " 2>&1";
  // The deleter closes the pipe if the test leaves early; it is not called for a null pointer.
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  ASSERT_TRUE(p);
  std::string out;
  std::array<char, 4096> buf;
  while (std::fgets(buf.data(), buf.size(), p.get())) out += buf.data();
  // release() gives up ownership first, so the pipe is closed once and its status can be kept.
  const int status = pclose(p.release());
  // Exit code 1 means the tool finished and reported errors. A crash on one of the deep scenes
  // would give another status.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << out;
  // Eight broken scenes and the good one make 9, so none was skipped.
  EXPECT_NE(out.find(std::to_string(std::size(cases) + 1) + " scenes checked"), std::string::npos) << out;
  for (const Case& c : cases)
    EXPECT_NE(out.find(std::string(c.file) + ": error: "), std::string::npos) << c.file << "\n" << out;
  EXPECT_EQ(out.find("zz_good.json: error"), std::string::npos) << out;
  std::filesystem::remove_all(dir);
}

// An open-in-place cupboard marks code_arr[100]: a level that also has a view
// 100 is refused, one without it is not.
TEST(SceneCheck, AViewOneHundredBesideAnOpenInPlaceCupboard) {
  register_level_components();
  register_cupboard_lock_components();
  set_content_root(er::test::content_dir());
  const std::string shipped = er::test::content_dir() + "/scenes/views/caboard_puzzle_G0_L1.json";
  Json doc = Json::parse(std::ifstream(shipped));
  // Relies on the second root object of the shipped scene holding zoom_container. If that layout
  // changes, no view is added and the refusal expected below does not appear.
  for (Json& c : doc["objects"][1]["children"])
    if (c["name"] == "zoom_container") c["children"].push_back({{"name", "zoom100"}, {"active", false}});
  const auto file = std::filesystem::temp_directory_path() / ("er_cupboard_" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << doc.dump();
  const char* refusal = "zoom1/board: an open-in-place cupboard marks code_arr[100]";
  EXPECT_NE(joined(check_scene_file(file.string()), true).find(refusal), std::string::npos);
  EXPECT_EQ(joined(check_scene_file(shipped), true), "");
  std::filesystem::remove(file);
}

// The tool as a level author runs it, over every scene the game ships.
TEST(SceneCheck, EveryContentSceneIsWellFormed) {
  const std::string cmd = er::test::scene_check_tool() + " --quiet-warnings " + er::test::content_dir() + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  ASSERT_TRUE(p);
  std::string out;
  std::array<char, 4096> buf;
  while (std::fgets(buf.data(), buf.size(), p.get())) out += buf.data();
  const int status = pclose(p.release());
  // The raw wait status is 0 only for a normal exit with code 0, so this also rules out death by a
  // signal.
  EXPECT_EQ(status, 0) << out;
  // The leading space matters: without it "10 errors" would match too.
  EXPECT_NE(out.find(" 0 errors"), std::string::npos) << out;
}

}  // namespace
}  // namespace er::scene_check
