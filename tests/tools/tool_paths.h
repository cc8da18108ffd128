#pragma once
// The built command-line tools, as the tests run them. The paths are compiled
// into one source only (see tests/support/source_dirs.h).
#include <string>

namespace er::test {

std::string swap_slicer_tool();
std::string scene_check_tool();
std::string level_builder_tool();

// A command run through the shell, its stderr with its stdout.
struct ToolRun {
  int status;  // the exit status; -1 when ended by a signal
  std::string out;
};
ToolRun run_tool(const std::string& command);

}  // namespace er::test
