/*
 * Supplies the tool paths fixed at build time and runs a shell command, draining its output to the
 * end before collecting its exit status.
 */
#include "tests/tools/tool_paths.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>

namespace er::test {

std::string swap_slicer_tool() { return ER_SWAP_SLICER; }
std::string scene_check_tool() { return ER_SCENE_CHECK; }
std::string level_builder_tool() { return ER_LEVEL_BUILDER; }

ToolRun run_tool(const std::string& command) {
  const std::string cmd = command + " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  if (!p) return {-1, "popen failed"};
  std::string out;
  std::array<char, 4096> buf;
  while (std::fgets(buf.data(), buf.size(), p.get())) out += buf.data();
  // release() gives up ownership first, so the deleter cannot close the pipe a second time;
  // calling pclose here yields the wait status.
  const int status = pclose(p.release());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace er::test
