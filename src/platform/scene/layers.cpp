/*
 * Keeps one table of layer names, built on first use, and turns names into indices and bit masks.
 * Lookup and mask building share one linear scan, and naming a layer runs that scan first, so a
 * non-empty name belongs to at most one layer.
 */
#include "platform/scene/layers.h"

#include <array>

#include "platform/log.h"

namespace zel {
namespace {
std::array<std::string, kLayerCount>& names() {
    static std::array<std::string, kLayerCount> n = [] {
        std::array<std::string, kLayerCount> a;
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

bool set_layer_name(int index, std::string name) {
    if (index < 0 || index >= kLayerCount || name.empty()) {
        log::error("set_layer_name: no layer " + std::to_string(index) + " named '" + name + "'");
        return false;
    }
    int existing = layer_from_name(name);
    // A layer may be given the name it already has.
    if (existing >= 0 && existing != index) {
        log::error("set_layer_name: '" + name + "' already names layer " + std::to_string(existing));
        return false;
    }
    names()[index] = std::move(name);
    return true;
}

int layer_from_name(std::string_view name) {
    // Unnamed slots hold empty strings, so without this an empty name would match the first free
    // slot, 3 at startup.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (names()[i] == name) return i;
    return -1;
}

std::string layer_to_name(int index) {
    if (index < 0 || index >= kLayerCount) return {};
    return names()[index];
}

uint32_t layer_mask(std::initializer_list<std::string_view> list) {
    uint32_t mask = 0;
    // A missing name gives -1, which layer_bit turns into 0.
    for (auto n : list) mask |= layer_bit(layer_from_name(n));
    return mask;
}

}  // namespace zel
