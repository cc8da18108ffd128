/*
 * Keeps one process-wide table of layer names, built on first use with five preset entries, and
 * reads it by name or index.
 */
#include "platform/layers.h"

#include <array>

namespace er {
namespace {
std::array<std::string, kLayerCount>& names() {
  static std::array<std::string, kLayerCount> n = [] {
    std::array<std::string, kLayerCount> a{};
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
  }();
  return n;
}
}  // namespace

int layer_from_name(std::string_view name) {
  auto& n = names();
  // Unnamed slots are skipped, so an empty name gives -1; of duplicate names the lowest index
  // wins.
  for (int i = 0; i < kLayerCount; ++i)
    if (!n[i].empty() && n[i] == name) return i;
  return -1;
}

std::string layer_name(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return names()[layer];
}

void define_layer(std::string name, int layer) {
  if (layer >= 0 && layer < kLayerCount) names()[layer] = std::move(name);
}

}  // namespace er
