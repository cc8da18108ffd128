/*
 * Keeps the installed launcher in one file-local pointer, null at start.
 */
#include "shell/manager/level_launcher.h"

namespace er {
namespace {
LevelLauncher* g_launcher = nullptr;
}

LevelLauncher* level_launcher() { return g_launcher; }
void set_level_launcher(LevelLauncher* l) { g_launcher = l; }

}  // namespace er
