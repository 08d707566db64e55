/*
 * Moves pictures between memory and PNG files as four bytes per pixel with the top row first.
 * Width, height and byte count must agree: Write and At refuse an image where they don't, while
 * Read and FromBottomUp return either a matching image or an empty one.
 */
#include "engine/window/PngFile.h"

#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::size_t ByteCount(int width, int height) {
    // Widened before multiplying, since 30000 by 30000 pixels needs 3,600,000,000 bytes, past a
    // 32-bit int.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

const std::uint8_t* RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || pixels.size() != ByteCount(width, height))
        return nullptr;
    // In a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    return pixels.data() + (static_cast<std::size_t>(y) * width + x) * 4;
}

bool PngFile::Write(const std::string& path, const RgbaImage& image) {
    if (image.Empty() || image.pixels.size() != ByteCount(image.width, image.height)) {
        Log::Error("PngFile: no picture to write to " + path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        Log::Error("PngFile: cannot write " + path);
        return false;
    }
    return true;
}

RgbaImage PngFile::Read(const std::string& path) {
    RgbaImage image;
    int channels = 0;
    // The 4 requests RGBA whatever the file stores, so the buffer's length matches ByteCount.
    stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!data) {
        Log::Error("PngFile: cannot read " + path + " (" +
                   (stbi_failure_reason() ? stbi_failure_reason() : "?") + ")");
        // A fresh image, so no size already stored goes out without pixels.
        return {};
    }
    image.pixels.assign(data, data + ByteCount(image.width, image.height));
    stbi_image_free(data);
    return image;
}

RgbaImage PngFile::FromBottomUp(int width, int height, const std::vector<std::uint8_t>& rows) {
    RgbaImage image;
    if (width <= 0 || height <= 0 || rows.size() != ByteCount(width, height)) return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(rows.size());
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // With height 3, row 0 is copied from source row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * stride,
                    rows.data() + static_cast<std::size_t>(height - 1 - y) * stride, stride);
    return image;
}

}  // namespace engine
