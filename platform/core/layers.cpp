/*
 * Two process-wide tables, each built on first use: a fixed array of layer names indexed by
 * number, and a list whose order is the sorting order. Lookups compare names exactly; only the
 * sorting list grows when a name is missing.
 */
#include "platform/core/layers.h"

#include <array>
#include <mutex>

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
  // Where two layers share a name the lower number wins. Unnamed slots are skipped, so an empty
  // name gives -1.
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

namespace {
struct SortingLayers {
  std::mutex mu;
  std::vector<std::string> names{"Default"};
};
SortingLayers& sorting() {
  static SortingLayers s;
  return s;
}
}  // namespace

void define_sorting_layers(const std::vector<std::string>& names_in_order) {
  std::lock_guard lock(sorting().mu);
  // Replaces the whole list, so an index returned earlier may now belong to another name.
  sorting().names = names_in_order;
}

int sorting_layer_index(std::string_view name) {
  auto& s = sorting();
  std::lock_guard lock(s.mu);
  for (std::size_t i = 0; i < s.names.size(); ++i)
    if (s.names[i] == name) return static_cast<int>(i);
  s.names.emplace_back(name);
  return static_cast<int>(s.names.size() - 1);
}

}  // namespace er
