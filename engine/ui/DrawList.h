#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class RenderTexture;
}  // namespace engine

namespace engine::ui {

class RootPanel;

// One corner of a UI triangle, in window pixels from the top-left corner.
struct DrawVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;               // into the batch's texture; unused without one
    std::uint32_t rgba = 0xffffffff;  // colour times the widget's alpha, 0xRRGGBBAA
};

// What a batch samples: nothing (flat colour), or a page of the glyph atlas (8-bit coverage,
// multiplied into the vertex colour's alpha).
// A camera target is the colour picture a camera drew this frame into the list's camera target
// `page`, multiplied into the vertex colour; its texture coordinates count from the top-left
// corner like a glyph page's.
struct DrawTexture {
    enum class Kind {
        None,
        GlyphPage,
        CameraTarget,
    };
    Kind kind = Kind::None;
    int page = 0;
    bool operator==(const DrawTexture&) const = default;
};

// A clip rectangle in window pixels from the top-left corner; an empty one clips nothing.
struct DrawClip {
    int x = 0, y = 0, width = 0, height = 0;
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const DrawClip&) const = default;
};

// Triangles (three vertices each) drawn in order with one texture and one clip.
struct DrawBatch {
    DrawTexture texture;
    DrawClip clip;
    std::vector<DrawVertex> triangles;
};

// The UI of one frame, back to front.
struct DrawList {
    std::vector<DrawBatch> batches;
    // The render textures camera-target batches show, by their page; held for the frame's drawing.
    std::vector<std::shared_ptr<RenderTexture>> cameraTargets;
};

// A page of the glyph atlas: width x height coverage bytes, row 0 at the top. `version` grows
// whenever glyphs are added, so a renderer re-uploads only pages that changed.
struct GlyphPage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
    std::uint64_t version = 0;
};

// The visible tree under `root` as triangles for a window of that many pixels: design-size
// scaling, the safe area, alpha, clipping of hidden-overflow and scroll panels, flat-colour
// pictures, texts laid out with the glyph atlas, and loaders that show a camera's target.
DrawList BuildDrawList(const RootPanel& root, int windowWidth, int windowHeight);

class FontAtlas;
// The glyph atlas of the current font settings, rebuilt when they change: what texts are drawn
// with, and what a field that grows in height measures its wrapped lines with.
FontAtlas& CurrentFontAtlas();

// The atlas pages texts were laid out on so far.
const std::vector<GlyphPage>& GlyphPages();

}  // namespace engine::ui
