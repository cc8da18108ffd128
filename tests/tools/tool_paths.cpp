#include "tests/tools/tool_paths.h"

namespace er::test {

std::string swap_slicer_tool() { return ER_SWAP_SLICER; }
std::string scene_check_tool() { return ER_SCENE_CHECK; }
std::string level_builder_tool() { return ER_LEVEL_BUILDER; }

}  // namespace er::test
