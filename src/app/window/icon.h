#pragma once
// The program's icon, drawn by code like the rest of the game's art: a ball
// riding into a ringed tube on a rounded tile. The build runs
// `zelvrin --write-icon FILE` to make the PNG that is installed.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace app::window {

inline constexpr int kIconSize = 256;

// RGBA8, top row first; transparent outside the rounded tile. Sizes below 16
// are drawn at 16.
std::vector<uint8_t> draw_icon(int size = kIconSize);

bool write_icon(const std::filesystem::path& path, int size = kIconSize);

}  // namespace app::window
