#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/ui/DrawList.h"
#include "engine/window/GlProgram.h"

namespace engine {

class RenderTexture;

// Draws the interface's draw list over the scene: batches in order, each with its clip as a
// scissor, flat colour, glyph coverage or a camera's picture, alpha blended. Glyph pages live as
// R8 textures, uploaded again only when their version changes. Needs a current GL context for its
// whole life.
class GlUiRenderer {
public:
    GlUiRenderer() = default;
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    bool Init(std::string& problem);
    // Into the bound framebuffer of width x height pixels.
    void Draw(const ui::DrawList& list, const std::vector<ui::GlyphPage>& pages, int width, int height);
    // How many times a glyph page went up to the GPU so far.
    int PageUploads() const { return pageUploads; }
    // How many package pictures went up to the GPU so far (each once).
    int PictureUploads() const { return pictureUploads; }
    // Where a camera target's colour texture is found (rows bottom-up; 0: not drawn). Without a
    // lookup, camera targets are skipped.
    using TargetLookup = std::function<GLuint(const RenderTexture*)>;
    void SetTargetLookup(TargetLookup lookup) { targetLookup = std::move(lookup); }

private:
    struct PageTexture {
        GLuint texture = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        bool uploaded = false;
    };
    void SyncPages(const std::vector<ui::GlyphPage>& pages);
    // Binds a picture of ui::Pictures(), uploading it as RGBA the first time; false when there is none.
    bool BindPicture(int index);
    bool BindCameraTarget(const ui::DrawList& list, const ui::DrawTexture& texture);

    GlProgram program;
    GLuint vao = 0, vbo = 0;
    std::vector<PageTexture> textures;
    int pageUploads = 0;
    std::vector<GLuint> pictureTextures;  // by picture index; 0 until uploaded
    int pictureUploads = 0;
    TargetLookup targetLookup;
};

}  // namespace engine
