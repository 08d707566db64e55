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
// scissor, flat colour, glyph coverage or a camera's picture, alpha blended. The whole list goes up
// in one vertex upload; neighbouring batches that sample the same texture under the same clip are
// one draw call, quads with no alpha are left out and quads that cover what is behind them whole
// are drawn without blending. Glyph pages come from a set it may share with the scene renderer.
// Needs a current GL context for its whole life.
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
    // Draw calls of the last Draw.
    int DrawCalls() const { return drawCalls; }
    // Where a camera target's colour texture is found (rows bottom-up; 0: not drawn). Without a
    // lookup, camera targets are skipped.
    using TargetLookup = std::function<GLuint(const RenderTexture*)>;
    void SetTargetLookup(TargetLookup lookup) { targetLookup = std::move(lookup); }

private:
    // How a run's fragments are coloured; the values are the fragment shader's SHADE.
    enum class Shade { Flat = 0, Glyphs = 1, Picture = 2, GreyPicture = 3, Camera = 4 };
    static constexpr int ShadeCount = 5;
    // The program that draws one shade, with the window size its uWindow was last set to.
    struct ShadeProgram {
        GlProgram program;
        GLint window = -1;
        int windowWidth = 0, windowHeight = 0;
    };
    // Neighbouring batches drawn by one call: their vertices from `first` on, `count` of them.
    struct Run {
        GLuint texture = 0;
        Shade shade = Shade::Flat;
        ui::DrawClip clip;
        bool opaque = false;
        GLint first = 0;
        GLsizei count = 0;
    };
    struct PictureTexture {
        GLuint texture = 0;
        bool opaque = false;  // every pixel fully covers
    };
    // A picture of ui::Pictures(), uploaded as RGBA the first time; none (texture 0) when there is none.
    const PictureTexture* Picture(int index);
    GLuint CameraTarget(const ui::DrawList& list, const ui::DrawTexture& texture) const;
    // The batch's texture and shade; false when it has nothing to draw with.
    bool Resolve(const ui::DrawList& list, const ui::DrawBatch& batch, Run& run);
    void Gather(const ui::DrawList& list);

    std::shared_ptr<GlGlyphPages> glyphPages;
    ShadeProgram programs[ShadeCount];
    GLuint vao = 0, vbo = 0;
    std::vector<PictureTexture> pictureTextures;  // by picture index; texture 0 until uploaded
    int pictureUploads = 0;
    int drawCalls = 0;
    TargetLookup targetLookup;
    struct GpuVertex {
        float x, y, u, v;
        std::uint8_t rgba[4];
    };
    std::vector<GpuVertex> vertices;  // kept between frames for its capacity
    std::vector<Run> runs;
};

}  // namespace engine
