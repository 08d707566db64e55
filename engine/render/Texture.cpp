/*
 * Stores a picture as one row-major array of colours and reads it by whole pixel or by a blend of
 * four. Reads and writes share Index, which brings outside coordinates back by the wrap mode, so
 * the bilinear sampler can ask for neighbours past an edge without checks of its own.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

int Wrap(int i, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return std::clamp(i, 0, size - 1);
    const int r = i % size;
    // The remainder takes the sign of i: with size 4, i = -1 gives r = -1 and so column 3.
    return r < 0 ? r + size : r;
}

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

Texture::Texture(int w, int h) : width(std::max(1, w)), height(std::max(1, h)) {}

// The base constructor runs first, so the array is sized from the corrected members, not from w
// and h.
Texture2D::Texture2D(int w, int h, Color fill)
    : Texture(w, h), pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

int Texture2D::Index(int x, int y) const {
    return Wrap(y, height, GetWrapMode()) * width + Wrap(x, width, GetWrapMode());
}

Color Texture2D::GetPixel(int x, int y) const {
    return pixels[Index(x, y)];
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    pixels[Index(x, y)] = color;
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // NaN would pass through floor and clamp, and converting it to int is undefined.
    if (!std::isfinite(u) || !std::isfinite(v)) return GetPixel(0, 0);
    // Pixel centres sit at half-pixel offsets.
    const float fx = u * static_cast<float>(width) - 0.5f;
    const float fy = v * static_cast<float>(height) - 0.5f;
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    // With width 4, u = 0.5 gives fx = 1.5, an even blend of columns 1 and 2. At u = 0, fx = -0.5
    // and x0 = -1: Repeat blends the last column with the first, Clamp uses column 0 twice.
    const float tx = fx - x0f, ty = fy - y0f;
    // Keep far-off coordinates inside int range before wrapping.
    const int x0 = static_cast<int>(std::clamp(x0f, -1e9f, 1e9f));
    const int y0 = static_cast<int>(std::clamp(y0f, -1e9f, 1e9f));
    const Color bottom = Mix(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const Color top = Mix(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Mix(bottom, top, ty);
}

}  // namespace engine
