// The photo slicer: the pieces it cuts (names, picture rectangles, places,
// overlays) and the swap_slicer tool on a real picture, drawn to check the
// pieces make the picture again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/backends/sdl/sdl_render.h"
#include "platform/draw/pictures.h"
#include "platform/draw/render.h"
#include "platform/headless.h"
#include "platform/platform_components.h"
#include "puzzles/swap_all_in_one/photo_slicer.h"
#include "tests/support/source_dirs.h"
#include "tests/tools/tool_paths.h"

namespace er::swap_all_in_one {
namespace {

// Builds a board with one component, so the tests can read the board's fields back from
// components[0]. Json::array keeps the list an array even with a single entry.
Json board_with(Json fields, Json children = Json::array()) {
  fields["type"] = "Swap_All_in_One";
  return {{"name", "board"}, {"components", Json::array({fields})}, {"children", children}};
}

// The 300 x 200 photo divides evenly in the grids whose pieces are measured: 2 x 3 gives 100 x 100
// pieces, 1 x 2 gives 150 x 200. The overlay picture is set only on request.
SliceSettings settings(int rows, int columns, bool shine = false) {
  SliceSettings s;
  s.photo = {"photo", 300, 200};
  if (shine) s.shine = {"gloss", 50, 25};
  s.rows = rows;
  s.columns = columns;
  s.child_distance = 4;
  return s;
}

TEST(PhotoSlicer, PiecesRowByRowFromTheTopLeft) {
  Json b = board_with({}, {{{"name", "bg"}}, {{"name", "old"}}});
  std::string error;
  ASSERT_TRUE(slice_board(b, settings(2, 3), error));
  const Json& kids = b["children"];
  // bg and six pieces: the slicer replaces the child called "old" and keeps bg in front.
  ASSERT_EQ(kids.size(), 7u);
  EXPECT_EQ(kids[0]["name"], "bg");
  // x and y are the piece's position on the board; rx and ry are the corner of its rectangle in
  // the picture. The vertical axes run opposite ways: b4 lies at y -104, one piece and one gap
  // down, yet its rectangle starts at 100.
  struct Want {
    const char* name;
    float x, y, rx, ry;
  };
  // 100 x 100 pixel pieces, 4 apart; b1..b3 the top strip of the picture.
  const Want want[] = {{"b1", 0, 0, 0, 0},      {"b2", 104, 0, 100, 0},      {"b3", 208, 0, 200, 0},
                       {"b4", 0, -104, 0, 100}, {"b5", 104, -104, 100, 100}, {"b6", 208, -104, 200, 100}};
  for (std::size_t i = 0; i < 6; ++i) {
    // Index 0 is bg, so the pieces start at 1.
    const Json& p = kids[i + 1];
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(p["name"], want[i].name);
    EXPECT_EQ(p["position"], Json::array({want[i].x, want[i].y, 0}));
    const Json& sr = p["components"][0];
    EXPECT_EQ(sr["sprite"], "photo");
    EXPECT_EQ(sr["rect"], Json::array({want[i].rx, want[i].ry, 100, 100}));
    EXPECT_FALSE(p.contains("children"));
  }
  EXPECT_FALSE(b["components"][0].contains("move_effect"));  // left as it was
}

TEST(PhotoSlicer, ShineOverlaysSizedToThePieces) {
  // Starts as true, so the test can tell that slicing with an overlay switches it off.
  Json b = board_with({{"move_effect", true}});
  std::string error;
  ASSERT_TRUE(slice_board(b, settings(1, 2, true), error));
  EXPECT_EQ(b["components"][0]["move_effect"], false);
  // This board has no bg, so children[1] is b2, the second piece.
  const Json& shine = b["children"][1]["children"][0];
  EXPECT_EQ(shine["name"], "shine");
  EXPECT_EQ(shine["scale"], Json::array({3, 8, 1}));  // 150 x 200 pieces over a 50 x 25 picture
  EXPECT_EQ(shine["components"][0]["sprite"], "gloss");
  EXPECT_EQ(shine["components"][0]["sorting_order"], 1);  // one above the piece
}

// Tells three outcomes apart: success that changes nothing, success that only clears old pieces,
// and a refusal that must leave the board as it was.
TEST(PhotoSlicer, WhatItLeavesAlone) {
  const Json start = board_with({}, {{{"name", "bg"}}, {{"name", "b1"}}});
  std::string error;
  Json b = start;
  SliceSettings none = settings(2, 2);
  none.photo = {};
  EXPECT_TRUE(slice_board(b, none, error));  // no picture: nothing at all
  EXPECT_EQ(b, start);
  EXPECT_TRUE(slice_board(b, settings(0, 3), error));  // no grid: only bg is left
  EXPECT_EQ(b["children"], Json::array({{{"name", "bg"}}}));
  // The call before this one removed b1, so the board is restored; otherwise the comparison with
  // start would fail.
  b = start;
  // 11 x 10 makes 110 pieces. The limit has to be checked before old pieces are removed, or b1
  // would be lost in a refused call.
  EXPECT_FALSE(slice_board(b, settings(11, 10), error));
  EXPECT_EQ(error, "a grid of 11 x 10 is above 100 pieces");
  EXPECT_EQ(b, start);
}

// ------------------------------------------------------------ the tool

class SwapSlicerTool : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("swap_slicer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  void write(const std::string& p, const Json& doc) { std::ofstream(p) << doc.dump(2); }
  Json read(const std::string& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str());
  }
  // Runs the tool through the shell and returns its exit code, taken out of the wait status. Each
  // run overwrites out.txt, so output() shows the latest run only.
  int run(const std::string& args) {
    const std::string cmd = er::test::swap_slicer_tool() + " " + args + " --content " + er::test::fixture_dir() +
                            "/content >" + path("out.txt") + " 2>&1";
    return WEXITSTATUS(std::system(cmd.c_str()));
  }
  std::string output() {
    std::ifstream in(path("out.txt"));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // A level-like scene: the board under a root scaled as the level frame is.
  Json scene(Json fields) const {
    // The camera sees 6.4 units of height. Drawn 640 pixels high, that is 100 pixels to a unit,
    // and the Canvas scale of 0.01 makes one board unit exactly one pixel. The stale piece b9 is
    // there to be replaced.
    return {{"name", "slicer"},
            {"objects",
             {{{"name", "Main Camera"},
               {"tag", "MainCamera"},
               {"position", {0, 0, -10}},
               {"components", {{{"type", "Camera"}, {"orthographic_size", 3.2}, {"background", {0.1, 0.1, 0.1}}}}}},
              {{"name", "Canvas"}, {"scale", 0.01}, {"children", {board_with(fields, {{{"name", "bg"}}, {{"name", "b9"}}})}}}}}};
  }
  std::filesystem::path dir_;
};

TEST_F(SwapSlicerTool, CutPiecesDrawThePictureAgain) {
  write(path("scene.json"), scene({{"Swap_Photo", "quads"}, {"rows", 2}, {"columns", 2}, {"childDistance", 8}}));
  ASSERT_EQ(run(path("scene.json") + " Canvas/board"), 0) << output();
  Json doc = read(path("scene.json"));
  // Points into doc, so the edit made through it below is part of the scene that gets loaded.
  Json* board = find_scene_object(doc, "Canvas/board");
  ASSERT_NE(board, nullptr);
  // bg and the four new pieces; b9 is gone.
  ASSERT_EQ((*board)["children"].size(), 5u);

  // Drawn without the board's component: the 32-pixel pieces, 40 apart, keep
  // the picture's quadrants in place (red, green / blue, white).
  (*board)["components"] = Json::array();
  register_platform_components();
  set_content_root(er::test::fixture_dir() + "/content");
  Headless h;
  auto backend = SdlRenderBackend::create_offscreen(1280, 640);
  ASSERT_NE(backend, nullptr);
  Renderer& r = h.world().service<Renderer>();
  // The renderer takes ownership of the backend, which has to be in place before the step that
  // draws the frame.
  r.set_backend(std::move(backend));
  ASSERT_NE(h.world().load_scene_json(doc, "slicer"), nullptr);
  h.step();
  PixelImage img;
  ASSERT_TRUE(r.read_pixels("", img));
  // Compares channel by channel with a tolerance of 0.05, about 12 steps of 255, so rounding in
  // the drawing does not fail the test.
  auto near = [](Color a, Color b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) < 0.05f; };
  // b1 sits at the board's origin, the middle of the 1280 x 640 frame; its neighbours are 40
  // pixels right and 40 down. b1 covers x 624 to 656 and b2 starts at 664, so x 660 falls in the
  // gap and shows the camera background.
  const struct {
    const char* piece;
    int x, y;
    Color want;
  } probes[] = {{"b1", 640, 320, {1, 0, 0}}, {"b2", 680, 320, {0, 1, 0}}, {"b3", 640, 360, {0, 0, 1}},
                {"b4", 680, 360, {1, 1, 1}}, {"the gap", 660, 320, {0.1f, 0.1f, 0.1f}}};
  for (const auto& p : probes) EXPECT_TRUE(near(img.at(p.x, p.y), p.want)) << p.piece;
}

TEST_F(SwapSlicerTool, FailuresWriteNothing) {
  // Kept to compare with the file after both failed runs on it.
  const Json start = scene({{"Swap_Photo", "no_such_picture"}, {"rows", 2}, {"columns", 2}});
  write(path("scene.json"), start);
  EXPECT_EQ(run(path("scene.json") + " Canvas/board"), 1);
  EXPECT_NE(output().find("no PNG picture \"no_such_picture\""), std::string::npos) << output();
  EXPECT_EQ(run(path("scene.json") + " Canvas/nothing"), 1);
  EXPECT_NE(output().find("no object Canvas/nothing"), std::string::npos) << output();
  // 20 x 20 asks for 400 pieces. The picture itself exists, so it is the grid that gets refused.
  write(path("big.json"), scene({{"Swap_Photo", "quads"}, {"rows", 20}, {"columns", 20}}));
  EXPECT_EQ(run(path("big.json") + " Canvas/board"), 1);
  EXPECT_NE(output().find("above 100 pieces"), std::string::npos) << output();
  // The parsed documents are compared, so this checks the content and not the file's layout.
  EXPECT_EQ(read(path("scene.json")), start);
  // Without the board path the command line is incomplete, which has its own exit code, 2, apart
  // from the 1 of a run that failed.
  EXPECT_EQ(run(path("scene.json")), 2);
  // A FIFO for the scene fails at once instead of waiting for a writer.
  ASSERT_EQ(mkfifo(path("pipe.json").c_str(), 0600), 0);
  EXPECT_EQ(run(path("pipe.json") + " Canvas/board"), 1);
  EXPECT_NE(output().find("pipe.json"), std::string::npos) << output();
}

}  // namespace
}  // namespace er::swap_all_in_one
