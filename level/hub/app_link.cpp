/*
 * Holds the one link pointer, null until a shell installs one.
 */
#include "level/hub/app_link.h"

namespace er {
namespace {
AppLink* g_app_link = nullptr;
}

AppLink* app_link() { return g_app_link; }
void set_app_link(AppLink* link) { g_app_link = link; }

}  // namespace er
