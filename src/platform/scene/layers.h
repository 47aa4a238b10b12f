#pragma once
// Named object layers (GameObject::layer is the index) and masks of them,
// for camera culling. The built-in names are those game engines ship with:
// 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace zel {

constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// Names a layer; false (and nothing changed) when the index is out of range
// or the name is empty or taken by another layer.
bool set_layer_name(int index, std::string name);
// The layer's index, or -1 when no layer has that name.
int layer_from_name(std::string_view name);
// The layer's name, empty when it has none.
std::string layer_to_name(int index);
// A mask with the named layers set; unknown names add nothing.
uint32_t layer_mask(std::initializer_list<std::string_view> names);
constexpr uint32_t layer_bit(int index) { return index >= 0 && index < kLayerCount ? 1u << index : 0u; }

}  // namespace zel
