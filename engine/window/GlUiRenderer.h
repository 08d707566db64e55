#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/ui/DrawList.h"
#include "engine/window/GlGlyphPages.h"
#include "engine/window/GlProgram.h"

namespace engine {

class RenderTexture;

// Draws the interface's draw list over the scene: batches in order, each with its clip as a
// scissor, flat colour, glyph coverage or a camera's picture, alpha blended. Glyph pages are the
// textures of a set it may share with the scene renderer. Needs a current GL context for its whole
// life.
class GlUiRenderer {
public:
    explicit GlUiRenderer(std::shared_ptr<GlGlyphPages> glyphPages = std::make_shared<GlGlyphPages>());
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    bool Init(std::string& problem);
    // Into the bound framebuffer of width x height pixels.
    void Draw(const ui::DrawList& list, const std::vector<ui::GlyphPage>& pages, int width, int height);
    // How many package pictures went up to the GPU so far (each once).
    int PictureUploads() const { return pictureUploads; }
    // Where a camera target's colour texture is found (rows bottom-up; 0: not drawn). Without a
    // lookup, camera targets are skipped.
    using TargetLookup = std::function<GLuint(const RenderTexture*)>;
    void SetTargetLookup(TargetLookup lookup) { targetLookup = std::move(lookup); }

private:
    // Binds a picture of ui::Pictures(), uploading it as RGBA the first time; false when there is none.
    bool BindPicture(int index);
    bool BindCameraTarget(const ui::DrawList& list, const ui::DrawTexture& texture);

    GlProgram program;
    GLuint vao = 0, vbo = 0;
    std::shared_ptr<GlGlyphPages> glyphPages;
    std::vector<GLuint> pictureTextures;  // by picture index; 0 until uploaded
    int pictureUploads = 0;
    TargetLookup targetLookup;
};

}  // namespace engine
