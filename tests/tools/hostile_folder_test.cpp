// The level builder and the scene checker on a content folder made to trip
// them: each fault is an error line and a failed run, never a crash, a hang
// or a write over a file that is not the tool's.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/source_dirs.h"
#include "tests/tools/tool_paths.h"

namespace er {
namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A small content folder: the room and one board, the frame and the demo
// level's description, and two hand-made scenes.
class HostileFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("er_hostile_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    const fs::path content = test::content_dir();
    for (const char* f : {"views/view_room.json", "views/Photo_5_3_G1_L2.board.json", "levels/level_frame.json",
                          "levels/level_demo.level.json", "scenes/main_scene.json", "scenes/boot.json"}) {
      fs::create_directories((dir_ / f).parent_path());
      fs::copy_file(content / f, dir_ / f);
    }
    fs::create_directories(dir_ / "scenes/views");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A tool run that may not take long: a run that hangs ends as status 124.
  test::ToolRun run(const std::string& tool, const std::string& args) {
    return test::run_tool("timeout 20 " + tool + " " + args);
  }
  test::ToolRun builder(const std::string& command) {
    return run(test::level_builder_tool(), command + " --content " + dir_.string());
  }
  void describe(const std::string& file, const std::string& name) {
    std::string d = text_of(dir_ / "levels/level_demo.level.json");
    const std::string from = "\"name\": \"level_demo\"";
    ASSERT_NE(d.find(from), std::string::npos);
    d.replace(d.find(from), from.size(), "\"name\": \"" + name + "\"");
    std::ofstream(dir_ / "levels" / file) << d;
  }

  fs::path dir_;
};

// Names a built scene may not take: each refused before anything is written.
TEST_F(HostileFolder, BuiltScenesTakeNoNameThatIsAnotherScenes) {
  const std::string hub = text_of(dir_ / "scenes/main_scene.json"), boot = text_of(dir_ / "scenes/boot.json");
  describe("menu.level.json", "main_scene");
  describe("start.level.json", "boot");
  describe("again.level.json", "level_demo");
  test::ToolRun r = builder("levels");
  EXPECT_EQ(r.status, 1) << r.out;
  const std::string hand_made = ", which is not a level scene of that name built from the frame";
  for (const std::string& line :
       {"menu.level.json: the level name \"main_scene\" is taken by " + (dir_ / "scenes/main_scene.json").string() + hand_made,
        "start.level.json: the level name \"boot\" is taken by " + (dir_ / "scenes/boot.json").string() + hand_made,
        std::string("again.level.json: the level name \"level_demo\" is also given by "),
        std::string("level_demo.level.json: the level name \"level_demo\" is also given by ")})
    EXPECT_NE(r.out.find("level_builder: " + line), std::string::npos) << line << "\n" << r.out;
  EXPECT_NE(r.out.find("0 level scenes built, 0 unchanged, 4 failed"), std::string::npos) << r.out;
  EXPECT_TRUE(text_of(dir_ / "scenes/main_scene.json") == hub) << "the games menu is written over";
  EXPECT_TRUE(text_of(dir_ / "scenes/boot.json") == boot) << "the boot scene is written over";
  EXPECT_FALSE(fs::exists(dir_ / "scenes/level_demo.json"));
  r = builder("check");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("menu.level.json: the level name \"main_scene\""), std::string::npos) << r.out;

  // Board files named after a level or a hand-made scene would build a view
  // scene that the game never finds by its name.
  fs::remove(dir_ / "levels/menu.level.json");
  fs::remove(dir_ / "levels/start.level.json");
  fs::remove(dir_ / "levels/again.level.json");
  fs::copy_file(dir_ / "views/Photo_5_3_G1_L2.board.json", dir_ / "views/level_demo.board.json");
  fs::copy_file(dir_ / "views/Photo_5_3_G1_L2.board.json", dir_ / "views/main_scene.board.json");
  r = builder("views");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("level_demo: the copy name \"level_demo\" is a level's too"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("main_scene: the copy name \"main_scene\" is taken by " + (dir_ / "scenes/main_scene.json").string()),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("1 view scene built, 0 unchanged, 2 failed"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir_ / "scenes/views/level_demo.json"));
  EXPECT_FALSE(fs::exists(dir_ / "scenes/views/main_scene.json"));
  r = builder("levels");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("level_demo.level.json: the level name \"level_demo\" is a copy's too"), std::string::npos)
      << r.out;
}

