#pragma once
// Reads PNG files back in the window's tests.
#include <cstdint>
#include <filesystem>
#include <vector>

struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // top row first
    bool ok() const { return w > 0 && h > 0; }
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

Image read_png(const std::filesystem::path& path);
