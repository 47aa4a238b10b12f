#pragma once
// A texture made by code: RGBA8 pixels, row 0 at the bottom (as GL reads
// them). The backend uploads it and uploads again whenever revision() moves.
//
// Painting may wait: steps given to paint_later run, in order, the first
// time anything reads or writes the pixels (or asks the revision, which the
// backend does when it draws). Its size is known from the start, so a
// layout can size an image without anything painted; a picture nobody
// draws is never painted.
//
// Pixels that only the steps made can be let go once the backend holds them
// (release_pixels): the steps are kept and run again, giving the same
// pixels, if anything asks for them later. A write from outside the steps
// makes the pixels the only copy, and they are kept from then on.
#include <cstdint>
#include <functional>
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
    // Every pixel, and no painting still waiting.
    void fill(Color c);

    using PaintStep = std::function<void(Texture&)>;
    // The step sees the texture as painted up to it; it must not keep
    // references to anything that may be gone by the time it runs.
    void paint_later(PaintStep step);
    // Painted at least once, whether or not the pixels are still held.
    bool painted() const { return pending_.empty() || released_; }
    // Frees the pixels when the steps can make them again; the revision
    // stays, so a backend that has them uploaded does not upload again.
    void release_pixels() const;
    bool holds_pixels() const { return !pixels_.empty(); }

    // Whether this process draws at all. The window host says so; without it
    // (headless) nothing is worth painting ahead of its first use.
    static bool drawn_here() { return drawn_here_; }
    static void set_drawn_here(bool drawn) { drawn_here_ = drawn; }

    // Four bytes per pixel, width * height pixels, rows bottom to top.
    const std::vector<uint8_t>& pixels() const {
        paint_now();
        return pixels_;
    }
    // Writes through here must be followed by mark_changed().
    std::vector<uint8_t>& pixels_for_writing() {
        paint_now();
        written_outside();
        return pixels_;
    }
    void mark_changed() { ++revision_; }
    // Paints what has never been painted; pixels merely let go stay so.
    uint64_t revision() const {
        if (!released_) paint_now();
        return revision_;
    }

    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;

private:
    void paint_now() const {
        if (!pending_.empty()) const_cast<Texture*>(this)->run_pending();
    }
    void run_pending();
    // Outside a step, a write leaves pixels no step can make again.
    void written_outside() {
        if (painting_) return;
        done_.clear();
        repaintable_ = false;
    }

    static inline bool drawn_here_ = false;
    std::vector<PaintStep> pending_;
    std::vector<PaintStep> done_;  // the steps the pixels were made by
    bool repaintable_ = true;
    bool painting_ = false;
    bool released_ = false;
    int width_ = 1;
    int height_ = 1;
    std::vector<uint8_t> pixels_ = std::vector<uint8_t>(4, 255);
    uint64_t revision_ = 1;
};

}  // namespace zel
