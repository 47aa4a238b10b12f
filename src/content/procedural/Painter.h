#pragma once
// Small tools for painting textures by code: a texture from a colour
// function of (u, v), colour arithmetic and tileable noise.
#include <functional>
#include <memory>

#include "platform/math.h"
#include "platform/scene/texture.h"

namespace paint {

// u and v run from 0 to 1 across the texture, sampled at pixel centres.
using Shader = std::function<zel::Color(float u, float v)>;

std::shared_ptr<zel::Texture> texture(int width, int height, const Shader& shader,
                                      zel::WrapMode wrap = zel::WrapMode::Repeat);

zel::Color mix(const zel::Color& a, const zel::Color& b, float t);
// Hue in turns (0..1), saturation and value 0..1.
zel::Color hsv(float h, float s, float v);
void to_hsv(const zel::Color& c, float& h, float& s, float& v);
// Brighter (k > 1) or darker (k < 1), clamped.
zel::Color shade(const zel::Color& c, float k);

// Smooth step of x between the edges.
float smooth(float e0, float e1, float x);
// Fractional part, also for negative values.
float fract(float x);
// Distance from x to the nearest whole number, 0 to 0.5.
float tri(float x);
// Value noise in [0, 1] over a grid of cells x cells that wraps around in
// both directions, so the result tiles at u, v = 0 and 1.
float noise(float u, float v, int cells, unsigned seed);
// A few octaves of noise, still tiling.
float fbm(float u, float v, int cells, unsigned seed, int octaves = 4);
// A hash of integers to [0, 1).
float hash01(int x, int y, unsigned seed);

}  // namespace paint
