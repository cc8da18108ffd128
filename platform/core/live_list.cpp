/*
 * Climbs from an object to its root collecting sibling indices, then reverses them so that the
 * scene's index leads the key.
 */
#include "platform/core/live_list.h"

namespace er {

std::vector<std::size_t> tree_position(const GameObject& o) {
  std::vector<std::size_t> pos;
  for (const GameObject* g = &o; g; g = g->parent()) pos.push_back(static_cast<std::size_t>(g->sibling_index()));
  std::size_t scene = 0;
  const auto& scenes = o.world().scenes();
  while (scene < scenes.size() && scenes[scene].get() != o.scene()) ++scene;
  // A scene not found in the list counts as scenes.size(), after the others.
  pos.push_back(scene);
  std::reverse(pos.begin(), pos.end());
  return pos;
}

}  // namespace er
