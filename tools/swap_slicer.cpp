// swap_slicer: cuts a swap board's picture into its pieces, in a scene file.
//   swap_slicer SCENE.json BOARD_PATH [--content DIR] [--pixels-per-unit U] [-o OUT.json]
// BOARD_PATH names the object with the Swap_All_in_One component
// ("Canvas/zoom_container/zoom3/board"); its Swap_Photo, Shine_Photo, rows,
// columns and childDistance say what to cut. The pictures are PNG files
// found by name below the content folder (default: the game's). The board's
// children, but those named "bg", are replaced by b1..bN; the scene is
// written back in place, or to OUT.json.
// Any failure prints one line to stderr and exits with 1 (nothing written);
// bad usage exits with 2.
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_render.h"
#include "platform/core/world.h"
#include "platform/files/atomic_file.h"
#include "platform/files/content_files.h"
#include "puzzles/swap_all_in_one/photo_slicer.h"

namespace {

using er::swap_all_in_one::Json;

int usage() {
  std::fputs("usage: swap_slicer SCENE.json BOARD_PATH [--content DIR] [--pixels-per-unit U] [-o OUT.json]\n", stderr);
  return 2;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "swap_slicer: %s\n", message.c_str());
  return 1;
}

// The picture's size from its PNG file below the content folder.
bool measure(er::swap_all_in_one::Picture& p, std::string& error) {
  if (p.name.empty()) return true;
  const std::string path = er::find_content_file(p.name, {".png"});
  er::PixelImage img;
  if (path.empty() || !er::load_png(path, img)) {
    error = "no PNG picture \"" + p.name + "\" below " + er::content_root();
    return false;
  }
  p.width = img.width;
  p.height = img.height;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const std::string scene_path = argv[1], board_path = argv[2];
  std::string out_path = scene_path, content = ER_CONTENT_DIR;
  float ppu = 1;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return usage();
    if (a == "--content") {
      content = argv[++i];
    } else if (a == "--pixels-per-unit") {
      char* end = nullptr;
      ppu = std::strtof(argv[++i], &end);
      if (*end != '\0' || !(ppu > 0)) return usage();
    } else if (a == "-o") {
      out_path = argv[++i];
    } else {
      return usage();
    }
  }
  er::set_content_root(content);

  std::vector<std::uint8_t> bytes;
  std::string error;
  if (er::files::read_all(scene_path, bytes, error, er::World::kMaxSceneFileBytes) != er::files::ReadStatus::Ok)
    return fail(error.empty() ? scene_path + ": no such file" : error);
  Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded()) return fail(scene_path + ": not valid JSON");
  Json* board = er::swap_all_in_one::find_scene_object(doc, board_path);
  if (!board) return fail(scene_path + ": no object " + board_path);
  er::swap_all_in_one::SliceSettings s;
  if (!er::swap_all_in_one::board_settings(*board, s)) return fail(board_path + " has no Swap_All_in_One");
  if (s.photo.name.empty()) return fail(board_path + " sets no Swap_Photo: nothing to cut");
  s.pixels_per_unit = ppu;
  if (!measure(s.photo, error) || !measure(s.shine, error)) return fail(error);
  if (!er::swap_all_in_one::slice_board(*board, s, error)) return fail(error);

  const std::string out = doc.dump(2) + "\n";
  if (!er::files::write_atomic(out_path, std::span(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()),
                               error))
    return fail(out_path + ": " + error);
  std::printf("%s: %d x %d pieces of %s\n", board_path.c_str(), s.rows, s.columns, s.photo.name.c_str());
  return 0;
}
