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

// What a batch samples: nothing (flat colour), a page of the glyph atlas (8-bit coverage,
// multiplied into the vertex colour's alpha), a package picture (RGBA, multiplied into the
// vertex colour; `page` indexes Pictures()), or the colour picture a camera drew this frame into
// the list's camera target `page`, multiplied into the vertex colour; a camera target's texture
// coordinates count from the top-left corner like a glyph page's.
struct DrawTexture {
    enum class Kind { None, GlyphPage, Picture, CameraTarget };
    Kind kind = Kind::None;
    int page = 0;
    bool greyed = false;  // a picture drawn in its grey shades, as a greyed object shows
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

// One package picture as drawn, for finding it on screen by name: its vertices are those from
// `first` of batch `batch` on, covering `x`, `y`, `width`, `height` in window pixels (unclipped).
struct DrawnPicture {
    std::string name;
    float x = 0, y = 0, width = 0, height = 0;
    std::uint32_t rgba = 0;  // its vertex colour: the tint of a drawn file, or the flat colour
    bool textured = false;   // from its file, rather than flat
    DrawClip clip;
    std::size_t batch = 0, first = 0;
};

// The UI of one frame, back to front.
struct DrawList {
    std::vector<DrawBatch> batches;
    std::vector<DrawnPicture> pictures;  // every package picture in `batches`, in drawing order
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

// A package picture's pixels as drawn: straight-alpha RGBA, row 0 at the top.
struct PicturePixels {
    std::string path;  // the file it was read from
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// The pictures read so far, each once per process; a DrawTexture of kind Picture indexes them.
const std::vector<PicturePixels>& Pictures();

// The index in Pictures() of a package picture's file, read on first use (absolute, or under the
// asset folder); -1 when it has none, or when the file is missing, broken or not at the size the
// package gives (logged once; the picture is drawn as its flat colour).
class PackageItem;
int PictureIndexOf(const PackageItem& item);

class FontAtlas;
// The glyph atlas of the current font settings, rebuilt when they change: what texts are drawn
// with, and what a field that grows in height measures its wrapped lines with.
FontAtlas& CurrentFontAtlas();

// The atlas pages texts were laid out on so far.
const std::vector<GlyphPage>& GlyphPages();

}  // namespace engine::ui
