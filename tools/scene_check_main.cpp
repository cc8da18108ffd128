// scene_check: checks level scene files for a level author.
//   scene_check [--content DIR] [--quiet-warnings] SCENE.json|FOLDER...
// A folder is searched for .json scenes; a content folder (one holding
// scenes/main_scene.json, or that scenes folder itself) has its games'
// levels checked against the per-level copies too. Each finding is one line,
// "<file>: error: ..." or "<file>: warning: ...". Exits with 1 when any file
// has an error, 2 on bad usage, else 0.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "level/register.h"
#include "platform/core/log.h"
#include "platform/files/content_files.h"
#include "puzzles/register_all.h"
#include "shell/register.h"
#include "tools/level_check.h"
#include "tools/scene_check.h"

namespace fs = std::filesystem;

namespace {

// The content folder a folder argument is, or empty.
fs::path content_folder(fs::path dir) {
  std::error_code ec;
  dir = dir.lexically_normal();
  if (dir.filename().empty()) dir = dir.parent_path();
  if (fs::is_regular_file(dir / "scenes" / "main_scene.json", ec)) return dir;
  if (dir.filename() == "scenes" && fs::is_regular_file(dir / "main_scene.json", ec)) return dir.parent_path();
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  std::vector<fs::path> contents;
  std::vector<std::string> unsearched;
  bool warnings = true;
  if (!std::getenv("ER_CONTENT_DIR")) er::set_content_root(ER_CONTENT_DIR);
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) {
      er::set_content_root(argv[++i]);
    } else if (a == "--quiet-warnings") {
      warnings = false;
    } else if (!a.empty() && a[0] == '-') {
      std::fputs("usage: scene_check [--content DIR] [--quiet-warnings] SCENE.json|FOLDER...\n", stderr);
      return 2;
    } else if (std::error_code ec; fs::is_directory(a, ec)) {
      if (fs::path c = content_folder(a); !c.empty()) contents.push_back(c);
      std::vector<std::string> found;
      for (fs::recursive_directory_iterator it(a, ec), end; !ec && it != end; it.increment(ec))
        if (std::error_code kind; it->is_regular_file(kind) && it->path().extension() == ".json")
          found.push_back(it->path().string());
      if (ec) unsearched.push_back(a + ": error: cannot be searched (" + ec.message() + ")");
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else {
      files.push_back(a);
    }
  }
  if (files.empty() && unsearched.empty()) {
    std::fputs("usage: scene_check [--content DIR] [--quiet-warnings] SCENE.json|FOLDER...\n", stderr);
    return 2;
  }
  er::log::set_echo(false);
  er::register_level_components();
  er::register_puzzle_components();
  er::register_shell_components();

  int errors = 0;
  for (const std::string& line : unsearched) {
    std::printf("%s\n", line.c_str());
    ++errors;
  }
  for (const std::string& f : files) {
    for (const auto& finding : er::scene_check::check_scene_file(f)) {
      if (!finding.error && !warnings) continue;
      std::printf("%s: %s: %s\n", f.c_str(), finding.error ? "error" : "warning", finding.text.c_str());
      errors += finding.error;
    }
  }
  const std::vector<er::level_check::Copy> copies = er::level_check::registered_copies();
  for (const fs::path& c : contents) {
    int levels = 0;
    for (const auto& p : er::level_check::check_content(c, copies, &levels)) {
      std::printf("%s: error: %s\n", p.file.c_str(), p.text.c_str());
      ++errors;
    }
    std::printf("%d level%s of the games menu in %s checked against their copies\n", levels, levels == 1 ? "" : "s",
                c.string().c_str());
  }
  std::printf("%zu scene%s checked, %d error%s\n", files.size(), files.size() == 1 ? "" : "s", errors,
              errors == 1 ? "" : "s");
  return errors ? 1 : 0;
}
