#pragma once

#include <string>
#include <vector>

#include "engine/ui/UITypes.h"

namespace engine::ui {

class FontAtlas;
class TextField;

// A text field's glyphs placed in its own units: wrapped at its width (unless it is single-line
// or grows with its text), aligned in its box, shrunk to fit when it says so.
struct TextLayout {
    struct Quad {
        int page = 0;
        Rect rect;                           // in the field's units
        float u = 0, v = 0, uw = 0, vh = 0;  // in page pixels
    };
    std::vector<Quad> quads;
    int lines = 0;
    float fontSize = 0;  // after shrinking

    // `pixelScale`: window pixels per unit of the field, so glyphs are rasterised at the size
    // they are shown.
    static TextLayout Build(FontAtlas& atlas, const std::string& text, const TextField& field,
                            float pixelScale);
};

}  // namespace engine::ui
