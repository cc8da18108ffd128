// scene_check: checks level scene files for a level author.
//   scene_check [--content DIR] [--quiet-warnings] SCENE.json|FOLDER...
// A folder is searched for .json scenes. Each finding is one line,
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
#include "tools/scene_check.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::vector<std::string> files;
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
    } else if (fs::is_directory(a)) {
      std::vector<std::string> found;
      for (const auto& e : fs::recursive_directory_iterator(a))
        if (e.is_regular_file() && e.path().extension() == ".json") found.push_back(e.path().string());
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) {
    std::fputs("usage: scene_check [--content DIR] [--quiet-warnings] SCENE.json|FOLDER...\n", stderr);
    return 2;
  }
  er::log::set_echo(false);
  er::register_level_components();
  er::register_puzzle_components();
  er::register_shell_components();

  int errors = 0;
  for (const std::string& f : files) {
    for (const auto& finding : er::scene_check::check_scene_file(f)) {
      if (!finding.error && !warnings) continue;
      std::printf("%s: %s: %s\n", f.c_str(), finding.error ? "error" : "warning", finding.text.c_str());
      errors += finding.error;
    }
  }
  std::printf("%zu scene%s checked, %d error%s\n", files.size(), files.size() == 1 ? "" : "s", errors,
              errors == 1 ? "" : "s");
  return errors ? 1 : 0;
}
