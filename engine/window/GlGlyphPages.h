#pragma once

#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

#include "engine/ui/DrawList.h"

namespace engine {

// The GPU copies of the glyph atlas's pages, one R8 texture a page, shared by the scene and the UI
// renderers so that a page goes up once however many passes draw text. A page is uploaded again
// only when the atlas gives it a new version. A page that is not whole (no size, larger than the
// driver takes, fewer coverage bytes than its size) is logged once and has no texture: text on it
// draws nothing. Needs a current GL context for its whole life.
class GlGlyphPages {
public:
    GlGlyphPages() = default;
    ~GlGlyphPages();
    GlGlyphPages(const GlGlyphPages&) = delete;
    GlGlyphPages& operator=(const GlGlyphPages&) = delete;

    // Brings the textures up to `pages`: uploads the new and the changed ones.
    void Sync(const std::vector<ui::GlyphPage>& pages);
    // The texture of page `index` as of the last Sync; 0 when there is nothing to draw it from.
    GLuint Texture(int index) const;
    // How many times a page went up to the GPU so far.
    int Uploads() const { return uploads; }

private:
    struct Page {
        GLuint texture = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;  // of the texture's storage; 0 before the first upload
        bool seen = false;          // this version was looked at (uploaded, or found broken)
        bool drawable = false;
    };
    bool Whole(const ui::GlyphPage& page, std::size_t index);

    std::vector<Page> slots;
    std::size_t live = 0;  // pages the atlas had at the last Sync
    int uploads = 0;
    GLint largest = 0;  // the driver's largest texture side; 0 until asked
};

}  // namespace engine
