// level_builder: builds view scenes and level scenes from their sources.
//   level_builder views [--content DIR]
//       every view scene content/scenes/views/<copy>.json from its board file
//       content/views/<copy>.board.json and the room content/views/view_room.json
//   level_builder split [--content DIR] [VIEW.json...]
//       the board files of full, hand-made view scenes (by default every view
//       scene that has no board file yet); the view scene stays as it is
//   level_builder levels [--content DIR]
//       every level scene content/scenes/<name>.json from its description
//       content/levels/<level>.level.json and the frame content/levels/level_frame.json
//   level_builder check [--content DIR]
//       every built view and level scene is what its source builds
// Each failure is one line on stderr, and the run goes on with the next file;
// the exit status is 1 when anything failed, 2 on bad usage.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/level_build.h"

namespace {

namespace lb = er::level_build;
namespace fs = std::filesystem;

int usage() {
  std::fputs(
      "usage: level_builder views|levels|check [--content DIR]\n"
      "       level_builder split [--content DIR] [VIEW.json...]\n",
      stderr);
  return 2;
}

int failed(const std::string& message) {
  std::fprintf(stderr, "level_builder: %s\n", message.c_str());
  return 1;
}

std::vector<fs::path> json_files(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (std::error_code kind; it->is_regular_file(kind) && it->path().extension() == ".json") out.push_back(it->path());
  std::sort(out.begin(), out.end());
  return out;
}

// What a build run did, file by file.
struct Tally {
  int built = 0, same = 0, bad = 0;
  int report(const char* what) const {
    std::printf("%d %s scene%s built, %d unchanged, %d failed\n", built, what, built == 1 ? "" : "s", same, bad);
    return bad ? 1 : 0;
  }
  // Writes a built scene, but leaves a file that already holds it in the builder's layout as it is.
  void put(const fs::path& out, const lb::OJson& scene) {
    std::string old, error;
    if (lb::read_text(out, old) && old == lb::written_form(scene)) ++same;
    else if (!lb::write_json(out, scene, error)) bad += failed(error);
    else ++built;
  }
};

int build_views(const fs::path& content) {
  lb::OJson room;
  std::string error;
  if (!lb::read_json(lb::room_file(content), room, error)) return failed(error);
  Tally t;
  const lb::SceneNames names(content);
  for (const std::string& name : lb::board_names(content)) {
    lb::OJson board, view;
    if (!lb::read_json(lb::board_file(content, name), board, error) ||
        !lb::build_view(room, board, name, view, error))
      t.bad += failed(name + ": " + error);
    else if (const std::string taken = names.view_problem(name); !taken.empty())
      t.bad += failed(name + ": " + taken);
    else
      t.put(lb::view_file(content, name), view);
  }
  return t.report("view");
}

int split_views(const fs::path& content, std::vector<fs::path> views) {
  if (views.empty())
    for (const fs::path& v : json_files(lb::views_dir(content)))
      if (std::error_code ec; !fs::exists(lb::board_file(content, v.stem().string()), ec)) views.push_back(v);
  lb::OJson room;
  std::string error;
  if (!lb::read_json(lb::room_file(content), room, error)) return failed(error);
  int bad = 0, split = 0;
  for (const fs::path& v : views) {
    lb::OJson view, board;
    if (!lb::read_json(v, view, error) || !lb::split_view(room, view, board, error)) {
      bad += failed(v.string() + ": " + error);
      continue;
    }
    if (view["name"] != v.stem().string()) {
      bad += failed(v.string() + ": the scene is named " + view["name"].dump() + ", not after its file");
      continue;
    }
    if (!lb::write_json(lb::board_file(content, v.stem().string()), board, error)) {
      bad += failed(error);
      continue;
    }
    ++split;
  }
  std::printf("%d view scene%s split into board files, %d failed\n", split, split == 1 ? "" : "s", bad);
  return bad ? 1 : 0;
}

std::vector<fs::path> descriptions(const fs::path& content) {
  std::vector<fs::path> out;
  for (const fs::path& f : json_files(content / "levels"))
    if (!lb::content_of_description(f).empty()) out.push_back(f);
  return out;
}

int build_levels(const fs::path& content) {
  lb::OJson frame;
  std::string error;
  if (!lb::read_json(lb::frame_file(content), frame, error)) return failed(error);
  Tally t;
  const lb::SceneNames names(content);
  for (const fs::path& d : descriptions(content)) {
    lb::OJson description, level;
    if (!lb::read_json(d, description, error) || !lb::build_level(frame, description, content, level, error))
      t.bad += failed(d.filename().string() + ": " + error);
    else if (const std::string taken = names.level_problem(d); !taken.empty())
      t.bad += failed(d.filename().string() + ": " + taken);
    else
      t.put(lb::level_file(content, level["name"].get<std::string>()), level);
  }
  return t.report("level");
}

int check_views(const fs::path& content) {
  // Built scenes are checked against the room or the frame of a content folder.
  lb::OJson room, frame;
  std::string no_room, no_frame;
  if (!lb::read_json(lb::room_file(content), room, no_room) && !lb::read_json(lb::frame_file(content), frame, no_frame))
    return failed(content.string() + " is no content folder: " + no_room + "; " + no_frame);
  int bad = 0, checked = 0;
  const lb::SceneNames names(content);
  for (const std::string& name : lb::board_names(content)) {
    std::string problem = names.view_problem(name);
    if (problem.empty()) problem = lb::built_view_problem(content, name);
    else problem = name + ": " + problem;
    if (!problem.empty()) bad += failed(problem);
    ++checked;
  }
  for (const fs::path& d : descriptions(content)) {
    std::string problem = names.level_problem(d);
    if (problem.empty()) problem = lb::built_level_problem(d);
    else problem = d.filename().string() + ": " + problem;
    if (!problem.empty()) bad += failed(problem);
    ++checked;
  }
  std::printf("%d built scene%s checked, %d not as built\n", checked, checked == 1 ? "" : "s", bad);
  return bad ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string command = argv[1];
  fs::path content = ER_CONTENT_DIR;
  std::vector<fs::path> files;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) content = argv[++i];
    else if (!a.empty() && a[0] == '-') return usage();
    else files.push_back(a);
  }
  if (command == "split") return split_views(content, files);
  if (!files.empty()) return usage();
  if (command == "views") return build_views(content);
  if (command == "levels") return build_levels(content);
  if (command == "check") return check_views(content);
  return usage();
}
