/*
 * Turns a code point, pixel size and weight into a bitmap placed on a page, doing the FreeType
 * work once per combination and answering repeats from the glyph map. On a miss, Rasterise picks a
 * face, renders the glyph, asks Reserve for a spot and copies the coverage there. Pages fill in
 * shelves, left to right and then downwards, and only the last page takes new glyphs, so places
 * already handed out stay valid. A write to a page gives it a fresh version from one counter
 * shared by the atlases.
 */
#include "engine/ui/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine::ui {
namespace {

// Page versions only ever grow, across atlases too, so a renderer that kept a page never mistakes
// a rebuilt atlas's page for the one it uploaded.
std::atomic<std::uint64_t> lastVersion{0};

constexpr int kPadding = 1;  // blank pixels between glyphs, so sampling never bleeds

// Packs the three parts into separate bits: the code point below bit 32, the size from bit 32, the
// weight at bit 48. Bold 'A' at 16 pixels gives 0x0001001000000041. A size of 65536 or more would
// run into the weight bit; GetGlyph's clamp prevents that.
std::uint64_t Key(char32_t codePoint, int pixelSize, bool bold) {
    return static_cast<std::uint64_t>(codePoint) | static_cast<std::uint64_t>(pixelSize) << 32 |
           static_cast<std::uint64_t>(bold) << 48;
}

}  // namespace

// The three vectors run in parallel. pathIndex is needed because unreadable files are skipped:
// with the second of three paths unreadable, faces 0 and 1 belong to paths 0 and 2.
struct FontAtlas::Faces {
    FT_Library library = nullptr;
    std::vector<FT_Face> faces;
    std::vector<int> sizes;      // the pixel size each face is set to, 0 for none yet
    std::vector<int> pathIndex;  // each face's place in the font paths

    ~Faces() {
        // Faces go before the library, because closing the library destroys the faces it still
        // has.
        for (FT_Face f : faces) FT_Done_Face(f);
        if (library) FT_Done_FreeType(library);
    }

    void SetSize(std::size_t i, int pixelSize) {
        if (sizes[i] == pixelSize) return;
        FT_Set_Pixel_Sizes(faces[i], 0, static_cast<FT_UInt>(pixelSize));
        sizes[i] = pixelSize;
    }
};

FontAtlas::FontAtlas(std::vector<std::string> fontPaths, int size)
    : paths(std::move(fontPaths)), pageSize(std::max(size, 64)), faces(std::make_unique<Faces>()) {
    if (FT_Init_FreeType(&faces->library) != 0) {
        faces->library = nullptr;
        Log::Error("Fonts: the font library cannot start; texts are drawn as nothing");
        return;
    }
    for (std::size_t p = 0; p < paths.size(); ++p) {
        const std::string& path = paths[p];
        if (path.empty()) continue;
        FT_Face face = nullptr;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec) ||
            FT_New_Face(faces->library, path.c_str(), 0, &face) != 0) {
            Log::Error("Fonts: cannot read the font file " + path + "; its texts are drawn as nothing");
            continue;
        }
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        faces->faces.push_back(face);
        faces->sizes.push_back(0);
        faces->pathIndex.push_back(static_cast<int>(p));
    }
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::HasFont() const {
    return !faces->faces.empty();
}

const FontAtlas::Glyph& FontAtlas::GetGlyph(char32_t codePoint, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    const std::uint64_t key = Key(codePoint, pixelSize, bold);
    if (auto it = glyphs.find(key); it != glyphs.end()) return it->second;
    // A failed glyph is stored too, so it is not tried again. Map nodes do not move on a rehash,
    // so references returned earlier stay valid.
    return glyphs.emplace(key, Rasterise(codePoint, pixelSize, bold)).first->second;
}

FontAtlas::Glyph FontAtlas::Rasterise(char32_t codePoint, int pixelSize, bool bold) {
    Glyph glyph;
    if (faces->faces.empty()) return glyph;
    // The first font with the code point; none has it: the first font's missing-glyph box.
    std::size_t faceIndex = 0;
    FT_UInt index = 0;
    for (std::size_t i = 0; i < faces->faces.size() && index == 0; ++i) {
        index = FT_Get_Char_Index(faces->faces[i], codePoint);
        if (index != 0) faceIndex = i;
    }
    const FT_Face face = faces->faces[faceIndex];
    faces->SetSize(faceIndex, pixelSize);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return glyph;
    // Emboldening comes before rendering and before the advance is read, so both include the added
    // weight.
    if (bold) FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.font = faces->pathIndex[faceIndex];
    // FreeType gives the advance in 64ths of a pixel: 640 becomes 10.
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    // A space ends here with page -1 but with its advance filled in, so the pen still moves.
    if (w == 0 || h == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return glyph;
    int page = 0, x = 0, y = 0;
    if (!Reserve(w, h, page, x, y)) return glyph;
    GlyphPage& target = pages[static_cast<std::size_t>(page)];
    for (int row = 0; row < h; ++row) {
        // Rows are pitch bytes apart, which can be more than w, so the source steps by pitch while
        // only w bytes are copied.
        const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(src, src + w,
                  target.coverage.begin() + static_cast<std::ptrdiff_t>(y + row) * pageSize + x);
    }
    target.version = ++lastVersion;
    glyph.page = page;
    glyph.x = x;
    glyph.y = y;
    glyph.width = w;
    glyph.height = h;
    return glyph;
}

bool FontAtlas::Reserve(int w, int h, int& page, int& x, int& y) {
    // Refused before any page is opened. On a 1024-pixel page the largest side that fits is 1023.
    if (w + kPadding > pageSize || h + kPadding > pageSize) return false;
    if (!pages.empty() && shelfX + w + kPadding > pageSize) {
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    // With shelfY at 1000 on a 1024-pixel page, a glyph 30 high would need 1031, so a new page
    // starts and the rest of the old one stays blank.
    if (pages.empty() || shelfY + h + kPadding > pageSize) {
        GlyphPage fresh;
        fresh.width = fresh.height = pageSize;
        fresh.coverage.assign(static_cast<std::size_t>(pageSize) * static_cast<std::size_t>(pageSize), 0);
        fresh.version = ++lastVersion;
        pages.push_back(std::move(fresh));
        shelfX = shelfY = shelfHeight = 0;
    }
    page = static_cast<int>(pages.size()) - 1;
    x = shelfX;
    y = shelfY;
    shelfX += w + kPadding;
    shelfHeight = std::max(shelfHeight, h + kPadding);
    return true;
}

}  // namespace engine::ui
