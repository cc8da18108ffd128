#pragma once
// Layer names and numbers (0..31). Objects carry a layer number; cameras
// cull by a mask of layers.
#include <string>
#include <string_view>
#include <vector>

namespace er {

constexpr int kLayerCount = 32;
// -1 when the name is unknown.
int layer_from_name(std::string_view name);
std::string layer_name(int layer);
// Names a layer (level authors' own layers, e.g. "Capture").
void define_layer(std::string name, int layer);
// Sorting layers, drawn in their order ("Default" first until told otherwise).
// A name not defined yet is added after the others the first time it is seen.
void define_sorting_layers(const std::vector<std::string>& names_in_order);
int sorting_layer_index(std::string_view name);

inline unsigned layer_bit(int layer) { return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u; }

}  // namespace er
