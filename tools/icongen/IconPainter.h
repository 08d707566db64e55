#pragma once

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/window/PngFile.h"

namespace icongen {

// Rasterises one picture of our drawing description (see content/icons/README.md) at a pixel
// size: shapes in the picture's view box, stretched to the size, reusing named symbols.
class IconPainter {
public:
    // `symbols`: symbol name -> { "params": {...}, "draw": [...] }.
    explicit IconPainter(const std::map<std::string, nlohmann::json>& symbols) : symbols(symbols) {}

    // An empty picture, with `problem` set, when the description is broken.
    engine::RgbaImage Paint(const nlohmann::json& picture, int width, int height, std::string& problem) const;

private:
    const std::map<std::string, nlohmann::json>& symbols;
};

}  // namespace icongen
