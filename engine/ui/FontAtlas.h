#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/DrawList.h"

namespace engine::ui {

// The UI's glyphs, rasterised on demand into coverage pages. Each code point comes from the
// first font file that has it, so Chinese text falls back from the Latin font to the next one.
// A font file that cannot be opened is logged once and left out; with none, texts draw nothing.
class FontAtlas {
public:
    // Where a glyph sits in the pages, in pixels at the size it was asked for.
    struct Glyph {
        int page = -1;  // -1: nothing to draw (blank, too big, or no font)
        int x = 0, y = 0, width = 0, height = 0;
        int left = 0, top = 0;  // bitmap corner from the pen: rightwards, and up from the baseline
        float advance = 0;
        int font = -1;  // the index in the font paths of the file that drew it
    };

    explicit FontAtlas(std::vector<std::string> fontPaths, int pageSize = 1024);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    const std::vector<std::string>& FontPaths() const { return paths; }
    bool HasFont() const;
    // Sizes are kept within [1, 256] pixels.
    const Glyph& GetGlyph(char32_t codePoint, int pixelSize, bool bold);
    const std::vector<GlyphPage>& Pages() const { return pages; }

    static constexpr int kMaxPixelSize = 256;

private:
    struct Faces;
    Glyph Rasterise(char32_t codePoint, int pixelSize, bool bold);
    // A free place of that size, opening a new page when the current one is full.
    bool Reserve(int w, int h, int& page, int& x, int& y);

    std::vector<std::string> paths;
    int pageSize;
    std::unique_ptr<Faces> faces;
    std::vector<GlyphPage> pages;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::unordered_map<std::uint64_t, Glyph> glyphs;  // by code point, size and weight
};

}  // namespace engine::ui
