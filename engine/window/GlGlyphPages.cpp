/*
 * Uploads glyph coverage to GL textures, one slot per atlas page, and hands the textures out for
 * drawing. Sync has to run before Texture: it compares versions, checks each changed page and
 * uploads it, and Texture then answers from the state Sync left behind. Slots are not dropped when
 * the page count falls, so their textures can be used again when it rises.
 */
#include "engine/window/GlGlyphPages.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

GlGlyphPages::~GlGlyphPages() {
    for (const Page& p : slots)
        if (p.texture) glDeleteTextures(1, &p.texture);
}

bool GlGlyphPages::Whole(const ui::GlyphPage& page, std::size_t index) {
    if (!largest) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // A side of zero or less gives 0 here, before the cast could turn it into a huge unsigned
    // number. A 4 x 2 page needs 8 bytes: 9 pass, 7 do not.
    const std::size_t bytes = page.width > 0 && page.height > 0 ? static_cast<std::size_t>(page.width) *
                                                                      static_cast<std::size_t>(page.height)
                                                                : 0;
    const char* fault = nullptr;
    if (bytes == 0)
        fault = "has no size";
    else if (page.width > largest || page.height > largest)
        fault = "is larger than the driver's largest texture";
    else if (page.coverage.size() < bytes)
        fault = "has fewer coverage bytes than its size";
    if (!fault) return true;
    Log::Warning("GlGlyphPages: glyph page " + std::to_string(index) + " (" + std::to_string(page.width) +
                 "x" + std::to_string(page.height) + ", " + std::to_string(page.coverage.size()) +
                 " bytes) " + fault + "; its text is not drawn");
    return false;
}

void GlGlyphPages::Sync(const std::vector<ui::GlyphPage>& pages) {
    live = pages.size();
    if (slots.size() < live) slots.resize(live);
    for (std::size_t i = 0; i < live; ++i) {
        const ui::GlyphPage& page = pages[i];
        Page& slot = slots[i];
        // Versions only grow, across rebuilt atlases too, so the same version is the same pixels.
        if (slot.seen && slot.version == page.version) continue;
        // Marked before the check, so a broken page is judged and logged once per version and not
        // at every Sync.
        slot.seen = true;
        slot.version = page.version;
        slot.drawable = Whole(page, i);
        if (!slot.drawable) continue;
        // Rows are packed one byte a pixel. GL's default alignment of 4 would expect 8 bytes for a
        // row 6 wide.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (!slot.texture) glGenTextures(1, &slot.texture);
        glBindTexture(GL_TEXTURE_2D, slot.texture);
        if (slot.width == page.width && slot.height == page.height) {
            // New glyphs on a page of the same size: no new storage.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, page.width, page.height, GL_RED, GL_UNSIGNED_BYTE,
                            page.coverage.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, page.width, page.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                         page.coverage.data());
            // The default minifying filter wants mipmaps, and without them the texture would be
            // incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            slot.width = page.width;
            slot.height = page.height;
        }
        ++uploads;
    }
}

GLuint GlGlyphPages::Texture(int index) const {
    // Slots past `live` may still hold a texture from a longer page list.
    if (index < 0 || static_cast<std::size_t>(index) >= live) return 0;
    const Page& slot = slots[static_cast<std::size_t>(index)];
    return slot.drawable ? slot.texture : 0;
}

}  // namespace engine