// What is no regular file where the tools look (a link to itself, a FIFO, a
// link to the zero device), a folder that is none, a name past the system's
// limit: each is an error of its own, at once.
TEST_F(HostileFolder, LinksFifosAndMissingFoldersAreErrors) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* command;  // the level builder's, or "scene_check <args>"
    int status;
    std::string says;
  };
  const auto fifo = [](const fs::path& p) {
    fs::remove(p);
    ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
  };
  const auto zero = [](const fs::path& p) {
    fs::remove(p);
    fs::create_symlink("/dev/zero", p);
  };
  const std::vector<Case> cases = {
      {"a link to itself among the descriptions", [](const fs::path& d) { fs::create_symlink("loop.json", d / "levels/loop.json"); },
       "levels", 0, "1 level scene built, 0 unchanged, 0 failed"},
      {"a link to itself, checked", [](const fs::path& d) { fs::create_symlink("loop.json", d / "levels/loop.json"); },
       "check", 1, "level_demo.json: cannot be read (no such file)"},
      {"a FIFO room", [&](const fs::path& d) { fifo(d / "views/view_room.json"); }, "views", 1,
       "view_room.json is not a regular file"},
      {"the zero device as the frame", [&](const fs::path& d) { zero(d / "levels/level_frame.json"); }, "levels", 1,
       "level_frame.json is not a regular file"},
      {"a FIFO board file that a view names",
       [&](const fs::path& d) {
         fifo(d / "views/Photo_5_3_G1_L2.board.json");
         std::string t = text_of(d / "levels/level_demo.level.json");
         t.replace(t.find("\"views\": ["), 10, "\"views\": [{\"copy\": \"Photo_5_3_G1_L2\"}, ");
         std::ofstream(d / "levels/level_demo.level.json") << t;
       },
       "levels", 1, "Photo_5_3_G1_L2.board.json is not a regular file"},
      {"a FIFO where the level scene goes", [&](const fs::path& d) { fifo(d / "scenes/level_demo.json"); }, "levels", 1,
       "level_demo.json, which is not a level scene of that name built from the frame"},
      {"a FIFO to split", [&](const fs::path& d) { fifo(d / "scenes/Piped.json"); }, "split SCENES/Piped.json", 1,
       "Piped.json is not a regular file"},
      {"no content folder", [](const fs::path& d) { fs::remove_all(d); }, "check", 1, "is no content folder"},
      {"a folder with neither room nor frame",
       [](const fs::path& d) {
         fs::remove(d / "views/view_room.json");
         fs::remove(d / "levels/level_frame.json");
       },
       "check", 1, "is no content folder"},
      {"a link to itself in a folder scene_check walks",
       [](const fs::path& d) {
         fs::create_directories(d / "walk");
         fs::copy_file(d / "scenes/boot.json", d / "walk/boot.json");
         fs::create_symlink("loop.json", d / "walk/loop.json");
       },
       "scene_check WALK", 0, "1 scene checked, 0 errors"},
      {"a name past the system's limit", [](const fs::path&) {}, "scene_check LONG", 1,
       "error: cannot be read (cannot open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.make(dir_);
    std::string command = c.command;
    const auto put = [&](const std::string& mark, const std::string& with) {
      if (const auto at = command.find(mark); at != std::string::npos) command.replace(at, mark.size(), with);
    };
    put("SCENES", (dir_ / "scenes").string());
    put("WALK", (dir_ / "walk").string());
    put("LONG", (dir_ / std::string(5000, 'x')).string() + ".json");
    const test::ToolRun r = command.rfind("scene_check ", 0) == 0
                                ? run(test::scene_check_tool(), "--quiet-warnings " + command.substr(12))
                                : builder(command);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace er
