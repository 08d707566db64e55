#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class TextureWrapMode { Repeat, Clamp };

// Base of pictures the renderer samples: a name and a size in pixels.
class Texture {
public:
    virtual ~Texture() = default;
    const std::string& GetName() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    int Width() const { return width; }
    int Height() const { return height; }
    TextureWrapMode GetWrapMode() const { return wrapMode; }
    void SetWrapMode(TextureWrapMode value) { wrapMode = value; }

protected:
    Texture(int width, int height);
    int width = 0;
    int height = 0;

private:
    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
};

// A picture with its pixels kept in memory, row 0 at the bottom.
class Texture2D final : public Texture {
public:
    // A size below 1 is taken as 1. Every pixel starts as `fill`.
    Texture2D(int width, int height, Color fill = {0, 0, 0, 0});

    // Coordinates outside the picture wrap or clamp by the wrap mode.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    // Blends the four pixels around (u, v) in 0..1 picture coordinates.
    Color GetPixelBilinear(float u, float v) const;
    const std::vector<Color>& Pixels() const { return pixels; }

private:
    int Index(int x, int y) const;
    std::vector<Color> pixels;
};

}  // namespace engine
