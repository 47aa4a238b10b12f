#include "platform/scene/texture.h"

#include <algorithm>
#include <cmath>

namespace zel {
namespace {
uint8_t to_byte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); }
}  // namespace

// Even the pixels wait: a picture never shown never holds its memory.
Texture::Texture(int width, int height, Color fill_colour)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    pixels_.clear();
    pending_.push_back([fill_colour](Texture& t) { t.fill(fill_colour); });
}

void Texture::set_pixel(int x, int y, Color c) {
    paint_now();
    written_outside();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = to_byte(c.r);
    p[1] = to_byte(c.g);
    p[2] = to_byte(c.b);
    p[3] = to_byte(c.a);
    ++revision_;
}

Color Texture::get_pixel(int x, int y) const {
    paint_now();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color::rgb255(p[0], p[1], p[2], p[3]);
}

void Texture::fill(Color c) {
    written_outside();
    pending_.clear();
    if (!painting_) released_ = false;
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    const uint8_t px[4] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, &pixels_[i]);
    ++revision_;
}

void Texture::paint_later(PaintStep step) {
    if (!step) return;
    pending_.push_back(std::move(step));
    // Something new to paint: no longer what the backend holds.
    released_ = false;
}

void Texture::run_pending() {
    // Taken out first: the steps read and write pixels through the calls
    // that would otherwise start them again.
    std::vector<PaintStep> steps;
    steps.swap(pending_);
    const uint64_t before = revision_;
    painting_ = true;
    for (auto& step : steps) step(*this);
    painting_ = false;
    if (repaintable_)
        for (auto& step : steps) done_.push_back(std::move(step));
    // Painted again after a release: the same pixels as the backend holds.
    if (released_)
        revision_ = before;
    else
        ++revision_;
    released_ = false;
}

void Texture::release_pixels() const {
    auto* self = const_cast<Texture*>(this);
    if (!pending_.empty() || !repaintable_ || done_.empty()) return;
    std::vector<uint8_t>().swap(self->pixels_);
    self->pending_.swap(self->done_);
    self->released_ = true;
}

}  // namespace zel
