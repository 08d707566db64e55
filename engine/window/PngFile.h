#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// An 8-bit RGBA picture, row 0 at the top.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y) from the top-left; none outside the picture.
    const std::uint8_t* At(int x, int y) const;
};

// Screenshots as PNG files.
class PngFile {
public:
    // Writes the picture; false, with a log line, when it is malformed or the file cannot be written.
    static bool Write(const std::string& path, const RgbaImage& image);
    // An empty picture, with a log line, when the file is missing or not a picture.
    static RgbaImage Read(const std::string& path);
    // GL reads rows bottom-up; this turns such rows into a picture.
    static RgbaImage FromBottomUp(int width, int height, const std::vector<std::uint8_t>& rows);
};

}  // namespace engine
