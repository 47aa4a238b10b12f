#pragma once
// A texture made by code: RGBA8 pixels, row 0 at the bottom (as GL reads
// them). The backend uploads it and uploads again whenever revision() moves.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/resources.h"

namespace zel {

enum class FilterMode : uint8_t { Point, Bilinear };
enum class WrapMode : uint8_t { Clamp, Repeat };

class Texture : public Asset {
public:
    Texture() = default;
    // A width x height texture filled with fill. Sizes below 1 become 1, so
    // a texture always has at least one pixel to sample.
    Texture(int width, int height, Color fill = Color::white());

    int width() const { return width_; }
    int height() const { return height_; }

    // Out-of-range coordinates are ignored by set_pixel and read as clear.
    void set_pixel(int x, int y, Color c);
    Color get_pixel(int x, int y) const;
    void fill(Color c);

    // Four bytes per pixel, width * height pixels, rows bottom to top.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Writes through here must be followed by mark_changed().
    std::vector<uint8_t>& pixels_for_writing() { return pixels_; }
    void mark_changed() { ++revision_; }
    uint64_t revision() const { return revision_; }

    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;

private:
    int width_ = 1;
    int height_ = 1;
    std::vector<uint8_t> pixels_ = std::vector<uint8_t>(4, 255);
    uint64_t revision_ = 1;
};

}  // namespace zel
